/*
 * Ties documents, views and frames together, with scrolling, form and split views on top.
 * CSingleDocTemplate::OpenDocumentFile makes the document and the frame; the frame's OnCreate
 * makes the view from the context LoadFrame left in creating_; then the document is reset and its
 * views get OnInitialUpdate. Commands go from the active view to its document, then to the frame
 * and the application. Views made here and the template's frame are owned by the Adopted map, so
 * other pointers to them do not own.
 */
#include "platform/framework/doc_view.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/controls/theme.h"
#include "platform/framework/app.h"
#include "platform/framework/templates.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)
IMPLEMENT_DYNAMIC(CView, CObject)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CView)
IMPLEMENT_DYNCREATE(CFrameWnd, CObject)

namespace fw {

namespace {
// Guards the Adopted map.
std::mutex gMu;
std::map<CWnd*, std::unique_ptr<CWnd>>& Adopted() {
  static std::map<CWnd*, std::unique_ptr<CWnd>> map;
  return map;
}
constexpr const char* kFrameClass = "TarvoFrame";
constexpr const char* kViewClass = "TarvoView";

void RegisterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterFrameworkClasses();
    for (const char* name : {kFrameClass, kViewClass}) {
      WNDCLASS wc;
      wc.style = CS_DBLCLKS;
      wc.hCursor = IDC_ARROW;
      wc.lpszClassName = name;
      RegisterClass(&wc);
    }
  });
}
}  // namespace

void AdoptWindow(std::unique_ptr<CWnd> w) {
  std::lock_guard lock(gMu);
  CWnd* raw = w.get();
  Adopted()[raw] = std::move(w);
}

void ReleaseAdopted(CWnd* w) {
  // Declared before the lock, so it is destroyed after the lock is released. A window's destructor
  // may then adopt or release other windows without deadlocking on this mutex, which is not
  // recursive.
  std::unique_ptr<CWnd> gone;
  std::lock_guard lock(gMu);
  auto it = Adopted().find(w);
  if (it != Adopted().end()) {
    gone = std::move(it->second);
    Adopted().erase(it);
  }
}

CView* CreateView(CCreateContext* context, CWnd* parent, UINT id, const RECT& r) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  RegisterClasses();
  std::unique_ptr<CView> view = CreateAs<CView>(context->m_pNewViewClass);
  if (!view) return nullptr;
  CView* raw = view.get();
  // The document is attached before the window exists, so that handlers running inside CreateEx
  // already find it through the view.
  if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(raw);
  Adopt(std::move(view));
  if (!raw->CreateEx(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id)) {
    if (context->m_pCurrentDoc) context->m_pCurrentDoc->RemoveView(raw);
    ReleaseAdopted(raw);
    return nullptr;
  }
  return raw;
}

}  // namespace fw

// --- document ---------------------------------------------------------------------------------

BOOL CDocument::OnNewDocument() {
  // The contents go first and the flag is cleared after, so a DeleteContents that marks the
  // document modified does not leave it so.
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Runs over a copy because OnUpdate may add or remove views, which would invalidate iterators
  // into views_. A null sender means that every view is told.
  for (CView* v : std::vector<CView*>(views_))
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

// Sets both sides of the link, the list here and the view's document_; RemoveView undoes both, and
// does no harm to the list when the view is not in it.
void CDocument::AddView(CView* view) {
  views_.push_back(view);
  view->document_ = this;
}

void CDocument::RemoveView(CView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  view->document_ = nullptr;
}

// --- views ------------------------------------------------------------------------------------

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPaint() {
  CPaintDC dc(this);
  // Runs before OnDraw so that a scrolling view can shift the origin and OnDraw can work in
  // document coordinates.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnDestroy() {
  // Detaches the view, so that later UpdateAllViews calls do not reach a destroyed window.
  if (document_) document_->RemoveView(this);
  Default();
}

// The view's own handlers come first; the document gets only what they left.
BOOL CView::OnCmdMsg(UINT id, int code) {
  if (CWnd::OnCmdMsg(id, code)) return TRUE;
  return document_ && document_->OnCmdMsg(id, code);
}

CScrollView::CScrollView() { MapMessage(WM_MOUSEWHEEL, &CScrollView::OnMouseWheel); }

LRESULT CScrollView::OnMouseWheel(WPARAM wp, LPARAM) {
  CRect c;
  GetClientRect(&c);
  // The wheel scrolls down the page when the content is too high, and sideways only when the
  // height fits but the width does not. When both fit, the message gets its default handling.
  const bool down = total_.cy > c.Height(), across = !down && total_.cx > c.Width();
  if (!down && !across) return Default();
  const int lines = plat::ui::WheelLines(wheelCarry_, wp);
  // A turn too small for a whole line is still taken; wheelCarry_ is kept in the view between
  // messages.
  if (lines == 0) return 0;
  if (down) {
    const int line = line_.cy ? line_.cy : std::max(1, c.Height() / 10);
    // Positive `lines` move towards the top. From y = 30, three lines of 20 give -30, which is
    // clamped to 0 before the cast, since UINT cannot hold a negative position.
    OnVScroll(SB_THUMBPOSITION, UINT(Clamped({pos_.x, pos_.y - lines * line}).y), nullptr);
  } else {
    const int line = line_.cx ? line_.cx : std::max(1, c.Width() / 10);
    OnHScroll(SB_THUMBPOSITION, UINT(Clamped({pos_.x - lines * line, pos_.y}).x), nullptr);
  }
  return 0;
}

// The last valid position is the total less the client size: 1000 high in a client of 300 gives
// 700. Content smaller than the client gives 0, so it stays at the origin.
CPoint CScrollView::Clamped(POINT p) const {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  int maxX = std::max(0, int(total_.cx) - client.Width());
  int maxY = std::max(0, int(total_.cy) - client.Height());
  return {std::clamp(int(p.x), 0, maxX), std::clamp(int(p.y), 0, maxY)};
}

// May be called before the window exists: the sizes are stored and the bars wait for a later
// UpdateBars. The mapping mode is ignored.
void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line) {
  total_ = total;
  page_ = page;
  line_ = line;
  // A smaller total can leave the old position past the new end.
  pos_ = Clamped(pos_);
  UpdateBars();
  if (m_hWnd) Invalidate();
}

void CScrollView::ScrollToPosition(POINT p) {
  CPoint to = Clamped(p);
  // The comparison comes after clamping, so scrolling further at either end causes no repaint.
  if (to.x == pos_.x && to.y == pos_.y) return;
  pos_ = to;
  UpdateBars();
  Invalidate();
}

void CScrollView::ShowScrollBars(BOOL show) {
  bars_ = show;
  UpdateBars();
}

void CScrollView::UpdateBars() {
  if (!m_hWnd) return;
  // Hiding the bars does not stop scrolling: the wheel and ScrollToPosition still move the
  // content.
  if (!bars_) {
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    return;
  }
  // The window layer shows a bar while its page is less than the total and sizes the
  // client again (WM_SIZE comes back here with the smaller page).
  CRect c;
  GetClientRect(&c);
  const std::pair<int, int> axes[] = {{SB_HORZ, 0}, {SB_VERT, 1}};
  for (auto [bar, vertical] : axes) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive, hence the - 1. A total of 1000 gives nMax 999, and with a page of
    // 300 the thumb stops at 999 - 300 + 1 = 700, the same limit as in Clamped.
    si.nMax = (vertical ? total_.cy : total_.cx) - 1;
    si.nPage = UINT(std::max(0, int(vertical ? c.Height() : c.Width())));
    si.nPos = vertical ? pos_.y : pos_.x;
    ::SetScrollInfo(m_hWnd, bar, &si, TRUE);
  }
}

// The origin moves against the scroll position: at pos_.y = 700 document row 700 is drawn on
// client row 0.
void CScrollView::OnPrepareDC(CDC* dc) { SetViewportOrgEx(dc->m_hDC, -pos_.x, -pos_.y, nullptr); }

void CScrollView::OnSize(UINT, int, int) {
  // A larger client lowers the limit: with a total of 1000, growing from 300 to 500 moves a
  // position of 700 back to 500.
  pos_ = Clamped(pos_);
  UpdateBars();
}

namespace {
// The new position along one axis for a scroll code.
int Scrolled(int pos, UINT code, UINT thumb, int page, int line, int total) {
  // The result may lie outside the range: SB_LINEUP can go below 0 and SB_BOTTOM answers the whole
  // total. ScrollToPosition clamps it.
  switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return int(thumb);
    case SB_TOP: return 0;
    case SB_BOTTOM: return total;
    default: return pos;
  }
}
}  // namespace

void CScrollView::OnHScroll(UINT code, UINT pos, CWnd*) {
  CRect c;
  GetClientRect(&c);
  // Sizes left at 0 get defaults from the client: for a width of 305, a page is 305 / 10 * 9 = 270
  // in whole numbers and a line is 30. A line is at least 1, so a very narrow view still moves.
  int page = page_.cx ? page_.cx : c.Width() / 10 * 9, line = line_.cx ? line_.cx : std::max(1, c.Width() / 10);
  ScrollToPosition({Scrolled(pos_.x, code, pos, page, line, total_.cx), pos_.y});
}

void CScrollView::OnVScroll(UINT code, UINT pos, CWnd*) {
  CRect c;
  GetClientRect(&c);
  int page = page_.cy ? page_.cy : c.Height() / 10 * 9, line = line_.cy ? line_.cy : std::max(1, c.Height() / 10);
  ScrollToPosition({pos_.x, Scrolled(pos_.y, code, pos, page, line, total_.cy)});
}

int CFormView::OnCreate(CREATESTRUCT* cs) {
  // The base runs first; then the template's controls become direct children of the view. An id
  // without a template leaves the form empty and is not an error.
  int r = CView::OnCreate(cs);
  if (const fw::DialogTemplate* t = fw::FindDialogTemplate(m_nIDTemplate))
    fw::CreateTemplateControls(m_hWnd, *t, {0, 0});
  return r;
}

BOOL CFormView::OnEraseBkgnd(CDC* dc) {
  CRect c;
  GetClientRect(&c);
  ctl::theme::Fill(dc->m_hDC, c, ctl::theme::kFace);
  // TRUE tells the system that the background is done.
  return TRUE;
}

// --- frame ------------------------------------------------------------------------------------

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context, const RECT& r) {
  fw::RegisterClasses();
  // Before the window is made, so that OnCreate may take the menu away.
  if (!m_hAccelTable) m_hAccelTable = fw::LoadAccelerators(nullptr, resourceId);
  // m_hMenuDefault keeps the loaded menu while menu_ is the current one, which SetMenu may change.
  // Handles set before LoadFrame are kept.
  if (!m_hMenuDefault) menu_ = m_hMenuDefault = fw::LoadMenu(nullptr, resourceId);
  RECT area = r;
  // An empty rectangle means the whole screen.
  if (area.right <= area.left || area.bottom <= area.top)
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // OnCreate runs inside CreateEx and picks the context up from here. It is cleared afterwards
  // because the context belongs to the caller and may be a local variable there.
  creating_ = context;
  BOOL ok = CreateEx(0, fw::kFrameClass, AfxGetApp() ? AfxGetApp()->m_pszAppName : "", style | WS_CLIPCHILDREN, area,
                     parent, 0);
  creating_ = nullptr;
  return ok;
}

CFrameWnd::CFrameWnd() { MapMessage(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM id, LPARAM text) {
  // A text pointer wins; only without one is the id looked up as a string resource.
  SetMessageText(text ? std::string(reinterpret_cast<const char*>(text)) : fw::LoadString(UINT(id)));
  return 0;
}

void CFrameWnd::SetMessageText(const std::string& text) {
  // The text is kept even when there is no status bar or it is hidden.
  messageText_ = text;
  HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
  if (bar && ::IsWindowVisible(bar)) ::SetWindowText(bar, text.c_str());
}

int CFrameWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // A client that cannot be made answers -1, which fails the creation of the whole frame.
  return OnCreateClient(cs, creating_) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
  // A frame without a view class is valid and simply has no view.
  if (!context || !context->m_pNewViewClass) return TRUE;
  CRect client;
  GetClientRect(&client);
  CView* view = fw::CreateView(context, this, AFX_IDW_PANE_FIRST, client);
  if (!view) return FALSE;
  SetActiveView(view);
  return TRUE;
}

void CFrameWnd::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::MoveWindow(pane, 0, 0, client.Width(), client.Height(), TRUE);
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  // Runs over a copy, as OnInitialUpdate may change the list. The views are set up before the
  // frame is shown.
  if (doc)
    for (CView* v : std::vector<CView*>(doc->Views())) v->OnInitialUpdate();
  if (makeVisible) {
    ShowWindow(SW_SHOW);
    ::SetActiveWindow(m_hWnd);
  }
}

CDocument* CFrameWnd::GetActiveDocument() const { return activeView_ ? activeView_->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT id, int code) {
  // The view passes the command on to its document, so both come before the frame and the
  // application. The first to take it ends the search.
  if (activeView_ && activeView_->OnCmdMsg(id, code)) return TRUE;
  if (CWnd::OnCmdMsg(id, code)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
  // Accelerators come before Tab handling, and only for keys sent to this frame or a window inside
  // it.
  if (key && m_hAccelTable && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) &&
      ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg))
    return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && TabToNextControl()) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

bool CFrameWnd::TabToNextControl() {
  // A TV is worked from a sofa: Tab walks every tab stop of the frame as one dialog would.
  // A frame inside another (a content frame) leaves it to the outer one, which holds it.
  if (GetStyle() & WS_CHILD) return false;
  HWND focus = ::GetFocus();
  if (!focus || (focus != m_hWnd && !::IsChild(m_hWnd, focus))) return false;
  // A control that wants Tab for itself keeps it.
  if (focus != m_hWnd && (::SendMessage(focus, WM_GETDLGCODE, VK_TAB, 0) & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
    return false;
  HWND next = GetNextTabStopInTree(m_hWnd, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
  if (!next) return false;
  ::SetFocus(next);
  return true;
}

BOOL CFrameWnd::SetMenu(HMENU menu) {
  if (!m_hWnd) return FALSE;
  // OnDestroy destroys the menu that is set at that time, so the caller must not destroy it as
  // well.
  menu_ = menu;
  return TRUE;
}

void CFrameWnd::OnDestroy() {
  // Both handles are the same unless SetMenu changed one; the test keeps a single menu from being
  // destroyed twice.
  if (menu_ != m_hMenuDefault) DestroyMenu(menu_);
  DestroyMenu(m_hMenuDefault);
  menu_ = m_hMenuDefault = nullptr;
  activeView_ = nullptr;
  CWinApp* app = AfxGetApp();
  // Only the application's main window ends the message loop; other frames just close.
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  Default();
}

// --- single-document template ----------------------------------------------------------------

CSingleDocTemplate::~CSingleDocTemplate() {
  if (CFrameWnd* f = GetFrame()) f->DestroyWindow();
}

CFrameWnd* CSingleDocTemplate::GetFrame() const {
  // The frame deletes itself after its window's last message; ask the window, not the object.
  if (!frame_ || !::IsWindow(frameWnd_) || CWnd::FromHandlePermanent(frameWnd_) != frame_) return nullptr;
  return frame_;
}

std::unique_ptr<CDocument> CSingleDocTemplate::CreateNewDocument() { return CreateAs<CDocument>(docClass_); }

CDocument* CSingleDocTemplate::OpenDocumentFile(const char*, BOOL makeVisible) {
  // The document is made once and reused. If its frame was closed meanwhile, the next call makes a
  // new frame for the same document.
  if (!doc_) {
    doc_ = CreateNewDocument();
    if (!doc_) return nullptr;
    doc_->template_ = this;
  }
  if (!GetFrame()) {
    std::unique_ptr<CFrameWnd> frame = CreateAs<CFrameWnd>(frameClass_);
    if (!frame) return nullptr;
    CCreateContext context{viewClass_, doc_.get(), this};
    // The Adopted map owns the frame from here on; frame_ only points to it, and GetFrame checks
    // it against frameWnd_ before use.
    frame_ = fw::Adopt(std::move(frame));
    if (!frame_->LoadFrame(m_nIDResource, WS_POPUP, nullptr, &context)) {
      frame_ = nullptr;
      return nullptr;
    }
    frameWnd_ = frame_->m_hWnd;
  }
  // Runs after the views exist and before their OnInitialUpdate, so they start from the fresh
  // contents. A failure answers null but leaves the frame in place.
  if (!doc_->OnNewDocument()) return nullptr;
  CWinApp* app = AfxGetApp();
  if (app && !app->m_pMainWnd) app->m_pMainWnd = frame_;
  frame_->InitialUpdateFrame(doc_.get(), makeVisible);
  return doc_.get();
}

// --- splitter ---------------------------------------------------------------------------------

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
  if (rows < 1 || cols < 1 || rows > 16 || cols > 16) return FALSE;
  fw::RegisterClasses();
  // Filled before CreateEx, because a WM_SIZE during creation leads to RecalcLayout, which reads
  // them.
  rows_.assign(std::size_t(rows), {});
  cols_.assign(std::size_t(cols), {});
  CRect client;
  parent->GetClientRect(&client);
  return CreateEx(0, fw::kViewClass, "", style | WS_CLIPCHILDREN, client, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initial, CCreateContext* context) {
  if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount()) return FALSE;
  // A row's height and a column's width are shared by their panes, so the pane made last decides
  // them. The minimum stays as it was.
  rows_[row].ideal = initial.cy;
  cols_[col].ideal = initial.cx;
  // Works on a copy, so the caller's context keeps its own view class while the document is passed
  // on.
  CCreateContext c = context ? *context : CCreateContext{};
  c.m_pNewViewClass = viewClass;
  if (!fw::CreateView(&c, this, UINT(IdFromRowCol(row, col)), CRect(0, 0, initial.cx, initial.cy))) return FALSE;
  RecalcLayout();
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  // Takes effect at the next RecalcLayout.
  if (row >= 0 && row < GetRowCount()) rows_[row] = {ideal, minimum};
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (col >= 0 && col < GetColumnCount()) cols_[col] = {ideal, minimum};
}

// The last pane takes what remains, whatever its own ideal and minimum. With total 800, gap 6 and
// a first ideal of 200, 794 is shared out as 200 and 594; with a first minimum of 250 it becomes 0
// and 794. `infos` must not be empty.
std::vector<int> CSplitterWnd::Layout(const std::vector<Info>& infos, int total, int gap) {
  std::vector<int> sizes(infos.size());
  int left = total - gap * (int(infos.size()) - 1);
  for (std::size_t i = 0; i + 1 < infos.size(); ++i) {
    // A pane smaller than its minimum is hidden (size 0), as the other platform does.
    int s = std::clamp(infos[i].ideal, 0, std::max(0, left));
    if (s < infos[i].minimum) s = 0;
    sizes[i] = s;
    left -= s;
  }
  sizes.back() = std::max(0, left);
  return sizes;
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd || rows_.empty()) return;
  CRect client;
  GetClientRect(&client);
  auto heights = Layout(rows_, client.Height(), m_cySplitter);
  auto widths = Layout(cols_, client.Width(), m_cxSplitter);
  int y = 0;
  // The step adds the height of the current row before r moves on, so the order of the two
  // expressions matters.
  for (int r = 0; r < GetRowCount(); y += heights[r] + m_cySplitter, ++r) {
    int x = 0;
    for (int c = 0; c < GetColumnCount(); x += widths[c] + m_cxSplitter, ++c)
      if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(r, c))) ::MoveWindow(pane, x, y, widths[c], heights[r], TRUE);
  }
  Invalidate();
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType, const RECT& r) {
  ctl::theme::Fill(dc->m_hDC, r, ctl::theme::kHeader);
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Everything the panes leave uncovered is bar.
  OnDrawSplitter(&dc, splitBar, client);
}
