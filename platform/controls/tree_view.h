// A tree of text items with item data: parents and children, one selection and expanded or
// collapsed branches, driven by the arrows, +/- and the mouse. The parent is asked before the
// selection changes (TVN_SELCHANGING) and before the user opens or closes a branch
// (TVN_ITEMEXPANDING); a non-zero answer refuses. It hears of a new selection
// (TVN_SELCHANGED) and of a branch opened or closed by the user (TVN_ITEMEXPANDED). While
// the rows overflow, a vertical bar scrolls them (as do the wheel and the keys).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/control.h"

namespace ctl {
struct TreeItem;
}
using HTREEITEM = ctl::TreeItem*;

inline constexpr const char* WC_TREEVIEW = "SysTreeView32";

constexpr DWORD TVS_HASBUTTONS = 0x1;
constexpr DWORD TVS_HASLINES = 0x2;
constexpr DWORD TVS_LINESATROOT = 0x4;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20;

inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(-0x10000);
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(-0xFFFF);
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(-0xFFFE);

constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_CARET = 0x9;

constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
constexpr UINT TVE_TOGGLE = 0x3;

constexpr UINT TVIS_SELECTED = 0x2;
constexpr UINT TVIS_EXPANDED = 0x20;

constexpr UINT TVIF_TEXT = 0x1;
constexpr UINT TVIF_PARAM = 0x4;
constexpr UINT TVIF_STATE = 0x8;
constexpr UINT TVIF_HANDLE = 0x10;

// How a selection changed (NMTREEVIEW::action with TVN_SELCHANGED).
constexpr UINT TVC_UNKNOWN = 0x0;
constexpr UINT TVC_BYMOUSE = 0x1;
constexpr UINT TVC_BYKEYBOARD = 0x2;

constexpr UINT TVHT_NOWHERE = 0x1;
constexpr UINT TVHT_ONITEMLABEL = 0x4;
constexpr UINT TVHT_ONITEMINDENT = 0x8;
constexpr UINT TVHT_ONITEMBUTTON = 0x10;
constexpr UINT TVHT_ONITEMRIGHT = 0x20;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMLABEL;

// The notices in the ANSI form this system uses, and the wide numbers.
constexpr UINT TVN_FIRST = UINT(-400);
constexpr UINT TVN_SELCHANGINGA = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGA;
constexpr UINT TVN_ITEMEXPANDINGA = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGA;
constexpr UINT TVN_SELCHANGEDA = TVN_FIRST - 2;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDA;
constexpr UINT TVN_ITEMEXPANDEDA = TVN_FIRST - 6;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDA;

constexpr UINT TVM_FIRST = 0x1100;
constexpr UINT TVM_SELECTITEM = TVM_FIRST + 11;  // wParam TVGN_CARET, lParam the item
constexpr UINT TVM_SETBKCOLOR = TVM_FIRST + 29;  // lParam the colour, or -1 for the usual one
constexpr UINT TVM_GETBKCOLOR = TVM_FIRST + 31;

struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  const char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};

// TVN_SELCHANGING / TVN_SELCHANGED: action is a TVC_ code, itemOld/itemNew the items (hItem,
// state, lParam). TVN_ITEMEXPANDING / TVN_ITEMEXPANDED: action is TVE_EXPAND or
// TVE_COLLAPSE, itemNew the item.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag{};
};

namespace ctl {

struct TreeItem {
  std::string text;
  LPARAM data = 0;
  bool expanded = false;
  TreeItem* parent = nullptr;  // null at the top level
  std::vector<std::unique_ptr<TreeItem>> children;
};

class TreeView : public Control {
 public:
  static constexpr int kItemHeight = 20;
  static constexpr int kIndent = 16;

  // `parent` TVI_ROOT (or null) for the top level; `after` TVI_FIRST, TVI_LAST or a sibling.
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST,
                       LPARAM data = 0);
  // Deletes the item with its children (TVI_ROOT: everything). A deleted selection leaves
  // none, without a notice.
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  UINT GetCount() const;

  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
  HTREEITEM GetSelectedItem() const { return sel_; }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  BOOL ItemHasChildren(HTREEITEM item) const { return item && !item->children.empty(); }

  std::string GetItemText(HTREEITEM item) const { return item ? item->text : std::string(); }
  BOOL SetItemText(HTREEITEM item, const std::string& text);
  LPARAM GetItemData(HTREEITEM item) const { return item ? item->data : 0; }
  BOOL SetItemData(HTREEITEM item, LPARAM data);
  UINT GetItemState(HTREEITEM item, UINT mask) const;

  // Selects `item` (null: none), opening its parents and scrolling to it; asks and notifies
  // the parent with TVC_UNKNOWN. FALSE when the parent refused.
  BOOL SelectItem(HTREEITEM item);
  // Opens, closes or toggles a branch; no notice. Closing the branch of the selection
  // selects the closed item.
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  // The background (kDefaultBk: the usual field colour, or the parent's WM_CTLCOLOREDIT
  // brush); answers the previous one.
  static constexpr COLORREF kDefaultBk = COLORREF(-1);
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return bk_; }
  // The row of the item in the client area (FALSE while it is hidden in a closed branch);
  // `textOnly` gives the label only.
  BOOL GetItemRect(HTREEITEM item, RECT* r, BOOL textOnly) const;
  HTREEITEM HitTest(POINT client, UINT* flags = nullptr) const;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  std::vector<std::unique_ptr<TreeItem>>& SiblingsOf(TreeItem* parent);
  const std::vector<std::unique_ptr<TreeItem>>& SiblingsOf(const TreeItem* parent) const;
  std::vector<TreeItem*> Visible() const;  // the rows in order
  int Level(const TreeItem* item) const;
  int LabelLeft(const TreeItem* item) const;
  bool Contains(const TreeItem* item) const;
  // Answers false when the parent refused the change.
  bool Select(TreeItem* item, UINT action);
  bool SetExpanded(TreeItem* item, bool open, bool notify);
  int VisibleRows() const;
  // Scrolls so that row `top` is the first shown (kept in range) and moves the bar along;
  // the bar shows while the rows overflow.
  void SetTop(int top);
  void SyncBar();
  void Scrolled(WORD code, int thumb);

  std::vector<std::unique_ptr<TreeItem>> roots_;
  TreeItem* sel_ = nullptr;
  int top_ = 0;  // the first row shown
  COLORREF bk_ = kDefaultBk;
};

}  // namespace ctl
