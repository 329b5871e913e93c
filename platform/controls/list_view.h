// The report list: a header of columns over rows of cells, with item data, selection
// (single or several), check boxes as state images (1 unticked, 2 ticked), owner-drawn
// fixed rows (WM_DRAWITEM to the parent) or custom draw (NM_CUSTOMDRAW), sorting by item
// data, hit tests and item rectangles. State changes send LVN_ITEMCHANGED.
//
// The columns live in a header control, a child window (LVM_GETHEADER) placed with
// HDM_LAYOUT at the top (none with LVS_NOCOLUMNHEADER). Its items press and a click becomes
// LVN_COLUMNCLICK unless the list has LVS_NOSORTHEADER; the header's other notices and its
// owner drawing go on to the list's parent. Rows may show a picture of the small image list
// before their text, and a state image from the state list (else the check box).
#pragma once

#include <functional>
#include <vector>

#include "platform/controls/control.h"
#include "platform/controls/header.h"
#include "platform/controls/image_list.h"

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;  // lParam the colour; CLR_NONE: no background
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;  // lParam RECT*, its left the LVIR_ code
constexpr UINT LVM_GETSTRINGWIDTH = LVM_FIRST + 17;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;  // lParam RECT*: top the sub-item, left the code
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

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
  static constexpr int kRowHeight = 22;

  // Columns.
  int InsertColumn(int index, const std::string& text, int format = LVCFMT_LEFT, int width = 80);
  bool DeleteColumn(int index);
  int GetColumnCount() const;
  int GetColumnWidth(int index) const;
  bool SetColumnWidth(int index, int width);
  // The header's sort arrow on one column (-1: none): HDF_SORTUP or HDF_SORTDOWN there,
  // cleared on the others.
  void SetSortMark(int column, bool ascending);
  HWND GetHeader() const { return header_; }
  HIMAGELIST SetImageList(HIMAGELIST list, int which);  // answers the previous one
  HIMAGELIST GetImageList(int which) const;
  // The width of `text` in the list's font, without margins.
  int GetStringWidth(const std::string& text) const;

  // Rows.
  int InsertItem(int index, const std::string& text, LPARAM data = 0);
  bool DeleteItem(int index);
  bool DeleteAllItems();
  int GetItemCount() const { return int(items_.size()); }
  bool SetItemText(int index, int subItem, const std::string& text);
  std::string GetItemText(int index, int subItem) const;
  bool SetItemData(int index, LPARAM data);
  LPARAM GetItemData(int index) const;
  bool SetItemImage(int index, int image);  // LVIF_IMAGE: a picture of the small image list
  int GetItemImage(int index) const;
  bool SetItemState(int index, UINT state, UINT mask);  // index -1: every row
  UINT GetItemState(int index, UINT mask) const;
  bool GetCheck(int index) const;
  bool SetCheck(int index, bool checked);
  int GetNextItem(int start, int flags) const;
  int GetSelectedCount() const;
  int GetSelectionMark() const { return focus_; }

  // The list's own colours; CLR_DEFAULT (the start) keeps the theme's (the background also
  // the parent's WM_CTLCOLOREDIT answer). Rows not selected are drawn in the text colours; an
  // owner-drawn row gets the text and background colours in its DC.
  void SetBkColor(COLORREF c);
  void SetTextColor(COLORREF c);
  void SetTextBkColor(COLORREF c);
  COLORREF GetBkColor() const { return bk_; }
  COLORREF GetTextColor() const { return text_; }
  COLORREF GetTextBkColor() const { return textBk_; }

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
  struct Item {
    std::vector<std::string> cells;
    UINT state = 0;
    LPARAM data = 0;
    int image = 0;
  };
  bool HasChecks() const { return exStyle_ & LVS_EX_CHECKBOXES; }
  RECT CheckBoxRect(const RECT& row) const;
  // Where the state image (or check box) ends and the small picture starts.
  int StateRight(const RECT& row) const;
  Header* Columns() const { return ControlOf<Header>(header_); }
  int HeaderHeight() const;
  int ColumnLeft(int column) const;
  int TotalWidth() const;
  int RowTop(int index) const { return HeaderHeight() + (index - top_) * kRowHeight; }
  void CreateHeader();
  // Keeps the header's button style and visibility in step with the list's style.
  void FollowStyle();
  void LayoutHeader();
  // The window's bars follow the rows and columns; the list scrolls by them, the wheel and
  // the keys (a row at a time down, kLineWidth pixels across).
  void SyncBars();
  void ScrollTo(int top, int x);
  void Scrolled(int bar, WORD code, int thumb);
  LRESULT HeaderNotice(WPARAM wp, NMHDR* hdr);
  // Changes a row's state and sends LVN_ITEMCHANGED when it did change.
  void ChangeState(int index, UINT state, UINT mask);
  void ClickRow(int index, UINT keys);
  void MoveFocus(int index);
  void PaintImages(HDC dc, int index, const RECT& row);
  void PaintRow(HDC dc, int index, const RECT& row, bool customItems);
  LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& r, int item, NMLVCUSTOMDRAW* out = nullptr);
  HWND header_ = nullptr;
  DWORD followedStyle_ = 0;
  HIMAGELIST smallImages_ = nullptr;
  HIMAGELIST stateImages_ = nullptr;
  std::vector<Item> items_;
  DWORD exStyle_ = 0;
  COLORREF bk_ = CLR_DEFAULT;
  COLORREF text_ = CLR_DEFAULT;
  COLORREF textBk_ = CLR_DEFAULT;
  int top_ = 0;
  int scrollX_ = 0;  // pixels the columns are scrolled to the left
  bool syncingBars_ = false;
  int focus_ = -1;
  int anchor_ = -1;
};

}  // namespace ctl
