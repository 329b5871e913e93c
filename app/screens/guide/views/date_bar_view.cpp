/*
 * Places day buttons between two scroll arrows and keeps them in step with the programme table and
 * the host's current day. A slot is a button's position in the bar, so the day it stands for is
 * the slot plus m_FirstVisible. Layout works out how many slots fit and has to run before anything
 * that relies on m_VisibleCount; Refresh then fills the slots with dates, captions and marks. The
 * arrows move only m_FirstVisible, while SelectDate changes the host's day and has the guide panes
 * reset.
 */
#include "app/screens/guide/views/date_bar_view.h"

#include <algorithm>
#include <cstdio>

#include "app/common/kit/lists/focus_by_arrow.h"
#include "app/screens/guide/views/guide_frame.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/guide_skin.h"
#include "app/screens/guide/views/guide_templates.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "platform/base/time.h"
#include "platform/framework/templates.h"
#include "platform/framework/window_class.h"

namespace guideview {

namespace {

constexpr const char* kBarClass = "TarvoDateBar";
constexpr int kGap = 6;  // between date buttons
const char* const kWeekdays[7] = {"(日)", "(月)", "(火)", "(水)", "(木)", "(金)", "(土)"};
constexpr const char* kDateString = "日付を変更します\n日付変更";

// The picture is loaded only to be measured; the fallback gives the layout arithmetic a usable
// size when the skin has none.
SIZE SkinSize(const char* name, SIZE fallback) {
  CBitmap b;
  BITMAP info{};
  if (LoadSkinBitmap(b, name) && b.GetBitmap(&info)) return {info.bmWidth, info.bmHeight};
  return fallback;
}

}  // namespace

namespace {
std::string DateButtonString(UINT buttonId) {
  std::string text = fw::LoadString(buttonId);
  return text.empty() ? kDateString : text;
}
}  // namespace

std::string DateButtonTip(UINT buttonId) {
  const std::string text = DateButtonString(buttonId);
  const std::size_t lf = text.find('\n');
  return lf == std::string::npos ? text : text.substr(lf + 1);
}

std::string DateButtonPrompt(UINT buttonId) {
  const std::string text = DateButtonString(buttonId);
  return text.substr(0, text.find('\n'));
}

// The 8 is the slack Layout leaves around the buttons. For a length of 600, arrows of 16 and
// buttons of 64, (600 - 32 - 8) / 70 gives 8; the second arrow then starts at 16 + 8 * 70 + 8 =
// 584 and ends exactly at 600. A bar too short for one button gives 0.
int DateBarVisibleCount(int length, int arrowLength, int buttonLength) {
  const int n = (length - 2 * arrowLength - 8) / (buttonLength + kGap);
  return std::clamp(n, 0, kDateButtonCount);
}

// Text that is not a number becomes 0 through atoi, so "2021ab15" has month 0 and fails the date
// check below.
std::string WeekdayText(const std::string& date) {
  if (date.size() != 8) return {};
  const int y = std::atoi(date.substr(0, 4).c_str()), m = std::atoi(date.substr(4, 2).c_str()),
            d = std::atoi(date.substr(6, 2).c_str());
  if (!plat::IsValidDate(y, unsigned(m), unsigned(d))) return {};
  return kWeekdays[plat::DayOfWeek(y, unsigned(m), unsigned(d)) % 7];
}

std::string DateButtonCaption(const std::string& date, int index) {
  if (date.size() != 8) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s/%s %s\tAlt+%d", date.substr(4, 2).c_str(), date.substr(6, 2).c_str(),
                WeekdayText(date).c_str(), index);
  return buf;
}

// From "12/15 (水)\tAlt+3" the blank and everything from the tab on are dropped, leaving
// "12/15(水)". A caption without a blank comes back whole.
std::string DateButtonText(const std::string& caption) {
  const std::size_t blank = caption.find(' ');
  if (blank == std::string::npos) return caption;
  const std::size_t tab = caption.find('\t', blank);
  return caption.substr(0, blank) + caption.substr(blank + 1, tab == std::string::npos ? tab : tab - blank - 1);
}

// --- date button ----------------------------------------------------------------------------

CDateButton::CDateButton() {
  font_.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
}

void CDateButton::DrawItem(DRAWITEMSTRUCT* dis) {
  CBButtonEx2::DrawItem(dis);
  CDC dc(dis->hDC);
  // A button whose m_Mode is set, the selected day, keeps the normal colour even under the pointer
  // or with the focus.
  const bool lit = m_Mode == 0 && ((dis->itemState & ODS_FOCUS) || IsHovering());
  dc.SetTextColor(lit ? m_Highlight : m_Normal);
  dc.SetBkMode(TRANSPARENT);
  CSelectGuard use(dc, font_);
  CRect r = dis->rcItem;
  const std::string caption = GetWindowText();
  // A blank tells a dated caption from a placeholder such as "Date3", which is drawn along the
  // bottom edge instead.
  if (caption.find(' ') != std::string::npos)
    dc.DrawText(DateButtonText(caption), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  else
    dc.DrawText(caption, &r, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
  // The device context belongs to whoever asked for the drawing, so the wrapper gives up the
  // handle before it is destroyed.
  dc.m_hDC = nullptr;
}

// The flag lets one prompt through per visit although the pointer sends many moves. The timer is
// needed because a pointer that has left sends this button no further moves.
void CDateButton::OnMouseMove(UINT flags, CPoint p) {
  CBButtonEx2::OnMouseMove(flags, p);
  if (prompting_ || !IsHovering()) return;
  prompting_ = true;
  const std::string prompt = DateButtonPrompt(UINT(GetDlgCtrlID()));
  ::SendMessage(::GetAncestorTop(m_hWnd), WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(prompt.c_str()));
  SetTimer(kPromptTimer, 100);
}

void CDateButton::OnTimer(UINT_PTR id) {
  if (id != kPromptTimer) {
    CBButtonEx2::OnTimer(id);
    return;
  }
  POINT at{};
  GetCursorPos(&at);
  const HWND under = ::WindowFromPoint(at);
  if (under == m_hWnd) return;
  KillTimer(kPromptTimer);
  prompting_ = false;
  // Another date button of the bar says its own prompt.
  const int other = under && ::GetParent(under) == ::GetParent(m_hWnd) ? ::GetDlgCtrlID(under) : 0;
  // Control ids are unique only within one parent, so the id was read only for a window with the
  // same parent as this button; otherwise it stands at 0.
  if (other >= int(kFirstDateButton) && other < int(kFirstDateButton) + kDateButtonCount) return;
  ::SendMessage(::GetAncestorTop(m_hWnd), WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

// --- bar ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDateBarView, CFormView)

CDateBarView::CDateBarView() : CDateBarView(kLayoutsDirection) {}

CDateBarView::CDateBarView(int horizontal) : CFormView(kDateBarTemplate), m_Horizontal(horizontal) {
  UseGuideTemplates();
  background_.CreateSolidBrush(GetBackgroundColour2());
  COLORREF sub[4] = {m_Fill, m_Separator, RGB(0, 0, 0), RGB(0, 0, 0)};
  // The array goes in holding the defaults, which remain in force when the skin does not offer
  // this function.
  if (auto f = Skin().pfnGetTarvoColorForSubContent) f(GetDesktopWindow(), &sub[0], &sub[1], &sub[2], &sub[3]);
  m_Fill = sub[0];
  m_Separator = sub[1];
  for (CDateButton& b : m_Buttons) {
    b.m_Normal = sub[2];
    b.m_Highlight = sub[3];
  }
  button_ = SkinSize("DATE_BTN_U", {64, 24});
  MapCommand(kArrowBack, [this] { OnArrow(kArrowBack); });
  MapCommand(kArrowOn, [this] { OnArrow(kArrowOn); });
  MapCommandRange(kFirstDateButton, kFirstDateButton + kDateButtonCount - 1, &CDateBarView::SelectDate);
}

// The margins of 9 and 23 are the strips OnPaint leaves out of the fill, so both places must
// change together. With the fallback size of 64 by 24 the bar is 33 high or 87 wide; the 0 stands
// for the direction in which the bar runs.
SIZE CDateBarView::BarSize(bool horizontal) {
  const SIZE b = SkinSize("DATE_BTN_U", {64, 24});
  return horizontal ? SIZE{0, b.cy + 9} : SIZE{b.cx + 23, 0};
}

BOOL CDateBarView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                            CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kBarClass);
  return CFormView::CreateEx(exStyle, kBarClass, title, style | WS_CLIPCHILDREN, r, parent, id);
}

guide::GuideHost* CDateBarView::Host() const { return guide::HostOf(GetDocument()); }

// The direction is settled here and not in the constructor because the host is reached through the
// document, which the view does not have until it is created.
int CDateBarView::OnCreate(CREATESTRUCT* cs) {
  if (CFormView::OnCreate(cs) == -1) return -1;
  // Across in the main view's multi layout, down beside the grid otherwise.
  if (m_Horizontal == kLayoutsDirection) m_Horizontal = Host() && Host()->MultiLayout() ? 1 : 0;
  const char* const across[2][4] = {{"EPG_DAY_LEFT_U", "EPG_DAY_LEFT_D", "EPG_DAY_LEFT_F", "EPG_DAY_LEFT_X"},
                                    {"EPG_DAY_RIGHT_U", "EPG_DAY_RIGHT_D", "EPG_DAY_RIGHT_F", "EPG_DAY_RIGHT_X"}};
  const char* const down[2][4] = {{"EPG_DAY_UP_U", "EPG_DAY_UP_D", "EPG_DAY_UP_F", "EPG_DAY_UP_X"},
                                  {"EPG_DAY_DOWN_U", "EPG_DAY_DOWN_D", "EPG_DAY_DOWN_F", "EPG_DAY_DOWN_X"}};
  for (int i = 0; i < 2; ++i) {
    const auto& n = m_Horizontal ? across[i] : down[i];
    if (!m_Arrow[i].Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, UINT(i + 1)))
      return -1;
    m_Arrow[i].SetImages(n[0], n[1], n[2], n[3]);
    m_Arrow[i].SizeToImage();
  }
  CRect a;
  m_Arrow[0].GetWindowRect(&a);
  arrow_ = {a.Width(), a.Height()};
  return 0;
}

BOOL CDateBarView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

int CDateBarView::DayCount() const {
  const auto* doc = dynamic_cast<const CTarvoEPGDoc*>(GetDocument());
  return doc ? int(doc->m_EpgTable.GetDayCount()) : 0;
}

void CDateBarView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The tip window is built anew so that a repeated initial update does not add the same tools
  // twice; buttons already attached are kept by the handle check in the loop.
  tips_.DestroyWindow();
  tips_.Create(this);
  tips_.Activate(TRUE);
  for (int i = 0; i < kDateButtonCount; ++i) {
    CDateButton& b = m_Buttons[i];
    if (!b.m_hWnd && !b.SubclassDlgItem(UINT(kFirstDateButton + i), this)) continue;
    b.SetImages("DATE_BTN_U", "DATE_BTN_D", "DATE_BTN_F", "DATE_BTN_X");
    b.SetImages2("DATE_BTN_D", "DATE_BTN_D", "DATE_BTN_D", "DATE_BTN_X");
    b.SetHover(TRUE);
    b.SizeToImage();
    b.SetWindowText(i < 8 ? "Date" + std::to_string(i) : std::string());
    tips_.AddTool(&b, DateButtonTip(UINT(kFirstDateButton + i)).c_str());
  }
  const int selected = Host() ? Host()->CurrentDay() : 0;
  CRect c;
  GetClientRect(&c);
  // Layout comes first because it sets m_VisibleCount. With day 9 selected and 8 slots,
  // m_FirstVisible becomes 2 and button 7 is passed on; SelectDate adds the 2 again, finds the day
  // unchanged and only sets the marks.
  Layout(c.Width(), c.Height());
  m_FirstVisible = DateBarFirstVisible(selected, m_VisibleCount);
  SelectDate(UINT(kFirstDateButton + selected - m_FirstVisible));
  Refresh();
  ShowButtons();
}

void CDateBarView::Layout(int cx, int cy) {
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  const int step = (m_Horizontal ? button_.cx : button_.cy) + kGap;
  const int arrowLength = m_Horizontal ? arrow_.cx : arrow_.cy;
  m_VisibleCount = DateBarVisibleCount(m_Horizontal ? cx : cy, arrowLength, step - kGap);
  const int start = m_Horizontal ? 0 : 0;
  const int top = m_Horizontal ? 2 : 0;
  if (m_Arrow[0].m_hWnd) {
    m_Arrow[0].SetWindowPos(nullptr, m_Horizontal ? start : 0, m_Horizontal ? top : start, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int after = start + arrowLength + m_VisibleCount * step + 8;
    m_Arrow[1].SetWindowPos(nullptr, m_Horizontal ? after : 0, m_Horizontal ? top : after, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Buttons beyond m_VisibleCount are given a place as well; ShowButtons is what hides them.
  for (int i = 0; i < kDateButtonCount; ++i) {
    if (!m_Buttons[i].m_hWnd) continue;
    const int along = arrowLength + 7 + i * step;
    m_Buttons[i].SetWindowPos(nullptr, m_Horizontal ? along : 0, m_Horizontal ? top : along, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// A new size can change the number of slots, so the first visible day is worked out again from the
// selected one. Any scrolling done with the arrows is lost here.
void CDateBarView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  Layout(cx, cy);
  m_FirstVisible = DateBarFirstVisible(Host() ? Host()->CurrentDay() : 0, m_VisibleCount);
  Refresh();
  ShowButtons();
  UpdateWindow();
}

void CDateBarView::ShowButtons() {
  for (int i = 0; i < kDateButtonCount; ++i)
    if (i < m_VisibleCount) UpdateButton(i);
    else if (m_Buttons[i].m_hWnd) m_Buttons[i].ShowWindow(SW_HIDE);
}

// Refresh passes in the days up to the end of the table and relies on this range check to drop
// those without a slot. A refused date leaves the slot's old record in place.
void CDateBarView::SetDate(int index, const std::string& date) {
  if (index < 0 || index >= m_VisibleCount || index >= kDateButtonCount || date.size() != 8) return;
  m_Dates[index] = {date.substr(4, 2), date.substr(6, 2), WeekdayText(date)};
}

void CDateBarView::UpdateButton(int index) {
  CDateButton& b = m_Buttons[index];
  if (!b.m_hWnd) return;
  if (index < DayCount()) {
    const DateRecord& d = m_Dates[index];
    char buf[64];
    // The number after Alt+ is the slot and not the day, so the first button still reads Alt+0
    // after scrolling. The blank must stay, since DrawItem goes by it.
    std::snprintf(buf, sizeof buf, "%s/%s %s\tAlt+%d", d.month.c_str(), d.day.c_str(), d.weekday.c_str(), index);
    b.SetWindowText(buf);
    b.ShowWindow(SW_SHOW);
    b.Invalidate(TRUE);
  } else {
    b.ShowWindow(SW_HIDE);
  }
}

void CDateBarView::Refresh() {
  const auto* doc = dynamic_cast<const CTarvoEPGDoc*>(GetDocument());
  const int days = DayCount();
  if (doc)
    for (int i = m_FirstVisible; i < days; ++i) SetDate(i - m_FirstVisible, doc->m_EpgTable.GetDayDate(std::size_t(i)));
  if (Host()) Host()->SetDayCount(days);
  const int selected = Host() ? Host()->CurrentDay() : 0;
  for (int i = 0; i < m_VisibleCount && i < kDateButtonCount; ++i) {
    UpdateButton(i);
    // The mark follows the day and not the button, so it disappears when the selected day is
    // scrolled out of sight.
    m_Buttons[i].m_Mode = m_FirstVisible + i == selected ? 1 : 0;
    if (m_Buttons[i].m_hWnd) m_Buttons[i].Invalidate(TRUE);
  }
  if (m_Arrow[0].m_hWnd) {
    // These are the same limits OnArrow checks. With 10 days and 8 slots the second arrow works at
    // a first day of 0 or 1 and goes dead at 2, where 2 + 8 reaches 10.
    m_Arrow[0].EnableWindow(doc && m_FirstVisible >= 1);
    m_Arrow[1].EnableWindow(doc && m_FirstVisible + m_VisibleCount < days);
  }
}

// With m_FirstVisible at 2, the fourth button (slot 3) means day 5. The host and the panes are
// touched only for a different day within the table, but the marks are set again in either case.
void CDateBarView::SelectDate(UINT id) {
  const int day = int(id) - kFirstDateButton + m_FirstVisible;
  if (Host() && day != Host()->CurrentDay() && day >= 0 && day < DayCount()) {
    Host()->SetCurrentDay(day);
    if (IGuideContentFrame* frame = FindContentFrame(this)) frame->ResetPanes();
    else ResetGuidePanes(GetDocument());
  }
  for (int i = 0; i < m_VisibleCount && i < kDateButtonCount; ++i) {
    m_Buttons[i].m_Mode = kFirstDateButton + i == int(id) ? 1 : 0;
    if (m_Buttons[i].m_hWnd) m_Buttons[i].Invalidate(TRUE);
  }
}

void CDateBarView::OnArrow(UINT id) {
  if (id == kArrowBack && m_FirstVisible >= 1) --m_FirstVisible;
  else if (id == kArrowOn && m_FirstVisible + m_VisibleCount < DayCount()) ++m_FirstVisible;
  else return;
  Refresh();
}

void CDateBarView::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  if (m_Horizontal) r.bottom -= 9;
  else r.right -= 23;
  dc.FillSolidRect(r, m_Fill);
  const int arrowLength = m_Horizontal ? arrow_.cx : arrow_.cy;
  const int step = (m_Horizontal ? button_.cx : button_.cy) + kGap;
  const auto mark = [&](int along, int from, int to) {
    dc.FillSolidRect(m_Horizontal ? CRect(along, from, along + 2, to) : CRect(from, along, to, along + 2), m_Separator);
  };
  const int across = m_Horizontal ? button_.cy : button_.cx;
  const int top = m_Horizontal ? 2 : 0;
  mark(arrowLength + 3, top + 2, top + across - 2);
  for (int i = 0; i < m_VisibleCount && i < DayCount() - m_FirstVisible; ++i)
    mark(arrowLength + 7 + i * step + step - kGap + 2, top + 2, top + across - 2);
}

// The four arrow keys have consecutive codes, but wParam holds a key code only in key messages,
// hence the message test too. Both press and release are swallowed, for the bar and its children,
// so that the default handling does not move the focus a second time.
BOOL CDateBarView::PreTranslateMessage(MSG* msg) {
  const bool arrowKey = msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN;
  if (arrowKey && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    // One move per press: a held key repeats with bit 30 set.
    if (msg->message == WM_KEYDOWN && !(msg->lParam & 0x40000000)) MoveFocusByArrow(UINT(msg->wParam));
    return TRUE;
  }
  if (tips_.m_hWnd) tips_.RelayEvent(msg);
  return CFormView::PreTranslateMessage(msg);
}

}  // namespace guideview
