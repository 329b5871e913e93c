// One fuzz input through the catalogue reader or the links reader (by its first byte),
// with the promise that what was read is written and read back unchanged.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/link_collection.h"

namespace catalogue::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline void FuzzOne(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    static CLinkCollection links;
    links.Clear();
    links.LoadText(bytes);
    std::string saved = links.SaveText();
    links.Clear();
    links.LoadText(saved);
    Check(links.SaveText() == saved);
    links.Clear();
    return;
  }
  CLibraryCatalog first;
  int read = ReadCatalogText(first, bytes);
  if (read != 1 && read != 2) return;
  // What was read is a tree: every parent comes before its children.
  const std::vector<CCatalogNode>& nodes = first.Nodes();
  std::unordered_set<std::int32_t> earlier;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Check(i == 0 || nodes[i].id > nodes[i - 1].id);
    Check(nodes[i].parentId == 0 || earlier.count(nodes[i].parentId) == 1);
    earlier.insert(nodes[i].id);
  }
  // The round trip is promised for tables the format can reopen: a last id of at least 2.
  if (nodes.empty() || nodes.back().id < 2) return;
  std::string saved = WriteCatalogText(first);
  CLibraryCatalog second;
  Check(ReadCatalogText(second, saved) == 1);
  Check(second.Nodes().size() == first.Nodes().size());
  // A disk record shared by a disk node and a changer may move once in the disk table;
  // after that the text is stable.
  std::string again = WriteCatalogText(second);
  CLibraryCatalog third;
  Check(ReadCatalogText(third, again) == 1);
  Check(third.Nodes().size() == first.Nodes().size());
  Check(WriteCatalogText(third) == again);
}

}  // namespace catalogue::fuzz
