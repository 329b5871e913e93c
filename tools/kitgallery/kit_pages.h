// The pages of the other kit windows: report lists and a list page, the skin slider and the
// captions, the volume popup, the name dialog and the error box.
#pragma once

#include "tools/kitgallery/gallery_page.h"

std::unique_ptr<CGalleryPage> MakeListsPage();
std::unique_ptr<CGalleryPage> MakeSliderPage();
std::unique_ptr<CGalleryPage> MakeVolumePage();
std::unique_ptr<CGalleryPage> MakeNameDialogPage();
std::unique_ptr<CGalleryPage> MakeErrorBoxPage();
