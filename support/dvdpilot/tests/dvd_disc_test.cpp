// The facade, its engine, the host and the real control on the authored test disc in drive D:.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fs/drives.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"
#include "support/dvdpilot/dvd_engine.h"
#include "support/dvdpilot/dvd_languages.h"
#include "support/dvdpilot/dvd_pilot.h"

namespace {

class DvdDiscTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::fs::DriveInfo d;
    d.letter = 'D';
    d.kind = plat::fs::DriveKind::Optical;
    d.hostFolder = DVD_TEST_DISC;
    d.fileSystem = "UDF";
    d.label = "TEST_DVD";
    ASSERT_TRUE(plat::fs::SetDrive(d));
    WNDCLASS wc;
    wc.lpszClassName = "DvdDiscTestVideo";
    RegisterClass(&wc);
    video_ = CreateWindowEx(0, "DvdDiscTestVideo", "video", WS_VISIBLE, 0, 0, 352, 288, nullptr, 0, nullptr);
  }
  void TearDown() override {
    if (pilot_) DestroyDvdPilot(pilot_);
    DestroyWindow(video_);
    WindowTest::TearDown();
  }

  // A pilot begun on the control of the given version (types 2 and 3 start playback at once).
  CDvdPilot& Begun(const char* version) {
    if (version) plat::RegWriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\InterVideo\\WinDVDX", "Version", version);
    pilot_ = CreateDvdPilot(nullptr, video_, video_);
    EXPECT_EQ(pilot_->Init(), 1);
    EXPECT_EQ(pilot_->Begin(1), 0u);
    Pump();
    return *pilot_;
  }

  COLORREF At(int x, int y) {
    gfx::Canvas c = Capture(video_);
    return c.at(x, y) & 0xFFFFFF;
  }
  static bool Near(COLORREF pixel, unsigned rgb, int tolerance = 48) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
  static std::string Hex(COLORREF c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", unsigned(c));
    return b;
  }

  HWND video_ = nullptr;
  CDvdPilot* pilot_ = nullptr;
};

TEST_F(DvdDiscTest, TitlesChaptersMenuButtonsAndPictures) {
  CDvdPilot& p = Begun("4.5");
  EXPECT_EQ(p.GetDecodeEngineType(), CAvDeck::DVD_Engine_WinDVDX);
  EXPECT_EQ(p.GetNumTitles(), 2u);
  EXPECT_EQ(p.GetNumChapters(1), 3u);
  EXPECT_EQ(p.GetNumChapters(2), 2u);

  // The disc starts in its menu: a grey still waiting with two buttons.
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Still);
  EXPECT_EQ(p.GetTitle(), 0u);
  EXPECT_TRUE(Near(At(10, 10), 0x808080)) << Hex(At(10, 10));

  // Right to the second button, activate: title 2, a blue picture.
  EXPECT_EQ(p.SelectButton(CAvDeck::DVD_Button_Right), 0u);
  EXPECT_EQ(p.ActivateSelectedButton(), 0u);
  Pump();
  EXPECT_EQ(p.GetTitle(), 2u);
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Playing);
  COLORREF blue = At(176, 144);
  EXPECT_TRUE(Near(blue, 0x0000FF)) << Hex(blue);

  // Title 1: 100% colour bars, eight of 44 pixels.
  EXPECT_EQ(p.SetTitle(1), 0u);
  Pump();
  EXPECT_EQ(p.GetTitle(), 1u);
  const unsigned bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  for (int i = 0; i < 8; ++i) {
    COLORREF c = At(22 + 44 * i, 100);
    EXPECT_TRUE(Near(c, bars[i])) << i << " " << Hex(c);
  }
  EXPECT_NE(At(176, 144), blue);
  long length = 0;
  EXPECT_EQ(p.GetLength(length), 0u);
  EXPECT_GE(length, 2);
  EXPECT_LE(length, 3);

  // A chapter jump inside title 1.
  EXPECT_EQ(p.SetChapter(3), 0u);
  EXPECT_EQ(p.GetChapter(), 3u);
  DWORD title = 0, chapter = 0;
  EXPECT_EQ(p.GetCurrentLocation(&title, &chapter, nullptr, nullptr), 0u);
  EXPECT_EQ(title, 1u);
  EXPECT_EQ(chapter, 3u);
  EXPECT_EQ(p.PrevChapter(), 0u);
  EXPECT_EQ(p.GetChapter(), 2u);

  // Back to the menu from the title.
  EXPECT_EQ(p.TitleMenu(), 0u);
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Still);
  EXPECT_EQ(p.ActivateSelectedButton(), 0u);
  EXPECT_EQ(p.GetTitle(), 1u);
}

// The menu's buttons are drawn from the disc: unselected ones in the sub-picture's own
// colours (white frames), the selected one in the button table's highlight colours (filled
// yellow). Keys and the mouse move the highlight, a click activates the button under it.
TEST_F(DvdDiscTest, MenuButtonsAndTheirHighlightFollowKeysAndMouse) {
  CDvdPilot& p = Begun("4.5");
  ASSERT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Still);
  auto selected = [&](int x, int y) { return Near(At(x, y), 0xFFFF00); };
  // The buttons' sub-picture comes a few packs after the menu's first picture.
  for (int i = 0; i < 1000 && !selected(110, 120); ++i) Pump();
  EXPECT_TRUE(selected(110, 120)) << Hex(At(110, 120));
  EXPECT_TRUE(selected(62, 102)) << Hex(At(62, 102));            // the frame is lit with it
  EXPECT_TRUE(Near(At(202, 102), 0xFFFFFF)) << Hex(At(202, 102));  // the other button's frame
  EXPECT_TRUE(Near(At(250, 120), 0x808080)) << Hex(At(250, 120));

  EXPECT_EQ(p.SelectButton(CAvDeck::DVD_Button_Right), 0u);
  Pump();
  EXPECT_TRUE(selected(250, 120)) << Hex(At(250, 120));
  EXPECT_TRUE(Near(At(62, 102), 0xFFFFFF)) << Hex(At(62, 102));
  EXPECT_TRUE(Near(At(110, 120), 0x808080)) << Hex(At(110, 120));

  // The mouse over the first button selects it; a click on the second plays title 2.
  POINT over{110, 120};
  ClientToScreen(video_, &over);
  HWND picture = WindowFromPoint(over);
  ASSERT_NE(picture, video_);
  SendMessage(picture, WM_MOUSEMOVE, 0, MAKELPARAM(110, 120));
  Pump();
  EXPECT_TRUE(selected(110, 120)) << Hex(At(110, 120));
  EXPECT_TRUE(Near(At(250, 120), 0x808080)) << Hex(At(250, 120));
  POINT second{250, 120};
  ClientToScreen(video_, &second);
  Click(second);
  Pump();
  EXPECT_EQ(p.GetTitle(), 2u);
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Playing);
}

// The angle comes from the navigation: one angle, and it is angle 1, not 0.
TEST_F(DvdDiscTest, TheAngleIsTheNavigations) {
  CDvdPilot& p = Begun("4.5");
  ASSERT_EQ(p.SetTitle(1), 0u);
  Pump();
  DWORD count = 0, current = 0;
  EXPECT_EQ(p.GetAngle(&count, &current), 0u);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(current, 1u);
  EXPECT_EQ(p.SetAngle(2), 0u);  // no such angle: nothing changes
  EXPECT_EQ(p.GetAngle(&count, &current), 0u);
  EXPECT_EQ(current, 1u);
}

TEST_F(DvdDiscTest, SoundAndSubPictureStreamsWithTheirLanguages) {
  CDvdPilot& p = Begun("5.0.11.497");
  ASSERT_EQ(p.SetTitle(1), 0u);
  DWORD count = 0, current = 9, a = 0, b = 0;
  EXPECT_EQ(p.GetAudioStream(&count, &current), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(current, 0u);
  EXPECT_EQ(p.GetAudioLanguage(&a, &b, 0), 0u);
  EXPECT_EQ(a, 0x0411u);
  EXPECT_EQ(dvd::JapaneseLanguageName(WORD(a)), "日本語");
  EXPECT_EQ(p.SetAudioStream(1), 0u);
  EXPECT_EQ(p.GetAudioStream(&count, &current), 0u);
  EXPECT_EQ(current, 1u);
  EXPECT_EQ(p.GetAudioLanguage(&a, &b, current), 0u);
  EXPECT_EQ(a, 0x0409u);
  EXPECT_EQ(dvd::JapaneseLanguageName(WORD(a)), "英語");

  bool off = false;
  EXPECT_EQ(p.GetSubpicture(&count, &current, &off), 0u);
  EXPECT_EQ(count, 1u);
  EXPECT_TRUE(off);
  EXPECT_FALSE(p.IsSubpictureEnabled());
  // The sub-picture is a white box over the bars at (40, 240)-(160, 260).
  Pump();
  EXPECT_TRUE(Near(At(100, 250), 0x00FFFF)) << Hex(At(100, 250));
  EXPECT_EQ(p.SetSubpicture(0, true), 0u);
  EXPECT_TRUE(p.IsSubpictureEnabled());
  // Its unit comes a few pictures into the title.
  while (!Near(At(100, 250), 0xFFFFFF) && p.GetCurrentState() == CAvDeck::DVD_State_Playing) Pump();
  EXPECT_TRUE(Near(At(100, 250), 0xFFFFFF)) << Hex(At(100, 250));
  EXPECT_TRUE(Near(At(100, 200), 0x00FFFF)) << Hex(At(100, 200));
  EXPECT_EQ(p.GetSubpicture(&count, &current, &off), 0u);
  EXPECT_EQ(current, 0u);
  EXPECT_FALSE(off);
  bool flag = true;
  EXPECT_EQ(p.GetSubpictureLanguage(&a, &b, &flag, 0), 0u);
  EXPECT_EQ(a, 0x0411u);
  EXPECT_EQ(dvd::JapaneseLanguageName(WORD(a)), "日本語");
  EXPECT_EQ(p.SetSubpicture(0, false), 0u);
  EXPECT_FALSE(p.IsSubpictureEnabled());
  Pump();
  EXPECT_TRUE(Near(At(100, 250), 0x00FFFF)) << Hex(At(100, 250));
}

TEST_F(DvdDiscTest, ParentalLevelNeedsThePasswordWhichNeverComesOut) {
  CDvdPilot& p = Begun("4.5");
  DWORD level = 0;
  USHORT country = 0;
  char buffer[256] = "xxx";  // as callers give it: 256 bytes
  EXPECT_EQ(p.SetParentalLevel(6), 0u);  // no password yet
  EXPECT_EQ(p.GetParentalSettings(level, buffer, country), 0u);
  EXPECT_EQ(level, 6u);

  EXPECT_EQ(p.SetParentalPassword("4321"), 0u);
  EXPECT_EQ(p.SetParentalLevel(3), kDvdFail);
  EXPECT_EQ(p.SetParentalPassword("0000"), kDvdFail);
  EXPECT_EQ(p.SetParentalLevel(3), kDvdFail);
  char held[16] = {};
  EXPECT_EQ(p.GetParentalSettings(level, held, country), 0u);
  EXPECT_EQ(level, 6u);
  EXPECT_STREQ(held, dvd::kPasswordMask);  // there is one; it never comes out

  EXPECT_EQ(p.SetParentalPassword("4321"), 0u);
  EXPECT_EQ(p.SetParentalLevel(3), 0u);
  EXPECT_EQ(p.GetParentalSettings(level, buffer, country), 0u);
  EXPECT_EQ(level, 3u);
  EXPECT_EQ(p.SetParentalLevel(1), kDvdFail);  // one change per password given
  EXPECT_EQ(p.SetParentalPassword("4321"), 0u);
  EXPECT_EQ(p.SetParentalLevel(8), 0u);  // no limit
  EXPECT_EQ(p.GetParentalSettings(level, buffer, country), 0u);
  EXPECT_EQ(level, 8u);

  // A new password: the right one first, then the new one.
  EXPECT_EQ(p.SetParentalPassword("4321"), 0u);
  EXPECT_EQ(p.SetParentalPassword("4321"), 0u);  // said again: still allows the change
  EXPECT_EQ(p.SetParentalPassword("9999"), 0u);
  EXPECT_EQ(p.SetParentalPassword("4321"), kDvdFail);
  EXPECT_EQ(p.SetParentalPassword("9999"), 0u);
  EXPECT_EQ(p.SetParentalLevel(4), 0u);
}

// The level and the password are kept for the user: a facade made later, with no disc begun,
// answers them and guards the level with the same password.
TEST_F(DvdDiscTest, ParentalSettingsHoldAcrossFacadesAndWithoutADisc) {
  {
    CDvdPilot& p = Begun("4.5");
    ASSERT_EQ(p.SetParentalPassword("4321"), 0u);
    ASSERT_EQ(p.SetParentalPassword("4321"), 0u);
    ASSERT_EQ(p.SetParentalLevel(3), 0u);
    ASSERT_EQ(p.End(), 0u);
    DestroyDvdPilot(pilot_);
    pilot_ = nullptr;
  }
  CDvdPilot* later = CreateDvdPilot(nullptr, video_, video_);
  ASSERT_EQ(later->Init(), 1);
  DWORD level = 0;
  USHORT country = 0;
  char held[16] = {};
  EXPECT_EQ(later->GetParentalSettings(level, held, country), 0u);
  EXPECT_EQ(level, 3u);
  EXPECT_STREQ(held, dvd::kPasswordMask);
  EXPECT_EQ(later->SetParentalLevel(8), kDvdFail);
  EXPECT_EQ(later->SetParentalPassword("4321"), 0u);
  EXPECT_EQ(later->SetParentalLevel(8), 0u);
  EXPECT_EQ(later->GetParentalSettings(level, held, country), 0u);
  EXPECT_EQ(level, 8u);
  DestroyDvdPilot(later);
}

TEST_F(DvdDiscTest, EjectOpensTheNamedDrive) {
  plat::fs::DriveInfo e;
  e.letter = 'E';
  e.kind = plat::fs::DriveKind::Optical;
  e.hostFolder = root() + "/drives/e";
  e.fileSystem = "UDF";
  ASSERT_TRUE(plat::fs::SetDrive(e));
  CDvdPilot& p = Begun(nullptr);
  EXPECT_EQ(p.Play(), 0u);
  EXPECT_EQ(p.GetActiveDrive(), 'D');
  EXPECT_FALSE(p.IsDriveDoorOpen('E'));
  EXPECT_EQ(p.Eject('E'), 0u);
  EXPECT_TRUE(p.IsDriveDoorOpen('E'));
  EXPECT_FALSE(p.IsDriveDoorOpen('D'));
  EXPECT_EQ(p.GetActiveDrive(), 'D');

  EXPECT_EQ(p.Eject(), 0u);
  EXPECT_TRUE(p.IsDriveDoorOpen());
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Stopped);
  EXPECT_EQ(p.End(), 0u);
  EXPECT_EQ(p.Terminate(), 1);
}

TEST_F(DvdDiscTest, PlayFindsTheDiscAndTypeOneSelectsButtonsByKeys) {
  plat::fs::DriveInfo e;
  e.letter = 'E';
  e.kind = plat::fs::DriveKind::Optical;
  e.hostFolder = root() + "/drives/e";
  e.fileSystem = "UDF";
  e.mediaPresent = false;
  ASSERT_TRUE(plat::fs::SetDrive(e));
  CDvdPilot& p = Begun(nullptr);
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Stopped);  // type 1 waits for Play
  EXPECT_EQ(p.SetActiveDrive('E'), 0u);
  EXPECT_EQ(p.Play(), 0u);
  EXPECT_EQ(p.GetActiveDrive(), 'D');
  EXPECT_EQ(p.GetCurrentState(), CAvDeck::DVD_State_Still);
  EXPECT_EQ(p.SelectButton(CAvDeck::DVD_Button_Right), 0u);
  EXPECT_EQ(p.SelectButton(CAvDeck::DVD_Button_Left), 0u);
  EXPECT_EQ(p.SelectButton(CAvDeck::DVDButtons_e(5)), kDvdFail);
  EXPECT_EQ(p.ActivateSelectedButton(), 0u);
  EXPECT_EQ(p.GetTitle(), 1u);
}

TEST_F(DvdDiscTest, PlayWithoutAnyDiscFails) {
  ASSERT_TRUE(plat::fs::RemoveDrive('D'));
  CDvdPilot& p = Begun(nullptr);
  EXPECT_EQ(p.Play(), kDvdFail);
  EXPECT_EQ(p.GetActiveDrive(), 'D');  // no CD/DVD drive at all
}

}  // namespace
