// The content frame beside (or below) the video: one tree of fixed splitters holding the
// programme guide (mode buttons, date bar, corner, channel row, hour column, grid, button
// bar), the search page, the automatic-reservation page and the library, one shown at a
// time. The tab bar chooses guide or library; the guide's mode buttons choose its page.
// Panes whose windows the program does not have yet leave their cell empty.
#pragma once

#include <string>
#include <vector>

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

 protected:
  ~CContentHost() = default;
};
// Binds the host (null: none, no cover).
void SetContentHost(CContentHost* host);

class CReservedListWnd;
class CListCtrlView;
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
  // The automatic-reservation commands act on the condition list, which the program does not
  // have yet: outside EPG mode 2 and until then they do nothing.
  void MoveAutoReserveConditionUp() override {}
  void MoveAutoReserveConditionDown() override {}
  void DeleteAutoReserveCondition() override {}
  void EditAutoReserveKeywords() override {}

  // CTabContent: 1 guide, 2 library (the guide needs TV); others are ignored.
  void ShowContent(int content) override;
  bool StartSlideShow() override { return false; }  // with the library view
  int GetContent() const { return m_Content; }
  // Hands the grid's selection to the application, for a content frame made after this one.
  void SaveGuideState() { KeepGridSelection(); }

  CFixedSplitterWnd& Splitter(Cell c) { return split_[c]; }
  guideview::CProgramListView* ProgramList() const { return grid_; }
  CListCtrlView* SearchView() const { return search_; }
  guideview::CEpgModeView* EpgModeView() const { return modes_; }
  CChannelView* ChannelView() const { return channels_; }
  CLibraryView* Library() const { return library_; }

  int m_EpgMode = 0;
  int m_Content = 1;
  CReservedListWnd* m_pReservedList = nullptr;  // set by the main view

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
  // Matches the automatic conditions against the guide again; false while there is no
  // condition list to do it.
  bool MatchAutoConditions() { return false; }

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
};
