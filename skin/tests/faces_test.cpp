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
double Contrast(double l1, double l2) { return skingen::WcagContrast(l1, l2); }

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
    for (int x = mx; x < c.width() - mx; ++x) contrasts.push_back(Contrast(Luminance(c.at(x, y)), Luminance(face)));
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
  for (const char* design : {"TarvoRes00", "TarvoRes01", "TarvoRes02"}) {
    SCOPED_TRACE(design);
    Load(design);
    if (HasFatalFailure()) return;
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
      // The seek bar's thumb carries no label, nor the channel button's face nor the date
      // button's (they write their own).
      if (states.count("X") && stem != "SEEK_BAR_TB" && stem != "PROG_CH_BTN" && stem != "DATE_BTN") {
        double contrast = LabelContrast(Face(stem + "_X"));
        if (contrast < kDisabledContrast) faults << stem << "_X label contrast " << contrast << "\n";
      }
    }
    EXPECT_EQ(faults.str(), "");
    plat::FreeLibrary(module_);
    module_ = nullptr;
    std::filesystem::remove_all(path("program"));
  }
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
  for (const char* design : {"TarvoRes00", "TarvoRes01", "TarvoRes02"}) {
    SCOPED_TRACE(design);
    Load(design);
    if (HasFatalFailure()) return;
    const gfx::Canvas colours = Face("COLORDEF");
    std::ostringstream faults;
    for (const TextOnFace& t : kTextOnFaces) {
      const gfx::Pixel text = t.fixed == kFromTable ? colours.at(t.x, t.y) : gfx::PixelFromColor(t.fixed);
      const gfx::Canvas f = Face(t.face);
      double worst = 21;
      for (int y = f.height() * 3 / 10; y < f.height() - f.height() * 3 / 10; ++y)
        for (int x : {f.width() / 4, f.width() / 2, f.width() * 3 / 4})
          worst = std::min(worst, Contrast(Luminance(text), Luminance(f.at(x, y))));
      if (worst < t.minimum) faults << t.face << ": " << worst << "\n";
    }
    EXPECT_EQ(faults.str(), "");
    plat::FreeLibrary(module_);
    module_ = nullptr;
    std::filesystem::remove_all(path("program"));
  }
}

// The TV pane places TV1 and TV2 19 pixels apart on the TV_BACK strip, at its top, and leaves
// 30 pixels between the volume button and the volume number below it.
TEST_F(FacesTest, TvPaneButtonsFitTheirPlaces) {
  for (const char* design : {"TarvoRes00", "TarvoRes01", "TarvoRes02"}) {
    SCOPED_TRACE(design);
    Load(design);
    if (HasFatalFailure()) return;
    const gfx::Canvas strip = Face("TV_BACK");
    for (const char* stem : {"TV1_BTN", "TV2_BTN", "TV1_REC_BTN", "TV2_REC_BTN"})
      for (const char* state : {"_U", "_D", "_F", "_X"}) {
        const gfx::Canvas f = Face(std::string(stem) + state);
        EXPECT_EQ(f.width(), 50 - 31) << stem << state;
        EXPECT_LE(f.height(), strip.height()) << stem << state;
      }
    for (const char* state : {"_U", "_D", "_F", "_X"})
      EXPECT_LE(Face(std::string("VOLUME_BTN") + state).height(), 342 - 312) << "VOLUME_BTN" << state;
    plat::FreeLibrary(module_);
    module_ = nullptr;
    std::filesystem::remove_all(path("program"));
  }
}

}  // namespace
