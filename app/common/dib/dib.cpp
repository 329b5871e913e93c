/*
 * Holds one bitmap as header, colour table and pixel rows in a single vector, and moves it in from
 * memory, files, resources or an archive and out to a device context or an archive. Every source
 * ends in LoadFromPackedDib, the one place where a header is checked. What it lets through is
 * uncompressed and exactly as long as its header implies; Draw relies on that when it works out
 * where the pixels start.
 */
#include "app/common/dib/dib.h"

#include <cstring>
#include <new>

#include "platform/base/win_error.h"
#include "platform/fs/known_folders.h"
#include "platform/gfx/dc.h"
#include "platform/resources/bmp_file.h"
#include "platform/resources/resources.h"

namespace {

constexpr std::uint64_t kHeader = 40;

// Appends the bytes of `v` as they lie in memory, so the type named at the call fixes the width of
// the field.
template <class T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Takes a whole value off the front, or returns false with both arguments as they were. The
// position need not be aligned for T, hence memcpy.
template <class T>
bool Take(std::string_view& in, T& v) {
  if (in.size() < sizeof v) return false;
  std::memcpy(&v, in.data(), sizeof v);
  in.remove_prefix(sizeof v);
  return true;
}

// Colour-table entries of a 40-byte header: biClrUsed when set, else 2^bits; none above 8 bits.
std::uint64_t ColourCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  // With biClrUsed 0, 8 bits give 256 entries (1024 bytes of table) and 1 bit gives 2 (8 bytes).
  return h.biClrUsed ? h.biClrUsed : (std::uint64_t(1) << h.biBitCount);
}

}  // namespace

// Leaves the object empty, never half loaded, and returns FALSE so that a loader can return the
// call itself.
BOOL CDib::Fail(LONG error) {
  data_.clear();
  width_ = height_ = 0;
  lastError_ = error;
  return FALSE;
}

BOOL CDib::Clear() {
  data_.clear();
  width_ = height_ = 0;
  lastError_ = 0;
  return TRUE;
}

// The old bitmap is dropped even when the load then fails, so `dib` must not point into this
// object's own data.
BOOL CDib::LoadFromPackedDib(const BITMAPINFOHEADER* dib, UINT size) {
  data_.clear();
  width_ = height_ = 0;
  if (!dib || size <= kHeader) return Fail(ERROR_INVALID_PARAMETER);
  const BYTE* src = reinterpret_cast<const BYTE*>(dib);
  BITMAPINFOHEADER h;
  std::memcpy(&h, src, sizeof h);
  if (h.biSize != kHeader) return Fail(ERROR_INVALID_DATA);
  if (h.biWidth <= 0 || h.biHeight <= 0) return Fail(ERROR_INVALID_DATA);
  if (h.biCompression != BI_RGB && h.biCompression != plat::res::BI_RLE8) return Fail(ERROR_INVALID_DATA);
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
    return Fail(ERROR_INVALID_DATA);

  // Everything in 64 bits: a crafted header must not wrap these into a short buffer.
  const std::uint64_t table = 4 * ColourCount(h);
  // Rows are padded to 4 bytes: 37 pixels of 24 bits are 111 bytes, stride 112, and 23 such rows
  // make 2576.
  const std::uint64_t stride = plat::res::DibStride(h.biWidth, h.biBitCount);
  const std::uint64_t image = stride * std::uint64_t(h.biHeight);
  const std::uint64_t total = kHeader + table + image;
  const bool known = size != kUnknownSize;
  // Only uncompressed pixels have a length the header foretells; an RLE8 source need only reach
  // the end of its colour table.
  if (h.biCompression == BI_RGB && known && size < total) return Fail(ERROR_INVALID_DATA);
  if (known && size < kHeader + table) return Fail(ERROR_INVALID_DATA);
  // Checked before anything is allocated, since an RLE8 header can claim a huge image with few
  // bytes behind it.
  if (total > plat::res::kMaxDibBytes) return Fail(ERROR_NOT_ENOUGH_MEMORY);

  try {
    if (h.biCompression == BI_RGB) {
      data_.assign(src, src + total);
    } else {
      // Zeroed first, so pixels the stream does not set have colour index 0.
      data_.assign(total, 0);
      std::memcpy(data_.data(), src, kHeader + table);
      // Must come after the copy above, which brings in the source header that still says RLE8.
      BITMAPINFOHEADER plain = h;
      plain.biCompression = BI_RGB;
      plain.biSizeImage = DWORD(image);
      std::memcpy(data_.data(), &plain, sizeof plain);
      const std::size_t stream = known ? size - (kHeader + table) : SIZE_MAX;
      plat::res::ExpandRle8(src + kHeader + table, stream, data_.data() + kHeader + table, stride, h.biWidth,
                            h.biHeight, h.biBitCount == 8);
    }
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  width_ = h.biWidth;
  height_ = h.biHeight;
  lastError_ = 0;
  return TRUE;
}

BOOL CDib::LoadFromGlobal(HGLOBAL block) {
  const void* p = plat::GlobalLock(block);
  if (!p) return Fail(ERROR_INVALID_PARAMETER);
  std::size_t size = plat::GlobalSize(block);
  // A block of 4 GiB or more is bounded just below the "unknown" marker.
  BOOL ok =
      LoadFromPackedDib(static_cast<const BITMAPINFOHEADER*>(p), size >= kUnknownSize ? kUnknownSize - 1 : UINT(size));
  plat::GlobalUnlock(block);
  return ok;
}

BOOL CDib::LoadByName(const char* name) { return LoadByName(name, plat::fs::GetProgramFolder()); }

// A file that fails leaves only an empty object, which the resource load then fills; the error
// reported is that of the last attempt.
BOOL CDib::LoadByName(const char* name, const std::string& programFolder) {
  if (!name) return Fail(ERROR_INVALID_PARAMETER);
  try {
    // The file through the same reader as every "Res" override, with its real size.
    if (auto file = plat::res::ReadResFile(programFolder, name)) {
      if (LoadFromPackedDib(reinterpret_cast<const BITMAPINFOHEADER*>(file->data()), UINT(file->size()))) return TRUE;
    }
  } catch (const std::bad_alloc&) {
    // Falls back to the resource, as for any file that does not load.
  }
  auto res = plat::res::FindBitmap(name);
  if (!res) return Fail(ERROR_INVALID_PARAMETER);
  return LoadFromPackedDib(reinterpret_cast<const BITMAPINFOHEADER*>(res->data), UINT(res->size));
}

BOOL CDib::Draw(HDC dc, const RECT& rect) {
  if (data_.empty()) {
    lastError_ = ERROR_INVALID_PARAMETER;
    return FALSE;
  }
  // Corners may come in any order; {74, 46, 0, 0} becomes {0, 0, 74, 46}.
  RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
         std::max(rect.top, rect.bottom)};
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(data_.data());
  const BYTE* bits = data_.data() + kHeader + 4 * ColourCount(bmi->bmiHeader);
  // Stretching drops or repeats pixels instead of blending them. The mode stays set on `dc`
  // afterwards.
  SetStretchBltMode(dc, COLORONCOLOR);
  if (r.width() == 0 || r.height() == 0)
    SetDIBitsToDevice(dc, r.left, r.top, DWORD(width_), DWORD(height_), 0, 0, 0, UINT(height_), bits, bmi,
                      DIB_RGB_COLORS);
  else
    StretchDIBits(dc, r.left, r.top, r.width(), r.height(), 0, 0, width_, height_, bits, bmi, DIB_RGB_COLORS, SRCCOPY);
  return TRUE;
}

void CDib::Store(std::string& archive) const {
  Put<LONG>(archive, width_);
  Put<LONG>(archive, height_);
  Put<DWORD>(archive, DWORD(data_.size()));
  archive.append(reinterpret_cast<const char*>(data_.data()), data_.size());
  Put<LONG>(archive, lastError_);
}

// Reads through the copy `in`, and touches the members and `archive` only once every check has
// passed.
BOOL CDib::Load(std::string_view& archive) {
  std::string_view in = archive;
  LONG width, height, error;
  DWORD count;
  if (!Take(in, width) || !Take(in, height) || !Take(in, count) || in.size() < count) return FALSE;
  std::string_view bytes = in.substr(0, count);
  in.remove_prefix(count);
  if (!Take(in, error)) return FALSE;
  // The bytes must be a bitmap this class could have stored, or a later Draw would read
  // past them.
  CDib loaded;
  // A count with surplus bytes after the bitmap is refused too, because the loaded copy comes out
  // shorter.
  if (count && (!loaded.LoadFromPackedDib(reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data()), count) ||
                loaded.data_.size() != count || loaded.width_ != width || loaded.height_ != height))
    return FALSE;
  width_ = count ? width : 0;
  height_ = count ? height : 0;
  data_ = std::move(loaded.data_);
  lastError_ = error;
  archive = in;
  return TRUE;
}
