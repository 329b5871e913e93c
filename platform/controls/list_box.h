// A list of text lines with item data and one selection; also the drop-down list of a
// combo box, which picks through `onPick` instead of notifying a parent.
#pragma once

#include <functional>
#include <vector>

#include "platform/controls/control.h"

namespace ctl {

struct ListEntry {
  std::string text;
  UINT_PTR data = 0;
};

// Insertion into a sorted list: the index where `text` goes (after equal texts).
int SortedIndex(const std::vector<ListEntry>& items, const std::string& text);
// The first item whose text equals `text` without regard to ASCII case, searching from
// after `after` and wrapping; -1 when none.
int FindExact(const std::vector<ListEntry>& items, int after, const std::string& text);

class ListBox : public Control {
 public:
  static constexpr int kItemHeight = 20;

  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);  // -1: at the end
  int DeleteString(int index);                           // answers the count left, LB_ERR for a bad index
  void ResetContent();
  int GetCount() const { return int(items_.size()); }
  int GetCurSel() const { return sel_; }
  int GetTopIndex() const { return top_; }
  int SetCurSel(int index);  // an invalid index clears the selection and answers LB_ERR
  std::string GetText(int index) const;
  UINT_PTR GetItemData(int index) const;
  int SetItemData(int index, UINT_PTR data);
  int FindStringExact(int after, const std::string& text) const { return FindExact(items_, after, text); }
  void SetItems(std::vector<ListEntry> items) {
    items_ = std::move(items);
    SetTop(top_);
    Invalidate();
  }

  // Set for a combo box's drop-down: called with the index chosen (or -1 on Escape).
  std::function<void(int)> onPick;
  // Set for an owner-drawn combo box's drop-down: draws one item.
  std::function<void(DRAWITEMSTRUCT&)> drawItem;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  void UserSelect(int index);
  void EnsureVisible(int index);
  int VisibleRows() const;
  // Scrolls so that row `top` is the first shown (kept in range) and moves the bar along.
  void SetTop(int top);
  void SyncBar();
  void Scrolled(WORD code, int thumb);
  std::vector<ListEntry> items_;
  bool wantsBar_ = false;  // made with WS_VSCROLL (the style bit itself comes and goes with the bar)
  int sel_ = -1;
  int top_ = 0;
};

}  // namespace ctl
