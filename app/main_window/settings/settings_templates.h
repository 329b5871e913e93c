// The settings pages' dialog templates, joined to the template chain once.
#pragma once

namespace sheet {
void JoinSheetTemplates();
}
