// The content walk over a catalogue of 20,000 contents in 20 folders: the whole walk, and the
// background music's skip to the last folder (walked from the first content until a content
// of that folder comes). Both grow with the catalogue's size, not with its square.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screens/library/views/content_walk.h"
#include "platform/fs/files.h"

namespace {

double Ms(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main() {
  char root[] = "/tmp/content-walk-bench-XXXXXX";
  if (::mkdtemp(root) == nullptr) return 1;
  ::setenv("TARVO_MACHINE_ROOT", root, 1);
  plat::fs::CreateDirectories("C:\\Work");
  constexpr int kContents = 20000, kFolders = 20;
  catalogue::CLibraryCatalog c;
  c.SetFolders("C:\\Work", "C:\\Program");
  if (!c.Open("C:\\Work\\audio.dat", catalogue::kCatalogAudio)) return 1;
  std::vector<std::int32_t> folders;
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = "C:\\音楽\\フォルダ" + std::to_string(f);
    plat::fs::CreateDirectories(folder);
    folders.push_back(c.AddFolder(folder, "ローカルディスク", "フォルダ" + std::to_string(f)));
  }
  for (int i = 0; i < kContents; ++i) {
    catalogue::CCatalogContent content;
    content.title = "曲 " + std::to_string(i);
    content.fileName = "song" + std::to_string(i) + ".mp3";
    content.fileCount = 1;
    const std::string folder = "C:\\音楽\\フォルダ" + std::to_string(i * kFolders / kContents);
    c.RegisterContent({folder + "\\" + content.fileName}, content, {}, folders[std::size_t(i * kFolders / kContents)]);
  }
  for (int run = 0; run < 3; ++run) {
    CLibItemInfo item;
    auto walking = std::chrono::steady_clock::now();
    int met = 0;
    for (bool more = libview::FindFirstContentFile(&c, 4, &item); more; more = libview::FindNextContentFile(&c, &item))
      ++met;
    const double whole = Ms(walking);
    auto skipping = std::chrono::steady_clock::now();
    bool found = libview::FindFirstContentFile(&c, 4, &item);
    while (found && item.parentId != folders.back()) found = libview::FindNextContentFile(&c, &item);
    std::printf("walk of %d contents: %.1f ms; skip to the last folder: %.1f ms\n", met, whole, Ms(skipping));
    if (met != kContents || !found) return 1;
  }
  std::filesystem::remove_all(root);
  return 0;
}
