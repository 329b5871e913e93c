// The content frame's reserve commands: the programme table's selection, the search list's
// ticked rows, and the refresh of the reservations afterwards.
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/reserve/row_reservation.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/reserve_list_view.h"
#include "app/main_window/content/program_wnd.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/templates.h"
#include "platform/framework/wait_cursor.h"

using namespace guideview;

namespace {
constexpr UINT kReserveFailedString = 3010;

int UserValue(const char* name) { return static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, name, 0)); }
}  // namespace

void CProgramWnd::OnReserve() {
  if (!m_pReservedList) return;
  if (m_EpgMode == 1) {
    const std::vector<guide::SearchRow> rows = CheckedSearchRows();
    if (rows.empty()) {
      ReserveSelectedListItem();
    } else {
      ReserveCheckedRows(rows);
    }
    return;
  }
  SelectedProgram p;
  if (!grid_ || !grid_->GetSelectedProgram(p)) {
    m_pReservedList->OpenReserveDialog(nullptr, nullptr, this);
    return;
  }
  guide::ReserveRequest r;
  r.date = p.date;
  r.channelName = p.channel;
  r.startMinute = int(p.start);
  r.endMinute = int(p.end);
  r.title = p.title;
  r.qualityIndex = UserValue("m_Quality");
  m_pReservedList->OpenReserveDialog(&r, nullptr, this);
}

std::vector<guide::SearchRow> CProgramWnd::CheckedSearchRows() const {
  std::vector<guide::SearchRow> rows;
  if (!results_ || !results_->m_List.m_hWnd) return rows;
  CListCtrl& list = results_->m_List;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    if (((list.GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) & 0xF) == 1) continue;
    guide::SearchRow& row = rows.emplace_back();
    for (int c = 0; c < CReserveListView::kColumns; ++c) row[std::size_t(c)] = list.GetItemText(i, c);
  }
  return rows;
}

void CProgramWnd::ReserveCheckedRows(const std::vector<guide::SearchRow>& rows) {
  CWaitCursor wait;
  guide::ReservationBook& book = m_pReservedList->Book();
  guide::CReservationMaker maker(&book, m_pReservedList->hooks().channels);
  maker.quality = UserValue("m_Quality") + 1;
  maker.remind = UserValue("m_RemindTime");
  std::string format = fw::LoadString(kReserveFailedString);
  if (format.empty()) format = guide::kFailureFormat;
  guide::ReserveRows(book, maker, rows, format, [this] { return MatchAutoConditions(); });
  RefreshReservations();
}

void CProgramWnd::RefreshReservations() {
  if (!m_pReservedList) return;
  CWaitCursor wait;
  guide::ReservationBook& book = m_pReservedList->Book();
  const bool wasBusy = book.busy;
  book.busy = true;
  MatchAutoConditions();
  book.RefreshReservations();
  book.FindNextReservations();
  book.CheckDueReservations();
  book.ClearAndReload();
  book.busy = wasBusy;
}
