#include "app/screens/library/home/fen/fen_panel_wnd.h"

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/window_class.h"
#include "platform/gfx/dc.h"

namespace {

constexpr const char* kClassName = "TarvoFenPanel";

}  // namespace

CFenPanelWnd::CFenPanelWnd(home::ChannelBandMaker makeBand) : m_MakeBand(std::move(makeBand)) {
  m_TvRow = settings::IsFenTvSupported() &&
            settings::GetRegDword(settings::kMachineKey, settings::kSection, "m_FenTV", 0) != 0;
  const shell::SkinFunctions& skin = shell::BoundSkin();
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_Base, "FEN_ITEM_BASE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_BaseImage, "FEN_ITEM_BASE_IMAGE");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_BaseContent, "FEN_ITEM_BASE_CONTENT");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, m_LeftLine, "FEN_ITEM_LEFTLINE");
  // The cell: the base bitmap's size (96 x 96 in the shipped designs).
  const SIZE cell = SkinSize(m_Base);
  m_Skin.unit = cell.cx > 0 ? cell.cx : 96;
  m_Skin.tileHeight = cell.cy > 0 ? cell.cy : 96;
  m_Font.CreateFont(-(m_Skin.tileHeight - 2) / 6, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    "ＭＳ Ｐゴシック");
  m_Skin.font = m_Font;
  m_Skin.fill = m_Base;
  m_Skin.noPicture = m_BaseImage;
  m_Skin.caption = m_BaseContent;
  m_Skin.left = m_LeftLine;
  COLORREF text = RGB(255, 255, 255);
  if (skin.pfnGetTarvoColorForFenViewText) skin.pfnGetTarvoColorForFenViewText(nullptr, &text);
  m_Skin.textColour = text;
}

CFenPanelWnd::~CFenPanelWnd() = default;

BOOL CFenPanelWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, 0);
  return CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id);
}

int CFenPanelWnd::TotalRows(int clientHeight, int cellHeight) {
  if (cellHeight <= 0 || clientHeight <= 17) return 0;
  int rows = (clientHeight - 17) / cellHeight;
  if (clientHeight % cellHeight == 0 && rows > 0) --rows;
  return rows;
}

int CFenPanelWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (m_TvRow && m_MakeBand) m_pStrip = m_MakeBand();
  if (m_pStrip) m_pStrip->SetHostWindow(m_hWnd);
  return 0;
}

void CFenPanelWnd::OnDestroy() {
  EnableTimers(FALSE);
  m_pStrip.reset();
  CWnd::OnDestroy();
}

void CFenPanelWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_Rows = TotalRows(cy, m_Skin.tileHeight);
  m_Top = (cy - m_Rows * m_Skin.tileHeight) / 2;
  if (m_pStrip && cx != m_Width) {
    m_pStrip->StopPreview();
    m_pStrip->SetGeometry(cx, m_Skin.tileHeight, &m_Skin);
  }
  m_Width = cx;
  EnableTimers(cx > 0 && cy > 0);
}

void CFenPanelWnd::EnableTimers(BOOL on) {
  if (on && !m_Animating && m_hWnd) {
    SetTimer(kAnimationTimer, kAnimationMs);
    m_Animating = TRUE;
  } else if (!on && m_Animating) {
    if (m_hWnd) KillTimer(kAnimationTimer);
    m_Animating = FALSE;
    if (m_pStrip) m_pStrip->StopPreview();
  }
}

BOOL CFenPanelWnd::IsTvShown() const { return m_pStrip && m_pStrip->IsGrabbing(); }

void CFenPanelWnd::GetTvState() {
  if (m_pStrip) m_pStrip->StopPreview();
}

void CFenPanelWnd::OnTimer(UINT_PTR id) {
  if (id != kAnimationTimer) {
    CWnd::OnTimer(id);
    return;
  }
  if (!IsWindowVisible()) return;
  if (!m_pStrip) return;
  m_pStrip->Tick();
  // Only the band moves; the rest of the panel stays as painted.
  CRect band(0, m_Top, m_Width, m_Top + m_Skin.tileHeight);
  InvalidateRect(&band, FALSE);
}

void CFenPanelWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Above, beside and below the bands: the base's colour.
  const CBrush fill(SkinPixel(m_Base, 1, 1, RGB(255, 255, 255)));
  const int stripRows = m_pStrip ? 1 : 0;
  const int stripBottom = m_Top + stripRows * m_Skin.tileHeight;
  dc.FillRect(CRect(0, 0, client.right, m_Top), fill);
  dc.FillRect(CRect(0, stripBottom, client.right, client.bottom), fill);
  if (m_pStrip && m_Rows > 0) m_pStrip->Draw(&dc, 0, m_Top);
}

void CFenPanelWnd::OnLButtonDown(UINT flags, CPoint p) {
  if (m_pStrip && p.y >= m_Top && p.y < m_Top + m_Skin.tileHeight) {
    HWND frame = m_hWnd;
    while (HWND parent = ::GetParent(frame)) frame = parent;
    m_pStrip->OnClick(p.x, frame);
    return;
  }
  CWnd::OnLButtonDown(flags, p);
}
