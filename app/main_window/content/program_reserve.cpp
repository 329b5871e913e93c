// The content frame's reserve commands: the programme table's selection, the search list's
// ticked rows, and the refresh of the reservations afterwards.
#include "app/screens/guide/reserve/auto_condition_views.h"
#include "app/screens/guide/reserve/auto_matching.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/guide/reserve/row_reservation.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/reserve_list_view.h"
#include "app/main_window/content/program_wnd.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/templates.h"
#include "platform/base/time.h"
#include "platform/framework/wait_cursor.h"

using namespace guideview;

namespace {
constexpr UINT kReserveFailedString = 3010;

int UserValue(const char* name) { return static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, name, 0)); }
}  // namespace

// Page 1 reserves the ticked search rows, or the selected row when none is ticked. The other pages
// go by the programme selected in the grid, and without one the dialog opens with no request to
// fill it.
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
    // Bits 12 to 15 hold the state image's number: 1 is the empty tick box, 2 the ticked one. A
    // row without a state image gives 0 and is taken as ticked.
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
  // The setting counts qualities from 0 and the maker from 1, so a stored 0 becomes 1. The
  // dialog's request takes the setting unchanged.
  maker.quality = UserValue("m_Quality") + 1;
  maker.remind = UserValue("m_RemindTime");
  std::string format = fw::LoadString(kReserveFailedString);
  if (format.empty()) format = guide::kFailureFormat;
  guide::ReserveRows(book, maker, rows, format, [this] { return MatchAutoConditions(); });
  RefreshReservations();
}

void CProgramWnd::RefreshReservations() { RunRefresh(nullptr); }

// With a null result the conditions are matched here and now; otherwise the worker's result is
// registered. refreshing_ turns away a nested call, which can arrive when a dialog opened during
// the refresh handles messages.
void CProgramWnd::RunRefresh(const guide::AutoMatchResult* ready) {
  if (!m_pReservedList || refreshing_) return;
  CWaitCursor wait;
  refreshing_ = true;
  guide::ReservationBook& book = m_pReservedList->Book();
  // The former value is put back at the end, so a caller that had already marked the book busy
  // finds it still busy.
  const bool wasBusy = book.busy;
  book.busy = true;
  // Matching comes first, so that reservations it registers are in the book for the steps after
  // it.
  MatchAutoConditions(ready);
  book.RefreshReservations();
  book.FindNextReservations();
  book.CheckDueReservations();
  UpdateAutoStatus();
  book.ClearAndReload();
  book.busy = wasBusy;
  refreshing_ = false;
  StartPendingMatch();  // a worker's result that came meanwhile
}

void CProgramWnd::UpdateAutoStatus() {
  if (!autoList_ || !m_pReservedList) return;
  guide::ReservationBook& book = m_pReservedList->Book();
  autoList_->UpdateStatus([&book](int i) { return book.HasAutoReservationFor(i) == 1; });
}

// Returns false, with nothing registered, when the condition list, the reservation list or a
// document of the right type is lacking.
bool CProgramWnd::MatchAutoConditions(const guide::AutoMatchResult* ready) {
  auto* doc = dynamic_cast<CTarvoEPGDoc*>(doc_);
  if (!autoList_ || !m_pReservedList || !doc) return false;
  guide::AutoMatchResult here;
  if (!ready) {
    here = guide::MatchAutoConditions(doc->m_EpgTable, autoList_->Conditions(), plat::GetLocalTime());
    ready = &here;
    ++matchGeneration_;  // a worker's run started before this one is out of date
  }
  autoList_->MarkNoProgramme(*ready);
  guide::ReservationBook& book = m_pReservedList->Book();
  guide::CReservationMaker maker(&book, m_pReservedList->hooks().channels);
  maker.quality = UserValue("m_Quality") + 1;
  maker.remind = UserValue("m_RemindTime");
  maker.expiryDays = static_cast<int>(settings::IsAutoReserveDelete());
  guide::RegisterAutoHits(book, maker, ready->hits);
  return true;
}

// True means a run was started or noted for later; false tells the caller to refresh without a
// worker.
bool CProgramWnd::StartAutoMatch() {
  auto* doc = dynamic_cast<CTarvoEPGDoc*>(doc_);
  if (!autoList_ || !m_pReservedList || !doc || !m_hWnd) return false;
  if (matchRunning_) {
    matchAgain_ = true;  // after the run under way
    return true;
  }
  // Assigning to a std::thread that is still joinable would end the program, so a finished run is
  // joined first.
  if (matcher_.joinable()) matcher_.join();
  // The snapshot is taken on the calling thread, so the worker matches against it and does not
  // read the document or the list view.
  std::shared_ptr<guide::AutoMatchSnapshot> snapshot =
      guide::TakeAutoMatchSnapshot(doc->m_EpgTable, autoList_->Conditions(), plat::GetLocalTime());
  matchRunning_ = true;
  // The generation is copied at the start: if it is 4 here and a condition edit makes it 5,
  // OnAutoMatched sees that the result is stale. The result is stored before the message is
  // posted, so the handler finds it.
  matcher_ = std::thread([this, snapshot, generation = matchGeneration_, wnd = m_hWnd] {
    auto result = std::make_unique<guide::AutoMatchResult>(guide::MatchAutoConditions(*snapshot));
    {
      std::lock_guard<std::mutex> guard(matchLock_);
      matched_ = std::move(result);
      matchedGeneration_ = generation;
    }
    ::PostMessage(wnd, WM_APP_AUTO_MATCHED, 0, 0);
  });
  return true;
}

void CProgramWnd::OnAutoMatched() {
  // Posting the message is the worker's last step, so this wait is short.
  if (matcher_.joinable()) matcher_.join();
  matchRunning_ = false;
  std::unique_ptr<guide::AutoMatchResult> result;
  int generation = 0;
  {
    std::lock_guard<std::mutex> guard(matchLock_);
    result = std::move(matched_);
    generation = matchedGeneration_;
  }
  if (result && generation == matchGeneration_ && !refreshing_) {
    RunRefresh(result.get());
  } else if (result) {
    // The conditions or the reservations changed under it, or it came while a refresh runs
    // (a dialog of that refresh handles messages): matched again, not dropped.
    matchAgain_ = true;
  }
  // During a refresh the request stays noted in matchAgain_, and RunRefresh starts it at its end.
  if (!refreshing_) StartPendingMatch();
}

void CProgramWnd::StartPendingMatch() {
  // A run still under way keeps the flag set; OnAutoMatched comes back here once it is done.
  if (!matchAgain_ || matchRunning_) return;
  matchAgain_ = false;
  StartAutoMatch();
}

void CProgramWnd::AddAutoReserveCondition(DWORD type, const std::string& text) {
  if (m_EpgMode != 2 || !autoList_) return;
  AfterConditionChange(autoList_->AddCondition(type, text, {}, true) ? 1 : 0);
}

// A count of 0 means nothing changed and costs no refresh. The generation is raised here because
// RefreshReservations returns at once while another refresh runs, and a worker's older result must
// be rejected even then.
void CProgramWnd::AfterConditionChange(int changed) {
  if (!changed) return;
  ++matchGeneration_;
  RefreshReservations();
}

void CProgramWnd::MoveAutoReserveConditionUp() {
  if (m_EpgMode == 2 && autoList_) AfterConditionChange(autoList_->MoveConditionUp());
}

void CProgramWnd::MoveAutoReserveConditionDown() {
  if (m_EpgMode == 2 && autoList_) AfterConditionChange(autoList_->MoveConditionDown());
}

void CProgramWnd::DeleteAutoReserveCondition() {
  if (m_EpgMode == 2 && autoList_) AfterConditionChange(autoList_->DeleteCondition());
}

void CProgramWnd::EditAutoReserveKeywords() {
  if (m_EpgMode == 2 && autoList_) AfterConditionChange(autoList_->EditConditionWords());
}
