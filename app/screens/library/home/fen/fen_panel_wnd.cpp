/*
 * Hosts the home screen's bands: it loads one shared skin, divides the client height into rows,
 * and passes ticks, drags, clicks and painting on to the bands. OnCreate makes the bands, OnSize
 * lays them out and starts the timers, and the animation timer then drives both scrolling and the
 * delayed start of the music. ForEachBand sends a scroll step to the existing bands together, so
 * they move by the same amount. EnableTimers is the one switch for the animation: sizing, session
 * changes and destruction go through it.
 */
#include "app/screens/library/home/fen/fen_panel_wnd.h"

#include <cstdlib>
#include <utility>

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/window_class.h"
#include "platform/gfx/dc.h"
#include "platform/power/power.h"

namespace {

constexpr const char* kClassName = "TarvoFenPanel";

}  // namespace

CFenPanelWnd::CFenPanelWnd(home::ChannelBandMaker makeBand, FenPanelParts parts)
    : m_MakeBand(std::move(makeBand)), m_Parts(std::move(parts)) {
  using namespace settings;
  // The row flags are read once, here, so a changed setting shows only in a newly made panel.
  m_TvRow = IsFenTvSupported() && GetRegDword(kMachineKey, kSection, "m_FenTV", 0) != 0;
  m_NewsRow = GetRegDword(kMachineKey, kSection, "m_FenNews", 0) != 0;
  m_ScrollSupport = GetRegDword(kMachineKey, nullptr, "m_FenScrollSupport", 0) != 0;
  LoadSkin();
}

CFenPanelWnd::~CFenPanelWnd() = default;

void CFenPanelWnd::LoadSkin() {
  // The design library holds every piece; nothing is read through the current directory.
  const shell::SkinFunctions& skin = shell::BoundSkin();
  auto load = [&](CBitmap& b, const char* name) { shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, b, name); };
  load(m_Base, "FEN_ITEM_BASE");
  load(m_BaseImage, "FEN_ITEM_BASE_IMAGE");
  load(m_BaseTitle, "FEN_ITEM_BASE_TITLE");
  load(m_BaseContent, "FEN_ITEM_BASE_CONTENT");
  load(m_UpLine, "FEN_ITEM_UPLINE");
  load(m_LeftLine, "FEN_ITEM_LEFTLINE");
  const char* corners[] = {"FEN_ITEM_TOPLEFT010_LINE", "FEN_ITEM_TOPLEFT110_LINE", "FEN_ITEM_TOPLEFT011_LINE",
                           "FEN_ITEM_TOPLEFT111_LINE"};
  for (int i = 0; i < 4; ++i) load(m_Corners[i], corners[i]);
  const char* headers[] = {"FEN_ITEM_FENBASE_REC",   "FEN_ITEM_FENBASE_MOVIE", "FEN_ITEM_FENBASE_PICTURE",
                           "FEN_ITEM_FENBASE_MUSIC", "FEN_ITEM_FENBASE_LINKS", "FEN_ITEM_FENBASE_MAIL"};
  // Header bitmaps fill slots 1 to 6; slot 0 stays empty, which is why the copy into m_Skin below
  // also starts at 1.
  for (int i = 0; i < 6; ++i) load(m_Headers[i + 1], headers[i]);
  const char* icons[] = {"FEN_ITEM_NEWSICONNEWS", "FEN_ITEM_NEWSICONWEATHER", "FEN_ITEM_NEWSICONTRAINCHANGE",
                         "FEN_ITEM_NEWSICONSEARCH", "FEN_ITEM_NEWSICONSPORTS"};
  for (int i = 0; i < 5; ++i) load(m_NewsIcons[i], icons[i]);
  // The cell: the base bitmap's size (96 x 96 in the shipped designs).
  const SIZE cell = SkinSize(m_Base);
  // A missing base bitmap falls back to 96, so the divisions by cell size never meet a zero.
  m_Skin.unit = cell.cx > 0 ? cell.cx : 96;
  m_Skin.tileHeight = cell.cy > 0 ? cell.cy : 96;
  // The name asks fontconfig for a Japanese proportional Gothic.
  m_Font.CreateFont(-(m_Skin.tileHeight - 2) / 6, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    "ＭＳＰゴシック");
  m_Skin.font = m_Font;
  m_Skin.fill = m_Base;
  m_Skin.noPicture = m_BaseImage;
  m_Skin.caption = m_BaseContent;
  m_Skin.left = m_LeftLine;
  m_Skin.baseImage = m_BaseImage;
  m_Skin.baseTitle = m_BaseTitle;
  m_Skin.baseContent = m_BaseContent;
  m_Skin.upLine = m_UpLine;
  for (int i = 0; i < 4; ++i) m_Skin.corner[i] = m_Corners[i];
  for (int i = 1; i < 7; ++i) m_Skin.header[i] = m_Headers[i];
  for (int i = 0; i < 5; ++i) m_Skin.newsIcon[i] = m_NewsIcons[i];
  COLORREF text = RGB(255, 255, 255);
  // White stays in place when the design offers no colour function.
  if (skin.pfnGetTarvoColorForFenViewText) skin.pfnGetTarvoColorForFenViewText(nullptr, &text);
  m_Skin.textColour = text;
}

BOOL CFenPanelWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, 0);
  return CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id);
}

// Seventeen pixels are held back before the division: 688 gives 671 / 96 = 6 rows. A height of 576
// gives 559 / 96 = 5, then loses one more as an exact multiple, leaving 4. The early return also
// guards the division against a zero cell.
int CFenPanelWnd::TotalRows(int clientHeight, int cellHeight) {
  if (cellHeight <= 0 || clientHeight <= 17) return 0;
  int rows = (clientHeight - 17) / cellHeight;
  if (clientHeight % cellHeight == 0 && rows > 0) --rows;
  return rows;
}

void CFenPanelWnd::ForEachBand(const std::function<void(CFenPanel&)>& f) {
  if (m_pStrip) f(*m_pStrip);
  if (m_pNews) f(*m_pNews);
  if (m_pMosaic) f(*m_pMosaic);
}

int CFenPanelWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (m_TvRow && m_MakeBand) m_pStrip = m_MakeBand();
  if (m_pStrip) m_pStrip->SetHostWindow(m_hWnd);
  if (m_NewsRow) m_pNews = std::make_unique<CFenNewsPanel>();
  // Made last, because it is told whether the strip and the news band exist.
  m_pMosaic = std::make_unique<home::CFenMosaicPanel>(m_Parts.lists.get(), m_pStrip != nullptr, m_pNews != nullptr,
                                                      m_Parts.mosaic);
  return 0;
}

void CFenPanelWnd::OnDestroy() {
  // The timers stop first, while the window handle is still valid for KillTimer, so no tick
  // reaches a band that is being taken down.
  EnableTimers(FALSE);
  ForEachBand([](CFenPanel& band) { band.Stop(); });
  StopMusic();
  m_pMosaic.reset();
  m_pNews.reset();
  m_pStrip.reset();
  CWnd::OnDestroy();
}

// The strip has first claim on a row, the news band second, and the mosaic takes the rest. A
// height of 688 with both bands gives 1 + 4 + 1 rows, centred with m_Top = (688 - 576) / 2 = 56.
void CFenPanelWnd::Lay(int cx, int cy) {
  const int cell = m_Skin.tileHeight;
  m_Rows = TotalRows(cy, cell);
  m_TvRows = m_pStrip && m_Rows > 0 ? 1 : 0;
  m_NewsRows = m_pNews && m_Rows > m_TvRows ? 1 : 0;
  m_MosaicRows = std::max(0, m_Rows - m_TvRows - m_NewsRows);
  m_Top = (cy - m_Rows * cell) / 2;
  if (cx <= 0) return;
  // Cell height is fixed once the skin is loaded, so for the strip and the news band only a new
  // width calls for new geometry. The mosaic is also laid out again when its row count changes.
  if (m_pStrip && m_pStrip->GetWidth() != cx) {
    m_pStrip->Stop();
    m_pStrip->SetGeometry(cx, cell, &m_Skin);
  }
  if (m_pNews && m_pNews->GetWidth() != cx) {
    m_pNews->Stop();
    m_pNews->SetGeometry(cx, cell, &m_Skin);
  }
  if (m_pMosaic && (m_pMosaic->GetWidth() != cx || m_pMosaic->Layout().rows != home::MosaicRows(m_MosaicRows * cell, cell))) {
    m_pMosaic->Stop();
    m_pMosaic->SetGeometry(cx, m_MosaicRows * cell, &m_Skin);
  }
}

void CFenPanelWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Lay(cx, cy);
  m_Width = cx;
  if (m_Parts.ringOpen && m_Parts.ringOpen()) return;
  EnableTimers(cx > 0 && cy > 0);
}

void CFenPanelWnd::EnableTimers(BOOL on) {
  // Only a real change from off to on restarts the music countdown, so resizing a running panel
  // does not put the music off.
  if (on && !m_Animating && m_hWnd) {
    SetTimer(kAnimationTimer, kAnimationMs);
    SetTimer(kKeepAwakeTimer, kKeepAwakeMs);
    m_Animating = TRUE;
    m_MusicCountdown = kMusicDelayTicks;
  } else if (!on && m_Animating) {
    if (m_hWnd) {
      KillTimer(kAnimationTimer);
      KillTimer(kKeepAwakeTimer);
    }
    m_Animating = FALSE;
    if (m_pStrip) m_pStrip->Stop();
  }
}

BOOL CFenPanelWnd::IsTvShown() const { return m_pStrip && m_pStrip->IsGrabbing(); }

void CFenPanelWnd::GetTvState() {
  if (m_pStrip) m_pStrip->Stop();
}

CFenPanelWnd::SessionAction CFenPanelWnd::SessionActionFor(int code, bool ringOpen, bool activeConsole) {
  switch (code) {
    case 1:
      return ringOpen ? SessionAction::kNone : SessionAction::kStart;
    case 7:
      return SessionAction::kStop;
    case 8:
      return !ringOpen && activeConsole ? SessionAction::kStart : SessionAction::kNone;
    default:
      return SessionAction::kNone;
  }
}

void CFenPanelWnd::OnSessionChange(int code, bool ringOpen) {
  switch (SessionActionFor(code, ringOpen, settings::IsConsoleSession() != FALSE)) {
    case SessionAction::kStart:
      EnableTimers(TRUE);
      break;
    case SessionAction::kStop:
      // Dropping the player here, not just pausing it, lets the next start count down and make a
      // new one.
      StopMusic();
      EnableTimers(FALSE);
      break;
    case SessionAction::kNone:
      break;
  }
}

// The choice is remembered even without a player, and AnimationTick uses it when the player is
// made. With a player, only a result of 1 restarts playback.
int CFenPanelWnd::SelectMusic(const std::string& folder, int index) {
  m_MusicFolder = folder;
  m_MusicIndex = index;
  if (!m_pMusic) return 0;
  const int result = m_pMusic->SelectFolder(folder, index);
  if (result == 1) {
    m_pMusic->Stop();
    m_pMusic->PlayNext();
  }
  return result;
}

int CFenPanelWnd::PauseMusic() {
  if (m_pMusic) m_pMusic->Pause();
  return 1;
}

int CFenPanelWnd::ResumeMusic() {
  if (m_pMusic) m_pMusic->Resume();
  return 1;
}

void CFenPanelWnd::StopMusic() {
  if (!m_pMusic) return;
  m_pMusic->Stop();
  m_pMusic.reset();
}

// The address is only compared, never dereferenced, so a stale or foreign value simply gives null.
// The record returned still belongs to its list.
const CLibItemInfo* CFenPanelWnd::FindContent(LPARAM address) const {
  if (!m_Parts.lists) return nullptr;
  for (const auto& list : *m_Parts.lists) {
    if (!list || list->Kind() < 1) continue;
    for (int i = 0; i < list->GetCount(); ++i)
      if (auto* content = dynamic_cast<const home::CFenContentItem*>(list->At(i)))
        if (LPARAM(&content->Info()) == address) return &content->Info();
  }
  return nullptr;
}

void CFenPanelWnd::AnimationTick() {
  // Thirty ticks of 33 ms make about a second. This runs before the idle and visibility checks, so
  // mouse movement does not delay the music. The countdown passes zero once: if the maker returns
  // null, nothing is tried again until the timers are restarted.
  if (!m_pMusic && m_MusicCountdown > 0 && --m_MusicCountdown == 0 && m_Parts.music) {
    m_pMusic = m_Parts.music(m_hWnd);
    if (m_pMusic) {
      if (m_MusicFolder.empty())
        m_MusicFolder = settings::GetRegString(settings::kMachineKey, settings::kSection, "m_FenMusicFolder");
      if (m_pMusic->SelectFolder(m_MusicFolder, m_MusicIndex) == 1) m_pMusic->PlayNext();
    }
  }
  // After a mouse move the bands stand still until the count runs out, but mail is still taken in
  // and shown.
  if (m_Idle > 0) {
    --m_Idle;
    if (m_pMosaic && m_pMosaic->TakeMail()) Invalidate(FALSE);
    return;
  }
  // Being minimised is a state of the top window, not of this child, so the parent chain is
  // climbed first.
  HWND frame = m_hWnd;
  while (HWND parent = ::GetParent(frame)) frame = parent;
  if (::IsIconic(frame) || !IsWindowVisible()) return;
  ForEachBand([](CFenPanel& band) { band.Tick(); });
  Invalidate(FALSE);
}

void CFenPanelWnd::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    AnimationTick();
  } else if (id == kKeepAwakeTimer) {
    if (IsWindowVisible()) {
      plat::power::KeepAwake();
      plat::power::RequestDisplay();
    }
  } else {
    CWnd::OnTimer(id);
  }
}

void CFenPanelWnd::PaintBands(CDC& dc, const CRect& client) {
  const int cell = m_Skin.tileHeight;
  const CBrush fill(SkinPixel(m_Base, 1, 1, RGB(255, 255, 255)));
  dc.FillRect(CRect(0, 0, client.right, m_Top), fill);
  // The lower fill starts nine pixels below the last row because the news band draws its pictures
  // that much past its row height.
  dc.FillRect(CRect(0, m_Top + m_Rows * cell + 9, client.right, client.bottom), fill);
  if (!m_pMosaic || m_MosaicRows == 0 || !m_pNews)
    dc.FillRect(CRect(0, MosaicTop(), client.right, m_Top + m_Rows * cell + 9), fill);
  if (m_Rows <= 0) return;
  // The strip needs no row check of its own: Lay gives it the first row whenever there is one.
  if (m_pStrip) m_pStrip->Draw(&dc, 0, m_Top);
  if (m_pNews && m_NewsRows) m_pNews->Draw(&dc, 0, NewsTop());
  if (m_pMosaic && m_MosaicRows) m_pMosaic->Draw(&dc, 0, MosaicTop());
}

void CFenPanelWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return;
  // Straight into the window: the bands overlap (the mosaic reaches into the news row) and
  // are drawn in order, and the screen shows the window only once its paint has ended, so a
  // copy of the whole panel off screen would only cost its memory.
  PaintBands(dc, client);
}

void CFenPanelWnd::OnLButtonDown(UINT flags, CPoint p) {
  if (!m_ScrollSupport) {
    // The click acts on its release, as a button does.
    m_Pressed = true;
    return;
  }
  // A start of x >= 0 marks a drag under way, and -1 means none. The capture keeps moves and the
  // release coming when the pointer leaves the panel.
  m_DragStart = p;
  ::SetCapture(m_hWnd);
  ForEachBand([](CFenPanel& band) { band.DragBegin(); });
  CWnd::OnLButtonDown(flags, p);
}

void CFenPanelWnd::OnMouseMove(UINT flags, CPoint p) {
  // Windows can send a move message although the pointer has not moved, so only a new position
  // renews the idle count.
  if (p.x != m_LastMouse.x || p.y != m_LastMouse.y) {
    m_Idle = kIdleTicks;
    m_LastMouse = p;
  }
  if (m_ScrollSupport && m_DragStart.x >= 0) {
    // The delta is the whole distance since the press, not the step since the last move, as the
    // news band adds it to the offset saved at DragBegin. Moving left by 10 raises the offset by
    // 10.
    const int delta = m_DragStart.x - p.x;
    ForEachBand([delta](CFenPanel& band) { band.DragMove(delta); });
    Invalidate(FALSE);
    UpdateWindow();
  }
  CWnd::OnMouseMove(flags, p);
}

void CFenPanelWnd::OnLButtonUp(UINT flags, CPoint p) {
  // The exchange uses up the press, so a second release cannot click again.
  if (!m_ScrollSupport && std::exchange(m_Pressed, false)) {
    ClickAt(p);
    return;
  }
  if (!m_ScrollSupport || m_DragStart.x < 0) {
    CWnd::OnLButtonUp(flags, p);
    return;
  }
  const CPoint start = m_DragStart;
  const int delta = start.x - p.x;
  ForEachBand([delta](CFenPanel& band) { band.DragMove(delta); });
  ::ReleaseCapture();
  ForEachBand([](CFenPanel& band) { band.DragEnd(); });
  m_DragStart = CPoint(-1, -1);
  Invalidate(FALSE);
  // The bands have already followed the pointer, so a small slip still clicks the strip point that
  // was pressed: press at 100, release at 103, and the offset has dropped by 3.
  const bool dragged = std::abs(p.x - start.x) > kDragSlop || std::abs(p.y - start.y) > kDragSlop;
  if (!dragged) ClickAt(p);
}

void CFenPanelWnd::ClickAt(CPoint p) {
  const int cell = m_Skin.tileHeight;
  if (p.y < m_Top || m_Rows <= 0) return;
  if (m_pStrip && p.y < m_Top + m_TvRows * cell) {
    HWND frame = m_hWnd;
    while (HWND parent = ::GetParent(frame)) frame = parent;
    m_pStrip->OnClick(p.x, frame);
    return;
  }
  if (m_pMosaic && p.y >= MosaicTop() && p.y < MosaicTop() + m_MosaicRows * cell) {
    const int y = p.y - MosaicTop();
    const int jump = m_ScrollSupport ? m_pMosaic->GetHeaderJump(p.x, y) : 0;
    // A header jump is played as one complete drag on each band, which keeps the bands in step
    // with the mosaic.
    if (jump > 0) {
      ForEachBand([jump](CFenPanel& band) {
        band.DragBegin();
        band.DragMove(jump);
        band.DragEnd();
      });
      Invalidate(FALSE);
      UpdateWindow();
    } else {
      m_pMosaic->Click(p.x, y);
    }
    return;
  }
  if (m_pNews && p.y >= NewsTop() && p.y < NewsTop() + m_NewsRows * cell) m_pNews->Click(p.x, p.y - NewsTop());
}
