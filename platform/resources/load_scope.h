// A burst of image loads (a program's start making its windows loads hundreds of skin
// images, one after the other).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat::res {

// While one lives, its thread's image loads look at each module folder's "Res" override
// folder once (a "Res" folder made meanwhile shows after the scope), and the bitmap pages
// that ReleaseBitmapPages hands back go back once, when the thread's last scope ends, not
// after every image (each hand-back costs the other threads' processors a flush, and the
// next image faults the pages in again). Not for spans that wait for the user.
class ImageLoadScope {
 public:
  ImageLoadScope();
  ~ImageLoadScope();
  ImageLoadScope(const ImageLoadScope&) = delete;
  ImageLoadScope& operator=(const ImageLoadScope&) = delete;
};

namespace detail {

// The answer about `folder`'s "Res" folder that this thread's scope keeps, when one lives
// and has it; KeepResAnswer records one (nothing outside a scope).
std::optional<bool> KeptResAnswer(const std::string& folder);
void KeepResAnswer(const std::string& folder, bool mayHaveRes);

// Hands back the pages of the bitmap block [low, high) at once, or at the end of this
// thread's scope when one lives.
void HandBackPages(std::uintptr_t low, std::uintptr_t high);
// What HandBackPages does at once (resources.cpp).
void HandBackPagesNow(std::uintptr_t low, std::uintptr_t high);

}  // namespace detail

}  // namespace plat::res
