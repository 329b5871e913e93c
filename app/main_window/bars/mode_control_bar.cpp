/*
 * Runs the bar of mode buttons, help, close, clock and sleep timer. OnCreate makes the children,
 * OnSize places them from the bar's edges, and TileBackground paints both the bar and what lies
 * behind its see-through children. A mode button goes to SwitchMode, which asks the host to change
 * the Fen screen and the video view and marks the button only when nothing was refused.
 */
#include "app/main_window/bars/mode_control_bar.h"

#include "app/common/app/skin_bitmap.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_class.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/process/desktop_open.h"

namespace {

constexpr const char* kClassName = "TarvoModeControlBar";
// Each mode button's images (U, D, F); the second set is D throughout: the current mode's
// button looks pressed.
constexpr const char* kModeImages[4][3] = {{"MODE_FEN_BTN_U", "MODE_FEN_BTN_D", "MODE_FEN_BTN_F"},
                                           {"MODE_TV_BTN_U", "MODE_TV_BTN_D", "MODE_TV_BTN_F"},
                                           {"MODE_DVD_BTN_U", "MODE_DVD_BTN_D", "MODE_DVD_BTN_F"},
                                           {"MODE_LIB_BTN_U", "MODE_LIB_BTN_D", "MODE_LIB_BTN_F"}};
constexpr const char* kModeTips[4] = {"Top", "TV", "DVD/CD", "Library Viewer"};
// Screen modes in button order; IndexOfMode is the reverse mapping, so a change here needs the
// same change there.
constexpr int kModeModes[4] = {5, 1, 2, 4};

// The button index of a screen mode, -1 for none.
int IndexOfMode(int mode) {
  switch (mode) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 0;
    default: return -1;
  }
}

}  // namespace

CModeControlBar::CModeControlBar(CModeBarHost& host)
    : host_(host), clock_(host.SkinLoader()), sleep_(host.SkinLoader(), host.SleepHost()) {
  for (int i = 0; i < 4; ++i) MapCommand(kModeButtonIds[i], [this, i] { SwitchMode(kModeModes[i], 1, 1); });
  MapCommand(kHelpId, &CModeControlBar::OnHelp);
  MapCommand(kCloseId, &CModeControlBar::OnClose);
}

BOOL CModeControlBar::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName);
  return CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id);
}

// Only the first two buttons depend on the host; DVD/CD and the library viewer are present in any
// setup.
bool CModeControlBar::HasModeButton(int index) const {
  if (index == 0) return host_.HasFenScreen();
  if (index == 1) return host_.HasTv();
  return index == 2 || index == 3;
}

int CModeControlBar::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  shell::LoadSkinBitmap(host_.SkinLoader(), back_, "MODECTRL_BACK");
  tips_.Create(this);
  const DWORD style = WS_CHILD | WS_TABSTOP | BS_OWNERDRAW;
  for (int i = 0; i < 4; ++i) {
    if (!HasModeButton(i)) continue;
    CBButtonEx2& b = modes_[i];
    if (!b.Create(kModeTips[i], style | WS_VISIBLE, CRect(0, 0, 136, 40), this, kModeButtonIds[i])) return -1;
    b.SetImages(kModeImages[i][0], kModeImages[i][1], kModeImages[i][2], nullptr);
    b.SetImages2(kModeImages[i][1], kModeImages[i][1], kModeImages[i][1], kModeImages[i][1]);
    b.SizeToImage();
    b.SetHover(TRUE);
    tips_.AddTool(&b, kModeTips[i]);
  }
  if (!help_.Create("Help", style | WS_VISIBLE, CRect(0, 0, 32, 31), this, kHelpId)) return -1;
  help_.SetImages("HELP_BTN_U", "HELP_BTN_D", "HELP_BTN_F", nullptr);
  help_.SetHover(TRUE);
  tips_.AddTool(&help_, "ヘルプ");
  if (!close_.Create("SysClose", style | WS_VISIBLE, CRect(0, 0, 32, 31), this, kCloseId)) return -1;
  close_.SetImages("SYS_BTN_U", "SYS_BTN_D", "SYS_BTN_F", nullptr);
  close_.SetHover(TRUE);
  tips_.AddTool(&close_, "閉じる");
  // The clock and the sleep timer are see-through: the bar's tiles are drawn behind them.
  clock_.drawBehind = sleep_.drawBehind = [this](CDC& dc, const RECT& inBar) { TileBackground(dc, inBar); };
  // drawBehind is set before the children are created, so that their first paint already finds the
  // bar's tiles.
  if (!clock_.Create(WS_VISIBLE, CRect(0, 0, 70, 31), this)) return -1;
  if (!sleep_.Create(CRect(0, 0, CSleepTimerWnd::kWidth, CSleepTimerWnd::kHeight), this)) return -1;
  return 0;
}

void CModeControlBar::OnDestroy() {
  if (tips_.m_hWnd) tips_.DestroyWindow();
  CWnd::OnDestroy();
}

void CModeControlBar::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  int x = 24;
  for (int i = 0; i < 4; ++i) {
    if (!modes_[i].m_hWnd) continue;  // an absent button takes no place
    ::SetWindowPos(modes_[i].m_hWnd, nullptr, x, cy - 40, 0, 0, flags | SWP_NOSIZE);
    x += 136;
  }
  if (help_.m_hWnd) ::SetWindowPos(help_.m_hWnd, nullptr, cx - 83, cy - 31, 0, 0, flags | SWP_NOSIZE);
  if (close_.m_hWnd) ::SetWindowPos(close_.m_hWnd, nullptr, cx - 51, cy - 31, 0, 0, flags | SWP_NOSIZE);
  // The right-hand group is measured from the right edge. At cx 1024 the clock covers 792 to 862,
  // the sleep timer 872 to 941, help 941 to 973 and close 973 to 1005.
  if (clock_.m_hWnd) ::SetWindowPos(clock_.m_hWnd, nullptr, cx - 232, cy - 31, 70, 31, flags | SWP_SHOWWINDOW);
  if (sleep_.m_hWnd) ::SetWindowPos(sleep_.m_hWnd, nullptr, cx - 152, cy - 31, 69, 31, flags | SWP_SHOWWINDOW);
}

void CModeControlBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  TileBackground(dc, client);
}

void CModeControlBar::TileBackground(CDC& dc, const RECT& area) const {
  // `area` in the bar's coordinates; its top left corner is the DC's origin (the bar's own
  // client area, or the place of a see-through child in the bar).
  const int dx = area.left, dy = area.top;
  BITMAP b{};
  if (!back_.GetSafeHandle() || !back_.GetBitmap(&b) || b.bmWidth <= 0) {
    dc.FillSolidRect(CRect(0, 0, area.right - dx, area.bottom - dy), RGB(0, 0, 0));
    return;
  }
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CSelectGuard use(mem, back_);
  // Starts at the tile boundary at or before the area's left edge, so that a child's tiles line up
  // with the bar's. With tiles 100 wide and a left edge of 250, x starts at 200 and the first tile
  // is drawn at -50.
  for (int x = area.left - area.left % b.bmWidth; x < area.right; x += b.bmWidth)
    dc.BitBlt(x - dx, -dy, b.bmWidth, b.bmHeight, &mem, 0, 0, SRCCOPY);
}

void CModeControlBar::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  host_.FocusVideoView();
}

// Returns 1 when the request was carried through or nothing had to change, and 0 when the host
// refused a step. A refusal returns at once, leaving buttons and focus untouched, but steps
// already taken are not undone.
int CModeControlBar::SwitchMode(int mode, int leaveFen, int resumeMusic) {
  if (mode == 5) {
    if (host_.IsModeChangePending()) return 0;
    // With the panel already up, nothing is requested; the button is still marked and the focus
    // returned.
    if (!host_.HasFenPanel()) {
      // The video view must accept mode 5 before the Fen screen is opened, so a refusal leaves no
      // panel behind.
      if (!host_.VideoRequestMode(5, 0)) return 0;
      host_.OpenFenScreen();
      if (resumeMusic == 1) host_.ResumeFenMusic();
      host_.VideoOnModeChange(1);
    }
  } else if (host_.HasFenPanel()) {
    // The panel may refuse to close, and this comes before any video request so that the mode then
    // stays as it was.
    if (leaveFen && !host_.CloseFenScreen()) return 0;
    // The video view is already in the wanted mode under the panel, so leaving full screen is
    // enough and no staged change is requested.
    if (mode == host_.CurrentMode()) {
      host_.VideoSetFullScreen(false);
    } else {
      if (host_.CurrentMode() != 5) host_.VideoOnModeChange(1);
      // The staged change begins at step 2 when a Fen panel was up on entry, and at step 1 in the
      // plain case below.
      if (!host_.VideoRequestMode(mode, 2)) return 0;
    }
  } else if (mode != host_.CurrentMode()) {
    if (!host_.VideoRequestMode(mode, 1)) return 0;
  }
  // While the Fen screen stays up the buttons stay as they are.
  if (!(host_.HasFenPanel() && leaveFen == 0)) {
    // HasFenPanel is asked again after the change, so a panel closed above no longer holds the
    // buttons back.
    const int index = IndexOfMode(mode);
    if (index >= 0) SetModeButtons(index);
  }
  host_.FocusVideoView();
  return 1;
}

void CModeControlBar::SetModeButtons(int index) {
  // Sets all four buttons, so at most one looks pressed; absent ones have their m_Mode set too but
  // are not repainted.
  for (int i = 0; i < 4; ++i) {
    modes_[i].m_Mode = i == index ? 1 : 0;
    if (modes_[i].m_hWnd) modes_[i].Invalidate(FALSE);
  }
}

// A dot counts as an extension only after the last slash: "/opt/a.b/prog" becomes
// "/opt/a.b/prog.hlp", while "/opt/a/prog.exe" becomes "/opt/a/prog.hlp".
std::string CModeControlBar::HelpFilePath(const std::string& programPath) {
  const std::size_t slash = programPath.find_last_of('/');
  const std::size_t dot = programPath.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? programPath.substr(0, dot) : programPath) + ".hlp";
}

void CModeControlBar::OnHelp() {
  // The desktop opens the file. None is installed with the system: the press is answered on
  // the screen, not left to a line on a terminal nobody sees.
  const std::string program = plat::fs::GetProgramPath();
  // An unknown program path stays empty here; HelpFilePath would turn it into ".hlp", a name
  // relative to the current folder.
  const std::string help = program.empty() ? std::string() : HelpFilePath(program);
  if (!help.empty() && plat::fs::IsFile(help)) plat::OpenWithDesktop(help);
  else AfxMessageBox(kHelpMissingText, MB_OK | MB_ICONINFORMATION);
  host_.FocusVideoView();
}

void CModeControlBar::OnClose() {
  // Posted, not sent, so this button handler returns before the main frame acts on the close,
  // which can destroy the bar. SC_CLOSE is the same command the system menu's Close gives.
  if (HWND owner = host_.OwnerWindow()) ::PostMessage(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
}
