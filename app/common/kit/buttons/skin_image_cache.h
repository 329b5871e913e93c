// The images of one skin button by name. A name is loaded once (a "Res" file, else the
// bitmap of the resource chain) and kept; a failed load is not kept, so the next request
// tries again. When the resource chain has changed since (another design was loaded), the
// kept images are loaded again in place, so the pointers handed out stay valid and show the
// new design.
#pragma once

#include <list>
#include <string>

#include "app/common/dib/dib.h"

class CSkinImageCache {
 public:
  // The image `name`; null for a null name or when nothing of that name loads. Stale images
  // are refreshed first.
  CDib* Get(const char* name);
  // Loads every kept image again when the design changed since they were loaded; an image
  // that no longer loads is left empty (its button draws the up image instead).
  void Refresh();
  void RemoveAll() { entries_.clear(); }
  std::size_t GetCount() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    CDib dib;
  };
  std::list<Entry> entries_;  // a list: the images never move while the button holds them
  unsigned generation_ = 0;
};
