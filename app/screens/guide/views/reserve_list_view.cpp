/*
 * Lists the programmes that match a search, from every day in the document's table, ordered by
 * date and start. OnUpdate rebuilds the rows when a CListCtrlView sends the update and asks that
 * pane's MatchItem about each programme. Each row carries its RowValue as item data, and the sort
 * uses nothing else. Column widths are read in the constructor, completed in OnCreate and stored
 * in OnDestroy. Enter and a double click both end in ReserveRow, which passes the reservation to
 * the content frame.
 */
#include "app/screens/guide/views/reserve_list_view.h"

#include <algorithm>
#include <cstdio>

#include "app/screens/guide/views/guide_frame.h"
#include "app/screens/guide/views/guide_skin.h"
#include "app/common/kit/lists/focus_by_arrow.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/guide/views/list_ctrl_view.h"
#include "app/common/settings/settings_readers.h"
#include "platform/controls/list_view.h"
#include "platform/framework/window_class.h"

namespace guideview {

namespace {

constexpr const char* kListClass = "TarvoSearchResults";

struct Column {
  const char* header;
  int width;
  int format;
};
const Column kColumnSpecs[CReserveListView::kColumns] = {{"開始日", 90, LVCFMT_CENTER},
                                                     {"開始時刻", 61, LVCFMT_CENTER},
                                                     {"終了時刻", 61, LVCFMT_CENTER},
                                                     {"チャンネル", 69, LVCFMT_CENTER},
                                                     {"タイトル名", 530, LVCFMT_LEFT}};

constexpr int kCellMargins = 14, kCheckBoxRoom = 20;

// Reading and storing share this name, so changing it loses the widths users have set.
std::string WidthName(int i) { return "m_ColumnWidth" + std::to_string(i); }

// "HH:MM" of an "HHMM" text (hours may be 24 and more).
std::string HourMinute(const std::string& hhmm) {
  // "2530" becomes "25:30"; a text shorter than four characters is shown as it is.
  return hhmm.size() >= 4 ? hhmm.substr(0, 2) + ":" + hhmm.substr(2, 2) : hhmm;
}

}  // namespace

long OleDaySerial(int year, int month, int day) {
  // Days from 1970-01-01 of the proleptic Gregorian calendar, then moved to 1899-12-30.
  const int y = month <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The year is counted from March, which puts the leap day last. For 1970-01-01 y is 1969, era 4,
  // yoe 369 and doy 306; the day count is 0 and the result 25569.
  const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;
}

// A day is 3600 units, so a minute is 2.5 and different minutes stay distinct after truncation.
// Minute 1170 adds 2925. Minutes past 1440 run into the next day: 1530 equals minute 90 of the day
// after. A date that is not eight characters long gives 0 and sorts first.
long RowValue(const std::string& date, unsigned startMinute) {
  if (date.size() != 8) return 0;
  const long days = OleDaySerial(std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(4, 2).c_str()),
                                 std::atoi(date.substr(6, 2).c_str()));
  return long((double(days) + double(startMinute) / 1440.0) * 3600.0);
}

IMPLEMENT_DYNCREATE(CReserveListView, CView)

CReserveListView::CReserveListView() {
  for (int i = 0; i < kColumns; ++i)
    m_ColumnWidth[i] = settings::GetColumnWidth(WidthName(i), 0);
  background_.CreateSolidBrush(GetBackgroundColour2());
  if (auto f = Skin().pfnGetTarvoColorForList) f(GetDesktopWindow(), nullptr, nullptr, nullptr, &band_, nullptr);
  MapMessage(WM_IME_SETCONTEXT, &CReserveListView::OnImeSetContext);
  MapNotify(NM_DBLCLK, kListId, &CReserveListView::OnDoubleClick);
}

BOOL CReserveListView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                                CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kListClass);
  return CView::CreateEx(exStyle, kListClass, title, style | WS_TABSTOP | WS_CLIPCHILDREN, r, parent, id);
}

int CReserveListView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  const EpgColours c = GetEpgColours();
  m_List.SetColors(c.c[0], c.c[4], c.c[2], c.c[3]);
  CRect client;
  GetClientRect(&client);
  if (!m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SORTASCENDING |
                         LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                     CRect(0, 2, client.right, client.bottom), this, kListId))
    return -1;
  // A column the user never widened takes its default, but at least the room its heading
  // needs, and the first one the room of a date beside its check box: the defaults were made
  // for a narrower font.
  for (int i = 0; i < kColumns; ++i) {
    if (m_ColumnWidth[i] > 0) continue;
    int needed = m_List.GetStringWidth(kColumnSpecs[i].header) + kCellMargins;
    if (i == 0) needed = std::max(needed, m_List.GetStringWidth("0000/00/00") + kCheckBoxRoom + kCellMargins);
    m_ColumnWidth[i] = std::max(kColumnSpecs[i].width, needed);
  }
  for (int i = 0; i < kColumns; ++i) m_List.InsertColumn(i, kColumnSpecs[i].header, kColumnSpecs[i].format, m_ColumnWidth[i]);
  m_List.SetExtendedStyle(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  m_List.SetDrawFlags(CReportListCtrl::kNoFocusRect);
  return 0;
}

// A parent gets WM_DESTROY before its children are destroyed, so the list can still be asked for
// its widths.
void CReserveListView::OnDestroy() {
  for (int i = 0; i < kColumns; ++i)
    if (m_List.m_hWnd) settings::WriteUserDword(settings::kSection, WidthName(i).c_str(), DWORD(m_List.GetColumnWidth(i)));
  CView::OnDestroy();
}

void CReserveListView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // The size message can come before the list exists. The top of 2 leaves room for the band that
  // OnDraw paints and must match the value in OnCreate.
  if (m_List.m_hWnd) m_List.MoveWindow(CRect(0, 2, cx, cy));
}

BOOL CReserveListView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

void CReserveListView::OnDraw(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(CRect(0, 0, r.right, 2), band_);
}

void CReserveListView::OnUpdate(CView* sender, LPARAM, CObject*) {
  const auto* pane = dynamic_cast<const CListCtrlView*>(sender);
  const auto* doc = dynamic_cast<const CTarvoEPGDoc*>(GetDocument());
  // Updates from other senders, such as the grid's scroll hints, stop here and leave the rows
  // alone.
  if (pane == nullptr || doc == nullptr || !m_List.m_hWnd) return;
  m_List.DeleteAllItems();
  int row = 0;
  const guide::CEpgTable& table = doc->m_EpgTable;
  for (std::size_t d = 0; d < table.GetDayCount(); ++d) {
    const guide::CEpgDay* day = table.GetDayAt(d);
    guide::CEpgIterator it(day);
    it.Begin();
    while (it.GetPosition()) {
      const guide::CEpgChannel* channel = it.GetNext();
      it.BeginPrograms();
      while (it.GetProgramPosition()) {
        const guide::CEpgProgram* p = it.GetNextProgram();
        if (!pane->MatchItem(*p)) continue;
        const std::string& date = day->date;
        const std::string shown =
            date.size() == 8 ? date.substr(0, 4) + "/" + date.substr(4, 2) + "/" + date.substr(6, 2) : date;
        // The list sorts on insertion and may place the row elsewhere, so the later calls use the
        // returned index and not `row`.
        const int at = m_List.InsertItem(row, shown);
        m_List.SetItemData(at, DWORD_PTR(RowValue(date, p->GetStartMinute())));
        m_List.SetItemText(at, 1, HourMinute(p->start));
        m_List.SetItemText(at, 2, HourMinute(p->end));
        m_List.SetItemText(at, 3, channel->name);
        m_List.SetItemText(at, 4, p->text.str());
        ++row;
      }
    }
  }
  // The date text alone can't order programmes of one day, so the finished list is sorted by item
  // data. Comparing instead of subtracting avoids overflow.
  if (auto* list = ctl::ControlOf<ctl::ListView>(m_List.m_hWnd))
    list->SortItems([](LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }, 0);
  // Done after the sort, so the earliest match is the one selected.
  if (row > 0) m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CReserveListView::ReserveRow() {
  if (IGuideContentFrame* frame = FindContentFrame(this)) frame->ReserveSelectedListItem();
  SetFocus();
}

void CReserveListView::OnDoubleClick(NMHDR*, LRESULT*) {
  const int selected = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (selected < 0) return;
  // The current cursor position is used, converted to the list's coordinates to match the item
  // rectangles.
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(m_List.m_hWnd, &p);
  CRect label, bounds;
  m_List.GetItemRect(selected, &label, LVIR_LABEL);
  m_List.GetItemRect(selected, &bounds, LVIR_BOUNDS);
  // Right of the check box only: a double click on the box ticks it and reserves nothing.
  if (p.x >= label.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom) ReserveRow();
}

BOOL CReserveListView::PreTranslateMessage(MSG* msg) {
  const bool mine = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
  if (mine && msg->wParam == VK_TAB && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
    // Bit 0x40000000 says the key was already down, so holding Tab moves the focus once. Both
    // press and release are swallowed, which keeps the base class from acting on them.
    if (msg->message == WM_KEYDOWN && !(msg->lParam & 0x40000000)) MoveFocusByArrow(VK_UP);
    return TRUE;
  }
  // Enter is taken only with a row selected; otherwise it goes on to the base class.
  if (mine && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_List.GetNextItem(-1, LVNI_SELECTED) >= 0) {
    ReserveRow();
    return TRUE;
  }
  return CView::PreTranslateMessage(msg);
}

// Passes 0 for the active flag whatever arrived, so default handling treats the window as inactive
// for the input method.
LRESULT CReserveListView::OnImeSetContext(WPARAM, LPARAM lp) { return DefWindowProc(WM_IME_SETCONTEXT, 0, lp); }

}  // namespace guideview
