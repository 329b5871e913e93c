// The dubbing to DVD: every medium check result against the dialog answers, with the flags
// and the recording library balanced on every path; the menu title cut on whole CP932
// characters; the end of the source reported to the pane by the copying engine; a stop the
// engine refuses; the free-space warning and the stop when space runs out.
#include <gtest/gtest.h>

#include "app/screens/video/library/lib_rules.h"
#include "app/screens/video/library/tests/lib_fixture.h"
#include "platform/testing/iconv_reference.h"

namespace {

using plat::testing::IconvCp932;

class LibDubbing : public video::testing::LibPaneTest {
 protected:
  void SetUp() override {
    LibPaneTest::SetUp();
    ASSERT_NE(MakeLibPane(), nullptr);
  }
  bool FlagsClear() {
    return !lib_->IsRecording() && !lib_->IsRecordingToDvd() && !lib_->IsDvdRecordMode() && !lib_->IsDubbing();
  }
  bool FlagsSet() {
    return lib_->IsRecording() && lib_->IsRecordingToDvd() && lib_->IsDvdRecordMode() && lib_->IsDubbing();
  }
  // The end of the source, as the copying engine posts it to the pane.
  void SourceEnds() {
    ASSERT_EQ(services_.copyNotify, lib_->m_hWnd);
    PostMessage(services_.copyNotify, WM_AVDECK_PLAYSTATE, kPlayStateStopped, 0);
    Pump();
  }
};

TEST_F(LibDubbing, CheckResultsAgainstAnswersKeepTheRecordingLibraryBalanced) {
  constexpr const char* kCheck = "メディアを確認してください.";
  constexpr const char* kNone = "使えるメディアがありません.";
  constexpr const char* kBlank = "ブランクメディアです.\nメディアをフォーマットしますか?";
  constexpr const char* kFailed = "フォーマットに失敗しました.";
  constexpr const char* kNoCopy = "DVD-VR変換できません.";
  struct Case {
    int check, confirm, answer, format, recheck, copy;
    bool reservations, started;
    std::vector<std::string> messages;
  } cases[] = {
      {-1, 0, 0, 0, 0, 0, true, false, {kCheck}},
      {3, 0, 0, 0, 0, 0, true, false, {kNone}},
      {1, IDCANCEL, 0, 0, 0, 0, true, false, {}},
      {1, IDOK, 0, IDCANCEL, 0, 0, true, false, {kFailed}},
      {1, IDOK, 0, IDOK, 0, 0, true, true, {}},
      {1, IDOK, 0, IDOK, 1, 0, true, false, {kNoCopy}},  // still not writable after the wait
      {1, IDOK, 0, IDOK, 0, 0, false, false, {}},        // no reservation list to reload
      {2, 0, IDNO, 0, 0, 0, true, false, {kBlank}},
      {2, 0, IDYES, IDCANCEL, 0, 0, true, false, {kBlank, kFailed}},
      {2, 0, IDYES, IDOK, 0, 0, true, true, {kBlank}},
      {0, 0, 0, 0, 0, 0, true, true, {}},
      {0, 0, 0, 0, 0, -1, true, false, {kNoCopy}},  // the copy did not start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "check " << c.check << " confirm " << c.confirm << " answer " << c.answer
                                    << " format " << c.format << " recheck " << c.recheck << " copy " << c.copy);
    services_.loads = services_.unloads = services_.copies = 0;
    services_.asked.clear();
    services_.checkAnswer = c.check;
    services_.confirm = c.confirm;
    services_.answer = c.answer;
    services_.format = c.format;
    services_.recheckAnswer = c.recheck;
    services_.copyAnswer = c.copy;
    services_.reservations = c.reservations;
    lib_->StartDubbing(path("rec.mpg"), "番組");
    EXPECT_EQ(services_.asked, c.messages);
    EXPECT_EQ(services_.loads, 1);
    if (!c.started) {
      EXPECT_TRUE(FlagsClear());
      EXPECT_EQ(services_.unloads, 1);
      continue;
    }
    EXPECT_TRUE(FlagsSet());
    EXPECT_EQ(services_.unloads, 0);
    EXPECT_NE(lib_->TimerId(CVideoViewLib::kDiskTimer), 0u);
    EXPECT_EQ(lib_->DiskThreshold(), video::lib::DiskThreshold(5));
    SourceEnds();
    EXPECT_TRUE(FlagsClear());
    EXPECT_EQ(services_.unloads, 1);
    EXPECT_EQ(lib_->TimerId(CVideoViewLib::kDiskTimer), 0u);
  }
}

TEST_F(LibDubbing, NothingWhenTheRecordingLibraryIsRefused) {
  services_.loadAnswer = -1;
  lib_->StartDubbing(path("rec.mpg"), "番組");
  EXPECT_EQ(services_.unloads, 0);
  EXPECT_EQ(services_.copies, 0);
  services_.loadAnswer = 0;
  container_.mainView = FALSE;  // loaded, but there is no main view: unloaded again
  lib_->StartDubbing(path("rec.mpg"), "番組");
  EXPECT_EQ(services_.unloads, 1);
  EXPECT_EQ(services_.copies, 0);
}

// The menu field holds 19 CP932 bytes: a title of up to 18 goes whole, a longer one is cut on
// whole characters within 17 bytes and "…" follows.
TEST_F(LibDubbing, MenuTitlesAreCutOnWholeCharacters) {
  services_.checkType = 1;  // +VR: with menu information
  struct Case {
    std::string title, sent;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},                 // 17 bytes
      {"ABCDEFGHIJKLMNOPあ", "ABCDEFGHIJKLMNOPあ"},               // 18
      {"ABCDEFGHIJKLMNOPQあ", "ABCDEFGHIJKLMNOPQ…"},              // 19
      {"ABCDEFGHIJKLMNOPあい", "ABCDEFGHIJKLMNOP…"},              // 20: あ would end at 18
      {"ABCDEFGHIJKLMNOあいう", "ABCDEFGHIJKLMNOあ…"},            // あ ends at 17
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    services_.menuTitles.clear();
    lib_->StartDubbing(path("rec.mpg"), c.title);
    ASSERT_EQ(services_.menuTitles.size(), 1u);
    EXPECT_EQ(services_.menuTitles[0], IconvCp932(c.sent));
    EXPECT_LE(services_.menuTitles[0].size(), 19u);
    SourceEnds();
    ASSERT_EQ(services_.programTitles.size(), 1u);
    EXPECT_EQ(services_.programTitles.back(), IconvCp932(c.title));  // up to 64 bytes whole
    services_.programTitles.clear();
  }
  services_.menuAnswer = 0;  // refused: nothing starts, nothing stays loaded
  services_.unloads = services_.loads = 0;
  lib_->StartDubbing(path("rec.mpg"), "番組");
  EXPECT_TRUE(FlagsClear());
  EXPECT_EQ(services_.unloads, 1);
}

// A long copy runs while the pane's own player stands still: its Stop button is there and ends it.
TEST_F(LibDubbing, TheStopButtonEndsACopyInProgress) {
  lib_->StartDubbing(path("rec.mpg"), "番組");
  ASSERT_TRUE(FlagsSet());
  lib_->UpdateButtons(0);
  CWnd* stop = lib_->GetControl(CVideoViewLib::kStopCommand);
  ASSERT_TRUE(stop && stop->m_hWnd);
  EXPECT_TRUE(IsWindowEnabled(stop->m_hWnd));
  lib_->SendMessage(WM_COMMAND, CVideoViewLib::kStopCommand, LPARAM(stop->m_hWnd));
  Pump();
  EXPECT_EQ(services_.stops, 1);
  EXPECT_TRUE(FlagsClear());
  EXPECT_EQ(services_.programTitles.size(), 1u);  // the medium's information is written
  EXPECT_FALSE(IsWindowEnabled(stop->m_hWnd));
}

TEST_F(LibDubbing, ARefusedStopStillEndsTheDubbing) {
  lib_->StartDubbing(path("rec.mpg"), "番組");
  ASSERT_TRUE(FlagsSet());
  services_.stopAnswer = -1;
  lib_->Stop(0);
  EXPECT_EQ(services_.stops, 1);
  EXPECT_TRUE(FlagsClear());
  EXPECT_EQ(services_.unloads, 1);
  EXPECT_TRUE(services_.programTitles.empty());  // the medium's information is not written
  EXPECT_EQ(lib_->OnLibraryRequest(4), 1);
  EXPECT_TRUE(services_.errors.empty());  // requests are taken again
}

TEST_F(LibDubbing, RequestsWaitWhileDubbingAndTheCopyStopsWhenSpaceRunsOut) {
  lib_->StartDubbing(path("rec.mpg"), "番組");
  ASSERT_TRUE(FlagsSet());
  lib_->OnLibraryRequest(2);
  lib_->SkipUp();
  EXPECT_EQ(services_.errors.size(), 2u);
  // Below the warning limit the copy goes on; below a minute's copy it is stopped.
  services_.freeBlocks = DWORD(video::lib::DiskThreshold(5) / 2048 - 1);
  lib_->OnDiskTick();
  EXPECT_TRUE(FlagsSet());
  services_.freeBlocks = DWORD(video::lib::kBytesPerRecordingMinute / 2048 - 1);
  lib_->OnDiskTick();
  EXPECT_EQ(services_.stops, 1);
  EXPECT_TRUE(FlagsClear());
  EXPECT_EQ(services_.unloads, 1);
  EXPECT_EQ(services_.locks, 1);
  EXPECT_EQ(services_.mediaBusy, 1);
}

}  // namespace
