// The home screen ("Fen" screen): one child of the main view between the two bars, holding
// the bands of square skin cells. It holds the channel strip at the top (when the model and
// the setting have the TV row); the content mosaic and the news row are not part of it yet.
// It moves its bands by one pixel every animation tick and hands a click on the strip to it.
#pragma once

#include <memory>

#include "app/screens/library/home/panel/channel_band.h"
#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

class CFenPanelWnd : public CWnd {
 public:
  static constexpr UINT kId = 0xE900;
  static constexpr UINT kAnimationTimer = 1;
  static constexpr UINT kAnimationMs = 33;

  // Reads the TV row's setting and loads the item bitmaps of the bound design; `makeBand`
  // makes the TV row's band (the channel strip) when the row is set.
  explicit CFenPanelWnd(home::ChannelBandMaker makeBand);
  ~CFenPanelWnd() override;

  BOOL Create(const RECT& r, CWnd* parent, UINT id = kId);

  // Animation on or off (off also stops the strip's live picture).
  void EnableTimers(BOOL on);
  // The strip's grab is under way (the main view then keeps the screen).
  BOOL IsTvShown() const;
  // The strip's live picture stops (the system is about to sleep).
  void GetTvState();

  CChannelBand* Strip() const { return m_pStrip.get(); }
  const FenSkinSet& Skin() const { return m_Skin; }
  // The rows of cells for a client height (one less when it is an exact multiple).
  static int TotalRows(int clientHeight, int cellHeight);
  // Top of the bands in the client area.
  int BandsTop() const { return m_Top; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint p) override;

 private:
  home::ChannelBandMaker m_MakeBand;
  BOOL m_TvRow = FALSE;
  FenSkinSet m_Skin;
  CFont m_Font;
  CBitmap m_Base, m_BaseImage, m_BaseContent, m_LeftLine;
  std::unique_ptr<CChannelBand> m_pStrip;
  int m_Top = 0;
  int m_Rows = 0;
  int m_Width = 0;
  BOOL m_Animating = FALSE;
};
