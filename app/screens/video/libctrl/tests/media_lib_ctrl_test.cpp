/*
 * Drives the recording link from its start notice to its stop notice and checks what reaches the
 * media library. A fake library registers itself for as long as it lives, while the fixture
 * supplies the channel table, the programme files and a recording folder. The tests read the filed
 * requests after NotifyRecStop. The use count in `catalogue` is shared by the links, so several
 * tests also check that it falls back once a link is done. Where both exist, the library is
 * declared before the link, so the link is destroyed while the library is still registered.
 */
#include "app/screens/video/libctrl/media_lib_ctrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/screens/video/libctrl/tests/epg_folder_fixture.h"
#include "app/screens/library/catalogue/tests/media_lib_stub.h"
#include "platform/testing/iconv_reference.h"

namespace video {
namespace {

using catalogue::CNewContentRequest;

using plat::testing::IconvCp932;

// The library as the link sees it: counts connections and keeps what it was asked to file.
class FakeLibrary : public catalogue::testing::MediaLibStub {
 public:
  // Registering here makes this object the library the links find; the destructor withdraws it, so
  // each round of a loop below starts with empty lists.
  FakeLibrary() { catalogue::RegisterMediaLib(this); }
  ~FakeLibrary() override { catalogue::UnregisterMediaLib(this); }
  int Connect(HWND owner, DWORD) override {
    owners.push_back(owner);
    return 1;
  }
  // Keeps a copy, so the tests can read the request after the notice has returned.
  void RegistoryNewContent(const CNewContentRequest* request) override { filed.push_back(*request); }
  const char* GetPlayFileName() override { return "C:\\Rec\\a.mpg"; }
  const char* GetPlayTitle() override { return "a"; }

  std::vector<HWND> owners;
  std::vector<CNewContentRequest> filed;
};

// The handle is a bare number to compare owners by; no window stands behind it.
HWND Window(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

class MediaLibCtrlTest : public testing::EpgFolderTest {
 protected:
  void SetUp() override {
    EpgFolderTest::SetUp();
    rec_ = path("Rec");
    std::filesystem::create_directories(rec_);
  }
  void File(const std::string& name, std::size_t size) {
    plat::testing::WriteFile(rec_ + "/" + name, std::string(size, 'x'));
  }
  std::string rec_;
};

// A second Open on the same link must not add a user, or the single Close would leave the count at
// 1. The last Open has no matching Close on purpose: leaving the scope makes the destructor
// release it.
TEST_F(MediaLibCtrlTest, TheLinkCountsOneUserHoweverOftenItIsOpened) {
  FakeLibrary library;
  {
    CMediaLibCtrl link;
    EXPECT_EQ(link.Close(), 1);  // nothing held
    EXPECT_EQ(link.Open(Window(1), 0), 1);
    EXPECT_EQ(link.Open(Window(1), 0), 1);
    EXPECT_EQ(catalogue::MediaLibUseCount(), 1);
    EXPECT_EQ(link.Close(), 1);
    EXPECT_EQ(catalogue::MediaLibUseCount(), 0);
    EXPECT_FALSE(link.IsOpen());
    link.Open(Window(1), 0);
  }
  EXPECT_EQ(catalogue::MediaLibUseCount(), 0);  // the destructor gave it back
}

// No library is registered here. The recording file does exist, so a missing file cannot be the
// reason that nothing is filed, and the stop notice must still end the recording state.
TEST_F(MediaLibCtrlTest, WithoutALibraryOpenFailsAndTheStopNoticeFilesNothing) {
  CMediaLibCtrl link;
  EXPECT_EQ(link.Open(Window(1), 0), 0);
  File("20261217-0600-04-01.mpg", 100);
  link.NotifyRecStart(rec_, "20261217-0600-04-01.mpg", "", plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, 0, 0, 4, 0,
                      1, 0);
  link.NotifyRecStop(plat::MakeSystemTime(2026, 12, 17, 6, 30));
  EXPECT_FALSE(link.IsRecording());
}

TEST_F(MediaLibCtrlTest, TheStopNoticeLeavesTheLibrarysNoticesWithTheirOwner) {
  FakeLibrary library;
  CMediaLibCtrl view;  // the video view's link, open with the view as owner
  ASSERT_EQ(view.Open(Window(7), 0), 1);
  // This link is never opened by the test, yet its stop notice files a request. The owner list
  // must still hold just window 7: a second Connect would redirect the library's notices away from
  // the view. The count of 1 afterwards is the view's own use.
  CMediaLibCtrl pane;  // a TV pane's link reports its recording
  File("20261217-0600-04-01.mpg", 100);
  pane.NotifyRecStart(rec_ + "/", "20261217-0600-04-01.mpg", "", plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, 0, 0,
                      4, 0, 1, 0);
  pane.NotifyRecStop(plat::MakeSystemTime(2026, 12, 17, 6, 30));
  ASSERT_EQ(library.filed.size(), 1u);
  EXPECT_EQ(library.owners, std::vector<HWND>{Window(7)});
  EXPECT_EQ(catalogue::MediaLibUseCount(), 1);
  view.Close();
  EXPECT_EQ(catalogue::MediaLibUseCount(), 0);
}

// A name with an extension must match whole but not in case, and the spelling on disk is returned:
// "v1.mpg" finds "v1.MPG". One byte is enough there, while "REC", which has no extension, is
// refused at 4096 bytes and taken at 4097. Empty files, folders, longer names and an empty given
// name yield nothing.
TEST_F(MediaLibCtrlTest, OnlyThisRecordingsFilesAreCollected) {
  struct Case {
    const char* given;
    std::map<std::string, std::size_t> files;  // size SIZE_MAX: a folder
    std::vector<std::string> taken;
  } cases[] = {
      {"20261217-0600-04-01.mpg",
       {{"20261217-0600-04-01.mpg", 100},
        {"20261217-0600-04-01.mpg.old", 100},
        {"20261217-0600-04-01.mpg2", 9000},
        {"20261217-0600-04-01.MTV", 100}},
       {"20261217-0600-04-01.mpg"}},
      {"20261217-0600-04-01.mpg", {{"20261217-0600-04-01.mpg", 0}}, {}},
      {"20261217-0600-04-01.mpg", {{"20261217-0600-04-01.mpg", SIZE_MAX}}, {}},
      {"20261217-0600-v1.mpg", {{"20261217-0600-v1.MPG", 1}}, {"20261217-0600-v1.MPG"}},
      {"REC", {{"REC", 4096}, {"REC1", 9000}}, {}},
      {"REC", {{"REC", 4097}}, {"REC"}},
      {"", {{"REC", 9000}}, {}},
  };
  for (const auto& c : cases) {
    // Empties the folder, since files left from the previous case could be collected in this one.
    std::filesystem::remove_all(rec_);
    std::filesystem::create_directories(rec_);
    for (const auto& [name, size] : c.files) {
      if (size == SIZE_MAX) {
        std::filesystem::create_directories(rec_ + "/" + name);
        // The file inside makes the folder non-empty, so it must be skipped for being a folder and
        // not for lacking content.
        plat::testing::WriteFile(rec_ + "/" + name + "/inside", "x");
      } else {
        File(name, size);
      }
    }
    std::vector<std::string> expected;
    for (const auto& name : c.taken) expected.push_back(rec_ + "/" + name);
    EXPECT_EQ(CollectRecordingFiles(rec_, c.given), expected) << c.given;

    FakeLibrary library;
    CMediaLibCtrl link;
    link.NotifyRecStart(rec_, c.given, "", plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, 0, 0, 4, 0, 1, 0);
    link.NotifyRecStop(plat::MakeSystemTime(2026, 12, 17, 6, 30));
    // With no file collected the link files no request at all, not one with an empty list.
    ASSERT_EQ(library.filed.size(), c.taken.empty() ? 0u : 1u) << c.given;
    if (!c.taken.empty()) {
      EXPECT_EQ(library.filed[0].files, expected);
    }
    // The link is still alive here, so the stop notice itself must have given back the use it
    // took.
    EXPECT_EQ(catalogue::MediaLibUseCount(), 0);
  }
}

// The numbers passed to NotifyRecStart differ from each other, so two swapped arguments would show
// up in the request. The programme's title replaces the reservation's name, and the detail text is
// found through id 5, which both records carry.
TEST_F(MediaLibCtrlTest, TheRequestCarriesTheProgrammeAndTheStartValuesInOrder) {
  Station("0031", "261217", "日本テレビ",
          {{"0600", "0700", 5, 'C', '2', "朝の番組<PP山田;ﾔﾏﾀﾞ PP><PP佐藤;ｻﾄｳ PP>"}}, {{5, "今日の詳細"}});
  File("20261217-0600-04-01.mpg", 100);
  FakeLibrary library;
  CMediaLibCtrl link;
  const SYSTEMTIME start = plat::MakeSystemTime(2026, 12, 17, 6, 0, 15);
  const SYSTEMTIME stop = plat::MakeSystemTime(2026, 12, 17, 6, 45, 30);
  link.NotifyRecStart(rec_, "20261217-0600-04-01.mpg", "予約の題", start, 2, 1765000000, 7, 4, 6, 3, 0);
  EXPECT_TRUE(link.IsRecording());
  link.NotifyRecStop(stop);
  EXPECT_FALSE(link.IsRecording());
  ASSERT_EQ(library.filed.size(), 1u);
  const CNewContentRequest& r = library.filed[0];
  EXPECT_EQ(r.channel, 4);
  EXPECT_EQ(r.quality, 3);  // 6 mod 4 + 1
  EXPECT_EQ(r.creatorVersion, 3);
  EXPECT_EQ(r.genreCode, ('C' << 8) | '2');
  EXPECT_EQ(r.start, catalogue::CatalogDate::FromParts(2026, 12, 17, 6, 0, 15));
  // The end is the time of the stop notice, 06:45:30, and not the programme's end at 07:00.
  EXPECT_EQ(r.end, catalogue::CatalogDate::FromParts(2026, 12, 17, 6, 45, 30));
  // Of each PP mark the title keeps the name before the semicolon and drops the reading after it.
  // The same names go to text2, each followed by three spaces.
  EXPECT_EQ(r.title, "朝の番組山田佐藤");
  EXPECT_EQ(r.text1, "");
  EXPECT_EQ(r.text2, "山田   佐藤   ");
  EXPECT_EQ(r.text3, "今日の詳細");
  EXPECT_EQ(r.thumbnailFolder, "");
  EXPECT_EQ(r.channelName, "日本テレビ");
  EXPECT_EQ(r.files, std::vector<std::string>{rec_ + "/20261217-0600-04-01.mpg"});
  EXPECT_EQ(r.renewalGroup, 2);
  EXPECT_EQ(r.renewalMark, 1765000000);
  EXPECT_EQ(r.expiryDays, 7);
}

// Code 0x40001 is filed as channel 13 and 0x50001 as 14, while 6 stays 6. No programme file is
// written, so the channel name stays empty even for 6, which has a record in the fixture's table.
// A content name wins over the label.
TEST_F(MediaLibCtrlTest, InputsAndUnknownProgrammesGetTheChannelLabelOrTheContentName) {
  struct Case {
    int channelCode;
    const char* content;
    std::string title;
    int channel;
  } cases[] = {
      {0x40001, "", "Video-IN 2026年12月17日 06時00分", 13},
      {0x50001, "", "S-Video  2026年12月17日 06時00分", 14},
      {6, "", "6チャンネル  2026年12月17日 06時00分", 6},
      {6, "予約の題", "予約の題", 6},
  };
  File("R.mpg", 10);
  for (const auto& c : cases) {
    FakeLibrary library;
    CMediaLibCtrl link;
    link.NotifyRecStart(rec_, "R.mpg", c.content, plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, 0, 0, c.channelCode,
                        0, 1, 0);
    link.NotifyRecStop(plat::MakeSystemTime(2026, 12, 17, 7, 0));
    ASSERT_EQ(library.filed.size(), 1u);
    EXPECT_EQ(library.filed[0].title, c.title);
    EXPECT_EQ(library.filed[0].channel, c.channel);
    EXPECT_EQ(library.filed[0].channelName, "");
  }
}

// A programme the guide lists without a title: the reservation's name is what the user
// chose, so it stays; only without one does the channel label stand in.
TEST_F(MediaLibCtrlTest, AProgrammeWithoutTitleKeepsTheReservationsName) {
  Station("0031", "261217", "日本テレビ", {{"0600", "0700", 5, 'C', '2', "<!--未定--!>"}});  // shows nothing
  File("R.mpg", 10);
  struct Case {
    const char* content;
    std::string title;
  } const cases[] = {
      {"予約の題", "予約の題"},
      {"", "4チャンネル  2026年12月17日 06時00分"},
  };
  for (const auto& c : cases) {
    FakeLibrary library;
    CMediaLibCtrl link;
    link.NotifyRecStart(rec_, "R.mpg", c.content, plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, 0, 0, 4, 0, 1, 0);
    link.NotifyRecStop(plat::MakeSystemTime(2026, 12, 17, 7, 0));
    ASSERT_EQ(library.filed.size(), 1u);
    EXPECT_EQ(library.filed[0].title, c.title) << c.content;
    EXPECT_EQ(library.filed[0].channelName, "日本テレビ");  // the programme was found
    std::string title = c.content;
    // The title goes in as the reservation's name and comes back as the answer. GetEPG returns 1
    // because a programme was found, even though that programme supplies no title.
    EXPECT_EQ(link.GetEPG(4, plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, title), 1);
    EXPECT_EQ(title, c.title) << c.content;
  }
}

// The limit counts CP932 bytes, not UTF-8 bytes. One single-byte character and 124 double-byte
// ones make 249, and the next would need byte 251, so it is dropped whole. Without the leading
// single byte, 125 double-byte characters fill exactly 250.
TEST_F(MediaLibCtrlTest, LongTitlesAreCutAt250BytesOnWholeCharacters) {
  struct Case {
    std::string title;
    std::size_t bytes;  // CP932 bytes kept
  } cases[] = {
      {"a" + std::string(250, 'b'), 250},
      {"a" + [] { std::string s; for (int i = 0; i < 130; ++i) s += "あ"; return s; }(), 249},
      {[] { std::string s; for (int i = 0; i < 130; ++i) s += "あ"; return s; }(), 250},
      {"ｱ" + [] { std::string s; for (int i = 0; i < 130; ++i) s += "漢"; return s; }(), 249},
  };
  File("R.mpg", 10);
  for (const auto& c : cases) {
    // Each round overwrites the same programme file, so a title left over from the previous round
    // would fail the checks below.
    Station("0031", "261217", "日本テレビ", {{"0600", "0700", 1, 'B', '0', c.title}});
    FakeLibrary library;
    CMediaLibCtrl link;
    link.NotifyRecStart(rec_, "R.mpg", "", plat::MakeSystemTime(2026, 12, 17, 6, 0), 0, 0, 0, 4, 0, 1, 0);
    link.NotifyRecStop(plat::MakeSystemTime(2026, 12, 17, 7, 0));
    ASSERT_EQ(library.filed.size(), 1u);
    const std::string cut = IconvCp932(library.filed[0].title);
    EXPECT_EQ(cut.size(), c.bytes);
    // The kept bytes must be a true prefix of the full title, which a length check alone would not
    // prove.
    EXPECT_EQ(IconvCp932(c.title).substr(0, cut.size()), cut);
    std::string title;
    // Asks for 06:30, another time within the same programme: GetEPG must cut the title just as
    // the filed request does.
    EXPECT_EQ(link.GetEPG(4, plat::MakeSystemTime(2026, 12, 17, 6, 30), 0, title), 1);
    EXPECT_EQ(title, library.filed[0].title);
  }
}

}  // namespace
}  // namespace video
