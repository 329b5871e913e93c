// The skin library: bitmaps by name and the design colours of COLORDEF. One source serves
// every design; each design library is this file linked with its generated table.
#include "include/tarvores.h"

#include <optional>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/resources/bmp_file.h"
#include "skin/res_table.h"

namespace {

// The library joins the program's resource chain while it is loaded.
struct ChainMembership {
  ChainMembership() { plat::res::JoinChain(&kTarvoResTable); }
  ~ChainMembership() { plat::res::LeaveChain(&kTarvoResTable); }
} gMembership;

const std::string& LibraryFolder() {
  static const std::string folder = plat::res::ModuleFolderOf(reinterpret_cast<const void*>(&LoadTarvoResource));
  return folder;
}

// The chain's bitmap, as every module's, the program's own first; but never another design's:
// one loaded beside this one (the settings sheet reads every design's swatch colours) must not
// answer for it. A design is a table with a colour definition.
std::optional<plat::res::Block> FindInChain(const char* name) {
  for (const plat::res::Table* t : plat::res::Chain()) {
    if (t != &kTarvoResTable && plat::res::FindBitmapIn(*t, "COLORDEF")) continue;
    if (auto b = plat::res::FindBitmapIn(*t, name)) return b;
  }
  return std::nullopt;
}

HBITMAP LoadBitmapNamed(const char* name) {
  if (auto file = plat::res::ReadResFile(LibraryFolder(), name))
    if (HBITMAP b = plat::res::BitmapFromPackedDib(file->data(), file->size())) return b;
  auto res = FindInChain(name);
  if (!res) return nullptr;
  HBITMAP b = plat::res::BitmapFromPackedDib(res->data, res->size);
  // Decoded into a canvas of its own: the design's bitmap bytes (3.5 MB) need not stay resident.
  plat::res::ReleaseBitmapPages(kTarvoResTable, res->data);
  return b;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNone = 0xFFFFFFFF;

// COLORDEF's pixels, read from its data (no screen in between, so no colour is quantised),
// loaded afresh on every call so that a changed override file is seen at once. A COLORDEF
// smaller than 5 x 7 counts as missing.
struct ColorDef {
  COLORREF px[7][5];
  COLORREF at(int x, int y) const { return px[y][x]; }
};

std::optional<ColorDef> ReadColorDef() {
  HBITMAP bmp = LoadBitmapNamed("COLORDEF");
  if (!bmp) return std::nullopt;
  const gfx::Canvas& c = *gfx::CanvasOf(bmp);
  std::optional<ColorDef> def;
  if (c.width() >= 5 && c.height() >= 7) {
    def.emplace();
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x) def->px[y][x] = gfx::ColorFromPixel(c.at(x, y));
  }
  DeleteObject(bmp);
  return def;
}

// Sets each non-null colour from row `y`, columns 0, 1, ...
BOOL FillRow(int y, std::initializer_list<COLORREF*> colors) {
  auto def = ReadColorDef();
  if (!def) return FALSE;
  int x = 0;
  for (COLORREF* c : colors) {
    if (c) *c = def->at(x, y);
    ++x;
  }
  return TRUE;
}

COLORREF Pixel(int x, int y) {
  auto def = ReadColorDef();
  return def ? def->at(x, y) : kNone;
}

}  // namespace

extern "C" {

BOOL LoadTarvoResource(HBITMAP* bitmap, const char* name) {
  if (!bitmap || *bitmap || !name) return FALSE;
  *bitmap = LoadBitmapNamed(name);
  return *bitmap != nullptr;
}

int GetTarvoColorForFenViewBase(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3) {
  for (COLORREF* c : {c1, c2, c3})
    if (c) *c = kWhite;
  return 0;
}

BOOL GetTarvoColorForFenViewText(TarvoWindow, COLORREF* c) {
  auto def = ReadColorDef();
  if (c) *c = def ? def->at(0, 6) : kWhite;
  return def.has_value();
}

BOOL GetTarvoColorForBackground(TarvoWindow, COLORREF* c1, COLORREF* c2) { return FillRow(0, {c1, c2}); }

BOOL GetTarvoColorForContent(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3) { return FillRow(3, {c1, c2, c3}); }

BOOL GetTarvoColorForEPG(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4, COLORREF* c5) {
  return FillRow(5, {c1, c2, c3, c4, c5});
}

BOOL GetTarvoColorForList(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4, COLORREF* c5) {
  return FillRow(2, {c1, c2, c3, c4, c5});
}

BOOL GetTarvoColorForSubContent(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4) {
  return FillRow(4, {c1, c2, c3, c4});
}

BOOL GetTarvoColorForVideo(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3) { return FillRow(1, {c1, c2, c3}); }

COLORREF GetTarvoMiniTVColor(TarvoWindow) { return Pixel(3, 1); }
COLORREF GetTarvoResourceColor(TarvoWindow) { return Pixel(3, 0); }
COLORREF GetTarvoResourceColor_2(TarvoWindow) { return Pixel(4, 0); }

void GetTarvoResourceVersion(int* major, int* minor) {
  if (major) *major = 1;
  if (minor) *minor = 1;
}

BOOL IsFlatScroll(TarvoWindow) { return Pixel(2, 0) == 0; }
BOOL IsFlatScroll_EPG(TarvoWindow) { return Pixel(3, 3) == 0; }

}  // extern "C"
