// What every settings page shares: the sheet's values and the few facts of the running
// program a page asks when it starts.
#pragma once

#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "app/main_window/settings/page_rules.h"

#include "app/main_window/settings/settings_save.h"
#include "app/screens/video/discs/dialogs/disc_access.h"
#include "platform/framework/property_sheet.h"

namespace ctl {
class Spin;
}

namespace sheet {

struct PageEnv {
  bool machineWritable = true;                  // folders and drives may be changed
  std::function<bool()> isRecording;            // the current pane records
  std::function<discs::ParentalPasswordAccess()> parentalPassword;
  // Asks for the parental password: IDOK with the typed text, or IDCANCEL.
  std::function<int(std::string& typed)> askPassword;
  std::function<void()> changePassword;          // the password change dialog
  std::function<void(const std::string&)> warn;  // a warning box
  int audioCapabilities = 0;
  bool spdif = false;
  bool dvdDecodeEngine = false;
  std::vector<std::string> keywords;
  std::optional<std::vector<CatalogueTop>> sounds, pictures;
  bool realTimePreview = false;  // the home screen's TV strip can show a moving picture
  bool audioChip = true;                        // the tuner has its audio chip
  bool pciBoard = true;                         // the main tuner is a PCI board
  std::function<void(const std::string&)> show;  // an information box
};

class CSheetPage : public CPropertyPage {
 public:
  CSheetPage(UINT templateId, SheetValues& values, const PageEnv& env)
      : CPropertyPage(templateId), values_(values), env_(env) {}
  // Leaving the page reads its controls; the number fields then show what was taken.
  BOOL OnKillActive() override;

 protected:
  // A number field keeps what the user types (a rewrite while typing would put the caret
  // before the text, and the next digit in front of the old value). Every change is read
  // through the page's rules, so the spins and the page's values follow at once; the field
  // itself shows the value in range once it is left, or the page is.
  void MapNumberEdit(UINT id);
  virtual void TakeTyped() {}  // the number fields' texts into the page's values, in range
  virtual void ShowSpins() {}  // the spins from the page's values
  // The controls (the number fields among them) and the spins from the page's values.
  void Refresh();
  // A control changed: the page is modified and its fields read (never while it starts).
  void Changed() {
    if (starting_) return;
    SetModified(TRUE);
    UpdateData(TRUE);
  }
  void Enable(UINT id, bool on) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
  }
  bool Checked(UINT id) const { return IsDlgButtonChecked(id) != 0; }
  int Number(UINT id) const;  // the edit's text as an integer (0 when none), within int's range
  ctl::Spin* SpinOf(UINT id) const;
  void SetSpin(UINT id, int position) const;
  // The folder chooser for a folder edit; the page is modified when a folder was chosen.
  void BrowseInto(UINT edit);
  std::string Text(UINT id) const { return GetDlgItem(id) ? GetDlgItem(id)->GetWindowText() : std::string(); }
  void Show(const std::string& text) const {
    if (env_.show) env_.show(text);
  }
  SheetValues& values_;
  const PageEnv& env_;
  bool starting_ = true;  // OnInitDialog clears it
  bool refreshing_ = false;  // the page writes its own controls

 private:
  void OnNumberTyped();
  void OnNumberLeft();
};

}  // namespace sheet
