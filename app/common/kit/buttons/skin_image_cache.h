// The images of skin buttons by name. A name is loaded once (a "Res" file, else the bitmap
// of the resource chain) and kept while any button's cache holds it: every button showing
// the same face draws the one copy. A failed load is not kept, so the next request tries
// again. When the resource chain has changed since (another design was loaded), the kept
// images are loaded again in place, so the pointers handed out stay valid and show the new
// design.
#pragma once

#include <cstddef>
#include <vector>

#include "app/common/dib/dib.h"

struct SkinImageShared;

class CSkinImageCache {
 public:
  CSkinImageCache() = default;
  CSkinImageCache(const CSkinImageCache&) = delete;
  CSkinImageCache& operator=(const CSkinImageCache&) = delete;
  ~CSkinImageCache() { RemoveAll(); }

  // The image `name`; null for a null name or when nothing of that name loads. Stale images
  // are refreshed first.
  CDib* Get(const char* name);
  // Loads every kept image again when the design changed since they were loaded; an image
  // that no longer loads is left empty (its button draws the up image instead).
  void Refresh();
  // Lets go of this cache's images; an image no other cache holds is freed.
  void RemoveAll();
  std::size_t GetCount() const { return held_.size(); }

 private:
  std::vector<SkinImageShared*> held_;
};
