// The chapter list page: its rows for a DVD and for an audio CD in the pane's drive, the
// current chapter's row, a click that plays a row, and a refill that leaves a playing CD on
// its track.
#include <gtest/gtest.h>

#include "app/screens/video/dvd/chapter_list_dlg.h"
#include "app/screens/video/dvd/dvd_rules.h"
#include "app/screens/video/pane/tests/pane_fixture.h"
#include "platform/base/text.h"
#include "platform/fs/drives.h"

namespace {

class FakeSource : public video::CChapterSource {
 public:
  int count = 0, chapter = 0, state = 1;
  char drive = 'D';
  BOOL cdFlag = FALSE;
  std::vector<int> selected;
  int GetDvdChapterCount() const override { return count; }
  int GetDvdChapter() const override { return chapter; }
  char GetDvdActiveDrive() const override { return drive; }
  int SelectNumber(int n) override {
    selected.push_back(n);
    return 0;
  }
  void SetAudioCdFlag(BOOL on) override { cdFlag = on; }
  int DvdPaneState() const override { return state; }
};

class ChapterListTest : public video::testing::PaneTest {
 protected:
  void MakePage() {
    page_ = std::make_unique<CChapterListDlg>(CWnd::FromHandle(containerWnd_), &source_);
    ASSERT_TRUE(page_->Create());
    page_->MoveWindow(CRect(0, 0, 300, 400));
    page_->ShowWindow(SW_SHOW);
    Pump();
  }
  void AudioCdIn(char letter) {
    plat::fs::DriveInfo cd;
    cd.letter = letter;
    cd.kind = plat::fs::DriveKind::Optical;
    cd.hostFolder = path("cd");
    cd.fileSystem = "CDFS";
    cd.label = "Audio CD";
    ASSERT_TRUE(plat::fs::SetDrive(cd));
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> v;
    for (int i = 0; i < page_->GetList()->GetItemCount(); ++i) v.push_back(page_->GetList()->GetItemText(i, 0));
    return v;
  }
  void TearDown() override {
    if (page_ && page_->m_hWnd) page_->DestroyWindow();
    page_.reset();
    PaneTest::TearDown();
  }

  FakeSource source_;
  std::unique_ptr<CChapterListDlg> page_;
};

TEST_F(ChapterListTest, DvdChaptersAreNumberedRowsAndTheCurrentOneIsSelected) {
  source_.count = 12;
  source_.chapter = 11;
  MakePage();
  page_->Refresh();
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "001  ＜チャプタ１＞");
  EXPECT_EQ(rows[11], "012  ＜チャプタ１２＞");
  EXPECT_EQ(page_->GetList()->GetNextItem(-1, LVNI_SELECTED), 10);
  EXPECT_FALSE(source_.cdFlag);
  EXPECT_TRUE(source_.selected.empty());

  // A click on a row plays it; a click below the rows plays nothing.
  CRect r;
  page_->GetList()->GetItemRect(2, &r, LVIR_BOUNDS);
  page_->GetList()->ClientToScreen(&r);
  Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  Pump();
  EXPECT_EQ(source_.selected, std::vector<int>{3});

  source_.count = -1;
  page_->Refill();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(ChapterListTest, AnAudioCdListsTracksAndARefillLeavesAPlayingCdOnItsTrack) {
  AudioCdIn('E');
  source_.drive = 'E';
  source_.count = 3;
  source_.state = 1;  // stopped: the refill starts track 1
  MakePage();
  page_->Refill();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"001  ＜トラック１＞", "002  ＜トラック２＞", "003  ＜トラック３＞"}));
  EXPECT_TRUE(source_.cdFlag);
  EXPECT_EQ(source_.selected, std::vector<int>{1});

  // Playing, paused, winding: a refill (a title change, a refresh of the list) leaves the
  // track playing.
  for (int state : {2, 3, 4, 5}) {
    source_.selected.clear();
    source_.state = state;
    page_->Refresh();
    EXPECT_TRUE(source_.selected.empty()) << state;
    EXPECT_EQ(Rows().size(), 3u);
  }

  // The CD in another drive than the pane's: chapters, no flag.
  source_.drive = 'D';
  source_.state = 1;
  source_.selected.clear();
  page_->Refill();
  EXPECT_EQ(Rows()[0], "001  ＜チャプタ１＞");
  EXPECT_FALSE(source_.cdFlag);
  EXPECT_TRUE(source_.selected.empty());
}

TEST(ChapterRows, FullWidthDigitsAreCp932sFullWidthDigits) {
  EXPECT_EQ(plat::Utf8ToCp932(video::dvd::FullWidthDigits(1234567890)),
            "\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58\x82\x4F");
  EXPECT_EQ(video::dvd::ChapterRowText(7, false), "007  ＜チャプタ７＞");
  EXPECT_EQ(video::dvd::ChapterRowText(123, true), "123  ＜トラック１２３＞");
}

}  // namespace
