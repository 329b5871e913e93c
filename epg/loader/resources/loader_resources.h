// The loader's own resources: its texts, the status bar's template and its icon.
#pragma once

#include "platform/framework/templates.h"
#include "platform/resources/resources.h"

namespace loader {

const plat::res::Table& LoaderResources();
const fw::TemplateTable& LoaderTemplates();

}  // namespace loader
