// The TV pane's recording: one-touch recording with the programme-end toggle, recording to
// files and directly to DVD media, the stop, the continuation in a new file, the free-space
// watch and the eject.
#include <cstdlib>
#include <functional>

#include "app/common/settings/drive_search.h"
#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/tv/recording/disk_space.h"
#include "app/screens/video/tv/recording/recording_names.h"
#include "app/screens/video/tv/recording/recording_rules.h"
#include "app/screens/video/tv/recording/tv_recording_services.h"
#include "app/screens/video/tv/tv_rules.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "include/mtlcdd.h"
#include "platform/framework/message_box.h"
#include "platform/fs/files.h"

namespace {

// Shown by OnDiskSpaceTick for both kinds of recording. A direct DVD recording gets this warning
// from that tick but no stop, while a file recording can also be stopped there.
constexpr const char* kLowDiskSpace = "ディスクの空き容量が 少なくなっています";
constexpr const char* kReservedDiskStop =
    "予約録画中ですが、ディスクの空き容量が少なくなったので録画を停止しました.";
constexpr const char* kDiskStop = "ディスクの空き容量が少なくなったので録画を停止しました.";
constexpr const char* kStartFailed = "録画を開始できませんでした.";
constexpr const char* kNoRoomToStart = "ディスクの空き容量が少ないので録画を開始できませんでした.";
constexpr const char* kRecordingNow = "録画中です. 先に録画を停止してください.";
constexpr const char* kPreparing = "録画準備中です.";
constexpr const char* kFormatTitle = "DVDのフォーマット";
constexpr const char* kFormatFailed = "フォーマットに失敗しました.";
constexpr const char* kBlankMedium = "ブランクメディアです.\nメディアをフォーマットしますか?";
// In days. A recording without a known end gets start + 3650 days, so StartRecording works out
// 3650 * 24 * 60 = 5,256,000 minutes and asks for a folder with that much room.
constexpr std::int64_t kTenYears = 3650;

// A setting of zero or below counts as not set and gives 5 minutes.
int WarnMinutes(const settings::CSettingDlg& s) { return s.m_VCRRecWarnMin > 0 ? s.m_VCRRecWarnMin : 5; }

}  // namespace

// What the recording part keeps besides the pane's fields.
struct CVideoViewTV::RecordingPart {
  video::CMediaLibCtrl link;
  // The running recording's start values: its continuation goes on with them (folder,
  // quality and the library's values of a reservation).
  struct Start {
    // Set by a successful start of either kind and cleared by StopRecording. While false, a
    // continuation falls back to the current programme's title, the quality setting and an open
    // end.
    bool valid = false;
    std::string title;
    SYSTEMTIME end{};
    ChannelCode channel = 0;
    // The quality as requested, not as adjusted to the drives: StartRecording adjusts it afresh
    // for each piece.
    int quality = 0;
    std::string folderName;
    int period = 0, link1 = 0, link2 = 0, firstFolderIsBase = 1;
  } running;
  // The piece that ended has been reported (+210 reports it before the continuation starts).
  bool pieceReported = false;
  // Waiting for the drive after a format.
  bool waitingForDrive = false;
};

// Defined here because RecordingPart is a complete type only in this file, and delete needs the
// complete type to run its destructor.
void CVideoViewTV::RecordingPartDeleter::operator()(RecordingPart* part) const { delete part; }

// Creates the part at first use, so callers always get a valid reference and need no null check.
CVideoViewTV::RecordingPart& CVideoViewTV::Rec() {
  if (!m_RecPart) m_RecPart.reset(new RecordingPart);
  return *m_RecPart;
}

video::CMediaLibCtrl& CVideoViewTV::LibraryLink() { return Rec().link; }

// Without an engine the answer is 0, the same as for an engine whose SDK is already initialised.
int CVideoViewTV::NeedsRecordingSdk() { return m_pEngine && m_pEngine->TV_IsInitializeRecordingSDK() == 0 ? 1 : 0; }

// --- one-touch recording ------------------------------------------------------------------------------

void CVideoViewTV::ToggleProgrammeEnd(ChannelCode channel, const SYSTEMTIME& now) {
  // Mode 2 records up to the programme's end, mode 1 until someone stops it, and 0 means no
  // recording. Pressing again in mode 2 goes back to 1 and the recording itself runs on.
  if (m_RecordEndMode == 2) {
    m_RecordEndMode = 1;
    StopTimer(kProgrammeEndTimer);
  } else {
    SYSTEMTIME end{};
    // Without an end time from the guide nothing changes: the mode stays as it was, no timer
    // starts and the buttons are not redrawn.
    if (!LibraryLink().GetEPGEndTime(int(channel), now, end)) return;
    m_ProgrammeEnd = end;
    m_RecordEndMode = 2;
    StartTimer(kProgrammeEndTimer, kProgrammeEndMs);
  }
  UpdateButtons(0);
}

void CVideoViewTV::OnProgrammeEndTick() {
  // A tick can still arrive after the mode was switched back or the recording ended; it then only
  // removes its own timer.
  if (m_RecordEndMode != 2) {
    StopTimer(kProgrammeEndTimer);
    return;
  }
  // With an end of 21:00:00, a tick at 20:59:59 returns here and one at 21:00:00 or later stops
  // the recording.
  if (plat::CompareSystemTime(plat::GetLocalTime(), m_ProgrammeEnd) < 0) return;
  // The mode stays 2 on purpose: StopRecording reads it to know whether this timer must be started
  // again when the engine refuses the stop.
  StopTimer(kProgrammeEndTimer);
  Stop(0);
}

// The medium in the DVD recorder made ready for a direct recording, formatting it when the
// user agrees. After a format the drive is asked again on the video view's timer and
// `ready` runs then; otherwise it runs at once.
void CVideoViewTV::PrepareDvdMedium(std::function<void(bool)> ready) {
  video::CTvRecordingServices& r = Services().RecordingServices();
  const int drive = settings::CSettingDlg().m_VCRRecFileDrv3;
  // The result is not looked at here; whether the recorder can be used is decided by the drive
  // check that follows.
  if (NeedsRecordingSdk()) r.LoadRecordingSdk();
  int type = 0;
  // 0 goes straight on, 1 and 2 lead to a format with different questions, and any other answer,
  // such as -1 without a recording pane, reports not ready.
  switch (r.CheckDvdRecordingDrive(drive, &type)) {
    case 0: return ready(true);
    case 1:
      // The type is stored before the question here, but for a blank medium only after the user
      // has said yes.
      SetDvdMediaType(type);
      if (r.ConfirmFormat(type) != IDOK) return ready(false);
      break;
    case 2:
      if (r.AskYesNo(kBlankMedium, kFormatTitle) != IDYES) return ready(false);
      SetDvdMediaType(type);
      break;
    default: return ready(false);
  }
  if (r.RunFormat() != IDOK) {
    r.ShowWarning(kFormatFailed, kFormatTitle);
    return ready(false);
  }
  // A second press of the button while the drive is awaited does nothing.
  Rec().waitingForDrive = true;
  // The answer comes later, when the pane may be gone. The handle is copied so that the callback
  // can test the window before it touches any member.
  const HWND self = m_hWnd;
  r.RecheckDvdDrive(drive, [this, self, &r, ready](int answer, int) {
    if (!::IsWindow(self)) return;
    Rec().waitingForDrive = false;
    r.RefreshReservations();
    // Only 0 counts as ready. Any other answer still calls ready, with false, so RecordNow's
    // callback goes on with a file recording instead of dropping the user's request.
    ready(answer == 0);
  });
}

void CVideoViewTV::RecordNow() {
  // OnContinueRecording sets this flag before it calls here. It separates the next piece of a
  // running recording from a press of the button.
  const bool continuation = m_Continuing != 0;
  // A continuation passes both checks, because the old piece has already been stopped and leaving
  // here would end the recording without a successor.
  if (!continuation && ((m_pContainer && m_pContainer->IsMiniPlayerOpen()) || Rec().waitingForDrive)) return;
  const std::int64_t nowUnix = plat::UnixNow();
  const SYSTEMTIME now = plat::LocalTimeFromUnix(nowUnix);
  const ChannelCode channel = GetChannelNumber();
  // While a recording runs, the button does not start another one; it switches the stop at the
  // programme's end on or off.
  if (m_Recording && !continuation) {
    ToggleProgrammeEnd(channel, now);
    return;
  }
  video::CTvRecordingServices& r = Services().RecordingServices();
  RecordingPart& rec = Rec();
  const std::string name =
      video::RecordingFileName(nowUnix, video::RecordingSource::FromChannelCode(int(channel)), m_ViewKind, continuation);
  if (continuation) {
    // The piece that ended goes to the library (or gets its DVD information) before the
    // next starts; the next one is a file recording whatever the last one was.
    if (!rec.pieceReported) ReportRecordingPiece();
    rec.pieceReported = false;
    // Must follow the report, since ReportRecordingPiece chooses between DVD and library by
    // m_RecordingToDvd.
    m_RecordingToDvd = m_UsingDvd = m_DvdRecordMode = 0;
    // A copy, because StartRecording takes these strings by reference and assigns rec.running anew
    // when it succeeds.
    const RecordingPart::Start last = rec.running;
    if (last.valid) {
      StartRecording(name, last.title, now, last.end, last.channel, 0, last.quality, last.folderName, last.period,
                     last.link1, last.link2, last.firstFolderIsBase);
    } else {
      StartRecording(name, r.FindCurrentProgram(int(channel)), now, plat::AddDays(now, kTenYears), channel, 0,
                     settings::CSettingDlg().m_Quality, "", 0, 0, 0, 1);
    }
    // Cleared only after the start: StartRecording reads it to get past its already-recording test
    // and to clean up after a failure.
    m_Continuing = 0;
    return;
  }
  const std::string title = r.FindCurrentProgram(int(channel));
  const settings::CSettingDlg s;
  const int quality = s.m_Quality;
  // Everything is captured by value, since after a format this runs long after RecordNow has
  // returned. Name and start time remain those of the press: pressed at 20:00 and ready at 20:03,
  // the recording still carries 20:00.
  const auto start = [this, name, title, now, channel, quality](bool dvdReady) {
    // A DVD start that fails returns 0 and falls through to a file recording, which uses the
    // quality without the DVD offset.
    if (dvdReady && StartDvdRecording(name, title, now, channel, 0, quality + video::kDvdQualityOffset, 1)) return;
    StartRecording(name, title, now, plat::AddDays(now, kTenYears), channel, 0, quality, "", 0, 0, 0, 1);
  };
  if (s.m_RecVrRec && m_pContainer && m_pContainer->HasMainView()) {
    PrepareDvdMedium(start);
  } else {
    start(false);
  }
}

// --- starting ------------------------------------------------------------------------------------------

// The end of every start attempt, started or not.
void CVideoViewTV::FinishStartAttempt(HWND frame) {
  // Releases the drawing lock the start took on the main frame; without a frame no lock was taken.
  if (frame) ::LockWindowUpdate(nullptr);
  UpdateButtons(0);
  if (m_pEngine) m_pEngine->DisplayClear(1);
  ShowVideoIfActive(true);
  // A pane out of use records in the background: it is muted, and for a recording outside the DVD
  // record mode its picture is paused too. m_DvdRecordMode must therefore have its final value
  // before this call.
  if (!m_InUse) {
    if (!m_Mute) ToggleMute();
    if (!m_DvdRecordMode) {
      UpdateState(false);
      if (m_PlayState != video::tv::kStatePaused) Pause();
    }
  }
  ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// Stops live TV, settles quality, folder and record mode in that order, then starts the engine,
// and only on success stores the state the watch, the stop and a continuation rely on. Returns 1
// when a recording runs, including one that was already running before the call.
int CVideoViewTV::StartRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start,
                                 const SYSTEMTIME& end, ChannelCode channel, int, int quality,
                                 const std::string& folderName, int period, int link1, int link2,
                                 int firstFolderIsBase) {
  const bool continuation = m_Continuing != 0;
  // In a continuation m_Recording is still 1 from the last piece, so this test would return
  // without starting the next one.
  if (!continuation) {
    UpdateState(false);
    if (m_Recording) return 1;
  }
  video::CTvRecordingServices& r = Services().RecordingServices();
  const settings::CSettingDlg s;
  ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ShowVideoIfActive(false);
  // A pane out of use runs its engine for the recording. A continuation's engine runs already
  // and has only just stopped the last file: the phases would read that stop as the end of
  // the recording and end it.
  if (!m_InUse && !continuation) {
    OnModeChange(2);
    OnModeChange(3);
  }
  HWND frame = m_pContainer ? m_pContainer->MainFrameWnd() : nullptr;
  if (frame) ::LockWindowUpdate(frame);
  if (m_pEngine && m_pEngine->TV_GetStatus() != kStatusIdle) m_pEngine->TV_Stop();

  const int asked = quality;
  quality = video::QualityForDrives(quality, settings::IsDvdRamSupported(), r.HasRecordingDrive());
  // Qualities from this offset up record to DVD. If another tuner is already doing so, or the
  // recording SDK cannot be unloaded, the offset is taken off and the same quality goes to the
  // hard disk.
  if (quality >= video::kDvdRamQualityOffset) {
    if (Services().AnyTunerRecordsToDvd()) {
      quality -= video::kDvdRamQualityOffset;
    } else {
      // Finalising comes before the unload, while the SDK is still there.
      if (Services().IsFinalizeMedium()) Services().Finalize(true);
      if (r.IsRecordingSdkInitialized() != 0 && r.UnloadRecordingSdk() != 0) quality -= video::kDvdRamQualityOffset;
    }
  }
  video::FolderInputs in;
  in.quality = quality;
  in.folderName = folderName;
  in.useFirstFolder = firstFolderIsBase != 0;
  in.firstFolder = s.m_VCRRecFileDir;
  in.secondFolder = s.m_VCRRecFileDir2;
  in.dvdRamDrive = s.m_VCRRecFileDrv3;
  in.libraryFolder = [&r](const std::string& n) { return r.LibraryCategoryFolder(n); };
  // A continuation passes the original end with a new start, so only the remaining time is asked
  // for: a 120-minute recording continued after 50 minutes needs room for 70.
  const long long minutes = plat::SecondsBetween(start, end) / 60;
  in.hasRoom = [&](const std::string& folder) { return r.HasRecordFolderSpace(folder, minutes, quality); };
  const video::FolderChoice folder = video::ChooseRecordFolder(in);
  if (folder.create) plat::fs::CreateDirectories(folder.folder);
  SetRecordFolder(folder.folder);

  std::string udfRoot;
  std::optional<char> udf;
  if (settings::FindUdfDrive(udfRoot) >= 0 && !udfRoot.empty()) udf = udfRoot[0];
  const bool dvdramDisable = settings::GetRegDword(settings::kMachineKey, nullptr, "m_DvdramDisable", 0) != 0;
  const video::RecordMode mode =
      video::ChooseRecordMode(quality, dvdramDisable, s.m_RecNoTs != 0, folder.folder, udf);
  // Decides below between the two record-and-play calls. The mode may also replace the quality, so
  // the rates, audio and space check must come after it.
  m_DvdRecordMode = mode.dvdRecordMode;
  quality = mode.quality;

  const bool guide = r.HasReservationList();
  // Quality answers belong to the main view; without one the rate is 1600 and the flag 0.
  const int rate = guide ? r.GetQualityDataRate(quality) : 1600;
  const int flag = guide ? r.IsQualityAvailable(quality) : 0;
  const int resolution = quality == 3 ? 2 : 0;
  const int chip = m_pEngine ? m_pEngine->GetEncoderChipType() : 0;
  const video::EncoderAudio audio = video::ChooseEncoderAudio(quality, chip, s.m_RecAudio, flag);
  // A hard disk already at its stop mark would be full before the watch's first look.
  const std::optional<video::DiskSpace> space =
      quality >= video::kDvdRamQualityOffset ? std::nullopt : video::ReadDiskSpace(folder.folder);
  // Only the stop verdict counts here, so the warning threshold is passed as 0. If the space
  // cannot be read the start goes ahead.
  const bool noRoom = space && video::JudgeDiskSpace(*space, 0, false).stop;
  // Stays -1 when there is no engine or no room, so both cases take the same failure path as an
  // engine error.
  int result = -1;
  if (m_pEngine && !noRoom) {
    m_pEngine->TV_SetAudioSamplingRate(audio.samplingRate);
    m_pEngine->TV_SetAudioDataRate(audio.dataRate);
    m_pEngine->TV_SetOutputType(audio.outputType);
    const WORD kbps = WORD(rate);
    // With live possible the engine records and plays at once; otherwise it records without a
    // picture.
    if (CanStartLive()) {
      result = m_DvdRecordMode ? m_pEngine->TV_StartRecordingAndPlay_NoTS(name.c_str(), kbps, resolution, flag, 100)
                               : m_pEngine->TV_StartRecordingAndPlay(name.c_str(), kbps, resolution, flag, 100);
    } else {
      result = m_pEngine->TV_StartRecording(name.c_str(), kbps, resolution, flag, 100);
    }
  }
  if (result == 0) {
    m_RecordFileName = name;
    LibraryLink().NotifyRecStart(folder.folder, name, title, start, period, link1, link2, int(channel), quality, chip,
                                 0);
    m_Recording = m_RecordingStarted = 1;
    m_RecordEndMode = 1;
    m_UsingDvd = quality >= video::kDvdRamQualityOffset;
    MTLCDD_SetRecording(1);
    // The folder itself: it may lie on another file system than its drive's root.
    m_RecordDriveRoot = folder.folder;
    m_FreeSpaceThreshold = video::FreeSpaceThreshold(rate, audio.audioRate, WarnMinutes(s));
    // The bytes of one minute divided by 60. NextDiskCheckMs uses this to time the next look at
    // the disk.
    m_RecordBytesPerSecond = video::FreeSpaceThreshold(rate, audio.audioRate, 1) / 60;
    // Must come after m_UsingDvd, m_RecordDriveRoot and m_RecordBytesPerSecond are set, because it
    // reads all three.
    ScheduleDiskCheck();
    Rec().running = {true, title, end, channel, asked, folderName, period, link1, link2, firstFolderIsBase};
  } else {
    // Nothing records: live TV, stopped above, comes back, and the user is told.
    m_DvdRecordMode = 0;
    // A failed continuation still carries the last piece's flags and timers. Left alone they would
    // show a recording that no longer runs.
    if (continuation) {
      m_Recording = m_RecordingStarted = 0;
      m_RecordEndMode = 0;
      m_RecordFileName.clear();
      MTLCDD_SetRecording(0);
      StopTimer(kDiskSpaceTimer);
      StopTimer(kProgrammeEndTimer);
    }
  }
  FinishStartAttempt(frame);
  // Comes after FinishStartAttempt, so the main frame can draw again before the message appears.
  if (result != 0) {
    if (m_InUse) StartLivePicture(LiveStart::kAfterRecording);
    Services().ShowMessage(noRoom ? kNoRoomToStart : kStartFailed, MB_ICONEXCLAMATION);
  }
  return m_Recording ? 1 : 0;
}

// Tries a direct recording to the DVD recorder. A failure shows no message and returns 0, which
// tells RecordNow to record to a file instead.
int CVideoViewTV::StartDvdRecording(const std::string&, const std::string& title, const SYSTEMTIME& start,
                                    ChannelCode channel, int, int quality, int) {
  if (!m_Continuing) {
    UpdateState(false);
    if (m_Recording) return 1;
  }
  video::CTvRecordingServices& r = Services().RecordingServices();
  const settings::CSettingDlg s;
  ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ShowVideoIfActive(false);
  HWND frame = m_pContainer ? m_pContainer->MainFrameWnd() : nullptr;
  if (frame) ::LockWindowUpdate(frame);
  if (m_pEngine && m_pEngine->TV_GetStatus() != kStatusIdle) {
    m_pEngine->TV_Stop();
    // The stop of the live picture is reported by a posted notice, which would arrive after
    // the capture has started and be taken for the end of the DVD recording.
    MSG stale;
    while (::PeekMessage(&stale, m_hWnd, WM_AVDECK_PLAYSTATE, WM_AVDECK_PLAYSTATE, PM_REMOVE)) {
    }
  }
  // Each failed step leaves the lambda with false, so the record mode, window lock and cursor are
  // put right in one place below.
  const auto attempt = [&]() -> bool {
    if (!settings::IsDvdRamSupported() || !r.HasRecordingDrive()) return false;
    // The SDK is tied to one engine. To move it to this pane no tuner may be recording to DVD;
    // then the order is finalise, unload, change the index, load.
    if (m_EngineIndex != r.MainEngineIndex()) {
      if (Services().AnyTunerRecordsToDvd()) return false;
      if (Services().IsFinalizeMedium()) Services().Finalize(false);
      if (r.UnloadRecordingSdk() != 0) return false;
      r.SetMainEngineIndex(m_EngineIndex);
      if (r.LoadRecordingSdk() != 0) return false;
    } else if (r.IsRecordingSdkInitialized() == 0 && r.LoadRecordingSdk() != 0) {
      return false;
    }
    int type = 0;
    // Asked again although the medium was prepared before, because the type found here decides the
    // menu information and the capture call.
    if (r.CheckDvdRecordingDrive(s.m_VCRRecFileDrv3, &type) != 0) return false;
    SetRecordFolder(video::DriveRoot(s.m_VCRRecFileDrv3));
    if (settings::GetRegDword(settings::kMachineKey, nullptr, "m_DvdramDisable", 0) != 0) return false;
    if (!m_InUse) {
      OnModeChange(2);
      OnModeChange(3);
    }
    m_DvdRecordMode = 1;
    const video::EncoderAudio audio = video::DvdEncoderAudio();
    if (m_pEngine) {
      m_pEngine->TV_SetAudioSamplingRate(audio.samplingRate);
      m_pEngine->TV_SetAudioDataRate(audio.dataRate);
      m_pEngine->TV_SetOutputType(audio.outputType);
    }
    const bool guide = r.HasReservationList();
    const int rate = guide ? r.GetQualityDataRate(quality) : 1600;
    const int flag = guide ? r.IsQualityAvailable(quality) : 0;
    int lpcm = 0;
    // Medium type 0 gets no menu information and no LPCM. For other types the LPCM setting goes to
    // the capture, and the menu call gets 0 with LPCM and 1 without.
    if (type != 0) {
      lpcm = s.m_RecVrLpcm;
      std::string programme;
      LibraryLink().GetEPG(int(channel), start, 0, programme);
      const std::string menuTitle = video::CutTitleWithEllipsis(programme, video::kMenuTitleLimit, video::kMenuTitleKeep);
      if (r.SetPvrMenuInformation(lpcm ? 0 : 1, "Tarvo録画", menuTitle, start) == 0) return false;
    }
    const bool console = CanStartLive();
    const int started = console ? r.StartDvdCaptureNoTs("", WORD(rate), 0, flag != 0, 100, type, lpcm)
                                : r.StartDvdCapture("", WORD(rate), 0, flag != 0, 100, type, lpcm);
    if (started != 0) return false;
    // Channel, title and start are kept because ReportRecordingPiece needs them when the recording
    // ends.
    m_DvdRecChannel = int(channel);
    m_DvdRecTitle = title;
    m_DvdRecStart = start;
    m_DvdMediaType = type;
    m_Recording = m_RecordingStarted = 1;
    m_RecordEndMode = 1;
    m_UsingDvd = m_RecordingToDvd = 1;
    MTLCDD_SetRecording(1);
    // A fixed interval: the DVD branch of OnDiskSpaceTick never reschedules itself.
    StartTimer(kDiskSpaceTimer, kDiskSpaceMs);
    m_FreeSpaceThreshold = video::FreeSpaceThreshold(rate, audio.audioRate, WarnMinutes(s));
    r.AcquireFinalizeMutex();
    // A continuation records files at the same quality.
    const int fileQuality = quality >= video::kDvdQualityOffset ? quality - video::kDvdQualityOffset : quality;
    // RecordNow added the DVD offset to the quality, so taking it off gives back the quality it
    // started from, for example offset + 2 becomes 2.
    Rec().running = {true, title, plat::AddDays(start, kTenYears), channel, fileQuality, "", 0, 0, 0, 1};
    return true;
  };
  const bool started = attempt();
  // Before FinishStartAttempt, which would otherwise treat a pane out of use as recording to DVD
  // and not pause it.
  if (!started) m_DvdRecordMode = 0;
  FinishStartAttempt(frame);
  return started ? 1 : 0;
}

// --- stopping and continuing -------------------------------------------------------------------------

// The piece of the recording that just ended: a direct DVD recording gets its programme
// information and the medium is locked; a file recording goes to the library.
void CVideoViewTV::ReportRecordingPiece() {
  if (m_RecordingToDvd) {
    video::CTvRecordingServices& r = Services().RecordingServices();
    std::string title = m_DvdRecTitle;
    // The title from the start is passed in, and the guide's entry for the start time may replace
    // it.
    LibraryLink().GetEPG(m_DvdRecChannel, m_DvdRecStart, 0, title);
    r.SetProgramInfo(video::CutTitleWithEllipsis(title, video::kProgramTitleLimit, video::kProgramTitleKeep),
                     m_DvdRecStart);
    r.LockDevice();
    r.SetMediaBusy();
  } else if (LibraryLink().IsRecording()) {
    LibraryLink().NotifyRecStop(plat::GetLocalTime());
  }
}

// A stop the engine refused leaves the recording running: it keeps its watch.
void CVideoViewTV::RestartWatchAfterFailedStop(bool programmeEnd) {
  // Takes back the mark StopRecording set before it asked the engine to stop.
  m_RestartTimers = 0;
  StartTimer(kStatusTimer, kStatusMs);
  StartTimer(kLagTimer, kLagMs);
  ScheduleDiskCheck();
  if (programmeEnd) StartTimer(kProgrammeEndTimer, kProgrammeEndMs);
}

// Halts the timers, stops the engine, reports the piece and then clears the recording state. If
// the engine refuses, the state is kept and the timers come back.
void CVideoViewTV::StopRecording() {
  ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ShowVideoIfActive(false);
  HWND frame = m_pContainer ? m_pContainer->MainFrameWnd() : nullptr;
  if (frame) ::LockWindowUpdate(frame);
  m_RestartTimers = 1;
  // Read first, because a refused stop must know whether the programme-end timer was running.
  const bool programmeEnd = m_RecordEndMode == 2;
  StopLagTimer();
  for (UINT_PTR id : {kProgrammeEndTimer, kChannelTimer, kStatusTimer, kDiskSpaceTimer}) StopTimer(id);
  // Without an engine the stop counts as done, so the state is still cleared.
  const int stopped = m_pEngine ? m_pEngine->TV_Stop() : 0;
  if (stopped == 0) {
    if (m_pEngine) m_pEngine->DisplayClear();
    // Must run before the flags below are cleared: it tells a DVD recording from a file by
    // m_RecordingToDvd.
    ReportRecordingPiece();
    if (m_StopFlag != 1 && m_InUse) StartLivePicture(LiveStart::kAfterRecording);
    m_RecordFileName.clear();
    m_Recording = m_RecordingStarted = m_DvdRecordMode = m_UsingDvd = m_RecordingToDvd = 0;
    Rec().running = {};
    StartTimer(kLagTimer, kLagMs);
    m_RecordEndMode = 0;
    MTLCDD_SetRecording(0);
    UpdateButtons(0);
    if (!m_InUse) OnModeChange(1);
    // View kind 2 is tuner 2 with slot id 128, any other kind tuner 1 with id 1. State 5 marks a
    // reservation being recorded, whose slot has to end with it.
    const int tuner = m_ViewKind == 2 ? 2 : 1;
    if (Services().SlotState(tuner) == 5) Services().RecordingServices().StopReservationSlot(tuner == 1 ? 1 : 128);
  } else if (m_Recording) {
    RestartWatchAfterFailedStop(programmeEnd);
  }
  if (frame) ::LockWindowUpdate(nullptr);
  ShowVideoIfActive(true);
  ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

LRESULT CVideoViewTV::OnContinueRecording(WPARAM, LPARAM) {
  // The engine is asked to stop only when a recording runs. If it refuses, the current piece goes
  // on and nothing else changes.
  if (!m_Recording || !m_pEngine || m_pEngine->TV_Stop() != 0) return 1;
  m_pEngine->DisplayClear();
  ReportRecordingPiece();
  Rec().pieceReported = true;
  // Unlike StopRecording, m_Recording and the stored start values stay set, since RecordNow builds
  // the next piece from them.
  m_Continuing = 1;
  RecordNow();
  return 1;
}

void CVideoViewTV::GiveRecordFileName() {
  if (!m_pEngine) return;
  const std::string name =
      video::EngineRequestFileName(plat::UnixNow(), video::RecordingSource::FromChannelCode(int(GetChannelNumber())));
  m_pEngine->TV_SetRecordFileName(name.c_str());
}

// --- the free-space watch and the eject -----------------------------------------------------------------

void CVideoViewTV::ScheduleDiskCheck() {
  // Used as it stands for DVD recordings and when the space cannot be read; otherwise the free
  // space and the byte rate set the interval.
  m_DiskCheckMs = kDiskSpaceMs;
  if (!m_UsingDvd)
    if (const auto space = video::ReadDiskSpace(m_RecordDriveRoot))
      m_DiskCheckMs = video::NextDiskCheckMs(*space, m_RecordBytesPerSecond);
  StopTimer(kDiskSpaceTimer);
  StartTimer(kDiskSpaceTimer, m_DiskCheckMs);
}

void CVideoViewTV::OnDiskSpaceTick() {
  if (!m_Recording) {
    StopTimer(kDiskSpaceTimer);
    return;
  }
  if (m_RecordingToDvd) {
    video::CTvRecordingServices& r = Services().RecordingServices();
    const DWORD blocks = r.GetRecFreeBlocks();
    r.SetDvdFreeBlocks(blocks);
    // The widening comes before the multiplication: 2,097,152 blocks of 2048 bytes are exactly
    // 2^32, which would wrap to 0 in 32 bits and raise a false warning.
    if (std::int64_t(blocks) * 2048 < m_FreeSpaceThreshold) Display(kLowDiskSpace, 3, 5);
    return;
  }
  const auto space = video::ReadDiskSpace(m_RecordDriveRoot);
  // An unreadable disk is no reason to stop; the timer is left as it is.
  if (!space) return;
  const video::DiskSpaceVerdict v = video::JudgeDiskSpace(*space, m_FreeSpaceThreshold, m_UsingDvd != 0);
  if (v.warn) Display(kLowDiskSpace, 3, 5);
  if (!v.stop) return ScheduleDiskCheck();
  // Asked before the stop, because StopRecording ends the reservation's slot and the answer would
  // then be lost.
  const bool reserved = Services().SlotState(m_ViewKind == 2 ? 2 : 1) == 5;
  Stop(0);
  Services().ShowMessage(reserved ? kReservedDiskStop : kDiskStop, MB_ICONEXCLAMATION);
}

void CVideoViewTV::Eject() {
  if (!settings::IsVrSupported()) return;
  const int slot = Services().SlotState(m_ViewKind == 2 ? 2 : 1);
  // Slot state 5 refuses the eject even if this pane is not recording yet; any other state except
  // 0 gives the preparing message.
  if (m_Recording || slot == 5) {
    Services().ShowMessage(kRecordingNow, MB_ICONEXCLAMATION);
  } else if (slot != 0) {
    Services().ShowMessage(kPreparing, MB_ICONEXCLAMATION);
  } else {
    // The medium is finalised before the tray opens, while it is still in the drive.
    if (Services().IsFinalizeMedium()) Services().Finalize(false);
    Services().RecordingServices().OpenTray(settings::CSettingDlg().m_VCRRecFileDrv3);
  }
  UpdateButtons(0);
}
