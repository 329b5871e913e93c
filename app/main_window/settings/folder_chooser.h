// The pages' folder chooser: the folder tree with the current folder preselected and the
// selected path shown as status text.
#pragma once

#include <string>

#include "platform/ui/messages.h"

namespace sheet {

// True, with `folder` set to the chosen path, when the user chose a file-system folder.
bool ChooseFolder(HWND owner, std::string& folder);

}  // namespace sheet
