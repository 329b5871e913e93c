// The skin buttons page: the faces by state, a focus group with the active mode's second
// set, stretch and channel buttons, a scaled and a tri-image button.
#pragma once

#include "tools/kitgallery/gallery_page.h"

std::unique_ptr<CGalleryPage> MakeButtonsPage();
