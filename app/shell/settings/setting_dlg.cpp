// Loading and storing the settings record. Every value is named by its position in
// SettingNames; the sheet's own entries are the later ones of the names that stand twice.
#include "app/shell/settings/setting_dlg.h"

#include "app/shell/settings/settings_readers.h"
#include "app/shell/settings/settings_services.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/secrets.h"

namespace settings {
namespace {

// The lookup has no bounds check, so a position must come from the sn constants.
const char* N(SettingName position) { return SettingNames[position]; }

// The three read modes.
int User(SettingName name, int defaultValue) {
  // The null machine key keeps this read to the user's own settings. The default goes in as a
  // DWORD and comes back as an int, so a negative default would survive the round trip.
  return static_cast<int>(GetRegDword(nullptr, kSection, N(name), static_cast<DWORD>(defaultValue)));
}
int Both(SettingName name, int defaultValue) {
  // Passing kMachineKey as well lets the machine's value take part; User() never sees it.
  return static_cast<int>(GetRegDword(kMachineKey, kSection, N(name), static_cast<DWORD>(defaultValue)));
}
std::string UserText(SettingName name, std::string_view defaultValue = {}) {
  return GetRegString(nullptr, kSection, N(name), defaultValue);
}
std::string BothText(SettingName name, std::string_view defaultValue = {}) {
  return GetRegString(kMachineKey, kSection, N(name), defaultValue);
}

// The writers: per user, or the machine key.
void PutUser(SettingName name, int value) { WriteUserDword(kSection, N(name), static_cast<DWORD>(value)); }
void PutUser(SettingName name, const std::string& text) { WriteUserString(kSection, N(name), text); }
// No section is passed here, unlike the per-user writers: the value sits directly under
// kMachineKey.
void PutMachine(SettingName name, int value) { SetRegDword(kMachineKey, N(name), static_cast<DWORD>(value)); }
void PutMachine(SettingName name, const std::string& text) { SetRegString(kMachineKey, N(name), text); }

// A page value that differs from the record replaces it and is written per user.
template <class T>
void StoreIfChanged(SettingName name, T& record, const T& page) {
  // An unchanged value is not written at all, so one that LoadSettings took from the machine key
  // or from a default is not turned into a per-user value just because the settings were saved.
  if (record == page) return;
  record = page;
  PutUser(name, record);
}

// m_RecAudio: the per-user value when the user's settings key holds it, the machine value
// when the user's key exists without it, and only the per-user default when the user has
// no settings key at all.
int LoadRecAudio() {
  HKEY key = nullptr;
  // Without a user key the machine value is not consulted. The return comes before the handle is
  // used, so there is nothing to close on this path.
  if (plat::RegOpenKeyEx(HKEY_CURRENT_USER, kUserSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return User(sn::m_RecAudio, 1);
  DWORD size = 0;
  // Null type and data pointers ask only whether the value exists; its content is read afterwards
  // through User() or Both().
  const bool held = plat::RegQueryValueEx(key, N(sn::m_RecAudio), nullptr, nullptr, &size) == ERROR_SUCCESS;
  plat::RegCloseKey(key);
  return held ? User(sn::m_RecAudio, 1) : Both(sn::m_RecAudio, 1);
}

}  // namespace

// The user's sealed password comes first, and the machine key's plain text value is read only when
// ReadSecret reports failure. The return value decides, not whether the text is empty.
std::string LoadMailPassword() {
  std::string password;
  if (plat::ReadSecret(kUserSettingsKey, N(sn::m_FenMail_Password), &password)) return password;
  return GetRegString(kMachineKey, nullptr, N(sn::m_FenMail_Password));
}

// Writes the user's sealed copy only; the machine value that LoadMailPassword falls back to is
// left as it is.
bool StoreMailPassword(std::string_view password) {
  return plat::WriteSecret(kUserSettingsKey, N(sn::m_FenMail_Password), password);
}

// Unrolls the three times onto one line starting at the first, then asks for a strict rise. 1380,
// 60, 420 becomes 1380, 1500, 1860 and passes; 1200, 360, 1320 becomes 1200, 1800, 1320 and fails.
// Equal neighbours fail too.
bool DesignTimesValid(int time1, int time2, int time3) {
  // Midnight in the second or third place must be stored as 1440, not 0. Without this test 1200,
  // 0, 360 would unroll to 1200, 1440, 1800 and pass.
  if (time2 == 0 || time3 == 0) return false;
  // Reading 1440 as 0 lets a first time of midnight stand before the others: 1440, 480, 1440 is
  // checked as 0, 480, 1440 and passes, where an unchanged 1440 would push only the second time up
  // to 1920 and fail.
  const int first = time1 == 1440 ? 0 : time1;
  const int second = time2 < first ? time2 + 1440 : time2;
  const int third = time3 < first ? time3 + 1440 : time3;
  return first < second && second < third;
}

// The file-type lists live in libTypes_, outside the record, so a later LoadSettings neither
// resets nor rereads them. The values the members already hold serve as the defaults for the
// reads.
CSettingDlg::CSettingDlg(CWnd* parent) : parent_(parent) {
  // The library page reads its file-type lists once, when it is made.
  libTypes_.m_Lib_Rec = BothText(sn::m_Lib_Rec, libTypes_.m_Lib_Rec);
  libTypes_.m_Lib_Movie = BothText(sn::m_Lib_Movie, libTypes_.m_Lib_Movie);
  libTypes_.m_Lib_Image = BothText(sn::m_Lib_Image, libTypes_.m_Lib_Image);
  libTypes_.m_Lib_Sound = BothText(sn::m_Lib_Sound, libTypes_.m_Lib_Sound);
  LoadSettings();
}

// Rebuilds the whole record from the registry and then hands the pages a copy. The object is
// itself the record, so r writes straight into its own base fields, and anything not yet stored is
// lost by calling this.
void CSettingDlg::LoadSettings() {
  CSettingsMirror& r = *this;
  // Starting from the code defaults matters for the fields read only under a condition below:
  // without the reset, the m_FenTV and mail fields would keep their values from an earlier load
  // when their feature is not supported.
  r = CSettingsMirror{};
  CSettingsServices& app = Services();

  r.m_VoiceMode = User(sn::m_VoiceMode_2, 0);
  r.m_TvBrightness_Px = User(sn::m_TvBrightness_Px, 0);
  r.m_TvContrast_Px = User(sn::m_TvContrast_Px, 32);
  r.m_TvHue_Px = User(sn::m_TvHue_Px, 0);
  r.m_TvSaturation_Px = User(sn::m_TvSaturation_Px, 2070);
  r.m_VCRPlaySpeed2 = User(sn::m_VCRPlaySpeed2, 12);
  r.m_VCRPlaySpeed3 = User(sn::m_VCRPlaySpeed3, 25);
  r.m_VCRSeekBarSec = User(sn::m_VCRSeekBarSec, 15);
  r.m_VCRPlayBufferMin = User(sn::m_VCRPlayBufferMin, 5);
  r.m_VCRPlayRtTvplay = User(sn::m_VCRPlayRtTvplay, 0);
  r.m_VCRPlayTsMinitv = User(sn::m_VCRPlayTsMinitv, 1);
  r.m_VCRPlayBufferDir = RemoveTrailingBackslash(BothText(sn::m_VCRPlayBufferDir));

  r.m_TrqNHBitrate = User(sn::m_TrqNHBitrate, 1);
  r.m_TrqHHBitrate = User(sn::m_TrqHHBitrate, 0);
  r.m_TrqLHBitrate = User(sn::m_TrqLHBitrate, 0);
  r.m_TrqLHResolution = User(sn::m_TrqLHResolution, 0);
  r.m_TrqLHEncodingmode = User(sn::m_TrqLHEncodingmode, 1);
  r.m_TrqLHVariance = User(sn::m_TrqLHVariance, 100);
  const DWORD maxBitrate = GetMaxBitrate();
  const bool pciBoard = app.isPciBoard && app.isPciBoard();
  // The stored value counts only on a PCI board, and an unset isPciBoard counts as no board. A
  // maximum bitrate of 0 sets no limit; values 1 to 7 force the field to 0, and from 8 up it stays
  // as read.
  if (!pciBoard || (maxBitrate != 0 && maxBitrate < 8)) r.m_TrqHHBitrate = 0;
  // These five fields read the NH and LH names again. A value name of their own would break the
  // mirroring, since StoreSettings writes nothing for this group.
  r.m_TrqNRBitrate = User(sn::m_TrqNHBitrate, 1);
  r.m_TrqLRBitrate = User(sn::m_TrqLHBitrate, 0);
  r.m_TrqLRResolution = User(sn::m_TrqLHResolution, 0);
  r.m_TrqLREncodingmode = User(sn::m_TrqLHEncodingmode, 1);
  r.m_TrqLRVariance = User(sn::m_TrqLHVariance, 100);

  r.m_RemindTime = User(sn::m_RemindTime_2, 0);
  r.m_VCRRecFileDir = RemoveTrailingBackslash(BothText(sn::m_VCRRecFileDir));
  r.m_VCRRecFileDir2 = RemoveTrailingBackslash(BothText(sn::m_VCRRecFileDir2));
  // -1 means that there is no such drive. With -1 for the first and 4 for the second the default
  // is 4, drive E:; with neither it is 3, drive D:. The result is only the default for the read on
  // the next line.
  int drive = app.RecordDrive1() != -1 ? app.RecordDrive1() : app.RecordDrive2() != -1 ? app.RecordDrive2() : 3;
  r.m_VCRRecFileDrv3 = Both(sn::m_VCRRecFileDrv3, drive);
  r.m_VCRRecWarnMin = User(sn::m_VCRRecWarnMin, 5);
  r.m_Quality = User(sn::m_Quality_2, 0);
  r.m_RecLevel = User(sn::m_RecLevel, 0);
  r.m_RecAudio = LoadRecAudio();
  // Where the feature is not supported the stored flag is ignored, and the 0 put in the record is
  // also what StoreSettings later hands to the machine key.
  r.m_RecNoTs = IsRecNoTsSupported() ? Both(sn::m_RecNoTs, 0) : 0;
  r.m_RecVrRec = Both(sn::m_RecVrRec, 0);
  r.m_RecVrLpcm = Both(sn::m_RecVrLpcm, 0);
  r.m_AutoReserveDelete = Both(sn::m_AutoReserveDelete, 0);

  r.m_DisplayAttrib = User(sn::m_DisplayAttrib_2, 248);
  r.m_Color = User(sn::m_Color, 0);
  r.m_FontSize = User(sn::m_FontSize_2, 2);
  r.m_KeyWord = UserText(sn::m_KeyWord);

  r.m_DVDAudio = User(sn::m_DVDAudio, 1);
  r.m_DVDRating = Both(sn::m_DVDRating, 5);
  r.m_CDDriveNo = Both(sn::m_CDDriveNo, 0);
  r.m_DVDDriveNo = Both(sn::m_DVDDriveNo, 0);

  r.m_Lib_PlayFilePath = BothText(sn::m_Lib_PlayFilePath);
  r.m_Lib_Interval = User(sn::m_Lib_Interval, 3);
  r.m_Lib_FullScreen = User(sn::m_Lib_FullScreen, 0);
  r.m_LibMusicFolder = BothText(sn::m_LibMusicFolder);
  r.m_LibSlideFolder = BothText(sn::m_LibSlideFolder);
  r.m_Lib_AutoDelete = User(sn::m_Lib_AutoDelete, 0);

  if (IsFenTvSupported()) {
    r.m_FenTV = Both(sn::m_FenTV, 0);
    r.m_FenMTV = Both(sn::m_FenMTV, 0);
  }
  r.m_FenNews = Both(sn::m_FenNews, 1);
  // The order of these two lists ties value names to array places: m_FenNewsName1 fills element 0
  // and m_FenNewsName5 element 4. A name and its link must stay at the same index.
  const SettingName names[5] = {sn::m_FenNewsName1, sn::m_FenNewsName2, sn::m_FenNewsName3, sn::m_FenNewsName4, sn::m_FenNewsName5};
  const SettingName links[5] = {sn::m_FenNewsLink1, sn::m_FenNewsLink2, sn::m_FenNewsLink3, sn::m_FenNewsLink4, sn::m_FenNewsLink5};
  for (int i = 0; i < 5; ++i) {
    r.m_FenNewsName[i] = BothText(names[i]);
    r.m_FenNewsLink[i] = BothText(links[i]);
  }
  r.m_FenFullScreen = Both(sn::m_FenFullScreen, 0);
  if (IsFenMailSupported()) {
    r.m_FenMail = Both(sn::m_FenMail, 0);
    r.m_FenMail_Account = BothText(sn::m_FenMail_Account);
    r.m_FenMail_POP3Server = BothText(sn::m_FenMail_POP3Server);
    r.m_FenMail_Password = LoadMailPassword();
  }
  r.m_FenMusicFolder = BothText(sn::m_FenMusicFolder);

  r.m_MultLayout = User(sn::m_MultLayout, 0);
  r.m_bAppBar = User(sn::m_bAppBar, 0);
  r.m_ResDLLName = UserText(sn::m_ResDLLName, "TarvoRes00.DLL");
  r.m_DspSqueeze = User(sn::m_DspSqueeze, 0);
  r.m_DspSqueeze2 = User(sn::m_DspSqueeze2, 0);
  r.m_SilentRec = User(sn::m_SilentRec, 0);
  r.m_Res2UsedRes2 = User(sn::m_Res2UsedRes2, 0);
  r.m_Res2DLLName = UserText(sn::m_Res2DLLName, "TarvoRes00.DLL");
  r.m_NightResDLLName = UserText(sn::m_NightResDLLName, "TarvoRes00.DLL");
  r.m_MidnightResDLLName = UserText(sn::m_MidnightResDLLName, "TarvoRes00.DLL");
  r.m_DesignChangeTime1 = User(sn::m_DesignChangeTime1, kDefaultDesignTime1);
  r.m_DesignChangeTime2 = User(sn::m_DesignChangeTime2, kDefaultDesignTime2);
  r.m_DesignChangeTime3 = User(sn::m_DesignChangeTime3, kDefaultDesignTime3);
  // One bad time resets all three, because a single replaced value might not fit between the other
  // two. 360, 1080, 1080 fails on the last pair and becomes 360, 1080, 1440.
  if (!DesignTimesValid(r.m_DesignChangeTime1, r.m_DesignChangeTime2, r.m_DesignChangeTime3)) {
    r.m_DesignChangeTime1 = kDefaultDesignTime1;
    r.m_DesignChangeTime2 = kDefaultDesignTime2;
    r.m_DesignChangeTime3 = kDefaultDesignTime3;
  }

  r.m_Pic_DcfCopyPath = BothText(sn::m_Pic_DcfCopyPath);
  // Testing the text after the read treats a value stored as empty like a missing one, so the path
  // ends up in the shared data folder in both cases.
  if (r.m_Pic_DcfCopyPath.empty())
    r.m_Pic_DcfCopyPath = plat::fs::JoinPath(app.GetSharedDataFolder(), "Image");
  r.m_Pic_YMFolder = User(sn::m_Pic_YMFolder, 0);
  r.m_Pic_DelOrg = User(sn::m_Pic_DelOrg, 0);
  r.m_Pic_SaveOrg = User(sn::m_Pic_SaveOrg, 1);

  // This must stay the last step. StoreIfChanged compares the pages with the record, so a copy
  // taken before the corrections above would make untouched fields look edited and write them.
  pages_ = r;
}

// Works in two halves. The first writes the record's own values, so an edit to one of those fields
// must already be in the record; a change made only in pages_ is not picked up there. The second
// half takes its values from pages_, brings the record up to date and writes them.
void CSettingDlg::StoreSettings() {
  CSettingsMirror& r = *this;
  const CSettingsMirror& page = pages_;
  // Asked once, and used to skip the folder, drive, rating and file-type values as a group when
  // the machine key cannot be written.
  const bool machine = Services().IsMachineKeyWritable();

  // These writes do not compare first, so after one save a value that was only a default is held
  // under the user's key.
  PutUser(sn::m_TvBrightness_Px, r.m_TvBrightness_Px);
  PutUser(sn::m_TvContrast_Px, r.m_TvContrast_Px);
  PutUser(sn::m_TvHue_Px, r.m_TvHue_Px);
  PutUser(sn::m_TvSaturation_Px, r.m_TvSaturation_Px);
  PutUser(sn::m_VoiceMode_2, r.m_VoiceMode);
  PutUser(sn::m_VCRPlaySpeed2, r.m_VCRPlaySpeed2);
  PutUser(sn::m_VCRPlaySpeed3, r.m_VCRPlaySpeed3);
  PutUser(sn::m_VCRPlayBufferMin, r.m_VCRPlayBufferMin);
  PutUser(sn::m_VCRSeekBarSec, r.m_VCRSeekBarSec);
  PutUser(sn::m_VCRPlayRtTvplay, r.m_VCRPlayRtTvplay);
  PutUser(sn::m_VCRPlayTsMinitv, r.m_VCRPlayTsMinitv);
  if (machine) PutMachine(sn::m_VCRPlayBufferDir, r.m_VCRPlayBufferDir);
  PutUser(sn::m_VCRRecWarnMin, r.m_VCRRecWarnMin);
  if (machine) {
    PutMachine(sn::m_VCRRecFileDir, r.m_VCRRecFileDir);
    PutMachine(sn::m_VCRRecFileDir2, r.m_VCRRecFileDir2);
    PutMachine(sn::m_VCRRecFileDrv3, r.m_VCRRecFileDrv3);
  }

  PutUser(sn::m_Quality_2, r.m_Quality);
  PutUser(sn::m_RecLevel, r.m_RecLevel);
  // Once this value is held per user, LoadRecAudio takes it and no longer looks at the machine's.
  PutUser(sn::m_RecAudio, r.m_RecAudio);
  // Recording flags go to the machine key whenever it takes them; the writer refuses a
  // user without rights and writes nothing then.
  PutMachine(sn::m_RecNoTs, r.m_RecNoTs);
  PutMachine(sn::m_RecVrRec, r.m_RecVrRec);
  PutMachine(sn::m_RecVrLpcm, r.m_RecVrLpcm);
  PutUser(sn::m_RemindTime_2, r.m_RemindTime);
  PutMachine(sn::m_AutoReserveDelete, r.m_AutoReserveDelete);

  // Only the hard-disk group is stored; the DVD-RAM group is loaded from it.
  PutUser(sn::m_TrqNHBitrate, r.m_TrqNHBitrate);
  PutUser(sn::m_TrqHHBitrate, r.m_TrqHHBitrate);
  PutUser(sn::m_TrqLHBitrate, r.m_TrqLHBitrate);
  PutUser(sn::m_Color, r.m_Color);
  PutUser(sn::m_FontSize_2, r.m_FontSize);
  PutUser(sn::m_KeyWord, r.m_KeyWord);
  PutUser(sn::m_DVDAudio, r.m_DVDAudio);

  if (machine) {
    // A rating outside 0 to 5 is written as 5, so 9 and -1 both become 5. Only the written value
    // is corrected; the record keeps what it held.
    PutMachine(sn::m_DVDRating, r.m_DVDRating >= 0 && r.m_DVDRating <= 5 ? r.m_DVDRating : 5);
    PutMachine(sn::m_CDDriveNo, r.m_CDDriveNo);
    PutMachine(sn::m_DVDDriveNo, r.m_DVDDriveNo);
    PutMachine(sn::m_Lib_Rec, libTypes_.m_Lib_Rec);
    PutMachine(sn::m_Lib_Movie, libTypes_.m_Lib_Movie);
    PutMachine(sn::m_Lib_Image, libTypes_.m_Lib_Image);
    PutMachine(sn::m_Lib_Sound, libTypes_.m_Lib_Sound);
  }

  // From here on the page fields, as the sheet's saving writes them.
  StoreIfChanged(sn::m_Lib_Interval, r.m_Lib_Interval, page.m_Lib_Interval);
  StoreIfChanged(sn::m_Lib_PlayFilePath, r.m_Lib_PlayFilePath, page.m_Lib_PlayFilePath);
  StoreIfChanged(sn::m_Lib_FullScreen, r.m_Lib_FullScreen, page.m_Lib_FullScreen);
  StoreIfChanged(sn::m_LibSlideFolder, r.m_LibSlideFolder, page.m_LibSlideFolder);
  StoreIfChanged(sn::m_LibMusicFolder, r.m_LibMusicFolder, page.m_LibMusicFolder);
  StoreIfChanged(sn::m_Lib_AutoDelete, r.m_Lib_AutoDelete, page.m_Lib_AutoDelete);
  // The home screen's link items are written only by the sheet, when its page changed
  // them and the home screen exists to be told.
  StoreIfChanged(sn::m_FenFullScreen, r.m_FenFullScreen, page.m_FenFullScreen);
  StoreIfChanged(sn::m_FenMail, r.m_FenMail, page.m_FenMail);
  // The three account fields are copied and written without a comparison, so text that
  // LoadSettings found under the machine key is also put under the user's key here. The password
  // goes through StoreMailPassword to be sealed and must not be written with PutUser.
  r.m_FenMail_Account = page.m_FenMail_Account;
  r.m_FenMail_POP3Server = page.m_FenMail_POP3Server;
  r.m_FenMail_Password = page.m_FenMail_Password;
  PutUser(sn::m_FenMail_Account, r.m_FenMail_Account);
  PutUser(sn::m_FenMail_POP3Server, r.m_FenMail_POP3Server);
  StoreMailPassword(r.m_FenMail_Password);
  StoreIfChanged(sn::m_FenMusicFolder, r.m_FenMusicFolder, page.m_FenMusicFolder);

  // The record takes the page values first and the writes then read from the record, which keeps
  // memory and registry equal. A new field on this page needs both its copy and its write.
  r.m_MultLayout = page.m_MultLayout;
  r.m_bAppBar = page.m_bAppBar;
  r.m_ResDLLName = page.m_ResDLLName;
  r.m_DspSqueeze = page.m_DspSqueeze;
  r.m_DspSqueeze2 = page.m_DspSqueeze2;
  r.m_SilentRec = page.m_SilentRec;
  r.m_Res2UsedRes2 = page.m_Res2UsedRes2;
  r.m_Res2DLLName = page.m_Res2DLLName;
  r.m_NightResDLLName = page.m_NightResDLLName;
  r.m_MidnightResDLLName = page.m_MidnightResDLLName;
  PutUser(sn::m_MultLayout, r.m_MultLayout);
  PutUser(sn::m_bAppBar, r.m_bAppBar);
  PutUser(sn::m_ResDLLName, r.m_ResDLLName);
  PutUser(sn::m_DspSqueeze, r.m_DspSqueeze);
  PutUser(sn::m_DspSqueeze2, r.m_DspSqueeze2);
  PutUser(sn::m_SilentRec, r.m_SilentRec);
  PutUser(sn::m_Res2UsedRes2, r.m_Res2UsedRes2);
  PutUser(sn::m_Res2DLLName, r.m_Res2DLLName);
  PutUser(sn::m_NightResDLLName, r.m_NightResDLLName);
  PutUser(sn::m_MidnightResDLLName, r.m_MidnightResDLLName);

  // The default folder made by LoadSettings stands in both copies, so it is not written while the
  // page leaves it alone and is worked out again at the next load.
  StoreIfChanged(sn::m_Pic_DcfCopyPath, r.m_Pic_DcfCopyPath, page.m_Pic_DcfCopyPath);
  StoreIfChanged(sn::m_Pic_YMFolder, r.m_Pic_YMFolder, page.m_Pic_YMFolder);
  StoreIfChanged(sn::m_Pic_DelOrg, r.m_Pic_DelOrg, page.m_Pic_DelOrg);
  StoreIfChanged(sn::m_Pic_SaveOrg, r.m_Pic_SaveOrg, page.m_Pic_SaveOrg);
}

}  // namespace settings
