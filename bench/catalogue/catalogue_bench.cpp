// Times saving and loading a catalogue of 20,000 contents (in a temporary machine root).
//   catalogue_bench [copy]: also keeps the first saved file as `copy` (a host path), to
//   compare the bytes of two builds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/fs/files.h"

namespace {

double Ms(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  char root[] = "/tmp/catalogue-bench-XXXXXX";
  if (::mkdtemp(root) == nullptr) return 1;
  ::setenv("TARVO_MACHINE_ROOT", root, 1);
  const std::string file = "C:\\Work\\video.dat";
  plat::fs::CreateDirectories("C:\\Work");
  constexpr int kContents = 20000;
  {
    catalogue::CLibraryCatalog c;
    c.SetFolders("C:\\Work", "C:\\Program");
    c.Open(file, catalogue::kCatalogVideo);
    std::vector<std::int32_t> folders;
    for (int f = 0; f < 20; ++f) {
      std::string folder = "C:\\録画\\フォルダ" + std::to_string(f);
      plat::fs::CreateDirectories(folder);
      folders.push_back(c.AddFolder(folder, "ローカルディスク", "フォルダ" + std::to_string(f)));
    }
    auto filing = std::chrono::steady_clock::now();
    for (int i = 0; i < kContents; ++i) {
      catalogue::CCatalogContent content;
      content.title = "番組タイトル " + std::to_string(i);
      content.fileName = "rec" + std::to_string(i) + ".mpg";
      content.fileCount = 1;
      content.start = content.end = catalogue::CatalogDate::FromUnix(1700000000 + i * 60);
      content.unwatched = 1;
      std::string folder = "C:\\録画\\フォルダ" + std::to_string(i % 20);
      c.RegisterContent({folder + "\\" + content.fileName}, content, {0, "", "出演者", "詳細"}, folders[i % 20]);
    }
    std::printf("file %d contents: %.1f ms\n", kContents, Ms(filing));
    auto saving = std::chrono::steady_clock::now();
    if (!c.Save()) return 1;
    std::printf("save: %.1f ms (%zu bytes)\n", Ms(saving), plat::fs::FileSize(file).value_or(0));
    if (argc > 1) plat::fs::CopyFile(file, argv[1], false);
  }
  for (int run = 0; run < 3; ++run) {
    catalogue::CLibraryCatalog c;
    c.SetFolders("C:\\Work", "C:\\Program");
    auto loading = std::chrono::steady_clock::now();
    if (!c.Open(file, catalogue::kCatalogVideo) || c.Contents().size() != kContents) return 1;
    double load = Ms(loading);
    auto saving = std::chrono::steady_clock::now();
    c.Save();
    std::printf("load: %.1f ms, save: %.1f ms\n", load, Ms(saving));
  }
  std::filesystem::remove_all(root);
  return 0;
}
