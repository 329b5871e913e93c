#include "app/main_window/resources/program_resources.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace shell {

namespace {

// A picture drawn as rows of characters: '#' black, 'o' white, 'b' blue, 'g' grey, 'y' amber,
// anything else see-through.
using Art = const char* const[32];
using SmallArt = const char* const[16];

// The pointing hand: the tip of the index finger is the hot spot (0, 0).
Art kHand = {
    "###",       "#o#",       "#o#",       "#o#",       "#o#",       "#o#",       "#o#",       "#o###",
    "#o#o###",   "#o#o#o###", "#o#o#o#o#", "#o#o#o#o#", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#ooooooo#",
    "#ooooooo#", "#ooooooo#", ".#ooooo#",  "..#ooo#",   "..#ooo#",   "..#####",   "",          "",
    "",          "",          "",          "",          "",          "",          "",          "",
};

// The program icon: a television with a blue screen on a foot.
Art kTelevision = {
    "",
    "",
    "",
    "",
    "   ##########################",
    "   #gggggggggggggggggggggggg#",
    "   #gg####################gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bboooobbbbbbbbbbbb#gg#",
    "   #gg#bbobbbbbbbbbbbbbbb#gg#",
    "   #gg#bbobbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg#bbbbbbbbbbbbbbbbbb#gg#",
    "   #gg####################gg#",
    "   #gggggggggggggggggggggggg#",
    "   ##########################",
    "             #gggg#",
    "             #gggg#",
    "         ############",
    "         #gggggggggg#",
    "         ############",
    "",
    "",
    "",
    "",
    "",
};

// The library items' marks for a design without its own (13 x 13, laid with AND over the
// picture: the white letter and corners let it through): unwatched, renewed, expiring.
using Mark = const char* const[13];
Mark kNewMark = {".rrrrrrrrrrr.", "rrrrrrrrrrrrr", "rrrorrrrrorrr", "rrroorrrrorrr", "rrrororrrorrr",
                 "rrrorrorrorrr", "rrrorrrororrr", "rrrorrrroorrr", "rrrorrrrrorrr", "rrrorrrrrorrr",
                 "rrrrrrrrrrrrr", "rrrrrrrrrrrrr", ".rrrrrrrrrrr."};
Mark kRenewalMark = {".bbbbbbbbbbb.", "bbbbbbbbbbbbb", "bbbooooobbbbb", "bbbobbbbobbbb", "bbbobbbbobbbb",
                     "bbbooooobbbbb", "bbbobbobbbbbb", "bbbobbbobbbbb", "bbbobbbbobbbb", "bbbobbbbbobbb",
                     "bbbbbbbbbbbbb", "bbbbbbbbbbbbb", ".bbbbbbbbbbb."};
Mark kExpiryMark = {".nnnnnnnnnnn.", "nnnnnnnnnnnnn", "nnnoooooonnnn", "nnnonnnnnnnnn", "nnnonnnnnnnnn",
                    "nnnooooonnnnn", "nnnonnnnnnnnn", "nnnonnnnnnnnn", "nnnonnnnnnnnn", "nnnoooooonnnn",
                    "nnnnnnnnnnnnn", "nnnnnnnnnnnnn", ".nnnnnnnnnnn."};


// The reservation lists' rows: a star for a reservation a condition made, a clock for one
// the user set.
SmallArt kStar = {
    "       ##       ", "       ##       ", "      #yy#      ", "      #yy#      ",
    "     #yyyy#     ", "######yyyy######", "#yyyyyyyyyyyyyy#", " #yyyyyyyyyyyy# ",
    "  #yyyyyyyyyy#  ", "   #yyyyyyyy#   ", "   #yyyyyyyy#   ", "  #yyyy##yyyy#  ",
    "  #yyy#  #yyy#  ", " #yy#      #yy# ", " ###        ### ", "",
};
SmallArt kClock = {
    "     ######     ", "   ##oooooo##   ", "  #oooooooooo#  ", " #ooooo#oooooo# ",
    " #ooooo#oooooo# ", "#oooooo#ooooooo#", "#oooooo#ooooooo#", "#oooooo#####ooo#",
    "#oooooooooooooo#", "#oooooooooooooo#", " #oooooooooooo# ", " #oooooooooooo# ",
    "  #oooooooooo#  ", "   ##oooooo##   ", "     ######     ", "",
};

char At(const char* const* art, int x, int y) { return x < static_cast<int>(std::strlen(art[y])) ? art[y][x] : ' '; }

DWORD ColourOf(char c) {
  switch (c) {
    case 'o': return 0xFFFFFF;
    case 'b': return 0x2050C0;
    case 'g': return 0xB0B0B0;
    case 'r': return 0xC83028;
    case 'n': return 0xD97306;
    case '.': return 0xFFFFFF;
    case 'y': return 0xF0A020;
    default: return 0x000000;
  }
}
bool Opaque(char c) { return c == '#' || c == 'o' || c == 'b' || c == 'g' || c == 'y'; }

// A square packed DIB of 24 bits, bottom-up; `rgb` gives each pixel (0xRRGGBB).
template <typename F>
std::vector<BYTE> Dib(int size, F&& rgb) {
  const int stride = (size * 3 + 3) / 4 * 4;
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + std::size_t(stride) * size);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = size;
  header.biHeight = size;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      BYTE* p = dib.data() + sizeof header + (size - 1 - y) * stride + x * 3;
      const DWORD v = rgb(x, y);
      p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16);
    }
  return dib;
}

// The colours and the mask (white: see-through) of a picture.
struct Picture {
  std::vector<BYTE> colours, mask;
  Picture(const char* const* art, int size)
      : colours(Dib(size, [&](int x, int y) { return ColourOf(At(art, x, y)); })),
        mask(Dib(size, [&](int x, int y) { return Opaque(At(art, x, y)) ? 0x000000u : 0xFFFFFFu; })) {}
};

}  // namespace

const plat::res::Table& ProgramResources() {
  // Made once and kept for the life of the process, as a module's resources are.
  static const auto* table = [] {
    static const Picture hand(kHand, 32), television(kTelevision, 32), star(kStar, 16), clock(kClock, 16);
    const auto mark = [](const Mark& art) { return Dib(13, [&](int x, int y) { return ColourOf(art[y][x]); }); };
    static const std::vector<BYTE> marks[3] = {mark(kNewMark), mark(kRenewalMark), mark(kExpiryMark)};
    static const plat::res::BitmapEntry bitmaps[] = {{nullptr, kUnwatchedMarkId, marks[0].data(), marks[0].size()},
                                                     {nullptr, kRenewalMarkId, marks[1].data(), marks[1].size()},
                                                     {nullptr, kExpiryMarkId, marks[2].data(), marks[2].size()}};
    static const plat::res::CursorEntry cursors[] = {
        {kHandCursorId, hand.colours.data(), hand.colours.size(), hand.mask.data(), hand.mask.size(), 0, 0}};
    static const plat::res::IconEntry icons[] = {
        {kProgramIconId, television.colours.data(), television.colours.size(), television.mask.data(),
         television.mask.size()},
        {kAutoReservationIconId, star.colours.data(), star.colours.size(), star.mask.data(), star.mask.size()},
        {kReservationIconId, clock.colours.data(), clock.colours.size(), clock.mask.data(), clock.mask.size()}};
    static const plat::res::StringEntry strings[] = {
        {kKitFontFaceId, "ＭＳ Ｐゴシック"}, {6400, "ModeT"}, {6401, "ModeK"}, {6402, "ModeG"},
        // The guide's channel buttons' window texts and the channel page's close button.
        {6200, "Ch01"}, {6201, "Ch02"}, {6202, "Ch03"}, {6203, "Ch04"}, {6204, "Ch05"}, {6205, "Ch06"},
        {6206, "Ch07"}, {6207, "Ch08"}, {6208, "Ch09"}, {6209, "Ch10"}, {6210, "Ch11"}, {6211, "Ch12"},
        {6501, "ListCancel"}};
    return new plat::res::Table{"TarvoFenView", bitmaps, std::size(bitmaps), strings, std::size(strings), icons, std::size(icons),
                                cursors, 1};
  }();
  return *table;
}

}  // namespace shell
