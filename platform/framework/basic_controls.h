// The framework's classes of the basic controls: CButton, CStatic, CEdit, CComboBox, CListBox
// and CScrollBar. Each is a CWnd over a control window, made with Create or attached to a
// dialog's control with SubclassDlgItem; its members call the control (platform/controls).
// On an object without a control window they do nothing and answer 0 (or the failure value).
//
// A derived class draws or handles itself: it overrides DrawItem (owner-drawn buttons, combo
// boxes) or maps reflected notices (MapReflectNotify, MapReflectCommand; see wnd.h).
#pragma once

#include <string>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/static_text.h"
#include "platform/framework/wnd.h"

// The control object behind the window of a control class.
template <class T>
class CControlWnd : public CWnd {
 protected:
  T* Ctl() const { return ctl::ControlOf<T>(m_hWnd); }
};

class CButton : public CControlWnd<ctl::Button> {
 public:
  BOOL Create(const std::string& caption, DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, caption, style, r, parent, id);
  }
  int GetCheck() const {
    auto* c = Ctl();
    return c ? c->GetCheck() : BST_UNCHECKED;
  }
  void SetCheck(int check) {
    if (auto* c = Ctl()) c->SetCheck(check);
  }
  UINT GetButtonStyle() const { return GetStyle() & 0xFF; }
  // Replaces the button type and the low style bits (BS_OWNERDRAW, BS_AUTOCHECKBOX ...).
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};

class CStatic : public CControlWnd<ctl::Static> {
 public:
  BOOL Create(const std::string& text, DWORD style, const RECT& r, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create(WC_STATIC, text, style, r, parent, id);
  }
  // Answers the icon shown before; the caller keeps owning both.
  HICON SetIcon(HICON icon) {
    auto* c = Ctl();
    return c ? c->SetIcon(icon) : nullptr;
  }
  HICON GetIcon() const {
    auto* c = Ctl();
    return c ? c->Icon() : nullptr;
  }
};

class CEdit : public CControlWnd<ctl::Edit> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, "", style, r, parent, id);
  }
  // At most `chars` characters may be typed (0: no limit).
  void LimitText(int chars) {
    if (auto* c = Ctl()) c->SetLimitText(std::size_t(chars));
  }
  void SetSel(int start, int end) {
    if (auto* c = Ctl()) c->SetSel(start, end);
  }
  void GetSel(int& start, int& end) const;
  void ReplaceSel(const std::string& text) {
    if (auto* c = Ctl()) c->ReplaceSel(text);
  }
  BOOL SetReadOnly(BOOL readOnly = TRUE) {
    auto* c = Ctl();
    if (c) c->SetReadOnly(readOnly);
    return c != nullptr;
  }
};

class CComboBox : public CControlWnd<ctl::ComboBox> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, "", style, r, parent, id);
  }
  int AddString(const std::string& text) {
    auto* c = Ctl();
    return c ? c->AddString(text) : CB_ERR;
  }
  int DeleteString(int index) {
    auto* c = Ctl();
    return c ? c->DeleteString(index) : CB_ERR;
  }
  void ResetContent() {
    if (auto* c = Ctl()) c->ResetContent();
  }
  int GetCount() const {
    auto* c = Ctl();
    return c ? c->GetCount() : CB_ERR;
  }
  int GetCurSel() const {
    auto* c = Ctl();
    return c ? c->GetCurSel() : CB_ERR;
  }
  int SetCurSel(int index) {
    auto* c = Ctl();
    return c ? c->SetCurSel(index) : CB_ERR;
  }
  std::string GetLBText(int index) const {
    auto* c = Ctl();
    return c ? c->GetLBText(index) : std::string();
  }
  int FindStringExact(int after, const std::string& text) const {
    auto* c = Ctl();
    return c ? c->FindStringExact(after, text) : CB_ERR;
  }
  UINT_PTR GetItemData(int index) const {
    auto* c = Ctl();
    return c ? c->GetItemData(index) : 0;
  }
  int SetItemData(int index, UINT_PTR data) {
    auto* c = Ctl();
    return c ? c->SetItemData(index, data) : CB_ERR;
  }
  void LimitText(int chars) {
    if (auto* c = Ctl()) c->LimitText(std::size_t(chars));
  }
};

class CListBox : public CControlWnd<ctl::ListBox> {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTBOX, "", style, r, parent, id);
  }
  int AddString(const std::string& text) {
    auto* c = Ctl();
    return c ? c->AddString(text) : LB_ERR;
  }
  int InsertString(int index, const std::string& text) {
    auto* c = Ctl();
    return c ? c->InsertString(index, text) : LB_ERR;
  }
  int DeleteString(int index) {
    auto* c = Ctl();
    return c ? c->DeleteString(index) : LB_ERR;
  }
  void ResetContent() {
    if (auto* c = Ctl()) c->ResetContent();
  }
  int GetCount() const {
    auto* c = Ctl();
    return c ? c->GetCount() : LB_ERR;
  }
  int GetCurSel() const {
    auto* c = Ctl();
    return c ? c->GetCurSel() : LB_ERR;
  }
  int SetCurSel(int index) {
    auto* c = Ctl();
    return c ? c->SetCurSel(index) : LB_ERR;
  }
  std::string GetText(int index) const {
    auto* c = Ctl();
    return c ? c->GetText(index) : std::string();
  }
  UINT_PTR GetItemData(int index) const {
    auto* c = Ctl();
    return c ? c->GetItemData(index) : 0;
  }
  int SetItemData(int index, UINT_PTR data) {
    auto* c = Ctl();
    return c ? c->SetItemData(index, data) : LB_ERR;
  }
};

// A scroll bar control (SBS_HORZ or SBS_VERT), through its SBM_* messages.
class CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(WC_SCROLLBAR, "", style, r, parent, id);
  }
  int GetScrollPos() const { return int(SendMessage(SBM_GETPOS)); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return int(SendMessage(SBM_SETPOS, WPARAM(pos), redraw)); }
  void SetScrollRange(int min, int max, BOOL redraw = TRUE) {
    SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(min), LPARAM(max));
  }
  void GetScrollRange(int* min, int* max) const {
    SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
  }
  // Answers the position after the change.
  int SetScrollInfo(const SCROLLINFO* info, BOOL redraw = TRUE) {
    return int(SendMessage(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  }
  BOOL GetScrollInfo(SCROLLINFO* info) const {
    return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  }
};
