// The library pane's dubbing: a library recording copied to a DVD medium by the recording
// tuner's engine. The recording library is loaded for the flow and unloaded on every way out
// of it that leaves nothing running, and when the copy ends.
#include "app/common/settings/setting_dlg.h"
#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/library/lib_rules.h"
#include "app/screens/video/library/video_view_lib.h"
#include "app/screens/video/tv/recording/recording_rules.h"
#include "app/screens/video/pane/video_container.h"
#include "platform/base/text.h"
#include "platform/framework/wait_cursor.h"
#include "platform/base/time.h"

namespace lib = video::lib;

namespace {
constexpr const char* kFormatCaption = "DVDのフォーマット";
constexpr const char* kDiscTitleText = "Tarvo録画";
constexpr const char* kSpaceLowText = "ディスクの空き容量が 少なくなっています";

SYSTEMTIME Now() { return plat::GetLocalTime(); }
}  // namespace

void CVideoViewLib::StartDubbing(const std::string& path, const std::string& title) {
  const SYSTEMTIME requested = Now();
  video::CLibDvdWriter& w = Writer();
  video::CLibProgram& p = Program();
  if (w.LoadRecordingSdk() != 0) return;
  auto unload = [&w] { w.UnloadRecordingSdk(); };
  if (!m_pContainer || !m_pContainer->HasMainView()) return unload();
  auto warn = [&p](const char* text) { p.AskMessage(text, kFormatCaption, MB_OK | MB_ICONWARNING); };
  auto dub = [this, path, title, requested] {
    if (DubToDvd(path, title, requested)) return;
    Program().AskMessage("DVD-VR変換できません.", "", MB_OK | MB_ICONWARNING);
    Writer().UnloadRecordingSdk();
  };
  auto formatted = [this, dub](int mediaType) {
    if (Writer().RunFormat(mediaType) != IDOK) {
      Program().AskMessage("フォーマットに失敗しました.", kFormatCaption, MB_OK | MB_ICONWARNING);
      Writer().UnloadRecordingSdk();
      return;
    }
    const int drive = settings::CSettingDlg().m_VCRRecFileDrv3;
    Writer().RecheckDvdDrive(drive, [this, dub](int, int) {
      if (Program().RefreshReservations()) dub();
      else Writer().UnloadRecordingSdk();
    });
  };
  int mediaType = 0;
  switch (w.CheckDvdRecordingDrive(settings::CSettingDlg().m_VCRRecFileDrv3, &mediaType)) {
    case -1: warn("メディアを確認してください."); return unload();
    case 1:
      SetDvdMediaType(mediaType);
      if (w.ConfirmFormat() != IDOK) return unload();
      return formatted(mediaType);
    case 2:
      if (p.AskMessage("ブランクメディアです.\nメディアをフォーマットしますか?", kFormatCaption,
                       MB_YESNO | MB_ICONWARNING) != IDYES)
        return unload();
      SetDvdMediaType(mediaType);
      return formatted(mediaType);
    case 3: warn("使えるメディアがありません."); return unload();
    default: return dub();
  }
}

int CVideoViewLib::DubToDvd(const std::string& path, const std::string& title, const SYSTEMTIME& time) {
  video::CLibDvdWriter& w = Writer();
  video::CLibProgram& p = Program();
  settings::CSettingDlg settings;
  CWaitCursor wait;
  p.ShowSurface(FALSE);
  Lock(true);
  auto finish = [this, &p](int result) {
    Lock(false);
    UpdateButtons(0);
    p.ShowSurface(TRUE);
    return result;
  };
  if (m_pEngine && m_pEngine->FILE_GetStatus() != kStatusIdle) m_pEngine->FILE_Stop();
  int mediaType = 0;
  if (!w.IsDvdRamSupported() || !w.HasDvdDrive() || w.CheckDvdRecordingDrive(settings.m_VCRRecFileDrv3, &mediaType) != 0)
    return finish(0);
  int lpcm = 0, menu = 1;
  if (mediaType != 0) {
    if (settings.m_RecVrLpcm) lpcm = 1, menu = 0;
    const std::string cut = video::CutTitleWithEllipsis(title, video::kMenuTitleLimit, video::kMenuTitleKeep);
    if (w.SetPvrMenuInformation(menu, plat::Utf8ToCp932(kDiscTitleText).c_str(), plat::Utf8ToCp932(cut).c_str(),
                                time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond) == 0)
      return finish(0);
  }
  m_DvdRecordMode = 1;
  if (!p.IsConsoleSession() || p.IsSessionLocked() ||
      w.StartFileDvdCopy(plat::Utf8ToCp932(path).c_str(), mediaType, lpcm, m_hWnd) != 0) {
    m_DvdRecordMode = 0;  // nothing is being written
    return finish(0);
  }
  m_DubTitle = title;
  m_DubTime = time;
  m_DvdMediaType = mediaType;
  m_Recording = 1;
  m_RecordingToDvd = 1;
  m_Dubbing = 1;
  StartTimer(kDiskTimer);
  m_DiskThreshold = lib::DiskThreshold(settings.m_VCRRecWarnMin);
  return finish(1);
}

void CVideoViewLib::StopRecording() {
  if (!m_Dubbing && !m_Recording) return;
  video::CLibDvdWriter& w = Writer();
  video::CLibProgram& p = Program();
  CWaitCursor wait;
  p.ShowSurface(FALSE);
  Lock(true);
  // The copy runs on the recording tuner's engine: that one is stopped. Should it refuse, the
  // copy is over for this pane all the same (its source has ended or it is told to stop), so
  // the flags are cleared rather than left to refuse every request until a restart; the
  // medium's programme information is then not written.
  const bool stopped = w.StopFileDvdCopy() == 0;
  EndDubbing(stopped);
  KillOwnTimer(kDiskTimer);
  Lock(false);
  p.ShowSurface(TRUE);
  if (p.SlotState(1) == 5) p.StopReservationSlot(0);
}

void CVideoViewLib::EndDubbing(bool stopped) {
  video::CLibDvdWriter& w = Writer();
  if (stopped) {
    if (m_pEngine) m_pEngine->DisplayClear();
    if (m_RecordingToDvd) {
      const std::string cut = video::CutTitleWithEllipsis(m_DubTitle, video::kProgramTitleLimit,
                                                          video::kProgramTitleKeep);
      const SYSTEMTIME& t = m_DubTime;
      w.SetProgramInfo(plat::Utf8ToCp932(cut).c_str(), t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
      w.LockDevice();
      Program().SetMediaBusy(1);
    } else if (video::CMediaLibCtrl* link = Library().LibraryLink()) {
      link->NotifyRecStop(Now());
    }
  }
  m_Recording = m_RecordingToDvd = m_DvdRecordMode = m_Dubbing = 0;
  w.UnloadRecordingSdk();
  UpdateButtons(0);
}

void CVideoViewLib::OnDiskTick() {
  if (!m_Dubbing) return;
  const std::int64_t free = std::int64_t(Writer().GetRecFreeBlocks()) * 2048;
  if (free < m_DiskThreshold && m_pEngine) m_pEngine->DisplayString(plat::Utf8ToCp932(kSpaceLowText).c_str(), 3, 5);
  // Less than a minute's copy left before the next look: the medium would be written full
  // and the title lost, so the copy ends here while it can still be closed.
  if (free < lib::kBytesPerRecordingMinute) StopRecording();
}
