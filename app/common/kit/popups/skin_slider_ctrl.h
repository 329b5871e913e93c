// The skinned trackbar (the seek bar of the video panes): a skin background and thumb drawn
// over the system trackbar by custom draw, the thumb lit while the pointer is over it. The
// skin bitmaps are asked for once by name and kept for the control's lifetime.
#pragma once

#include <list>
#include <string>

#include "platform/framework/common_controls.h"

class CSkinSliderCtrl : public CSliderCtrl {
 public:
  static constexpr UINT_PTR kHoverTimer = 288;
  static constexpr UINT kHoverMs = 100;
  static constexpr COLORREF kGrooveColor = RGB(77, 77, 77);

  // The custom-draw stages and the parts a part flag stands for.
  enum Stage { kPrePaint, kItemPrePaint, kItemPostPaint, kStageCount };
  enum Part { kBackground, kThumb, kPartCount };

  CSkinSliderCtrl();
  ~CSkinSliderCtrl() override;

  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  // Up is required; a missing down, focus or disabled image stands in as the up image.
  // TRUE only when all four were found.
  BOOL SetBackgroundImages(const char* up, const char* down, const char* focus, const char* disabled);
  BOOL SetThumbImages(const char* up, const char* down, const char* focus, const char* disabled);

  // Whether `part` is painted at `stage` with the images set so far.
  bool PaintsAt(Stage stage, Part part) const { return m_PartFlags[stage][part]; }
  // How many skin bitmaps the control holds (each name is loaded once).
  std::size_t CachedBitmaps() const { return m_Cache.size(); }
  bool IsHovering() const { return m_bHovering; }

  BOOL m_bHoverEnabled = FALSE;

 protected:
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  struct CachedBitmap {
    std::string name;
    CBitmap bitmap;
  };
  struct ImageSet {
    CBitmap* up = nullptr;
    CBitmap* down = nullptr;
    CBitmap* focus = nullptr;
    CBitmap* disabled = nullptr;
  };

  void OnCustomDraw(NMHDR* hdr, LRESULT* result);
  CBitmap* GetBitmap(const char* name);
  BOOL SetImages(ImageSet& set, SIZE& size, const char* up, const char* down, const char* focus, const char* disabled);
  void ComputePartFlags();
  // The thumb up image's size centred on the thumb rectangle.
  CRect HoverRect() const;
  void TrackHover(CPoint point);
  void DrawBackground(CDC& dc, CBitmap* bitmap);
  void DrawThumb(CDC& dc, CBitmap* bitmap);

  BOOL m_bHovering = FALSE;
  UINT_PTR m_HoverTimer = 0;
  bool m_PartFlags[kStageCount][kPartCount] = {};
  std::list<CachedBitmap> m_Cache;
  ImageSet m_Background, m_Thumb;
  SIZE m_BackgroundSize{0, 0}, m_ThumbSize{0, 0};
};
