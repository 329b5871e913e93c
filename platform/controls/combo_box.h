// Combo boxes: a drop-down list (the selection shown in a field) or an editable field with
// a list; sorted or in insertion order; owner-drawn fixed items with item data.
#pragma once

#include <vector>

#include "platform/controls/list_box.h"

namespace ctl {

class ComboBox : public Control {
 public:
  static constexpr int kEditId = 1001;
  // The height of the closed box. The height a window is made with (a template's) is
  // the room for the list; the box itself always takes this height.
  static constexpr int kFieldHeight = 21;

  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const { return int(items_.size()); }
  int GetCurSel() const { return sel_; }
  // An invalid index clears the selection (and an editable field's text): answers CB_ERR.
  int SetCurSel(int index);
  std::string GetLBText(int index) const;
  UINT_PTR GetItemData(int index) const;
  int SetItemData(int index, UINT_PTR data);
  int FindStringExact(int after, const std::string& text) const { return FindExact(items_, after, text); }
  // Selects the first item equal to `text`; answers its index or CB_ERR.
  int SelectStringExact(const std::string& text);
  void LimitText(std::size_t chars);
  bool IsEditable() const { return (Style() & 0x3) == CBS_DROPDOWN; }
  bool IsDroppedDown() const { return drop_ != nullptr; }
  void ShowDropDown(bool show);

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  HWND EditWindow() const { return GetDlgItem(hwnd(), kEditId); }
  void ShowSelectionText();
  // A selection the user made: CBN_SELENDOK then CBN_SELCHANGE.
  void UserSelect(int index);
  void Picked(int index);
  std::vector<ListEntry> items_;
  int sel_ = -1;
  HWND drop_ = nullptr;
};

}  // namespace ctl
