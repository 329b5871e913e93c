// The members of the control classes that are more than one call (basic_controls.h,
// common_controls.h).
#include "platform/framework/common_controls.h"

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  // All eight low bits are cleared before the new ones go in, so no part of the old type survives.
  // Bits of `style` above them are dropped: 0x10003 sets just 0x03.
  ModifyStyle(0xFF, style & 0xFF);
  if (redraw) Invalidate();
}

void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (auto* c = Ctl()) c->GetSel(start, end);
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  auto* c = Ctl();
  if (!c) return 0;
  // Read before the change, since the control's old value is the answer.
  DWORD old = c->GetExtendedStyle();
  c->SetExtendedStyle(style);
  return old;
}

namespace {

// A view of a control window that has no object of its own: it never owns the window.
class CHeaderView : public CHeaderCtrl {
 public:
  // Cleared before the base destructors run, so they find no window to act on.
  ~CHeaderView() override { m_hWnd = nullptr; }
};

}  // namespace

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  auto* c = Ctl();
  HWND header = c ? c->GetHeader() : nullptr;
  if (!header) return nullptr;
  // An attached object of another class fails the cast, and the view is used instead.
  if (auto* own = dynamic_cast<CHeaderCtrl*>(FromHandlePermanent(header))) return own;
  if (!headerView_) headerView_ = std::make_unique<CHeaderView>();
  // Set again on each call, so the reused view follows a header that has changed.
  headerView_->m_hWnd = header;
  return headerView_.get();
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  lower = upper = 0;
  if (auto* c = Ctl()) c->GetRange(lower, upper);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | style, RECT{}, parent, 0);
}

namespace {

// A rectangle tool is identified by its window and id, a whole window by its parent and its own
// handle.
TOOLINFO ToolOf(CWnd* wnd, const RECT* r, UINT_PTR id) {
  TOOLINFO ti;
  if (r) {
    ti.hwnd = wnd->m_hWnd;
    ti.uId = id;
    ti.rect = *r;
  } else {
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = ::GetParent(wnd->m_hWnd);
    ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  }
  return ti;
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const RECT* r, UINT_PTR id) {
  auto* c = Ctl();
  if (!c || !wnd) return FALSE;
  TOOLINFO ti = ToolOf(wnd, r, id);
  ti.lpszText = text;
  return c->AddTool(ti);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
  auto* c = Ctl();
  if (!c || !wnd) return;
  // Just its address matters: not being null selects the rectangle form, and DelTool passes on no
  // coordinates.
  RECT area{};
  TOOLINFO ti = ToolOf(wnd, id ? &area : nullptr, id);
  c->DelTool(ti.hwnd, ti.uId);
}
