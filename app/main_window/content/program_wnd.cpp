/*
 * Builds the content frame as a tree of fixed splitters, with the guide's three pages in one root
 * row and the library in the other, and switches between them by giving rows the full height or
 * none. OnCreateClient makes the tree, initialises the views and then applies the stored page.
 * ApplyContent chooses the root row, SetEpgMode the guide page, and Relayout then fits the pane
 * above the current page's button bar. Reservation refreshes arrive as window messages, which
 * keeps the reservation list and the matching worker apart from the frame's lifetime and thread.
 */
#include "app/main_window/content/program_wnd.h"

#include <cctype>

#include "app/screens/guide/reserve/auto_condition_views.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/views/date_bar_view.h"
#include "app/screens/guide/views/epg_bars.h"
#include "app/screens/guide/views/guide_skin.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/reserve_list_view.h"
#include "app/screens/guide/views/time_view.h"
#include "app/main_window/content/corner_view.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/guide/views/list_ctrl_view.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/channels/channel_view.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/actions/library_view_commands.h"
#include "platform/framework/window_class.h"

using namespace guideview;

namespace {

// Null until SetContentHost is called; each use tests it, so the frame also works without a host.
CContentHost* gContentHost = nullptr;
constexpr const char* kClassName = "TarvoProgramWnd";

// The library's menus ask the program (when bound) whether the video view offers its TV output.
class ContentOutput final : public CLibraryListHost {
 public:
  bool IsTvOutAvailable() const override { return gContentHost && gContentHost->IsTvOutAvailable(); }
};
const ContentOutput gContentOutput;
}

// Any layout other than 1 is taken as 0, the side-by-side one.
CProgramWnd::CProgramWnd(CDocument* doc, int layout, bool hasTv)
    : doc_(doc), layout_(layout == 1 ? 1 : 0), tv_(hasTv), background_(GetBackgroundColour2()) {
  brush_.CreateSolidBrush(background_);
  MapCommand(kCmdToggleMode, [this] {
    // 1 - m_EpgMode swaps pages 0 and 1; on page 2 the command does nothing.
    if (m_EpgMode == 0 || m_EpgMode == 1) SetEpgMode(1 - m_EpgMode);
  });
}

BOOL CProgramWnd::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName);
  return CreateEx(0, kClassName, "", style | WS_CHILD | WS_CLIPCHILDREN, r, parent, id);
}

// An edged splitter gets a gap and border of 2. The metrics are set before the window is created.
bool CProgramWnd::Split(Cell cell, CWnd* parent, UINT id, int rows, int cols, bool edged) {
  CFixedSplitterWnd& s = split_[cell];
  s.m_BarColour = background_;
  if (edged) s.SetMetrics(2, 0, 2, 2);
  return s.CreateStatic(parent, rows, cols, WS_CHILD | WS_VISIBLE, id);
}

// The child's id is that of its cell in the outer splitter, by which the outer RecalcLayout finds
// and moves it.
bool CProgramWnd::Split(Cell cell, Cell in, int row, int col, int rows, int cols, bool edged) {
  return Split(cell, &split_[in], UINT(split_[in].IdFromRowCol(row, col)), rows, cols, edged);
}

// The 1 x 1 rectangle is only a start, as the layout sizes the pane later. Views are kept in
// panes_ in the order they are made, and OnInitialUpdate is called on them in that order. Returns
// null when the view could not be created.
CView* CProgramWnd::Add(Cell in, int row, int col, const CRuntimeClass* cls) {
  CCreateContext context;
  context.m_pNewViewClass = cls;
  context.m_pCurrentDoc = doc_;
  CView* view = fw::CreateView(&context, &split_[in], UINT(split_[in].IdFromRowCol(row, col)), CRect(0, 0, 1, 1));
  if (view) panes_.push_back(view);
  return view;
}

// The tree differs by layout only in which splitters run across and which down; the cells
// a page has no window for yet stay empty.
bool CProgramWnd::BuildTree() {
  const bool stacked = layout_ == 1;
  // One row or column pair: across (1 x 2) side by side, down (2 x 1) stacked.
  const int pr = stacked ? 2 : 1, pc = stacked ? 1 : 2;
  if (!Split(kRoot, this, AFX_IDW_PANE_FIRST, 2, 1, false)) return false;
  if (!Split(kGuideArea, kRoot, 0, 0, pr, pc, true)) return false;
  modes_ = static_cast<CEpgModeView*>(Add(kGuideArea, 0, 0, RUNTIME_CLASS(CEpgModeView)));
  // Three rows, one for each page; SetEpgMode opens one and closes the others. The gap is set to 0
  // below, so closed rows leave no stripe.
  if (!modes_ || !Split(kContentMode, kGuideArea, stacked ? 1 : 0, stacked ? 0 : 1, 3, 1, false)) return false;
  split_[kContentMode].SetMetrics(0, 0, 0, 2);

  // The programme table: date bar, then the grid over its button bar.
  if (!Split(kTableArea, kContentMode, 0, 0, pr, pc, true)) return false;
  dates_ = static_cast<CDateBarView*>(Add(kTableArea, 0, 0, RUNTIME_CLASS(CDateBarView)));
  if (!dates_ || !Split(kGridArea, kTableArea, stacked ? 1 : 0, stacked ? 0 : 1, 2, 1, true)) return false;
  if (!Split(kGrid, kGridArea, 0, 0, 2, 2, true)) return false;
  gridButtons_ = static_cast<CEpgBtnBarView*>(Add(kGridArea, 1, 0, RUNTIME_CLASS(CEpgBtnBarView)));
  corner_ = static_cast<CCornerView*>(Add(kGrid, 0, 0, RUNTIME_CLASS(CCornerView)));
  channels_ = static_cast<CChannelView*>(Add(kGrid, 0, 1, RUNTIME_CLASS(CChannelView)));
  hours_ = static_cast<CTimeView*>(Add(kGrid, 1, 0, RUNTIME_CLASS(CTimeView)));
  grid_ = static_cast<CProgramListView*>(Add(kGrid, 1, 1, RUNTIME_CLASS(CProgramListView)));
  if (!gridButtons_ || !corner_ || !channels_ || !hours_ || !grid_) return false;

  // The search page: condition pane beside the results over the button bar (side by side),
  // or condition pane and results side by side over the button bar (stacked).
  if (!Split(kSearchOuter, kContentMode, 1, 0, pr, pc, true)) return false;
  // The button bar is the second row of the outer splitter when stacked and of the inner one
  // otherwise. Relayout makes the same choice and has to change along with this one.
  const Cell barHolder = stacked ? kSearchOuter : kSearchInner;
  if (stacked) {
    if (!Split(kSearchInner, kSearchOuter, 0, 0, 1, 2, true)) return false;
    search_ = static_cast<CListCtrlView*>(Add(kSearchInner, 0, 0, RUNTIME_CLASS(CListCtrlView)));
    results_ = static_cast<CReserveListView*>(Add(kSearchInner, 0, 1, RUNTIME_CLASS(CReserveListView)));
  } else {
    search_ = static_cast<CListCtrlView*>(Add(kSearchOuter, 0, 0, RUNTIME_CLASS(CListCtrlView)));
    if (!Split(kSearchInner, kSearchOuter, 0, 1, 2, 1, true)) return false;
    results_ = static_cast<CReserveListView*>(Add(kSearchInner, 0, 0, RUNTIME_CLASS(CReserveListView)));
  }
  searchButtons_ = static_cast<CEpgBtnBarView*>(Add(barHolder, 1, 0, RUNTIME_CLASS(CEpgBtnBarView)));
  if (!search_ || !results_ || !searchButtons_) return false;

  // The automatic-reservation page: the condition picker beside the condition list, over
  // its button bar, laid out as the search page.
  if (!Split(kAutoOuter, kContentMode, 2, 0, pr, pc, true)) return false;
  // Stacked, this is a 1 x 2 splitter in cell (0, 0); side by side, a 2 x 1 one in cell (0, 1),
  // next to the picker.
  if (!Split(kAutoInner, kAutoOuter, 0, stacked ? 0 : 1, stacked ? 1 : 2, stacked ? 2 : 1, true)) return false;
  if (stacked) {
    autoPicker_ = static_cast<CLeaveCtrlView*>(Add(kAutoInner, 0, 0, RUNTIME_CLASS(CLeaveCtrlView)));
    autoList_ = static_cast<CLeaveReserveView*>(Add(kAutoInner, 0, 1, RUNTIME_CLASS(CLeaveReserveView)));
  } else {
    autoPicker_ = static_cast<CLeaveCtrlView*>(Add(kAutoOuter, 0, 0, RUNTIME_CLASS(CLeaveCtrlView)));
    autoList_ = static_cast<CLeaveReserveView*>(Add(kAutoInner, 0, 0, RUNTIME_CLASS(CLeaveReserveView)));
  }
  autoButtons_ = static_cast<CLeaveBtnBarView*>(Add(stacked ? kAutoOuter : kAutoInner, 1, 0,
                                                    RUNTIME_CLASS(CLeaveBtnBarView)));
  if (!autoButtons_ || !autoPicker_ || !autoList_) return false;
  // Root row 1 is the library's.
  library_ = static_cast<CLibraryView*>(Add(kRoot, 1, 0, RUNTIME_CLASS(CLibraryView)));
  if (!library_) return false;
  // The host is looked up when a fade starts, not here, so one set after the tree is built is used
  // too.
  library_->SetFadeStarter([](COLORREF colour, HWND owner, const RECT& r) {
    if (gContentHost) gContentHost->StartFade(colour, owner, r);
  });
  library_->SetCommandSink(std::make_unique<libactions::CLibraryCommands>(*library_, gContentOutput));

  // The fixed sizes the views ask for.
  CRect r;
  if (stacked) {
    split_[kGuideArea].SetRowSize(0, GetEpgModeButtonHeight());
    split_[kTableArea].SetRowSize(0, CDateBarView::BarSize(true).cy);
  } else {
    split_[kGuideArea].SetColumnSize(0, GetEpgModeButtonWidth());
    split_[kTableArea].SetColumnSize(0, CDateBarView::BarSize(false).cx);
    // The widths of the condition panes are read from their windows before the RecalcLayout calls
    // below move them.
    search_->GetWindowRect(&r);
    split_[kSearchOuter].SetColumnSize(0, r.Width());
    autoPicker_->GetWindowRect(&r);
    split_[kAutoOuter].SetColumnSize(0, r.Width());
  }
  if (stacked) {
    search_->GetWindowRect(&r);
    split_[kSearchInner].SetColumnSize(0, r.Width());
    autoPicker_->GetWindowRect(&r);
    split_[kAutoInner].SetColumnSize(0, r.Width());
  }
  const SIZE corner = CCornerView::CornerSize();
  split_[kGrid].SetColumnSize(0, corner.cx);
  split_[kGrid].SetRowSize(0, corner.cy);
  // An inner splitter divides its own client area, so the one around it must have given it its
  // size first.
  for (CFixedSplitterWnd& s : split_) s.RecalcLayout();  // from the root down
  return true;
}

// The views are initialised before the library is loaded and the page applied, since those steps
// work on views that must already be set up. A failed BuildTree makes the creation fail.
BOOL CProgramWnd::OnCreateClient(CREATESTRUCT*, CCreateContext*) {
  if (!BuildTree()) return FALSE;
  for (CView* v : panes_) v->OnInitialUpdate();
  library_->Reload();
  gridButtons_->SetOwnerFrame(this);
  searchButtons_->SetOwnerFrame(this);
  autoPicker_->onReserve = [this](DWORD type, const std::string& text) { AddAutoReserveCondition(type, text); };
  // A list attached before the window existed was only remembered; attaching it again installs the
  // hook and posts the first refresh.
  if (m_pReservedList) AttachReservedList(m_pReservedList);
  m_EpgMode = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_EpgMode", 0));
  // A stored number outside 0 to 2 falls back to the programme table.
  if (m_EpgMode < 0 || m_EpgMode > 2) m_EpgMode = 0;
  ApplyContent();
  return TRUE;
}

// Can be called before or after the window is created. A null list detaches: the pointer is
// cleared and the functions that need it return early.
void CProgramWnd::AttachReservedList(CReservedListWnd* list) {
  m_pReservedList = list;
  if (!list || !m_hWnd) return;
  // Through the window handle: the list may outlive this frame.
  list->hooks().refreshContentFrame = [wnd = m_hWnd] {
    // True only when the frame took up the request. A destroyed frame, or one in the middle of a
    // refresh, gives false.
    return ::IsWindow(wnd) && ::SendMessage(wnd, WM_APP_REFRESH_RESERVATIONS, 0, 0) == 1;
  };
  // The conditions read back are matched once the frame is up.
  PostMessage(WM_APP_REFRESH_RESERVATIONS, 0, 0);
}

// Does nothing while the library is shown or for a page outside 0 to 2.
void CProgramWnd::SetEpgMode(int mode) {
  if (m_Content != 1 || mode < 0 || mode > 2) return;
  m_EpgMode = mode;
  if (modes_) modes_->SetMode(mode);
  // The screen's height stands for "all there is", as Sizes clamps it to the space left. For page
  // 1 the wanted rows are 0, full, 0: the middle one takes everything and the last gets the
  // remaining 0.
  const int full = GetSystemMetrics(SM_CYSCREEN);
  for (int row = 0; row < 3; ++row) split_[kContentMode].SetRowSize(row, row == mode ? full : 0);
  CView* active[3] = {grid_, search_, autoList_};
  if (active[mode]) SetActiveView(active[mode]);
  if (mode == 2) UpdateAutoStatus();
  split_[kGrid].m_BarColour = background_;
  split_[kContentMode].RecalcLayout();
  RedrawContent();
  // Posted, so the button bar is fitted after the current call is through and the splitters have
  // their new sizes.
  if (m_hWnd) PostMessage(WM_APP_RELAYOUT, 0, 0);
}

void SetContentHost(CContentHost* host) { gContentHost = host; }

// Content 1 is the guide and 2 the library; other numbers are ignored. The fade starts before
// ApplyContent, so the cover lies over the old picture when the panes change.
void CProgramWnd::ShowContent(int content) {
  if (content != 1 && content != 2) return;
  m_Content = content;
  UpdateAutoStatus();
  // A cover of the background colour fades away over the change, unless nothing of it shows.
  if (gContentHost && gContentHost->MayFade() && m_hWnd && IsWindowVisible() && !::IsIconic(::GetAncestorTop(m_hWnd))) {
    CRect r;
    GetWindowRect(&r);
    gContentHost->StartFade(background_, m_hWnd, r);
  }
  ApplyContent();
}

// Without TV the library is shown whatever m_Content says. The root has neither gap nor border, so
// the hidden row takes no space at all.
void CProgramWnd::ApplyContent() {
  CFixedSplitterWnd& root = split_[kRoot];
  root.SetMetrics(0, 0, 0, 0);
  const int full = GetSystemMetrics(SM_CYSCREEN);
  if (m_Content == 1 && tv_) {
    root.SetRowSize(0, full);
    SetEpgMode(m_EpgMode);
  } else {
    root.SetRowSize(0, 0);  // the library's row takes it all
  }
  root.m_BarColour = background_;
  root.RecalcLayout();
  RedrawContent();
}

void CProgramWnd::Relayout() {
  struct Page {
    CFixedSplitterWnd* area;  // the splitter whose second row is the button bar
    CWnd* bar;
  } pages[3] = {{&split_[kGridArea], gridButtons_},
                {&split_[layout_ == 1 ? kSearchOuter : kSearchInner], searchButtons_},
                {&split_[layout_ == 1 ? kAutoOuter : kAutoInner], autoButtons_}};
  // The index stays within the array because OnCreateClient and SetEpgMode admit only 0 to 2.
  const Page& page = pages[m_EpgMode];
  if (!page.area->m_hWnd || !page.bar) return;
  CRect area;
  page.area->GetClientRect(&area);
  const int h = area.Height();
  // A hidden or minimised page can have no height; its row sizes are then left alone.
  if (h > 0) {
    // With a height of 500, a bar of 40, and gap and border 2, the upper row is set to 500 - 40 -
    // 2 - 4 = 454, which leaves the last row exactly the 40 of the bar.
    const int bar = m_EpgMode == 2 ? LeaveButtonBarHeight(GetSystemMetrics(SM_CXSCREEN), layout_ == 1, area.Width())
                                   : GetEpgButtonBarHeight(layout_ == 1);
    // The bar keeps its own height; the pane above takes the rest.
    page.area->SetRowSize(0, h - bar - page.area->Gap() - 2 * page.area->Border());
    page.area->RecalcLayout();
  }
  RedrawContent();
}

void CProgramWnd::RedrawContent() {
  if (split_[kContentMode].m_hWnd) split_[kContentMode].Invalidate();
  if (m_hWnd) Invalidate();
}

// Only this frame's guide panes: the document's other views (the main view among them) are
// not made anew for a day change.
void CProgramWnd::ResetPanes() {
  // The selection is remembered first, because initialising the grid again below sets it up anew.
  KeepGridSelection();
  for (CView* v : std::initializer_list<CView*>{dates_, corner_, channels_, hours_, grid_})
    if (v) v->OnInitialUpdate();
  // Both condition panes offer the genres of the table now shown.
  if (search_) search_->RebuildTree();
  if (autoPicker_) autoPicker_->RebuildTree();
}

// Goes further than ResetPanes: every pane is initialised again, the library included, and the
// search lists are refilled.
void CProgramWnd::ReinitPanes() {
  KeepGridSelection();
  for (CView* v : panes_)
    if (v && v->m_hWnd) v->OnInitialUpdate();
  if (search_) search_->FillLists();
}

// False tells the caller that there is no grid window to scroll.
bool CProgramWnd::ScrollProgramTable(int dx, int dy) {
  if (!grid_ || !grid_->m_hWnd) return false;
  grid_->ScrollBy(dx, dy);
  return true;
}

// The selection is handed to the document's host, which outlasts the grid's contents. A grid
// without columns is passed over, so that it does not replace the remembered selection with an
// empty one.
void CProgramWnd::KeepGridSelection() {
  if (guide::GuideHost* host = guide::HostOf(doc_); host && grid_ && !grid_->m_Columns.empty()) {
    const GridSelection s = grid_->GetSelection();
    host->Remember({s.minute, s.column, s.name});
  }
}

namespace {
int QualitySetting() { return static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_Quality", 0)); }

// "HH:MM" as minutes; a text of another shape counts as 0.
int MinutesOf(const std::string& t) {
  if (t.size() < 4 || !std::isdigit(static_cast<unsigned char>(t[0])) || !std::isdigit(static_cast<unsigned char>(t[1])) ||
      !std::isdigit(static_cast<unsigned char>(t[t.size() - 2])) || !std::isdigit(static_cast<unsigned char>(t.back())))
    return 0;
  // The first two and last two characters count: "09:30" gives 0 * 600 + 9 * 60 + 3 * 10 + 0 =
  // 570.
  return (t[0] - '0') * 600 + (t[1] - '0') * 60 + (t[t.size() - 2] - '0') * 10 + (t.back() - '0');
}
}  // namespace

// The columns are date, start, end, channel and title, in that order. The date loses its slashes,
// so "05/01" becomes "0501"; a time that cannot be read becomes minute 0.
guide::ReserveRequest CProgramWnd::RequestFromSearchRow(const std::string (&columns)[5], int quality) {
  guide::ReserveRequest r;
  for (char c : columns[0])
    if (c != '/') r.date += c;
  r.startMinute = MinutesOf(columns[1]);
  r.endMinute = MinutesOf(columns[2]);
  r.channelName = columns[3];
  r.title = columns[4];
  r.qualityIndex = quality;
  return r;
}

// Takes the first selected row of the search page, whether or not it is ticked. With no row
// selected the dialog opens without a request.
void CProgramWnd::ReserveSelectedListItem() {
  if (m_EpgMode != 1 || !m_pReservedList || !results_) return;
  CListCtrl& list = results_->m_List;
  const int row = list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    m_pReservedList->OpenReserveDialog(nullptr, nullptr, this);
    return;
  }
  std::string columns[5];
  for (int c = 0; c < 5; ++c) columns[c] = list.GetItemText(row, c);
  const guide::ReserveRequest r = RequestFromSearchRow(columns, QualitySetting());
  m_pReservedList->OpenReserveDialog(&r, nullptr, this);
}

void CProgramWnd::OnSize(UINT type, int cx, int cy) {
  // The base class handles the new size first, as Relayout measures a splitter inside the frame.
  CFrameWnd::OnSize(type, cx, cy);
  Relayout();
}

BOOL CProgramWnd::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, brush_);
  // TRUE says the background is done, so the default erasing does not paint over it.
  return TRUE;
}

void CProgramWnd::OnDestroy() {
  // The grid's selection is kept for the next start; the page too.
  KeepGridSelection();
  settings::WriteUserDword(settings::kSection, "m_EpgMode", DWORD(m_EpgMode));
  // The worker writes to members of this object, so it has to be finished before the frame goes
  // away.
  if (matcher_.joinable()) matcher_.join();
  if (library_) library_->SaveState();
  CFrameWnd::OnDestroy();
}

LRESULT CProgramWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP_RELAYOUT) {
    Relayout();
    return 0;
  }
  // The answer goes back through the list's hook: 0 for a refresh not taken up, 1 for one started
  // on the worker or done at once when no worker could start.
  if (msg == WM_APP_REFRESH_RESERVATIONS) {
    if (refreshing_ || !m_pReservedList) return 0;
    if (!StartAutoMatch()) RefreshReservations();
    return 1;
  }
  if (msg == WM_APP_AUTO_MATCHED) {
    // Runs on the window's thread, so the worker's result is registered in the book here and not
    // from the worker.
    OnAutoMatched();
    return 0;
  }
  return CFrameWnd::WindowProc(msg, wp, lp);
}

// False when the library view was not created.
bool CProgramWnd::StartSlideShow() {
  if (!library_) return false;
  library_->ShowImageCategory();
  return true;
}

