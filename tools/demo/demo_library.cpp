// demo-library: fills the demo machine's media library the way the program would.
//   demo-library recording FILE TITLE START(YYYYmmddHHMM) MINUTES CHANNEL
//     files a finished recording (with its side files) in the recordings catalogue;
//   demo-library folder GENRE(2 videos, 3 pictures, 4 music) FOLDER CATEGORY PATTERN...
//     registers a folder as a category and files what its patterns find;
//   demo-library link CATEGORY CAPTION TARGET [IMAGE]
//     adds a link to the user's links file (the category made when missing).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/link_collection.h"
#include "app/screens/library/catalogue/new_content.h"
#include "app/common/discs/disc_checks.h"
#include "platform/fs/files.h"

namespace {

constexpr const char* kFiles[5] = {"", "video.dat", "movie.dat", "image.dat", "audio.dat"};
constexpr int kTypes[5] = {0, catalogue::kCatalogVideo, catalogue::kCatalogMovie, catalogue::kCatalogImage,
                           catalogue::kCatalogAudio};

int Usage() {
  std::fprintf(stderr,
               "usage: demo-library recording FILE TITLE YYYYmmddHHMM MINUTES CHANNEL\n"
               "       demo-library folder GENRE FOLDER CATEGORY PATTERN...\n"
               "       demo-library link CATEGORY CAPTION TARGET [IMAGE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string what = argv[1];
  if (what == "link") {
    if (argc != 5 && argc != 6) return Usage();
    std::string user;
    if (!settings::GetUserDataFolder(user)) return 1;
    const std::string file = user + "\\FenLinks.dat";
    catalogue::CLinkCollection links(file);
    int category = -1;
    for (int i = 0; i < links.GetCount(); ++i)
      if (links.GetCategory(i)->name == argv[2]) category = i;
    if (category < 0) {
      links.AddCategory(argv[2]);
      category = links.GetCount() - 1;
    }
    for (const auto& item : links.GetCategory(category)->items)
      if (item->caption == argv[3]) return 0;  // added by an earlier run
    links.AddItem(category, argv[4], argv[3], argc == 6 ? argv[5] : "", "");
    return links.Save(file) ? 0 : 1;
  }
  std::string work, program;
  settings::GetWorkFolder(work);
  settings::GetProgramFolder(program);
  plat::fs::CreateDirectories(work);
  const int genre = what == "recording" ? 1 : (argc > 2 ? std::atoi(argv[2]) : 0);
  if (genre < 1 || genre > 4) return Usage();
  catalogue::CLibraryCatalog catalog;
  catalog.SetFolders(work, program);
  if (!catalog.Open(work + "\\" + kFiles[genre], kTypes[genre])) {
    std::fprintf(stderr, "demo-library: cannot open %s\n", kFiles[genre]);
    return 1;
  }
  if (what == "recording") {
    if (argc != 7) return Usage();
    const std::string start = argv[4];
    if (start.size() != 12) return Usage();
    const auto part = [&](int at, int n) { return std::atoi(start.substr(at, n).c_str()); };
    catalogue::CNewContentRequest r;
    r.files = {argv[2]};
    r.title = argv[3];
    r.start = catalogue::CatalogDate::FromParts(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), 0);
    r.end = r.start;
    r.end.value += std::atoi(argv[5]) / 1440.0;
    r.channelName = argv[6];
    r.text2 = "出演: デモ";
    r.text3 = "デモ機の録画です.";
    r.thumbnailFolder = work + "\\video";
    // The catalogues lie beside the program, which every demo machine shares: a recording
    // filed by an earlier run is not filed twice.
    for (const catalogue::CCatalogContentPart& p : catalog.Parts())
      if (p.folder + "\\" + p.fileName == r.files.front()) return 0;
    if (catalogue::FileNewContent(catalog, r) < 0) {
      std::fprintf(stderr, "demo-library: %s not filed\n", argv[2]);
      return 1;
    }
  } else if (what == "folder") {
    if (argc < 6) return Usage();
    // A folder an earlier run registered is scanned again.
    std::string drive, name;
    int kind = 0;
    std::int32_t node = catalog.LocateFolder(argv[3], &drive, &name, &kind);
    if (node < 0) node = catalog.AddFolder(argv[3], "ローカルディスク", argv[4]);
    if (node < 0) {
      std::fprintf(stderr, "demo-library: folder %s not registered\n", argv[3]);
      return 1;
    }
    for (const catalogue::CCatalogFileLocation& where : catalog.GetFolderDisks(node)) {
      std::vector<QvnFileGroup> groups;
      for (int i = 5; i < argc; ++i) BuildQvnFileGroups(argv[i], where.folder, where.diskKey, groups);
      catalog.SyncFolder(node, {where.diskKey}, groups);
    }
  } else {
    return Usage();
  }
  return catalog.Save() ? 0 : 1;
}
