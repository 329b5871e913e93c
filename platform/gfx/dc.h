// Device contexts and drawing objects in the other platform's vocabulary. A DC draws into
// a canvas: a window's backing store (the window layer hands out those DCs) or the bitmap
// selected into a memory DC. Coordinates are logical pixels from the DC's origin; every
// drawing call is clipped to the DC's system clip and its clip region.
//
// Objects are created by the Create* calls and freed by DeleteObject; stock objects never
// need freeing. Every live object is in a table: a handle that is not (deleted, made up, or
// of another kind than the call wants) is refused by the calls that take one, as window
// handles and registry keys are; so is deleting an object a DC still has selected (current
// or saved state), which would leave the DC drawing with freed memory. Text is UTF-8; a
// length of -1 means "up to the terminating zero".
#pragma once

#include <atomic>
#include <memory>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi_types.h"
#include "platform/gfx/region.h"

namespace gfx {

// --- drawing objects ------------------------------------------------------------------

struct GdiObject {
  virtual ~GdiObject() = default;
  bool stock = false;
  std::atomic<int> selectedIn{0};  // DC states, current or saved, that hold it (stock objects: any thread's)
};

struct Brush : GdiObject {
  COLORREF color = 0;
  bool hollow = false;
};

struct Pen : GdiObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BitmapObject : GdiObject {
  Canvas canvas;
};

class FontFace;
struct FontObject : GdiObject {
  LOGFONT logfont;
  std::shared_ptr<FontFace> face;
};

struct RegionObject : GdiObject {
  Region region;
};

// --- the device context ------------------------------------------------------------

class DeviceContext {
 public:
  // A DC over `target`: logical (0,0) is at `origin` of the canvas; drawing stays inside
  // `systemClip` (canvas coordinates).
  DeviceContext(Canvas* target, POINT origin, Region systemClip);
  DeviceContext();  // a memory DC with a 1x1 bitmap selected
  ~DeviceContext();

  struct State {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT position{};
    POINT viewportOrg{};
    bool hasClip = false;
    Region clip;  // logical coordinates, relative to the viewport origin
  };

  Canvas* target() { return target_; }
  State& state() { return state_; }
  // Logical point to canvas point.
  POINT ToCanvas(POINT p) const;
  RECT ToCanvas(const RECT& r) const;
  // Effective clip in canvas coordinates.
  const Region& clip();
  void ClipChanged() { clipValid_ = false; }

  // Re-points a window DC (the window layer uses it when a backing store is re-created).
  void Retarget(Canvas* target, POINT origin, Region systemClip);

  int Save();
  bool Restore(int level);
  HGDIOBJ Select(HGDIOBJ obj);

  bool isMemory() const { return memory_; }

 private:
  Canvas* target_ = nullptr;
  POINT origin_{};
  Region systemClip_;
  bool memory_ = false;
  State state_;
  std::vector<State> saved_;
  Region clip_;
  bool clipValid_ = false;
};

// The object table. New objects are entered by NewObject; Live answers the object behind a
// handle when it is in the table and of kind T, else null (never following the handle first).
GdiObject* EnterObject(GdiObject* obj);
GdiObject* FindObject(const void* handle);
template <class T>
T* NewObject() {
  return static_cast<T*>(EnterObject(new T));
}
template <class T>
T* Live(const void* handle) {
  return dynamic_cast<T*>(FindObject(handle));
}

// Pixels of the bitmap (tests, PNG writing, the window layer); null for a handle that is not
// a live bitmap.
Canvas* CanvasOf(HBITMAP bmp);
// A bitmap holding `pixels` as they are (a decoded picture), without filling it first.
HBITMAP BitmapOf(Canvas&& pixels);

}  // namespace gfx

// --- objects ---------------------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height);  // 32-bit, black
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, RECT* box);
BOOL OffsetRgn(HRGN rgn, int dx, int dy);
HGDIOBJ GetStockObject(int which);
// FALSE for a handle that is not a live object and for one a DC has selected.
BOOL DeleteObject(HGDIOBJ obj);
// A bitmap's BITMAP; 0 for any other handle.
int GetObject(HGDIOBJ obj, int size, void* out);

// --- device contexts -------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, int kind);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int level);  // level < 0: relative to the newest save
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF c);
int SetBkMode(HDC hdc, int mode);
int SetStretchBltMode(HDC hdc, int mode);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);

int SelectClipRgn(HDC hdc, HRGN rgn);  // null: no clip region
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* box);

// --- shapes ---------------------------------------------------------------------------

int FillRect(HDC hdc, const RECT* r, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* r, HBRUSH brush);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* r);
BOOL DrawFocusRect(HDC hdc, const RECT* r);  // dotted, inverting: drawing it twice erases it
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
BOOL LineTo(HDC hdc, int x, int y);                                 // the end point is left out, as for every pen
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);  // frame drawn inside
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC hdc, int x, int y);  // CLR_INVALID outside the clip

// --- blits ------------------------------------------------------------------------------

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// COLORONCOLOR and BLACKONWHITE pick the nearest pixel; HALFTONE filters (bilinear when
// enlarging, box average when reducing).
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
// Source pixels of colour `key` are left out.
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key);
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend);

// --- device-independent bitmaps ------------------------------------------------------------

// 1, 4, 8 (colour table), 16 (5-5-5 or bit fields), 24 and 32 bits; positive heights are
// bottom-up. For a bottom-up DIB the source y counts from the bottom row, as the other
// platform counts it. They answer the number of lines drawn, 0 on a bad format.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop);
// Replaces the bitmap's pixels from a DIB of the same size (lines from startScan).
int SetDIBits(HDC hdc, HBITMAP bmp, UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
// A 32-bit top-down bitmap whose pixels the caller writes through *bits.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, void* section, DWORD offset);

// --- text (platform/gfx/font.cpp, draw_text.cpp) ----------------------------------------------

HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charset, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face);
BOOL TextOut(HDC hdc, int x, int y, const char* text, int len);
BOOL GetTextExtentPoint32(HDC hdc, const char* text, int len, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
// Lays out and draws (or, with DT_CALCRECT, measures and widens/heightens *r). Answers the
// height of the text.
int DrawText(HDC hdc, const char* text, int len, RECT* r, UINT format);
// DrawText inside the rectangle less the margins of `params` (null: none); DT_CALCRECT
// answers the rectangle with the margins.
int DrawTextEx(HDC hdc, const char* text, int len, RECT* r, UINT format, DRAWTEXTPARAMS* params);
