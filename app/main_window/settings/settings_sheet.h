// The settings sheet "設定": the pages the model has, in their order, over the settings
// record. Apply and OK write every value to its store and tell the running program
// (through CSettingsTarget); the opener saves after OK.
#pragma once

#include <memory>
#include <vector>

#include "app/main_window/settings/general_page.h"
#include "app/main_window/settings/settings_save.h"
#include "app/main_window/settings/sheet_page.h"
#include "platform/framework/property_sheet.h"

namespace sheet {

struct SheetEnv {
  bool fenSupported = false;
  bool tvSupported = true;
  std::string programPath;  // for the start at logon
  CSettingGNRLDlg::Env general;
  std::function<void(const std::string&)> notice;  // empty: an information box
  std::function<int(std::string& typed)> askPassword;  // empty: the parental password dialog
};

// The model's pages and the design files of this machine and program.
SheetEnv CurrentEnv();

class CSettingsSheet : public CPropertySheet {
 public:
  CSettingsSheet(CSettingsTarget& target, SheetEnv env, CWnd* parent = nullptr);
  ~CSettingsSheet() override;

  // Loads the settings again, then shows the sheet.
  INT_PTR DoModal() override;
  // Writes and applies every page's value.
  void SaveSettings();

  SheetValues& Values() { return values_; }
  CSheetRecord& Record() { return record_; }
  const PageSet& Pages() const { return pages_; }
  CPropertyPage* PageOf(Page p) const { return pageOf_[p]; }

 private:
  void OnApplyNow();
  void Reload();
  void Notice(const std::string& text);
  CSettingsTarget& target_;
  SheetEnv env_;
  PageSet pages_;
  PageEnv pageEnv_;
  CSheetRecord record_;
  SheetValues values_;
  bool startAtLogonWas_ = false;
  std::vector<std::unique_ptr<CPropertyPage>> owned_;
  CPropertyPage* pageOf_[kPageCount] = {};
};

// The tab bar's settings command: the sheet, saved on OK. True when the TV page accepted the
// channel set-up (the opener then closes the main window).
bool RunSettingsSheet(CSettingsTarget& target, SheetEnv env, CWnd* parent = nullptr);

// The message of a missing folder (3012, 3013, 3022).
std::string MissingFolderText(UINT id);

}  // namespace sheet
