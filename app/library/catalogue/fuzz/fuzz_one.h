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
  std::string saved = WriteCatalogText(first);
  CLibraryCatalog second;
  Check(ReadCatalogText(second, saved) == 1);
  Check(second.Nodes().size() == first.Nodes().size());
  Check(second.Contents().size() <= first.Contents().size());
  Check(WriteCatalogText(second) == saved);
}

}  // namespace catalogue::fuzz
