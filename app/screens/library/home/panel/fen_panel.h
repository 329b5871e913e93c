// The base of the home screen's bands (the channel strip among them): a band of the panel's
// width that scrolls sideways, draws itself at a place of the panel and can be dragged.
#pragma once

#include "platform/gfx/gdi_types.h"

class CDC;

// The item bitmaps and the font every band draws with; the panel owns them.
struct FenSkinSet {
  HFONT font = nullptr;
  HBITMAP fill = nullptr;       // its pixel (1, 1) fills the bands' background
  HBITMAP noPicture = nullptr;  // a cell without a picture
  HBITMAP caption = nullptr;    // a cell's caption background
  HBITMAP left = nullptr;       // the line at a cell's left edge
  COLORREF textColour = RGB(255, 255, 255);
  int unit = 0;        // a cell's width
  int tileHeight = 0;  // a cell's height
  // The mosaic's and the news row's pieces (after the strip's, which it sets in this order).
  HBITMAP baseImage = nullptr, baseTitle = nullptr, baseContent = nullptr;
  HBITMAP upLine = nullptr;
  HBITMAP corner[4] = {};   // top-left pieces 010, 110, 011, 111
  HBITMAP header[7] = {};   // category headers by group kind 1 ... 6
  HBITMAP newsIcon[5] = {};
};

// Pixel (x, y) of a skin bitmap; `otherwise` without the bitmap or outside it.
COLORREF SkinPixel(HBITMAP bitmap, int x, int y, COLORREF otherwise);
// A skin bitmap's size; 0 x 0 without one.
SIZE SkinSize(HBITMAP bitmap);

class CFenPanel {
 public:
  CFenPanel() = default;
  CFenPanel(const CFenPanel&) = delete;
  CFenPanel& operator=(const CFenPanel&) = delete;
  virtual ~CFenPanel() = default;

  virtual void Click(int, int) {}
  virtual void Tick() {}
  virtual void SetGeometry(int width, int height, const FenSkinSet* skin);
  virtual void StopPreview() {}
  virtual int GetWidth() const { return m_Width; }
  // Fills the band's rectangle white.
  virtual void Draw(CDC* dc, int x, int y);
  virtual void Scroll(int) {}
  virtual void SaveOffset() { m_SavedOffset = m_Offset; }
  virtual void ResetSavedOffset() { m_SavedOffset = 0; }
  // The band ends its work (a live picture, cached columns); it stays usable after SetGeometry.
  virtual void Stop() { StopPreview(); }
  // Dragging: the offset at the start is kept, every move is from there, the end forgets it.
  virtual void DragBegin() { SaveOffset(); }
  virtual void DragMove(int delta) { Scroll(delta); }
  virtual void DragEnd() { ResetSavedOffset(); }

 protected:
  int m_Width = 0;
  int m_Height = 0;
  int m_Offset = 0;  // pixels
  const FenSkinSet* m_pSkin = nullptr;
  int m_SavedOffset = 0;
};
