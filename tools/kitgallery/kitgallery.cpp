// kitgallery [--screenshot FOLDER]
// The skinned window kit in each of the three designs: one window per page (skin buttons,
// tips, lists, slider and captions, volume popup, name dialog, error box), each made for the
// design bound at the time. On the desktop it shows the pages of
// the first design. With --screenshot it draws every page in every design on the headless
// screen, writes <page>-<design>.png into FOLDER and ends.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/common/app/skin_binding.h"
#include "app/main_window/resources/program_resources.h"
#include "platform/framework/dialog.h"
#include "platform/ui/screen.h"
#include "tools/kitgallery/buttons_page.h"
#include "tools/kitgallery/kit_pages.h"
#include "tools/kitgallery/tips_page.h"

namespace {

const char* const kDesigns[] = {"TarvoRes00.DLL", "TarvoRes01.DLL", "TarvoRes02.DLL"};

shell::CSkinBinding gSkin;
std::string gFolder;
std::unique_ptr<CGalleryPage> gPage;
std::size_t gDesign = 0, gPageIndex = 0;
int gTick = -1;
int gFailures = 0;

bool BindDesign(std::size_t design) {
  if (gSkin.LoadResourceLibrary(kDesigns[design])) return true;
  std::fprintf(stderr, "kitgallery: %s does not load\n", kDesigns[design]);
  return false;
}

std::string DesignStem(std::size_t design) {
  const std::string name = kDesigns[design];
  return name.substr(0, name.find('.'));
}

// One page at a time: made, staged tick by tick, shot, destroyed; then the next page, then the
// next design.
void CALLBACK_Step(HWND, UINT, UINT_PTR id, DWORD) {
  auto& pages = GalleryPages();
  if (!gPage) {
    if (gPageIndex == pages.size()) {
      gPageIndex = 0;
      if (++gDesign == std::size(kDesigns)) {
        KillTimer(nullptr, id);
        PostQuitMessage(0);
        return;
      }
    }
    if (gPageIndex == 0 && !BindDesign(gDesign)) {
      ++gFailures;
      gPageIndex = pages.size();
      return;
    }
    gPage = pages[gPageIndex].make();
    gTick = 0;
    if (!gPage) {
      std::fprintf(stderr, "kitgallery: the %s page cannot be made\n", pages[gPageIndex].name);
      ++gFailures;
      ++gPageIndex;
    }
    return;
  }
  if (!gPage->Stage(gTick++)) return;
  const std::string path = gFolder + "/" + pages[gPageIndex].name + "-" + DesignStem(gDesign) + ".png";
  if (!plat::ui::SaveScreenshot(path, gPage->ShotsTheScreen() ? nullptr : gPage->m_hWnd)) {
    std::fprintf(stderr, "kitgallery: cannot write %s\n", path.c_str());
    ++gFailures;
  }
  gPage.reset();
  ++gPageIndex;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      gFolder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: kitgallery [--screenshot FOLDER]\n");
      return 2;
    }
  }
  std::error_code error;
  if (!gFolder.empty() && !std::filesystem::create_directories(gFolder, error) && error) {
    std::fprintf(stderr, "kitgallery: cannot make %s: %s\n", gFolder.c_str(), error.message().c_str());
    return 1;
  }
  plat::res::SetProgramResources(&shell::ProgramResources());
  fw::RegisterFrameworkClasses();
  GalleryPages() = {{"buttons", &MakeButtonsPage},  {"tips", &MakeTipsPage},     {"lists", &MakeListsPage},
                    {"slider", &MakeSliderPage},    {"volume", &MakeVolumePage}, {"namedialog", &MakeNameDialogPage},
                    {"errorbox", &MakeErrorBoxPage}};
  if (!gFolder.empty()) {
    SetTimer(nullptr, 0, 50, &CALLBACK_Step);
    fw::RunModalLoop([] { return false; });
    gPage.reset();
    return gFailures ? 1 : 0;
  }
  if (!BindDesign(0)) return 1;
  std::vector<std::unique_ptr<CGalleryPage>> shown;
  for (const auto& kind : GalleryPages())
    if (auto page = kind.make()) shown.push_back(std::move(page));
  fw::RunModalLoop([] { return false; });
  return 0;
}
