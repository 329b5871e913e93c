// libtool: loads, lists, files, scans and deletes in a media catalogue file, for people who
// work on the library. Texts are shown in UTF-8.
//   libtool list     <file> <type>
//   libtool addfolder <file> <type> <folder> <name>
//   libtool file     <file> <type> <folder node id> <path>...
//   libtool scan     <file> <type> <folder node id> <pattern>...
//   libtool delete   <file> <type> <content key> [--files]
// Exit codes: 0 done, 1 not found or refused, 2 bad command.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

class ConsoleUi : public catalogue::ICatalogUi {
 public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "libtool: %s\n", text.c_str()); }
  int Ask(const std::string& text, catalogue::CatalogButtons) override {
    std::fprintf(stderr, "libtool: %s\n", text.c_str());
    return catalogue::kAnswerCancel;
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: libtool list|addfolder|file|scan|delete <file> <type> ...\n"
               "  types: 0 video, 1 movie, 2 image, 3 audio\n");
  return 2;
}

void List(const catalogue::CLibraryCatalog& c) {
  for (const catalogue::CCatalogNode& n : c.Nodes()) {
    if (n.kind != catalogue::kNodeContent) {
      std::printf("node %d parent %d kind %d %s\n", n.id, n.parentId, n.kind, n.name.c_str());
      continue;
    }
    for (const catalogue::CCatalogContent& ct : c.Contents())
      if (ct.key == n.contentKey)
        std::printf("  content %d in %d: %s (%s, %d file(s))\n", ct.key, n.parentId, ct.title.c_str(),
                    ct.fileName.c_str(), ct.fileCount);
  }
}

// The catalogue file as the user typed it: a drive path ("C:\\...") or a host path, a
// relative one against the shell's folder (the file layer would take it against the
// program's).
std::string CatalogPath(const std::string& typed) {
  if (typed.empty() || plat::fs::IsAbsoluteSystemPath(typed)) return typed;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(typed, error);
  return error ? typed : absolute.string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 4, argv + argc);
  const std::string path = CatalogPath(argv[2]);
  if (command == "list" && !plat::fs::Exists(path)) {
    std::fprintf(stderr, "libtool: no catalogue at %s\n", path.c_str());
    return 1;
  }
  ConsoleUi ui;
  catalogue::CLibraryCatalog c;
  c.SetUi(&ui);
  if (!c.Open(path, std::atoi(argv[3]))) {
    std::fprintf(stderr, "libtool: cannot open %s\n", path.c_str());
    return 1;
  }
  int result = 0;
  if (command == "list") {
    List(c);
  } else if (command == "addfolder" && args.size() == 2) {
    std::int32_t id = c.AddFolder(args[0], "ローカルディスク", args[1]);
    std::printf("%d\n", id);
    result = id > 0 ? 0 : 1;
  } else if (command == "file" && args.size() >= 2) {
    std::vector<std::string> paths(args.begin() + 1, args.end());
    catalogue::CCatalogContent content;
    content.fileName = paths[0].substr(paths[0].rfind('\\') + 1);
    content.title = content.fileName;
    content.fileCount = static_cast<std::int32_t>(paths.size());
    std::int32_t key = c.RegisterContent(paths, content, {}, std::atoi(args[0].c_str()));
    std::printf("%d\n", key);
    result = key > 0 ? 0 : 1;
  } else if (command == "scan" && args.size() >= 2) {
    std::int32_t id = std::atoi(args[0].c_str());
    std::vector<catalogue::CCatalogFileLocation> places = c.GetFolderDisks(id);
    if (places.empty()) result = 1;
    for (const catalogue::CCatalogFileLocation& where : places) {
      std::vector<QvnFileGroup> groups;
      for (std::size_t i = 1; i < args.size(); ++i) BuildQvnFileGroups(args[i], where.folder, where.diskKey, groups);
      if (!c.SyncFolder(id, {where.diskKey}, groups)) result = 1;
    }
  } else if (command == "delete" && !args.empty()) {
    result = c.DeleteContent(std::atoi(args[0].c_str()), args.size() > 1 && args[1] == "--files") == 1 ? 0 : 1;
  } else {
    return Usage();
  }
  if (command != "list" && !c.Save()) {
    std::fprintf(stderr, "libtool: cannot save %s\n", path.c_str());
    result = 1;
  }
  return result;
}
