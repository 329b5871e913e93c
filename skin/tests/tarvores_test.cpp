/*
 * Loads built design libraries, singly or two side by side, and checks what their exports answer:
 * colours read from a COLORDEF bitmap, named bitmaps, flags and a version. SkinTest copies a
 * library into the test's own folder, Bind turns an export name into a typed function pointer, and
 * LoadBitmap reduces a bitmap to values that can be compared. Load has to come first, since it
 * sets the folder PutRes writes overrides into and the module Bind searches. Tests built on the
 * bitmap fixtures skip themselves when those are absent.
 */
#include "include/tarvores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/fs/files.h"
#include "platform/gfx/dc.h"
#include "platform/process/library.h"
#include "platform/resources/resources.h"
#include "platform/testing/machine_root_fixture.h"
#include "skin/generator/contrast.h"

namespace {

using plat::testing::ReadFile;
using plat::testing::WriteFile;

std::string Fixture(const std::string& file) { return std::string(TARVO_BMP_FIXTURES) + "/" + file; }

// The colour the ImageMagick-made COLORDEF fixture has at (x, y).
COLORREF Known(int x, int y) { return RGB(BYTE(10 + 40 * x), BYTE(20 + 30 * y), BYTE(250 - 7 * (x + 5 * y))); }

// RGB() leaves the top byte zero, so neither kNone nor kUnset can equal a real colour. kNone is
// what a colour getter returns when it has none; kUnset is put into output variables beforehand to
// show whether an export wrote them.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = 0, kRose = RGB(191, 66, 97), kPink = RGB(225, 168, 182),
                   kNone = 0xFFFFFFFF, kUnset = 0x12345678;

// One design library, copied into the test's own folder so that its "Res" folder beside it
// belongs to this test alone.
class SkinTest : public plat::testing::MachineRootTest {
 protected:
  // Overwrites module_ without freeing it, so a test that loads twice has to free the former
  // library itself. copy_file fails when the target exists, so loading the same design again also
  // needs the folder removed first.
  void Load(const std::string& design) {
    folder_ = path("program");
    std::filesystem::create_directories(folder_);
    const std::string file = "lib" + design + ".so";
    std::filesystem::copy_file(BuildDir() + "/lib/" + file, folder_ + "/" + file);
    module_ = plat::LoadLibrary(folder_ + "/" + file);
    ASSERT_NE(module_, nullptr);
  }
  // The library is freed before the base class tears down the folder it was loaded from. The
  // program's bitmap table is cleared because IntegerIdsNeverLookForAFile registers one that lives
  // on its own stack.
  void TearDown() override {
    if (module_) plat::FreeLibrary(module_);
    plat::res::SetProgramResources(nullptr);
    MachineRootTest::TearDown();
  }
  template <class F>
  F Bind(const char* name) {
    // A missing export is reported by name. The check is an EXPECT_ because the ASSERT_ macros
    // need a function returning void.
    auto f = reinterpret_cast<F>(plat::GetProcAddress(module_, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  // The loaded bitmap's size and its top-left pixel, or 0 x 0 when none was attached.
  struct Loaded {
    int width = 0, height = 0;
    COLORREF topLeft = 0;
  };
  // The handle starts null because the export refuses one that already holds a bitmap. The success
  // flag and the handle must agree; then size and pixel are copied out before DeleteObject, as the
  // canvas belongs to the bitmap. A failed load gives width 0, which the tests use to mean "not
  // found".
  Loaded LoadBitmap(const char* name) {
    HBITMAP bmp = nullptr;
    BOOL ok = Bind<PFN_LoadTarvoResource>("LoadTarvoResource")(&bmp, name);
    EXPECT_EQ(ok != FALSE, bmp != nullptr);
    if (!bmp) return {};
    const gfx::Canvas& c = *gfx::CanvasOf(bmp);
    Loaded l{c.width(), c.height(), gfx::ColorFromPixel(c.at(0, 0))};
    DeleteObject(bmp);
    return l;
  }
  // The file name is the bitmap's name plus ".bmp", so PLAY_BTN_U goes to Res/PLAY_BTN_U.bmp
  // beside the library. It needs folder_, so call it after Load.
  void PutRes(const std::string& name, const std::string& bytes) {
    WriteFile(folder_ + "/Res/" + name + ".bmp", bytes);
  }

  std::string folder_;
  // Null while there is nothing to free. TearDown and the loops over designs test it, so code that
  // frees the library early must either clear it or load another.
  HMODULE module_ = nullptr;
};

// Every colour export against a table of the pixels it must read.
void ExpectColours(SkinTest& t, auto bind, auto known) {
  (void)t;
  // Shared by all the calls and refilled with kUnset before each group, so that a colour left by
  // the previous export can't pass for an answer of the next one.
  COLORREF c[5];
  auto reset = [&] { std::fill(std::begin(c), std::end(c), kUnset); };
  reset();
  // Bind is protected in SkinTest, so the caller hands it over as a lambda. The function type
  // appears just in the lambda's return type and can't be deduced, hence the explicit operator()
  // call with its template argument.
  EXPECT_TRUE(
      bind.template operator()<PFN_GetTarvoColorForBackground>("GetTarvoColorForBackground")(nullptr, &c[0], &c[1]));
  EXPECT_EQ(c[0], known(0, 0));
  EXPECT_EQ(c[1], known(1, 0));
  reset();
  EXPECT_TRUE(
      bind.template operator()<PFN_GetTarvoColorForVideo>("GetTarvoColorForVideo")(nullptr, &c[0], &c[1], &c[2]));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c[x], known(x, 1)) << "video " << x;
  reset();
  EXPECT_TRUE(bind.template operator()<PFN_GetTarvoColorForList>("GetTarvoColorForList")(nullptr, &c[0], &c[1], &c[2],
                                                                                         &c[3], &c[4]));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(c[x], known(x, 2)) << "list " << x;
  reset();
  EXPECT_TRUE(
      bind.template operator()<PFN_GetTarvoColorForContent>("GetTarvoColorForContent")(nullptr, &c[0], &c[1], &c[2]));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c[x], known(x, 3)) << "content " << x;
  reset();
  EXPECT_TRUE(bind.template operator()<PFN_GetTarvoColorForSubContent>("GetTarvoColorForSubContent")(
      nullptr, &c[0], &c[1], &c[2], &c[3]));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c[x], known(x, 4)) << "sub-content " << x;
  reset();
  EXPECT_TRUE(bind.template operator()<PFN_GetTarvoColorForEPG>("GetTarvoColorForEPG")(nullptr, &c[0], &c[1], &c[2],
                                                                                       &c[3], &c[4]));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(c[x], known(x, 5)) << "EPG " << x;
  reset();
  EXPECT_TRUE(bind.template operator()<PFN_GetTarvoColorForFenViewText>("GetTarvoColorForFenViewText")(nullptr, &c[0]));
  EXPECT_EQ(c[0], known(0, 6));
  // These three return the colour itself instead of filling pointers. They read pixels of the
  // first two rows that the background and video calls above leave out: (3, 1), (3, 0) and (4, 0).
  EXPECT_EQ(bind.template operator()<PFN_GetTarvoMiniTVColor>("GetTarvoMiniTVColor")(nullptr), known(3, 1));
  EXPECT_EQ(bind.template operator()<PFN_GetTarvoResourceColor>("GetTarvoResourceColor")(nullptr), known(3, 0));
  EXPECT_EQ(bind.template operator()<PFN_GetTarvoResourceColor_2>("GetTarvoResourceColor_2")(nullptr), known(4, 0));
}

TEST_F(SkinTest, StandardDesignColours) {
  Load("TarvoRes00");
  // Indexed as rows[y][x], which is why the lambda below swaps its arguments: known(3, 0) is the
  // fourth entry of the first row, kRose. ExpectColours doesn't look at the last two cells of the
  // content row, or at the last four of the final row.
  const COLORREF rows[7][5] = {{kWhite, kWhite, kWhite, kRose, kWhite}, {kWhite, kBlack, kPink, kWhite, kWhite},
                               {kWhite, kWhite, kBlack, kRose, kPink},  {kWhite, kRose, kWhite, kWhite, kWhite},
                               {kWhite, kRose, kRose, kWhite, kWhite},  {kWhite, kRose, kRose, kRose, kWhite},
                               {kBlack, kWhite, kWhite, kWhite, kWhite}};
  ExpectColours(
      *this, [&]<class F>(const char* n) { return Bind<F>(n); }, [&](int x, int y) { return rows[y][x]; });
  EXPECT_FALSE(Bind<PFN_IsFlatScroll>("IsFlatScroll")(nullptr));
  EXPECT_FALSE(Bind<PFN_IsFlatScroll_EPG>("IsFlatScroll_EPG")(nullptr));
  int major = 0, minor = 0;
  Bind<PFN_GetTarvoResourceVersion>("GetTarvoResourceVersion")(&major, &minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 1);
  // This export answers 0 and still writes white through the pointers it gets. The null in the
  // middle checks that a missing pointer is skipped.
  COLORREF base[3] = {kUnset, kUnset, kUnset};
  EXPECT_EQ(Bind<PFN_GetTarvoColorForFenViewBase>("GetTarvoColorForFenViewBase")(nullptr, &base[0], nullptr, &base[2]),
            0);
  EXPECT_EQ(base[0], kWhite);
  EXPECT_EQ(base[1], kUnset);
  EXPECT_EQ(base[2], kWhite);
}

// WCAG's contrast ratio of two colours, 1 (same) to 21 (black on white).
double ColourContrast(COLORREF a, COLORREF b) {
  auto luminance = [](COLORREF c) {
    // Dividing by 255.0 scales each channel to the range 0 to 1 in floating point; an integer
    // division would leave 0 for anything below 255.
    return skingen::WcagLuminance(GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  };
  return skingen::WcagContrast(luminance(a), luminance(b));
}

std::string Rgb(COLORREF c) {
  // Six hex digits and the terminating zero need seven bytes. kRose (191, 66, 97) gives "bf4261".
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

TEST(SkinContrast, RatioOfKnownPairs) {
  // The ratio is (lighter + 0.05) / (darker + 0.05) in luminance: 1.05 / 0.05 = 21 for black and
  // white. kRose has a luminance of about 0.158, so against white it is 1.05 / 0.208, about 5.04.
  EXPECT_NEAR(ColourContrast(kBlack, kWhite), 21.0, 0.01);
  EXPECT_NEAR(ColourContrast(kWhite, kWhite), 1.0, 0.01);
  EXPECT_NEAR(ColourContrast(kRose, kWhite), 5.04, 0.01);
}

TEST_F(SkinTest, EveryDesignsTextIsLegibleOnWhatItIsDrawnOn) {
  // COLORDEF pixels (x, y): a text colour and the colour it is drawn on, as the screens use them.
  struct Pair {
    const char* what;
    int textX, textY, backX, backY;
  } pairs[] = {
      {"list text on the list", 2, 2, 0, 2},
      {"date bar and category text on their fill", 2, 4, 0, 4},
      {"caption text on the caption", 2, 5, 4, 5},
      {"library item names on the library view", 0, 6, 1, 0},
  };
  std::istringstream designs(TARVO_SKIN_DESIGN_NAMES);
  for (std::string design; std::getline(designs, design, ',');) {
    SCOPED_TRACE(design);
    // False just for the first design. Later ones free their predecessor before Load overwrites
    // the handle, and start with an empty folder.
    if (module_) {
      plat::FreeLibrary(module_);
      std::filesystem::remove_all(path("program"));
    }
    Load(design);
    HBITMAP bmp = nullptr;
    ASSERT_TRUE(Bind<PFN_LoadTarvoResource>("LoadTarvoResource")(&bmp, "COLORDEF"));
    // A reference into bmp's own canvas. It is used again for the Fen text further down, so bmp is
    // deleted last.
    const gfx::Canvas& c = *gfx::CanvasOf(bmp);
    for (const Pair& p : pairs) {
      const COLORREF text = gfx::ColorFromPixel(c.at(p.textX, p.textY));
      const COLORREF back = gfx::ColorFromPixel(c.at(p.backX, p.backY));
      // 4.5 is the WCAG AA minimum for text of normal size. In the standard design the first pair
      // is pixel (2, 2) on (0, 2), black on white at 21, while the second is kRose on white at
      // about 5.04, not far above the limit.
      EXPECT_GE(ColourContrast(text, back), 4.5) << p.what << ": " << Rgb(text) << " on " << Rgb(back);
    }
    // The Fen text on the middle of the content field, where the home screen writes titles.
    HBITMAP field = nullptr;
    ASSERT_TRUE(Bind<PFN_LoadTarvoResource>("LoadTarvoResource")(&field, "FEN_ITEM_BASE_CONTENT"));
    const gfx::Canvas& f = *gfx::CanvasOf(field);
    const COLORREF fenText = gfx::ColorFromPixel(c.at(0, 6)), fieldColour = gfx::ColorFromPixel(f.at(48, 48));
    EXPECT_GE(ColourContrast(fenText, fieldColour), 4.5) << "Fen text on the content field: " << Rgb(fenText) << " on "
                                                   << Rgb(fieldColour);
    DeleteObject(field);
    DeleteObject(bmp);
  }
}

TEST_F(SkinTest, ColourDefinitionFileOverridesAndEveryPixelIsReadWhereItShouldBe) {
  if (!plat::fs::IsFile(Fixture("colordef.bmp"))) GTEST_SKIP() << "no ImageMagick fixtures";
  Load("TarvoRes00");
  // Written after the library was loaded, and still expected to win over the built-in COLORDEF,
  // because the exports look for the file when they are called.
  PutRes("COLORDEF", ReadFile(Fixture("colordef.bmp")));
  ExpectColours(
      *this, [&]<class F>(const char* n) { return Bind<F>(n); }, Known);
  EXPECT_FALSE(Bind<PFN_IsFlatScroll>("IsFlatScroll")(nullptr));
  EXPECT_FALSE(Bind<PFN_IsFlatScroll_EPG>("IsFlatScroll_EPG")(nullptr));

  // Only the fourth pointer given: only that colour is set.
  COLORREF fourth = kUnset;
  EXPECT_TRUE(
      Bind<PFN_GetTarvoColorForList>("GetTarvoColorForList")(nullptr, nullptr, nullptr, nullptr, &fourth, nullptr));
  // Known(3, 2) is RGB(130, 80, 159): 10 + 40 * 3, 20 + 30 * 2 and 250 - 7 * 13. The neighbouring
  // pixels differ, so an export that counted just the non-null pointers would fail here.
  EXPECT_EQ(fourth, Known(3, 2));

  // Nothing is cached: a changed file is read on the next call.
  PutRes("COLORDEF", ReadFile(Fixture("colordef_flat.bmp")));
  EXPECT_TRUE(Bind<PFN_IsFlatScroll>("IsFlatScroll")(nullptr));
  EXPECT_TRUE(Bind<PFN_IsFlatScroll_EPG>("IsFlatScroll_EPG")(nullptr));
}

// Without a COLORDEF (a design that has none, or one too small to hold the colours).
TEST_F(SkinTest, MissingColourDefinition) {
  for (const char* how : {"bare", "small"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "bare") {
      Load("TarvoResBare");
    } else {
      if (!plat::fs::IsFile(Fixture("colordef.bmp"))) GTEST_SKIP() << "no ImageMagick fixtures";
      // No null check is needed: the "bare" pass ran first and left its library loaded.
      plat::FreeLibrary(module_);
      std::filesystem::remove_all(path("program"));
      Load("TarvoRes00");
      // The definition cut to 3 x 3 pixels: a valid bitmap too small to hold the colours.
      std::string tiny = ReadFile(Fixture("colordef.bmp"));
      LONG three = 3;
      // In a BMP file the info header follows 14 bytes of file header and holds the width at
      // offset 4 and the height at offset 8, hence 18 and 22. The pixel data stays as it was, more
      // than a 3 x 3 image uses.
      std::memcpy(&tiny[18], &three, 4);
      std::memcpy(&tiny[22], &three, 4);
      PutRes("COLORDEF", tiny);
      // Proves that the small file is accepted as an override. Were it rejected, the built-in 5 x
      // 7 definition would load and the checks below would test the wrong case.
      ASSERT_EQ(LoadBitmap("COLORDEF").width, 3);
    }
    COLORREF c[5] = {kUnset, kUnset, kUnset, kUnset, kUnset};
    EXPECT_FALSE(Bind<PFN_GetTarvoColorForBackground>("GetTarvoColorForBackground")(nullptr, &c[0], &c[1]));
    EXPECT_FALSE(Bind<PFN_GetTarvoColorForEPG>("GetTarvoColorForEPG")(nullptr, &c[0], &c[1], &c[2], &c[3], &c[4]));
    EXPECT_FALSE(Bind<PFN_GetTarvoColorForList>("GetTarvoColorForList")(nullptr, &c[0], &c[1], &c[2], &c[3], &c[4]));
    EXPECT_FALSE(Bind<PFN_GetTarvoColorForContent>("GetTarvoColorForContent")(nullptr, &c[0], &c[1], &c[2]));
    EXPECT_FALSE(
        Bind<PFN_GetTarvoColorForSubContent>("GetTarvoColorForSubContent")(nullptr, &c[0], &c[1], &c[2], &c[3]));
    EXPECT_FALSE(Bind<PFN_GetTarvoColorForVideo>("GetTarvoColorForVideo")(nullptr, &c[0], &c[1], &c[2]));
    // A failing export must leave its outputs alone. This has to come before the Fen text call,
    // which does write c[0].
    for (COLORREF v : c) EXPECT_EQ(v, kUnset);
    EXPECT_FALSE(Bind<PFN_GetTarvoColorForFenViewText>("GetTarvoColorForFenViewText")(nullptr, &c[0]));
    // Unlike the exports above, this one reports failure and yet supplies a usable colour, white.
    EXPECT_EQ(c[0], kWhite);
    // With no separate success flag, the returned value itself has to say that there is no colour.
    EXPECT_EQ(Bind<PFN_GetTarvoMiniTVColor>("GetTarvoMiniTVColor")(nullptr), kNone);
    EXPECT_EQ(Bind<PFN_GetTarvoResourceColor>("GetTarvoResourceColor")(nullptr), kNone);
    EXPECT_EQ(Bind<PFN_GetTarvoResourceColor_2>("GetTarvoResourceColor_2")(nullptr), kNone);
    EXPECT_FALSE(Bind<PFN_IsFlatScroll>("IsFlatScroll")(nullptr));
    EXPECT_FALSE(Bind<PFN_IsFlatScroll_EPG>("IsFlatScroll_EPG")(nullptr));
  }
}

TEST_F(SkinTest, ResFileOverridesTheBuiltInBitmap) {
  if (!plat::fs::IsFile(Fixture("v5rgb24.bmp"))) GTEST_SKIP() << "no ImageMagick fixtures";
  Load("TarvoRes00");
  const Loaded builtIn = LoadBitmap("PLAY_BTN_U");
  // The built-in button is 40 pixels wide and the fixtures are 37, so the width alone tells which
  // of the two was loaded.
  ASSERT_EQ(builtIn.width, 40);
  // Overrides made by common tools: newer headers, palettes, RLE8.
  for (const char* fixture : {"v5rgb24", "rgb24", "core8", "rle8", "pal4"}) {
    PutRes("PLAY_BTN_U", ReadFile(Fixture(std::string(fixture) + ".bmp")));
    EXPECT_EQ(LoadBitmap("PLAY_BTN_U").width, 37) << fixture;
  }
  // A damaged file, or a folder of that name, leaves the built-in bitmap.
  PutRes("PLAY_BTN_U", ReadFile(Fixture("rgb24.bmp")).substr(0, 200));
  EXPECT_EQ(LoadBitmap("PLAY_BTN_U").width, 40);
  // Writing a file below "STOP_BTN_U.bmp" makes that name a directory.
  WriteFile(folder_ + "/Res/STOP_BTN_U.bmp/inside", "x");
  EXPECT_EQ(LoadBitmap("STOP_BTN_U").width, 40);
  // A name nobody has.
  EXPECT_EQ(LoadBitmap("NO_SUCH_BTN_U").width, 0);
  HBITMAP held = CreateBitmap(1, 1);  // a bitmap object that already holds one is refused
  EXPECT_FALSE(Bind<PFN_LoadTarvoResource>("LoadTarvoResource")(&held, "PLAY_BTN_U"));
  // The refused call took nothing over, so the test still owns this bitmap.
  DeleteObject(held);
}

TEST_F(SkinTest, IntegerIdsNeverLookForAFile) {
  if (!plat::fs::IsFile(Fixture("rgb24.bmp"))) GTEST_SKIP() << "no ImageMagick fixtures";
  Load("TarvoRes00");
  // A bitmap resource begins at the info header, so the 14-byte file header is cut off. The table
  // below points into this string, which must therefore outlive its use.
  const std::string small = ReadFile(Fixture("colordef.bmp")).substr(14);  // 5 x 7
  const plat::res::BitmapEntry bitmaps[] = {{nullptr, 676, reinterpret_cast<const BYTE*>(small.data()), small.size()}};
  const plat::res::Table program{"test", bitmaps, 1, nullptr, 0};
  plat::res::SetProgramResources(&program);
  // Names that a lookup by file could wrongly form from the number: its decimal text, the "#"
  // form, and the bytes of 676 (0x02A4) in little-endian order, A4 02.
  for (const char* name : {"676", "#676", "\xA4\x02"}) PutRes(name, ReadFile(Fixture("rgb24.bmp")));
  const Loaded byId = LoadBitmap(plat::res::MakeIntResource(676));
  EXPECT_EQ(byId.width, 5);  // the resource, not a 37-pixel file
  EXPECT_EQ(byId.topLeft, Known(0, 0));
  HBITMAP none = nullptr;
  EXPECT_FALSE(Bind<PFN_LoadTarvoResource>("LoadTarvoResource")(&none, plat::res::MakeIntResource(677)));
  // The program's own bitmaps come first in the chain, by name as well.
  EXPECT_EQ(LoadBitmap("PLAY_BTN_U").width, 40);
}

// Every name the program asks for is in every design, in the sizes the screens rely on.
TEST_F(SkinTest, EveryDesignHasEveryBitmap) {
  std::istringstream names(ReadFile(TARVO_SKIN_NAMES));
  std::vector<std::string> all;
  for (std::string n; std::getline(names, n);)
    if (!n.empty() && n[0] != '#') all.push_back(n);
  // Guards against a names file that is cut short or empty, with which the loop below would pass
  // without testing much. Adding or removing a name means changing this number.
  EXPECT_EQ(all.size(), 594u);
  for (const char* design : {"TarvoRes00", "TarvoRes01", "TarvoRes02"}) {
    SCOPED_TRACE(design);
    if (module_) {
      // The former design has to leave the resource chain, or FindBitmap could answer with its
      // bitmap and hide one missing from the next design.
      plat::FreeLibrary(module_);
      std::filesystem::remove_all(path("program"));
    }
    Load(design);
    for (const std::string& n : all) ASSERT_GT(LoadBitmap(n.c_str()).width, 0) << n;
    struct Size {
      const char* name;
      int w, h;
    };
    for (Size s : {Size{"QVN-B-SP", 504, 310}, Size{"RING_VIEW", 60, 60}, Size{"COLORDEF", 5, 7},
                   Size{"SUPPLEME", 16, 16}, Size{"VOLUME_BACK", 32, 21}, Size{"CH_BACK", 32, 18},
                   Size{"SPEED_BACK", 50, 32}, Size{"FEN_ITEM_BASE", 96, 96}}) {
      auto block = plat::res::FindBitmap(s.name);
      ASSERT_TRUE(block) << s.name;
      BITMAPINFOHEADER h;
      // The block is raw bytes with no promise of alignment, so the header is copied out instead
      // of read through a cast pointer. The heights must be positive, which in a DIB means rows
      // stored bottom-up.
      std::memcpy(&h, block->data, sizeof h);
      EXPECT_EQ(h.biWidth, s.w) << s.name;
      EXPECT_EQ(h.biHeight, s.h) << s.name;
      EXPECT_EQ(h.biBitCount, 24) << s.name;
    }
  }
}

// Two designs loaded at once (the settings sheet reads each design's swatch): each answers
// its own colours and bitmaps, not those of the one loaded first.
TEST_F(SkinTest, EachDesignAnswersForItselfBesideAnother) {
  struct Answers {
    COLORREF left, right, background;
    Loaded colordef;
  };
  // Goes through Bind and so asks whichever library module_ names at the time. The test switches
  // designs by changing module_.
  auto read = [this] {
    Answers a{Bind<PFN_GetTarvoResourceColor>("GetTarvoResourceColor")(nullptr),
              Bind<PFN_GetTarvoResourceColor_2>("GetTarvoResourceColor_2")(nullptr), 0, LoadBitmap("COLORDEF")};
    // The background colour comes back through a pointer, so it can't be filled in the initializer
    // above. The second colour isn't wanted and its pointer is null.
    Bind<PFN_GetTarvoColorForBackground>("GetTarvoColorForBackground")(nullptr, &a.background, nullptr);
    return a;
  };
  std::vector<Answers> alone;
  for (const char* design : {"TarvoRes00", "TarvoRes01"}) {
    Load(design);
    alone.push_back(read());
    plat::FreeLibrary(module_);
    module_ = nullptr;
    std::filesystem::remove_all(folder_);
  }
  // If the two designs had the same colour here, the comparisons below couldn't tell which library
  // had answered.
  ASSERT_NE(alone[0].left, alone[1].left) << "the designs' swatches differ";
  Load("TarvoRes00");
  // Keeps the first library's handle while module_ stands for the second.
  HMODULE first = module_;
  const std::string second = folder_ + "/libTarvoRes01.so";
  std::filesystem::copy_file(BuildDir() + "/lib/libTarvoRes01.so", second);
  module_ = plat::LoadLibrary(second);
  ASSERT_NE(module_, nullptr);
  const Answers beside = read();
  EXPECT_EQ(beside.left, alone[1].left);
  EXPECT_EQ(beside.right, alone[1].right);
  EXPECT_EQ(beside.background, alone[1].background);
  EXPECT_EQ(beside.colordef.topLeft, alone[1].colordef.topLeft);
  plat::FreeLibrary(module_);
  // Handing the first library back to module_ lets read() check that it still answers after its
  // neighbour is gone, and lets TearDown free it.
  module_ = first;
  EXPECT_EQ(read().left, alone[0].left);
}

TEST_F(SkinTest, LibraryLeavesTheChainWhenUnloaded) {
  Load("TarvoRes00");
  EXPECT_TRUE(plat::res::FindBitmap("PLAY_BTN_U"));
  ASSERT_TRUE(plat::FreeLibrary(module_));
  // Keeps TearDown from freeing the library a second time.
  module_ = nullptr;
  EXPECT_FALSE(plat::res::FindBitmap("PLAY_BTN_U"));
}

}  // namespace
