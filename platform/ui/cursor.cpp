// Cursors from the resource chain. A handle is the address of its CursorImage, which never
// collides with the small IDC_ numbers of the system cursors.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/resources/masked_pixels.h"
#include "platform/resources/resources.h"
#include "platform/ui/cursor_image.h"
#include "platform/ui/window.h"

namespace plat::ui {

namespace {

constexpr HCURSOR kFirstSystemCursor = 32512, kLastSystemCursor = 32767;

std::mutex gMu;
// One image per resource entry, made on the first load and kept.
std::map<const res::CursorEntry*, std::unique_ptr<CursorImage>>& Loaded() {
  static auto* loaded = new std::map<const res::CursorEntry*, std::unique_ptr<CursorImage>>;
  return *loaded;
}

const CursorImage* Known(HCURSOR cursor) {
  for (const auto& [entry, image] : Loaded())
    if (HCURSOR(image.get()) == cursor) return image.get();
  return nullptr;
}

}  // namespace

const CursorImage* CursorImageOf(HCURSOR cursor) {
  std::lock_guard lock(gMu);
  return Known(cursor);
}

}  // namespace plat::ui

HCURSOR LoadCursor(void* module, HCURSOR id) {
  using namespace plat::ui;
  if (!module) return id;
  if (id == 0 || id > 0xFFFF) return 0;
  const plat::res::CursorEntry* entry = plat::res::FindCursor(WORD(id));
  if (!entry) return 0;
  std::lock_guard lock(gMu);
  auto& image = Loaded()[entry];
  if (!image) {
    gfx::Canvas pixels = plat::res::MaskedPixels(entry->dib, entry->size, entry->mask, entry->maskSize);
    if (pixels.empty()) {
      Loaded().erase(entry);
      return 0;
    }
    // A hot spot outside the picture is a fault of the resource; its nearest pixel points.
    POINT hot{std::clamp(entry->hotX, 0, pixels.width() - 1), std::clamp(entry->hotY, 0, pixels.height() - 1)};
    image = std::make_unique<CursorImage>(CursorImage{std::move(pixels), hot});
  }
  return HCURSOR(image.get());
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (cursor >= plat::ui::kFirstSystemCursor && cursor <= plat::ui::kLastSystemCursor) return TRUE;
  return plat::ui::CursorImageOf(cursor) != nullptr;
}
