// Saving a packed DIB as a ".bmp" file.
#include <string>

#include "include/sorvexutil.h"
#include "platform/base/win_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "support/utils/dib_layout.h"
#include "support/utils/status.h"

using namespace sorvex;

extern "C" DWORD SaveAsBmpFile(unsigned char* dib, UINT size, const char* file) {
  if (!dib || !file || size < sizeof(BITMAPINFOHEADER)) return Status(ERROR_INVALID_PARAMETER);
  const BITMAPINFOHEADER h = ReadHeader(dib);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size) return Status(ERROR_INVALID_DATA);

  // An uncompressed DIB may leave its image size 0; the file header needs the real one.
  const std::uint64_t image = h.biSizeImage ? h.biSizeImage : RowBytes(h.biWidth, h.biBitCount) * Rows(h.biHeight);
  const std::uint64_t offset = sizeof(BITMAPFILEHEADER) + h.biSize + TableBytes(h);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;  // "BM"
  fh.bfSize = DWORD(offset + image);
  fh.bfOffBits = DWORD(offset);

  const std::string path = plat::fs::ToHostPath(file);
  if (path.empty()) return Status(ERROR_PATH_NOT_FOUND);
  std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
  bytes.append(reinterpret_cast<const char*>(dib), size);
  // A failed write leaves no half-written picture.
  if (!plat::fs::WriteFile(path, bytes)) return Status(plat::GetLastError());
  return Status(ERROR_SUCCESS);
}
