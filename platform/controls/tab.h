// A row of tabs over a display area. A user's change asks TCN_SELCHANGING first (a non-zero
// answer keeps the current tab), then sends TCN_SELCHANGE.
#pragma once

#include <vector>

#include "platform/controls/control.h"

namespace ctl {

class Tab : public Control {
 public:
  static constexpr int kTabHeight = 26;

  int InsertItem(int index, const std::string& text);
  bool DeleteAllItems();
  int GetItemCount() const { return int(items_.size()); }
  int GetCurSel() const { return sel_; }
  int SetCurSel(int index);  // no notices; answers the previous selection
  bool GetItemRect(int index, RECT* r) const;
  // The area below the tabs (client coordinates).
  RECT DisplayRect() const;
  // A user's change of tab (click, Ctrl+Tab): the notices, then the change.
  bool UserSelect(int index);

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS; }

 private:
  std::vector<std::string> items_;
  int sel_ = -1;
};

}  // namespace ctl
