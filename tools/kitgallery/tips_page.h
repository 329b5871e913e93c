// The tips page: a list whose cut-off cell shows the title tip, and a skin button whose tool
// tip stays up.
#pragma once

#include "tools/kitgallery/gallery_page.h"

std::unique_ptr<CGalleryPage> MakeTipsPage();
