/*
 * Keeps a row of items and turns mouse input and HDM_ messages into changes to them, with notices
 * to the parent. Item positions are not stored: painting, hit testing and GetItemRect each sum the
 * widths from the left with Advance, so a changed width moves the later items without further
 * bookkeeping. A mouse press starts either a divider drag or a button press, held in tracking_ and
 * pressed_ until the button goes up or the capture is lost. Dragging goes through SetItem, so the
 * parent can refuse each width just as it can for a program's change.
 */
#include "platform/controls/header.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/controls/geometry.h"

namespace ctl {

int Header::InsertItem(int index, const HDITEM& in) {
  // An index outside the row appends: with 3 items, both -1 and 9 become 3, and the caller gets
  // the place actually used.
  if (index < 0 || index > int(items_.size())) index = int(items_.size());
  Item item;
  if (in.mask & HDI_TEXT) item.text = in.pszText ? in.pszText : "";
  if (in.mask & HDI_WIDTH) item.width = ClampItemWidth(in.cxy);
  if (in.mask & HDI_FORMAT) item.format = in.fmt;
  if (in.mask & HDI_LPARAM) item.data = in.lParam;
  if (in.mask & HDI_IMAGE) item.image = in.iImage;
  items_.insert(items_.begin() + index, std::move(item));
  // Items from index on have moved up by one, so a press held there would name the wrong item. A
  // press on an earlier item stays valid.
  if (pressed_ >= index) pressed_ = -1;
  tracking_ = -1;
  Invalidate();
  return index;
}

bool Header::DeleteItem(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  pressed_ = tracking_ = -1;
  Invalidate();
  return true;
}

bool Header::GetItem(int index, HDITEM* out) const {
  if (!Valid(index) || !out) return false;
  const Item& it = items_[index];
  if (out->mask & HDI_TEXT) {
    if (out->pszText && out->cchTextMax > 0) {
      // One byte is kept for the zero: "Name" with cchTextMax 3 is copied as "Na".
      std::size_t n = std::min(it.text.size(), std::size_t(out->cchTextMax - 1));
      std::memcpy(out->pszText, it.text.data(), n);
      out->pszText[n] = 0;
    }
  }
  if (out->mask & HDI_WIDTH) out->cxy = it.width;
  if (out->mask & HDI_FORMAT) out->fmt = it.format;
  if (out->mask & HDI_LPARAM) out->lParam = it.data;
  if (out->mask & HDI_IMAGE) out->iImage = it.image;
  return true;
}

// Returns the parent's answer, which callers read as a refusal when it is nonzero. The parent is
// handed the NMHDR and reaches the item fields behind it, so hdr has to stay the first member of
// NMHEADER.
LRESULT Header::NotifyItem(UINT code, int index, HDITEM* item) const {
  NMHEADER nm;
  nm.iItem = index;
  nm.pitem = item;
  return Notify(nm.hdr, code);
}

bool Header::SetItem(int index, const HDITEM& in) {
  if (!Valid(index)) return false;
  // The notice takes a writable pointer, so the parent gets a copy; the values stored below still
  // come from the caller's item.
  HDITEM asked = in;
  if (NotifyItem(HDN_ITEMCHANGING, index, &asked)) return false;
  Item& it = items_[index];
  if (in.mask & HDI_TEXT) it.text = in.pszText ? in.pszText : "";
  if (in.mask & HDI_WIDTH) it.width = ClampItemWidth(in.cxy);
  if (in.mask & HDI_FORMAT) it.format = in.fmt;
  if (in.mask & HDI_LPARAM) it.data = in.lParam;
  if (in.mask & HDI_IMAGE) it.image = in.iImage;
  Invalidate();
  NotifyItem(HDN_ITEMCHANGED, index, &asked);
  return true;
}

bool Header::GetItemRect(int index, RECT* r) const {
  if (!Valid(index) || !r) return false;
  RECT client;
  GetClientRect(hwnd(), &client);
  int x = 0;
  for (int i = 0; i < index; ++i) x = Advance(x, items_[i].width);
  *r = {x, 0, Advance(x, items_[index].width), client.bottom};
  return true;
}

int Header::HitTest(HDHITTESTINFO* hit) const {
  if (!hit) return -1;
  RECT client;
  GetClientRect(hwnd(), &client);
  hit->iItem = -1;
  POINT p = hit->pt;
  if (p.y < 0 || p.y >= client.bottom || p.x < 0) {
    hit->flags = p.y < 0 ? HHT_ABOVE : p.y >= client.bottom ? HHT_BELOW : HHT_TOLEFT;
    return -1;
  }
  // A divider wins over the items beside it; the rightmost divider under the point wins,
  // so that a column shrunk to nothing can still be widened again.
  int x = 0;
  // With widths 100, 0 and 50 the dividers lie at 100, 100 and 150. A point at x 102 is within the
  // slop of the first two, and the later match overwrites the earlier, giving item 1, the empty
  // one.
  for (int i = 0; i < int(items_.size()); ++i) {
    x = Advance(x, items_[i].width);
    if (std::abs(p.x - x) <= kDividerSlop) {
      hit->iItem = i;
      hit->flags = HHT_ONDIVIDER;
    }
  }
  if (hit->iItem >= 0) return hit->iItem;
  x = 0;
  for (int i = 0; i < int(items_.size()); x = Advance(x, items_[i].width), ++i) {
    if (p.x >= x && p.x < Advance(x, items_[i].width)) {
      hit->iItem = i;
      hit->flags = HHT_ONHEADER;
      return i;
    }
  }
  hit->flags = HHT_NOWHERE;
  return -1;
}

void Header::Layout(HDLAYOUT* layout) const {
  if (!layout || !layout->prc) return;
  RECT& area = *layout->prc;
  int h = (Style() & HDS_HIDDEN) ? 0 : kHeight;
  // The position needs the area's top before the header's height is taken off: an area starting at
  // 0 puts the header at 0 and leaves the rest starting at 24.
  if (layout->pwpos) {
    *layout->pwpos = WINDOWPOS{hwnd(), nullptr, area.left, area.top, Width(area), h, 0};
  }
  area.top += h;
}

std::string Header::ItemText(int index) const { return Valid(index) ? items_[index].text : ""; }
int Header::ItemWidth(int index) const { return Valid(index) ? items_[index].width : 0; }
int Header::ItemFormat(int index) const { return Valid(index) ? items_[index].format : 0; }

void Header::MouseDown(POINT p) {
  HDHITTESTINFO hit;
  hit.pt = p;
  HitTest(&hit);
  if (hit.flags & HHT_ONDIVIDER) {
    if (NotifyItem(HDN_BEGINTRACK, hit.iItem)) return;  // the parent refused
    RECT r;
    GetItemRect(hit.iItem, &r);
    tracking_ = hit.iItem;
    // Keeps the grab distance so the divider doesn't jump to the pointer: grabbed at 102 with the
    // divider at 100, the offset is 2, and moving to 132 puts the divider at 130.
    trackOffset_ = p.x - r.right;
    SetCapture(hwnd());
    return;
  }
  if (hit.iItem < 0 || !(Style() & HDS_BUTTONS)) return;
  pressed_ = hit.iItem;
  pressedIn_ = true;
  SetCapture(hwnd());
  Invalidate();
}

void Header::MouseMove(POINT p) {
  if (tracking_ >= 0) {
    RECT r;
    GetItemRect(tracking_, &r);
    HDITEM item;
    item.mask = HDI_WIDTH;
    // The left edge stays fixed while dragging, so the width is the divider's new place minus that
    // edge; left of the edge it stops at 0.
    item.cxy = std::max(0, p.x - trackOffset_ - r.left);
    if (item.cxy == items_[tracking_].width) return;
    if (!NotifyItem(HDN_TRACK, tracking_, &item)) SetItem(tracking_, item);
    return;
  }
  if (pressed_ < 0) return;
  RECT r;
  GetItemRect(pressed_, &r);
  bool in = Contains(r, p);
  if (in != pressedIn_) {
    pressedIn_ = in;
    Invalidate();
  }
}

void Header::MouseUp(POINT p) {
  if (tracking_ >= 0) {
    // The state is cleared before the capture is released, so that WM_CAPTURECHANGED finds no drag
    // left to cancel. The press below follows the same order.
    int item = std::exchange(tracking_, -1);
    ReleaseCapture();
    NotifyItem(HDN_ENDTRACK, item);
    return;
  }
  if (pressed_ < 0) return;
  int item = std::exchange(pressed_, -1);
  RECT r;
  GetItemRect(item, &r);
  ReleaseCapture();
  Invalidate();
  // A click counts only when the button goes up over the item that was pressed; sliding off first
  // cancels it.
  if (Contains(r, p)) NotifyItem(HDN_ITEMCLICK, item);
}

LRESULT Header::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: MouseDown(p); return 0;
    case WM_MOUSEMOVE: MouseMove(p); return 0;
    case WM_LBUTTONUP: MouseUp(p); return 0;
    case WM_SETCURSOR: {
      // Over a divider, and while one is dragged, the cursor says the column can be sized.
      HDHITTESTINFO hit{};
      // For this message lp holds a hit code and not a position, so the pointer has to be asked
      // for.
      GetCursorPos(&hit.pt);
      ScreenToClient(hwnd(), &hit.pt);
      if (tracking_ >= 0 ||
          (LOWORD(std::uintptr_t(lp)) == HTCLIENT && HitTest(&hit) >= 0 && hit.flags == HHT_ONDIVIDER)) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return Control::OnMessage(msg, wp, lp);
    }
    case WM_CAPTURECHANGED:
      if (pressed_ >= 0 || tracking_ >= 0) {
        pressed_ = tracking_ = -1;
        Invalidate();
      }
      return 0;
    case HDM_GETITEMCOUNT: return GetItemCount();
    // InsertItem and SetItem take references, so a null lp is turned away here; the methods taking
    // pointers check for themselves.
    case HDM_INSERTITEM: return lp ? InsertItem(int(wp), *reinterpret_cast<const HDITEM*>(lp)) : -1;
    case HDM_DELETEITEM: return DeleteItem(int(wp));
    case HDM_GETITEM: return GetItem(int(wp), reinterpret_cast<HDITEM*>(lp));
    case HDM_SETITEM: return lp && SetItem(int(wp), *reinterpret_cast<const HDITEM*>(lp));
    case HDM_GETITEMRECT: return GetItemRect(int(wp), reinterpret_cast<RECT*>(lp));
    case HDM_HITTEST: return HitTest(reinterpret_cast<HDHITTESTINFO*>(lp));
    case HDM_LAYOUT: Layout(reinterpret_cast<HDLAYOUT*>(lp)); return TRUE;
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = std::exchange(images_, reinterpret_cast<HIMAGELIST>(lp));
      Invalidate();
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(images_);
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void Header::PaintItem(HDC dc, int index, const RECT& cell) {
  const Item& it = items_[index];
  const bool pressed = index == pressed_ && pressedIn_;
  // The owner paints the whole cell, including the pressed look and the separator, as nothing
  // below runs for such an item.
  if (it.format & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_HEADER;
    dis.itemID = UINT(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = pressed ? ODS_SELECTED : 0;
    dis.hDC = dc;
    dis.rcItem = cell;
    dis.itemData = UINT_PTR(it.data);
    DrawItemByOwner(dis);
    return;
  }
  if (pressed) theme::Fill(dc, cell, theme::kFacePressed);
  // The image and the sort mark each take their space from t before the text is drawn. In a cell
  // from 0 to 100, t spans 6 to 94, the mark takes 82 to 94 and the text ends at 80.
  RECT t = Inflated(cell, -6, 0);
  if (pressed) t = Offset(t, 1, 1);
  if ((it.format & HDF_IMAGE) && images_ && it.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images_, &cx, &cy);
    ImageList_Draw(images_, it.image, dc, t.left, t.top + (Height(t) - cy) / 2, ILD_TRANSPARENT);
    t.left += cx + 4;
  }
  if (it.format & (HDF_SORTUP | HDF_SORTDOWN)) {
    RECT mark{t.right - 12, t.top, t.right, t.bottom};
    theme::Arrow(dc, mark, (it.format & HDF_SORTUP) ? 0 : 1, theme::kText);
    t.right -= 14;
  }
  int justify = it.format & HDF_JUSTIFYMASK;
  UINT align = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
  theme::Text(dc, it.text, t, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, theme::kText, Font());
  RECT sep{cell.right - 1, cell.top + 4, cell.right, cell.bottom - 4};
  theme::Fill(dc, sep, theme::kBorder);
}

void Header::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, theme::kHeader);
  int x = client.left;
  for (int i = 0; i < int(items_.size()); ++i) {
    RECT cell{x, client.top, Advance(x, items_[i].width), client.bottom};
    x = cell.right;
    // An item without width draws nothing, not even its separator, which would otherwise land on
    // the cell to its left.
    if (Width(cell) > 0) PaintItem(dc, i, cell);
  }
  RECT line{client.left, client.bottom - 1, client.right, client.bottom};
  theme::Fill(dc, line, theme::kBorder);
}

}  // namespace ctl
