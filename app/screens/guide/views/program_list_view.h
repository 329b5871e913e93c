// The programme grid: for the selected day one column per channel, each a stack of
// programme cells placed by the hour-slot layout. It keeps one selected programme, moves it
// with the arrow keys, keeps the channel header and the hour column scrolled with it, shows a
// programme's detail text as a tooltip and answers about the selection.
//
// Only the cells in sight have windows: a column keeps every programme's place, and the
// windows follow the scroll position (the selected cell and a cell being dragged keep
// theirs), so a busy day scrolls as fast as a quiet one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/guide/model/epg_table.h"
#include "app/screens/guide/views/program_cell.h"
#include "app/screens/guide/views/scroll_hint.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/doc_view.h"

class CTarvoEPGDoc;
namespace guide {
class GuideHost;
}

namespace guideview {

class CProgramListView;

// New scroll position for a move by d: within 0 and content - client (0 when the content is
// the smaller).
int ScrollTarget(int position, int d, int content, int client);

// One programme's place in its column; `cell` is its window while it is in sight.
struct CellPlace {
  guide::CEpgProgram* program = nullptr;
  int top = 0, height = 0;
  unsigned startMinute = 0;
  std::string minuteText;
  int selected = 0;
  std::unique_ptr<CProgramCell> cell;
};

class CProgramColumn {
 public:
  CProgramColumn(CProgramListView* view, int x, int y, int width, std::string channelName)
      : m_Width(width), m_X(x), m_Y(y), m_pView(view), m_ChannelName(std::move(channelName)) {}

  // Appends the programme below the cells before it (y grows by its height).
  CellPlace& AddCell(guide::CEpgProgram* program, int borderStyle);
  // The selected place's index, -1 for none.
  int GetSelectedCell() const { return selected_; }
  void Select(int index);  // -1: none
  // The last cell starting at or before m, else the first.
  void SelectAt(unsigned m);
  void SelectPrevious();
  void SelectNext();
  unsigned GetSelectedMinute() const;
  int IndexOf(const CProgramCell* cell) const;
  CRect PlaceRect(int index) const;  // in content coordinates

  int m_Width, m_X, m_Y;
  std::vector<CellPlace> m_Cells;
  CProgramListView* m_pView;
  std::string m_ChannelName;

 private:
  void SetSelected(int index, int selected, int minute);
  int selected_ = -1;
};

struct GridSelection {
  int minute = 0;
  int column = 0;
  std::string name;
  bool operator==(const GridSelection&) const = default;
};

struct SelectedProgram {
  std::string date, channel;
  unsigned start = 0, end = 0;
  std::string title;
};

class CProgramListView : public CScrollView, public CProgramCellHost {
  DECLARE_DYNCREATE(CProgramListView)
 public:
  static constexpr UINT kCmdLeft = 170, kCmdRight = 171, kCmdUp = 172, kCmdDown = 173, kCmdMode = 174;
  static constexpr UINT kCmdReserve = 32801;

  CProgramListView();
  ~CProgramListView() override;

  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  // Before the document clears its table the grid drops its columns (they point into it).
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  GridSelection GetSelection() const;
  // 1 and the record for the selected column's programme at the selected minute; else 0.
  int GetSelectedProgram(SelectedProgram& out) const;
  void MarkKeywordHits(const std::string& keyword);
  void ScrollBy(int dx, int dy);
  void RestoreSelection(int minute, int index, const std::string& name);
  void ScrollToColumnSelection(CProgramColumn* column, unsigned minute);
  void MoveSelection(UINT vk);
  void ScrollSelectionIntoView(CProgramColumn* column, UINT vk);
  // Scrolls, lets the header and the hour column follow and brings the cells in sight.
  void ScrollTo(POINT p);

  // CProgramCellHost
  // Through the content frame, which forwards it to its grid.
  void ScrollTableBy(int dx, int dy) override;
  void ReserveSelected() override;

  int m_ChannelCount = 0;
  std::vector<std::unique_ptr<CProgramColumn>> m_Columns;
  CToolTipCtrl m_ToolTip;

  // The cell windows now made (for the tests and the benchmark).
  int LiveCellCount() const { return int(live_.size()); }
  // Gives the place its window in sight, or takes it away (kept while selected or dragged).
  void SyncCells();
  const CellStyle& Style() const { return style_; }

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

 private:
  friend class CProgramColumn;
  LRESULT OnCellSelect(WPARAM wp, LPARAM lp);
  void OnReserveCommand();
  void OnModeCommand();
  void ClearColumns();
  void TellOtherViews();
  void MakeCell(CProgramColumn& column, int index);
  void DropCell(CProgramColumn& column, int index);
  int ColumnIndex(const CProgramColumn* c) const;
  CTarvoEPGDoc* Doc() const;
  // The document's host (the application).
  guide::GuideHost* Host() const;

  CBrush background_;
  CellStyle style_;
  HACCEL accel_ = nullptr;
  struct Live {
    CProgramColumn* column;
    int index;
  };
  std::vector<Live> live_;
  bool selecting_ = false;
};

}  // namespace guideview
