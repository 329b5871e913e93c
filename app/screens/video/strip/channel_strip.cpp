#include "app/screens/video/strip/channel_strip.h"

#include <algorithm>
#include <utility>

#include "app/screens/video/strip/grab_thread.h"
#include "include/avdeck.h"
#include "platform/gfx/dc.h"

CChannelStrip::CChannelStrip(CChannelStripOwner* owner, const std::string& tablePath) : m_pOwner(owner) {
  m_Table.Load(tablePath);
  for (const chtable::ChannelTableEntry& e : m_Table.Entries())
    m_Tiles.push_back(std::make_unique<CChannelTile>(e.name, e.number, e.key, e.extra));
  m_LiveWindow = ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, kLiveSize, kLiveSize, nullptr, 0, nullptr);
  if (m_LiveWindow) {
    // The worker's notice arrives here, on the UI thread; everything else is the static's.
    auto previous = std::make_shared<WNDPROC>();
    *previous = ::SetWindowProc(m_LiveWindow, [this, previous](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg == kGrabDone) {
        OnGrabDone();
        return 0;
      }
      return ::CallWindowProc(*previous, h, msg, w, l);
    });
  }
}

CChannelStrip::~CChannelStrip() {
  // The worker only calls the engine: waiting for it is short. Its notice goes with the window.
  m_pGrabThread.reset();
  if (m_LiveWindow) ::DestroyWindow(m_LiveWindow);
}

strip::Band CChannelStrip::Band() const {
  return strip::Band{TileCount(), m_pSkin ? m_pSkin->unit : 0};
}

void CChannelStrip::Tick() {
  const strip::Band band = Band();
  m_Offset = strip::TickOffset(band, m_Offset);
  if (!IsGrabbing() && strip::GrabDue(band, m_Offset)) StartGrab();
}

void CChannelStrip::SetGeometry(int width, int height, const FenSkinSet* skin) {
  CFenPanel::SetGeometry(width, height, skin);
  m_PreviewTile = strip::PreviewTileAt(Band(), m_Offset, width);
}

void CChannelStrip::StopPreview() {
  // A grab under way tunes once more: let it land first, so the channel put back stays.
  if (m_pGrabThread) {
    m_pGrabThread->Finish();
    m_pGrabThread.reset();
    m_pGrabEngine = nullptr;
  }
  CAvDeck* engine = m_pOwner ? m_pOwner->FreeTvEngine() : nullptr;
  if (engine) {
    engine->TV_Stop();
    engine->TV_End();
  }
  // The preview walked the user's own tuner through the channels: it goes back to the one
  // the user watched (unless that tuner has since begun to record).
  if (CAvDeck* tuned = std::exchange(m_pTunedEngine, nullptr); tuned && tuned == engine)
    engine->TV_Pellatune(int(m_UserChannel));
}

void CChannelStrip::Draw(CDC* dc, int x, int y) {
  if (!HasOwner()) {
    CFenPanel::Draw(dc, x, y);
    return;
  }
  if (!m_LiveAttached && m_LiveWindow && m_HostWindow) {
    m_LiveAttached = true;
    ::SetWindowLong(m_HostWindow, GWL_STYLE, ::GetWindowLong(m_HostWindow, GWL_STYLE) | WS_CLIPCHILDREN);
    ::SetParent(m_LiveWindow, m_HostWindow);
    ::SetWindowLong(m_LiveWindow, GWL_STYLE, (::GetWindowLong(m_LiveWindow, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  }
  Paint(dc, x, y, m_Width, m_Offset, m_pSkin);
}

void CChannelStrip::Scroll(int delta) { m_Offset = strip::Wrap(Band(), m_SavedOffset + delta); }

int CChannelStrip::GetTileNumber(int i) const {
  return i >= 0 && i < TileCount() ? m_Tiles[std::size_t(i)]->Number() : 0;
}

std::unique_ptr<CGetTVBitmapThread> CChannelStrip::MakeGrabThread() {
  return std::make_unique<CGetTVBitmapThread>(m_LiveWindow, kGrabDone);
}

BOOL CChannelStrip::StartGrab() {
  if (IsGrabbing() || TileCount() == 0 || !m_LiveWindow) return FALSE;
  CAvDeck* engine = m_pOwner ? m_pOwner->FreeTvEngine() : nullptr;
  if (!engine) return FALSE;
  ::ShowWindow(m_LiveWindow, SW_HIDE);
  if (m_pTunedEngine != engine) {
    m_pTunedEngine = engine;
    m_UserChannel = engine->TV_GetChannel();
  }
  m_GrabNext = (m_NextGrabBase + 1) % TileCount();
  m_pGrabEngine = engine;
  m_pGrabThread = MakeGrabThread();
  if (m_pGrabThread && m_pGrabThread->CreateThread({engine, m_Tiles[std::size_t(m_GrabNext)]->Key()})) return TRUE;
  // No worker: nothing is under way, so later grabs and clicks go on.
  m_pGrabThread.reset();
  m_pGrabEngine = nullptr;
  ::ShowWindow(m_LiveWindow, SW_SHOWNA);
  return FALSE;
}

void CChannelStrip::OnGrabDone() {
  if (!m_pGrabThread) return;
  const CGetTVBitmapThread::Result r = m_pGrabThread->Finish();
  m_pGrabThread.reset();
  CAvDeck* engine = std::exchange(m_pGrabEngine, nullptr);
  if (m_PreviewTile >= 0 && m_PreviewTile < TileCount()) {
    CChannelTile& tile = *m_Tiles[std::size_t(m_PreviewTile)];
    if (r.status == kStatusPlaying || r.status == kStatusPreview) tile.SetBlackStill();
    if (r.captured) tile.SetStill(r.still.data(), r.still.size());
  }
  // The live picture's window is made on this thread; the pane may have become busy meanwhile.
  if (r.status == kStatusIdle && engine && m_pOwner && m_pOwner->FreeTvEngine() == engine)
    engine->TV_TVVelsipPreviewTV(m_LiveWindow, kLiveSize, kLiveSize);
  m_PreviewTile = m_GrabNext < TileCount() ? m_GrabNext : 0;
  // Shown by the next painting, once it stands over the new preview tile: here it still
  // stands over the tile just filed, and would show the next channel there.
  m_ShowLive = true;
}

void CChannelStrip::MoveLiveWindow(int x, int y) {
  if (!m_LiveWindow || (m_LivePos.x == x && m_LivePos.y == y)) return;
  m_LivePos = POINT{x, y};
  ::SetWindowPos(m_LiveWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CChannelStrip::Paint(CDC* dc, int x, int y, int width, int offset, const FenSkinSet* skin) {
  const strip::Band band{TileCount(), skin ? skin->unit : 0};
  m_TotalWidth = band.Total();
  if (!dc || !skin || band.Total() <= 0) {
    MoveLiveWindow(-band.unit, y + 1);
    if (std::exchange(m_ShowLive, false)) ::ShowWindow(m_LiveWindow, SW_SHOWNA);
    return;
  }
  const int cell = band.Cell(), u = band.unit;
  m_NextGrabBase = strip::NextGrabBase(band, offset);
  const int pos = strip::Wrap(band, offset);
  int tile = pos / cell, inner = pos % cell;
  bool previewShown = false;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  for (int dx = x; dx < x + width; tile = (tile + 1) % band.count, inner = 0) {
    CChannelTile& t = *m_Tiles[std::size_t(tile)];
    const int w = std::min(cell - inner, x + width - dx);
    if (HBITMAP image = t.Image(*dc, *skin)) {
      CSelectGuard use(mem, image);
      dc->BitBlt(dx, y, w, skin->tileHeight, &mem, inner, 0, SRCCOPY);
    }
    if (tile == m_PreviewTile) {
      MoveLiveWindow(dx - inner + u + 1, y + 1);
      previewShown = true;
    }
    dx += w;
  }
  if (!previewShown) MoveLiveWindow(-u, y + 1);
  if (std::exchange(m_ShowLive, false)) ::ShowWindow(m_LiveWindow, SW_SHOWNA);
}

void CChannelStrip::OnClick(int x, HWND notify) {
  const int tile = strip::ClickedTile(Band(), m_Offset, x);
  if (tile < 0 || IsGrabbing()) return;
  StopPreview();
  ::PostMessage(notify, kSelectChannel, 0, GetTileNumber(tile));
}
