#include "app/common/kit/buttons/skin_image_cache.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <string>

#include "platform/resources/resources.h"

struct SkinImageShared {
  std::string name;
  CDib dib;
  unsigned users = 0;
};

namespace {

// The images every cache holds, by name; a list, so an image never moves while it is held.
struct Store {
  std::mutex mutex;
  std::list<SkinImageShared> images;
  unsigned generation = 0;
};

Store& TheStore() {
  static Store* store = new Store;  // never destroyed: buttons may outlive static destruction
  return *store;
}

void RefreshLocked(Store& s) {
  const unsigned now = plat::res::ChainGeneration();
  if (now == s.generation) return;
  s.generation = now;
  for (SkinImageShared& image : s.images)
    if (!image.dib.LoadByName(image.name.c_str())) image.dib.Clear();
}

}  // namespace

void CSkinImageCache::Refresh() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  RefreshLocked(s);
}

void CSkinImageCache::RemoveAll() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  for (SkinImageShared* image : held_)
    if (--image->users == 0) s.images.remove_if([image](const SkinImageShared& i) { return &i == image; });
  held_.clear();
}

CDib* CSkinImageCache::Get(const char* name) {
  if (!name) return nullptr;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  RefreshLocked(s);
  auto found = std::find_if(s.images.begin(), s.images.end(), [name](const SkinImageShared& i) { return i.name == name; });
  if (found == s.images.end()) {
    SkinImageShared& image = s.images.emplace_back();
    image.name = name;
    if (!image.dib.LoadByName(name)) {
      s.images.pop_back();
      return nullptr;
    }
    found = std::prev(s.images.end());
  } else if (!found->dib.GetDataSize() && !found->dib.LoadByName(name)) {
    // Emptied by a design that lacks it: the current design may have it again.
    return nullptr;
  }
  if (std::find(held_.begin(), held_.end(), &*found) == held_.end()) {
    ++found->users;
    held_.push_back(&*found);
  }
  return &found->dib;
}
