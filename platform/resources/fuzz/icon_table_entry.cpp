/*
 * Splits fuzz bytes into a colour and a mask DIB, shared by one icon and one cursor in a table on
 * the stack. The table is set as the program's, both entries are looked up and each goes through
 * MaskedPixels. It must be taken away before the function returns, or the chain would keep a
 * dangling pointer.
 */
#include "platform/resources/fuzz/icon_table_entry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/resources/masked_pixels.h"
#include "platform/resources/resources.h"
#include "platform/testing/fuzz_check.h"

namespace plat::res::fuzz {

namespace {

void Decode(const BYTE* dib, std::size_t size, const BYTE* mask, std::size_t maskSize) {
  const gfx::Canvas px = MaskedPixels(dib, size, mask, maskSize);
  if (px.empty()) return;
  // See-through or opaque only, and every row readable to its end.
  for (int y = 0; y < px.height(); ++y)
    for (int x = 0; x < px.width(); ++x) {
      const gfx::Pixel p = px.at(x, y);
      // Without a mask the DIB's own alpha may take other values, so only masked pictures are held
      // to this.
      if (mask) TARVO_FUZZ_CHECK(p == 0 || (p >> 24) == 0xFF);
    }
}

}  // namespace

void IconTable(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const bool hasMask = data[0] & 1;
  // Bytes 0x34 0x12 ask for 0x1234 = 4660 bytes of colour; a shorter input gives what it has and
  // leaves the mask empty.
  const std::size_t colourSize = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  // Exact-size copies: a read past an entry is a read past its allocation.
  const std::vector<BYTE> colour(data + 3, data + 3 + colourSize);
  const std::vector<BYTE> mask(data + 3 + colourSize, data + size);
  const BYTE* maskBytes = hasMask ? mask.data() : nullptr;
  const IconEntry icon{1, colour.data(), colour.size(), maskBytes, mask.size()};
  const CursorEntry cursor{2, colour.data(), colour.size(), maskBytes, mask.size(), 0, 0};
  const Table table{"fuzz", nullptr, 0, nullptr, 0, &icon, 1, &cursor, 1};
  SetProgramResources(&table);
  const IconEntry* foundIcon = FindIcon(1);
  const CursorEntry* foundCursor = FindCursor(2);
  TARVO_FUZZ_CHECK(foundIcon == &icon && foundCursor == &cursor);
  Decode(foundIcon->dib, foundIcon->size, foundIcon->mask, foundIcon->maskSize);
  Decode(foundCursor->dib, foundCursor->size, foundCursor->mask, foundCursor->maskSize);
  SetProgramResources(nullptr);
}

}  // namespace plat::res::fuzz
