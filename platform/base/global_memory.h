// Movable global memory blocks, the ownership unit of decoded data handed across a library
// boundary: the callee allocates, the caller frees.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

using HGLOBAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

namespace plat {

// A new block of `bytes` (zero-filled with GMEM_ZEROINIT); nullptr when memory is short.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's data; each lock counts. nullptr for an invalid handle.
void* GlobalLock(HGLOBAL h);
// FALSE when the lock count reaches zero (as the other platform answers).
BOOL GlobalUnlock(HGLOBAL h);
std::size_t GlobalSize(HGLOBAL h);
// nullptr on success; the handle back when it is not a block of this allocator.
HGLOBAL GlobalFree(HGLOBAL h);

}  // namespace plat
