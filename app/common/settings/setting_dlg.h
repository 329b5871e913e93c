// CSettingDlg, the program's settings object: constructing one loads every setting into
// its record (the CSettingsMirror it is); each object is an independent copy that does not
// see later changes made through another. To change a setting, set the record's field and
// call StoreSettings.
//
// The same class becomes the settings sheet: the page objects will then hold the page
// fields that PageFields() stands for now, and the sheet adds DoModal and SaveSettings.
// Callers that construct it, read the record and call StoreSettings stay as they are.
#pragma once

#include <string>

#include "app/common/settings/settings_mirror.h"

class CWnd;

namespace settings {

// The library page's four file-type lists; kept in the machine key, outside the record.
struct LibFileTypes {
  std::string m_Lib_Rec = "*_qvn*;*.mpg;";
  std::string m_Lib_Movie = "*.mpg;*.mpeg;*.avi;";
  std::string m_Lib_Image = "*.jpg;*.jpeg;";
  std::string m_Lib_Sound = "*.wav;*.wma;*.mp3;";
};

class CSettingDlg : public CSettingsMirror {
 public:
  // `parent` is the sheet's owner window (none for the settings object and the tab bar).
  explicit CSettingDlg(CWnd* parent = nullptr);
  virtual ~CSettingDlg() = default;

  // Fills the record from the stores, then the page fields from the record.
  void LoadSettings();
  // Writes the record back without showing anything. The TV, playback, recording,
  // quality, guide and DVD settings are written from the record; the library, home
  // screen, general and picture settings from the page fields filled at load, so a
  // caller's change to those record fields is replaced by the page's value. Folders,
  // drive numbers, the parental level and the file-type lists reach the machine key only
  // while it is writable.
  void StoreSettings();

  // The values the library, home screen, general and picture pages hold.
  const CSettingsMirror& PageFields() const { return pages_; }
  const LibFileTypes& LibraryFileTypes() const { return libTypes_; }

 protected:
  CWnd* parent_ = nullptr;
  CSettingsMirror pages_;
  LibFileTypes libTypes_;
};

// The stored mail password: sealed in the per-user settings key, never in the clear.
// Reading falls back to the machine key's value (mode "both") when the user has none.
std::string LoadMailPassword();
bool StoreMailPassword(std::string_view password);

}  // namespace settings
