// The library grid over a category of 2,000 contents whose thumbnails all lie in their cache
// files, in a 1000 x 600 window on the headless screen (unless TARVO_UI_BACKEND says
// otherwise): the time from the load's start to its first screen of items, and to the whole
// category with every thumbnail shown. The messages are handled as the program's loop does.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/screens/library/views/library_contents_wnd.h"
#include "platform/framework/dialog.h"
#include "platform/fs/files.h"

namespace {

double Ms(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// One message, as the program's loop handles it; false when none waits.
bool PumpOne() {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return true;
}

void Pump() {
  while (PumpOne()) {
  }
}

}  // namespace

int main() {
  ::setenv("TARVO_UI_BACKEND", "headless", 0);
  const std::string root = std::filesystem::temp_directory_path() / ("library-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  ::setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  fw::RegisterFrameworkClasses();
  constexpr int kContents = 2000;
  plat::fs::CreateDirectories("C:\\Work\\image");
  plat::fs::CreateDirectories("C:\\Pics");
  catalogue::CLibraryCatalog catalog;
  catalog.SetFolders("C:\\Work", "C:\\Program");
  if (!catalog.Open("C:\\Work\\image.dat", catalogue::kCatalogImage)) return 1;
  const std::int32_t folder = catalog.AddFolder("C:\\Pics", "ローカルディスク", "写真");
  // One picture's cache file for every content: a gradient.
  libview::Thumbnail picture;
  picture.bgr.resize(libview::kThumbPixelBytes);
  for (std::size_t i = 0; i < picture.bgr.size(); ++i) picture.bgr[i] = std::uint8_t(i / 97);
  for (int i = 0; i < kContents; ++i) {
    const std::string name = "photo" + std::to_string(i) + ".jpg";
    plat::fs::WriteFileAtomic("C:\\Pics\\" + name, "x");
    catalogue::CCatalogContent content;
    content.title = "写真 " + std::to_string(i);
    content.fileCount = 1;
    content.thumbnailFolder = "C:\\Work\\image";
    const std::int32_t key = catalog.RegisterContent({"C:\\Pics\\" + name}, content, {}, folder);
    if (key < 0 || !libview::SaveThumbnailFile(libview::CacheFilePath("C:\\Work\\image", name, key), picture)) return 1;
  }

  HWND frame = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 600, nullptr, 0,
                              nullptr);
  CLibraryContentsWnd grid;
  if (!grid.Create(CRect(0, 0, 1000, 600), CWnd::FromHandle(frame), 9)) return 1;
  grid.ShowWindow(SW_SHOW);
  Pump();
  const int rows = CLibraryContentsWnd::Rows(600);
  const int firstScreen = rows * ((1000 + CLibraryContentsWnd::kColumnWidth - 1) / CLibraryContentsWnd::kColumnWidth);
  const auto shown = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (!grid.Item(i) || !grid.Item(i)->HasThumbnail()) return false;
    return true;
  };

  const auto start = std::chrono::steady_clock::now();
  grid.StartLoad(&catalog, folder, TRUE, "");
  double first = -1, loaded = -1;
  while (grid.IsLoading() || grid.ThumbnailsPending() || !shown(grid.GetCount())) {
    if (!PumpOne()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (first < 0 && shown(firstScreen)) first = Ms(start);
    if (loaded < 0 && !grid.IsLoading()) loaded = Ms(start);
    static int tick = 0;
    if (std::getenv("BENCH_DEBUG") && ++tick % 2000 == 0) {
      int with = 0;
      for (int i = 0; i < grid.GetCount(); ++i) with += grid.Item(i)->HasThumbnail() ? 1 : 0;
      std::printf("%.0f ms: %d items, %d with thumbnails, pending %d\n", Ms(start), grid.GetCount(), with,
                  int(grid.ThumbnailsPending()));
    }
  }
  const double all = Ms(start);
  std::printf("library grid: %d contents, first screen (%d items with thumbnails) %.1f ms (target 200 ms)\n",
              grid.GetCount(), firstScreen, first);
  std::printf("library grid: whole category with thumbnails from the cache %.1f ms (target 2000 ms); items all made "
              "after %.1f ms\n",
              all, loaded);
  const bool met = grid.GetCount() == kContents && first <= 200 && all <= 2000;
  grid.DestroyWindow();
  DestroyWindow(frame);
  std::filesystem::remove_all(root);
  return met ? 0 : 3;
}
