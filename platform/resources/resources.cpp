/*
 * Keeps the process's chain of resource tables and answers lookups from it, and gives resident
 * bitmap pages back to the system. Tables are held by pointer, and the chain is changed under one
 * lock. A search of the chain takes a snapshot and then walks it without the lock, so a table must
 * stay in place while a search or its answer is in use. Pages go back in two steps: the block is
 * checked against the table first, and against the loaded modules when it is really handed back.
 */
#include "platform/resources/resources.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/resources/load_scope.h"

namespace plat::res {

namespace {

std::mutex gLock;
const Table* gProgram = nullptr;
std::vector<const Table*> gLibraries;
// Atomic so that ChainGeneration can read it without the lock.
std::atomic<unsigned> gGeneration{0};

// An entry with id 0 is known by name only, so number 0 matches nothing; an entry without a name
// is passed over for a text.
bool Matches(const BitmapEntry& e, const char* name) {
  if (IsIntResource(name)) return e.id != 0 && e.id == ResourceId(name);
  return e.name && strcasecmp(e.name, name) == 0;
}

}  // namespace

void SetProgramResources(const Table* table) {
  std::lock_guard lock(gLock);
  gProgram = table;
  ++gGeneration;
}

void JoinChain(const Table* table) {
  std::lock_guard lock(gLock);
  // Joining twice keeps the first place in the search order, and one leave is then enough.
  if (table && std::find(gLibraries.begin(), gLibraries.end(), table) == gLibraries.end()) {
    gLibraries.push_back(table);
    ++gGeneration;
  }
}

void LeaveChain(const Table* table) {
  std::lock_guard lock(gLock);
  if (std::erase(gLibraries, table)) ++gGeneration;
}

unsigned ChainGeneration() { return gGeneration; }

std::vector<const Table*> Chain() {
  std::lock_guard lock(gLock);
  std::vector<const Table*> chain;
  if (gProgram) chain.push_back(gProgram);
  chain.insert(chain.end(), gLibraries.begin(), gLibraries.end());
  return chain;
}

std::optional<Block> FindBitmapIn(const Table& table, const char* name) {
  if (!name) return std::nullopt;
  for (std::size_t i = 0; i < table.bitmapCount; ++i) {
    const BitmapEntry& e = table.bitmaps[i];
    if (Matches(e, name)) return Block{e.dib, e.size};
  }
  return std::nullopt;
}

std::optional<Block> FindBitmap(const char* name) {
  for (const Table* t : Chain())
    if (auto b = FindBitmapIn(*t, name)) return b;
  return std::nullopt;
}

const char* FindString(UINT id) {
  for (const Table* t : Chain())
    for (std::size_t i = 0; i < t->stringCount; ++i)
      if (t->strings[i].id == id) return t->strings[i].text;
  return nullptr;
}

const IconEntry* FindIcon(WORD id) {
  for (const Table* t : Chain())
    for (std::size_t i = 0; i < t->iconCount; ++i)
      if (t->icons[i].id == id) return &t->icons[i];
  return nullptr;
}

const CursorEntry* FindCursor(WORD id) {
  for (const Table* t : Chain())
    for (std::size_t i = 0; i < t->cursorCount; ++i)
      if (t->cursors[i].id == id) return &t->cursors[i];
  return nullptr;
}

std::string ModuleFolderOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return "";
  // dli_fname is the path the loader was given ("bin/../lib/x.so"); the real one is wanted.
  char* real = realpath(info.dli_fname, nullptr);
  if (!real) return "";
  std::string path = real;
  free(real);
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

namespace {

// Whether [begin, end) lies in a read-only loaded segment of a module: backed by its file and
// never written, so pages handed back come again from the file as they were. Writable memory
// (data, relocated or anonymous) would come back as zeros.
bool InReadOnlySegment(std::uintptr_t begin, std::uintptr_t end) {
  struct Ask {
    std::uintptr_t begin, end;
    bool readOnly = false;
  } ask{begin, end};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        auto* a = static_cast<Ask*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD) continue;
          // Only the part backed by the file counts; past p_filesz a segment is zero-filled
          // memory.
          const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr, to = from + ph.p_filesz;
          if (a->begin >= from && a->end <= to) {
            a->readOnly = (ph.p_flags & PF_W) == 0;
            return 1;
          }
        }
        return 0;
      },
      &ask);
  return ask.readOnly;
}

}  // namespace

void ReleaseBitmapPages(const Table& table, const BYTE* used) {
  if (table.bitmapCount == 0) return;
  std::uintptr_t low = UINTPTR_MAX, high = 0, total = 0;
  for (std::size_t i = 0; i < table.bitmapCount; ++i) {
    const auto at = reinterpret_cast<std::uintptr_t>(table.bitmaps[i].dib);
    low = std::min(low, at);
    high = std::max(high, at + table.bitmaps[i].size);
    total += table.bitmaps[i].size;
  }
  const auto at = reinterpret_cast<std::uintptr_t>(used);
  // A gap between bitmaps makes the span larger than the sum of the sizes, and other data could
  // lie there. Sizes 0x800 at 0x1000 and 0x400 at 0x1800 span 0xC00, equal to their sum, and pass.
  if (high - low != total || at < low || at >= high) return;
  detail::HandBackPages(low, high);
}

void detail::HandBackPagesNow(std::uintptr_t low, std::uintptr_t high) {
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  // The start is rounded up and the end down, so a page shared with neighbouring data stays. With
  // 4096-byte pages, 0x1234 to 0x5678 becomes 0x2000 to 0x5000; a block inside one page leaves
  // nothing to hand back.
  const std::uintptr_t begin = (low + page - 1) & ~(page - 1), end = high & ~(page - 1);
  if (end > begin && InReadOnlySegment(low, high))
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace plat::res
