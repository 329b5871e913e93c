/*
 * Builds small packed DIBs in memory, then checks their conversion to 24 bits and their saving as
 * ".bmp" files. Converted pixels are compared with rows built separately, and saved files with the
 * offsets and sizes worked out in the tables. The conversion test stays in memory, while the
 * saving tests write into the fixture's machine root and also check the last error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "include/sorvexutil.h"
#include "platform/base/win_error.h"
#include "platform/testing/machine_root_fixture.h"
#include "support/utils/tests/dib_builder.h"

namespace {

using namespace sorvex::testing;

// 3 x 2 pixels at 32 bits: pixel i of row r holds bytes (r*3+i)*4 + 1..4 (B, G, R, A).
Bytes Rows32(int w, int h) {
  Bytes rows;
  // Rows of 32-bit pixels are multiples of 4 bytes already, so they need no padding. The pixel
  // values differ, so a shifted or swapped pixel shows.
  for (int p = 0; p < w * h; ++p)
    for (int c = 1; c <= 4; ++c) rows.push_back(static_cast<unsigned char>(p * 4 + c));
  return rows;
}

// The same pixels as 24-bit rows padded to 4 bytes.
Bytes Rows24(int w, int h) {
  Bytes rows;
  // Three pixels take 9 bytes and are padded to 12. Each row starts at a multiple of 4, so testing
  // the size of the whole vector pads the current row correctly.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int c = 1; c <= 3; ++c) rows.push_back(static_cast<unsigned char>((y * w + x) * 4 + c));
    while (rows.size() % 4) rows.push_back(0);
  }
  return rows;
}

TEST(ConvertBmp32to24, Table) {
  struct Case {
    const char* what;
    Bytes dib;
    UINT total;  // 0: refused
    LONG height;
  };
  // An accepted case returns 64 bytes: the 40-byte header and two rows of 12.
  const Case cases[] = {
      {"3x2 at 32 bits", MakeDib(Header(3, 2, 32), {}, Rows32(3, 2)), 64, 2},
      {"top-down rows keep their order", MakeDib(Header(3, -2, 32), {}, Rows32(3, 2)), 64, -2},
      {"masks after a 40-byte header are skipped",
       MakeDib(Header(3, 2, 32, BI_BITFIELDS), Masks(0xFF0000, 0xFF00, 0xFF), Rows32(3, 2)), 64, 2},
      {"a colour table of a 32-bit DIB is skipped",
       [] {
         BITMAPINFOHEADER h = Header(3, 2, 32);
         // Two colours put 8 bytes between header and pixels; their 0xAB fill would show up in the
         // output if they were taken for pixels.
         h.biClrUsed = 2;
         return MakeDib(h, Bytes(8, 0xAB), Rows32(3, 2));
       }(),
       64, 2},
      {"24 bits are copied", MakeDib(Header(3, 2, 24), {}, Rows24(3, 2)), 64, 2},
      {"other masks are refused", MakeDib(Header(3, 2, 32, BI_BITFIELDS), Masks(0xFF, 0xFF00, 0xFF0000), Rows32(3, 2)),
       0, 0},
      {"16 bits are refused", MakeDib(Header(3, 2, 16), {}, Bytes(16)), 0, 0},
      {"compressed 24 bits are refused", MakeDib(Header(3, 2, 24, BI_BITFIELDS), Masks(0, 0, 0), Rows24(3, 2)), 0, 0},
      {"no width", MakeDib(Header(0, 2, 32), {}, {}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes dib = c.dib;
    // A marker other than null, so that a refused call which stored null would be noticed. It must
    // never be dereferenced or freed.
    unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
    const UINT total = ConvertBmp32to24(dib.data(), &out);
    ASSERT_EQ(total, c.total);
    if (!total) {
      EXPECT_EQ(out, reinterpret_cast<unsigned char*>(0x1));
      continue;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, out, sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 24u);
    // The same rows are expected for a negative height, as rows keep their order in memory. The
    // comparison also covers the zero padding.
    EXPECT_EQ(Bytes(out + 40, out + total), Rows24(3, 2));
    // The converter allocates the block and the caller has to release it.
    FreeBmp(out);
  }
  unsigned char* out = nullptr;
  EXPECT_EQ(ConvertBmp32to24(nullptr, &out), 0u);
  Bytes dib = MakeDib(Header(3, 2, 32), {}, Rows32(3, 2));
  EXPECT_EQ(ConvertBmp32to24(dib.data(), nullptr), 0u);
  FreeBmp(nullptr);
}

class SaveAsBmpFileTest : public plat::testing::MachineRootTest {};

TEST_F(SaveAsBmpFileTest, FileHeaderTable) {
  struct Case {
    const char* what;
    Bytes dib;
    DWORD offset;
    DWORD fileSize;
  };
  // The pixel offset is 14 bytes of file header, 40 of DIB header and the table: 54 without one,
  // 66 with three 4-byte masks.
  const Case cases[] = {
      {"8 bits with colour count 0: a full table", MakeDib(Header(4, 1, 8, BI_RGB, 4), Bytes(1024), Bytes(4)),
       14 + 40 + 1024, 14 + 40 + 1024 + 4},
      {"4 bits with 3 colours",
       [] {
         BITMAPINFOHEADER h = Header(2, 1, 4, BI_RGB, 4);
         // A stated count overrides the full table: 3 colours take 12 bytes, where 16 would take
         // 64.
         h.biClrUsed = 3;
         return MakeDib(h, Bytes(12), Bytes(4));
       }(),
       14 + 40 + 12, 14 + 40 + 12 + 4},
      {"24 bits with image size 0", MakeDib(Header(3, 2, 24), {}, Rows24(3, 2)), 54, 54 + 24},
      {"32 bits with masks after the header",
       MakeDib(Header(3, 2, 32, BI_BITFIELDS), Masks(0xFF0000, 0xFF00, 0xFF), Rows32(3, 2)), 66, 66 + 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("out.bmp");
    Bytes dib = c.dib;
    ASSERT_EQ(SaveAsBmpFile(dib.data(), UINT(dib.size()), file.c_str()), DWORD(ERROR_SUCCESS));
    const std::string bytes = plat::testing::ReadFile(file);
    // The DIB follows the 14-byte file header unchanged.
    ASSERT_EQ(bytes.size(), 14 + dib.size());
    const BITMAPFILEHEADER fh = FileHeader(bytes);
    // The fields are copied out because EXPECT_EQ binds references, and the 4-byte fields of a
    // 14-byte header lie unaligned.
    const WORD type = fh.bfType, reserved = WORD(fh.bfReserved1 | fh.bfReserved2);
    const DWORD offset = fh.bfOffBits, fileSize = fh.bfSize;
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(fileSize, c.fileSize);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.end()), dib);
  }
}

TEST_F(SaveAsBmpFileTest, ReplacingIsSuccessAndFailuresLeaveNoFile) {
  Bytes dib = MakeDib(Header(3, 2, 24), {}, Rows24(3, 2));
  const std::string file = path("pic.bmp");
  plat::testing::WriteFile(file, std::string(500, 'x'));
  // Plants an old error, so the check below proves that success overwrites it.
  plat::SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SaveAsBmpFile(dib.data(), UINT(dib.size()), file.c_str()), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS));
  // The new file has 78 bytes, so nothing of the 500 old ones may remain.
  EXPECT_EQ(plat::testing::ReadFile(file).size(), 14 + dib.size()) << "the old file is replaced whole";

  struct Case {
    const char* what;
    std::string file;
    UINT size;
    DWORD status;
  };
  // A size of 20 is below the 40-byte header and is refused before the path is used; the missing
  // folder is noticed only when the file is written.
  const Case cases[] = {
      {"missing folder", path("no/such/pic.bmp"), UINT(dib.size()), ERROR_FILE_NOT_FOUND},
      {"shorter than a header", path("short.bmp"), 20, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SaveAsBmpFile(dib.data(), c.size, c.file.c_str()), c.status);
    EXPECT_EQ(plat::GetLastError(), c.status);
  }
  EXPECT_FALSE(std::filesystem::exists(path("short.bmp")));
  // A full disk: the write fails and the part written is removed.
  if (std::filesystem::exists("/dev/full")) {
    // On Linux, writes to /dev/full fail for lack of space, so the link brings about a full disk
    // under an ordinary name.
    std::filesystem::create_symlink("/dev/full", path("full.bmp"));
    EXPECT_EQ(SaveAsBmpFile(dib.data(), UINT(dib.size()), path("full.bmp").c_str()), DWORD(ERROR_DISK_FULL));
    // is_symlink looks at the link itself, not at the device it points to, so it tells whether the
    // name was removed.
    EXPECT_FALSE(std::filesystem::is_symlink(path("full.bmp")));
  }
}

}  // namespace
