// Resources a program or library carries, and the chain a program searches them in.
//
// A module (the program, or a library such as a skin) describes its resources in one
// static table: bitmaps by upper-case name or by number, each stored as a packed DIB (the
// bytes of a ".bmp" file after its 14-byte file header), and strings by number. The program
// sets its own table; a library joins the chain when it is loaded and leaves it when it is
// unloaded (a static constructor and destructor in the library do both). A lookup walks the
// chain in order: the program first, then the libraries in the order they joined; the first
// module that has the resource answers. Names compare without case, as the other platform
// compares resource names.
//
// The chain is the one of the process (this module is a shared library, so a program and
// the libraries it loads share it). It is safe to use from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace plat::res {

// A resource name is a text or a number packed into the pointer (values below 0x10000), as
// the other platform passes them.
inline bool IsIntResource(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }
inline const char* MakeIntResource(WORD id) { return reinterpret_cast<const char*>(std::uintptr_t(id)); }
inline WORD ResourceId(const char* name) { return WORD(reinterpret_cast<std::uintptr_t>(name)); }

struct BitmapEntry {
  const char* name;  // null when the bitmap is known by number only
  WORD id;           // 0 when it is known by name only
  const BYTE* dib;   // packed DIB: header, colour table, pixels
  std::size_t size;
};

struct StringEntry {
  UINT id;
  const char* text;  // UTF-8
};

// An icon by number: a packed DIB of its colours and, unless the colours are 32-bit with
// alpha, a packed DIB of its mask of the same size (white or any non-black pixel: see-through).
struct IconEntry {
  WORD id;
  const BYTE* dib;
  std::size_t size;
  const BYTE* mask;  // null: the colour DIB's own alpha (or opaque when it has none)
  std::size_t maskSize;
};

// A cursor by number: its picture as an icon's, and the hot spot (the pixel that points, from
// the picture's top-left corner).
struct CursorEntry {
  WORD id;
  const BYTE* dib;
  std::size_t size;
  const BYTE* mask;  // null: the colour DIB's own alpha (or opaque when it has none)
  std::size_t maskSize;
  int hotX = 0, hotY = 0;
};

struct Table {
  const char* module;  // for tools and diagnostics ("TarvoRes00")
  const BitmapEntry* bitmaps;
  std::size_t bitmapCount;
  const StringEntry* strings;
  std::size_t stringCount;
  const IconEntry* icons = nullptr;
  std::size_t iconCount = 0;
  const CursorEntry* cursors = nullptr;
  std::size_t cursorCount = 0;
};

struct Block {
  const BYTE* data;
  std::size_t size;
};

// The program's own table, searched before every library. Null takes it away.
void SetProgramResources(const Table* table);
// A library's table joins at the end of the chain / leaves it.
void JoinChain(const Table* table);
void LeaveChain(const Table* table);
// The chain in search order (the program's table first when set).
std::vector<const Table*> Chain();
// Counts the changes of the chain (a table set, joined or gone): an image taken from the
// chain is stale once this has moved on (a design library was swapped).
unsigned ChainGeneration();

// A bitmap by name or number: first in the chain that has it.
std::optional<Block> FindBitmap(const char* name);
// The same in one table only.
std::optional<Block> FindBitmapIn(const Table& table, const char* name);
// A string by number; null when no module has it.
const char* FindString(UINT id);
// An icon by number: first in the chain that has it; null when none.
const IconEntry* FindIcon(WORD id);
// A cursor by number, the same way.
const CursorEntry* FindCursor(WORD id);

// The host folder of the shared library or program that holds `address` (a function or
// object of it), without a trailing separator; "" when unknown.
std::string ModuleFolderOf(const void* address);

// Hands back the resident pages of `table`'s bitmap bytes once `used`, one of them, has been
// decoded into memory of its own: a module's bitmaps lie in its read-only segment, backed by
// its file, so a later lookup reads them from the file again. Only the whole pages inside the
// bitmaps' block, and only when the bitmaps lie end to end in one block (so those pages hold
// nothing else) inside a read-only segment of a loaded module; otherwise nothing is done.
// Inside an ImageLoadScope (load_scope.h) they go back at the scope's end.
void ReleaseBitmapPages(const Table& table, const BYTE* used);

}  // namespace plat::res
