/*
 * Runs a tabbed dialog whose pages are child dialogs, each created the first time it is shown.
 * DoModal sizes the sheet from the page templates, and OnInitDialog then fills the tabs and shows
 * the starting page. Before a switch the old page's OnKillActive may refuse; ShowPage then does
 * the actual exchange, for tab clicks and for calls from code alike. OK and 適用 share Apply, which
 * visits only pages that have a window. The sheet keeps plain pointers and never deletes a page,
 * so the caller must keep the pages alive while they are listed.
 */
#include "platform/framework/property_sheet.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/controls/tab.h"

// --- pages ------------------------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {
  if (const fw::DialogTemplate* t = fw::FindDialogTemplate(templateId)) m_strCaption = t->caption;
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// Moves the controls' values into the fields; FALSE, when a value is refused, keeps the user on
// this page and also stops Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Goes through the page's OnOK, so a page that overrides only that takes part in both OK and 適用. A
// page that may refuse must override this method, as the answer here is TRUE.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

// A page has no modal loop of its own, so closing it means closing the sheet.
void CPropertyPage::EndDialog(int result) {
  if (sheet_) sheet_->EndDialog(result);
}

void CPropertyPage::SetModified(BOOL changed) {
  modified_ = changed;
  if (sheet_) sheet_->UpdateApply();
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, const RECT& area) {
  // Set before the window is created, so that page code running during creation can already reach
  // the sheet.
  sheet_ = sheet;
  if (!CreateFromTemplate(sheet, true)) return FALSE;
  // The sheet puts the active page's stops before its own itself.
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, ::GetWindowLong(m_hWnd, GWL_EXSTYLE) & ~LONG(WS_EX_CONTROLPARENT));
  // Above the tab control, which would paint its display area over the page.
  SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOACTIVATE);
  // Filling the controls from the fields is no change of the user's.
  SetModified(FALSE);
  return TRUE;
}

// --- the sheet --------------------------------------------------------------------------------

namespace {
constexpr int kMargin = 7;   // dialog units around the tabs and the buttons
constexpr int kTabRow = 18;  // dialog units of the tab row (kTabHeight pixels and a little)
constexpr int kButtonW = 50, kButtonH = 14, kButtonGap = 4;
}  // namespace

CPropertySheet::CPropertySheet(std::string caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), caption_(std::move(caption)), active_(int(selectPage)) {
  MapNotify(TCN_SELCHANGING, kTabId, &CPropertySheet::OnSelChanging);
  MapNotify(TCN_SELCHANGE, kTabId, &CPropertySheet::OnSelChange);
  MapCommand(ID_APPLY_NOW, &CPropertySheet::OnApplyNow);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // A null page or one already listed is ignored, which keeps each page at a single index.
  if (!page || GetPageIndex(page) >= 0) return;
  pages_.push_back(page);
  page->sheet_ = this;
  // An open sheet gets the new tab at once, at the end; the page's own window waits for its first
  // ShowPage.
  if (m_hWnd)
    if (auto* tab = ctl::ControlOf<ctl::Tab>(::GetDlgItem(m_hWnd, kTabId)))
      tab->InsertItem(tab->GetItemCount(), page->m_strCaption);
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
  int index = GetPageIndex(page);
  if (index < 0) return;
  if (page->m_hWnd) page->DestroyWindow();
  pages_.erase(pages_.begin() + index);
  page->sheet_ = nullptr;
  // Keeps the index on the same page when an earlier one goes: with page 3 active, removing page 1
  // makes it 2. Removing the active page itself selects the one before it, or stays at 0.
  if (active_ >= index && active_ > 0) --active_;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < int(pages_.size()) ? pages_[std::size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : int(it - pages_.begin());
}

void CPropertySheet::SetTitle(const std::string& title) {
  caption_ = title;
  if (m_hWnd) {
    SetWindowText(title);
    Invalidate();
  }
}

// Sizes the sheet for its largest page, so that switching never resizes it. With a largest page of
// 200 x 100 units, cx is 208, tabH 122 and buttonsY 136, and the sheet is 222 x 157. The three
// buttons take 158 units and start at x = 57, which aligns their right end with the tabs at 215.
fw::DialogTemplate CPropertySheet::MakeTemplate() const {
  int cx = 0, cy = 0;
  for (const CPropertyPage* p : pages_)
    if (const fw::DialogTemplate* t = fw::FindDialogTemplate(p->m_nIDTemplate)) {
      cx = std::max(cx, t->cx);
      cy = std::max(cy, t->cy);
    }
  cx = std::max(cx + 8, 3 * kButtonW + 2 * kButtonGap);
  int tabH = cy + kTabRow + 4;
  int buttonsY = kMargin + tabH + kMargin;
  fw::DialogTemplate t{0, caption_, cx + 2 * kMargin, buttonsY + kButtonH + kMargin, {}};
  t.controls.push_back({WC_TABCONTROL, "", kTabId, kMargin, kMargin, cx, tabH, WS_TABSTOP, {}});
  int x = kMargin + cx - (3 * kButtonW + 2 * kButtonGap);
  t.controls.push_back(
      {WC_BUTTON, "OK", IDOK, x, buttonsY, kButtonW, kButtonH, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}});
  x += kButtonW + kButtonGap;
  t.controls.push_back({WC_BUTTON, "キャンセル", IDCANCEL, x, buttonsY, kButtonW, kButtonH, WS_TABSTOP, {}});
  x += kButtonW + kButtonGap;
  // Starts disabled; UpdateApply enables it once a page reports a change.
  t.controls.push_back(
      {WC_BUTTON, "適用", int(ID_APPLY_NOW), x, buttonsY, kButtonW, kButtonH, WS_TABSTOP | WS_DISABLED, {}});
  return t;
}

INT_PTR CPropertySheet::DoModal() {
  if (pages_.empty()) return -1;
  // An index out of range falls back to the first page.
  if (active_ < 0 || active_ >= int(pages_.size())) active_ = 0;
  // Built anew for each run, so pages added or removed and a title changed since the last one are
  // taken in.
  SetTemplate(MakeTemplate());
  INT_PTR r = CDialog::DoModal();
  // The page windows went with the sheet's; the objects and their fields stay.
  for (CPropertyPage* p : pages_) p->modified_ = false;
  return r;
}

RECT CPropertySheet::PageArea() const {
  HWND tabWnd = ::GetDlgItem(m_hWnd, kTabId);
  auto* tab = ctl::ControlOf<ctl::Tab>(tabWnd);
  RECT r = tab ? tab->DisplayRect() : RECT{};
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // DisplayRect is relative to the tab control, but a page is a child of the sheet, so the corners
  // are converted.
  MapWindowPoints(tabWnd, m_hWnd, corners, 2);
  return {corners[0].x + 4, corners[0].y + 4, corners[1].x - 4, corners[1].y - 4};
}

BOOL CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* tab = ctl::ControlOf<ctl::Tab>(::GetDlgItem(m_hWnd, kTabId));
  for (std::size_t i = 0; i < pages_.size(); ++i) tab->InsertItem(int(i), pages_[i]->m_strCaption);
  int start = active_;
  // No page is on screen yet. With -1, ShowPage finds no old page to hide, and the loop below can
  // tell whether one has been shown.
  active_ = -1;
  // If the starting page refuses, the others are tried in order until one accepts; if none does,
  // active_ stays -1.
  if (!ShowPage(start)) {
    for (int i = 0; i < int(pages_.size()) && active_ < 0; ++i)
      if (i != start) ShowPage(i);
  }
  return TRUE;
}

HWND CPropertySheet::FirstTabStop() const {
  if (CPropertyPage* p = GetActivePage(); p && p->m_hWnd)
    if (HWND first = GetNextDlgTabItem(p->m_hWnd, nullptr, FALSE)) return first;
  return CDialog::FirstTabStop();
}

// Creates the page if needed and asks it first; until both steps succeed nothing is hidden and
// active_ is unchanged, so after false the old page is still in place. It does not ask the old
// page, which is the caller's task.
bool CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (!page->m_hWnd && !page->CreatePage(this, PageArea())) return false;
  if (!page->OnSetActive()) return false;
  // Read before the old page is hidden, as hiding it may move the focus.
  HWND focus = ::GetFocus();
  bool focusInOld = false;
  if (CPropertyPage* old = GetActivePage(); old && old != page && old->m_hWnd) {
    focusInOld = focus && ::IsChild(old->m_hWnd, focus);
    old->ShowWindow(SW_HIDE);
  }
  active_ = index;
  page->ShowWindow(SW_SHOW);
  // Must follow the change of active_, because FirstTabStop looks in the active page. Focus that
  // was outside the old page, on the tabs for instance, is left alone.
  if (focusInOld) ::SetFocus(FirstTabStop());
  if (auto* tab = ctl::ControlOf<ctl::Tab>(::GetDlgItem(m_hWnd, kTabId))) tab->SetCurSel(index);
  return true;
}

bool CPropertySheet::ChangePage(int index) {
  // Choosing the current page succeeds without validating it; an index without a page fails.
  if (index == active_ || !GetPage(index)) return index == active_;
  // Without a window only the index is stored, and OnInitDialog shows that page later.
  if (!m_hWnd) {
    active_ = index;
    return true;
  }
  CPropertyPage* old = GetActivePage();
  if (old && old->m_hWnd && !old->OnKillActive()) return false;
  int from = active_;
  if (ShowPage(index)) return true;
  ShowPage(from);  // the new page would not be shown: back to the old one
  return false;
}

BOOL CPropertySheet::SetActivePage(int index) { return ChangePage(index); }

// First half of a tab click. The old page is validated here, so OnSelChange calls ShowPage
// directly; going through ChangePage would validate it twice.
void CPropertySheet::OnSelChanging(NMHDR*, LRESULT* result) {
  CPropertyPage* old = GetActivePage();
  // A non-zero answer keeps the tab where it is.
  *result = old && old->m_hWnd && !old->OnKillActive();
  if (!*result) changingFrom_ = active_;
}

void CPropertySheet::OnSelChange(NMHDR*, LRESULT*) {
  auto* tab = ctl::ControlOf<ctl::Tab>(::GetDlgItem(m_hWnd, kTabId));
  int to = tab ? tab->GetCurSel() : -1;
  int from = changingFrom_;
  changingFrom_ = -1;
  // If the new page refuses, showing the previous one again also puts the tab selection back.
  if (!ShowPage(to)) ShowPage(from);
}

void CPropertySheet::UpdateApply() {
  if (!m_hWnd) return;
  bool any = std::any_of(pages_.begin(), pages_.end(), [](const CPropertyPage* p) { return p->modified_; });
  ::EnableWindow(::GetDlgItem(m_hWnd, int(ID_APPLY_NOW)), any);
}

bool CPropertySheet::Apply() {
  CPropertyPage* active = GetActivePage();
  // Only the active page needs this check, since the others passed theirs when the user left them.
  if (active && active->m_hWnd && !active->OnKillActive()) return false;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    CPropertyPage* p = pages_[i];
    if (!p->m_hWnd) continue;  // never shown: its fields stay as they are
    // The first page to refuse stops the run and is brought to the front; pages before it stay
    // applied.
    if (!p->OnApply()) {
      if (int(i) != active_) ChangePage(int(i));
      return false;
    }
    p->modified_ = false;
  }
  UpdateApply();
  return true;
}

void CPropertySheet::PressButton(UINT id) {
  switch (id) {
    case IDOK:
      // The sheet stays open when a page refuses.
      if (Apply()) EndDialog(IDOK);
      break;
    case IDCANCEL:
      for (CPropertyPage* p : pages_)
        if (p->m_hWnd) p->OnCancel();
      EndDialog(IDCANCEL);
      break;
    case ID_APPLY_NOW: {
      HWND apply = ::GetDlgItem(m_hWnd, int(ID_APPLY_NOW));
      // Callers other than the button can get here too, so a disabled 適用 is checked for and does
      // nothing.
      if (apply && ::IsWindowEnabled(apply)) Apply();
      break;
    }
    default: break;
  }
}

void CPropertySheet::OnOK() { PressButton(IDOK); }
void CPropertySheet::OnCancel() { PressButton(IDCANCEL); }

void CPropertySheet::MoveTabFocus(bool previous) {
  // The active page's tab stops come first, then the sheet's own (the tabs and the buttons).
  std::vector<HWND> stops;
  // GetNextDlgTabItem wraps round, so the walk ends on meeting the first stop again; a null first
  // stop adds nothing.
  if (CPropertyPage* p = GetActivePage(); p && p->m_hWnd)
    for (HWND h = GetNextDlgTabItem(p->m_hWnd, nullptr, FALSE), first = h; h;) {
      stops.push_back(h);
      h = GetNextDlgTabItem(p->m_hWnd, h, FALSE);
      if (h == first) break;
    }
  for (HWND h = GetNextDlgTabItem(m_hWnd, nullptr, FALSE), first = h; h;) {
    stops.push_back(h);
    h = GetNextDlgTabItem(m_hWnd, h, FALSE);
    if (h == first) break;
  }
  if (stops.empty()) return;
  HWND focus = ::GetFocus();
  // The focus may be in a child window inside a stop, which then counts as that stop.
  auto it = std::find_if(stops.begin(), stops.end(), [&](HWND h) { return h == focus || ::IsChild(h, focus); });
  std::ptrdiff_t n = std::ptrdiff_t(stops.size());
  // When the focus is on no stop, these values lead to the last stop going back and to the first
  // going forward. With five stops, back from 0 gives (-1 + 5) % 5 = 4 and forward from 4 gives 0;
  // adding n is needed because % keeps the minus sign.
  std::ptrdiff_t at = it == stops.end() ? (previous ? 0 : -1) : it - stops.begin();
  ::SetFocus(stops[std::size_t(((at + (previous ? -1 : 1)) % n + n) % n)]);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  if (msg->message == WM_SYSKEYDOWN && (msg->lParam & KF_ALTDOWN_BIT)) return fw::GoToMnemonic(m_hWnd, UINT(msg->wParam));
  if (msg->message != WM_KEYDOWN) return FALSE;
  HWND focus = ::GetFocus();
  CPropertyPage* page = GetActivePage();
  bool inPage = page && page->m_hWnd && focus && ::IsChild(page->m_hWnd, focus);
  LRESULT code = focus ? ::SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  switch (msg->wParam) {
    case VK_TAB:
      // A control that asks for Tab itself, such as an edit that takes tabs, gets the key
      // untranslated.
      if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return FALSE;
      if ((GetKeyState(VK_CONTROL) & 0x8000) && !pages_.empty()) {
        int n = int(pages_.size());
        // Adding n - 1 steps back without going negative: with three pages, Ctrl+Shift+Tab goes
        // from 0 to 2, and Ctrl+Tab from 2 to 0.
        int to = (active_ + ((GetKeyState(VK_SHIFT) & 0x8000) ? n - 1 : 1)) % n;
        if (auto* tab = ctl::ControlOf<ctl::Tab>(::GetDlgItem(m_hWnd, kTabId))) tab->UserSelect(to);
        return TRUE;
      }
      MoveTabFocus(GetKeyState(VK_SHIFT) & 0x8000);
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Arrow keys pressed within a page are worked out by the page, whose controls are its own
      // children rather than the sheet's.
      if (inPage) return page->DialogKey(*msg);
      break;
    case VK_RETURN:
      // A push button on the page is pressed on the page; else Enter is the sheet's OK.
      if (auto* b = inPage ? ctl::ControlOf<ctl::Button>(focus) : nullptr;
          b && (b->Type() == BS_PUSHBUTTON || b->Type() == BS_DEFPUSHBUTTON || b->Type() == BS_OWNERDRAW))
        return page->DialogKey(*msg);
      break;
    default: break;
  }
  return DialogKey(*msg);
}
