#include "app/main_window/settings/settings_save.h"

#include <algorithm>

#include "app/common/app/first_run.h"
#include "app/common/settings/settings_readers.h"
#include "app/main_window/settings/page_rules.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"

namespace sheet {
namespace {

using settings::CSettingsMirror;
namespace sn = settings::sn;

const char* N(settings::SettingName position) { return settings::SettingNames[position]; }
void PutUser(settings::SettingName name, int value) {
  settings::WriteUserDword(settings::kSection, N(name), static_cast<DWORD>(value));
}
void PutUser(settings::SettingName name, const std::string& text) {
  settings::WriteUserString(settings::kSection, N(name), text);
}

bool FolderExists(const std::string& folder) { return !folder.empty() && plat::fs::IsDirectory(folder); }

constexpr const char* kFenName = "Fen";

}  // namespace

SheetValues ValuesOf(const CSettingsMirror& record) {
  SheetValues s;
  s.v = record;
  s.speed2 = record.m_VCRPlaySpeed2 / 10.0;
  s.speed3 = record.m_VCRPlaySpeed3 / 10.0;
  s.autoDeleteOn = record.m_AutoReserveDelete != 0;
  return s;
}

PageSet PagesFor(bool fenSupported, bool tvSupported) {
  PageSet p;
  p.shown[kGeneral] = p.shown[kDvd] = p.shown[kLibrary] = p.shown[kPicture] = true;
  p.shown[kFen] = fenSupported;
  for (Page tv : {kTv, kPlay, kRec, kQuality, kEpg}) p.shown[tv] = tvSupported;
  return p;
}

UINT MissingFolder(const SheetValues& s, const PageSet& pages, bool machineWritable) {
  if (pages.shown[kRec] && machineWritable) {
    if (!FolderExists(s.v.m_VCRRecFileDir)) return 3012;
    if (!s.v.m_VCRRecFileDir2.empty() && !FolderExists(s.v.m_VCRRecFileDir2)) return 3012;
  }
  if (pages.shown[kPlay] && machineWritable && !FolderExists(s.v.m_VCRPlayBufferDir)) return 3013;
  if (pages.shown[kPicture] && !FolderExists(s.v.m_Pic_DcfCopyPath)) return 3022;
  return 0;
}

bool StartsAtLogon(const std::string& programPath) {
  const std::string name = shell::AutostartName(programPath.empty() ? "TarvoFenView" : programPath);
  return !settings::GetRegString(shell::kRunKey, nullptr, name.c_str()).empty();
}

bool SetStartAtLogon(const std::string& programPath, bool on) {
  if (on) return shell::RegisterAutostart(programPath);
  const std::string name = shell::AutostartName(programPath);
  HKEY key = nullptr;
  bool done = true;
  if (plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, shell::kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    const LONG rc = plat::RegDeleteValue(key, name);
    done = rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    plat::RegCloseKey(key);
  }
  const std::string entry = shell::AutostartFolder() + "/" + name + ".desktop";
  if (plat::fs::Exists(entry)) done = plat::fs::DeleteFile(entry) && done;
  return done;
}

void SaveSettings(CSheetRecord& record, const SheetValues& pageValues, CSettingsTarget& t, const SaveEnv& env) {
  CSettingsMirror& r = record;
  const CSettingsMirror& p = pageValues.v;
  auto notice = [&](const std::string& text) {
    if (env.notice) env.notice(text);
  };
  const bool tvPane = t.IsTvPaneCurrent();

  // 1, 2: picture and sound of the tuners.
  t.SetPicture(p.m_TvBrightness_Px, p.m_TvContrast_Px, p.m_TvHue_Px, p.m_TvSaturation_Px);
  r.m_TvBrightness_Px = p.m_TvBrightness_Px;
  r.m_TvContrast_Px = p.m_TvContrast_Px;
  r.m_TvHue_Px = p.m_TvHue_Px;
  r.m_TvSaturation_Px = p.m_TvSaturation_Px;
  r.m_VoiceMode = std::clamp(p.m_VoiceMode, 0, 2);
  t.SetVoiceMode(r.m_VoiceMode + 1);

  // 3-8: playback. Every number stays in the range the engine takes.
  r.m_VCRPlaySpeed2 = SpeedTenths(pageValues.speed2);
  r.m_VCRPlaySpeed3 = SpeedTenths(pageValues.speed3);
  t.SetPlaySpeedValue(2, r.m_VCRPlaySpeed2 / 10.0);
  t.SetPlaySpeedValue(3, r.m_VCRPlaySpeed3 / 10.0);
  r.m_VCRSeekBarSec = SeekStepTyped(p.m_VCRSeekBarSec);
  const int length = LengthMinutes(LengthOf(p.m_VCRPlayBufferMin));
  // The view keeps the new length for the next TV start; the notice says when it applies.
  t.SetBufferMinutes(length);
  if (length != r.m_VCRPlayBufferMin && tvPane)
    notice("タイムシフト記録時間の変更は, \n次回「TV」選択時に有効になります.");
  r.m_VCRPlayBufferMin = length;
  r.m_VCRPlayRtTvplay = p.m_VCRPlayRtTvplay;
  r.m_VCRPlayTsMinitv = p.m_VCRPlayTsMinitv;
  t.SetBufferFolder(p.m_VCRPlayBufferDir);
  if (p.m_VCRPlayBufferDir != r.m_VCRPlayBufferDir) {
    if (tvPane) notice("タイムシフトのバッファファイル用フォルダの変更は, \n次回「TV」選択時に有効になります.");
    r.m_VCRPlayBufferDir = p.m_VCRPlayBufferDir;
  }
  r.m_VCRRecWarnMin = std::max(p.m_VCRRecWarnMin, 0);

  // 9-12: recording.
  t.SetRecordFolder(p.m_VCRRecFileDir);
  // Each changed place says that a running recording keeps the old one.
  auto recordChange = [&](auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    if (t.IsRecording()) notice("録画ファイルの保存フォルダの変更は, 次回録画時に有効になります.");
  };
  recordChange(r.m_VCRRecFileDir, p.m_VCRRecFileDir);
  recordChange(r.m_VCRRecFileDir2, p.m_VCRRecFileDir2);
  recordChange(r.m_VCRRecFileDrv3, p.m_VCRRecFileDrv3);
  r.m_Quality = p.m_Quality;
  t.SetRecLevel(p.m_RecLevel);
  r.m_RecLevel = p.m_RecLevel;
  t.SetAudioSamplingRate(p.m_RecAudio);
  if (p.m_RecAudio != r.m_RecAudio && tvPane)
    notice("オーディオのサンプリング周波数の変更は, \n次回「TV」選択時に有効になります.");
  r.m_RecAudio = p.m_RecAudio;
  r.m_RecNoTs = p.m_RecNoTs;
  r.m_RecVrRec = p.m_RecVrRec;
  r.m_RecVrLpcm = p.m_RecVrLpcm;
  r.m_RemindTime = p.m_RemindTime;
  const int expiry = pageValues.autoDeleteOn ? std::max(p.m_AutoReserveDelete, 0) : 0;
  const bool expiryChanged = expiry != r.m_AutoReserveDelete;
  r.m_AutoReserveDelete = expiry;

  // 13: bit rates, the DVD-RAM group mirroring the hard-disk one.
  r.m_TrqNHBitrate = r.m_TrqNRBitrate = p.m_TrqNHBitrate;
  r.m_TrqLHBitrate = r.m_TrqLRBitrate = p.m_TrqLHBitrate;
  r.m_TrqHHBitrate = p.m_TrqHHBitrate;

  // 14: the guide.
  const bool guideChanged = p.m_Color != r.m_Color || p.m_DisplayAttrib != r.m_DisplayAttrib ||
                            p.m_KeyWord != r.m_KeyWord || p.m_FontSize != r.m_FontSize;
  r.m_Color = p.m_Color;
  r.m_DisplayAttrib = p.m_DisplayAttrib;
  r.m_KeyWord = p.m_KeyWord;
  r.m_FontSize = p.m_FontSize;

  // 15-17: DVD.
  t.SetDvdAudioOutput(p.m_DVDAudio);
  r.m_DVDAudio = p.m_DVDAudio;
  // The DVD stack keeps the level for the user on every screen, and a password it holds
  // allows only the next change: the level goes to it now, after the page's check, never
  // later. The record follows what the stack took.
  if (p.m_DVDRating != r.m_DVDRating && t.SetDvdParentalLevel(p.m_DVDRating)) {
    const int read = t.GetDvdRatingCode();
    r.m_DVDRating = read >= 0 ? read : p.m_DVDRating;
  }
  r.m_CDDriveNo = p.m_CDDriveNo;
  r.m_DVDDriveNo = p.m_DVDDriveNo;

  // 18, 19: the library. Its fields are written from the page when they changed.
  record.FileTypes() = pageValues.libTypes;
  const bool slideChanged = p.m_LibSlideFolder != r.m_LibSlideFolder;
  const bool libMusicChanged = p.m_LibMusicFolder != r.m_LibMusicFolder;
  if (slideChanged) t.SetLibrarySlideFolder(p.m_LibSlideFolder);
  if (libMusicChanged) t.SetMusicFolder(p.m_LibMusicFolder, pageValues.libMusicId);
  t.SetSlideFolder(p.m_Lib_PlayFilePath);
  t.SetSlideInterval(SlideIntervalTyped(p.m_Lib_Interval));

  // 20: the start at logon, only when the choice changed and the machine key may be written.
  if (!env.programPath.empty() && settings::IsMachineKeyWritable() &&
      (pageValues.startAtLogon != 0) != env.startAtLogonWas)
    SetStartAtLogon(env.programPath, pageValues.startAtLogon != 0);

  // 21: the home screen's links, written per user when changed; one notice for them all.
  bool linkNotice = false;
  auto link = [&](settings::SettingName name, auto& stored, const auto& value) {
    if (stored == value) return;
    stored = value;
    PutUser(name, stored);
    if (t.HasFenPanel() && !linkNotice) notice("リンク情報の変更は, \n次回「" + std::string(kFenName) + "」選択時に有効になります.");
    linkNotice = linkNotice || t.HasFenPanel();
  };
  link(sn::m_FenTV, r.m_FenTV, p.m_FenTV);
  link(sn::m_FenMTV, r.m_FenMTV, p.m_FenMTV);
  link(sn::m_FenNews, r.m_FenNews, p.m_FenNews);
  static constexpr settings::SettingName kNames[5] = {sn::m_FenNewsName1, sn::m_FenNewsName2, sn::m_FenNewsName3,
                                                      sn::m_FenNewsName4, sn::m_FenNewsName5};
  static constexpr settings::SettingName kLinks[5] = {sn::m_FenNewsLink1, sn::m_FenNewsLink2, sn::m_FenNewsLink3,
                                                      sn::m_FenNewsLink4, sn::m_FenNewsLink5};
  for (int i = 0; i < 5; ++i) link(kNames[i], r.m_FenNewsName[i], p.m_FenNewsName[i]);
  for (int i = 0; i < 5; ++i) link(kLinks[i], r.m_FenNewsLink[i], p.m_FenNewsLink[i]);

  // 23: mail. The password is sealed by the record's writer, never kept in clear.
  bool mailChanged = p.m_FenMail != r.m_FenMail;
  if (p.m_FenMail && (p.m_FenMail_Account != r.m_FenMail_Account ||
                      p.m_FenMail_POP3Server != r.m_FenMail_POP3Server ||
                      p.m_FenMail_Password != r.m_FenMail_Password))
    mailChanged = true;
  if (mailChanged && t.HasFenPanel()) notice("メール設定の変更は, \n次回「" + std::string(kFenName) + "」選択時に有効になります.");
  // 24
  if (p.m_FenMusicFolder != r.m_FenMusicFolder) t.SetFenMusicFolder(p.m_FenMusicFolder, pageValues.fenMusicId);

  // 25: layout and design; names compare without case.
  const bool designChanged = p.m_MultLayout != r.m_MultLayout || p.m_Res2UsedRes2 != r.m_Res2UsedRes2 ||
                             !plat::EqualsNoCase(p.m_ResDLLName, r.m_ResDLLName) ||
                             !plat::EqualsNoCase(p.m_Res2DLLName, r.m_Res2DLLName) ||
                             !plat::EqualsNoCase(p.m_NightResDLLName, r.m_NightResDLLName) ||
                             !plat::EqualsNoCase(p.m_MidnightResDLLName, r.m_MidnightResDLLName);

  // The library, home, general and picture fields go through the record's page values.
  CSettingsMirror& pages = record.Pages();
  pages = p;
  pages.m_Lib_Interval = SlideIntervalTyped(p.m_Lib_Interval);
  record.StoreSettings();
  // The guide's display attributes are the sheet's alone to write.
  PutUser(sn::m_DisplayAttrib_2, r.m_DisplayAttrib);

  if (expiryChanged) t.RefreshContentReservations();
  t.RefreshReservedList();
  if (guideChanged) t.RefreshGuide();
  if (designChanged) t.SelectDesign(r);
}

}  // namespace sheet
