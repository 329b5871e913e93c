// The DVD media check after storing a DVD reservation: the answers of the drive and the
// waiting after a format, step by step as the caller's timer drives it.
#include <gtest/gtest.h>

#include <deque>

#include "app/screens/guide/reserve/dvd_media_check.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "platform/framework/message_box.h"

namespace guide {
namespace {

// Each look at the drive takes the next scripted answer from the front of `answers`. `loaded`
// follows the load and unload calls, so a test can see whether the SDK was left loaded when the
// check ended.
class Drive : public testing::FakeRecorder {
 public:
  bool NeedsRecordingSdk() override { return true; }
  int LoadRecordingSdk() override { return loaded = true, 0; }
  int UnloadRecordingSdk() override { return loaded = false, 0; }
  int CheckDvdRecordingDrive(int, int* mediaType) override {
    *mediaType = 2;
    // An exhausted script answers 1 for good. The "never ready" case relies on this: its {2} is
    // used up by the first look, and each later poll reads 1 until kPolls is reached.
    const int a = answers.empty() ? 1 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  bool ConfirmFormat() override { return confirm; }
  bool RunFormat() override { return ++formats, format; }
  std::deque<int> answers;
  bool loaded = false, confirm = true, format = true;
  int formats = 0;
};

TEST(DvdMediaCheck, FormatsThenWaitsUntilTheDriveIsReady) {
  // Begin takes the first answer and the polls take the rest. With {1, 1, 1, 0} the first 1 leads
  // to the format, and the polls then read 1, 1 and 0, so the check ends at the third.
  struct Case {
    const char* what;
    std::deque<int> answers;
    int yesNo;
    bool confirm, format;
    bool waits;
    int polls;  // until the check ends
    const char* message;
  } cases[] = {
      {"ready", {0}, IDYES, true, true, false, 0, ""},
      {"no medium", {-1}, IDYES, true, true, false, 0, "メディアを確認してください."},
      {"unusable", {3}, IDYES, true, true, false, 0, "使えるメディアがありません."},
      {"format, ready at the third look", {1, 1, 1, 0}, IDYES, true, true, true, 3, ""},
      {"format refused", {1}, IDYES, false, true, false, 0, ""},
      {"format failed", {1}, IDYES, true, false, false, 0, "フォーマットに失敗しました."},
      {"blank, formatted, never ready", {2}, IDYES, true, true, true, DvdMediaCheck::kPolls,
       "ブランクメディアです.\nメディアをフォーマットしますか?"},
      {"blank, left alone", {2}, IDNO, true, true, false, 0, "ブランクメディアです.\nメディアをフォーマットしますか?"},
  };
  for (const Case& c : cases) {
    Drive drive;
    drive.answers = c.answers;
    drive.confirm = c.confirm;
    drive.format = c.format;
    std::string shown;
    // The last text shown is kept for comparison with the expected message, and an empty string
    // means that no box came up. The returned `yesNo` matters to the blank medium question.
    DvdMediaCheck check(drive, 4, [&](const std::string& text, const char* caption, UINT) {
      shown = text;
      EXPECT_STREQ(caption, "DVDのフォーマット");
      return c.yesNo;
    });
    EXPECT_EQ(check.Begin(), c.waits) << c.what;
    // This counter only bounds the loop, so a check that never ends fails the test instead of
    // hanging it. The number compared with the case is the check's own polls().
    int polls = 0;
    while (c.waits && check.Poll()) ASSERT_LT(++polls, 100) << c.what;
    if (c.waits) {
      EXPECT_EQ(check.polls(), c.polls) << c.what;
    }
    EXPECT_EQ(shown, c.message) << c.what;
    // Every way out has to leave the SDK unloaded: ready at once, refused, failed or out of polls.
    EXPECT_FALSE(drive.loaded) << c.what;
  }
}

}  // namespace
}  // namespace guide
