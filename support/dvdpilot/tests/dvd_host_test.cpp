/*
 * Drives the real host window against a fake control that records the dispatch identifiers it is
 * called with. The fixture installs a factory for the fake, and Host writes a WinDVDX version to
 * the registry, from which the host takes its engine type of 1, 2 or 3. Tests then call the host
 * or hand it control events and compare the recorded calls, properties and window state. Two plain
 * tests cover the version and identifier tables alone.
 */
#include "support/dvdpilot/dvd_host.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"
#include "support/dvdpilot/tests/fake_control.h"

namespace {

using dvd::Method;

constexpr const char* kVersionKey = "SOFTWARE\\InterVideo\\WinDVDX";
constexpr const char* kAudioDecKey = "SOFTWARE\\InterVideo\\Common\\AudioDec";

class DvdHostTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fake_ = {};
    dvdtest::gFake = &fake_;
    dvd::SetControlFactory(&dvdtest::MakeFake);
    WNDCLASS wc;
    wc.lpszClassName = "DvdHostTestVideo";
    RegisterClass(&wc);
    video_ = CreateWindowEx(0, "DvdHostTestVideo", "video", WS_VISIBLE, 0, 0, 320, 240, nullptr, 0, nullptr);
  }
  void TearDown() override {
    // The host goes first, while its parent window, the factory and the fake's state still exist.
    host_.reset();
    DestroyWindow(video_);
    dvd::SetControlFactory(nullptr);
    dvdtest::gFake = nullptr;
    WindowTest::TearDown();
  }
  // A host with its control for the installed version (none: type 1).
  dvd::CDvdHostWnd& Host(const char* version) {
    // Null writes nothing and does not remove a version written earlier, so a test that uses
    // several types has to ask for Host(nullptr) first.
    if (version) plat::RegWriteString(HKEY_LOCAL_MACHINE, kVersionKey, "Version", version);
    std::string v = version ? version : "";
    // The fake gets the distance of this type's identifiers from type 1, where Pause is 16: 23 -
    // 16 = 7 for type 2 and 24 - 16 = 8 for type 3.
    fake_.offset = dvd::DispatchId(Method::Pause, dvd::EngineTypeOfVersion(version ? &v : nullptr)) - 16;
    // This destroys the host of an earlier call, so a reference that call returned must not be
    // used again. fake_ carries over.
    host_ = std::make_unique<dvd::CDvdHostWnd>();
    RECT r{0, 0, 320, 240};
    EXPECT_TRUE(host_->Create("DvdHostTestVideo", "WinDVDX Window", WS_CHILD | WS_VISIBLE, r, CWnd::FromHandle(video_), 0));
    EXPECT_TRUE(host_->CreateControl(false));
    // Calls made while the control was set up are forgotten, so tests count just their own.
    fake_.dispids.clear();
    return *host_;
  }

  dvdtest::FakeState fake_;
  HWND video_ = nullptr;
  std::unique_ptr<dvd::CDvdHostWnd> host_;
};

// No version and an empty one both mean type 1. At 5.0.11 the last part decides: 496 still gives
// type 2, 497 gives type 3.
TEST(DvdHostTypes, EngineTypeFromVersionText) {
  struct Case {
    const char* version;
    int type;
  } cases[] = {{nullptr, 1}, {"", 1}, {"4.5", 2}, {"5.0.11.497", 3}, {"5.0.11.496", 2}, {"5.0", 2}, {"5.1.2.1000", 3}};
  for (const Case& c : cases) {
    std::string v = c.version ? c.version : "";
    EXPECT_EQ(dvd::EngineTypeOfVersion(c.version ? &v : nullptr), c.type) << v;
  }
}

TEST(DvdHostTypes, DispatchIdentifiersPerType) {
  struct Case {
    Method m;
    long ids[3];
  } cases[] = {
      {Method::Pause, {16, 23, 24}},      {Method::Eject, {22, 29, 30}},     {Method::Play, {24, 31, 32}},
      {Method::SetChapter, {25, 32, 33}}, {Method::TimeSearch, {28, 35, 36}}, {Method::ListTitles, {36, 43, 44}},
      {Method::ShowMenu, {39, 46, 47}},   {Method::Query, {54, 61, 62}},     {Method::Key, {55, 62, 63}},
      {Method::ButtonUp, {-1, 78, 79}},   {Method::ButtonRight, {-1, 81, 82}}, {Method::Activate, {-1, 87, 88}},
      {Method::DeviceChange, {-1, 86, 87}},
  };
  // -1 marks a method type 1 does not have. Where it has one, type 2 lies 7 higher and type 3 lies
  // 8 higher, as with Play: 24, 31, 32.
  for (const Case& c : cases)
    for (int type = 1; type <= 3; ++type) EXPECT_EQ(dvd::DispatchId(c.m, type), c.ids[type - 1]) << long(c.m) << " " << type;
}

TEST_F(DvdHostTest, WrapperReadsTheInstalledVersionAndLeavesTheDecoderValueAlone) {
  plat::RegWriteString(HKEY_LOCAL_MACHINE, kAudioDecKey, "Version", "3.2");
  auto& host = Host("4.5");
  EXPECT_EQ(host.EngineType(), 2);
  std::string v;
  EXPECT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, kAudioDecKey, "Version", &v));
  EXPECT_EQ(v, "3.2");
  host.DestroyControl();
  EXPECT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, kAudioDecKey, "Version", &v));
  EXPECT_EQ(v, "3.2");
}

TEST_F(DvdHostTest, ActiveDriveTextPerType) {
  Host(nullptr).SetActiveDrive('D');
  EXPECT_EQ(fake_.properties[dvd::kActiveDrive].text, "D");
  Host("4.5").SetActiveDrive('D');
  EXPECT_EQ(fake_.properties[dvd::kActiveDrive].text, "D:");
  Host("5.0.11.497").SetActiveDrive('D');
  EXPECT_EQ(fake_.properties[dvd::kActiveDrive].text, "D:");
}

// 38 and 37 are the key codes of up and left. Type 1 sends both the move and the activation
// through Key, 55; type 3 calls a button method, 81, and then Activate, 88.
TEST_F(DvdHostTest, ButtonsGoThroughKeysWithTypeOneAndButtonMethodsOtherwise) {
  auto& one = Host(nullptr);
  one.SelectButton(38);
  one.ActivateButton();
  one.SelectButton(13);  // not a direction: nothing
  EXPECT_EQ(fake_.dispids, (std::vector<long>{55, 55}));
  auto& three = Host("5.0.11.497");
  three.SelectButton(37);
  three.ActivateButton();
  EXPECT_EQ(fake_.dispids, (std::vector<long>{81, 88}));
}

TEST_F(DvdHostTest, CountingTwiceGivesTheSameCountAndNamesBelowIt) {
  auto& host = Host("4.5");
  fake_.items = 3;
  EXPECT_EQ(host.CountChapters(0), 3);
  // The second count shows that the list is started over: names added to the old ones would give
  // 6.
  EXPECT_EQ(host.CountChapters(0), 3);
  EXPECT_EQ(host.CountTitles(), 3);
  EXPECT_EQ(host.CountAudioStreams(), 3);
  EXPECT_EQ(host.AudioStreamName(2), "a2");
  EXPECT_EQ(host.AudioStreamName(3), "");
  EXPECT_EQ(host.SubpictureName(0), "sp0");
  EXPECT_EQ(host.SubpictureName(3), "");
}

// The answers differ by property: karaoke falls back to 0, the parental level to -1. The engine
// type drops to 1 although version 4.5 is still installed.
TEST_F(DvdHostTest, WithoutControlEveryOperationIsHarmless) {
  auto& host = Host("4.5");
  host.DestroyControl();
  EXPECT_EQ(host.Query(3), -1);
  EXPECT_EQ(host.GetNumber(dvd::kKaraoke), 0);
  EXPECT_EQ(host.GetNumber(dvd::kParentalLevel), -1);
  EXPECT_EQ(host.GetText(dvd::kParentalPassword), "");
  EXPECT_EQ(host.EngineType(), 1);
  EXPECT_EQ(host.CountChapters(0), 0);
  EXPECT_EQ(host.AudioStreamName(0), "");
  host.Call(Method::Play);
  EXPECT_TRUE(fake_.dispids.empty());
}

TEST_F(DvdHostTest, SubpictureEventRulesPerType) {
  struct Case {
    const char* version;
    long v;
    long set;      // sub-picture set from the event, -2 none
    short current; // afterwards (when nothing is set)
  } cases[] = {
      {nullptr, -3, -1, 0}, {nullptr, 2, -2, 3}, {nullptr, 0, 1, 0},
      {"4.5", -3, -1, 0},   {"4.5", -1, -2, 0},  {"4.5", 2, -2, 2}, {"4.5", 0, 0, 0},
  };
  // -2 in set means the event is just noted: a 2 becomes current 3 with type 1 but stays 2 with
  // type 2. In the other rows one set call must go out.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v) + (c.version ? " type 2" : " type 1"));
    auto& host = Host(c.version);
    // The echo differs from the values under test, and the single recorded call shows that it
    // causes no further set.
    fake_.subpictureEcho = 5;  // the control's answer to a set
    host.OnControlEvent(dvd::CDvdHostWnd::kControlId, 12, {{c.v, ""}, {0, ""}});
    long setId = dvd::DispatchId(Method::SetSubpicture, host.EngineType());
    if (c.set == -2) {
      EXPECT_TRUE(fake_.dispids.empty());
      EXPECT_EQ(host.currentSubpicture(), c.current);
    } else {
      ASSERT_EQ(fake_.dispids.size(), 1u);
      EXPECT_EQ(fake_.dispids[0], setId);
    }
  }
}

TEST_F(DvdHostTest, SubpictureEventAnsweredWithItselfDoesNotRecurse) {
  auto& host = Host("4.5");
  fake_.subpictureEcho = 0;  // every set of 0 raises event 12 with 0 again
  // Without a guard, the set made for 0 would raise the event again, which would set 0 again,
  // without end.
  host.OnControlEvent(dvd::CDvdHostWnd::kControlId, 12, {{0, ""}, {0, ""}});
  EXPECT_EQ(fake_.subpictureSets, 1);
}

TEST_F(DvdHostTest, ControlFollowsTheHostSizeAndTheMouseIsKeptInScreenPoints) {
  auto& host = Host("4.5");
  // Moving the parent away from the origin makes client and screen points differ, which the last
  // check confirms.
  MoveWindow(video_, 30, 40, 320, 240, TRUE);
  host.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
  RECT r{};
  GetClientRect(GetDlgItem(host.m_hWnd, dvd::CDvdHostWnd::kControlId), &r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);
  host.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
  POINT expected{5, 6};
  ClientToScreen(host.m_hWnd, &expected);
  EXPECT_EQ(host.lastMouse().x, expected.x);
  EXPECT_EQ(host.lastMouse().y, expected.y);
  EXPECT_NE(expected.x, 5);
}

TEST_F(DvdHostTest, RightClickPostsContextMenuToTheVideoWindow) {
  auto& host = Host("4.5");
  UINT seen = 0;
  WPARAM source = 0;
  // The message is posted, so it arrives here during Pump. The lambda refers to locals of this
  // test, so the old procedure must be back before they go: video_ lives on until TearDown.
  WNDPROC old = SetWindowProc(video_, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CONTEXTMENU) seen = m, source = w;
    return DefWindowProc(h, m, w, l);
  });
  host.OnControlEvent(dvd::CDvdHostWnd::kControlId, 15, {});
  Pump();
  EXPECT_EQ(seen, WM_CONTEXTMENU);
  EXPECT_EQ(source, reinterpret_cast<WPARAM>(video_));
  SetWindowProc(video_, old);
}

}  // namespace
