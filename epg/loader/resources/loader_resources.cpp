/*
 * Builds the loader's icon, strings and dialog template in code and serves them as two tables.
 * Each table is created on the first call of its accessor and shared by later calls. The icon is
 * drawn pixel by pixel into a memory bitmap, which the resource table then refers to by pointer
 * and size, so that pixel buffer has to stay alive and unchanged.
 */
#include "epg/loader/resources/loader_resources.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gfx/gdi_types.h"

namespace loader {

namespace {

// The icon, 16 x 16, 32 bits with alpha: a blue programme sheet with white lines and an
// orange arrow pointing down into it.
std::vector<BYTE> IconDib() {
  constexpr int kSize = 16;
  // A 40-byte header followed by 16 * 16 * 4 = 1024 bytes of pixels.
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + kSize * kSize * 4);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = kSize;
  h.biHeight = kSize;
  h.biPlanes = 1;
  h.biBitCount = 32;
  std::memcpy(dib.data(), &h, sizeof h);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      DWORD argb = 0;
      const bool sheet = x >= 1 && x <= 14 && y >= 4 && y <= 15;
      const bool line = sheet && x >= 3 && x <= 12 && (y == 8 || y == 11 || y == 14);
      const bool shaft = x >= 7 && x <= 8 && y >= 0 && y <= 4;
      // The arrowhead narrows by one pixel on each side per row: x runs from 4 to 11 at y = 4 and
      // from 7 to 8 at y = 7.
      const bool head = y >= 4 && y <= 7 && x >= 4 + (y - 4) && x <= 11 - (y - 4);
      // The order of the tests is the drawing order: arrow over lines, lines over sheet. Pixels in
      // none of them keep 0, fully transparent.
      if (shaft || head) argb = 0xFFF08020;
      else if (line) argb = 0xFFFFFFFF;
      else if (sheet) argb = 0xFF2050C0;
      // A positive height means rows are stored bottom-up, so y = 0 goes to row 15. Bytes run
      // blue, green, red, alpha: 0xFFF08020 becomes 20 80 F0 FF.
      BYTE* p = dib.data() + sizeof h + ((kSize - 1 - y) * kSize + x) * 4;
      p[0] = BYTE(argb), p[1] = BYTE(argb >> 8), p[2] = BYTE(argb >> 16), p[3] = BYTE(argb >> 24);
    }
  return dib;
}

}  // namespace

const plat::res::Table& LoaderResources() {
  static const auto* table = [] {
    // These locals are static because the table built below keeps using their storage after the
    // lambda has returned.
    static const std::vector<BYTE> icon = IconDib();
    static const plat::res::IconEntry icons[] = {{128, icon.data(), icon.size(), nullptr, 0}};
    static const plat::res::StringEntry strings[] = {
        {128, "ＥＰＧデータをダウンロードしています"},
        {129, "EPG受信"},
        {130, "インターネットに接続中です"},
        {131, "ユーザ登録完了 : "},  // the registration watcher's title prefix; the watcher is not built
        {133, "ＥＰＧデータのダウンロードが完了しました"},
    };
    return new plat::res::Table{"MTEPGVBI", nullptr, 0, strings, std::size(strings), icons, std::size(icons)};
  }();
  return *table;
}

const fw::TemplateTable& LoaderTemplates() {
  // Buttons 1003 and 1004 have the same rectangle, so they cover each other if both are visible.
  // The lowest controls end at 38 + 14 = 52, inside the height of 55.
  static const fw::TemplateTable table{
      "MTEPGVBI",
      {{128,
        "",
        186,
        55,
        {
            {WC_STATIC, "準備中です", 1000, 7, 7, 173, 8, 0},
            {PROGRESS_CLASS, "", 1001, 7, 17, 173, 8, 0},
            {PROGRESS_CLASS, "", 1002, 7, 28, 173, 8, 0},
            {WC_BUTTON, "ｷｬﾝｾﾙ", 1003, 63, 38, 50, 14, WS_TABSTOP | BS_PUSHBUTTON},
            {WC_BUTTON, "完了(&E)", 1004, 63, 38, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        },
        false,
        9}},  // the dialog font, "ＭＳ Ｐゴシック" (its stand-in face), 9 points
  };
  return table;
}

}  // namespace loader
