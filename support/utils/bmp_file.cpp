// Saving a packed DIB as a ".bmp" file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "include/sorvexutil.h"
#include "platform/fs/paths.h"
#include "support/utils/dib_layout.h"
#include "support/utils/status.h"

using namespace sorvex;

namespace {

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

}  // namespace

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
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status(plat::ErrorFromErrno(errno));
  bool written = WriteAll(fd, reinterpret_cast<const unsigned char*>(&fh), sizeof fh) && WriteAll(fd, dib, size);
  int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(path.c_str());  // no half-written picture
    return Status(error ? plat::ErrorFromErrno(error) : ERROR_WRITE_FAULT);
  }
  return Status(ERROR_SUCCESS);
}
