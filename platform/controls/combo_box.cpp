/*
 * Keeps a list of strings with item data and one selected index, and shows the selection in a
 * painted field or a child edit. Opening it creates a popup list box that gets the items and the
 * selection; a pick comes back as a posted message, which closes the popup and then selects.
 * Program calls change the selection through SetCurSel, while user actions go through UserSelect,
 * which adds the selection notifications. The index has to be updated before the text is shown,
 * because the edit's change notice is checked against it.
 */
#include "platform/controls/combo_box.h"

#include "platform/controls/edit.h"
#include "platform/controls/geometry.h"

namespace ctl {

namespace {
constexpr int kButtonWidth = 20;
}

int ComboBox::AddString(const std::string& text) {
  int at = (Style() & CBS_SORT) ? SortedIndex(items_, text) : int(items_.size());
  return InsertString(at, text);
}

// An index out of range, -1 included, appends instead of failing, and the sort order is not
// checked even with CBS_SORT.
int ComboBox::InsertString(int index, const std::string& text) {
  if (index < 0 || index > int(items_.size())) index = int(items_.size());
  items_.insert(items_.begin() + index, ListEntry{text, 0});
  // The selection stays on the same item: with item 2 selected, inserting at 1 makes it 3.
  if (sel_ >= index) ++sel_;
  return index;
}

int ComboBox::DeleteString(int index) {
  if (index < 0 || index >= int(items_.size())) return CB_ERR;
  items_.erase(items_.begin() + index);
  // Removing the selected item clears the selection and the shown text; removing an earlier one
  // shifts the index down, so 3 becomes 2 and the text needs no update.
  if (sel_ == index) {
    sel_ = -1;
    ShowSelectionText();
  } else if (sel_ > index) {
    --sel_;
  }
  return int(items_.size());
}

void ComboBox::ResetContent() {
  items_.clear();
  sel_ = -1;
  ShowSelectionText();
}

int ComboBox::SetCurSel(int index) {
  sel_ = index >= 0 && index < int(items_.size()) ? index : -1;
  ShowSelectionText();
  return sel_ < 0 ? CB_ERR : sel_;
}

std::string ComboBox::GetLBText(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index].text : std::string();
}

UINT_PTR ComboBox::GetItemData(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index].data : UINT_PTR(CB_ERR);
}

int ComboBox::SetItemData(int index, UINT_PTR data) {
  if (index < 0 || index >= int(items_.size())) return CB_ERR;
  items_[index].data = data;
  return 0;
}

int ComboBox::SelectStringExact(const std::string& text) {
  int i = FindExact(items_, -1, text);
  return i < 0 ? CB_ERR : SetCurSel(i);
}

void ComboBox::LimitText(std::size_t chars) {
  if (auto* e = ControlOf<Edit>(EditWindow())) e->SetLimitText(chars);
}

// The window text follows the selection (and, when editable, the field).
void ComboBox::ShowSelectionText() {
  std::string text = GetLBText(sel_);
  if (HWND edit = EditWindow()) {
    // Setting the edit's text makes it send EN_CHANGE and puts its caret at the start, so equal
    // text is left alone. The EN_CHANGE that does come back finds the new selection's text already
    // equal and keeps sel_.
    if (GetWindowTextString(edit) != text) SetWindowText(edit, text.c_str());
  } else {
    DefWindowProc(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  Invalidate();
}

void ComboBox::UserSelect(int index) {
  if (index < 0 || index >= int(items_.size()) || index == sel_) return;
  SetCurSel(index);
  Command(CBN_SELENDOK);
  Command(CBN_SELCHANGE);
}

void ComboBox::ShowDropDown(bool show) {
  if (show == IsDroppedDown() || (show && items_.empty())) return;
  if (!show) {
    HWND drop = drop_;
    // Cleared before DestroyWindow, so messages sent during the destruction see the box as closed
    // and do not close it a second time.
    drop_ = nullptr;
    DestroyWindow(drop);
    Invalidate();
    return;
  }
  // Sent before the items are counted and handed over, so changes the parent makes to them in its
  // handler appear in the list.
  Command(CBN_DROPDOWN);
  RECT r;
  GetWindowRect(hwnd(), &r);
  int rows = std::min<int>(int(items_.size()), 8);
  drop_ = CreateWindowEx(WS_EX_TOPMOST, WC_LISTBOX, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, r.left, r.bottom, Width(r),
                         rows * ListBox::kItemHeight + 2, GetAncestorTop(hwnd()), 0, nullptr);
  auto* list = ControlOf<ListBox>(drop_);
  list->SetItems(items_);
  list->SetCurSel(sel_);
  list->onPick = [this](int index) { Picked(index); };
  if (Style() & CBS_OWNERDRAWFIXED) list->drawItem = [this](DRAWITEMSTRUCT& dis) { DrawItemByOwner(dis); };
}

void ComboBox::Picked(int index) {
  // Closing destroys the list that is calling: post it instead of running it here.
  PostMessage(hwnd(), WM_USER + 1, WPARAM(index + 1), 0);
}

LRESULT ComboBox::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // WS_VSCROLL is for the drop-down list (which always has it), not the field.
      ShowScrollBar(hwnd(), SB_BOTH, FALSE);
      SetWindowPos(hwnd(), nullptr, 0, 0, reinterpret_cast<CREATESTRUCT*>(lp)->cx, kFieldHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (IsEditable()) {
        RECT r;
        GetClientRect(hwnd(), &r);
        CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, Width(r) - kButtonWidth, Height(r),
                       hwnd(), kEditId, nullptr);
      }
      return 0;
    case WM_USER + 1: {  // the drop-down list picked (index + 1; 0 cancels)
      int index = int(wp) - 1;
      ShowDropDown(false);
      if (index >= 0 && index != sel_) UserSelect(index);
      else if (index < 0) Command(CBN_SELENDCANCEL);
      if (HWND e = EditWindow()) SetFocus(e);
      else SetFocus(hwnd());
      return 0;
    }
    case WM_SETTEXT:
      if (HWND edit = EditWindow()) return SendMessage(edit, WM_SETTEXT, wp, lp);
      return Control::OnMessage(msg, wp, lp);
    case WM_COMMAND:
      if (LOWORD(wp) == kEditId && HIWORD(wp) == EN_CHANGE) {
        std::string text = GetWindowTextString(EditWindow());
        // Goes straight to DefWindowProc because this window's own WM_SETTEXT handler would send
        // the text back to the edit.
        DefWindowProc(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Typed text that differs from the selected item drops the selection; typing an item's
        // text does not select it.
        if (GetLBText(sel_) != text) sel_ = -1;
        Command(CBN_EDITCHANGE);
      }
      return 0;
    case WM_SETFOCUS:
      if (HWND edit = EditWindow()) {
        SetFocus(edit);
        return 0;
      }
      return Control::OnMessage(msg, wp, lp);
    case WM_KILLFOCUS:
      if (drop_ && HWND(wp) != drop_) ShowDropDown(false);
      return Control::OnMessage(msg, wp, lp);
    case WM_LBUTTONDOWN: {
      Control::OnMessage(msg, wp, lp);
      RECT r;
      GetClientRect(hwnd(), &r);
      // An editable box opens from the button strip alone: in a box 100 pixels wide, that is x
      // from 80. A drop-down list opens from a click anywhere in it.
      if (!IsEditable() || GET_X_LPARAM(lp) >= r.right - kButtonWidth) ShowDropDown(!IsDroppedDown());
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (IsDroppedDown()) return SendMessage(drop_, msg, wp, lp);
      return Control::OnMessage(msg, wp, lp);
    case WM_KEYDOWN:
      if (IsDroppedDown()) return SendMessage(drop_, msg, wp, lp);
      // With no selection either arrow picks item 0: Up raises -2 to 0 and Down goes from -1 to 0.
      // At the ends of the list the index stays the same and UserSelect ignores it, so no
      // notification is sent.
      if (wp == VK_F4 || (wp == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000))) ShowDropDown(true);
      else if (wp == VK_UP) UserSelect(std::max(0, sel_ - 1));
      else if (wp == VK_DOWN) UserSelect(std::min(int(items_.size()) - 1, sel_ + 1));
      return 0;
    case WM_DESTROY: ShowDropDown(false); return 0;
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void ComboBox::Paint(HDC dc, const RECT& client) {
  const bool enabled = Enabled();
  COLORREF textColor = PaintBackground(dc, client, WM_CTLCOLOREDIT, enabled ? theme::kField : theme::kFace);
  if (!enabled) textColor = theme::kGrayText;
  theme::Frame(dc, client, Focused() || drop_ ? theme::kAccent : theme::kBorder);
  RECT button{client.right - kButtonWidth, client.top + 1, client.right - 1, client.bottom - 1};
  theme::Fill(dc, button, theme::kHeader);
  theme::Arrow(dc, button, 1, enabled ? theme::kText : theme::kGrayText);
  if (IsEditable()) return;
  RECT field{client.left + 2, client.top + 2, button.left - 1, client.bottom - 2};
  if (Style() & CBS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    // No selection passes -1 as an unsigned itemID, with itemData 0, so the parent's drawing code
    // has to check for it.
    dis.itemID = UINT(sel_);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (Focused() ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hDC = dc;
    dis.rcItem = field;
    dis.itemData = sel_ >= 0 ? items_[sel_].data : 0;
    DrawItemByOwner(dis);
    return;
  }
  if (Focused()) {
    theme::Fill(dc, field, theme::kAccent);
    textColor = theme::kAccentText;
  }
  RECT t{field.left + 3, field.top, field.right - 2, field.bottom};
  theme::Text(dc, GetLBText(sel_), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, textColor, Font());
}

}  // namespace ctl
