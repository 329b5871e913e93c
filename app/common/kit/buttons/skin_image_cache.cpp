#include "app/common/kit/buttons/skin_image_cache.h"

#include "platform/resources/resources.h"

void CSkinImageCache::Refresh() {
  const unsigned now = plat::res::ChainGeneration();
  if (now == generation_) return;
  generation_ = now;
  for (Entry& e : entries_)
    if (!e.dib.LoadByName(e.name.c_str())) e.dib.Clear();
}

CDib* CSkinImageCache::Get(const char* name) {
  if (!name) return nullptr;
  Refresh();
  for (Entry& e : entries_) {
    if (e.name != name) continue;
    // Emptied by a design that lacks it: the current design may have it again.
    if (!e.dib.GetDataSize() && !e.dib.LoadByName(name)) return nullptr;
    return &e.dib;
  }
  Entry& e = entries_.emplace_back();
  e.name = name;
  if (!e.dib.LoadByName(name)) {
    entries_.pop_back();
    return nullptr;
  }
  return &e.dib;
}
