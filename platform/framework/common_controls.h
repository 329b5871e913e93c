// The framework's classes of the common controls: CListCtrl, CHeaderCtrl, CTreeCtrl,
// CSliderCtrl, CSpinButtonCtrl, CProgressCtrl, CTabCtrl and CToolTipCtrl, made and used as
// the basic ones (basic_controls.h). Owner-drawn report rows reach a derived class's
// DrawItem; custom draw (NM_CUSTOMDRAW of lists and trackbars) its MapReflectNotify handler.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/list_view.h"
#include "platform/controls/range_controls.h"
#include "platform/controls/tab.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/basic_controls.h"

// Wraps a header control, standing alone or inside a list; CListCtrl::GetHeaderCtrl hands out
// objects of this class for the list's own header.
class CHeaderCtrl : public CControlWnd<ctl::Header> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_HEADER, "", style, r, parent, id);
  }
  int GetItemCount() const {
    auto* c = Ctl();
    // -1 tells a missing control from a header that has no items, which a 0 could not.
    return c ? c->GetItemCount() : -1;
  }
  BOOL GetItem(int index, HDITEM* item) const {
    auto* c = Ctl();
    return c && c->GetItem(index, item);
  }
  BOOL SetItem(int index, const HDITEM* item) {
    auto* c = Ctl();
    // The item is dereferenced here, so null has to be caught first; GetItem passes its pointer on
    // as it is.
    return c && item && c->SetItem(index, *item);
  }
  BOOL GetItemRect(int index, RECT* r) const {
    auto* c = Ctl();
    return c && c->GetItemRect(index, r);
  }
};

// Rows and columns are named by index. Most members forward to the control object and answer a
// neutral value without one: FALSE, 0, -1, null or an empty string, depending on the return type.
// The three colour setters send messages instead.
class CListCtrl : public CControlWnd<ctl::ListView> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTVIEW, "", style, r, parent, id);
  }
  int InsertColumn(int index, const std::string& heading, int format = LVCFMT_LEFT, int width = -1) {
    auto* c = Ctl();
    // Any negative width, the default -1 included, becomes 80; a width of 0 is not negative and is
    // passed on as 0.
    return c ? c->InsertColumn(index, heading, format, width < 0 ? 80 : width) : -1;
  }
  BOOL DeleteColumn(int index) {
    auto* c = Ctl();
    return c && c->DeleteColumn(index);
  }
  int GetColumnWidth(int index) const {
    auto* c = Ctl();
    return c ? c->GetColumnWidth(index) : 0;
  }
  BOOL SetColumnWidth(int index, int width) {
    auto* c = Ctl();
    return c && c->SetColumnWidth(index, width);
  }
  int InsertItem(int index, const std::string& text) {
    auto* c = Ctl();
    // Callers should test for -1 before using the answer as a row index in SetItemText or
    // SetItemData.
    return c ? c->InsertItem(index, text) : -1;
  }
  BOOL DeleteItem(int index) {
    auto* c = Ctl();
    return c && c->DeleteItem(index);
  }
  BOOL DeleteAllItems() {
    auto* c = Ctl();
    return c && c->DeleteAllItems();
  }
  int GetItemCount() const {
    auto* c = Ctl();
    return c ? c->GetItemCount() : 0;
  }
  BOOL SetItemText(int index, int subItem, const std::string& text) {
    auto* c = Ctl();
    return c && c->SetItemText(index, subItem, text);
  }
  std::string GetItemText(int index, int subItem) const {
    auto* c = Ctl();
    return c ? c->GetItemText(index, subItem) : std::string();
  }
  BOOL SetItemData(int index, DWORD_PTR data) {
    auto* c = Ctl();
    // The cast to LPARAM and the one back in GetItemData keep all bits, so a pointer stored as row
    // data comes back unchanged. The list object does nothing to free it.
    return c && c->SetItemData(index, LPARAM(data));
  }
  DWORD_PTR GetItemData(int index) const {
    auto* c = Ctl();
    // 0 is also the answer without a control, so it cannot be told from a stored 0.
    return c ? DWORD_PTR(c->GetItemData(index)) : 0;
  }
  BOOL SetItemState(int index, UINT state, UINT mask) {
    auto* c = Ctl();
    // The mask goes along with the state, so that a caller can name the bits it means to change
    // apart from the values they take.
    return c && c->SetItemState(index, state, mask);
  }
  UINT GetItemState(int index, UINT mask) const {
    auto* c = Ctl();
    return c ? c->GetItemState(index, mask) : 0;
  }
  int GetNextItem(int start, int flags) const {
    auto* c = Ctl();
    // Without a control the answer is -1, so a loop that steps through rows until -1 ends at once.
    return c ? c->GetNextItem(start, flags) : -1;
  }
  // In this and the next two setters `c` is the colour, not the control as elsewhere in the class.
  // The colour travels in LPARAM and the WPARAM stays 0.
  BOOL SetBkColor(COLORREF c) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(c))); }
  BOOL SetTextColor(COLORREF c) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(c))); }
  BOOL SetTextBkColor(COLORREF c) { return BOOL(SendMessage(LVM_SETTEXTBKCOLOR, 0, LPARAM(c))); }
  // Answers the extended style it had.
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const {
    auto* c = Ctl();
    return c ? c->GetExtendedStyle() : 0;
  }
  // The list's header: the header's own object when one is attached to it, else a view of it.
  CHeaderCtrl* GetHeaderCtrl();
  // Scrolls the row fully into view (a partly shown row is scrolled too, whatever partialOK).
  BOOL EnsureVisible(int index, BOOL /*partialOK*/) {
    auto* c = Ctl();
    return c && c->EnsureVisible(index);
  }
  int GetTopIndex() const {
    auto* c = Ctl();
    return c ? c->GetTopIndex() : 0;
  }
  int GetCountPerPage() const {
    auto* c = Ctl();
    return c ? c->GetCountPerPage() : 0;
  }
  BOOL GetItemRect(int index, RECT* r, UINT code) const {
    auto* c = Ctl();
    // The code comes last here, while GetSubItemRect takes it before the rectangle; keep the two
    // orders apart when changing a call from one to the other.
    return c && c->GetItemRect(index, r, int(code));
  }
  BOOL GetSubItemRect(int index, int subItem, int code, RECT* r) const {
    auto* c = Ctl();
    return c && c->GetSubItemRect(index, subItem, code, r);
  }
  int GetStringWidth(const std::string& text) const {
    auto* c = Ctl();
    return c ? c->GetStringWidth(text) : 0;
  }
  // Answers the list it had; the caller keeps owning both (a CImageList usually).
  HIMAGELIST SetImageList(HIMAGELIST list, int which) {
    auto* c = Ctl();
    // Null can mean that no list was set before or that there is no control window, so it is no
    // sign of failure by itself.
    return c ? c->SetImageList(list, which) : nullptr;
  }
  HIMAGELIST GetImageList(int which) const {
    auto* c = Ctl();
    return c ? c->GetImageList(which) : nullptr;
  }
  BOOL SetItemImage(int index, int image) {
    auto* c = Ctl();
    return c && c->SetItemImage(index, image);
  }
  int GetItemImage(int index) const {
    auto* c = Ctl();
    // 0 is a valid image index, hence -1 for a missing control.
    return c ? c->GetItemImage(index) : -1;
  }

 private:
  // Made by the first GetHeaderCtrl call that finds no attached header object, then reused. The
  // list object owns it, so a pointer to it must not outlive the list object or be deleted by the
  // caller.
  std::unique_ptr<CHeaderCtrl> headerView_;
};

// Items are named by handles instead of indexes, so null takes the place that -1 has in the list.
// The plain navigation getters share the private Next and differ in the TVGN code they pass.
class CTreeCtrl : public CControlWnd<ctl::TreeView> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TREEVIEW, "", style, r, parent, id);
  }
  // With both defaults the item goes to the top level, after the items already there. Passing the
  // answer of one call as `parent` of the next builds a branch.
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    auto* c = Ctl();
    return c ? c->InsertItem(text, parent, after) : nullptr;
  }
  BOOL DeleteItem(HTREEITEM item) {
    auto* c = Ctl();
    return c && c->DeleteItem(item);
  }
  BOOL DeleteAllItems() {
    auto* c = Ctl();
    return c && c->DeleteAllItems();
  }
  UINT GetCount() const {
    auto* c = Ctl();
    return c ? c->GetCount() : 0;
  }
  // The root, like the first visible item below, is looked up without a starting item, hence the
  // null.
  HTREEITEM GetRootItem() const { return Next(nullptr, TVGN_ROOT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return Next(item, TVGN_PARENT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return Next(item, TVGN_CHILD); }
  // Null ends a walk: start with GetChildItem(parent) and repeat this call until it answers null
  // to visit the direct children.
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return Next(item, TVGN_NEXT); }
  HTREEITEM GetFirstVisibleItem() const { return Next(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetSelectedItem() const {
    auto* c = Ctl();
    return c ? c->GetSelectedItem() : nullptr;
  }
  BOOL SelectItem(HTREEITEM item) {
    auto* c = Ctl();
    return c && c->SelectItem(item);
  }
  std::string GetItemText(HTREEITEM item) const {
    auto* c = Ctl();
    return c ? c->GetItemText(item) : std::string();
  }
  DWORD_PTR GetItemData(HTREEITEM item) const {
    auto* c = Ctl();
    // The counterpart of SetItemData below: the cast undoes the one to LPARAM made there.
    return c ? DWORD_PTR(c->GetItemData(item)) : 0;
  }
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data) {
    auto* c = Ctl();
    return c && c->SetItemData(item, LPARAM(data));
  }
  BOOL Expand(HTREEITEM item, UINT code) {
    auto* c = Ctl();
    return c && c->Expand(item, code);
  }
  BOOL EnsureVisible(HTREEITEM item) {
    auto* c = Ctl();
    return c && c->EnsureVisible(item);
  }
  // Answers the colour it had (ctl::TreeView::kDefaultBk: the theme's).
  COLORREF SetBkColor(COLORREF color) {
    auto* c = Ctl();
    // Without a control the default is answered, which is itself a value SetBkColor accepts, so
    // code that saves and restores the colour needs no special case.
    return c ? c->SetBkColor(color) : ctl::TreeView::kDefaultBk;
  }

 private:
  // The one place where navigation checks for the control, so the getters above can be called
  // before Create and answer null.
  HTREEITEM Next(HTREEITEM item, UINT code) const {
    auto* c = Ctl();
    return c ? c->GetNextItem(item, code) : nullptr;
  }
};

// The trackbar.
class CSliderCtrl : public CControlWnd<ctl::Trackbar> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(TRACKBAR_CLASS, "", style, r, parent, id);
  }
  // Redraw is off by default, unlike the setters of CScrollBar; pass TRUE when the new range
  // should show at once.
  void SetRange(int min, int max, BOOL redraw = FALSE) {
    if (auto* c = Ctl()) c->SetRange(min, max, redraw);
  }
  int GetRangeMin() const {
    auto* c = Ctl();
    return c ? c->GetRangeMin() : 0;
  }
  int GetRangeMax() const {
    auto* c = Ctl();
    return c ? c->GetRangeMax() : 0;
  }
  void SetPos(int pos) {
    if (auto* c = Ctl()) c->SetPos(pos);
  }
  int GetPos() const {
    auto* c = Ctl();
    // 0 may also lie inside the range, so it does not prove that the control is missing.
    return c ? c->GetPos() : 0;
  }
  void SetPageSize(int page) {
    if (auto* c = Ctl()) c->SetPageSize(page);
  }
  // `r` is written in either case and must not be null; without a control it becomes the empty
  // rectangle 0, 0, 0, 0.
  void GetChannelRect(RECT* r) const {
    auto* c = Ctl();
    *r = c ? c->GetChannelRect() : RECT{};
  }
  // Fills `r` under the same terms as GetChannelRect.
  void GetThumbRect(RECT* r) const {
    auto* c = Ctl();
    *r = c ? c->GetThumbRect() : RECT{};
  }
};

// The arrow pair that steps a number, usually shown in a buddy window beside it.
class CSpinButtonCtrl : public CControlWnd<ctl::Spin> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(UPDOWN_CLASS, "", style, r, parent, id);
  }
  void SetRange(int lower, int upper) {
    if (auto* c = Ctl()) c->SetRange(lower, upper);
  }
  // Sets both limits to 0 before asking, so they hold defined values even without a control.
  void GetRange(int& lower, int& upper) const;
  // Answers the position it had.
  int SetPos(int pos) {
    auto* c = Ctl();
    return c ? c->SetPos(pos) : 0;
  }
  int GetPos() const {
    auto* c = Ctl();
    return c ? c->GetPos() : 0;
  }
  void SetBuddy(CWnd* buddy) {
    // The handle is read at this moment, so the buddy's window has to exist already; a null buddy
    // passes a null handle.
    if (auto* c = Ctl()) c->SetBuddy(buddy ? buddy->m_hWnd : nullptr);
  }
};

// Output alone: the program moves the position and the control shows it within the range.
class CProgressCtrl : public CControlWnd<ctl::Progress> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(PROGRESS_CLASS, "", style, r, parent, id);
  }
  void SetRange(int lower, int upper) {
    if (auto* c = Ctl()) c->SetRange(lower, upper);
  }
  // Answers the position it had.
  int SetPos(int pos) {
    auto* c = Ctl();
    return c ? c->SetPos(pos) : 0;
  }
  int GetPos() const {
    auto* c = Ctl();
    return c ? c->GetPos() : 0;
  }
};

// Tabs are named by index; the pages they stand for are not handled here, so the program switches
// them itself.
class CTabCtrl : public CControlWnd<ctl::Tab> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, "", style, r, parent, id);
  }
  int InsertItem(int index, const std::string& text) {
    auto* c = Ctl();
    return c ? c->InsertItem(index, text) : -1;
  }
  BOOL DeleteAllItems() {
    auto* c = Ctl();
    return c && c->DeleteAllItems();
  }
  int GetItemCount() const {
    auto* c = Ctl();
    // Without a control the count is 0 and GetCurSel answers -1, which together look like an empty
    // tab control.
    return c ? c->GetItemCount() : 0;
  }
  int GetCurSel() const {
    auto* c = Ctl();
    return c ? c->GetCurSel() : -1;
  }
  // No notices; answers the previous selection.
  int SetCurSel(int index) {
    auto* c = Ctl();
    return c ? c->SetCurSel(index) : -1;
  }
  BOOL GetItemRect(int index, RECT* r) const {
    auto* c = Ctl();
    return c && c->GetItemRect(index, r);
  }
};

// A tool-tip popup owned by `parent`; tools are windows or rectangles of windows.
class CToolTipCtrl : public CControlWnd<ctl::ToolTip> {
 public:
  // Adds `style` to WS_POPUP and leaves the popup with an empty rectangle. Tools are added
  // afterwards, since AddTool answers FALSE while there is no control window.
  BOOL Create(CWnd* parent, DWORD style = 0);
  // `text` may be LPSTR_TEXTCALLBACK (the tool's window is asked each time). Without a
  // rectangle the tool is the window itself.
  BOOL AddTool(CWnd* wnd, const char* text, const RECT* r = nullptr, UINT_PTR id = 0);
  // Id 0 removes the tool that is the window itself, any other id a rectangle tool of `wnd`;
  // rectangle tools therefore need ids other than 0 to be removed by this call.
  void DelTool(CWnd* wnd, UINT_PTR id = 0);
  void RelayEvent(MSG* msg) {
    // The tip sees the messages the caller relays, typically from PreTranslateMessage before they
    // are dispatched. A null message is ignored.
    if (auto* c = Ctl(); c && msg) c->RelayEvent(*msg);
  }
  void SetDelayTime(UINT which, int ms) {
    if (auto* c = Ctl()) c->SetDelayTime(int(which), ms);
  }
  int SetMaxTipWidth(int width) {
    auto* c = Ctl();
    // -1 is the usual value for no width limit as well, so it does not prove a failure.
    return c ? c->SetMaxTipWidth(width) : -1;
  }
  void Activate(BOOL on) {
    if (auto* c = Ctl()) c->Activate(on);
  }
  void Pop() {
    if (auto* c = Ctl()) c->Pop();
  }
};
