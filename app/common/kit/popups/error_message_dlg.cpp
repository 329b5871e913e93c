#include "app/common/kit/popups/error_message_dlg.h"

#include <algorithm>

#include "platform/controls/static_text.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"

namespace {
// Between a new message and the ones still shown.
constexpr const char* kSeparator = "\n\n";
}  // namespace

ErrorBoxLayout LayOutErrorBox(const ErrorBoxMetrics& m) {
  const int il = m.icon.left, it = m.icon.top;
  const int iconWidth = m.icon.right - m.icon.left, iconHeight = m.icon.bottom - m.icon.top;
  const int w = m.nonClient.cx + 2 * il + iconWidth + m.text.cx + 30;
  const int contentHeight = std::max<int>(m.text.cy, iconHeight);
  const int h = m.nonClient.cy + 2 * it + contentHeight + m.button.cy + 10;
  const int x = m.screen.cx / 2 - w / 2, y = m.screen.cy / 2 - h / 2;
  const int textLeft = iconWidth > 0 ? m.icon.right + 30 : il + 30;
  ErrorBoxLayout out;
  out.window = {x, y, x + w, y + h};
  out.text = {textLeft, it, textLeft + int(m.text.cx), it + contentHeight};
  out.button = {w / 2 - m.button.cx / 2, h - m.nonClient.cy - m.button.cy - it};
  return out;
}

SIZE CErrorMessageDlg::MeasureText(CDC& dc, const std::string& text, int maxWidth) {
  // The widest line: a line that fits is as wide as its text, a longer one wraps at the
  // limit. (Measured with word breaks the drawing layer keeps the whole given width.)
  int width = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    CRect line;
    if (end > start) dc.DrawText(text.substr(start, end - start), &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    width = std::max(width, std::min(int(line.right), maxWidth));
    start = end + 1;
  }
  CRect all(0, 0, width, 0);
  dc.DrawText(text, &all, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return {width, all.Height()};
}

CErrorMessageDlg::CErrorMessageDlg() : CDialog(IDD) { SetTemplate(Template()); }

fw::DialogTemplate CErrorMessageDlg::Template() {
  return {IDD,
          "エラーメッセージ",
          190,
          60,
          {{WC_BUTTON, "OK", IDOK, 69, 39, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}},
           {WC_STATIC, "", IDC_ERROR_ICON, 7, 7, 20, 20, SS_ICON, {}},
           {WC_STATIC, "", IDC_ERROR_TEXT, 39, 7, 144, 24, SS_LEFT | SS_NOPREFIX, {}}}};
}

UINT_PTR CErrorMessageDlg::IconIdFor(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return IDI_ERROR;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONINFORMATION: return IDI_INFORMATION;
    default: return IDI_WARNING;
  }
}

BOOL CErrorMessageDlg::ShowMessage(const std::string& text, UINT flags) {
  m_hIcon = LoadIcon(nullptr, IconIdFor(flags));
  if (!m_hWnd) {
    m_strMessage = text;
    CWnd* main = AfxGetMainWnd();
    Create(IDD, main && main->m_hWnd ? main : nullptr);
    return TRUE;
  }
  // The user has not pressed OK yet: keep what is shown, newest first (a repeat is shown once).
  bool repeat = m_strMessage == text || m_strMessage.starts_with(text + kSeparator);
  if (!repeat) m_strMessage = text + kSeparator + m_strMessage;
  LayOut();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ShowWindow(SW_SHOW);
  ::BringWindowToTop(m_hWnd);
  ::SetActiveWindow(m_hWnd);
  return TRUE;
}

BOOL CErrorMessageDlg::ShowMessageId(UINT stringId, UINT flags) { return ShowMessage(fw::LoadString(stringId), flags); }

BOOL CErrorMessageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWinApp* app = AfxGetApp();
  SetWindowText(app ? app->m_pszAppName : "");
  LayOut();
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CErrorMessageDlg::LayOut() {
  CWnd* text = GetDlgItem(IDC_ERROR_TEXT);
  CWnd* icon = GetDlgItem(IDC_ERROR_ICON);
  CWnd* ok = GetDlgItem(IDOK);
  if (!text || !icon || !ok) return;
  text->SetWindowText(m_strMessage);
  icon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(m_hIcon));
  icon->ShowWindow(m_hIcon ? SW_SHOW : SW_HIDE);
  // A system icon static takes the size of its icon.
  if (m_hIcon) icon->SetWindowPos(nullptr, 0, 0, kIconSize, kIconSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  ErrorBoxMetrics m;
  m.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Measured in the text control's own font, the one it draws with.
  {
    CClientDC like(text);
    CDC memory;
    memory.CreateCompatibleDC(&like);
    CSelectGuard use(memory, text->GetFont());
    m.text = MeasureText(memory, m_strMessage, MaxTextWidth(m.screen.cx));
  }

  // The caption strip is drawn inside the window: it counts as non-client here.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  m.nonClient = {window.Width() - client.Width(), window.Height() - client.Height() + fw::kCaptionHeight};
  CRect okRect, iconRect;
  ok->GetWindowRect(&okRect);
  m.button = okRect.Size();
  icon->GetWindowRect(&iconRect);
  ScreenToClient(&iconRect);
  iconRect.OffsetRect(0, -fw::kCaptionHeight);
  // Without an icon the text starts where the icon would.
  if (!m_hIcon) iconRect.right = iconRect.left, iconRect.bottom = iconRect.top;
  m.icon = iconRect;

  ErrorBoxLayout l = LayOutErrorBox(m);
  CRect w(l.window);
  SetWindowPos(nullptr, w.left, w.top, w.Width(), w.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  CRect t(l.text);
  text->SetWindowPos(nullptr, t.left, t.top + fw::kCaptionHeight, t.Width(), t.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  ok->SetWindowPos(nullptr, l.button.x, l.button.y + fw::kCaptionHeight, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
