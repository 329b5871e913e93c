/*
 * Shows the contents of one catalogue node as a grid of item windows that fills column by column
 * and scrolls sideways. StartLoad only notes what to load; LoadStep then adds items in batches
 * from a timer, while a worker fetches their pictures and posts a message when some are ready.
 * Layout derives the rows, the scroll limit and each item's place from the client size and m_Pos,
 * so changes to the items or the size end in it. Items report clicks through WM_LIBRARY_ITEM; the
 * grid records the item in m_Current and passes the message to its parent.
 */
#include "app/screens/library/views/library_contents_wnd.h"

#include <algorithm>
#include <utility>

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/home/panel/fen_panel.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "Library Contents Window";
constexpr std::int32_t kContentNodeKind = 101;
}  // namespace

// At least 1 even in a very low window, because ItemRect and ScrollLimit divide by it.
int CLibraryContentsWnd::Rows(int clientHeight) { return std::max(1, (clientHeight - kTop) / kRowStep); }

// Items run down a column before the next begins: with 3 rows, index 7 is column 2, row 1. Odd
// rows are shifted right by kRowStep, which staggers the grid. The result is in client coordinates
// and goes negative for items scrolled out to the left.
CRect CLibraryContentsWnd::ItemRect(int index, int rows, int scrollPos) {
  const int column = index / rows, row = index % rows;
  const int x = column * kColumnStep + (row % 2 ? kRowStep : 0) - kScrollStep * scrollPos;
  const int y = row * kRowStep + kTop;
  return CRect(x, y, x + kItemWidth, y + kItemHeight);
}

// The last position of the scroll bar, or -1 when everything fits and no bar is needed. Columns
// are rounded up: 7 items in 3 rows make (7 + 2) / 3 = 3. The added 1 makes the steps cover a
// remainder, so one pixel too many already gives a limit of 1.
int CLibraryContentsWnd::ScrollLimit(int count, int rows, int clientWidth) {
  const int width = (count + rows - 1) / rows * kColumnWidth;
  if (width <= clientWidth) return -1;
  return (width - clientWidth) / kScrollStep + 1;
}

CLibraryContentsWnd::CLibraryContentsWnd() {
  const shell::SkinFunctions& skin = shell::BoundSkin();
  COLORREF c1 = RGB(255, 255, 255), c2 = c1, c3 = c1;
  if (skin.pfnGetTarvoColorForContent) skin.pfnGetTarvoColorForContent(nullptr, &c1, &c2, &c3);
  // Only the third of the skin's colours is used; it stays white when the skin has no colour
  // function.
  m_Back = c3;
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_UpLine, "FEN_ITEM_UPLINE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_LeftLine, "FEN_ITEM_LEFTLINE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_Corner011, "FEN_ITEM_TOPLEFT011_LINE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_Corner010, "FEN_ITEM_TOPLEFT010_LINE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_Corner110, "FEN_ITEM_TOPLEFT110_LINE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_Corner111, "FEN_ITEM_TOPLEFT111_LINE");
  MapMessage(WM_LIBRARY_ITEM, &CLibraryContentsWnd::OnItemMessage);
  MapMessage(WM_MOUSEWHEEL, &CLibraryContentsWnd::OnWheel);
  MapMessage(WM_LIBRARY_THUMBNAILS, &CLibraryContentsWnd::OnThumbnails);
}

CLibraryContentsWnd::~CLibraryContentsWnd() = default;

BOOL CLibraryContentsWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS);
  return CreateEx(0, kClassName, kClassName, WS_CHILD | WS_CLIPCHILDREN | WS_HSCROLL | WS_TABSTOP, r, parent, id);
}

int CLibraryContentsWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
  SetTimer(kRefreshTimer, kRefreshMs);
  return 0;
}

// The worker goes first, while the window its callback posts to still exists; Clear then destroys
// the items and stops a load that is still running.
void CLibraryContentsWnd::OnDestroy() {
  KillTimer(kRefreshTimer);
  m_Worker.reset();  // joined: nothing posts to this window any more
  Clear();
  CWnd::OnDestroy();
}

void CLibraryContentsWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Layout();
}

// Answers the items present now, not those to come. While a load is running or done, a call
// without reset changes nothing, even for another node.
int CLibraryContentsWnd::StartLoad(catalogue::CLibraryCatalog* catalog, std::int32_t nodeId, BOOL reset,
                                   const std::string& defaultPicture) {
  if (reset) Clear();
  if (m_Filled) return GetCount();
  if (!m_Loading) {
    m_Catalog = catalog;
    m_NodeId = nodeId;
    m_DefaultPicture = defaultPicture;
    m_FirstTick = TRUE;
    m_Loading = TRUE;
    if (m_hWnd) SetTimer(kLoadTimer, kLoadMs);
  }
  return GetCount();
}

// Also ends a running load, so no later tick adds items of the old node. m_Pending is left alone:
// a key given to SelectById before a reset is still looked for in the next load.
void CLibraryContentsWnd::Clear() {
  if (m_Loading && m_hWnd) KillTimer(kLoadTimer);
  if (m_Worker) m_Worker->Drop();
  m_Loading = FALSE;
  m_Current = -1;
  m_Children.clear();
  m_NextChild = 0;
  for (auto& item : m_Items)
    if (item->m_hWnd) item->DestroyWindow();
  m_Items.clear();
  m_Pos = 0;
  if (m_hWnd) {
    Layout();
    Invalidate(TRUE);
  }
  m_Filled = FALSE;
}

void CLibraryContentsWnd::OnTimer(UINT_PTR id) {
  if (id == kLoadTimer) {
    LoadStep();
    return;
  }
  if (id == kRefreshTimer) {
    // The days left change with the date.
    for (auto& item : m_Items)
      if (item->Entry().expiryDays > 0) item->Image().Invalidate(FALSE);
    return;
  }
  CWnd::OnTimer(id);
}

void CLibraryContentsWnd::LoadStep() {
  if (!m_Loading) return;
  // The first tick gathers just the ids of the children. Each one is read again when its turn
  // comes, as the catalogue may change between ticks. A node that is missing gives an empty list,
  // and the load ends with no items.
  if (m_FirstTick) {
    m_FirstTick = FALSE;
    m_FirstOfLoad = TRUE;
    m_Children.clear();
    m_NextChild = 0;
    catalogue::CCatalogNode node;
    if (m_Catalog && m_Catalog->NodeQuery().GetNode(m_NodeId, &node) && !node.name.empty()) {
      catalogue::CCatalogNode child;
      for (std::int32_t id = m_Catalog->NodeQuery().FindFirstChild(node.name, &child); id != -1;
           id = m_Catalog->NodeQuery().FindNextChild(&child))
        m_Children.push_back(child.id);
    }
  }
  // A batch per tick; children gone or not contents are passed over in the same tick.
  int added = 0;
  while (m_NextChild < m_Children.size() && added < m_Batch) {
    catalogue::CCatalogNode child;
    const std::int32_t id = m_Children[m_NextChild++];
    // A skipped child does not count towards the batch, so a run of them costs no extra ticks.
    if (!m_Catalog->NodeQuery().GetNode(id, &child) || child.kind != kContentNodeKind) continue;
    catalogue::CCatalogContent content;
    catalogue::CCatalogContentText text;
    catalogue::CatalogPartInfo part;
    if (!m_Catalog->GetContent(child.contentKey, &content, 1) ||
        !m_Catalog->GetContentPart(child.contentKey, &part, 1) ||
        !m_Catalog->GetContentText(child.contentKey, &text, 1))
      continue;
    catalogue::CLibraryContentInfo info;
    info.key = content.key;
    info.title = content.title;
    info.channel = content.channel;
    info.name = part.fileName;
    info.path = part.partFolder + "\\" + part.fileName;
    info.start = content.start;
    info.end = content.end;
    info.text2 = text.second;
    info.text3 = text.third;
    info.unwatched = content.unwatched;
    info.renewalMark = content.renewalMark;
    info.resume = content.resume;
    info.expiryDays = content.expiryDays;
    AddEntry(info, content.thumbnailFolder);
    ++added;
    // SelectById asked for this content before it was loaded. The key is cleared first so that it
    // is served once, and the flag 1 is the same that Enter sends to open an item.
    if (info.key == m_Pending) {
      m_Pending = -1;
      SelectIndex(GetCount() - 1);
      SendMessage(WM_LIBRARY_ITEM, WPARAM(m_Items.back()->m_hWnd), 1);
    }
  }
  if (m_NextChild < m_Children.size()) {
    Layout();
    return;
  }
  m_Loading = FALSE;
  m_Filled = TRUE;
  if (m_hWnd) KillTimer(kLoadTimer);
  if (GetSelectedIndex() < 0 && !m_Items.empty()) SelectIndex(0);
  Layout();
}

// Results are matched by key because items may have been removed or moved up since the request; a
// picture whose item is gone is dropped. When neither the worker nor the fallback has a picture,
// the item keeps what it shows.
void CLibraryContentsWnd::TakeThumbnails() {
  if (!m_Worker) return;
  for (libview::ThumbnailWorker::Result& r : m_Worker->Take()) {
    if (!r.ok && !FallbackThumbnail(&r.picture)) continue;
    for (auto& item : m_Items)
      if (item->Entry().key == r.key) {
        item->SetThumbnail(&r.picture);
        break;
      }
  }
}

void CLibraryContentsWnd::AskThumbnail(const catalogue::CLibraryContentInfo& info, const std::string& thumbnailFolder,
                                       bool fresh) {
  // The picture comes from the worker; the grid answers meanwhile.
  if (!m_Worker) {
    // The callback takes the window handle alone and posts, so the worker never touches the items
    // itself; they are changed on the window's own thread.
    const HWND self = m_hWnd;
    m_Worker = std::make_unique<libview::ThumbnailWorker>([self] { ::PostMessage(self, WM_LIBRARY_THUMBNAILS, 0, 0); });
  }
  std::string defaultPicture, program;
  if (!m_DefaultPicture.empty() && settings::GetProgramFolder(program))
    defaultPicture = plat::fs::JoinPath(plat::fs::JoinPath(program, "DefaultThumbnail"), m_DefaultPicture);
  libview::ThumbnailWorker::Job job{info.key, info.path,
                                    thumbnailFolder.empty() ? std::string()
                                                            : libview::CacheFilePath(thumbnailFolder, info.name, info.key),
                                    defaultPicture};
  job.fresh = fresh;
  job.bitmaps = m_BitmapPictures != FALSE;
  // Marks just one job per load: the flag set on the first tick is cleared as it is read.
  job.firstOfLoad = std::exchange(m_FirstOfLoad, FALSE) != FALSE;
  m_Worker->Add(std::move(job));
}

BOOL CLibraryContentsWnd::AddEntry(const catalogue::CLibraryContentInfo& info, const std::string& thumbnailFolder) {
  if (!m_hWnd) return FALSE;
  auto item = std::make_unique<CLibraryItemWnd>(m_ItemLook);
  item->SetGeometry(94, 94, 2);
  // The count before the item is added is the index it will have.
  const CRect place = ItemRect(GetCount(), m_Rows, m_Pos);
  if (!item->Create(place, this, UINT(info.key))) return FALSE;
  item->SetEntry(info);
  m_Items.push_back(std::move(item));
  AskThumbnail(info, thumbnailFolder, false);
  // While loading, the batch's end places the items and the bar.
  if (!m_Loading) Layout();
  // The first item to arrive becomes the selected one, so a grid with items has a selection from
  // the start.
  if (GetSelectedIndex() < 0) SelectIndex(0);
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LIBRARY_ITEM_LOADED, WPARAM(GetCount() - 1), LPARAM(GetDlgCtrlID()));
  return TRUE;
}

BOOL CLibraryContentsWnd::ReplaceEntry(const catalogue::CLibraryContentInfo& info) {
  for (auto& item : m_Items)
    if (item->Entry().key == info.key) {
      item->SetEntry(info);
      return TRUE;
    }
  return FALSE;
}

// Unlike ReplaceEntry, this also asks for a fresh picture and posts the parent the same message as
// for a newly added item.
BOOL CLibraryContentsWnd::RefreshThumbnail(const catalogue::CLibraryContentInfo& info,
                                           const std::string& thumbnailFolder) {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_Items[i]->Entry().key != info.key) continue;
    m_Items[i]->SetEntry(info);
    AskThumbnail(info, thumbnailFolder, true);
    Layout();
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_LIBRARY_ITEM_LOADED, WPARAM(i), LPARAM(GetDlgCtrlID()));
    return TRUE;
  }
  return FALSE;
}

void CLibraryContentsWnd::RemoveEntry(int index) {
  if (index < 0 || index >= GetCount()) return;
  // Noted before the item is destroyed, as its state cannot be asked afterwards.
  const bool wasSelected = m_Items[index]->IsSelected() || m_Current == index;
  m_Items[index]->DestroyWindow();
  m_Items.erase(m_Items.begin() + index);
  // Later items move up by one, so m_Current follows: at 5, removing index 2 makes it 4. If the
  // selected item itself goes, the first one is selected below, after Layout has placed the rest.
  if (m_Current > index) --m_Current;
  else if (m_Current == index) m_Current = -1;
  Layout();
  Invalidate(TRUE);
  if (wasSelected && !m_Items.empty()) SelectIndex(0);
}

// The pointer leads into the item itself: it is valid until that item is removed or the grid
// cleared, and ReplaceEntry changes what it shows. Null for an index out of range.
const catalogue::CLibraryContentInfo* CLibraryContentsWnd::GetEntry(int index) const {
  return index >= 0 && index < GetCount() ? &m_Items[index]->Entry() : nullptr;
}

const catalogue::CLibraryContentInfo* CLibraryContentsWnd::FindEntry(std::int32_t key) const {
  for (const auto& item : m_Items)
    if (item->Entry().key == key) return &item->Entry();
  return nullptr;
}

int CLibraryContentsWnd::GetSelectedIndex() const {
  if (m_Current >= 0 && m_Current < GetCount()) return m_Current;
  for (int i = 0; i < GetCount(); ++i)
    if (m_Items[i]->IsSelected()) return i;
  return -1;
}

const catalogue::CLibraryContentInfo* CLibraryContentsWnd::GetSelectedEntry() const {
  return GetEntry(GetSelectedIndex());
}

BOOL CLibraryContentsWnd::SelectIndex(int index) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_Items[index]->Select();  // reports back through OnItemMessage
  m_Current = index;
  EnsureVisible(index);
  return TRUE;
}

// A key not in the grid is remembered for LoadStep, and a later unknown key replaces it. A key
// that is found is selected and reported with flag 1 at once.
void CLibraryContentsWnd::SelectById(std::int32_t key) {
  for (int i = 0; i < GetCount(); ++i)
    if (m_Items[i]->Entry().key == key) {
      SelectIndex(i);
      SendMessage(WM_LIBRARY_ITEM, WPARAM(m_Items[i]->m_hWnd), 1);
      return;
    }
  m_Pending = key;
}

int CLibraryContentsWnd::IndexOfWindow(HWND h) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_Items[i]->m_hWnd == h) return i;
  return -1;
}

LRESULT CLibraryContentsWnd::OnItemMessage(WPARAM item, LPARAM flag) {
  const int index = IndexOfWindow(reinterpret_cast<HWND>(item));
  if (index < 0) return 0;
  // Set before the parent is told: SendMessage runs the parent's handler at once, and that may ask
  // for the selected entry.
  m_Current = index;
  EnsureVisible(index);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIBRARY_ITEM, WPARAM(flag), 0);
  return 0;
}

void CLibraryContentsWnd::EnsureVisible(int index) {
  if (index < 0 || index >= GetCount() || !m_hWnd || m_Limit < 0) return;
  CRect client;
  GetClientRect(&client);
  // Taken at scroll position 0, so the loops can try positions by subtracting whole steps. The
  // first goes back until the left edge shows, the second forward until the right edge does; an
  // item already in view leaves the position as it is.
  const CRect at = ItemRect(index, m_Rows, 0);
  int pos = m_Pos;
  while (pos > 0 && at.left - kScrollStep * pos < 0) --pos;
  while (pos < m_Limit && at.right - kScrollStep * pos > client.right) ++pos;
  if (pos != m_Pos) ScrollTo(pos);
}

void CLibraryContentsWnd::Layout(bool showCurrent) {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  m_Rows = Rows(client.Height());
  m_Limit = ScrollLimit(GetCount(), m_Rows, client.Width());
  if (m_Limit < 0) {
    m_Pos = 0;
    // Showing or hiding the bar changes the client height and so brings another OnSize and Layout;
    // it is therefore done only when the state differs.
    if (m_BarShown) ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    m_BarShown = FALSE;
  } else {
    m_Pos = std::min(m_Pos, m_Limit);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_Limit;
    // With a page of 1 the thumb can reach nMax itself; a larger page would stop it nPage - 1
    // short of m_Limit.
    si.nPage = 1;
    si.nPos = m_Pos;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    if (!m_BarShown) ::ShowScrollBar(m_hWnd, SB_HORZ, TRUE);
    m_BarShown = TRUE;
  }
  for (int i = 0; i < GetCount(); ++i) {
    const CRect want = ItemRect(i, m_Rows, m_Pos);
    CRect now;
    m_Items[i]->GetWindowRect(&now);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&now.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&now.right));
    if (!(now == want)) m_Items[i]->MoveWindow(want, FALSE);
  }
  Invalidate(TRUE);
  if (showCurrent && m_Current >= 0) EnsureVisible(m_Current);
}

// The inner max keeps the clamp's bounds in order when m_Limit is -1. Layout gets false, since
// bringing the current item into view would undo the scrolling whenever that item is outside.
void CLibraryContentsWnd::ScrollTo(int pos) {
  pos = std::clamp(pos, 0, std::max(0, m_Limit));
  if (pos == m_Pos) return;
  m_Pos = pos;
  Layout(false);
}

void CLibraryContentsWnd::OnHScroll(UINT code, UINT pos, CWnd*) {
  switch (code) {
    case SB_LINELEFT: ScrollTo(m_Pos - 1); break;
    case SB_LINERIGHT: ScrollTo(m_Pos + 1); break;
    case SB_PAGELEFT: ScrollTo(m_Pos - 4); break;
    case SB_PAGERIGHT: ScrollTo(m_Pos + 4); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(int(pos)); break;
    case SB_LEFT: ScrollTo(0); break;
    case SB_RIGHT: ScrollTo(m_Limit); break;
    default: break;
  }
}

LRESULT CLibraryContentsWnd::OnWheel(WPARAM wp, LPARAM) {
  // A notch towards the user goes on to later items, as the sideways grid reads.
  const int lines = plat::ui::WheelLines(m_WheelCarry, wp);
  if (lines) ScrollTo(m_Pos - lines);
  return 0;
}

// Left and right move by a whole column, which is m_Rows items: with 3 rows, right goes from 4 to
// 7, or to 5 if there are only 6 items. Without a selection the start is -1, so down selects the
// first item.
void CLibraryContentsWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  // The arrows move the selection through the grid; Enter opens the selected item.
  const int at = GetSelectedIndex();
  int to = at;
  switch (vk) {
    case VK_UP: to = at - 1; break;
    case VK_DOWN: to = at + 1; break;
    case VK_LEFT: to = at - m_Rows; break;
    case VK_RIGHT: to = at + m_Rows; break;
    case VK_RETURN:
      if (at >= 0) SendMessage(WM_LIBRARY_ITEM, WPARAM(m_Items[at]->m_hWnd), 1);
      return;
    default: CWnd::OnKeyDown(vk, repeat, flags); return;
  }
  if (GetCount() > 0) SelectIndex(std::clamp(to, 0, GetCount() - 1));
}

// Gives the grid the keyboard, so the arrow keys work after a click between the items.
void CLibraryContentsWnd::OnLButtonDown(UINT, CPoint) { SetFocus(); }

void CLibraryContentsWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, m_Back);
  // The frame lines under and beside every item, from the design's line pieces at their own
  // sizes: the up line and corner 011 along the bottom, corner 010 at the bottom right, the
  // left line and corner 110 down the right side, corner 111 where rows meet.
  const auto size = [](const CBitmap& b) {
    BITMAP bm{};
    return b.m_hObject && b.GetBitmap(&bm) ? CSize(bm.bmWidth, bm.bmHeight) : CSize(0, 0);
  };
  const auto piece = [&](const CBitmap& b, int fromX, int fromY, int x, int y, int w, int h) {
    if (!b.m_hObject || w <= 0 || h <= 0) return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    const HGDIOBJ old = mem.SelectObject(b.m_hObject);
    dc.BitBlt(x, y, w, h, &mem, fromX, fromY, SRCCOPY);
    // The bitmap must leave the memory DC again, as it can be selected into only one DC at a time
    // and is drawn again for the next item.
    mem.SelectObject(old);
  };
  const CSize up = size(m_UpLine), left = size(m_LeftLine), c011 = size(m_Corner011), c010 = size(m_Corner010),
              c110 = size(m_Corner110), c111 = size(m_Corner111);
  for (int i = 0; i < GetCount(); ++i) {
    const CRect r = ItemRect(i, m_Rows, m_Pos);
    if (r.right + left.cx < 0 || r.left > client.right) continue;
    const int row = i % m_Rows, column = i / m_Rows;
    int x = r.left;
    piece(m_UpLine, 0, 0, x, r.bottom, std::min<int>(up.cx, r.Width()), up.cy);
    x += std::min<int>(up.cx, r.Width());
    const int again = std::min<int>(up.cx - c011.cx, r.right - x);
    piece(m_UpLine, c011.cx, 0, x, r.bottom, again, up.cy);
    x += std::max(0, again);
    const int corner = std::min<int>(c011.cx, r.right - x);
    piece(m_Corner011, 0, 0, x, r.bottom, corner, c011.cy);
    x += std::max(0, corner);
    piece(m_Corner011, 0, 0, x, r.bottom, r.right - x, c011.cy);
    piece(m_Corner010, 0, 0, r.right, r.bottom, c010.cx, c010.cy);
    piece(m_LeftLine, 0, 0, r.right, r.top, left.cx, std::min<int>(left.cy, r.Height()));
    // Fills what the left line leaves of the item's height; nothing is drawn when the line is as
    // tall as the item.
    piece(m_Corner110, 0, 0, r.right, r.top + left.cy, c110.cx, r.Height() - left.cy);
    if (row % 2 == 0 && row >= 2) piece(m_Corner111, 0, 0, r.right, r.top + 2, c111.cx, c111.cy);
    // With 5 rows, rows 0 and 2 of the second and later columns get this piece; row 4 is the last
    // and has no row below to meet.
    if (column > 0 && row % 2 == 0 && row != m_Rows - 1) piece(m_Corner111, 0, 0, r.left + 2, r.bottom, c111.cx, c111.cy);
  }
}
