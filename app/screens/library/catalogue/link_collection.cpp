/*
 * Holds the user's links as an ordered list of categories that own their items, and converts that
 * list to and from CP932 text. LoadText cuts the text into lines and adds categories behind those
 * already held; SaveText writes the same line forms back, so the two must change together. Each
 * item keeps a raw pointer to its collection, whose folder strings ResolveTarget uses to turn a
 * stored target into a path. Both constructors therefore fill the folders first.
 */
#include "app/screens/library/catalogue/link_collection.h"

#include "app/common/settings/settings_readers.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"

namespace catalogue {
namespace {

// An empty folder stays empty, because "" marks an unknown folder and a lone backslash would name
// a root instead.
std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

// --- Items and categories -------------------------------------------------------------------

std::optional<std::string> FindFileInTree(const std::string& name, const std::string& folder) {
  // The folder itself is tried before its subfolders, so a file higher up wins over one of the
  // same name further down the same branch.
  std::string direct = plat::fs::JoinPath(folder, name);
  if (plat::fs::IsFile(direct)) return direct;
  for (const plat::fs::FindEntry& e : plat::fs::FindFiles(plat::fs::JoinPath(folder, "*.*"))) {
    std::string sub = plat::fs::JoinPath(folder, e.name);
    if (!e.isDirectory || !plat::fs::IsRealDirectory(sub)) continue;
    if (auto found = FindFileInTree(name, sub)) return found;
  }
  return std::nullopt;
}

std::string CLinkItem::ResolveTarget() {
  if (owner_ == nullptr) return target;
  std::string result = target;
  static constexpr std::string_view kUserPrefix = "<CurrentUserFolder>\\";
  // The folder strings end in a backslash, so each prefix is cut together with its own: with
  // programFolder "C:\App\", ".\a.exe" becomes "C:\App\a.exe".
  if (std::string_view(target).substr(0, kUserPrefix.size()) == kUserPrefix)
    result = owner_->userStartMenu + target.substr(kUserPrefix.size());
  else if (target.rfind(".\\", 0) == 0) result = owner_->programFolder + target.substr(2);
  std::size_t colon = result.find(':');
  bool local = colon == std::string::npos || colon <= 1;
  if (!result.empty() && local && plat::EqualsNoCase(plat::fs::ExtensionOf(target), ".lnk") &&
      !plat::fs::Exists(result)) {
    std::string name = plat::fs::StemOf(result) + ".LNK";
    for (const std::string* tree : {&owner_->commonStartMenu, &owner_->userStartMenu}) {
      if (tree->empty()) continue;
      if (auto found = FindFileInTree(name, *tree)) {
        // Storing the found path means the next SaveText writes it, and a later call needs no tree
        // walk while that file exists.
        target = *found;
        return target;
      }
    }
  }
  return result;
}

std::unique_ptr<CLinkItem> CLinkCategory::RemoveItem(std::size_t position) {
  if (position >= items.size()) return nullptr;
  std::unique_ptr<CLinkItem> item = std::move(items[position]);
  // The move left a null pointer in this slot, and SaveText dereferences every item, so the slot
  // has to go too. Items behind it move down one position.
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
  return item;
}

// --- The collection ---------------------------------------------------------------------------

CLinkCollection::CLinkCollection() { InitFolders(); }

CLinkCollection::CLinkCollection(const std::string& path) {
  InitFolders();
  Load(path);
}

void CLinkCollection::InitFolders() {
  std::string program;
  // When the folder cannot be read, programFolder keeps its earlier value, which is "" during
  // construction.
  if (settings::GetProgramFolder(program)) programFolder = WithBackslash(program);
  moduleFolder = programFolder;
  std::string roaming = plat::fs::GetKnownFolder(plat::fs::KnownFolder::RoamingAppData);
  std::string common = plat::fs::GetKnownFolder(plat::fs::KnownFolder::CommonAppData);
  userStartMenu = roaming.empty() ? "" : WithBackslash(roaming + "\\Microsoft\\Windows\\Start Menu");
  commonStartMenu = common.empty() ? "" : WithBackslash(common + "\\Microsoft\\Windows\\Start Menu");
}

void CLinkCollection::Load(const std::string& path) {
  if (std::optional<std::string> bytes = plat::fs::ReadFile(path)) LoadText(*bytes);
}

void CLinkCollection::LoadText(std::string_view text) {
  std::unique_ptr<CLinkCategory> category;
  std::unique_ptr<CLinkItem> item;
  // Moving the open item and category away leaves both pointers null, which is the "nothing open"
  // state that the tests in the loop rely on.
  auto closeCategory = [&] {
    if (!category) return;
    if (item) category->AddItem(std::move(item));
    categories_.push_back(std::move(category));
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at CR, LF or the end; then one CR and one LF are skipped. Lines are kept
    // whole: a long address must not be cut and saved back cut.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Unless the text is used up, pos now stands on a CR or LF, so each round moves forward. An
    // empty line matches no branch below and is passed over.
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    if (plat::EqualsNoCase(line, "#Category")) {
      closeCategory();
      category = std::make_unique<CLinkCategory>("");
    } else if (line.substr(0, 3) == "N: ") {
      // This is tested before the item fields, so an "N: " line renames the open category even
      // after an "#Item".
      if (category) category->name = plat::Cp932ToUtf8(line.substr(3));
    } else if (plat::EqualsNoCase(line, "#Item")) {
      if (category && item) category->AddItem(std::move(item));
      item = std::make_unique<CLinkItem>(this, "", "", "", "");
    } else if (item && line.size() >= 3 && line[1] == ':' && line[2] == ' ') {
      // A line of exactly 3 bytes is a field with an empty value, as SaveText writes it.
      // Converting after the split is sound because a CP932 trail byte is 0x40 or higher and
      // cannot pass for CR or LF.
      std::string value = plat::Cp932ToUtf8(line.substr(3));
      switch (line[0]) {
        case 'F': item->target = value; break;
        case 'C': item->caption = value; break;
        case 'I': item->image = value; break;
        case 'S': item->extra = value; break;
        default: break;
      }
    }
    if (!category) item.reset();  // items before the first category are dropped
  }
  closeCategory();
}

std::string CLinkCollection::SaveText() const {
  std::string out;
  auto line = [&](std::string_view prefix, const std::string& utf8) {
    out += prefix;
    // A line break would end the field early and have the rest read back as a field of its
    // own ("F: ..."): the file has no way to hold one, so it is dropped.
    for (char c : plat::Utf8ToCp932(utf8))
      if (c != '\r' && c != '\n') out += c;
    out += "\r\n";
  };
  for (const auto& category : categories_) {
    // The marker lines must come before their fields, since LoadText ignores a field while no
    // category or item is open.
    out += "#Category\r\n";
    line("N: ", category->name);
    for (const auto& item : category->items) {
      out += "#Item\r\n";
      line("F: ", item->target);
      line("C: ", item->caption);
      line("I: ", item->image);
      line("S: ", item->extra);
    }
  }
  return out;
}

bool CLinkCollection::Save(const std::string& path) const {
  // The library saves its links whenever it closes: an unchanged file is left as it is.
  return plat::fs::WriteFileAtomicIfChanged(path, SaveText());
}

void CLinkCollection::AddCategory(const std::string& name) {
  categories_.push_back(std::make_unique<CLinkCategory>(name));
}

void CLinkCollection::DeleteCategory(int index) {
  // The category's items are destroyed with it, so pointers to them end here, and the indexes of
  // later categories drop by one.
  if (index >= 0 && index < GetCount()) categories_.erase(categories_.begin() + index);
}

CLinkItem* CLinkCollection::AddItem(int categoryIndex, std::string target, std::string caption, std::string image,
                                    std::string extra) {
  if (categoryIndex < 0 || categoryIndex >= GetCount()) return nullptr;
  auto item =
      std::make_unique<CLinkItem>(this, std::move(target), std::move(caption), std::move(image), std::move(extra));
  // The category owns the item; the raw pointer stays good when the vector grows, because only the
  // unique_ptr moves.
  CLinkItem* raw = item.get();
  categories_[static_cast<std::size_t>(categoryIndex)]->AddItem(std::move(item));
  return raw;
}

CLinkCategory* CLinkCollection::GetCategory(int index) const {
  return index >= 0 && index < GetCount() ? categories_[static_cast<std::size_t>(index)].get() : nullptr;
}

CLinkItem* CLinkCollection::GetFirstItem(Position* position) const {
  *position = Position{};
  return GetNextItem(position);
}

CLinkItem* CLinkCollection::GetNextItem(Position* position) const {
  // Position names the next item to hand out. With categories of 0 and 2 items it goes from {0,0}
  // to {1,0}, returns two items, and ends at {2,0}, where further calls keep giving null.
  while (position->category < categories_.size()) {
    const auto& items = categories_[position->category]->items;
    if (position->item < items.size()) return items[position->item++].get();
    ++position->category;
    position->item = 0;
  }
  return nullptr;
}

}  // namespace catalogue
