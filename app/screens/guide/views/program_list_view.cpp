/*
 * Builds the programme grid of the current day and keeps its windows in step with the scroll
 * position. OnInitialUpdate turns the day's channels into columns of places, restores the
 * remembered selection and ends in SyncCells, which drops, moves and makes cell windows. Scrolling
 * by bar, drag or key also runs SyncCells and then tells the document's other views the new
 * position. The selection lives in the columns; clicks reach it through OnCellSelect, arrow keys
 * through MoveSelection. Places point to programmes in the document's table and live_ points to
 * columns, so ClearColumns must run before either goes away.
 */
#include "app/screens/guide/views/program_list_view.h"

#include <algorithm>

#include "app/screens/guide/views/guide_frame.h"
#include "app/screens/guide/views/guide_skin.h"
#include "app/common/kit/lists/focus_by_arrow.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "platform/framework/window_class.h"

namespace guideview {

namespace {

constexpr const char* kGridClass = "TarvoEpgGrid";

// Accelerator table 175: the arrows, Enter and Space without modifiers.
HACCEL GridAccelerators() {
  static const ACCEL kKeys[] = {{FVIRTKEY, VK_DOWN, CProgramListView::kCmdDown},
                                {FVIRTKEY, VK_LEFT, CProgramListView::kCmdLeft},
                                {FVIRTKEY, VK_RETURN, CProgramListView::kCmdReserve},
                                {FVIRTKEY, VK_RIGHT, CProgramListView::kCmdRight},
                                {FVIRTKEY, VK_SPACE, CProgramListView::kCmdReserve},
                                {FVIRTKEY, VK_UP, CProgramListView::kCmdUp}};
  return ctl::KeepAcceleratorTable(kKeys, int(std::size(kKeys)));
}

// Puts the old cursor back on every way out of OnInitialUpdate, which has several early returns.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

// Edges are half-open: a cell that ends at 500 does not meet a view that begins at 500.
bool Intersects(const CRect& a, const CRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// The end is checked before the start, so small content lands on 0. From 900 by 200 with content
// 1200 and client 300, 1100 would leave only 100 in view, so the result is 900. With content 200
// the end check gives -100 and the last line makes it 0.
int ScrollTarget(int position, int d, int content, int client) {
  int p = std::max(0, position + d);
  if (content - p < client) p = content - client;
  return std::max(0, p);
}

// --- column ---------------------------------------------------------------------------------

CellPlace& CProgramColumn::AddCell(guide::CEpgProgram* program, int) {
  // m_Y is the top of the next cell, so the call order fixes the layout. The minute text is the
  // end of the start text: "1930" gives "30". The returned reference holds only until the next
  // AddCell, since the vector may move its places.
  CellPlace place;
  place.program = program;
  place.top = m_Y;
  place.height = int(program->height);
  place.startMinute = program->GetStartMinute();
  place.minuteText = program->start.size() >= 2 ? program->start.substr(program->start.size() - 2) : program->start;
  m_Y += place.height;
  m_Cells.push_back(std::move(place));
  return m_Cells.back();
}

CRect CProgramColumn::PlaceRect(int index) const {
  const CellPlace& p = m_Cells[std::size_t(index)];
  return {m_X, p.top, m_X + m_Width, p.top + p.height};
}

int CProgramColumn::IndexOf(const CProgramCell* cell) const {
  for (std::size_t i = 0; i < m_Cells.size(); ++i)
    if (m_Cells[i].cell.get() == cell) return int(i);
  return -1;
}

// The state goes into the place first, because MakeCell copies it from there. A selected place
// gets a window even out of sight, as the focus needs one. An all-day programme takes over the
// minute it was reached with, so leaving it sideways continues at that time and not at its own
// start.
void CProgramColumn::SetSelected(int index, int selected, int minute) {
  CellPlace& p = m_Cells[std::size_t(index)];
  p.selected = selected;
  if (p.program->allDay && minute != -1) p.startMinute = unsigned(minute);
  if (selected && !p.cell && m_pView && m_pView->m_hWnd) m_pView->MakeCell(*this, index);
  if (p.cell) p.cell->SetSelected(selected, minute);
}

// The old cell is cleared before the new one is set, and an index outside the column leaves
// nothing selected. The -1 passed on lets an all-day programme keep the minute it took earlier.
void CProgramColumn::Select(int index) {
  if (selected_ >= 0) SetSelected(selected_, 0, -1);
  selected_ = index >= 0 && std::size_t(index) < m_Cells.size() ? index : -1;
  if (selected_ >= 0) SetSelected(selected_, 1, -1);
}

// With starts 1140, 1170 and 1200, minute 1185 selects the cell at 1170, and minute 1100 falls
// back to the first cell. An empty column ends without a selection.
void CProgramColumn::SelectAt(unsigned m) {
  if (selected_ >= 0) SetSelected(selected_, 0, -1);
  selected_ = -1;
  if (m_Cells.empty()) return;
  int at = 0;
  for (std::size_t i = 0; i < m_Cells.size(); ++i)
    if (m_Cells[i].startMinute <= m) at = int(i);
  selected_ = at;
  SetSelected(at, 1, int(m));
}

// At the first cell the same index is selected again. The minute then stays as it was, which is
// how MoveSelection notices that the key had no effect here; SelectNext does the same at the last
// cell.
void CProgramColumn::SelectPrevious() {
  if (selected_ < 0) return;
  Select(std::max(0, selected_ - 1));
}

void CProgramColumn::SelectNext() {
  if (selected_ < 0) return;
  Select(std::min(int(m_Cells.size()) - 1, selected_ + 1));
}

// 0 stands for no selection but is also a valid minute, so callers test GetSelectedCell first.
unsigned CProgramColumn::GetSelectedMinute() const {
  return selected_ >= 0 ? m_Cells[std::size_t(selected_)].startMinute : 0;
}

// --- view -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CProgramListView, CScrollView)

CProgramListView::CProgramListView() : accel_(GridAccelerators()) {
  background_.CreateSolidBrush(GetEpgColours().c[0]);
  MapMessage(kCellSelectMessage, &CProgramListView::OnCellSelect);
  MapCommand(kCmdLeft, [this] { MoveSelection(VK_LEFT); });
  MapCommand(kCmdRight, [this] { MoveSelection(VK_RIGHT); });
  MapCommand(kCmdUp, [this] { MoveSelection(VK_UP); });
  MapCommand(kCmdDown, [this] { MoveSelection(VK_DOWN); });
  MapCommand(kCmdReserve, &CProgramListView::OnReserveCommand);
  MapCommand(kCmdMode, &CProgramListView::OnModeCommand);
}

CProgramListView::~CProgramListView() { live_.clear(); }

BOOL CProgramListView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                                CWnd* parent, UINT id) {
  // No class brush: the view erases with its own, which a design change may replace.
  fw::RegisterWindowClass(kGridClass);
  // WS_CLIPCHILDREN keeps the background fill of OnEraseBkgnd off the cell windows; without it
  // they would be painted over and flicker.
  return CScrollView::CreateEx(exStyle, kGridClass, title, style | WS_CLIPCHILDREN, r, parent, id);
}

guide::GuideHost* CProgramListView::Host() const { return guide::HostOf(GetDocument()); }

// Null without a document or with one of another type; the callers test for it.
CTarvoEPGDoc* CProgramListView::Doc() const { return dynamic_cast<CTarvoEPGDoc*>(GetDocument()); }

BOOL CProgramListView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

// The cells go first, while their columns and programmes still exist, because DropCell reads both.
// Then live_ is emptied before the columns it points to are destroyed. The selection is lost with
// the columns.
void CProgramListView::ClearColumns() {
  for (Live& l : live_) DropCell(*l.column, l.index);
  live_.clear();
  m_Columns.clear();
}

void CProgramListView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  if (hint == kHintTableCleared && hintObject == nullptr) {
    ClearColumns();
    m_ChannelCount = 0;
    Invalidate();
    return;
  }
  CScrollView::OnUpdate(sender, hint, hintObject);
}

void CProgramListView::OnDestroy() {
  ClearColumns();
  if (m_ToolTip.m_hWnd) m_ToolTip.DestroyWindow();
  CScrollView::OnDestroy();
}

// Can run again on a filled grid: the old tooltip, columns and cells are removed before anything
// is built. The tooltip goes first, so DropCell finds no tooltip window and skips removing the
// tools one by one.
void CProgramListView::OnInitialUpdate() {
  WaitCursor wait;
  CScrollView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, CSize(100, 100));
  if (m_ToolTip.m_hWnd) m_ToolTip.DestroyWindow();
  ClearColumns();
  m_ChannelCount = 0;
  m_ToolTip.Create(this);
  m_ToolTip.Activate(TRUE);
  m_ToolTip.SetDelayTime(TTDT_AUTOMATIC, 100);
  m_ToolTip.SetMaxTipWidth(150);
  ScrollToPosition({0, 0});

  CTarvoEPGDoc* doc = Doc();
  if (doc == nullptr || Host() == nullptr) return;
  // The cells keep a pointer to style_, so it is loaded while no cell exists and before the first
  // one is made.
  style_.Load(Host()->CellMetrics().textHeight, Host()->DisplayAttrib());
  const std::size_t d = std::size_t(std::max(0, Host()->CurrentDay()));
  const guide::CEpgDay* day = doc->m_EpgTable.GetDayAt(d);
  if (day == nullptr) return;
  m_ChannelCount = int(day->channels.size());
  const guide::CEpgHourSlot* slot = doc->m_EpgTable.GetFirstHourSlot(d);
  const int w = doc->m_ChannelColumnWidth;
  // A day of only all-day programmes has no hour slots and gets no columns: an empty grid.
  if (slot != nullptr) {
    guide::CEpgIterator it(day);
    it.Begin();
    for (int k = 0; it.GetPosition(); ++k) {
      guide::CEpgChannel* channel = it.GetNext();
      // Columns stand side by side: at a width of 150 the third begins at x 300. The channel's
      // offset in the first hour slot is the top of its first cell.
      auto column = std::make_unique<CProgramColumn>(this, k * w, int(slot->GetChannelOffset(channel->name)), w,
                                                     channel->name);
      it.BeginPrograms();
      while (it.GetProgramPosition()) column->AddCell(it.GetNextProgram(), 3);
      // Each column is a separate heap object, so its address stays valid while the vector grows.
      // live_ and the cells' notify values depend on that.
      m_Columns.push_back(std::move(column));
    }
  }
  // Set before the selection is restored, since restoring scrolls within this size.
  SetScrollSizes(MM_TEXT, CSize(w * m_ChannelCount, slot ? int(slot->GetTotalHeight()) : 0));
  const guide::RememberedCell remembered = Host()->Remembered();
  RestoreSelection(remembered.minute, remembered.column, remembered.name);
  CRect client;
  GetClientRect(&client);
  // Restoring scrolls to the left edge of the selected column even if all columns fit. Four
  // columns of 150 in a view of 800 would ask for x 300 when the third is selected, so x goes back
  // to 0.
  if (w * m_ChannelCount < client.Width()) ScrollToPosition({0, GetScrollPosition().y});
  // Repeated here because RestoreSelection returns early without columns and the scroll just above
  // bypasses ScrollTo.
  SyncCells();
  TellOtherViews();
}

// Does nothing for a place that already has its window. If the window can't be created, the place
// stays without one and a later SyncCells tries again.
void CProgramListView::MakeCell(CProgramColumn& column, int index) {
  CellPlace& p = column.m_Cells[std::size_t(index)];
  if (p.cell) return;
  const CPoint pos = GetScrollPosition();
  auto cell = std::make_unique<CProgramCell>(p.program, &style_, this);
  cell->SetStartMinute(p.startMinute);
  cell->SetMinuteText(p.minuteText);
  cell->SetBorderStyle(3);
  // The column's address comes back as the first parameter of kCellSelectMessage, where
  // OnCellSelect looks it up.
  cell->m_NotifyValue = reinterpret_cast<LPARAM>(&column);
  cell->m_Selected = p.selected;
  const CRect r = column.PlaceRect(index);
  if (!cell->Create(p.program->text.str(), CRect(r.left - pos.x, r.top - pos.y, r.right - pos.x, r.bottom - pos.y),
                    this))
    return;
  if (!p.program->detail.empty() && m_ToolTip.m_hWnd) {
    m_ToolTip.AddTool(cell.get(), p.program->detail.c_str());
    ::SetWindowPos(m_ToolTip.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The place takes the cell and live_ records it together: a window missing from live_ would be
  // neither moved nor dropped by SyncCells.
  p.cell = std::move(cell);
  live_.push_back({&column, index});
}

// Leaves live_ alone: callers clear or rebuild it afterwards. The tool is removed while the cell
// window still exists, as it was registered by that window.
void CProgramListView::DropCell(CProgramColumn& column, int index) {
  CellPlace& p = column.m_Cells[std::size_t(index)];
  if (!p.cell) return;
  if (m_ToolTip.m_hWnd && !p.program->detail.empty()) m_ToolTip.DelTool(p.cell.get());
  if (p.cell->m_hWnd) p.cell->DestroyWindow();
  p.cell.reset();
}

// Works in three passes: drop the windows no longer needed, move the kept ones to their place,
// then make those that came into sight. The scroll position must be final before the call.
void CProgramListView::SyncCells() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CPoint pos = GetScrollPosition();
  const CRect sight(pos.x, pos.y, pos.x + client.Width(), pos.y + client.Height());
  const HWND capture = ::GetCapture();

  std::vector<Live> kept;
  kept.reserve(live_.size());
  for (const Live& l : live_) {
    CellPlace& p = l.column->m_Cells[std::size_t(l.index)];
    if (!p.cell) continue;
    // A cell being dragged holds the mouse capture; destroying its window would end the drag in
    // the middle of the scroll it causes.
    if (Intersects(l.column->PlaceRect(l.index), sight) || p.selected || p.cell->m_hWnd == capture) kept.push_back(l);
    else DropCell(*l.column, l.index);
  }
  live_ = std::move(kept);
  for (const Live& l : live_) {
    CellPlace& p = l.column->m_Cells[std::size_t(l.index)];
    const CRect r = l.column->PlaceRect(l.index);
    CRect now;
    p.cell->GetWindowRect(&now);
    ScreenToClient(&now);
    // Only windows that are not yet at their place are moved, which saves needless window calls on
    // each scroll.
    if (now.left != r.left - pos.x || now.top != r.top - pos.y)
      ::SetWindowPos(p.cell->m_hWnd, nullptr, r.left - pos.x, r.top - pos.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (auto& column : m_Columns) {
    if (column->m_X >= sight.right || column->m_X + column->m_Width <= sight.left) continue;
    auto& cells = column->m_Cells;
    // The binary search needs bottoms in rising order, which AddCell gives by stacking. With
    // bottoms 300, 500 and 620 and a view from 500, it starts at the third cell. Places without
    // height get no window in this pass.
    auto first = std::partition_point(cells.begin(), cells.end(),
                                      [&](const CellPlace& p) { return p.top + p.height <= sight.top; });
    for (auto it = first; it != cells.end() && it->top < sight.bottom; ++it)
      if (!it->cell && it->height > 0) MakeCell(*column, int(it - cells.begin()));
  }
}

void CProgramListView::TellOtherViews() {
  CDocument* doc = GetDocument();
  if (doc == nullptr) return;
  const CPoint pos = GetScrollPosition();
  // The hints are locals, so a receiving view must read the position during the call and not keep
  // the pointer. Passing this as the sender leaves the grid itself out.
  ScrollHint x(pos.x), y(pos.y);
  doc->UpdateAllViews(this, kHintHorizontal, &x);
  doc->UpdateAllViews(this, kHintVertical, &y);
}

void CProgramListView::ScrollTo(POINT p) {
  ScrollToPosition(p);
  SyncCells();
  TellOtherViews();
}

// UpdateWindow paints at once, so the picture follows a drag without waiting for the message queue
// to run empty.
void CProgramListView::ScrollBy(int dx, int dy) {
  CRect client;
  GetClientRect(&client);
  const CPoint pos = GetScrollPosition();
  const CSize total = GetTotalSize();
  ScrollTo({ScrollTarget(pos.x, dx, total.cx, client.Width()), ScrollTarget(pos.y, dy, total.cy, client.Height())});
  UpdateWindow();
}

void CProgramListView::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  SyncCells();
}

void CProgramListView::OnHScroll(UINT code, UINT pos, CWnd* bar) {
  CScrollView::OnHScroll(code, pos, bar);
  SyncCells();
  TellOtherViews();
}

void CProgramListView::OnVScroll(UINT code, UINT pos, CWnd* bar) {
  CScrollView::OnVScroll(code, pos, bar);
  SyncCells();
  TellOtherViews();
}

BOOL CProgramListView::PreTranslateMessage(MSG* msg) {
  // The tooltip sees the message first, since an accelerator match ends the function. A matched
  // key returns as one of the commands mapped in the constructor.
  if (m_ToolTip.m_hWnd) m_ToolTip.RelayEvent(msg);
  if (accel_ && TranslateAccelerator(m_hWnd, accel_, msg)) return TRUE;
  return CScrollView::PreTranslateMessage(msg);
}

int CProgramListView::ColumnIndex(const CProgramColumn* c) const {
  for (std::size_t i = 0; i < m_Columns.size(); ++i)
    if (m_Columns[i].get() == c) return int(i);
  return -1;
}

LRESULT CProgramListView::OnCellSelect(WPARAM wp, LPARAM lp) {
  if (selecting_) return 0;  // the focus a selection gives its cell comes back here
  auto* column = reinterpret_cast<CProgramColumn*>(wp);
  // The address is only compared until it is found among the columns, so one that is not in the
  // grid ends the call without being read.
  const int k = ColumnIndex(column);
  if (k < 0) return 0;
  const int index = column->IndexOf(reinterpret_cast<CProgramCell*>(lp));
  if (index < 0) return 0;
  selecting_ = true;
  // At most one column is meant to hold a selection, so the search stops at the first. It is
  // cleared even when the new cell lies in the same column.
  for (auto& c : m_Columns)
    if (c->GetSelectedCell() >= 0) {
      c->Select(-1);
      break;
    }
  column->Select(index);
  selecting_ = false;
  return 0;
}

// Without a selection the result is minute 0, column 0 and an empty name.
GridSelection CProgramListView::GetSelection() const {
  for (std::size_t i = 0; i < m_Columns.size(); ++i)
    if (m_Columns[i]->GetSelectedCell() >= 0)
      return {int(m_Columns[i]->GetSelectedMinute()), int(i), m_Columns[i]->m_ChannelName};
  return {};
}

int CProgramListView::GetSelectedProgram(SelectedProgram& out) const {
  const CTarvoEPGDoc* doc = Doc();
  if (doc == nullptr || Host() == nullptr) return 0;
  int k = -1;
  for (std::size_t i = 0; i < m_Columns.size() && k < 0; ++i)
    if (m_Columns[i]->GetSelectedCell() >= 0) k = int(i);
  if (k < 0) return 0;
  // The column number serves as the channel number, which works because OnInitialUpdate adds the
  // columns in channel order. The programme is then looked up in the table by the selected minute;
  // `out` stays untouched when any step fails.
  const guide::CEpgDay* day = doc->m_EpgTable.GetDayAt(std::size_t(std::max(0, Host()->CurrentDay())));
  const guide::CEpgChannel* channel = day ? day->GetChannelAt(std::size_t(k)) : nullptr;
  const guide::CEpgProgram* p = channel ? channel->FindProgramAt(m_Columns[std::size_t(k)]->GetSelectedMinute()) : nullptr;
  if (p == nullptr) return 0;
  out = {day->date, channel->name, p->GetStartMinute(), p->GetEndMinute(), p->text.str()};
  return 1;
}

void CProgramListView::MarkKeywordHits(const std::string& keyword) {
  if (CTarvoEPGDoc* doc = Doc()) doc->m_EpgTable.MarkKeywordHits(keyword);
}

void CProgramListView::RestoreSelection(int minute, int index, const std::string& name) {
  if (m_Columns.empty()) return;  // an empty grid has no column to select in
  // Index 7 in a grid of 5 columns becomes 4, and a negative index takes the first column. A
  // channel with the given name overrides the index, so the selection follows its channel to
  // another position.
  if (index >= int(m_Columns.size())) index = int(m_Columns.size()) - 1;
  CProgramColumn* column = index >= 0 ? m_Columns[std::size_t(index)].get() : m_Columns.front().get();
  if (!name.empty())
    for (auto& c : m_Columns)
      if (c->m_ChannelName == name) {
        column = c.get();
        break;
      }
  ScrollToColumnSelection(column, unsigned(minute));
}

// Puts the selected cell at the top left of the view as far as the content allows, where
// ScrollSelectionIntoView moves no further than needed.
void CProgramListView::ScrollToColumnSelection(CProgramColumn* column, unsigned minute) {
  column->SelectAt(minute);
  const int i = column->GetSelectedCell();
  if (i < 0) return;
  const CRect r = column->PlaceRect(i);
  ScrollTo({r.left, r.top});
}

// A sideways move selects by the start minute of the cell it leaves, so from 1170 it may land on a
// longer programme that began at 1140 and go on from there. If neither column nor minute changed,
// as at the grid's edge or without a selection, the arrow moves the focus out instead.
void CProgramListView::MoveSelection(UINT vk) {
  const GridSelection before = GetSelection();
  std::size_t k = 0;
  while (k < m_Columns.size() && m_Columns[k]->GetSelectedCell() < 0) ++k;
  if (k < m_Columns.size()) {
    CProgramColumn* column = m_Columns[k].get();
    CProgramColumn* target = column;
    if ((vk == VK_LEFT && k > 0) || (vk == VK_RIGHT && k + 1 < m_Columns.size())) {
      target = m_Columns[vk == VK_LEFT ? k - 1 : k + 1].get();
      const unsigned m = column->GetSelectedMinute();
      column->Select(-1);
      target->SelectAt(m);
    } else if (vk == VK_UP) {
      column->SelectPrevious();
    } else if (vk == VK_DOWN) {
      column->SelectNext();
    }
    ScrollSelectionIntoView(target, vk);
  }
  const GridSelection after = GetSelection();
  if (after.column == before.column && after.minute == before.minute) MoveFocusByArrow(vk);
}

// Along the key's direction only the edge it moves towards is checked; across it, both are. With a
// view from 500 to 800, Down to a cell from 780 to 860 scrolls by 60.
void CProgramListView::ScrollSelectionIntoView(CProgramColumn* column, UINT vk) {
  const int i = column->GetSelectedCell();
  if (i < 0) return;
  CRect client;
  GetClientRect(&client);
  const CPoint pos = GetScrollPosition();
  const CRect v(pos.x, pos.y, pos.x + client.Width(), pos.y + client.Height());
  const CRect c = column->PlaceRect(i);
  int x = pos.x, y = pos.y;
  const auto across = [&] {
    if (c.left < v.left) x += c.left - v.left;
    else if (c.right > v.right) x += c.right - v.right;
  };
  const auto down = [&] {
    if (c.top < v.top) y += c.top - v.top;
    else if (c.bottom > v.bottom) y += c.bottom - v.bottom;
  };
  switch (vk) {
    case VK_LEFT:
      if (c.left < v.left) x += c.left - v.left;
      down();
      break;
    case VK_RIGHT:
      if (c.right > v.right) x += c.right - v.right;
      down();
      break;
    case VK_UP:
      if (c.top < v.top) y += c.top - v.top;
      across();
      break;
    case VK_DOWN:
      if (c.bottom > v.bottom) y += c.bottom - v.bottom;
      across();
      break;
    default: break;
  }
  // Down to a cell from 700 to 1100 in a view of 500 to 800 gives y 800 above, which would hide
  // its beginning; this sets y to 700.
  if (c.top < y) y = c.top;  // a cell taller than the view shows its top
  ScrollTo({x, y});
}

// Falls back to scrolling the grid alone when there is no content frame or the frame answers that
// it did not scroll.
void CProgramListView::ScrollTableBy(int dx, int dy) {
  IGuideContentFrame* frame = FindContentFrame(this);
  if (!frame || !frame->ScrollProgramTable(dx, dy)) ScrollBy(dx, dy);
}

void CProgramListView::ReserveSelected() {
  // Reserving may move the focus, so it is put back afterwards, but only if that window still
  // exists.
  const HWND focus = ::GetFocus();
  if (IGuideContentFrame* frame = FindContentFrame(this)) frame->OnReserve();
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

void CProgramListView::OnReserveCommand() { ReserveSelected(); }

void CProgramListView::OnModeCommand() {
  IGuideContentFrame* frame = FindContentFrame(this);
  if (frame == nullptr) return;
  const int mode = frame->GetEpgMode();
  if (mode == 0 || mode == 1) frame->SetEpgMode(1 - mode);  // the automatic reservations stay
}

}  // namespace guideview
