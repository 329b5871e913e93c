/*
 * Creates dialog windows from templates and runs their modal loop and their keyboard.
 * CreateFromTemplate makes the window, then its controls, then calls OnInitDialog, so the fields
 * are exchanged with controls that already exist. DoModal wraps this: it disables the owner and
 * runs messages until EndDialog sets ended_ or the window goes. Key messages pass through
 * PreTranslateMessage before dispatch, where DialogKey and GoToMnemonic turn them into focus
 * moves, clicks or WM_COMMAND. Those commands come back through OnCommand to OnOK or OnCancel.
 */
#include "platform/framework/dialog.h"

#include <cctype>
#include <mutex>
#include <string_view>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/static_text.h"
#include "platform/controls/theme.h"

namespace fw {

void RegisterFrameworkClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    ctl::RegisterStandardControls();
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.hCursor = IDC_ARROW;
    wc.hbrBackground = ctl::theme::BrushOf(ctl::theme::kFace);
    wc.lpszClassName = kDialogClass;
    RegisterClass(&wc);
  });
}

// Positions and sizes are converted from dialog units first and `offset` is added in pixels
// afterwards: a control at pixel row 10 lands on row 38 under a 28-pixel caption strip.
void CreateTemplateControls(HWND parent, const DialogTemplate& t, POINT offset) {
  HFONT font = ctl::theme::DialogFont();
  for (const ControlTemplate& c : t.controls) {
    HWND h = CreateWindowEx(0, c.className, c.text.c_str(), c.style | WS_CHILD | WS_VISIBLE,
                            offset.x + DluToPixelsX(c.x), offset.y + DluToPixelsY(c.y), DluToPixelsX(c.cx),
                            DluToPixelsY(c.cy), parent, UINT_PTR(c.id), nullptr);
    // A control that cannot be made is left out and the others still appear, so code that looks
    // one up by id must expect null.
    if (!h) continue;
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (auto* combo = ctl::ControlOf<ctl::ComboBox>(h))
      for (const auto& item : c.items) combo->AddString(item);
    if (auto* list = ctl::ControlOf<ctl::ListBox>(h))
      for (const auto& item : c.items) list->AddString(item);
  }
}

// `done` is asked before each message, but GetMessage blocks in between, so the condition has to
// change as the result of a handled message.
bool RunModalLoop(const std::function<bool()>& done) {
  plat::ui::LoopScope loop;
  MSG msg;
  while (!done()) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has already taken WM_QUIT out of the queue. Posting it again with the same exit
      // code lets the enclosing loop end too.
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    // A message taken here is not dispatched, so a Tab that moved the focus does not also reach
    // the control as a key.
    if (plat::ui::WalkPreTranslateTree(nullptr, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace fw

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

const fw::DialogTemplate* CDialog::Template() const { return own_ ? &*own_ : fw::FindDialogTemplate(m_nIDTemplate); }

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool child) {
  const fw::DialogTemplate* t = Template();
  if (!t) return FALSE;
  fw::RegisterFrameworkClasses();
  // child_ and caption_ are set before CreateEx because the window's message handlers read them.
  child_ = child;
  int w = fw::DluToPixelsX(t->cx), h = fw::DluToPixelsY(t->cy);
  RECT r{0, 0, w, h};
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  // The strip adds to the height instead of taking from it: a template 200 pixels high gives a
  // popup of 228, with its controls moved down by 28.
  caption_ = !child && t->captionStrip;
  if (!child) {
    // Centred over the owner, or on the screen.
    if (caption_) h += fw::kCaptionHeight;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent && parent->m_hWnd) ::GetWindowRect(parent->m_hWnd, &area);
    // Half of what is left over goes on each side: an owner spanning 0 to 1000 and a dialog 400
    // wide give x = 300.
    int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
    r = {x, y, x + w, y + h};
    style = WS_POPUP;
  }
  // A form or page inside another window lends its tab stops to the dialog around it.
  if (!CreateEx(child ? WS_EX_CONTROLPARENT : 0, fw::kDialogClass, t->caption, style, r, parent, 0)) return FALSE;
  fw::CreateTemplateControls(m_hWnd, *t, {0, caption_ ? fw::kCaptionHeight : 0});
  if (OnInitDialog())
    if (HWND first = FirstTabStop()) ::SetFocus(first);
  return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  if (!CreateFromTemplate(parent, false)) return FALSE;
  // The popup style has no WS_VISIBLE, so the dialog appears only now, with its controls already
  // filled by OnInitDialog.
  ShowWindow(SW_SHOW);
  ::SetActiveWindow(m_hWnd);
  return TRUE;
}

// Answers -1 when the window could not be made, the EndDialog result when there is one, and
// IDCANCEL when the window was destroyed or WM_QUIT came first.
INT_PTR CDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!owner) owner = GetActiveWindow();
  ended_ = false;
  // Set before the window is made, so that an EndDialog called from OnInitDialog only marks the
  // end and does not destroy the window while CreateFromTemplate still uses it.
  modal_ = true;
  if (!CreateFromTemplate(CWnd::FromHandle(owner), false)) {
    modal_ = false;
    return -1;
  }
  // EnableWindow answers nonzero when the window was disabled before, hence the negation. An owner
  // that was already disabled is not enabled on the way out.
  bool ownerWasEnabled = owner && !::EnableWindow(owner, FALSE);
  // OnInitDialog may have ended the dialog already; then it is neither shown nor run.
  if (!ended_) {
    ShowWindow(SW_SHOW);
    ::SetActiveWindow(m_hWnd);
    // A hidden window cannot take the focus: give it to the first tab stop now.
    HWND focus = ::GetFocus();
    if (!focus || (focus != m_hWnd && !::IsChild(m_hWnd, focus)))
      if (HWND first = FirstTabStop()) ::SetFocus(first);
    fw::RunModalLoop([this] { return ended_ || !m_hWnd; });
  }
  // The owner is enabled and activated before the dialog is destroyed. In the other order the
  // system would find the owner disabled and could activate some other window.
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  if (owner) ::SetActiveWindow(owner);
  DestroyWindow();
  modal_ = false;
  return ended_ ? result_ : IDCANCEL;
}

// A modal dialog is only marked here and DoModal destroys it after its loop. A modeless popup is
// destroyed at once, and a child page keeps its window.
void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (!modal_ && !child_) DestroyWindow();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // When the exchange fails the dialog stays open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wp, LPARAM lp) {
  // The base class sees the command first; OnOK and OnCancel run only for what it did not take.
  if (CWnd::OnCommand(wp, lp)) return TRUE;
  WORD code = HIWORD(wp);
  // Other notices, such as a text change in a control whose id happens to be IDOK, must not close
  // the dialog.
  if (code != 0 && code != BN_CLICKED) return FALSE;
  switch (LOWORD(wp)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

void CDialog::OnPaint() {
  // Constructed even for a child that draws nothing, because BeginPaint validates the area;
  // without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (child_) return;
  CRect client;
  GetClientRect(&client);
  if (!caption_) {
    ctl::theme::Frame(dc, client, ctl::theme::kBorder);
    return;
  }
  RECT strip{0, 0, client.right, fw::kCaptionHeight};
  ctl::theme::Fill(dc, strip, ctl::theme::kAccent);
  RECT text{12, 0, client.right - 12, fw::kCaptionHeight};
  ctl::theme::Text(dc, GetWindowText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                   ctl::theme::kAccentText);
  ctl::theme::Frame(dc, client, ctl::theme::kBorder);
}

UINT CDialog::GetDefID() const {
  UINT id = IDOK;
  ::EnumChildWindows(m_hWnd, [&](HWND h) {
    auto* b = ctl::ControlOf<ctl::Button>(h);
    // EnumChildWindows also visits deeper descendants, so the parent is compared to leave out
    // default buttons of nested pages. Returning FALSE stops the search at the first match.
    if (b && b->IsDefault() && ::GetParent(h) == m_hWnd) {
      id = UINT(::GetDlgCtrlID(h));
      return FALSE;
    }
    return TRUE;
  });
  return id;
}

void CDialog::NextDlgCtrl() const {
  if (HWND h = GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(h);
}

void CDialog::PrevDlgCtrl() const {
  if (HWND h = GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)) ::SetFocus(h);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control && control->m_hWnd) ::SetFocus(control->m_hWnd);
}

namespace {

// The next (or previous) enabled, visible sibling in the focus window's group.
HWND NextInGroup(HWND focus, bool previous) {
  // Walks back to the sibling with WS_GROUP, or to the first sibling, then collects forward up to
  // the next WS_GROUP.
  HWND first = focus;
  while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
    HWND p = GetWindow(first, GW_HWNDPREV);
    if (!p) break;
    first = p;
  }
  std::vector<HWND> group;
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
    group.push_back(h);
  }
  auto it = std::find(group.begin(), group.end(), focus);
  if (it == group.end()) return nullptr;
  std::size_t n = group.size(), at = std::size_t(it - group.begin());
  for (std::size_t k = 1; k < n; ++k) {
    // Adding n - k instead of subtracting k keeps the unsigned index from going below zero. With n
    // = 3 and at = 0, a step back gives (0 + 2) % 3 = 2, the last one. Since k stays below n, the
    // focus window itself is never the answer.
    HWND h = group[(at + (previous ? n - k : k)) % n];
    if (IsWindowVisible(h) && IsWindowEnabled(h) && !(::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) return h;
  }
  return nullptr;
}

}  // namespace

namespace fw {

// In "A && B&x" the first "&" skips the second, then "&x" gives 'X'. The first single "&" decides:
// if no letter or digit follows, the answer is 0 even when another mark comes later. A trailing
// "&" marks nothing.
char MnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    const unsigned char c = static_cast<unsigned char>(text[++i]);
    if (c == '&') continue;
    return std::isalnum(c) ? char(std::toupper(c)) : 0;
  }
  return 0;
}

namespace {

// A window's mnemonic as it shows it: a label or a button that draws its own text.
char ShownMnemonic(HWND h) {
  if (auto* b = ctl::ControlOf<ctl::Button>(h)) return b->Type() == BS_OWNERDRAW ? 0 : MnemonicOf(b->Text());
  if (auto* st = ctl::ControlOf<ctl::Static>(h)) {
    const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
    return (style & SS_NOPREFIX) || (style & 0x1F) == SS_ICON ? 0 : MnemonicOf(st->Text());
  }
  return 0;
}

}  // namespace

bool GoToMnemonic(HWND root, UINT vk) {
  // Letters and digits only: their virtual keys are the upper-case characters (VK_F4 is 's').
  if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) return false;
  const char key = char(vk);
  // Every window in tab order that is shown and enabled, branches included.
  std::vector<HWND> order;
  EnumChildWindows(root, [&order](HWND h) {
    if (IsWindowVisible(h) && IsWindowEnabled(h)) order.push_back(h);
    return TRUE;
  });
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (ShownMnemonic(order[i]) == key) matches.push_back(i);
  if (matches.empty()) return false;
  // Several controls with one key: the focus steps to the next of them, nothing is pressed.
  if (matches.size() > 1) {
    HWND focus = ::GetFocus();
    std::size_t at = 0;
    // With three matches and the focus on the second, k = 1 makes `at` 2, the third; from the
    // third it wraps to 0. When the focus is on none of them, `at` stays 0.
    for (std::size_t k = 0; k < matches.size(); ++k)
      if (order[matches[k]] == focus) at = (k + 1) % matches.size();
    ::SetFocus(order[matches[at]]);
    return true;
  }
  HWND hit = order[matches.front()];
  auto* b = ctl::ControlOf<ctl::Button>(hit);
  if (b && b->Type() != BS_GROUPBOX) {
    // A push button is pressed; a check box or radio button takes the focus and is clicked.
    if (b->Type() != BS_PUSHBUTTON && b->Type() != BS_DEFPUSHBUTTON) ::SetFocus(hit);
    b->Click();
    return true;
  }
  // A label (or a group's caption) names the control after it: the next tab stop.
  for (std::size_t i = matches.front() + 1; i < order.size(); ++i)
    if (GetWindowLong(order[i], GWL_STYLE) & WS_TABSTOP) {
      ::SetFocus(order[i]);
      return true;
    }
  // A label with no tab stop after it still uses up the key.
  return true;
}

}  // namespace fw

// Answers false to let the key go on to the focus window.
bool CDialog::DialogKey(const MSG& msg) {
  HWND focus = ::GetFocus();
  bool inside = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
  // A combo's field belongs to the combo box for these purposes.
  HWND control = focus;
  if (inside && control != m_hWnd && ::GetParent(control) != m_hWnd) control = ::GetParent(control);
  // The real focus window is asked, not the combo box around it. With the focus outside the dialog
  // the code is 0, so no control holds back Tab, Enter or Escape.
  LRESULT code = inside ? ::SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  switch (msg.wParam) {
    case VK_TAB:
      if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
      if (GetKeyState(VK_SHIFT) & 0x8000) PrevDlgCtrl();
      else NextDlgCtrl();
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (!inside || (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) return false;
      HWND to = NextInGroup(control, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      // With nowhere to go in the group the arrow is swallowed.
      if (!to) return true;
      ::SetFocus(to);
      auto* b = ctl::ControlOf<ctl::Button>(to);
      // An arrow onto an automatic radio button also checks it.
      if (b && b->Type() == BS_AUTORADIOBUTTON) b->Click();
      return true;
    }
    case VK_RETURN: {
      if (code & DLGC_WANTALLKEYS) return false;
      // On a check box or a radio button Enter goes to the default button, as it does from a text
      // field.
      auto* b = inside ? ctl::ControlOf<ctl::Button>(focus) : nullptr;
      UINT id = b && (b->Type() == BS_PUSHBUTTON || b->Type() == BS_DEFPUSHBUTTON || b->Type() == BS_OWNERDRAW)
                    ? UINT(::GetDlgCtrlID(focus))
                    : GetDefID();
      HWND button = ::GetDlgItem(m_hWnd, int(id));
      // A disabled button uses up the key without a command. When no control has the id, the
      // command is still sent with a null handle, so Enter reaches OnOK in a dialog without an OK
      // button.
      if (button && !::IsWindowEnabled(button)) return true;
      SendMessage(WM_COMMAND, MAKELONG(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
      return true;
    }
    case VK_ESCAPE: {
      if (code & DLGC_WANTALLKEYS) return false;
      HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
      if (cancel && !::IsWindowEnabled(cancel)) return true;
      SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return true;
    }
    default: return false;
  }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (child_) return FALSE;  // pages and forms leave the keys to their sheet or frame
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  // F10 also arrives as WM_SYSKEYDOWN without Alt, so the Alt bit is tested.
  if (msg->message == WM_SYSKEYDOWN && (msg->lParam & KF_ALTDOWN_BIT)) return fw::GoToMnemonic(m_hWnd, UINT(msg->wParam));
  if (msg->message != WM_KEYDOWN) return FALSE;
  return DialogKey(*msg);
}
