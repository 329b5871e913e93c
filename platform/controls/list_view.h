// The report list: a header of columns over rows of cells, with item data, selection
// (single or several), check boxes as state images (1 unticked, 2 ticked), owner-drawn
// fixed rows (WM_DRAWITEM to the parent) or custom draw (NM_CUSTOMDRAW), sorting by item
// data, hit tests and item rectangles. State changes send LVN_ITEMCHANGED.
#pragma once

#include <functional>
#include <vector>

#include "platform/controls/control.h"

namespace ctl {

using ListCompare = std::function<int(LPARAM, LPARAM, LPARAM)>;

struct ListHit {
  POINT pt{};
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

class ListView : public Control {
 public:
  static constexpr int kHeaderHeight = 24;
  static constexpr int kRowHeight = 22;

  // Columns.
  int InsertColumn(int index, const std::string& text, int format = LVCFMT_LEFT, int width = 80);
  bool DeleteColumn(int index);
  int GetColumnCount() const { return int(columns_.size()); }
  int GetColumnWidth(int index) const;
  bool SetColumnWidth(int index, int width);
  // The header's sort arrow on one column (-1: none).
  void SetSortMark(int column, bool ascending);

  // Rows.
  int InsertItem(int index, const std::string& text, LPARAM data = 0);
  bool DeleteItem(int index);
  bool DeleteAllItems();
  int GetItemCount() const { return int(items_.size()); }
  bool SetItemText(int index, int subItem, const std::string& text);
  std::string GetItemText(int index, int subItem) const;
  bool SetItemData(int index, LPARAM data);
  LPARAM GetItemData(int index) const;
  bool SetItemState(int index, UINT state, UINT mask);  // index -1: every row
  UINT GetItemState(int index, UINT mask) const;
  bool GetCheck(int index) const;
  bool SetCheck(int index, bool checked);
  int GetNextItem(int start, int flags) const;
  int GetSelectedCount() const;
  int GetSelectionMark() const { return focus_; }

  DWORD GetExtendedStyle() const { return exStyle_; }
  void SetExtendedStyle(DWORD style);

  // Sorts the rows by `compare(data1, data2, param)`; stable, selection kept with its row.
  bool SortItems(const ListCompare& compare, LPARAM param);
  bool EnsureVisible(int index);
  int GetTopIndex() const { return top_; }
  int GetCountPerPage() const;
  int HitTest(ListHit& hit) const;  // also fills iSubItem
  bool GetItemRect(int index, RECT* r, int code) const;
  bool GetSubItemRect(int index, int subItem, int code, RECT* r) const;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  struct Column {
    std::string text;
    int format;
    int width;
  };
  struct Item {
    std::vector<std::string> cells;
    UINT state = 0;
    LPARAM data = 0;
  };
  bool HasChecks() const { return exStyle_ & LVS_EX_CHECKBOXES; }
  RECT CheckBoxRect(const RECT& row) const;
  int RowTop(int index) const { return kHeaderHeight + (index - top_) * kRowHeight; }
  // Changes a row's state and sends LVN_ITEMCHANGED when it did change.
  void ChangeState(int index, UINT state, UINT mask);
  void ClickRow(int index, UINT keys);
  void MoveFocus(int index);
  void PaintHeader(HDC dc, const RECT& client);
  void PaintRow(HDC dc, int index, const RECT& row, bool customItems);
  LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& r, int item, NMLVCUSTOMDRAW* out = nullptr);
  std::vector<Column> columns_;
  std::vector<Item> items_;
  DWORD exStyle_ = 0;
  int top_ = 0;
  int focus_ = -1;
  int anchor_ = -1;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
};

}  // namespace ctl
