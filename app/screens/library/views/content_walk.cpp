#include "app/screens/library/views/content_walk.h"

#include <string>

#include "app/screens/library/views/thumbnail_cache.h"

namespace libview {

namespace {

constexpr std::int32_t kContentKind = 101;

// The children of a named node, in table order.
std::vector<const catalogue::CCatalogNode*> Children(catalogue::CLibraryCatalog& catalog, const std::string& name) {
  std::vector<const catalogue::CCatalogNode*> out;
  std::int32_t parent = -1;
  const std::int32_t id = catalog.NodeQuery().FindByName(name, &parent);
  if (id == -1) return out;
  for (const catalogue::CCatalogNode& node : catalog.Nodes())
    if (node.parentId == id && node.id != id) out.push_back(&node);
  return out;
}

bool Fill(catalogue::CLibraryCatalog& catalog, const catalogue::CCatalogNode& child, CLibItemInfo* item) {
  catalogue::CCatalogContent content;
  catalogue::CatalogPartInfo part;
  if (!catalog.GetContent(child.contentKey, &content, 1) || !catalog.GetContentPart(child.contentKey, &part, 1))
    return false;
  item->nodeId = child.id;
  item->parentId = child.parentId;
  item->key = child.contentKey;
  item->folderPath = item->folders.front();
  item->filePath = part.partFolder + "\\" + part.fileName;
  item->title = content.title;
  item->thumbnailPath = content.thumbnailFolder.empty()
                            ? std::string()
                            : CacheFilePath(content.thumbnailFolder, part.fileName, content.key);
  item->start = content.start;
  item->end = content.end;
  item->channel = content.channel;
  item->fileFolder = part.partFolder;
  item->unwatched = content.unwatched;
  item->expiryDays = content.expiryDays;
  return true;
}

// From child `from` of the first folder on: the first readable content, dropping folders
// that have none left.
bool FindFrom(catalogue::CLibraryCatalog& catalog, std::size_t from, CLibItemInfo* item) {
  while (!item->folders.empty()) {
    const auto children = Children(catalog, item->folders.front());
    for (std::size_t i = from; i < children.size(); ++i)
      if (children[i]->kind == kContentKind && Fill(catalog, *children[i], item)) return true;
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
  for (const catalogue::CCatalogNode* drive : Children(*catalog, "/")) {
    if (drive->name.empty()) continue;
    for (const catalogue::CCatalogNode* folder : Children(*catalog, drive->name))
      if (!folder->name.empty()) item->folders.push_back(folder->name);
  }
  return FindFrom(*catalog, 0, item);
}

bool FindNextContentFile(catalogue::CLibraryCatalog* catalog, CLibItemInfo* item) {
  if (!catalog || item->folders.empty()) return false;
  const auto children = Children(*catalog, item->folders.front());
  std::size_t at = children.size();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]->id == item->nodeId && children[i]->contentKey == item->key) {
      at = i + 1;
      break;
    }
  if (at >= children.size()) {
    item->folders.erase(item->folders.begin());
    at = 0;
  }
  return FindFrom(*catalog, at, item);
}

}  // namespace libview
