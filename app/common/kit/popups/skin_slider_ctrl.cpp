/*
 * Paints skin bitmaps over the system trackbar from its reflected custom-draw notifications.
 * Setting images loads them through a by-name cache, stores pointers to the cached bitmaps and
 * rebuilds m_PartFlags, the table of which part is painted at which stage. The draw handler only
 * reads that table and picks one image by the control's state. Mouse moves and a timer feed the
 * same hover tracking, whose m_bHovering selects the focus image as real keyboard focus does.
 */
#include "app/common/kit/popups/skin_slider_ctrl.h"

#include "app/common/app/skin_bitmap.h"
#include "app/common/kit/popups/kit_skin.h"

CSkinSliderCtrl::CSkinSliderCtrl() { MapReflectNotify(NM_CUSTOMDRAW, &CSkinSliderCtrl::OnCustomDraw); }

CSkinSliderCtrl::~CSkinSliderCtrl() = default;

BOOL CSkinSliderCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CSliderCtrl::Create(style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | TBS_NOTICKS, r, parent,
                             id);
}

CBitmap* CSkinSliderCtrl::GetBitmap(const char* name) {
  if (!name) return nullptr;
  // Image sets keep these addresses, so the cache is a list: adding an entry never moves the
  // earlier ones. A failed load is not recorded, so the same name is tried again on the next call.
  for (CachedBitmap& entry : m_Cache)
    if (entry.name == name) return &entry.bitmap;
  CBitmap loaded;
  if (!shell::LoadSkinBitmap(kit::Skin().pfnLoadTarvoResource, loaded, name)) return nullptr;
  CachedBitmap& entry = m_Cache.emplace_back();
  entry.name = name;
  // Moves the handle out of the local, whose destructor would otherwise delete the bitmap the
  // cache now holds.
  entry.bitmap.Attach(loaded.Detach());
  return &entry.bitmap;
}

BOOL CSkinSliderCtrl::SetImages(ImageSet& set, SIZE& size, const char* up, const char* down, const char* focus,
                                const char* disabled) {
  CBitmap* upImage = GetBitmap(up);
  // Leaves before the set is touched, so a missing up image keeps the previous images, size and
  // flags.
  if (!upImage) return FALSE;
  CBitmap* downImage = GetBitmap(down);
  CBitmap* focusImage = GetBitmap(focus);
  CBitmap* disabledImage = GetBitmap(disabled);
  set.up = upImage;
  set.down = downImage ? downImage : upImage;
  set.focus = focusImage ? focusImage : upImage;
  set.disabled = disabledImage ? disabledImage : upImage;
  BITMAP info{};
  upImage->GetBitmap(&info);
  size = {info.bmWidth, info.bmHeight};
  ComputePartFlags();
  // FALSE here still leaves the set in use, with the up image in the gaps.
  return downImage && focusImage && disabledImage;
}

BOOL CSkinSliderCtrl::SetBackgroundImages(const char* up, const char* down, const char* focus, const char* disabled) {
  return SetImages(m_Background, m_BackgroundSize, up, down, focus, disabled);
}

BOOL CSkinSliderCtrl::SetThumbImages(const char* up, const char* down, const char* focus, const char* disabled) {
  return SetImages(m_Thumb, m_ThumbSize, up, down, focus, disabled);
}

void CSkinSliderCtrl::ComputePartFlags() {
  const bool background = m_Background.up, thumb = m_Thumb.up;
  // Rebuilt from both sets on each call, so background and thumb can be set in either order.
  for (auto& stage : m_PartFlags) stage[kBackground] = stage[kThumb] = false;
  if (background && thumb) {
    // The background covers the system's parts after each, and the thumb goes over it.
    m_PartFlags[kPrePaint][kThumb] = true;
    m_PartFlags[kItemPostPaint][kBackground] = true;
    m_PartFlags[kItemPostPaint][kThumb] = true;
  } else if (thumb) {
    m_PartFlags[kPrePaint][kThumb] = true;
    m_PartFlags[kItemPostPaint][kThumb] = true;
  } else if (background) {
    // Before each part, so the system's thumb is drawn over the skin.
    m_PartFlags[kItemPrePaint][kBackground] = true;
  }
}

void CSkinSliderCtrl::OnCustomDraw(NMHDR* hdr, LRESULT* result) {
  auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
  const bool selected = cd->uItemState & CDIS_SELECTED;
  const bool focused = ::GetFocus() == m_hWnd || m_bHovering;
  const bool disabled = !IsWindowEnabled();
  auto pick = [&](const ImageSet& set) {
    return selected ? set.down : focused ? set.focus : disabled ? set.disabled : set.up;
  };
  if (selected || focused) cd->uItemState &= ~CDIS_FOCUS;

  // The stages depend on the replies below: item notifications come because pre-paint answers
  // CDRF_NOTIFYITEMDRAW, and item post-paint because item pre-paint answers CDRF_NOTIFYPOSTPAINT.
  // Any other stage maps to kStageCount, which is no row of the table and paints nothing.
  const DWORD stage = cd->dwDrawStage;
  const int index = stage == CDDS_PREPAINT        ? kPrePaint
                    : stage == CDDS_ITEMPREPAINT  ? kItemPrePaint
                    : stage == CDDS_ITEMPOSTPAINT ? kItemPostPaint
                                                  : kStageCount;
  if (index != kStageCount) {
    CDC dc(cd->hdc);
    if (m_PartFlags[index][kBackground]) DrawBackground(dc, pick(m_Background));
    if (m_PartFlags[index][kThumb]) DrawThumb(dc, pick(m_Thumb));
  }
  *result = stage == CDDS_PREPAINT       ? CDRF_NOTIFYITEMDRAW
            : stage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYPOSTPAINT
                                         : CDRF_DODEFAULT;
}

void CSkinSliderCtrl::DrawBackground(CDC& dc, CBitmap* bitmap) {
  if (!bitmap) return;
  CRect client;
  GetClientRect(&client);
  BITMAP info{};
  bitmap->GetBitmap(&info);
  {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // Declared after the memory DC, so it is destroyed first and the bitmap is deselected before
    // the DC goes.
    CSelectGuard use(memory, *bitmap);
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  }
  CRect channel;
  GetChannelRect(&channel);
  CPen groove(PS_SOLID, 4, kGrooveColor);
  CSelectGuard use(dc, groove);
  // LineTo leaves out its end point: a channel from 10 to 200 gives a line from x = 205 down to 5,
  // before the pen's width is added.
  dc.MoveTo(channel.right + 5, 8);
  dc.LineTo(channel.left - 6, 8);
}

void CSkinSliderCtrl::DrawThumb(CDC& dc, CBitmap* bitmap) {
  if (!bitmap) return;
  CRect at = HoverRect();
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CSelectGuard use(memory, *bitmap);
  dc.BitBlt(at.left, at.top, at.Width(), at.Height(), &memory, 0, 0, SRCCOPY);
}

CRect CSkinSliderCtrl::HoverRect() const {
  CRect thumb;
  GetThumbRect(&thumb);
  // A skin thumb wider than the system's sticks out evenly: a thumb at 20 to 31 with a 15-pixel
  // image gives 20 + (11 - 15) / 2 = 18, so 18 to 33. Without thumb images the rectangle is empty
  // and contains no point.
  int x = thumb.left + (thumb.Width() - m_ThumbSize.cx) / 2;
  int y = thumb.top + (thumb.Height() - m_ThumbSize.cy) / 2;
  return {x, y, x + m_ThumbSize.cx, y + m_ThumbSize.cy};
}

void CSkinSliderCtrl::TrackHover(CPoint point) {
  if (!m_bHoverEnabled) return;
  CRect thumb = HoverRect();
  const bool inside = thumb.PtInRect(point);
  // Acts only when the pointer crosses the edge, so repeated moves inside neither restart the
  // timer nor repaint.
  if (inside && !m_bHovering) {
    m_HoverTimer = SetTimer(kHoverTimer, kHoverMs);
    m_bHovering = TRUE;
    InvalidateRect(&thumb, TRUE);
  } else if (!inside && m_bHovering) {
    KillTimer(kHoverTimer);
    m_HoverTimer = 0;
    m_bHovering = FALSE;
    InvalidateRect(&thumb, TRUE);
  }
}

void CSkinSliderCtrl::OnMouseMove(UINT flags, CPoint point) {
  TrackHover(point);
  CSliderCtrl::OnMouseMove(flags, point);
}

void CSkinSliderCtrl::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    CSliderCtrl::OnTimer(id);
    return;
  }
  // The pointer may leave without a move over this window: the tick looks where it is.
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  TrackHover(p);
}

void CSkinSliderCtrl::OnDestroy() {
  if (m_HoverTimer) KillTimer(kHoverTimer);
  m_HoverTimer = 0;
  m_bHovering = FALSE;
  CSliderCtrl::OnDestroy();
}
