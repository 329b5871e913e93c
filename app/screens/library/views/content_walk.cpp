#include "app/screens/library/views/content_walk.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/screens/library/views/thumbnail_cache.h"

// Where the walk finds what it reads. Built in one pass over the catalogue's tables and kept
// in the caller's record, so a walk over every content reads each table a constant number of
// times instead of once per content. Every answer is checked against the live tables; a
// table that changed (added to, shortened, reordered) makes the index be built again.
struct CContentWalkIndex {
  const catalogue::CLibraryCatalog* catalog = nullptr;
  std::size_t nodeCount = 0;
  std::unordered_map<std::int32_t, std::size_t> nodeAt;                 // node id -> position
  std::unordered_map<std::string, std::int32_t> byName;                 // first node of a name
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> children;  // parent id -> child ids
  std::unordered_map<std::int32_t, std::size_t> contentAt, partAt;      // key -> first position

  void Build(const catalogue::CLibraryCatalog& c) {
    *this = CContentWalkIndex{};
    catalog = &c;
    nodeCount = c.Nodes().size();
    for (std::size_t i = 0; i < c.Nodes().size(); ++i) {
      const catalogue::CCatalogNode& n = c.Nodes()[i];
      nodeAt.emplace(n.id, i);
      byName.emplace(n.name, n.id);
      if (n.parentId != n.id) children[n.parentId].push_back(n.id);  // the root is its own parent
    }
    for (std::size_t i = 0; i < c.Contents().size(); ++i) contentAt.emplace(c.Contents()[i].key, i);
    for (std::size_t i = 0; i < c.Parts().size(); ++i) partAt.emplace(c.Parts()[i].key, i);
  }
  bool Fits(const catalogue::CLibraryCatalog& c) const { return catalog == &c && nodeCount == c.Nodes().size(); }

  const catalogue::CCatalogNode* Node(std::int32_t id) const {
    const auto it = nodeAt.find(id);
    if (it == nodeAt.end() || it->second >= catalog->Nodes().size()) return nullptr;
    const catalogue::CCatalogNode& n = catalog->Nodes()[it->second];
    return n.id == id ? &n : nullptr;
  }
  // The id of the node named `name`; -1 for none.
  std::int32_t Named(const std::string& name) const {
    const auto it = byName.find(name);
    const catalogue::CCatalogNode* n = it == byName.end() ? nullptr : Node(it->second);
    return n && n->name == name ? n->id : -1;
  }
  const std::vector<std::int32_t>& Children(std::int32_t parent) const {
    static const std::vector<std::int32_t> none;
    const auto it = children.find(parent);
    return it == children.end() ? none : it->second;
  }
  // False when the table moved under the index (the caller builds it again and asks anew).
  template <class Record>
  static bool At(const std::unordered_map<std::int32_t, std::size_t>& index, const std::vector<Record>& table,
                 std::int32_t key, const Record** out) {
    *out = nullptr;
    const auto it = index.find(key);
    if (it == index.end()) return true;  // none when the index was built: none now either
    const std::size_t at = it->second;
    // The first record of the key: a content's parts lie together, so none before this one.
    if (at >= table.size() || table[at].key != key || (at > 0 && table[at - 1].key == key)) return false;
    *out = &table[at];
    return true;
  }
};

namespace libview {

namespace {

constexpr std::int32_t kContentKind = 101;

// The record's index, fit for the catalogue as it is now. Building one replaces the
// record's: a walk still holding the old one goes on through it undisturbed.
CContentWalkIndex& IndexOf(catalogue::CLibraryCatalog& catalog, CLibItemInfo* item, bool anew = false) {
  if (anew || !item->walkIndex || !item->walkIndex->Fits(catalog)) {
    item->walkIndex = std::make_shared<CContentWalkIndex>();
    item->walkIndex->Build(catalog);
  }
  return *item->walkIndex;
}

// The content record and first part of a key, as the catalogue's key queries answer them;
// false when either is missing, or the part's disk (or its changer) is.
bool Read(catalogue::CLibraryCatalog& catalog, CLibItemInfo* item, std::int32_t key,
          const catalogue::CCatalogContent** content, const catalogue::CCatalogContentPart** part) {
  const auto look = [&](const CContentWalkIndex& index) {
    return CContentWalkIndex::At(index.contentAt, catalog.Contents(), key, content) &&
           CContentWalkIndex::At(index.partAt, catalog.Parts(), key, part);
  };
  if (!look(IndexOf(catalog, item))) look(IndexOf(catalog, item, true));
  if (!*content || !*part) return false;
  for (const catalogue::CCatalogDisk& disk : catalog.Disks())
    if (disk.key == (*part)->diskKey) {
      if (disk.changerKey == catalogue::kNoChanger) return true;
      for (const catalogue::CCatalogChanger& changer : catalog.Changers())
        if (changer.key == disk.changerKey) return true;
      return false;
    }
  return false;
}

bool Fill(catalogue::CLibraryCatalog& catalog, const catalogue::CCatalogNode& child, CLibItemInfo* item) {
  const catalogue::CCatalogContent* content = nullptr;
  const catalogue::CCatalogContentPart* part = nullptr;
  if (!Read(catalog, item, child.contentKey, &content, &part)) return false;
  item->nodeId = child.id;
  item->parentId = child.parentId;
  item->key = child.contentKey;
  item->folderPath = item->folders.front();
  item->filePath = part->folder + "\\" + part->fileName;
  item->title = content->title;
  item->thumbnailPath = content->thumbnailFolder.empty()
                            ? std::string()
                            : CacheFilePath(content->thumbnailFolder, part->fileName, content->key);
  item->start = content->start;
  item->end = content->end;
  item->channel = content->channel;
  item->fileFolder = part->folder;
  item->unwatched = content->unwatched;
  item->expiryDays = content->expiryDays;
  return true;
}

// From child `from` of the first folder on: the first readable content, dropping folders
// that have none left.
bool FindFrom(catalogue::CLibraryCatalog& catalog, std::size_t from, CLibItemInfo* item) {
  while (!item->folders.empty()) {
    // The folder's children as the index knew them when this folder's turn came (kept while
    // a read below builds the record a new index).
    const std::int32_t folder = IndexOf(catalog, item).Named(item->folders.front());
    const std::shared_ptr<CContentWalkIndex> index = item->walkIndex;
    const std::vector<std::int32_t>& children = index->Children(folder);
    for (std::size_t i = from; folder != -1 && i < children.size(); ++i) {
      // A node as it is now: through the newest index.
      const catalogue::CCatalogNode* child = IndexOf(catalog, item).Node(children[i]);
      if (child && child->parentId == folder && child->kind == kContentKind && Fill(catalog, *child, item)) {
        item->childAt = item->walkIndex == index ? i : item->walkIndex->Children(folder).size();
        return true;
      }
    }
    item->folders.erase(item->folders.begin());
    from = 0;
  }
  return false;
}

}  // namespace

bool FindFirstContentFile(catalogue::CLibraryCatalog* catalog, int genre, CLibItemInfo* item) {
  *item = CLibItemInfo{};
  item->genre = genre;
  if (!catalog || genre < 1 || genre > 4) return false;
  CContentWalkIndex& index = IndexOf(*catalog, item);
  for (std::int32_t drive : index.Children(index.Named("/"))) {
    const catalogue::CCatalogNode* d = index.Node(drive);
    if (!d || d->name.empty()) continue;
    for (std::int32_t folder : index.Children(drive))
      if (const catalogue::CCatalogNode* f = index.Node(folder); f && !f->name.empty()) item->folders.push_back(f->name);
  }
  return FindFrom(*catalog, 0, item);
}

bool FindNextContentFile(catalogue::CLibraryCatalog* catalog, CLibItemInfo* item) {
  if (!catalog || item->folders.empty()) return false;
  const CContentWalkIndex& index = IndexOf(*catalog, item);
  const std::vector<std::int32_t>& children = index.Children(index.Named(item->folders.front()));
  // The last content where it was found, else wherever it is now among the folder's children.
  std::size_t at = item->childAt < children.size() && children[item->childAt] == item->nodeId ? item->childAt
                                                                                             : children.size();
  for (std::size_t i = 0; at == children.size() && i < children.size(); ++i)
    if (children[i] == item->nodeId) at = i;
  const catalogue::CCatalogNode* last = at < children.size() ? index.Node(children[at]) : nullptr;
  if (!last || last->contentKey != item->key) {
    // Gone (or another content now): the rest of its folder is passed over.
    item->folders.erase(item->folders.begin());
    return FindFrom(*catalog, 0, item);
  }
  return FindFrom(*catalog, at + 1, item);
}

}  // namespace libview
