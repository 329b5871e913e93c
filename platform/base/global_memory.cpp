/*
 * Hands out heap blocks that carry a small header before their data. The handle is the header's
 * address, while GlobalLock returns the data behind it, so the two must not be mixed up. Every
 * call taking a handle first checks the header's mark through AsBlock. Locks are merely counted:
 * blocks do not move, and GlobalFree ignores the count.
 */
#include "platform/base/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {

namespace {
constexpr std::uint32_t kMagic = 0x474D454D;  // "GMEM"

struct Block {
  std::uint32_t magic;
  std::uint32_t locks;
  std::size_t size;
  alignas(std::max_align_t) unsigned char data[1];
};

Block* AsBlock(HGLOBAL h) {
  auto* b = static_cast<Block*>(h);
  return (b && b->magic == kMagic) ? b : nullptr;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > (std::size_t(1) << 40)) return nullptr;
  // A request for 0 bytes still gets one byte of room, while GlobalSize reports 0.
  std::size_t total = offsetof(Block, data) + (bytes ? bytes : 1);
  void* raw = (flags & GMEM_ZEROINIT) ? std::calloc(1, total) : std::malloc(total);
  if (!raw) return nullptr;
  auto* b = static_cast<Block*>(raw);
  b->magic = kMagic;
  b->locks = 0;
  b->size = bytes;
  return b;
}

void* GlobalLock(HGLOBAL h) {
  Block* b = AsBlock(h);
  if (!b) return nullptr;
  ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
  Block* b = AsBlock(h);
  if (!b || b->locks == 0) return FALSE;
  return --b->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL h) {
  Block* b = AsBlock(h);
  return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  Block* b = AsBlock(h);
  if (!b) return h;
  b->magic = 0;
  std::free(b);
  return nullptr;
}

}  // namespace plat
