// CDib: one bitmap held as a packed device-independent bitmap (40-byte header, colour
// table, bottom-up rows), always uncompressed. It loads from memory, a global block, a
// "Res\<NAME>.bmp" file beside the program or a bitmap resource of the resource chain, and
// draws into any device context with or without stretching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/global_memory.h"
#include "platform/gfx/gdi_types.h"

class CDib {
 public:
  // `size` passed to LoadFromPackedDib when the caller does not know it.
  static constexpr UINT kUnknownSize = 0xFFFFFFFF;

  CDib() = default;

  // Replaces the content with a copy of the packed DIB at `dib`; `size` is the number of
  // bytes there (kUnknownSize: not known, and only the header is trusted). RLE8 is expanded.
  BOOL LoadFromPackedDib(const BITMAPINFOHEADER* dib, UINT size);
  // The same from a global block, bounded by the block's size.
  BOOL LoadFromGlobal(HGLOBAL block);
  // "<program folder>/Res/<name>.bmp" when it loads, else the bitmap resource `name`.
  BOOL LoadByName(const char* name);
  // The same with the "Res" folder beside `programFolder` (tests and tools).
  BOOL LoadByName(const char* name, const std::string& programFolder);
  BOOL Clear();

  SIZE GetSize() const { return {width_, height_}; }
  UINT GetDataSize() const { return UINT(data_.size()); }
  const BYTE* GetData() const { return data_.data(); }
  LONG GetLastError() const { return lastError_; }

  // Stretched to `rect`, or at natural size at its top-left when it has no width or height.
  BOOL Draw(HDC dc, const RECT& rect);

  // The archived form: width, height, byte count, bytes, last error (32-bit little-endian).
  void Store(std::string& archive) const;
  // Reads that form from the front of `archive` and removes it; FALSE (content unchanged)
  // when it is cut short.
  BOOL Load(std::string_view& archive);

 private:
  BOOL Fail(LONG error);

  LONG lastError_ = 0;
  LONG width_ = 0;
  LONG height_ = 0;
  std::vector<BYTE> data_;
};
