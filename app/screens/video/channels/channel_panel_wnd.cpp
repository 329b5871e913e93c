/*
 * Fills one window with either of two contents: a stack of panels built from the channel table, or
 * the list control borrowed from the list page when there are no panels. The check timer switches
 * between them as the table loads or unloads; the width timer runs only while a list is borrowed.
 * The list still belongs to its page, so its place, column widths and header are restored on
 * return. It has to go back before this window is gone, since Windows destroys children along with
 * their parent.
 */
#include "app/screens/video/channels/channel_panel_wnd.h"

#include "app/screens/guide/model/epg_table.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/common/kit/lists/list_panel_dlg.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/screens/video/channels/channel_host.h"
#include "app/screens/guide/model/guide_names.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "TarvoChannelPanel";

bool TableLoaded() {
  const chtable::CChannelTable* table = video::ChannelHost().ChannelTable();
  return table && table->loaded;
}

std::vector<DWORD> ColumnWidths(CPanelListCtrl& list) {
  std::vector<DWORD> widths;
  const int columns = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetItemCount() : 0;
  for (int i = 0; i < columns; ++i) widths.push_back(DWORD(list.GetColumnWidth(i)));
  return widths;
}
}  // namespace

CChannelPanelWnd::CChannelPanelWnd() {
  COLORREF colours[5] = {RGB(255, 255, 255), 0, 0, 0, 0};
  kit::GetListColors(colours);
  background_.CreateSolidBrush(colours[0]);
}

CChannelPanelWnd::~CChannelPanelWnd() = default;

BOOL CChannelPanelWnd::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName);
  // Clipping the children keeps the background fill from painting over the panels or the borrowed
  // list.
  return CreateEx(0, kClassName, "", (style & 0x3D30FFFF) | WS_CHILD | WS_CLIPCHILDREN, r, parent, id);
}

BOOL CChannelPanelWnd::OnEraseBkgnd(CDC* dc) {
  RECT r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

int CChannelPanelWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (TableLoaded()) BuildPanels();
  // Panels can be missing even with a loaded table, as in a screen mode other than 0 or 1, so the
  // test is on the panels and not on the table.
  if (panels_.empty()) BorrowList();
  SetTimer(kCheckTimer, kCheckPeriod);
  return 0;
}

void CChannelPanelWnd::BuildPanels() {
  const video::CChannelHost& host = video::ChannelHost();
  const int mode = host.ScreenMode();
  if (mode != 0 && mode != 1) return;
  const chtable::CChannelTable* table = host.ChannelTable();
  if (!table) return;
  std::map<int, std::string> names;
  if (const CTarvoEPGDoc* doc = host.GuideDocument())
    names = video::GuideNameTable(guide::GuideChannelNames(doc->m_EpgTable));
  for (const chtable::ChannelTableEntry& e : table->Entries()) {
    // A copy takes the guide name, so the shared table keeps its own.
    chtable::ChannelTableEntry copy = e;
    copy.name = video::GuideNameOr(names, e.number, e.name);
    auto panel = std::make_unique<CChannelPanel>();
    // Entry and title are set before the window exists, so its first paint already has them.
    panel->AssignEntry(copy);
    panel->Create(this, UINT(copy.number));
    panels_.insert(panels_.begin(), std::move(panel));  // the last entry on top
  }
}

void CChannelPanelWnd::DestroyPanels() {
  // Windows are destroyed while the objects that handle their messages are still there.
  for (auto& p : panels_)
    if (p->m_hWnd) p->DestroyWindow();
  panels_.clear();
}

void CChannelPanelWnd::BorrowList() {
  if (list_) return;
  CListPanelDlg* page = video::ChannelHost().ListPageForMode();
  CPanelListCtrl* list = page && page->m_hWnd ? page->GetList() : nullptr;
  if (!list || !list->m_hWnd) return;
  // Widths and place are read before the list changes parent and is fitted; afterwards the page's
  // values could no longer be read from it.
  widths_ = ColumnWidths(*list);
  list->GetWindowRect(&place_);
  page->ScreenToClient(&place_);
  list->ModifyStyle(0, LVS_NOCOLUMNHEADER);
  ::SetParent(list->m_hWnd, m_hWnd);
  list_ = list;
  page_ = page;
  // The handles are kept beside the pointers so that LenderAlive can ask Windows about them before
  // it follows either pointer.
  listWnd_ = list->m_hWnd;
  pageWnd_ = page->m_hWnd;
  SetTimer(kWidthTimer, kWidthPeriod);
  FitList();
}

bool CChannelPanelWnd::LenderAlive() const {
  // The page's window outlives neither the page nor its list object; the list object is the
  // page's only while its window is the one borrowed.
  return list_ && ::IsWindow(pageWnd_) && ::IsWindow(listWnd_) && page_->m_hWnd == pageWnd_ &&
         page_->GetList() == list_ && list_->m_hWnd == listWnd_;
}

void CChannelPanelWnd::ReturnList() {
  if (!list_) return;
  KillTimer(kWidthTimer);
  // Judged before the members are cleared, since LenderAlive reads them. They are cleared even
  // when the lender is gone, so no later call follows a dead pointer.
  const bool alive = LenderAlive();
  CPanelListCtrl* list = list_;
  CListPanelDlg* page = page_;
  list_ = nullptr;
  page_ = nullptr;
  listWnd_ = pageWnd_ = nullptr;
  // Back to the page it came from, whatever the screen mode is now.
  if (!alive) return;
  ::SetParent(list->m_hWnd, page->m_hWnd);
  // The saved place is in the page's client coordinates, so the move has to follow the change of
  // parent.
  list->MoveWindow(place_, TRUE);
  for (std::size_t i = 0; i < widths_.size(); ++i) list->SetColumnWidth(int(i), int(widths_[i] & 0xFFFF));
  list->ModifyStyle(LVS_NOCOLUMNHEADER, 0);
}

void CChannelPanelWnd::FitList() {
  if (!list_ || !LenderAlive()) return;
  CRect client;
  GetClientRect(&client);
  list_->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  CRect inside;
  list_->GetClientRect(&inside);
  // The first column takes the whole inner width and the others none, which leaves only the
  // channel names in view.
  for (std::size_t i = 0; i < widths_.size(); ++i) list_->SetColumnWidth(int(i), i == 0 ? inside.Width() & 0xFFFF : 0);
}

void CChannelPanelWnd::KeepWidths() {
  if (!list_ || !LenderAlive()) return;
  const std::vector<DWORD> now = ColumnWidths(*list_);
  // With a different number of columns the saved widths no longer match by index, so the present
  // ones replace them all.
  if (now.size() != widths_.size()) {
    widths_ = now;
  } else {
    // A column not as fitting left it was set by the page meanwhile: that width is the one it
    // gets back (the others keep theirs, so no fitted width goes back).
    CRect inside;
    list_->GetClientRect(&inside);
    const DWORD w = DWORD(inside.Width());
    for (std::size_t i = 0; i < now.size(); ++i) {
      // With an inner width of 200 and a scroll bar of 17, a first column of 200 or 217 counts as
      // fitted, the larger value allowing for a scroll bar that appeared since. A width of 150 was
      // set by the page and is saved.
      const bool fitted = i == 0 ? now[0] == w || now[0] == w + DWORD(::GetSystemMetrics(SM_CXVSCROLL)) : now[i] == 0;
      if (!fitted) widths_[i] = now[i];
    }
  }
  FitList();
}

void CChannelPanelWnd::LayOutPanels() {
  CRect client;
  GetClientRect(&client);
  const int cy = client.Height();
  if (cy <= 0 || panels_.empty()) return;
  // Whole pixels only: 5 panels in a height of 203 get 40 each, and the last 3 pixels show the
  // background.
  const int h = cy / int(panels_.size());
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (panels_[i]->m_hWnd) panels_[i]->MoveWindow(CRect(0, int(i) * h, client.Width(), int(i) * h + h), TRUE);
}

void CChannelPanelWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cy <= 0) return;
  if (!panels_.empty()) {
    LayOutPanels();
  } else {
    FitList();
  }
}

void CChannelPanelWnd::OnDestroy() {
  CWnd::OnDestroy();
  KillTimer(kCheckTimer);
  if (panels_.empty()) {
    ReturnList();
  } else {
    DestroyPanels();
  }
}

void CChannelPanelWnd::Check() {
  if (TableLoaded()) {
    if (panels_.empty()) {
      BuildPanels();
      // Made now, not at a size change: placed at once.
      LayOutPanels();
    }
    // Tested again because BuildPanels adds nothing in other screen modes or for an empty table; a
    // borrowed list then stays.
    if (!panels_.empty()) {
      // Does nothing when no list is borrowed, so it can run at each check.
      ReturnList();
      for (auto& p : panels_) p->Refresh();
    }
  } else if (!panels_.empty()) {
    // The panels go first, so the list comes into an empty window; BorrowList fits it to the
    // client area itself.
    DestroyPanels();
    BorrowList();
  }
}

void CChannelPanelWnd::OnTimer(UINT_PTR id) {
  if (id == kCheckTimer) Check();
  // KillTimer does not remove a timer message already queued, and Check may just have returned the
  // list, so list_ is tested here.
  if (id == kWidthTimer && list_) KeepWidths();
  CWnd::OnTimer(id);
}
