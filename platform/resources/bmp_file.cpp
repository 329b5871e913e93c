/*
 * Turns BMP files into packed DIBs and packed DIBs into bitmaps. A skin image is looked up as a
 * .bmp in the "Res" folder below a given folder, checked, and rewritten with a 40-byte header, a
 * four-byte colour table and uncompressed rows, whatever header or RLE8 packing the file had.
 * Folders without "Res" are remembered under a lock, together with their time stamps, so repeated
 * lookups stay cheap. Failures give nullopt or a null bitmap, with no message.
 */
#include "platform/resources/bmp_file.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/dib.h"
#include "platform/resources/load_scope.h"
#include "platform/resources/resources.h"

namespace plat::res {

namespace {

// Fields in a BMP file need not be aligned for their type (the width of a 40-byte header lies at
// file offset 18), so they are copied out and not read through a cast pointer.
template <class T>
T Load(const BYTE* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
void Store(BYTE* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Whether `folder` may hold a "Res" folder. Every skin image is looked for there first, and an
// absent one costs a case-blind scan of `folder` per image (hundreds at start); its absence is
// kept while `folder` is not changed.
bool LookForResFolder(const std::string& folder) {
  // Adding an entry to a folder moves its modification time. The change time is compared as well,
  // because it still moves when the modification time is set back by hand.
  struct Stamp {
    timespec modified, changed;
  };
  static std::mutex lock;
  static std::map<std::string, Stamp> without;
  struct stat st;
  // A host path that is there as spelt (a module's folder) needs no case-blind walk.
  const bool asSpelt = !folder.empty() && folder[0] == '/' && ::stat(folder.c_str(), &st) == 0;
  const std::string host = asSpelt ? folder : plat::fs::ToHostPath(folder);
  // A folder that can't be examined is not remembered; the answer "may have" leaves the decision
  // to the later file check.
  if (!asSpelt && (host.empty() || ::stat(host.c_str(), &st) != 0)) return true;
  // Taken before looking for "Res". If the folder changes in between, the kept stamp is already
  // old and the next call looks again.
  const Stamp now{st.st_mtim, st.st_ctim};
  auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
  std::lock_guard<std::mutex> hold(lock);
  auto known = without.find(host);
  if (known != without.end() && same(known->second.modified, now.modified) && same(known->second.changed, now.changed))
    return false;
  if (plat::fs::Exists(folder + "/Res")) {
    without.erase(host);
    return true;
  }
  without[host] = now;
  return false;
}

// The same, looked at once inside an ImageLoadScope.
bool MayHaveResFolder(const std::string& folder) {
  if (const std::optional<bool> kept = detail::KeptResAnswer(folder)) return *kept;
  const bool mayHave = LookForResFolder(folder);
  detail::KeepResAnswer(folder, mayHave);
  return mayHave;
}

}  // namespace

// Each step reads two bytes. 03 05 writes the value 5 three times; 00 03 followed by 07 08 09 00
// copies three values and skips a padding byte; 00 00 starts the next row and 00 01 ends the
// image. Row 0 is the first in memory. Without writePixels the position moves but nothing is
// stored, and data that ends early leaves the remaining pixels as they were.
void ExpandRle8(const BYTE* src, std::size_t srcSize, BYTE* rows, std::size_t stride, int width, int height,
                bool writePixels) {
  std::size_t i = 0;
  std::int64_t x = 0, y = 0;
  auto put = [&](BYTE v) {
    // Data may run past the edges; such pixels are dropped but still counted, so x stays true to
    // the data.
    if (writePixels && x >= 0 && x < width && y >= 0 && y < height) rows[std::size_t(y) * stride + std::size_t(x)] = v;
    ++x;
  };
  while (i + 2 <= srcSize && y <= height) {
    BYTE count = src[i], value = src[i + 1];
    i += 2;
    if (count) {
      for (int k = 0; k < count; ++k) put(value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (i + 2 > srcSize) return;
      // A jump right and onward in rows writes nothing, so the pixels passed over keep their
      // former content.
      x += src[i];
      y += src[i + 1];
      i += 2;
    } else {
      std::size_t run = value, padded = run + (run & 1);
      if (i + run > srcSize) return;
      for (std::size_t k = 0; k < run; ++k) put(src[i + k]);
      // Runs are padded to an even length, 3 taking 4 bytes. The last padding byte may be missing
      // at the end of the data, hence the limit.
      i += std::min(padded, srcSize - i);
    }
  }
}

std::optional<std::vector<BYTE>> PackedDibFromBmpFile(std::string_view file) {
  const BYTE* f = reinterpret_cast<const BYTE*>(file.data());
  const std::size_t n = file.size();
  if (n < kFileHeader + 12 || f[0] != 'B' || f[1] != 'M') return std::nullopt;
  const std::uint64_t offBits = Load<DWORD>(f + 10);
  const BYTE* h = f + kFileHeader;
  const DWORD headerSize = Load<DWORD>(h);

  std::int64_t width, height;
  int bitCount;
  DWORD compression = BI_RGB, clrUsed = 0;
  std::size_t quad = 4;  // colour table entry size
  // The short header has 16-bit sizes and three-byte colours, and no fields for compression or
  // colour count.
  if (headerSize == 12) {
    width = Load<WORD>(h + 4);
    height = Load<SHORT>(h + 6);
    bitCount = Load<WORD>(h + 10);
    quad = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
    if (n < kFileHeader + headerSize) return std::nullopt;
    width = Load<LONG>(h + 4);
    height = Load<LONG>(h + 8);
    bitCount = Load<WORD>(h + 14);
    compression = Load<DWORD>(h + 16);
    clrUsed = Load<DWORD>(h + 32);
  } else {
    return std::nullopt;
  }
  // A negative height marks rows stored top-down; those are refused, so the output is bottom-up.
  if (width <= 0 || height <= 0) return std::nullopt;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return std::nullopt;
  if (compression != BI_RGB && !(compression == BI_RLE8 && bitCount == 8)) return std::nullopt;

  std::uint64_t colours = 0;
  // A colour count of 0 stands for the full table, 256 entries at 8 bits; a larger count than the
  // depth allows is refused. 24-bit images get no table here.
  if (bitCount <= 8) colours = clrUsed ? clrUsed : (1u << bitCount);
  if (colours > (1u << bitCount) && bitCount <= 8) return std::nullopt;
  const std::uint64_t stride = DibStride(width, bitCount);
  const std::uint64_t image = stride * std::uint64_t(height);
  const std::uint64_t outSize = kInfoHeader + 4 * colours + image;
  // Checked before the allocation. For 10 by 5 pixels at 24 bits a row of 30 bytes is padded to
  // 32, giving 160 bytes of image and 200 in all.
  if (image / std::uint64_t(height) != stride || outSize > kMaxDibBytes) return std::nullopt;

  const std::uint64_t tableAt = kFileHeader + headerSize;
  // The table must end before the pixels begin: with a 40-byte header and 256 colours, at 14 + 40
  // + 1024 = 1078 or later. The second test keeps n - offBits from wrapping below.
  if (tableAt + quad * colours > offBits || offBits > n) return std::nullopt;
  if (compression == BI_RGB && n - offBits < image) return std::nullopt;

  std::vector<BYTE> out(outSize, 0);
  BYTE* o = out.data();
  Store<DWORD>(o, kInfoHeader);
  Store<LONG>(o + 4, LONG(width));
  Store<LONG>(o + 8, LONG(height));
  Store<WORD>(o + 12, 1);
  Store<WORD>(o + 14, WORD(bitCount));
  Store<DWORD>(o + 16, BI_RGB);
  Store<DWORD>(o + 20, DWORD(image));
  Store<DWORD>(o + 32, DWORD(clrUsed && bitCount <= 8 ? colours : 0));
  for (std::uint64_t c = 0; c < colours; ++c) {
    const BYTE* q = f + tableAt + quad * c;
    BYTE* d = o + kInfoHeader + 4 * c;
    d[0] = q[0], d[1] = q[1], d[2] = q[2], d[3] = 0;
  }
  BYTE* pixels = o + kInfoHeader + 4 * colours;
  if (compression == BI_RGB) std::memcpy(pixels, f + offBits, image);
  else ExpandRle8(f + offBits, n - offBits, pixels, stride, int(width), int(height));
  return out;
}

// The name may be a number carried in a pointer, so that is ruled out before it is used as text.
// The folder check comes before the file lookup to spare the search where there is no "Res".
std::optional<std::vector<BYTE>> ReadResFile(const std::string& folder, const char* name) {
  if (!name || IsIntResource(name) || folder.empty()) return std::nullopt;
  if (!MayHaveResFolder(folder)) return std::nullopt;
  const std::string path = folder + "/Res/" + name + ".bmp";
  if (!plat::fs::IsFile(path)) return std::nullopt;
  auto bytes = plat::fs::ReadFile(path, kMaxDibBytes + 4096);
  if (!bytes) return std::nullopt;
  return PackedDibFromBmpFile(*bytes);
}

HBITMAP BitmapFromPackedDib(const BYTE* dib, std::size_t size) {
  gfx::DibFormat fmt;
  if (!dib || size < 4 || !gfx::ReadDibFormat(dib, fmt, size)) return nullptr;
  // The pixels follow the whole colour table the header declares, which may be longer
  // than the part the drawing layer uses.
  const std::uint64_t header = Load<DWORD>(dib);
  std::uint64_t table = std::uint64_t(fmt.paletteEntries) * std::uint64_t(fmt.paletteStride);
  if (header >= 40 && fmt.bitCount <= 8 && Load<DWORD>(dib + 32) != 0) table = std::uint64_t(Load<DWORD>(dib + 32)) * 4;
  // A 40-byte header with bit fields is followed by three four-byte masks in place of a table.
  if (header == 40 && fmt.compression == BI_BITFIELDS) table = 12;
  const std::uint64_t bitsAt = header + table;
  // Dividing the bytes left by the height avoids a product that could overflow.
  if (bitsAt > size || (size - bitsAt) / std::uint64_t(fmt.height) < fmt.stride) return nullptr;
  gfx::Canvas pixels;
  gfx::DecodeDib(fmt, dib + bitsAt, pixels);
  return gfx::BitmapOf(std::move(pixels));
}

}  // namespace plat::res
