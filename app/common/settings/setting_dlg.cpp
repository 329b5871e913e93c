// Loading and storing the settings record from its table (settings_table.h), and the rules
// of their own. Every value is named by its position in SettingNames; the sheet's own entries
// are the later ones of the names that stand twice.
#include "app/common/settings/setting_dlg.h"

#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "app/common/settings/settings_table.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/secrets.h"

namespace settings {
namespace {

const char* N(SettingName position) { return SettingNames[position]; }

// The three read modes.
int User(SettingName name, int defaultValue) {
  return static_cast<int>(GetRegDword(nullptr, kSection, N(name), static_cast<DWORD>(defaultValue)));
}
int Both(SettingName name, int defaultValue) {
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
void PutMachine(SettingName name, int value) { SetRegDword(kMachineKey, N(name), static_cast<DWORD>(value)); }
void PutMachine(SettingName name, const std::string& text) { SetRegString(kMachineKey, N(name), text); }

// A page value that differs from the record replaces it and is written per user.
template <class T>
void StoreIfChanged(SettingName name, T& record, const T& page) {
  if (record == page) return;
  record = page;
  PutUser(name, record);
}

// m_RecAudio: the per-user value when the user's settings key holds it, the machine value
// when the user's key exists without it, and only the per-user default when the user has
// no settings key at all.
int LoadRecAudio() {
  HKEY key = nullptr;
  if (plat::RegOpenKeyEx(HKEY_CURRENT_USER, kUserSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return User(sn::m_RecAudio, 1);
  DWORD size = 0;
  const bool held = plat::RegQueryValueEx(key, N(sn::m_RecAudio), nullptr, nullptr, &size) == ERROR_SUCCESS;
  plat::RegCloseKey(key);
  return held ? User(sn::m_RecAudio, 1) : Both(sn::m_RecAudio, 1);
}

}  // namespace

std::string LoadMailPassword() {
  std::string password;
  if (plat::ReadSecret(kUserSettingsKey, N(sn::m_FenMail_Password), &password)) return password;
  return GetRegString(kMachineKey, nullptr, N(sn::m_FenMail_Password));
}

bool StoreMailPassword(std::string_view password) {
  return plat::WriteSecret(kUserSettingsKey, N(sn::m_FenMail_Password), password);
}

bool DesignTimesValid(int time1, int time2, int time3) {
  if (time2 == 0 || time3 == 0) return false;
  const int first = time1 == 1440 ? 0 : time1;
  const int second = time2 < first ? time2 + 1440 : time2;
  const int third = time3 < first ? time3 + 1440 : time3;
  return first < second && second < third;
}

CSettingDlg::CSettingDlg(CWnd* parent) : parent_(parent) {
  // Some two hundred values: one snapshot of each hive, not a transaction per value.
  const plat::RegReadScope reads;
  // The library page reads its file-type lists once, when it is made.
  libTypes_.m_Lib_Rec = BothText(sn::m_Lib_Rec, libTypes_.m_Lib_Rec);
  libTypes_.m_Lib_Movie = BothText(sn::m_Lib_Movie, libTypes_.m_Lib_Movie);
  libTypes_.m_Lib_Image = BothText(sn::m_Lib_Image, libTypes_.m_Lib_Image);
  libTypes_.m_Lib_Sound = BothText(sn::m_Lib_Sound, libTypes_.m_Lib_Sound);
  LoadSettings();
}

void CSettingDlg::LoadSettings() {
  const plat::RegReadScope reads;
  CSettingsMirror& r = *this;
  r = CSettingsMirror{};
  CSettingsServices& app = Services();

  for (const SettingField& f : SettingFields()) {
    if (f.read == Read::Special || (f.readWhen && !f.readWhen())) continue;
    if (f.number) {
      f.number(r) = f.read == Read::User ? User(f.name, f.numberDefault) : Both(f.name, f.numberDefault);
    } else {
      const std::string text = f.read == Read::User ? UserText(f.name, f.textDefault) : BothText(f.name, f.textDefault);
      f.text(r) = (f.flags & kTrimBackslash) ? RemoveTrailingBackslash(text) : text;
    }
  }

  // The rules of their own.
  const DWORD maxBitrate = GetMaxBitrate();
  if (!app.IsPciBoard() || (maxBitrate != 0 && maxBitrate < 8)) r.m_TrqHHBitrate = 0;
  const int drive = app.RecordDrive1() != -1 ? app.RecordDrive1() : app.RecordDrive2() != -1 ? app.RecordDrive2() : 3;
  r.m_VCRRecFileDrv3 = Both(sn::m_VCRRecFileDrv3, drive);
  r.m_RecAudio = LoadRecAudio();
  if (IsFenMailSupported()) r.m_FenMail_Password = LoadMailPassword();
  if (!DesignTimesValid(r.m_DesignChangeTime1, r.m_DesignChangeTime2, r.m_DesignChangeTime3)) {
    r.m_DesignChangeTime1 = kDefaultDesignTime1;
    r.m_DesignChangeTime2 = kDefaultDesignTime2;
    r.m_DesignChangeTime3 = kDefaultDesignTime3;
  }
  if (r.m_Pic_DcfCopyPath.empty()) r.m_Pic_DcfCopyPath = plat::fs::JoinPath(app.GetSharedDataFolder(), "Image");

  pages_ = r;
}

void CSettingDlg::StoreSettings() {
  CSettingsMirror& r = *this;
  CSettingsMirror& page = pages_;
  const bool machine = Services().IsMachineKeyWritable();

  for (const SettingField& f : SettingFields()) {
    auto store = [&](auto field) {
      switch (f.write) {
        case Write::None:
        case Write::Special: break;
        case Write::User: PutUser(f.name, field(r)); break;
        case Write::Machine:
          // The writer refuses a user without rights and writes nothing then.
          PutMachine(f.name, field(r));
          break;
        case Write::MachineWritable:
          if (machine) PutMachine(f.name, field(r));
          break;
        case Write::PageChanged: StoreIfChanged(f.name, field(r), field(page)); break;
        case Write::Page:
          field(r) = field(page);
          PutUser(f.name, field(r));
          break;
      }
    };
    if (f.number) store(f.number);
    else store(f.text);
  }

  // The rules of their own.
  if (machine) {
    PutMachine(sn::m_DVDRating, r.m_DVDRating >= 0 && r.m_DVDRating <= 5 ? r.m_DVDRating : 5);
    PutMachine(sn::m_Lib_Rec, libTypes_.m_Lib_Rec);
    PutMachine(sn::m_Lib_Movie, libTypes_.m_Lib_Movie);
    PutMachine(sn::m_Lib_Image, libTypes_.m_Lib_Image);
    PutMachine(sn::m_Lib_Sound, libTypes_.m_Lib_Sound);
  }
  r.m_FenMail_Password = page.m_FenMail_Password;
  StoreMailPassword(r.m_FenMail_Password);
}

}  // namespace settings
