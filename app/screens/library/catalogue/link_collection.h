// The user's links in named categories, and the links file "FenLinks.dat": CP932, lines
// ended by CR LF; per category "#Category" and "N: "name, per item "#Item", "F: "target,
// "C: "caption, "I: "image and "S: "extra text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace catalogue {

class CLinkCollection;

// A link's stored texts. Pictures are the screen item's business (the home screen).
class CLinkItem {
 public:
  CLinkItem(const CLinkCollection* owner, std::string target, std::string caption, std::string image, std::string extra)
      : target(std::move(target)),
        caption(std::move(caption)),
        image(std::move(image)),
        extra(std::move(extra)),
        owner_(owner) {}

  // The path to open: the folder prefixes expanded, and a missing shortcut ("*.LNK") looked
  // for by name in the start-menu trees (a found one replaces the stored target).
  std::string ResolveTarget();

  std::string target;   // "F"
  std::string caption;  // "C"
  std::string image;    // "I"
  std::string extra;    // "S"

 private:
  const CLinkCollection* owner_;
};

class CLinkCategory {
 public:
  explicit CLinkCategory(std::string name) : name(std::move(name)) {}
  void AddItem(std::unique_ptr<CLinkItem> item) { items.push_back(std::move(item)); }
  // Unlinks an item and hands it to the caller.
  std::unique_ptr<CLinkItem> RemoveItem(std::size_t position);

  std::string name;
  std::vector<std::unique_ptr<CLinkItem>> items;
};

class CLinkCollection {
 public:
  // Iteration over every item of every category, in order.
  struct Position {
    std::size_t category = 0;
    std::size_t item = 0;
  };

  CLinkCollection();
  explicit CLinkCollection(const std::string& path);

  void InitFolders();
  // Appends what the file holds; a missing or unreadable file adds nothing.
  void Load(const std::string& path);
  void LoadText(std::string_view cp932);
  // FALSE when the file cannot be written whole (the old file then stays).
  bool Save(const std::string& path) const;
  std::string SaveText() const;
  void Clear() { categories_.clear(); }

  void AddCategory(const std::string& name);
  void DeleteCategory(int index);
  CLinkItem* AddItem(int categoryIndex, std::string target, std::string caption, std::string image, std::string extra);
  int GetCount() const { return static_cast<int>(categories_.size()); }
  CLinkCategory* GetCategory(int index) const;

  CLinkItem* GetFirstItem(Position* position) const;
  CLinkItem* GetNextItem(Position* position) const;

  // Folders, each with a trailing backslash ("" when unknown).
  std::string programFolder;
  std::string moduleFolder;
  std::string commonStartMenu;
  std::string userStartMenu;

 private:
  std::vector<std::unique_ptr<CLinkCategory>> categories_;
};

// Looks for a file by name (without case) in a folder tree, depth first; never follows
// links, so a tree with a link cycle ends.
std::optional<std::string> FindFileInTree(const std::string& name, const std::string& folder);

}  // namespace catalogue
