// Drawing objects that own their handle: CBrush, CPen, CFont, CBitmap, CRgn and CImageList
// free it when they go (move-only, so exactly one object owns a handle), and CSelectGuard
// selects an object into a DC and puts the old one back at the end of its scope.
//
// An object still selected into a DC cannot be freed (the drawing layer refuses it), so a
// guard must end before the object it selected: declare the object first, e.g.
//   CFont font;
//   font.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
//   CSelectGuard use(dc, font);
#pragma once

#include <utility>

#include "platform/controls/image_list.h"
#include "platform/gfx/dc.h"

class CGdiObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() { DeleteObject(); }
  CGdiObject(CGdiObject&& o) noexcept : m_hObject(std::exchange(o.m_hObject, nullptr)) {}
  CGdiObject& operator=(CGdiObject&& o) noexcept;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Takes over `handle` (freeing the one held before).
  BOOL Attach(HGDIOBJ handle);
  // Gives the handle up without freeing it.
  HGDIOBJ Detach() { return std::exchange(m_hObject, nullptr); }
  // Frees the handle now; FALSE when there was none or a DC still has it selected.
  BOOL DeleteObject();

  HGDIOBJ m_hObject = nullptr;
};

// The typed handle of each kind (not followed here: the drawing layer checks it).
template <class H>
class CGdiHandle : public CGdiObject {
 public:
  operator H() const { return reinterpret_cast<H>(m_hObject); }
};

class CBrush : public CGdiHandle<HBRUSH> {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
};

class CPen : public CGdiHandle<HPEN> {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
};

class CFont : public CGdiHandle<HFONT> {
 public:
  BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charset, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, const char* face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charset,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
};

class CBitmap : public CGdiHandle<HBITMAP> {
 public:
  BOOL CreateCompatibleBitmap(HDC dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc, width, height));
  }
  // Its size and pixels; 0 without a bitmap.
  int GetBitmap(BITMAP* out) const { return ::GetObject(m_hObject, sizeof(BITMAP), out); }
};

class CRgn : public CGdiHandle<HRGN> {
 public:
  BOOL CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
  }
  BOOL CreateRectRgnIndirect(const RECT& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
  }
  int CombineRgn(HRGN a, HRGN b, int mode) { return ::CombineRgn(*this, a, b, mode); }
  BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
};

class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(CImageList&& o) noexcept : m_hImageList(std::exchange(o.m_hImageList, nullptr)) {}
  CImageList& operator=(CImageList&& o) noexcept;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  HIMAGELIST Detach() { return std::exchange(m_hImageList, nullptr); }
  int Add(HBITMAP image, HBITMAP mask) { return ImageList_Add(m_hImageList, image, mask); }
  int Add(HBITMAP image, COLORREF key) { return ImageList_AddMasked(m_hImageList, image, key); }
  int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL Draw(HDC dc, int index, POINT at, UINT style) const {
    return ImageList_Draw(m_hImageList, index, dc, at.x, at.y, style);
  }

  HIMAGELIST m_hImageList = nullptr;
};

// Selects `obj` into `dc` for the guard's lifetime. A refused selection (a handle that is
// not a live object, a bitmap into a window DC) leaves the DC as it was and restores nothing.
class CSelectGuard {
 public:
  CSelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~CSelectGuard() {
    if (old_) ::SelectObject(dc_, old_);
  }
  CSelectGuard(const CSelectGuard&) = delete;
  CSelectGuard& operator=(const CSelectGuard&) = delete;
  // Whether the object was selected.
  explicit operator bool() const { return old_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};
