// Image lists: numbered pictures of one size with see-through parts (a mask, a colour key
// or an alpha channel), drawn into any DC; and the drag picture that follows the pointer
// over a window while something is dragged.
//
// Every list keeps its pictures in 32-bit colour: ILC_COLOR8 and ILC_COLOR24 are accepted
// and drawn the same. ILD_TRANSPARENT leaves the see-through parts as they are; ILD_NORMAL
// fills them with the list's background colour, unless it is CLR_NONE (the default).
#pragma once

#include <vector>

#include "platform/controls/icon.h"
#include "platform/ui/window.h"

namespace ctl {
struct ImageListObject;
}
using HIMAGELIST = ctl::ImageListObject*;

constexpr UINT ILC_MASK = 0x1;
constexpr UINT ILC_COLOR = 0x0;
constexpr UINT ILC_COLOR4 = 0x4;
constexpr UINT ILC_COLOR8 = 0x8;
constexpr UINT ILC_COLOR16 = 0x10;
constexpr UINT ILC_COLOR24 = 0x18;
constexpr UINT ILC_COLOR32 = 0x20;

constexpr UINT ILD_NORMAL = 0x0;
constexpr UINT ILD_TRANSPARENT = 0x1;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// `initial` and `grow` only reserve room.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// One picture per cx-wide strip of `image`; a mask pixel that is not black is see-through
// (with ILC_MASK). Answers the index of the first picture added, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The same, pixels of colour `key` see-through.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// index -1 appends; the icon is scaled to the list's size.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1: every picture
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// dx, dy 0: the list's size; bk CLR_DEFAULT: the list's background colour. fg is not used.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style);

// Dragging: one drag picture at a time, shown in a small top-level window above the lock
// window that follows the pointer; hiding or ending takes it away without a trace.
// BeginDrag copies the picture; the hot spot is the point of it that sits on the pointer.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot);
// x, y are relative to the lock window's top-left corner; the picture is shown there.
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL show);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();
// The drag window while the picture is shown, else null (tests and the gallery look at it).
HWND ImageList_DragWindow();
