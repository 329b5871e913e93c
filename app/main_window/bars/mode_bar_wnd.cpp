/*
 * Builds the tab bar and turns its button presses into calls on the host, the content frame, the
 * desktop or another program. The constructor maps the commands and loads the bitmaps, OnCreate
 * makes the buttons, and OnSize puts them where Place says. Both tabs go through OnTab, which
 * keeps the choice in the buttons' m_Mode. GetCurrentTab reads it from there, and OnDestroy saves
 * it for a later SetContentFrame.
 */
#include "app/main_window/bars/mode_bar_wnd.h"

#include "app/common/app/skin_bitmap.h"
#include "app/common/kit/popups/desktop_notice.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/window_class.h"
#include "platform/process/process.h"

namespace {

constexpr const char* kClassName = "TarvoModeBar";
// The browser is opened as the desktop's handler of web addresses.
constexpr const char* kBrowserAddress = "http://";
// Rows follow the button ids, which start at 1: button id uses row id - 1 here and in kDisabled,
// so the tables and the id enum must keep the same order.
constexpr const char* kImages[7][3] = {
    {"TAB_EPG_BTN_U", "TAB_EPG_BTN_D", "TAB_EPG_BTN_F"},    {"TAB_LIB_BTN_U", "TAB_LIB_BTN_D", "TAB_LIB_BTN_F"},
    {"INTERNET_BTN_U", "INTERNET_BTN_D", "INTERNET_BTN_F"}, {"MAIL_BTN_U", "MAIL_BTN_D", "MAIL_BTN_F"},
    {"ALARM_BTN_U", "ALARM_BTN_D", "ALARM_BTN_F"},          {"SLIDE_BTN_U", "SLIDE_BTN_D", "SLIDE_BTN_F"},
    {"MODE_CONFIG_U", "MODE_CONFIG_D", "MODE_CONFIG_F"}};
constexpr const char* kDisabled[7] = {nullptr, nullptr, nullptr, nullptr, "NULL", "NULL", nullptr};

}  // namespace

CModeBarWnd::CModeBarWnd(CModeBarHost& host, int layout) : host_(host), layout_(layout) {
  openBrowser = [] { return kit::OpenLinkOnDesktop(kBrowserAddress); };
  openMail = [] { return kit::OpenMailOnDesktop(); };
  MapCommand(kGuideTab, [this] { OnTab(kGuideTab); });
  MapCommand(kLibraryTab, [this] { OnTab(kLibraryTab); });
  // Started without a look at the result: what the desktop opens is its business.
  MapCommand(kInternet, [this] {
    openBrowser();
    host_.FocusVideoView();
  });
  MapCommand(kMail, [this] {
    openMail();
    host_.FocusVideoView();
  });
  MapCommand(kAlarm, &CModeBarWnd::OnAlarm);
  MapCommand(kSlideShow, &CModeBarWnd::OnSlideShow);
  MapCommand(kSettings, &CModeBarWnd::OnSettings);
  shell::LoadSkinBitmap(host_.SkinLoader(), back_, "CNT_MODE_BACK");
  shell::LoadSkinBitmap(host_.SkinLoader(), logo_, "WEND_LOGO");
}

BOOL CModeBarWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName);
  return CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id);
}

int CModeBarWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
  for (UINT id = kGuideTab; id <= kSettings; ++id) {
    // Without TV the guide button gets no window, but its object stays in buttons_. Code that
    // touches a button's window therefore tests m_hWnd first.
    if (id == kGuideTab && !host_.HasTv()) continue;
    CBButtonEx2& b = Button(id);
    const bool tab = id <= kLibraryTab;
    if (!b.Create("", style, tab ? CRect(0, 0, 136, 40) : CRect(0, 0, 88, 32), this, id)) return -1;
    const auto& n = kImages[id - 1];
    b.SetImages(n[0], n[1], n[2], kDisabled[id - 1]);
    if (tab) b.SetImages2(n[1], n[1], n[1], n[1]);  // the selected tab looks pressed
    b.SetHover(TRUE);
  }
  return 0;
}

void CModeBarWnd::OnDestroy() {
  // The number saved is the one SelectTab takes, so SetContentFrame can pass it straight on.
  settings::WriteUserDword(settings::kSection, "m_ContentMode", DWORD(GetCurrentTab()));
  CWnd::OnDestroy();
}

int CModeBarWnd::LogoWidth() const {
  BITMAP b{};
  // The screen's width decides, not the bar's. At 800 pixels or less, or without a logo bitmap, a
  // plain margin takes the logo's place.
  if (GetSystemMetrics(SM_CXSCREEN) > 800 && logo_.GetSafeHandle() && logo_.GetBitmap(&b)) return b.bmWidth;
  return layout_ == 1 ? 24 : 23;
}

// `a` is the width kept free for the logo, on the left in layout 1 and on the right otherwise.
// With layout 1, TV, cx 1000 and a 24, the guide tab starts at 704, the library tab at 840, and
// the five small buttons run from 24 to 464.
CModeBarWnd::Placement CModeBarWnd::Place(int layout, bool tv, int cx, int a) {
  Placement p{};
  auto at = [](int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; };
  if (layout == 1) {
    p.r[kLibraryTab - 1] = at(cx - 160, 0, 136, 40);
    if (tv) p.r[kGuideTab - 1] = at(cx - 296, 0, 136, 40);
    for (UINT id = kInternet; id <= kSettings; ++id) p.r[id - 1] = at(a + int(id - kInternet) * 88, 8, 88, 32);
  } else {
    if (tv) p.r[kGuideTab - 1] = at(24, 0, 136, 40);
    p.r[kLibraryTab - 1] = at(tv ? 160 : 24, 0, 136, 40);
    const int b = cx - a;
    // Counted back from the right edge: with cx 1000 and a 23, b is 977, so Settings (id 7) starts
    // at 889 and Internet (id 3) at 537.
    for (UINT id = kInternet; id <= kSettings; ++id) p.r[id - 1] = at(b - 88 * int(kSettings - id + 1), 8, 88, 32);
  }
  return p;
}

void CModeBarWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  const Placement p = Place(layout_, host_.HasTv(), cx, LogoWidth());
  for (UINT id = kGuideTab; id <= kSettings; ++id) {
    const RECT& r = p.r[id - 1];
    if (Button(id).m_hWnd)
      ::SetWindowPos(Button(id).m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CModeBarWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  BITMAP b{};
  // A bitmap of width 0 is treated like a missing one, because the tile loop below would never
  // advance.
  if (!back_.GetSafeHandle() || !back_.GetBitmap(&b) || b.bmWidth <= 0) {
    dc.FillSolidRect(client, RGB(0, 0, 0));
    return;
  }
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  {
    CSelectGuard use(mem, back_);
    for (int x = 0; x < client.right; x += b.bmWidth) dc.BitBlt(x, 0, b.bmWidth, b.bmHeight, &mem, 0, 0, SRCCOPY);
  }
  BITMAP l{};
  // The same test as in LogoWidth: the logo is drawn just when Place was given its width, so the
  // two conditions must change together.
  if (GetSystemMetrics(SM_CXSCREEN) > 800 && logo_.GetSafeHandle() && logo_.GetBitmap(&l)) {
    CSelectGuard use(mem, logo_);
    dc.BitBlt(layout_ == 1 ? 0 : client.right - l.bmWidth, 0, l.bmWidth, l.bmHeight, &mem, 0, 0, SRCCOPY);
  }
}

void CModeBarWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  host_.FocusVideoView();
}

void CModeBarWnd::SetContentFrame(CTabContent* content) {
  content_ = content;
  // content_ has to be stored first, since SelectTab reaches OnTab, which calls ShowContent on it.
  SelectTab(static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_ContentMode", 1)));
}

void CModeBarWnd::SelectTab(int n) {
  if (n == 1 && host_.HasTv()) {
    OnTab(kGuideTab);
  } else if (n == 1 || n == 2) {
    // Tab 1 lands here when there is no TV, so a stored guide choice still opens the library.
    OnTab(kLibraryTab);
  }
}

void CModeBarWnd::ShowTabs(bool show) {
  for (UINT id : {kGuideTab, kLibraryTab})
    if (Button(id).m_hWnd) Button(id).ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int CModeBarWnd::GetCurrentTab() const {
  if (buttons_[kGuideTab - 1].m_Mode) return 1;
  if (buttons_[kLibraryTab - 1].m_Mode) return 2;
  return 0;
}

void CModeBarWnd::OnTab(UINT id) {
  CBButtonEx2& tab = Button(id);
  // Pressing the tab that is already current skips the repaint and the content change and only
  // returns the focus.
  if (!tab.m_Mode) {
    CBButtonEx2& other = Button(id == kGuideTab ? kLibraryTab : kGuideTab);
    tab.m_Mode = 1;
    other.m_Mode = 0;
    for (CBButtonEx2* b : {&tab, &other})
      if (b->m_hWnd) b->Invalidate(FALSE);
    // The tab ids double as content numbers: kGuideTab is 1 and kLibraryTab is 2, as ShowContent
    // expects.
    if (content_) content_->ShowContent(int(id));
  }
  host_.FocusVideoView();
}

std::string CModeBarWnd::WakeupProgram() {
  return settings::GetRegString(settings::kMachineKey, settings::kSection, "m_ProgMTWakeup", kWakeupDefault);
}

void CModeBarWnd::OnAlarm() {
  // A bare name from the program folder only; a name with a folder in it is refused.
  const std::string program = plat::FindProgram(WakeupProgram());
  // A program that is not found or does not start is passed over silently; the focus goes back to
  // the video view either way.
  if (!program.empty())
    if (HANDLE process = plat::StartProcess({program})) plat::CloseHandle(process);
  host_.FocusVideoView();
}

void CModeBarWnd::OnSlideShow() {
  // The library tab is selected only after the show has started, so a refusal leaves the current
  // tab alone.
  if (content_ && content_->StartSlideShow()) SelectTab(2);
  host_.FocusVideoView();
}

// The settings sheet comes with its own part; until then the button only hands the focus back.
void CModeBarWnd::OnSettings() {
  // A staged screen change must finish before its settings can change.
  if (!host_.IsModeChangePending()) host_.OpenSettings();
}
