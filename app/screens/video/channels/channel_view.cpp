/*
 * Builds a row of buttons from the guide's current day and keeps their pressed marks in step with
 * the TV pane. The number parsed from a button's text ties the steps together: it gives the
 * control id, picks the window text, is the channel to tune and is compared with the pane's
 * channel. A press arrives as a command with that id, and both the press and the timer end in
 * MarkCurrent.
 */
#include "app/screens/video/channels/channel_view.h"

#include <cstdlib>

#include "app/common/app/skin_colours.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/video/channels/channel_host.h"
#include "app/screens/video/channels/channel_rows.h"
#include "platform/framework/window_class.h"
#include "platform/resources/resources.h"

namespace {
constexpr const char* kClassName = "TarvoChannelView";

// Strips spaces only, so " 03 " becomes "03"; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Leading zeros don't matter, "03" gives 3; a text that doesn't start with a number gives 0.
int NumberOf(const CChannelButton& b) { return static_cast<int>(std::atol(b.m_NumberText.c_str())); }
}  // namespace

IMPLEMENT_DYNCREATE(CChannelView, CScrollView)

CChannelView::CChannelView() {
  background_.CreateSolidBrush(shell::GetEpgColours().c[4]);
  MapCommandRange(kFirstCommand, kLastCommand, &CChannelView::OnChannelCommand);
}

BOOL CChannelView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                            CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName);
  return CNoScrollView::CreateEx(exStyle, kClassName, title, (style & ~WS_BORDER) | WS_CLIPCHILDREN, r, parent, id);
}

void CChannelView::OnInitialUpdate() {
  m_Follower = kHorizontalFollower;
  CNoScrollView::OnInitialUpdate();
  EnableWindow(TRUE);  // the buttons take clicks
  // The old timer and buttons go before the early return below, so a view without its document or
  // host is left empty and idle.
  if (timer_) KillTimer(kMarkTimer), timer_ = 0;
  ClearChildWindowList();
  const auto* doc = dynamic_cast<const CTarvoEPGDoc*>(GetDocument());
  guide::GuideHost* app = guide::HostOf(doc);
  if (doc == nullptr || app == nullptr) return;
  const guide::CEpgDay* day =
      doc->m_EpgTable.GetDayAt(std::size_t(app->CurrentDay() < 0 ? 0 : app->CurrentDay()));
  const int w = doc->m_ChannelColumnWidth, h = doc->m_HeaderHeight;
  if (day) {
    int x = 0;
    for (const auto& channel : day->channels) {
      auto b = std::make_unique<CChannelButton>();
      b->m_NumberText = Trimmed(channel->numberText);
      b->m_NameText = channel->name;
      const int number = NumberOf(*b);
      // The button is one pixel narrower than its column, leaving a gap to the next. If its window
      // can't be made it is dropped, and x stays put, so the next button takes its place.
      if (!b->Create(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, 0, x + w - 1, h), this, UINT(number) + kIdBase))
        continue;
      b->LoadImages("PROG_CH_BTN_U", "PROG_CH_BTN_D", "PROG_CH_BTN_F", "PROG_CH_BTN_X");
      b->LoadImages2("PROG_CH_BTN_D", "PROG_CH_BTN_D", "PROG_CH_BTN_D", "PROG_CH_BTN_X");
      b->SetHover(TRUE);
      const char* text = plat::res::FindString(video::ChannelButtonStringId(number));
      b->SetWindowText(text ? text : "");
      m_Buttons.push_back(std::move(b));
      x += w;
    }
  }
  timer_ = SetTimer(kMarkTimer, kMarkPeriod);
  // Counts the buttons really made, not the day's channels, so scrolling ends at the last button.
  SetScrollSizes(MM_TEXT, CSize(w * int(m_Buttons.size()), h));
}

void CChannelView::ClearChildWindowList() {
  for (auto& b : m_Buttons)
    if (b->m_hWnd) b->DestroyWindow();
  m_Buttons.clear();
  // New buttons are placed in client coordinates from x = 0, which fits the scroll range only at
  // the origin.
  ScrollToPosition({0, 0});
}

void CChannelView::OnDestroy() {
  if (timer_) KillTimer(kMarkTimer), timer_ = 0;
  ClearChildWindowList();
  CNoScrollView::OnDestroy();
}

BOOL CChannelView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

// Marks the pressed button at once, then lets MarkCurrent go by what the pane reports, so the mark
// returns to the old button if the channel did not change.
void CChannelView::OnChannelCommand(UINT id) {
  CChannelButton* pressed = nullptr;
  for (auto& b : m_Buttons) {
    const bool on = UINT(b->GetDlgCtrlID()) == id;
    b->m_Mode = on ? 1 : 0;
    b->Invalidate();
    if (on) pressed = b.get();
  }
  if (pressed) video::ChannelHost().SelectChannel(DWORD(NumberOf(*pressed)), 0);
  MarkCurrent();
}

// Repaints only buttons whose state changes, so the timer causes no needless redrawing. When no
// number matches, every button is released.
void CChannelView::MarkCurrent() {
  const int current = video::ChannelHost().GetChannel(0);
  for (auto& b : m_Buttons) {
    const int on = NumberOf(*b) == current ? 1 : 0;
    if (b->m_Mode == on) continue;
    b->m_Mode = on;
    b->Invalidate();
  }
}

void CChannelView::OnTimer(UINT_PTR id) {
  if (id == kMarkTimer) {
    MarkCurrent();
    return;
  }
  CNoScrollView::OnTimer(id);
}

BOOL CChannelView::PreTranslateMessage(MSG* msg) {
  const bool down = msg->message == WM_KEYDOWN, up = msg->message == WM_KEYUP;
  // The arrow codes are consecutive: left, up, right, down. Their key-up is swallowed along with
  // the key-down, so the base view sees neither.
  if ((down || up) && msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN) {
    // Bit 30 is set when the key was already down, so holding an arrow moves the focus only once.
    const bool repeat = (msg->lParam & (1 << 30)) != 0;
    if (down && !repeat) video::ChannelHost().MoveFocusByArrow(UINT(msg->wParam));
    return TRUE;
  }
  return CNoScrollView::PreTranslateMessage(msg);
}
