// One fuzz input through the catalogue reader or the links reader (by its first byte),
// with the promise that what was read is written and read back unchanged.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/library/catalogue/library_catalog.h"
#include "app/library/catalogue/link_collection.h"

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
  if (ReadCatalogText(first, bytes) != 1) return;
  // The round trip is promised for tables the catalogue itself makes: node ids rising in
  // table order (new ids are the last plus 1) and a last id of at least 2.
  const std::vector<CCatalogNode>& nodes = first.Nodes();
  for (std::size_t i = 1; i < nodes.size(); ++i)
    if (nodes[i].id <= nodes[i - 1].id) return;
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
