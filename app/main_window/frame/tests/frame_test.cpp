// The frame's mode answers and the document's table build.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/guide/model/epg_folders.h"
#include "app/main_window/frame/mode_request.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/common/kit/popups/tests/box_answer.h"
#include "platform/base/time.h"
#include "platform/framework/dialog.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"
#include "tools/epggen/sample_folder.h"

namespace {

// One model and one stored mode per row: `defaultMode` is the answer for the model alone, `start`
// the mode left after the stored one has been checked against that model.
struct ModeCase {
  bool tv, fen, ring;
  int stored;
  int defaultMode, start;
};

TEST(ScreenModeTest, DefaultAndStoredByModel) {
  // The default is 1 with `tv` unless `fen` and `ring` are both set, 5 for `fen` without `tv`, and
  // 2 with neither. A stored mode survives only where the model has it: 5 stays 5 with `fen` set,
  // but falls back to 1 on a model with `tv` alone.
  const ModeCase cases[] = {
      {true, false, false, 1, 1, 1}, {true, false, false, 5, 1, 1},  {true, true, true, 1, 5, 1},
      {true, true, false, 5, 1, 5},  {false, false, false, 1, 2, 2}, {false, true, true, 1, 5, 5},
      {false, true, false, 4, 5, 4}, {false, false, false, 5, 2, 2},
  };
  for (const ModeCase& c : cases) {
    const int d = DefaultScreenMode(c.tv, c.fen, c.ring);
    EXPECT_EQ(d, c.defaultMode) << c.tv << c.fen << c.ring;
    // The default just computed goes in as the fallback, so a wrong default can fail both checks
    // of a row.
    EXPECT_EQ(ValidStoredMode(c.stored, d, c.tv, c.fen), c.start) << c.tv << c.fen << c.ring << " stored " << c.stored;
  }
}

TEST(ModeRequestTest, DriveLettersAndLogonFlag) {
  EXPECT_EQ(ParseModeRequest(0, 0), (ModeRequest{0, -1, 0}));
  EXPECT_EQ(ParseModeRequest(1, 0), (ModeRequest{1, -1, 0}));
  EXPECT_EQ(ParseModeRequest(5, 1), (ModeRequest{5, -1, 1}));
  // With mode 4 the second value is a drive letter, turned into an index from A: 'D' - 'A' = 3 and
  // 'Z' - 'A' = 25. A zero means no drive and gives -1, as index 0 would be A:.
  EXPECT_EQ(ParseModeRequest(4, 'D'), (ModeRequest{4, 3, 0}));
  EXPECT_EQ(ParseModeRequest(4, 'Z'), (ModeRequest{4, 25, 0}));
  EXPECT_EQ(ParseModeRequest(4, 0), (ModeRequest{4, -1, 0}));
  // No drive beyond Z:, no modes 3 or 6, no other logon values.
  EXPECT_FALSE(ParseModeRequest(4, 'a'));
  // A huge value must be refused by the range check, not cut down to some drive index.
  EXPECT_FALSE(ParseModeRequest(4, 0x7FFFFFFF));
  EXPECT_FALSE(ParseModeRequest(3, 0));
  EXPECT_FALSE(ParseModeRequest(6, 0));
  // 'D' is a letter only for mode 4; with mode 1 the same 68 counts as a logon value, where just 0
  // and 1 pass.
  EXPECT_FALSE(ParseModeRequest(1, 'D'));
}

TEST(ViewBackgroundTest, AreaByLayoutAndScale) {
  struct Case {
    int layout;
    bool bigVideo;
    int cx, cy;
    // The horizontal factor comes first, then the vertical one: 1.25 acts on the 526 across, 1.272
    // on the 356 down, so swapped factors would fail the scaled rows.
    settings::UiScale scale;
    RECT area;
  };
  const Case cases[] = {
      {0, false, 1024, 740, {1.0, 1.0}, {0, 404, 1024, 700}},       // below the video and the list
      {1, false, 1024, 740, {1.0, 1.0}, {549, 40, 1024, 700}},      // beside them
      {0, false, 1280, 1024, {1.25, 1.272}, {0, 500, 1280, 984}},   // 356 x 1.272 = 452.8
      {1, false, 1280, 1024, {1.25, 1.272}, {680, 40, 1280, 984}},  // 526 x 1.25 = 657.5
      {0, true, 1024, 740, {1.0, 1.0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Fractions are dropped: in layout 0 the top is 48 + 452 = 500, where rounding 452.8 up would
    // give 501. The bottom stays 40 above the window's lower edge at either scale, and a large
    // video leaves an empty rectangle.
    const RECT r = ViewBackgroundArea(c.layout, c.bigVideo, c.cx, c.cy, c.scale);
    EXPECT_EQ(r, c.area) << "layout " << c.layout << " big " << c.bigVideo << " " << c.cx << "x" << c.cy;
  }
}

TEST(ContentFrameAreaTest, ByLayoutAndScale) {
  struct Case {
    int layout;
    bool bigVideo;
    int cx, cy;
    settings::UiScale scale;
    RECT area;
  };
  const Case cases[] = {
      {0, false, 1024, 740, {1.0, 1.0}, {8, 412, 1001, 700}},      // below the video: 993 x 288
      {1, false, 1024, 740, {1.0, 1.0}, {557, 48, 1001, 700}},     // beside it: 444 x 652
      {0, true, 1024, 740, {1.0, 1.0}, {8, 439, 1001, 700}},       // the large video's margin
      {1, true, 1024, 740, {1.0, 1.0}, {558, 48, 1001, 700}},
      {0, false, 1280, 1024, {1.25, 1.272}, {8, 508, 1257, 984}},  // 356 x 1.272 = 452.8
      {1, false, 1280, 1024, {1.25, 1.272}, {688, 48, 1257, 984}}, // 526 x 1.25 = 657.5
  };
  for (const Case& c : cases) {
    // Without the large video this is the background area moved in by 8 at the left and top, e.g.
    // 404 + 8 = 412. The right edge keeps 23 from the window's, 1024 - 23 = 1001, and neither
    // margin grows with the scale.
    const RECT r = ContentFrameArea(c.layout, c.bigVideo, c.cx, c.cy, c.scale);
    EXPECT_EQ(r, c.area) << "layout " << c.layout << " big " << c.bigVideo << " " << c.cx << "x" << c.cy;
  }
}

TEST(ReservedListAreaTest, ByLayoutAndLargeVideo) {
  struct Case {
    int layout;
    bool bigVideo;
    int cx, cy;
    settings::UiScale scale;
    RECT area;
  };
  const Case cases[] = {
      {0, false, 1024, 740, {1.0, 1.0}, {549, 40, 1005, 404}},    // beside the video: 456 x 364
      {1, false, 1024, 740, {1.0, 1.0}, {23, 404, 542, 700}},     // below it: 519 x 296
      {0, true, 1024, 740, {1.0, 1.0}, {550, 40, 1005, 431}},     // the large video's margin
      {1, true, 1024, 740, {1.0, 1.0}, {24, 431, 543, 700}},
      {0, false, 1280, 1024, {1.25, 1.272}, {680, 40, 1261, 500}}, // 526 x 1.25 = 657.5, 356 x 1.272 = 452.8
      {1, false, 1280, 1024, {1.25, 1.272}, {23, 500, 673, 984}},
  };
  for (const Case& c : cases) {
    // The list must fit against the content frame of the same layout and size. In layout 0 it ends
    // 8 above the content's top (404 and 412, or 431 and 439 with the large video); in layout 1 it
    // ends 15 left of it (542 and 557, or 673 and 688).
    const RECT r = ReservedListArea(c.layout, c.bigVideo, c.cx, c.cy, c.scale);
    EXPECT_EQ(r, c.area) << "layout " << c.layout << " big " << c.bigVideo << " " << c.cx << "x" << c.cy;
  }
  // Left, right and bottom match the unmaximised content frame at this size; only the top rises to
  // 48, whatever the layout, which is not even passed.
  EXPECT_EQ(MaximisedContentArea(1024, 740), (RECT{8, 48, 1001, 700}));  // 993 x 652, over the video
}

TEST(DualButtonTest, ShownForTwoPicturesOnAWideScreen) {
  struct Case {
    DualButtonFacts facts;
    // Each refused row differs from the first in a single fact, so a failure points at the
    // condition that broke. The tuner count matters only while the TV pane is shown: one tuner is
    // too few there, while none will do beside another pane.
    bool shown;
  };
  // screen width, large video, maximised, TV, double display, tuners, TV pane shown
  const Case cases[] = {
      {{1024, false, false, true, true, 2, true}, true},
      {{801, false, false, true, true, 2, true}, true},
      {{800, false, false, true, true, 2, true}, false},   // too narrow
      {{1024, true, false, true, true, 2, true}, false},   // large video
      {{1024, false, true, true, true, 2, true}, false},   // programme pane maximised
      {{1024, false, false, false, true, 2, true}, false}, // no TV
      {{1024, false, false, true, false, 2, true}, false}, // m_DoubleDispNoSupport
      {{1024, false, false, true, true, 1, true}, false},  // one tuner watching TV
      {{1024, false, false, true, true, 1, false}, true},  // one tuner beside a DVD or library pane
      {{1024, false, false, true, true, 0, false}, true},
  };
  for (const Case& c : cases) {
    const DualButtonFacts& f = c.facts;
    EXPECT_EQ(DualButtonShown(f), c.shown) << f.screenCx << " big " << f.bigVideo << " max " << f.maximised << " tv "
                                           << f.tvSupported << " dual " << f.doubleDisplay << " tuners " << f.tuners
                                           << " tv pane " << f.tvPaneShown;
  }
}

class DocumentTest : public plat::testing::MachineRootTest {};

// The build shows the wait cursor while it reads the table, and gives the cursor back.
TEST_F(DocumentTest, TheBuildShowsTheWaitCursor) {
  // Overrides a step in the middle of the build, as the wait cursor is already gone again when
  // OnNewDocument returns.
  struct SeenDoc : CTarvoEPGDoc {
    using CTarvoEPGDoc::CTarvoEPGDoc;
    void DeleteContents() override {  // called by the build
      during = GetCursor();
      // The base still has to clear the contents, or the build under test would not be the real
      // one.
      CTarvoEPGDoc::DeleteContents();
    }
    // Starts at 0 so that a build which never comes through DeleteContents fails the comparison
    // with the wait cursor.
    HCURSOR during = 0;
  };
  CTarvoEPGApp app;
  // A hand, not the usual arrow, so that a build which merely sets the arrow at its end is told
  // from one that restores the earlier cursor.
  const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  SetCursor(hand);
  SeenDoc doc(&app);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.during, LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(GetCursor(), hand);
}

TEST_F(DocumentTest, BuildsTheWeekFromTheEpgFolder) {
  const std::string folder = path("EPG");
  epggen::SampleOptions o;
  o.folder = folder;
  o.year = 2024, o.month = 5, o.day = 1;
  o.days = 3;
  o.channels = 2;
  o.channelTable = path("ChTable.dat");
  ASSERT_GT(epggen::WriteSampleFolder(o), 0);
  ASSERT_TRUE(plat::RegWriteString(HKEY_LOCAL_MACHINE, guide::kEpgKey, "EPG data", folder + "/") == ERROR_SUCCESS);
  // The directory ChTable.dat was just written to; it has to be set before GetChannelTablePath is
  // asked below.
  ASSERT_TRUE(plat::RegWriteString(HKEY_LOCAL_MACHINE, chtable::kChannelKey, "Install Path", path("")) ==
              ERROR_SUCCESS);
  // Noon on the sample's first day, so that the result does not hang on the date the test is run.
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, 12, 0)));
  CTarvoEPGApp app;
  app.m_ChannelTable.Load(chtable::GetChannelTablePath());
  app.m_FontSize = 1;
  app.m_KeyWord = "ニュース";
  // Anything but 0 will do here: the build has to put the current day back to the first.
  app.m_CurrentEpgDay = 2;
  {
    CTarvoEPGDoc doc(&app);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_EpgTable.GetDayCount(), 3u);
    EXPECT_EQ(doc.m_EpgTable.GetDayDate(0), "20240501");
    EXPECT_EQ(doc.m_ChannelColumnWidth, 150);
    EXPECT_GE(doc.m_HeaderHeight, 22);
    EXPECT_EQ(doc.m_EpgTable.searchKeyword, "ニュース");
    EXPECT_EQ(app.m_CurrentEpgDay, 0);
    // A rebuild after new data gives the same table, not twice the days.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_EpgTable.GetDayCount(), 3u);
    // The keyword travels both ways: the build copies the application's into the table, and the
    // document hands the table's back when it ends. That is why the closing brace comes before the
    // check of `m_KeyWord`.
    doc.m_EpgTable.searchKeyword = "映画";
  }
  EXPECT_EQ(app.m_KeyWord, "映画");
  plat::SetTestClock(std::nullopt);
}

// The build measures the titles with the cells' font, and the channel table takes the guide's
// station names afterwards.
TEST_F(DocumentTest, TheBuildMeasuresWithTheCellFontAndNamesTheChannels) {
  const std::string folder = path("EPG");
  epggen::SampleOptions o;
  o.folder = folder;
  o.year = 2024, o.month = 5, o.day = 1;
  o.days = 1;
  o.channels = 3;
  o.channelTable = path("ChTable.dat");
  ASSERT_GT(epggen::WriteSampleFolder(o), 0);
  ASSERT_TRUE(plat::RegWriteString(HKEY_LOCAL_MACHINE, guide::kEpgKey, "EPG data", folder + "/") == ERROR_SUCCESS);
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, 12, 0)));
  CTarvoEPGApp app;
  app.m_ChannelTable.Load(o.channelTable);
  // Files are matched by station code; the names the table had before are replaced.
  for (chtable::CChannelTable::Position pos = app.m_ChannelTable.GetHeadPosition(); pos;) {
    // GetNext moves `pos` on to the following entry, so the place of the one being changed is kept
    // for UpdateEntry.
    const auto at = pos;
    // A copy: the new name reaches the table only through UpdateEntry.
    chtable::ChannelTableEntry e = app.m_ChannelTable.GetNext(pos);
    e.name = "old";
    app.m_ChannelTable.UpdateEntry(at, e);
  }
  CTarvoEPGDoc doc(&app);
  ASSERT_TRUE(doc.OnNewDocument());
  const guide::CEpgDay* day = doc.m_EpgTable.GetDayAt(0);
  ASSERT_NE(day, nullptr);
  ASSERT_EQ(day->channels.size(), 3u);
  for (const auto& c : day->channels) {
    const int number = std::atoi(c->numberText.c_str());
    bool named = false;
    // One entry has to match in both number and name; a right name under another number does not
    // count.
    for (const auto& e : app.m_ChannelTable.Entries()) named |= e.number == number && e.name == c->name;
    EXPECT_TRUE(named) << c->name;
  }
  // Where the cell font and the stand-in measure differently, the heights are the font's.
  guide::GfxTextMeasurer font;
  const guide::MonospaceMeasurer mono;
  const guide::GuideCellMetrics m = app.CellMetrics();
  int asFont = 0, asMono = 0;
  for (const auto& c : day->channels)
    for (const auto& p : c->programs) {
      // A programme that both measurers give the same height says nothing about which one the
      // build used, so it is skipped.
      const auto real = guide::MeasureProgramHeight(*p, font, m), other = guide::MeasureProgramHeight(*p, mono, m);
      if (real == other) continue;
      asFont += p->height == real;
      asMono += p->height == other;
    }
  // If the measurers never differed, both counts would be 0 and this would fail, not pass without
  // having compared anything.
  EXPECT_GT(asFont, asMono);
  EXPECT_GT(asFont, 0);
  plat::SetTestClock(std::nullopt);
}

}  // namespace

// --- the program's messages ------------------------------------------------------------------

using shelltest::Seen;

class MessageTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A quit left by an earlier test's frame would end the box's modal loop at once.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
};

TEST_F(MessageTest, StartMessagesAreWarningBoxesTitledWithTheProgramAndAlsoOnStderr) {
  const char* const cases[] = {
      "1回目の起動時は「コンピュータの管理者」の\nアカウントで実行してください.",
      "すでに他のユーザーがアプリケーションを起動しています.",
      "アプリケーションの開始に失敗しました.",
      "C:\\Tarvo\\TarvoRes01.dllがロードできません.",
      "SPDIFの設定に失敗しました.",
  };
  CTarvoEPGApp app;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::string err;
    {
      // Has to be there before ShowMessage, whose modal box returns only once it is answered. The
      // inner block gives each text an answerer of its own, and `shown` is 1 on every pass.
      shelltest::BoxAnswer answer;
      testing::internal::CaptureStderr();
      app.ShowMessage(text);
      err = testing::internal::GetCapturedStderr();
    }
    const shelltest::SeenBox& gSeen = Seen();
    EXPECT_EQ(gSeen.shown, 1);
    EXPECT_EQ(gSeen.title, "TarvoFenView");
    EXPECT_EQ(gSeen.text, text);
    EXPECT_TRUE(gSeen.icon) << "a warning icon";
    EXPECT_EQ(gSeen.owner, nullptr) << "no frame yet: no owner";
    EXPECT_NE(err.find(text), std::string::npos) << err;
  }

  // With the frame there, the box is the frame's; once the frame is gone, nobody's.
  fw::RegisterFrameworkClasses();
  // A bare window is enough as the frame, since only its handle is compared with the box's owner.
  // Its class must be registered first or the creation fails.
  HWND frame = CreateWindowEx(0, fw::kDialogClass, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0, nullptr);
  ASSERT_NE(frame, nullptr);
  app.m_pMainWnd = CWnd::FromHandle(frame);
  // The order matters: the second pass destroys the window the first one used as owner.
  for (bool frameThere : {true, false}) {
    SCOPED_TRACE(frameThere ? "frame there" : "frame gone");
    if (!frameThere) {
      DestroyWindow(frame);
      // The application is told as well, so that it no longer offers the dead window as an owner.
      app.MainFrameDestroyed();
    }
    {
      shelltest::BoxAnswer answer;
      testing::internal::CaptureStderr();
      app.ShowMessage(cases[4]);
      // The text was checked above; the call is here to end the capture, as googletest allows one
      // stderr capture at a time.
      testing::internal::GetCapturedStderr();
    }
    const shelltest::SeenBox& gSeen = Seen();
    EXPECT_EQ(gSeen.shown, 1);
    EXPECT_EQ(gSeen.owner, frameThere ? frame : nullptr);
  }
}
