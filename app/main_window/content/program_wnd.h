// The content frame beside (or below) the video: one tree of fixed splitters holding the
// programme guide (mode buttons, date bar, corner, channel row, hour column, grid, button
// bar), the search page, the automatic-reservation page and the library, one shown at a
// time. The tab bar chooses guide or library; the guide's mode buttons choose its page.
// Panes whose windows the program does not have yet leave their cell empty.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/screens/guide/reserve/auto_matching.h"
#include "app/screens/guide/reserve/reservation_maker.h"
#include "app/screens/guide/reserve/reserve_form.h"
#include "app/screens/guide/views/guide_frame.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/fixed_splitter_wnd.h"

// What the content frame asks of the program around it for the fade cover over a change of
// page: whether a cover may show now, and showing one. The application object binds it.
class CContentHost {
 public:
  virtual bool MayFade() const = 0;
  virtual void StartFade(COLORREF colour, HWND owner, const RECT& r) = 0;
  // The video view offers its TV output (the library menu's external output).
  virtual bool IsTvOutAvailable() const = 0;

 protected:
  ~CContentHost() = default;
};
// Binds the host (null: none, no cover).
void SetContentHost(CContentHost* host);

class CReservedListWnd;
class CListCtrlView;
class CLeaveCtrlView;
class CLeaveReserveView;
class CCornerView;
class CChannelView;
class CLibraryView;
namespace guideview {
class CDateBarView;
class CEpgModeView;
class CEpgBtnBarView;
class CLeaveBtnBarView;
class CTimeView;
class CProgramListView;
class CReserveListView;
}  // namespace guideview

class CProgramWnd : public CFrameWnd, public guideview::IGuideContentFrame, public CTabContent {
 public:
  static constexpr UINT WM_APP_RELAYOUT = WM_USER + 100;
  // Sent by the reservation list for the full refresh; answers 1 when this frame ran it.
  static constexpr UINT WM_APP_REFRESH_RESERVATIONS = WM_USER + 101;
  // Posted by the matching worker when its result is ready.
  static constexpr UINT WM_APP_AUTO_MATCHED = WM_USER + 102;
  static constexpr UINT kCmdToggleMode = 174, kCmdReserve = 1053;
  enum Cell { kRoot, kGuideArea, kContentMode, kTableArea, kGridArea, kGrid, kSearchOuter, kSearchInner, kAutoOuter,
              kAutoInner, kSplitterCount };

  // `layout` is the main view's: 0 side by side, 1 stacked. Without TV the guide is never shown.
  CProgramWnd(CDocument* doc, int layout, bool hasTv);

  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id = AFX_IDW_PANE_FIRST);
  BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;

  // guideview::IGuideContentFrame
  int GetEpgMode() const override { return m_EpgMode; }
  // Modes 0 (programme table), 1 (search list), 2 (automatic reservation), only while the
  // guide is the content.
  void SetEpgMode(int mode) override;
  // After a day change: the date bar, the corner, the hour column and the grid anew (the
  // grid's selection kept), the search pane's lists refilled.
  void ResetPanes() override;
  // After a design change: every pane of the guide made anew (its initial update), the grid's
  // selection kept, the search pane's first item selected.
  void ReinitPanes();
  // The grid scrolls by that offset (a cell's drag).
  bool ScrollProgramTable(int dx, int dy) override;
  // Command 1053: the programme table's selection (modes 0 and 2) goes to the reservation
  // dialog; in the search list every ticked row is reserved (failures named in one warning),
  // or, with none ticked, the selected row goes to the dialog.
  void OnReserve() override;
  // Search list only: the dialog with the selected row, or empty without one.
  void ReserveSelectedListItem() override;
  // A search row (start date "YYYY/MM/DD", start and end "HH:MM", channel, title) as a request.
  static guide::ReserveRequest RequestFromSearchRow(const std::string (&columns)[5], int quality);
  // The ticked rows of the search result list (state image other than 1).
  std::vector<guide::SearchRow> CheckedSearchRows() const;
  // The reservations reloaded from the scheduler, each tuner's next one armed when due, the
  // second ones reloaded; busy meanwhile.
  void RefreshReservations();
  // The automatic-reservation list writes its status column from the loaded reservations.
  void UpdateAutoStatus();
  // The automatic-reservation commands act on the condition list (EPG mode 2 only); each
  // change is stored at once, then the conditions are matched again and the lists refreshed.
  void MoveAutoReserveConditionUp() override;
  void MoveAutoReserveConditionDown() override;
  void DeleteAutoReserveCondition() override;
  void EditAutoReserveKeywords() override;
  // The picker's condition appended to the list (selected), then matched with the others.
  void AddAutoReserveCondition(DWORD type, const std::string& text);

  // CTabContent: 1 guide, 2 library (the guide needs TV); others are ignored.
  void ShowContent(int content) override;
  // The library's slide-show category opened and its show started; false without the library.
  bool StartSlideShow() override;
  int GetContent() const { return m_Content; }
  // Hands the grid's selection to the application, for a content frame made after this one.
  void SaveGuideState() { KeepGridSelection(); }
  // A worker is matching the conditions now.
  bool MatchRunning() const { return matchRunning_; }

  CFixedSplitterWnd& Splitter(Cell c) { return split_[c]; }
  guideview::CProgramListView* ProgramList() const { return grid_; }
  CListCtrlView* SearchView() const { return search_; }
  guideview::CEpgModeView* EpgModeView() const { return modes_; }
  CChannelView* ChannelView() const { return channels_; }
  CLeaveCtrlView* AutoPicker() const { return autoPicker_; }
  CLeaveReserveView* AutoList() const { return autoList_; }
  CLibraryView* Library() const { return library_; }

  int m_EpgMode = 0;
  int m_Content = 1;
  CReservedListWnd* m_pReservedList = nullptr;  // set by the main view
  // Sets the reservation list and has its refreshes (timer, commands) come to this frame;
  // the frame's creation does it for a list set before.
  void AttachReservedList(CReservedListWnd* list);

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool Split(Cell cell, CWnd* parent, UINT id, int rows, int cols, bool edged);
  bool Split(Cell cell, Cell in, int row, int col, int rows, int cols, bool edged);
  CView* Add(Cell in, int row, int col, const CRuntimeClass* cls);
  bool BuildTree();
  // Gives the current page's button bar its height at the bottom of its area.
  void Relayout();
  void RedrawContent();
  // Lays the root out for the current content (no fade).
  void ApplyContent();
  // Hands the grid's selection to the application, which keeps it for the next start.
  void KeepGridSelection();
  void ReserveCheckedRows(const std::vector<guide::SearchRow>& rows);
  // Matches the automatic conditions against the guide again (or takes a worker's result)
  // and registers the hits; false while there is no condition list or reservation list.
  bool MatchAutoConditions(const guide::AutoMatchResult* ready = nullptr);
  // The refresh with a worker's match result, or matching here when there is none.
  void RunRefresh(const guide::AutoMatchResult* ready);
  // The refresh of the timer and the lists: the conditions are matched on a worker over a
  // copy of the guide, the rest follows when its result comes back. False when there is
  // nothing to match with.
  bool StartAutoMatch();
  void OnAutoMatched();
  // The run asked for while another ran or while a refresh took its result.
  void StartPendingMatch();
  // After a change of the condition list: matched again, lists refreshed.
  void AfterConditionChange(int changed);

  CDocument* doc_;
  int layout_;
  bool tv_;
  COLORREF background_;
  CBrush brush_;
  CFixedSplitterWnd split_[kSplitterCount];
  std::vector<CView*> panes_;
  guideview::CEpgModeView* modes_ = nullptr;
  guideview::CDateBarView* dates_ = nullptr;
  CCornerView* corner_ = nullptr;
  CChannelView* channels_ = nullptr;
  CLibraryView* library_ = nullptr;
  guideview::CTimeView* hours_ = nullptr;
  guideview::CProgramListView* grid_ = nullptr;
  guideview::CEpgBtnBarView* gridButtons_ = nullptr;
  CListCtrlView* search_ = nullptr;
  guideview::CReserveListView* results_ = nullptr;
  guideview::CEpgBtnBarView* searchButtons_ = nullptr;
  guideview::CLeaveBtnBarView* autoButtons_ = nullptr;
  CLeaveCtrlView* autoPicker_ = nullptr;
  CLeaveReserveView* autoList_ = nullptr;
  bool refreshing_ = false;
  // The matching worker: its result handed over under the lock; a run whose conditions
  // changed meanwhile (another generation) is done again.
  std::thread matcher_;
  std::mutex matchLock_;
  std::unique_ptr<guide::AutoMatchResult> matched_;
  int matchedGeneration_ = 0;
  int matchGeneration_ = 0;
  bool matchRunning_ = false;
  bool matchAgain_ = false;
};
