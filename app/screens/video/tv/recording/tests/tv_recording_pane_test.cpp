// Recording through the TV pane over the real engine stand-in, the media clock moved by hand:
// a one-touch recording read back by ffprobe and filed in the library, the programme-end
// toggle, continuations (reserved and from a direct DVD recording), a start and a stop the
// engine refuses, and the stop before the disk is full.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>

#include "app/screens/guide/model/epg_folders.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/catalogue/tests/media_lib_stub.h"
#include "app/screens/library/catalogue/new_content.h"
#include "include/mtmkmtv.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/tv/tests/fake_tv_services.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/fs/drives.h"
#include "platform/media/clock.h"
#include "platform/registry/registry.h"
#include "tools/epggen/epg_writer.h"

namespace {

using catalogue::CNewContentRequest;

// Gives back what the command prints on its standard output. The exit status is dropped and a
// failed popen gives an empty string, so callers have to judge by the text.
std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  return out;
}

using FakeServices = video::testing::FakeTvServices;

// The library as the link sees it: keeps what it was asked to file, and files it in a
// recordings catalogue when given one.
class FakeLibrary : public catalogue::testing::MediaLibStub {
 public:
  // The object registers itself for its whole life; the destructor takes it out again so that no
  // later test reaches a dead library.
  FakeLibrary() { catalogue::RegisterMediaLib(this); }
  ~FakeLibrary() override { catalogue::UnregisterMediaLib(this); }
  void RegistoryNewContent(const CNewContentRequest* request) override {
    // Stored as a copy, so the tests can look at the request after the call has ended.
    filed.push_back(*request);
    if (recordings != nullptr) catalogue::FileNewContent(*recordings, *request);
  }
  std::vector<CNewContentRequest> filed;
  // Not owned. While it is null, requests are only collected in `filed`.
  catalogue::CLibraryCatalog* recordings = nullptr;
};

// Two clocks are set by hand and do not move each other. The media clock, moved by Advance, gives
// the length of a recording; the wall clock, set by SetClock, gives file names, library dates and
// the programme's end. A test can therefore jump 50 minutes ahead on the wall clock and still
// expect a file of three seconds. Recorded files are reached twice: as C:\Rec in settings and
// library, and as `rec_` on the host.
class TvRecordingTest : public video::testing::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    media::SetTestClockMs(5'000'000);
    SetClock(2026, 12, 17, 6, 10, 0);
    // The install path must be in the registry before the program below runs, and the channel
    // table is loaded only after that run has succeeded.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, chtable::kChannelKey, "Install Path", "C:\\Pellatune"), 0);
    ASSERT_EQ(std::system((BuildDir() + "/bin/Pellatune").c_str()), 0);
    services_.channels.Load(chtable::GetChannelTablePath());
    ASSERT_GE(services_.channels.GetCount(), 1u);
    rec_ = path("drives/c/Rec");
    std::filesystem::create_directories(rec_);
    std::filesystem::create_directories(path("drives/c/TS"));
    Machine("m_VCRRecFileDir", "C:\\Rec");
    Machine("m_VCRPlayBufferDir", "C:\\TS");
  }
  void TearDown() override {
    // The mount over the record folder goes before the base class tears down. It is detached
    // lazily, so a file still open there does not make the unmount fail.
    if (mounted_) ::umount2(rec_.c_str(), MNT_DETACH);
    PaneTest::TearDown();
    // Both test clocks outlive the fixture object, so they are handed back here; otherwise the
    // next test would start at this one's time.
    media::SetTestClockMs(std::nullopt);
    plat::SetTestClock(std::nullopt);
  }
  static void SetClock(int y, int mo, int d, int h, int mi, int s) {
    plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(y, mo, d, h, mi, s)));
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
  // and fails at a later check. The same goes for the other helpers here that use ASSERT.
  static void Machine(const char* name, const std::string& value) {
    ASSERT_TRUE(settings::SetRegString(settings::kMachineKey, name, value));
  }
  static void Machine(const char* name, DWORD value) {
    ASSERT_TRUE(settings::SetRegDword(settings::kMachineKey, name, value));
  }
  // The EPG data folder with one programme on the pane's channel from 06:00 to 07:00.
  void Programme(int channel, const std::string& title) {
    // The date and hours are fixed, so the programme is found only while the wall clock stands on
    // 17 December 2026 between 06:00 and 07:00. Call this after StartLive when passing `channel_`,
    // which is 0 until then.
    const std::string epg = path("EPG") + "/";
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, guide::kEpgKey, "EPG data", epg), ERROR_SUCCESS);
    const chtable::ChannelTableEntry* entry = nullptr;
    for (const auto& e : services_.channels.Entries())
      if (e.number == channel) entry = &e;
    ASSERT_NE(entry, nullptr);
    char code[8];
    // The file name is the entry's `extra` value in four digits followed by the date: 12 would
    // give "0012261217". Both files share this base, and the detail file's entry 1 goes with
    // programme number 1.
    std::snprintf(code, sizeof code, "%04d", entry->extra);
    const std::string base = epg + code + "261217";
    plat::testing::WriteFile(base + ".ept", epggen::EncodeEpgFile(
                                                epggen::ProgramFile("261217", entry->name,
                                                                    {{"0600", "0700", 1, 'B', '0', title}}),
                                                0, true, true));
    plat::testing::WriteFile(base + ".ep1",
                             epggen::EncodeEpgFile(epggen::DetailFile(entry->name, {{1, "詳細"}}), 4, true, true));
  }
  // The DVD recorder E: with direct recording to DVD preferred.
  void DvdRecorder() {
    std::filesystem::create_directories(path("drives/e"));
    plat::fs::DriveInfo dvd;
    dvd.letter = 'E';
    dvd.kind = plat::fs::DriveKind::Optical;
    dvd.hostFolder = path("drives/e");
    dvd.fileSystem = "UDF";
    ASSERT_TRUE(plat::fs::SetDrive(dvd));
    // Number 4 is the letter E counted from A as 0, so it has to agree with the drive defined
    // above.
    Machine("m_VCRRecFileDrv3", 4);
    Machine("m_RecVrRec", 1);
  }
  // Brings up a pane that shows live TV on channel 4. Settings a test changes are written before
  // this call. The container, services and engine index are handed over before Create, and
  // `services_.engine` is filled in before messages are pumped, so nothing handled in the pump
  // meets a half-connected pane.
  void StartLive() {
    auto* pane = fw::Adopt(std::make_unique<CVideoViewTV>());
    pane->SetContainer(&container_);
    pane->SetTvServices(&services_);
    pane->SetEngineIndex(0);
    ASSERT_TRUE(pane->Create(WS_VISIBLE, {0, 0, 640, 460}, CWnd::FromHandle(containerWnd_), 100));
    pane->SetViewKind(1);
    pane->SetActive(TRUE);
    container_.current = pane;
    pane_ = tv_ = pane;
    services_.engine = tv_->GetEngine();
    Pump();
    tv_->SetInUse(true);
    // The engine gets a second of media time before it is asked whether it shows live TV.
    Advance(1000);
    ASSERT_TRUE(tv_->GetEngine()->TV_IsWatchingTV());
    ASSERT_EQ(tv_->SelectChannel(4), 1);
    Advance(500);
    channel_ = int(tv_->GetChannelNumber());
    ASSERT_EQ(channel_, 4);
  }
  // Moves the media clock in steps of 500 ms and lets the engine work after each, so it never sees
  // one large jump. A value that is no multiple of 500 is rounded up: 700 moves 1000 ms. Window
  // messages are handled once, at the end.
  void Advance(int ms) {
    for (int done = 0; done < ms; done += 500) {
      media::AdvanceTestClockMs(500);
      tv_->GetEngine()->Pump();
    }
    Pump();
  }
  void Send(UINT message, WPARAM wp, LPARAM lp) { ::SendMessage(tv_->m_hWnd, message, wp, lp); }
  std::string Name(const char* time) const {
    char text[64];
    // With channel 4, "20261217-0610" becomes "20261217-0610-04-01.mpg"; the fixed 01 goes with
    // the view kind 1 set in StartLive.
    std::snprintf(text, sizeof text, "%s-%02d-01.mpg", time, channel_);
    return text;
  }
  double Duration(const std::string& file) {
    const std::string d = Shell("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "'");
    // When ffprobe prints nothing the result is -1, which no expected length comes near, so a
    // missing or unreadable file fails the check.
    return d.empty() ? -1 : std::stod(d);
  }

  FakeServices services_;
  FakeLibrary library_;
  CVideoViewTV* tv_ = nullptr;
  int channel_ = 0;
  std::string rec_;
  // Set by the tests that mount a small file system over `rec_`, so that TearDown knows to unmount
  // it.
  bool mounted_ = false;
};

TEST_F(TvRecordingTest, OneTouchRecordingIsAnMpeg2FileFiledInTheLibraryAndEndsWithItsProgramme) {
  StartLive();
  Programme(channel_, "朝のニュース");
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording());
  const std::string name = Name("20261217-0610");
  EXPECT_TRUE(std::filesystem::exists(rec_ + "/" + name));
  // A timer that is not running reads as 0, so a non-zero value shows that the free-space watch
  // has begun with the recording.
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kDiskSpaceTimer), 0u);
  Advance(3000);

  // The button toggles the stop at the programme's end (07:00) and back.
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  EXPECT_EQ(tv_->RecordButtonMode(), 2);
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kProgrammeEndTimer), 0u);
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  EXPECT_EQ(tv_->RecordButtonMode(), 1);
  EXPECT_EQ(tv_->TimerOf(CVideoViewTV::kProgrammeEndTimer), 0u);
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_EQ(tv_->RecordButtonMode(), 2);
  // One second before the end the timer message must change nothing; at 07:00:00 exactly the same
  // message stops the recording.
  SetClock(2026, 12, 17, 6, 59, 59);
  Send(WM_TIMER, CVideoViewTV::kProgrammeEndTimer, 0);
  EXPECT_TRUE(tv_->IsRecording());
  SetClock(2026, 12, 17, 7, 0, 0);
  Send(WM_TIMER, CVideoViewTV::kProgrammeEndTimer, 0);
  Pump();
  EXPECT_FALSE(tv_->IsRecording());
  EXPECT_EQ(tv_->TimerOf(CVideoViewTV::kDiskSpaceTimer), 0u);
  EXPECT_TRUE(tv_->GetEngine()->TV_IsWatchingTV());  // live TV again

  const std::string file = rec_ + "/" + name;
  const std::string probe = Shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + file + "'");
  EXPECT_NE(probe.find("mpeg2video"), std::string::npos) << probe;
  // Only the single Advance(3000) moved the media clock while recording, so the file is three
  // seconds long although the wall clock went from 06:10 to 07:00.
  EXPECT_NEAR(Duration(file), 3.0, 0.1);
  ASSERT_EQ(library_.filed.size(), 1u);
  const CNewContentRequest& r = library_.filed[0];
  EXPECT_EQ(r.files, std::vector<std::string>{"C:\\Rec\\" + name});
  EXPECT_EQ(r.title, "朝のニュース");
  EXPECT_EQ(r.channel, channel_);
  EXPECT_EQ(r.quality, 1);
  EXPECT_EQ(r.start, catalogue::CatalogDate::FromParts(2026, 12, 17, 6, 10, 0));
  // The library's end time follows the wall clock at the stop, not the length of the file.
  EXPECT_EQ(r.end, catalogue::CatalogDate::FromParts(2026, 12, 17, 7, 0, 0));
  // Whoever used the library during the filing must have let go of it by now.
  EXPECT_EQ(catalogue::MediaLibUseCount(), 0);
}

TEST_F(TvRecordingTest, AFinishedRecordingIsFoundInTheCatalogueWithItsSideFiles) {
  catalogue::CLibraryCatalog recordings;
  recordings.SetFolders(path("work"), path("program"));
  ASSERT_TRUE(recordings.Open(path("rec.cat"), 0));
  // From here on each request is filed in this catalogue as well as collected; it has to be open
  // before the recording ends.
  library_.recordings = &recordings;
  StartLive();
  Programme(channel_, "朝のニュース");
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording());
  Advance(2000);
  // The media clock has run for two seconds, so there are pictures to file. Pump then handles what
  // the stop has posted, before the catalogue is read.
  tv_->Stop(0);
  Pump();
  ASSERT_FALSE(tv_->IsRecording());
  const std::string name = Name("20261217-0610");
  EXPECT_NE(Shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + rec_ + "/" + name + "'")
                .find("mpeg2video"),
            std::string::npos);

  // The content below the category "Rec" of the local disk, unwatched, with its file.
  ASSERT_EQ(recordings.Contents().size(), 1u);
  const catalogue::CCatalogContent& c = recordings.Contents()[0];
  EXPECT_EQ(c.title, "朝のニュース");
  EXPECT_EQ(c.fileName, name);
  EXPECT_EQ(c.unwatched, 1);
  EXPECT_EQ(c.start, catalogue::CatalogDate::FromParts(2026, 12, 17, 6, 10, 0));
  std::string driveName, folderName;
  int kind = 0;
  EXPECT_GE(recordings.LocateFolder("C:\\Rec", &driveName, &folderName, &kind), 0);
  EXPECT_EQ(folderName, "Rec");
  const auto files = recordings.GetContentFiles(c.key);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].folder + "\\" + files[0].fileName, "C:\\Rec\\" + name);

  // The side files: the stream's header and the programme text.
  const std::string base = rec_ + "/" + name.substr(0, name.size() - 4);
  // The base is the recording's name without its four characters ".mpg"; the side file lies next
  // to it in the same folder.
  EXPECT_TRUE(std::filesystem::exists(base + ".MTV"));
  MtvEpgInfo2 epg = {};
  // The reader takes a CP932 path in the drive-letter form, and its title field is CP932 too,
  // hence the conversions both ways.
  ASSERT_EQ(MTMKMTV_ReadEpgFile2(plat::Utf8ToCp932("C:\\Rec\\" + name).c_str(), &epg), 1);
  EXPECT_EQ(plat::LoadCp932Field(epg.info.title, sizeof epg.info.title), "朝のニュース");
  EXPECT_STREQ(epg.info.startTime, "2026:12:17:06:10");
  EXPECT_EQ(epg.info.channel, channel_);
}

TEST_F(TvRecordingTest, AContinuedReservedRecordingKeepsItsFolderAndLibraryValues) {
  StartLive();
  const SYSTEMTIME start = plat::MakeSystemTime(2026, 12, 17, 6, 10, 0);
  const SYSTEMTIME end = plat::MakeSystemTime(2026, 12, 17, 7, 0, 0);
  // The folder name, 2, 1765000000 and 7 are the values each of the three files must still carry
  // in the library: sub-folder, renewal group, renewal mark and days to expiry.
  tv_->StartRecording(Name("20261217-0610"), "予約の題", start, end, channel_, 0, 1, "ドラマ", 2, 1765000000, 7, 1);
  ASSERT_TRUE(tv_->IsRecording());
  Advance(2000);
  // The wall clock is set before each request for a new file because the continuation takes its
  // name from it: 06:20:05 becomes "062005". The first name was given by the caller and goes only
  // to the minute.
  SetClock(2026, 12, 17, 6, 20, 5);
  Send(WM_AVDECK_CONTINUEREC, 0, 0);  // the engine asks for a new file
  Advance(2000);
  SetClock(2026, 12, 17, 6, 30, 7);
  Send(WM_AVDECK_PLAYSTATE, 0, 0xA002);  // the segment ended
  Advance(2000);
  tv_->Stop(0);
  Pump();
  const std::vector<std::string> names = {Name("20261217-0610"), Name("20261217-062005"), Name("20261217-063007")};
  ASSERT_EQ(library_.filed.size(), names.size());
  // One request per file, in the order of recording. Each piece had one Advance(2000), so a length
  // other than two seconds would mean that pictures were lost or written to the neighbouring file.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const CNewContentRequest& r = library_.filed[i];
    EXPECT_EQ(r.files, std::vector<std::string>{"C:\\Rec\\ドラマ\\" + names[i]});
    EXPECT_NEAR(Duration(rec_ + "/ドラマ/" + names[i]), 2.0, 0.1) << names[i];
    // The four characters of the title take 12 bytes in UTF-8. Only this beginning is compared, so
    // a title with something added behind it passes too.
    EXPECT_EQ(r.title.substr(0, 12), "予約の題");  // no programme: the reservation's title
    EXPECT_EQ(r.quality, 2);
    EXPECT_EQ(r.renewalGroup, 2);
    EXPECT_EQ(r.renewalMark, 1765000000);
    EXPECT_EQ(r.expiryDays, 7);
  }
}

// The DVD or library screen shows: the tuner's pane is out of use while its reservation
// records. Each new file goes on in the background; nothing of the reservation ends.
TEST_F(TvRecordingTest, AReservedRecordingContinuesWhileItsPaneIsNotShown) {
  StartLive();
  // The slot reports state 5, the one for which the eject test expects the "recording" message, so
  // the pane finds its reservation running when the new files are asked for.
  services_.slotState = 5;
  const SYSTEMTIME start = plat::MakeSystemTime(2026, 12, 17, 6, 10, 0);
  const SYSTEMTIME end = plat::MakeSystemTime(2026, 12, 17, 7, 0, 0);
  tv_->StartRecording(Name("20261217-0610"), "予約の題", start, end, channel_, 0, 1, "", 0, 0, 0, 1);
  ASSERT_TRUE(tv_->IsRecording());
  // Taken out of use after the start, so both continuations below happen on a pane that is not
  // shown.
  tv_->SetInUse(false);
  Advance(2000);
  SetClock(2026, 12, 17, 6, 20, 5);
  Send(WM_AVDECK_CONTINUEREC, 0, 0);
  EXPECT_TRUE(tv_->IsRecording());
  Advance(2000);
  SetClock(2026, 12, 17, 6, 30, 7);
  Send(WM_AVDECK_PLAYSTATE, 0, 0xA002);
  EXPECT_TRUE(tv_->IsRecording());
  Advance(2000);
  // The streamed text is evaluated only when the check fails, so indexing the first message is
  // fine: the list is then not empty.
  EXPECT_TRUE(services_.messages.empty()) << services_.messages[0];
  EXPECT_TRUE(services_.slotsStopped.empty());
  EXPECT_TRUE(services_.reRegistered.empty());
  EXPECT_TRUE(tv_->IsRecording());
  // The free-space watch has to go on through both changes of file, not just for the first one.
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kDiskSpaceTimer), 0u);
  services_.slotState = 0;
  tv_->Stop(0);
  Pump();
  const std::vector<std::string> names = {Name("20261217-0610"), Name("20261217-062005"), Name("20261217-063007")};
  ASSERT_EQ(library_.filed.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(library_.filed[i].files, std::vector<std::string>{"C:\\Rec\\" + names[i]});
    EXPECT_NEAR(Duration(rec_ + "/" + names[i]), 2.0, 0.1) << names[i];
  }
}

TEST_F(TvRecordingTest, ABlankDvdIsFormattedWhenTheUserAgreesAndRecordedDirectly) {
  // The drive and the preference for direct DVD recording are set before the pane is made.
  DvdRecorder();
  StartLive();
  // No: the recording goes to the hard disk.
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  // The exact list also proves that the question was put once.
  EXPECT_EQ(services_.questions, std::vector<std::string>{"ブランクメディアです.\nメディアをフォーマットしますか?"});
  ASSERT_TRUE(tv_->IsRecording());
  EXPECT_FALSE(tv_->IsRecordingToDvd());
  tv_->Stop(0);
  Pump();
  // Yes: the format runs, the drive is asked again and the recording goes to the DVD.
  services_.yesNo = IDYES;
  // Stands in for the format dialog: it leaves a formatted medium in the drive, which the pane
  // finds when it asks the drive again after IDOK.
  services_.format = [this] {
    plat::testing::WriteFile(path("drives/e/.avdeck-medium"), "formatted 1\n");
    return IDOK;
  };
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording());
  EXPECT_TRUE(tv_->IsRecordingToDvd());
  Advance(2000);
  tv_->Stop(0);
  Pump();
  EXPECT_FALSE(tv_->IsRecording());
  // Two recordings were made but only the one to the DVD counts here; the first went to the hard
  // disk.
  EXPECT_EQ(services_.locks, 1);
  EXPECT_TRUE(std::filesystem::exists(path("drives/e/DVD_RTAV")));
}

TEST_F(TvRecordingTest, AContinuedDvdRecordingGoesOnAsAFileThatReachesTheLibrary) {
  // A formatted +VR medium in the DVD recorder.
  plat::testing::WriteFile(path("drives/e/.avdeck-medium"), "formatted 1\n");
  // The medium is already formatted, so the recording starts on the DVD without a question.
  DvdRecorder();
  StartLive();
  Programme(channel_, "とても長い題名の朝のニュース番組");
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording());
  ASSERT_TRUE(tv_->IsRecordingToDvd());
  EXPECT_EQ(services_.mutexes, 1);
  // The title is 32 bytes in CP932, above the menu limit of 18. Eight characters make 16 bytes and
  // a ninth would pass the 17 to keep, so eight remain before the ellipsis.
  EXPECT_EQ(services_.menuTitles, std::vector<std::string>{"とても長い題名の…"});
  Advance(2000);
  SetClock(2026, 12, 17, 6, 20, 5);
  Send(WM_AVDECK_CONTINUEREC, 0, 0);
  // The same 32 bytes are within the programme limit of 64, so this title stays whole. It is set
  // when the DVD part closes, at the change to a file.
  EXPECT_EQ(services_.programTitles, std::vector<std::string>{"とても長い題名の朝のニュース番組"});
  EXPECT_EQ(services_.locks, 1);
  ASSERT_TRUE(tv_->IsRecording()) << (services_.messages.empty() ? "" : services_.messages[0]);
  EXPECT_FALSE(tv_->IsRecordingToDvd());
  EXPECT_FALSE(tv_->IsUsingDvd());
  Advance(2000);
  tv_->Stop(0);
  Pump();
  EXPECT_EQ(services_.locks, 1);  // the file piece is no DVD recording
  // The DVD part is not filed in the library; the one request belongs to the file that followed,
  // named to the second as a continuation, with the uncut title.
  ASSERT_EQ(library_.filed.size(), 1u);
  EXPECT_EQ(library_.filed[0].files, std::vector<std::string>{"C:\\Rec\\" + Name("20261217-062005")});
  EXPECT_EQ(library_.filed[0].title, "とても長い題名の朝のニュース番組");
}

TEST_F(TvRecordingTest, AStartTheEngineRefusesIsToldAndLiveTvComesBack) {
  // Replaces the folder SetUp wrote, and does so before the pane is made.
  Machine("m_VCRRecFileDir", "Q:\\Nowhere");  // an undefined drive
  StartLive();
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  EXPECT_FALSE(tv_->IsRecording());
  // The exact list means that the user is told once, not again by a later step of the failed
  // start.
  EXPECT_EQ(services_.messages, std::vector<std::string>{"録画を開始できませんでした."});
  EXPECT_TRUE(tv_->GetEngine()->TV_IsWatchingTV());
  EXPECT_EQ(library_.filed.size(), 0u);
}

TEST_F(TvRecordingTest, AStopTheEngineRefusesKeepsTheWatch) {
  StartLive();
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording());
  Advance(1000);
  // The file-size limit stands in for a full disk: the last pictures cannot be written.
  struct sigaction ignore = {}, saved = {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the engine can report.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &saved);
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again without special rights. The
  // limit holds for the whole process; it is put back before the signal's old handling, and before
  // the checks below write anything.
  small.rlim_cur = 64 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // Only the stop writes now (the engine's own thread has caught up with the clock and the
  // clock stands), so the refusal is the stop's and not an earlier write's.
  tv_->StopRecording();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &saved, nullptr);
  // After the refused stop the pane still counts as recording: both timers run on and nothing has
  // been filed.
  EXPECT_TRUE(tv_->IsRecording());
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kDiskSpaceTimer), 0u);
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kStatusTimer), 0u);
  EXPECT_EQ(library_.filed.size(), 0u);
}

TEST_F(TvRecordingTest, AOneTouchRecordingStopsBeforeTheDiskIsFull) {
  // Mounted over the existing record folder before the pane starts, so the recording and its
  // free-space check both see the 600 MiB file system.
  mounted_ = ::mount("tmpfs", rec_.c_str(), "tmpfs", 0, "size=600m") == 0;
  if (!mounted_) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  StartLive();
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording());
  Advance(1000);
  // Close to 600 MiB are free, above the stop mark of 512, so this check lets the recording go on.
  Send(WM_TIMER, CVideoViewTV::kDiskSpaceTimer, 0);
  EXPECT_TRUE(tv_->IsRecording());
  {
    // The inner block closes the file, so all 100 MiB are written before the next check. That
    // leaves less than 500 MiB, below the mark.
    std::ofstream filler(rec_ + "/filler", std::ios::binary);
    const std::string block(1048576, 'f');
    for (int i = 0; i < 100; ++i) filler << block;
  }
  Send(WM_TIMER, CVideoViewTV::kDiskSpaceTimer, 0);
  Pump();
  EXPECT_FALSE(tv_->IsRecording());
  EXPECT_EQ(services_.messages, std::vector<std::string>{"ディスクの空き容量が少なくなったので録画を停止しました."});
  // A stop for lack of space still files what was recorded up to then.
  ASSERT_EQ(library_.filed.size(), 1u);
}

// A disk below its stop mark takes no recording at all; one just above it is looked at again
// before a minute's recording could fill it.
TEST_F(TvRecordingTest, AOneTouchRecordingLooksAtTheDiskBeforeItStartsAndEarlyWhenItIsNearlyFull) {
  // 100 MiB is far below the stop mark of 512 MiB, so the very first look at the disk must refuse.
  mounted_ = ::mount("tmpfs", rec_.c_str(), "tmpfs", 0, "size=100m") == 0;
  if (!mounted_) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  StartLive();
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  EXPECT_FALSE(tv_->IsRecording());
  EXPECT_EQ(services_.messages, std::vector<std::string>{"ディスクの空き容量が少ないので録画を開始できませんでした."});
  // The look comes before the engine is asked to record, so not even an empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(rec_ + "/" + Name("20261217-0610")));
  EXPECT_TRUE(tv_->GetEngine()->TV_IsWatchingTV());
  EXPECT_EQ(tv_->TimerOf(CVideoViewTV::kDiskSpaceTimer), 0u);

  // 540 MiB left: 28 MiB above the mark, about 53 s at this rate; the watch looks after half.
  ASSERT_EQ(::umount2(rec_.c_str(), MNT_DETACH), 0);
  // A new file system takes the place of the small one. `mounted_` is still true from the first
  // mount, so TearDown unmounts this one.
  ASSERT_EQ(::mount("tmpfs", rec_.c_str(), "tmpfs", 0, "size=600m"), 0);
  {
    std::ofstream filler(rec_ + "/filler", std::ios::binary);
    const std::string block(1048576, 'f');
    for (int i = 0; i < 60; ++i) filler << block;
  }
  // Drops the refusal told above, so that a message shown on failure belongs to the second start.
  services_.messages.clear();
  Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
  ASSERT_TRUE(tv_->IsRecording()) << (services_.messages.empty() ? "" : services_.messages[0]);
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kDiskSpaceTimer), 0u);
  // 28 MiB are 29,360,128 bytes; at 548,288 bytes a second they last about 53.5 s, and half of
  // that is near 26,800 ms. The bounds leave room for what the recording has already written.
  EXPECT_GT(tv_->DiskCheckMs(), 20000u);
  EXPECT_LT(tv_->DiskCheckMs(), 28000u);
  tv_->Stop(0);
  Pump();
}

// The first two cases expect the same refusal for different reasons: a one-touch recording of the
// pane itself, and a slot in state 5 while the pane records nothing. State 2 has a message of its
// own.
TEST_F(TvRecordingTest, EjectRefusesWhileRecordingOrPreparingAndOpensTheTrayOtherwise) {
  Machine("m_VRSupport", 1);
  Machine("m_VCRRecFileDrv3", 4);
  StartLive();
  struct Case {
    int slot;
    bool recording;
    const char* message;  // nullptr: the tray opens
  } cases[] = {
      {0, true, "録画中です. 先に録画を停止してください."},
      {5, false, "録画中です. 先に録画を停止してください."},
      {2, false, "録画準備中です."},
      {0, false, nullptr},
  };
  for (const auto& c : cases) {
    // The state is set and the lists are emptied in each round, so every case is judged only by
    // its own eject.
    services_.slotState = c.slot;
    services_.messages.clear();
    services_.trays.clear();
    if (c.recording) Send(WM_COMMAND, CVideoViewTV::kRecordCommand, 0);
    ASSERT_EQ(tv_->IsRecording() != 0, c.recording);
    tv_->Eject();
    EXPECT_EQ(services_.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // The tray number is the drive number set in m_VCRRecFileDrv3; after a refusal no tray may
    // have been opened.
    EXPECT_EQ(services_.trays, c.message ? std::vector<int>{} : std::vector<int>{4});
    // The first case's recording is stopped here, or the later cases would be refused because of
    // it.
    if (c.recording) tv_->Stop(0);
    Pump();
  }
}

}  // namespace
