/*
 * Builds the guide's button bars and turns their presses into calls on the content frame, the
 * information dialog or the loader program. A common base supplies the window class, the
 * background and the making of buttons; each bar creates its buttons in OnCreate and places them
 * in OnSize. The ids given in OnCreate must match the commands mapped in that bar's constructor.
 * The position of the right-hand buttons and the height of the automatic-reservation bar come from
 * one calculation, RightGroupOf.
 */
#include "app/screens/guide/views/epg_bars.h"

#include "app/screens/guide/views/adams_info_dlg.h"
#include "app/screens/guide/views/guide_frame.h"
#include "app/screens/guide/views/guide_skin.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/common/settings/setting_names.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_class.h"
#include "platform/process/process.h"

namespace guideview {

namespace {

constexpr const char* kBarClass = "TarvoGuideBar";
constexpr int kButtonHeight = 24;

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

// Without the picture the size is zero, and the width and height functions below then return just
// their margin of 7.
SIZE ModeButtonImage() {
  CBitmap b;
  BITMAP info{};
  if (LoadSkinBitmap(b, "EPGMODE_BTN_EPG_U") && b.GetBitmap(&info)) return {info.bmWidth, info.bmHeight};
  return {0, 0};
}

}  // namespace

int GuideButtonWidth(int screenWidth) { return screenWidth <= 800 ? 60 : 80; }

int EpgButtonBarHeight(int screenWidth, bool horizontal) { return screenWidth == 800 && horizontal ? 68 : 40; }

// Both buttons are placed from the right edge inwards. On a screen wider than 800, w is 80 and the
// limit is 4 * 87 + 80 = 428: a client width of 600 puts the information button at 432 and keeps
// the first row, while 595 puts it at 427 and moves both to the second row.
RightGroup RightGroupOf(int screenWidth, bool horizontal, int clientWidth, bool leaveBar) {
  const int w = GuideButtonWidth(screenWidth), step = w + 8;
  const int epgLeft = clientWidth - w, infoLeft = epgLeft - step;
  bool second = screenWidth == 800 && horizontal;
  if (leaveBar && infoLeft < 4 * (w + 7) + w) second = true;  // into the left group's next slot
  const int y = second ? 34 : 6;
  return {{infoLeft, y, infoLeft + w, y + kButtonHeight}, {epgLeft, y, epgLeft + w, y + kButtonHeight}};
}

// Asking RightGroupOf keeps the height in agreement with the placement; the 34 here must equal its
// second-row position.
int LeaveButtonBarHeight(int screenWidth, bool horizontal, int clientWidth) {
  return RightGroupOf(screenWidth, horizontal, clientWidth, true).info.top == 34 ? 68 : 40;
}

int GetEpgButtonBarHeight(bool multiLayout) { return EpgButtonBarHeight(ScreenWidth(), multiLayout); }

int GetEpgModeButtonWidth() { return ModeButtonImage().cx + 7; }
int GetEpgModeButtonHeight() { return ModeButtonImage().cy + 7; }

bool StartEpgLoader() {
  const std::string name =
      settings::GetRegString(settings::kMachineKey, settings::kSection, "m_ProgMTEpgVbi", kLoaderDefault);
  // A bare name from the program folder only: the setting never names a path.
  const std::string program = plat::FindProgram(name);
  if (program.empty()) return false;
  HANDLE process = plat::StartProcess({program});
  if (process == nullptr) return false;
  // Closing the handle only gives up this program's hold on it; the loader goes on running.
  plat::CloseHandle(process);
  return true;
}

bool StartEpgLoaderProgram(CWnd*) {
  if (AfxMessageBox(kConnectQuestion, MB_YESNO | MB_DEFBUTTON2) != IDYES) return false;
  return StartEpgLoader();  // a failure to start is not reported
}

// --- common ---------------------------------------------------------------------------------

CGuideBarView::CGuideBarView() { background_.CreateSolidBrush(GetBackgroundColour2()); }

BOOL CGuideBarView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                             CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kBarClass);
  return CView::CreateEx(exStyle, kBarClass, title, style | WS_CLIPCHILDREN, r, parent, id);
}

BOOL CGuideBarView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

// The rectangle is provisional. A button that is not sized to its image here has to be sized by
// its bar's OnSize, as the two lower bars do.
void CGuideBarView::MakeButton(CBButtonEx& b, const char* base, UINT id, bool sized) {
  const std::string n(base);
  b.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 60, kButtonHeight), this, id);
  b.SetImages((n + "_U").c_str(), (n + "_D").c_str(), (n + "_F").c_str(), (n + "_X").c_str());
  b.SetHover(TRUE);
  if (sized) b.SizeToImage();
}

bool CGuideBarView::Horizontal() const {
  const guide::GuideHost* host = guide::HostOf(GetDocument());
  return host && host->MultiLayout();
}

// --- mode buttons ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CEpgModeView, CView)

CEpgModeView::CEpgModeView() { MapCommandRange(1, 3, &CEpgModeView::OnModeButton); }

int CEpgModeView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  const char* const bases[3] = {"EPGMODE_BTN_EPG", "EPGMODE_BTN_SRCH", "EPGMODE_BTN_LEAV"};
  for (int i = 0; i < 3; ++i) {
    const std::string n(bases[i]);
    MakeButton(m_Buttons[i], bases[i], UINT(i + 1), true);
    m_Buttons[i].SetImages2((n + "_D").c_str(), (n + "_D").c_str(), (n + "_D").c_str(), (n + "_X").c_str());
  }
  SetMode(0);
  return 0;
}

// Positions add up from each button's real size, so pictures of different sizes still end up 4
// pixels apart.
void CEpgModeView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  const bool row = Horizontal();
  int x = 0, y = row ? 0 : 2;
  for (CBButtonEx2& b : m_Buttons) {
    if (!b.m_hWnd) continue;
    b.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect r;
    b.GetWindowRect(&r);
    if (row) x += r.Width() + 4;
    else y += r.Height() + 4;
  }
}

// This changes only the marks and does not tell the frame. The handle check allows a call before
// the buttons exist, and a mode outside 0 to 2 leaves none marked.
void CEpgModeView::SetMode(int mode) {
  for (int i = 0; i < 3; ++i) {
    m_Buttons[i].m_Mode = i == mode ? 1 : 0;
    if (m_Buttons[i].m_hWnd) m_Buttons[i].Invalidate(TRUE);
  }
}

// Ids 1 to 3 stand for modes 0 to 2. The frame is asked to switch, but the marks stay as they are
// until SetMode is called.
void CEpgModeView::OnModeButton(UINT id) {
  const int mode = int(id) - 1;
  if (m_Buttons[mode].m_Mode) return;  // already the shown mode
  if (IGuideContentFrame* frame = FindContentFrame(this)) frame->SetEpgMode(mode);
}

// --- the bar under the programme table and the search list -----------------------------------

IMPLEMENT_DYNCREATE(CEpgBtnBarView, CView)

CEpgBtnBarView::CEpgBtnBarView() {
  MapCommand(1, [this] {
    // The cast gives null when no owner has been set or the owner is not a content frame, and the
    // press then does nothing.
    if (auto* frame = dynamic_cast<IGuideContentFrame*>(owner_)) frame->OnReserve();
  });
  MapCommand(3, [this] {
    CAdamsInfoDlg dlg(this);
    dlg.DoModal();
  });
  MapCommand(4, [this] { StartEpgLoaderProgram(this); });
}

int CEpgBtnBarView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  MakeButton(m_Reserve, "RESERVE_BTN2", 1, false);
  MakeButton(m_Info, "ADAMS_BTN", 3, false);
  MakeButton(m_Epg, "EPG_BTN", 4, false);
  return 0;
}

void CEpgBtnBarView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // A size message can arrive before the buttons are made, and there is nothing to move then.
  if (!m_Reserve.m_hWnd) return;
  const int screen = ScreenWidth(), w = GuideButtonWidth(screen);
  m_Reserve.MoveWindow(CRect(0, 6, w, 6 + kButtonHeight));
  const RightGroup g = RightGroupOf(screen, Horizontal(), cx, false);
  m_Info.MoveWindow(g.info);
  m_Epg.MoveWindow(g.epg);
}

// --- the bar under the automatic reservations -------------------------------------------------

IMPLEMENT_DYNCREATE(CLeaveBtnBarView, CView)

CLeaveBtnBarView::CLeaveBtnBarView() {
  // The inner function keeps its own copies of this and fn, so it outlives the constructor. The
  // frame is looked up at each press, since the view has no parent window yet while it is being
  // constructed.
  const auto toFrame = [this](void (IGuideContentFrame::*fn)()) {
    return [this, fn] {
      if (IGuideContentFrame* frame = FindContentFrame(this)) (frame->*fn)();
    };
  };
  MapCommand(1, toFrame(&IGuideContentFrame::MoveAutoReserveConditionUp));
  MapCommand(2, toFrame(&IGuideContentFrame::MoveAutoReserveConditionDown));
  MapCommand(3, toFrame(&IGuideContentFrame::DeleteAutoReserveCondition));
  MapCommand(6, toFrame(&IGuideContentFrame::EditAutoReserveKeywords));
  // The information and loader buttons have ids 4 and 5 here, but 3 and 4 in the bar above.
  MapCommand(4, [this] {
    CAdamsInfoDlg dlg(this);
    dlg.DoModal();
  });
  MapCommand(5, [this] { StartEpgLoaderProgram(this); });
}

int CLeaveBtnBarView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  MakeButton(m_Up, "UP_PRIORITY_BTN", 1, false);
  MakeButton(m_Down, "DOWN_PRIORITY_BTN", 2, false);
  MakeButton(m_Cancel, "LCANCEL_BTN", 3, false);
  MakeButton(m_Words, "ADD_KEYWORD_BTN", 6, false);
  MakeButton(m_Info, "ADAMS_BTN", 4, false);
  MakeButton(m_Epg, "EPG_BTN", 5, false);
  return 0;
}

void CLeaveBtnBarView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (!m_Up.m_hWnd) return;
  const int screen = ScreenWidth(), w = GuideButtonWidth(screen);
  // This array sets the order on screen, which puts Down before Up, unlike the order of creation.
  // With w at 80 the buttons start at 0, 87, 174 and 261; RightGroupOf assumes this same spacing
  // and count.
  CBButtonEx* left[4] = {&m_Down, &m_Up, &m_Cancel, &m_Words};
  for (int i = 0; i < 4; ++i) left[i]->MoveWindow(CRect(i * (w + 7), 6, i * (w + 7) + w, 6 + kButtonHeight));
  const RightGroup g = RightGroupOf(screen, Horizontal(), cx, true);
  m_Info.MoveWindow(g.info);
  m_Epg.MoveWindow(g.epg);
}

}  // namespace guideview
