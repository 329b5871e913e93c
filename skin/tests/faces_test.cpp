// The button faces of every design, measured on the bitmaps the libraries hand out: seen from a
// sofa, the focused face must stand out from the normal and the pressed one, and a disabled
// face must keep its label readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "include/tarvores.h"
#include "skin/generator/contrast.h"
#include "platform/gfx/dc.h"
#include "platform/process/library.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using plat::testing::ReadFile;

// Mean distance of two faces in RGB (0 to 441), over every pixel or one column (a stretch
// button draws its middle from the column at half the width).
double MeanDistance(const gfx::Canvas& a, const gfx::Canvas& b, int onlyColumn = -1) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (onlyColumn >= 0 && x != onlyColumn) continue;
      gfx::Pixel p = a.at(x, y), q = b.at(x, y);
      double dr = double((p >> 16) & 255) - double((q >> 16) & 255);
      double dg = double((p >> 8) & 255) - double((q >> 8) & 255);
      double db = double(p & 255) - double(q & 255);
      sum += std::sqrt(dr * dr + dg * dg + db * db);
      ++n;
    }
  return sum / n;
}

// Relative luminance of an sRGB pixel and the contrast ratio of two, as WCAG defines them.
double Luminance(gfx::Pixel p) {
  return skingen::WcagLuminance(double((p >> 16) & 255) / 255, double((p >> 8) & 255) / 255, double(p & 255) / 255);
}
double WcagRatio(double l1, double l2) { return skingen::WcagContrast(l1, l2); }

// The contrast of a face's label or symbol to the face: inside the edges, each pixel against the
// commonest colour of its row (the body shades top to bottom only), taking the contrast that at
// least a short solid stroke of pixels reaches, so a stray anti-aliased pixel does not count.
double LabelContrast(const gfx::Canvas& c) {
  const int mx = std::max(2, c.width() / 10), my = c.height() / 6, stroke = 8;
  std::vector<double> contrasts;
  for (int y = my; y < c.height() - my; ++y) {
    std::map<gfx::Pixel, int> count;
    for (int x = mx; x < c.width() - mx; ++x) ++count[c.at(x, y)];
    const gfx::Pixel face =
        std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (int x = mx; x < c.width() - mx; ++x) contrasts.push_back(WcagRatio(Luminance(c.at(x, y)), Luminance(face)));
  }
  std::sort(contrasts.rbegin(), contrasts.rend());
  return contrasts.size() >= stroke ? contrasts[stroke - 1] : 1;
}

// One design library, copied into the test's own folder so no "Res" folder changes a face.
class FacesTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    if (module_) plat::FreeLibrary(module_);
    MachineRootTest::TearDown();
  }
  void Load(const std::string& design) {
    const std::string folder = path("program"), file = "lib" + design + ".so";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(BuildDir() + "/lib/" + file, folder + "/" + file);
    module_ = plat::LoadLibrary(folder + "/" + file);
    ASSERT_NE(module_, nullptr);
    load_ = reinterpret_cast<PFN_LoadTarvoResource>(plat::GetProcAddress(module_, "LoadTarvoResource"));
    ASSERT_NE(load_, nullptr);
  }
  gfx::Canvas Face(const std::string& name) {
    HBITMAP bmp = nullptr;
    if (!load_(&bmp, name.c_str()) || !bmp) {
      ADD_FAILURE() << "no bitmap " << name;
      return gfx::Canvas(1, 1);
    }
    gfx::Canvas c = *gfx::CanvasOf(bmp);
    DeleteObject(bmp);
    return c;
  }

  // Runs `check` once for each design, with that design's library loaded.
  template <class Check>
  void ForEachDesign(Check check) {
    for (const char* design : {"TarvoRes00", "TarvoRes01", "TarvoRes02"}) {
      SCOPED_TRACE(design);
      Load(design);
      if (HasFatalFailure()) return;
      check();
      plat::FreeLibrary(module_);
      module_ = nullptr;
      std::filesystem::remove_all(path("program"));
    }
  }

  HMODULE module_ = nullptr;
  PFN_LoadTarvoResource load_ = nullptr;
};

// Every button stem of the names file with the state suffixes it has.
std::map<std::string, std::set<std::string>> ButtonStems() {
  std::map<std::string, std::set<std::string>> stems;
  std::istringstream names(ReadFile(TARVO_SKIN_NAMES));
  for (std::string n; std::getline(names, n);) {
    if (n.empty() || n[0] == '#') continue;
    for (const char* suffix : {"_U", "_D", "_F", "_X", "_2U", "_2F"}) {
      const std::string s = suffix;
      if (n.size() > s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0) {
        stems[n.substr(0, n.size() - s.size())].insert(s.substr(1));
        break;
      }
    }
  }
  // A stem with one state is a single picture (the seek bar's groove), not a button.
  std::erase_if(stems, [](const auto& s) { return s.second.size() < 3; });
  return stems;
}

// What a face must differ from: the focused face from its set's normal face and from the
// pressed one, whole and in the column a stretch button spreads across its middle.
constexpr double kFaceApart = 100, kColumnApart = 100, kDisabledContrast = 3;

TEST_F(FacesTest, FocusedFacesStandOutAndDisabledLabelsStayReadable) {
  const auto stems = ButtonStems();
  ASSERT_GT(stems.size(), 100u);
  ForEachDesign([&] {
    std::ostringstream faults;
    for (const auto& [stem, states] : stems) {
      ASSERT_TRUE(states.count("U") && states.count("D") && states.count("F")) << stem;
      const gfx::Canvas pressed = Face(stem + "_D");
      auto apart = [&](const char* focus, const char* from, const gfx::Canvas& other) {
        const gfx::Canvas f = Face(stem + "_" + focus);
        if (f.width() != other.width() || f.height() != other.height()) {
          faults << stem << "_" << focus << " is not the size of " << from << "\n";
          return;
        }
        double whole = MeanDistance(f, other), column = MeanDistance(f, other, f.width() / 2);
        if (whole < kFaceApart || column < kColumnApart)
          faults << stem << "_" << focus << " vs " << from << ": " << whole << " (middle column " << column << ")\n";
      };
      apart("F", "U", Face(stem + "_U"));
      apart("F", "D", pressed);
      if (states.count("2F")) {
        apart("2F", "2U", Face(stem + "_2U"));
        apart("2F", "D", pressed);
      }
      // The seek bar's thumb carries no label, nor the channel button's face, the date
      // button's or the library category's (they write their own).
      if (states.count("X") && stem != "SEEK_BAR_TB" && stem != "PROG_CH_BTN" && stem != "DATE_BTN" &&
          stem != "CATEGORY_BTN") {
        double contrast = LabelContrast(Face(stem + "_X"));
        if (contrast < kDisabledContrast) faults << stem << "_X label contrast " << contrast << "\n";
      }
    }
    EXPECT_EQ(faults.str(), "");
  });
}

// Faces the program writes its own text on, with the COLORDEF pixel (column, row) of the text
// colour it writes there; a face given as "" takes a fixed colour instead. The text sits in the
// middle of the face, so every pixel of the middle band must keep the contrast.
struct TextOnFace {
  const char* face;
  int x, y;
  COLORREF fixed;
  double minimum;
};
constexpr COLORREF kFromTable = 0xFFFFFFFF;
const TextOnFace kTextOnFaces[] = {
    // The date bar: the normal colour, the highlight colour on the focused or hovered face, and
    // the normal colour on the selected day's face.
    {"DATE_BTN_U", 2, 4, kFromTable, 4.5},
    {"DATE_BTN_F", 3, 4, kFromTable, 4.5},
    {"DATE_BTN_D", 2, 4, kFromTable, 4.5},
    {"DATE_BTN_X", 2, 4, kFromTable, 4.5},
    // The library's category names: the same colours as the days.
    {"CATEGORY_BTN_U", 2, 4, kFromTable, 4.5},
    {"CATEGORY_BTN_F", 3, 4, kFromTable, 4.5},
    {"CATEGORY_BTN_D", 2, 4, kFromTable, 4.5},
    // The channel row: one text colour in every state but the disabled grey. The focused face
    // must also stand apart from the others, so it takes the other side of the text colour and a
    // lower, large-text minimum.
    {"PROG_CH_BTN_U", 3, 5, kFromTable, 4.5},
    {"PROG_CH_BTN_D", 3, 5, kFromTable, 4.5},
    {"PROG_CH_BTN_F", 3, 5, kFromTable, 3},
    {"PROG_CH_BTN_X", 0, 0, RGB(0xA5, 0xA5, 0xA5), 3},
    // The TV pane's volume and channel numbers, in the video text colour.
    {"VOLUME_BACK", 1, 1, kFromTable, 4.5},
    {"CH_BACK", 1, 1, kFromTable, 4.5},
};

TEST_F(FacesTest, TextTheProgramWritesReadsOnItsFace) {
  ForEachDesign([&] {
    const gfx::Canvas colours = Face("COLORDEF");
    std::ostringstream faults;
    for (const TextOnFace& t : kTextOnFaces) {
      const gfx::Pixel text = t.fixed == kFromTable ? colours.at(t.x, t.y) : gfx::PixelFromColor(t.fixed);
      const gfx::Canvas f = Face(t.face);
      double worst = 21;
      for (int y = f.height() * 3 / 10; y < f.height() - f.height() * 3 / 10; ++y)
        for (int x : {f.width() / 4, f.width() / 2, f.width() * 3 / 4})
          worst = std::min(worst, WcagRatio(Luminance(text), Luminance(f.at(x, y))));
      if (worst < t.minimum) faults << t.face << ": " << worst << "\n";
    }
    EXPECT_EQ(faults.str(), "");
  });
}

// The box each window gives a face: its width and height, or the room it has (0: the width is
// free). A stretched (scaled) button still has its face drawn at this size, so a face of another
// size comes out distorted; a placed one takes its face's size and would reach over its
// neighbours.
struct Box {
  const char* stem;  // every state of it ("_U", "_D", "_F", "_X", ...), or the one bitmap
  int width, height;
  bool atMost;  // the room between its neighbours, not its size
};
const Box kBoxes[] = {
    // The TV pane: TV1 and TV2 19 apart on TV_BACK, at its top; 30 pixels between the volume
    // button and the number below it; rewind 30 before play; speeds 12 apart on their 50 x 32
    // back; the right-hand column 40 wide inside the pane's frame; the channel number's back.
    {"TV1_BTN", 50 - 31, 32, true},
    {"TV2_BTN", 50 - 31, 32, true},
    {"TV1_REC_BTN", 50 - 31, 32, true},
    {"TV2_REC_BTN", 50 - 31, 32, true},
    {"VOLUME_BTN", 0, 342 - 312, true},
    {"FR_BTN", 30, 32, true},
    {"SPEED_BTN_1", 12, 24, true},
    {"SPEED_BTN_2", 12, 24, true},
    {"SPEED_BTN_3", 12, 24, true},
    {"SPEED_BACK", 50, 32, false},
    {"TV_MAIN_BTN", 40, 28, true},
    {"TV_SUB_BTN", 40, 28, true},
    {"TV_BOTH_BTN", 40, 28, true},
    {"CH_UP_BTN", 32, 0, true},
    {"CH_DOWN_BTN", 32, 0, true},
    {"CH_BACK", 32, 18, false},
    // The main view: maximise between the content frame's right edge (cx - 23) and the screen's;
    // dual view beside the reservation list (19 pixels to the edge in layout 0, 23 in layout 1).
    {"PROG_BTN_MAX", 23, 0, true},
    {"PROG_BTN_BACK", 23, 0, true},
    {"WTVBTN_LEFT", 19, 0, true},
    {"WTVBTN_RIGHT", 19, 0, true},
    // The reservation list: the heading at (12, 5) up to the first tab at 73, the tabs 60 apart,
    // all above the heading line at y = 24; its buttons and the list pages' w x 24.
    {"STR_RESERVED_LIST", 73 - 12, 24 - 5, true},
    {"LIST_LEFTTOP_CH", 0, 24 - 5, true},
    {"RSV_ALL_LIST", 133 - 73, 24 - 5, true},
    {"RSV_MANUAL_LIST", 133 - 73, 24 - 5, true},
    {"RSV_AUTO_LIST", 133 - 73, 24 - 5, true},
    {"CANCEL_BTN", 80, 24, false},
    {"EDIT_BTN", 80, 24, false},
    {"MEMO_BTN", 80, 24, false},
    {"CHANGE_BTN", 80, 24, false},
    {"LIST_BTN", 80, 24, false},
    {"RESERVE_BTN", 80, 24, false},
    {"RSV_ALL_BTN", 80, 24, false},
    // The guide's button bars: W x 24.
    {"RESERVE_BTN2", 80, 24, false},
    {"ADAMS_BTN", 80, 24, false},
    {"EPG_BTN", 80, 24, false},
    {"UP_PRIORITY_BTN", 80, 24, false},
    {"DOWN_PRIORITY_BTN", 80, 24, false},
    {"LCANCEL_BTN", 80, 24, false},
    {"ADD_KEYWORD_BTN", 80, 24, false},
    // The library view: its genre buttons and the buttons under its contents W x 24, add,
    // delete and update 66 x 28, the category buttons 194 x 24 between their arrows (194 x 12 and
    // 14 in a column, 13 x 20 in a row); the recordings page's buttons w x 24.
    {"LIB_BTN_REC", 80, 24, false},
    {"LIB_BTN_MOVIE", 80, 24, false},
    {"LIB_BTN_IMAGE", 80, 24, false},
    {"LIB_BTN_SOUND", 80, 24, false},
    {"LIB_BTN_LINK", 80, 24, false},
    {"LIB_BTN_ADD", 66, 28, false},
    {"LIB_BTN_DEL", 66, 28, false},
    {"UPDATE_BTN", 66, 28, false},
    {"DELETE_CONTENT_BTN", 80, 24, false},
    {"DESCRIPTION_CONTENT_BTN", 80, 24, false},
    {"DISK_CONTENT_BTN", 80, 24, false},
    {"LEFT_CONTENT_BTN", 80, 24, false},
    {"RIGHT_CONTENT_BTN", 80, 24, false},
    {"PRINT_CONTENT_BTN", 80, 24, false},
    {"CATEGORY_BTN", 194, 24, false},
    {"LIB_UP_BTN", 194, 12, false},
    {"LIB_DOWN_BTN", 194, 14, false},
    {"LIB_LEFT_BTN", 13, 20, false},
    {"LIB_RIGHT_BTN", 13, 20, false},
    {"DEL2_BTN", 80, 24, false},
    {"LIB_BTN_TVOUT", 80, 24, false},
    {"LIB_BTN_DVD", 80, 24, false},
    // The items' marks, 13 x 13 at x 0, 14 and 28.
    {"LIB_NEW", 13, 13, false},
    {"LIB_RENEWAL", 13, 13, false},
    {"LIB_AUTODELETE", 13, 13, false},
    // The two bars, 40 high, their backgrounds tiled across; the mode buttons 136 apart; help,
    // close and the sleep button 32 x 31 at the bar's bottom; the tab bar's 88 x 32 buttons.
    {"MODECTRL_BACK", 0, 40, false},
    {"CNT_MODE_BACK", 0, 40, false},
    {"MODE_FEN_BTN", 136, 40, false},
    {"MODE_TV_BTN", 136, 40, false},
    {"MODE_DVD_BTN", 136, 40, false},
    {"MODE_LIB_BTN", 136, 40, false},
    {"HELP_BTN", 32, 31, false},
    {"SYS_BTN", 32, 31, false},
    {"SLEEP_BTN", 32, 31, false},
    {"TAB_EPG_BTN", 136, 40, false},
    {"TAB_LIB_BTN", 136, 40, false},
    {"INTERNET_BTN", 88, 32, false},
    {"MAIL_BTN", 88, 32, false},
    {"ALARM_BTN", 88, 32, false},
    {"SLIDE_BTN", 88, 32, false},
    {"MODE_CONFIG", 88, 32, false},
    {"WEND_LOGO", 0, 40, true},
    // The condition list's title at y = 1, above the list's heading line at y = 17.
    {"EPG_AUTO_TITLE", 0, 16, true},
};

TEST_F(FacesTest, FacesFitTheBoxesTheirWindowsGiveThem) {
  const auto stems = ButtonStems();
  ForEachDesign([&] {
    std::ostringstream faults;
    for (const Box& b : kBoxes) {
      std::vector<std::string> names;
      if (auto it = stems.find(b.stem); it != stems.end())
        for (const std::string& state : it->second) names.push_back(std::string(b.stem) + "_" + state);
      else
        names.push_back(b.stem);
      for (const std::string& name : names) {
        const gfx::Canvas f = Face(name);
        const bool wide = b.width && (b.atMost ? f.width() > b.width : f.width() != b.width);
        const bool high = b.height && (b.atMost ? f.height() > b.height : f.height() != b.height);
        if (wide || high)
          faults << name << " is " << f.width() << " x " << f.height() << " for " << (b.atMost ? "at most " : "")
                 << b.width << " x " << b.height << "\n";
      }
    }
    // The sleep timer's digits and ends beside its button (69 - 32 wide), the clock's text in
    // its 70 x 31 window, both at the bar's bottom.
    const int timer = Face("TIMER_RIGHT").width() + 3 * Face("TIMER_0").width() + Face("TIMER_LEFT").width();
    if (timer > 69 - 32) faults << "sleep timer " << timer << " wide\n";
    const int clock = Face("CLOCK_AM").width() + 4 * Face("CLOCK_0").width() + Face("CLOCK_CORON").width();
    if (clock > 70) faults << "clock " << clock << " wide\n";
    for (const char* piece : {"TIMER_LEFT", "TIMER_RIGHT", "TIMER_0", "CLOCK_AM", "CLOCK_0", "CLOCK_CORON"})
      if (Face(piece).height() > 31) faults << piece << " higher than 31\n";
    EXPECT_EQ(faults.str(), "");
  });
}

// The sleep timer draws TIMER_RIGHT first and TIMER_LEFT last: they open and close the number.
// The clock's and the timer's pieces stand on the mode control bar and carry its rows behind
// their characters (in the night design a black box showed round each).
TEST_F(FacesTest, TimerEndsAndDigitsSitOnTheBar) {
  ForEachDesign([&] {
    // Behind the characters, each row of a piece is the bar's row at that height; what differs
    // from it is ink (with its shadow). A bracket's ink leans to its upright: "[" (TIMER_RIGHT,
    // which opens the number) to the left of its ink's extent, "]" to the right.
    const gfx::Canvas bar = Face("MODECTRL_BACK");
    auto ground = [&](int y) { return bar.at(bar.width() / 2, 40 - 31 + y); };
    auto lean = [&](const char* name) {
      const gfx::Canvas c = Face(name);
      double sum = 0, n = 0;
      int lo = c.width(), hi = -1;
      for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
          if (c.at(x, y) != ground(y)) sum += x, n += 1, lo = std::min(lo, x), hi = std::max(hi, x);
      return n ? sum / n - (lo + hi) / 2.0 : 0;
    };
    EXPECT_LT(lean("TIMER_RIGHT"), lean("TIMER_LEFT")) << "TIMER_RIGHT must open the number, TIMER_LEFT close it";
    for (const char* piece : {"CLOCK_0", "CLOCK_AM", "CLOCK_CORON", "TIMER_1", "TIMER_LEFT"}) {
      const gfx::Canvas c = Face(piece);
      int same = 0;
      for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) same += c.at(x, y) == ground(y);
      EXPECT_GT(same * 3, c.width() * c.height()) << piece << ": the bar does not show behind it";
    }
  });
}

}  // namespace
