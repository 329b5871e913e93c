// The home screen ("Fen" screen): one child of the main view between the two bars, stacking
// bands of square skin cells: the channel strip (when the model and the setting have the TV
// row), the content mosaic and the news row (with "m_FenNews"). Every band scrolls a pixel an
// animation tick, can be dragged (with "m_FenScrollSupport") and opens what is clicked. The
// window keeps the display awake while shown and starts the background music a second after
// it becomes active.
#pragma once

#include <memory>

#include "app/screens/library/home/fen/fen_news_panel.h"
#include "app/screens/library/home/items/fen_item.h"
#include "app/screens/library/home/mosaic/fen_mosaic_panel.h"
#include "app/screens/library/home/panel/channel_band.h"
#include "app/screens/library/home/panel/fen_music.h"
#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

// What the main view hands the home screen besides its TV row.
struct FenPanelParts {
  std::shared_ptr<const home::FenItemTable> lists;  // the cells' item lists
  home::FenMusicMaker music;
  home::MosaicHooks mosaic;
  // The program's ring window is open over the screen: the panel (and its music) then waits
  // for the ring to hand the screen back instead of starting when it is sized.
  std::function<bool()> ringOpen;
};

class CFenPanelWnd : public CWnd {
 public:
  static constexpr UINT kId = 0xE900;
  static constexpr UINT kAnimationTimer = 1;
  static constexpr UINT kAnimationMs = 33;
  static constexpr UINT kKeepAwakeTimer = 2;
  static constexpr UINT kKeepAwakeMs = 30000;
  static constexpr int kMusicDelayTicks = 30;
  static constexpr int kIdleTicks = 15;
  static constexpr int kDragSlop = 3;

  // Reads the flags and loads the item bitmaps of the bound design; `makeBand` makes the TV
  // row's band (the channel strip) when the row is set.
  explicit CFenPanelWnd(home::ChannelBandMaker makeBand, FenPanelParts parts = {});
  ~CFenPanelWnd() override;

  BOOL Create(const RECT& r, CWnd* parent, UINT id = kId);

  // Animation and keep-awake on or off (off also stops the strip's live picture).
  void EnableTimers(BOOL on);
  // The strip's grab is under way (the main view then keeps the screen).
  BOOL IsTvShown() const;
  // The strip's live picture stops (the system is about to sleep).
  void GetTvState();
  // Session notices: 1 console connect, 7 lock, 8 unlock.
  void OnSessionChange(int code, bool ringOpen);
  enum class SessionAction { kNone, kStart, kStop };
  static SessionAction SessionActionFor(int code, bool ringOpen, bool activeConsole);

  int SelectMusic(const std::string& folder, int index);
  int PauseMusic();
  int ResumeMusic();
  void StopMusic();

  // The content record the panel holds at `address` (a WM_APP+510 the panel posted), else null.
  const CLibItemInfo* FindContent(LPARAM address) const;

  CChannelBand* Strip() const { return m_pStrip.get(); }
  home::CFenMosaicPanel* Mosaic() const { return m_pMosaic.get(); }
  CFenNewsPanel* News() const { return m_pNews.get(); }
  const FenSkinSet& Skin() const { return m_Skin; }
  // The rows of cells for a client height (one less when it is an exact multiple).
  static int TotalRows(int clientHeight, int cellHeight);
  // Top of the bands in the client area.
  int BandsTop() const { return m_Top; }
  int MosaicTop() const { return m_Top + m_TvRows * m_Skin.tileHeight; }
  int NewsTop() const { return m_Top + (m_Rows - m_NewsRows) * m_Skin.tileHeight; }
  int IdleCountdown() const { return m_Idle; }
  int MusicCountdown() const { return m_MusicCountdown; }
  bool Animating() const { return m_Animating; }
  IFenMusic* Music() const { return m_pMusic.get(); }
  // One animation step, as the timer makes it.
  void AnimationTick();

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonUp(UINT flags, CPoint p) override;

 private:
  void LoadSkin();
  void Lay(int cx, int cy);
  void ClickAt(CPoint p);
  void ForEachBand(const std::function<void(CFenPanel&)>& f);
  void PaintBands(CDC& dc, const CRect& client);

  home::ChannelBandMaker m_MakeBand;
  FenPanelParts m_Parts;
  BOOL m_TvRow = FALSE, m_NewsRow = FALSE, m_ScrollSupport = FALSE;
  FenSkinSet m_Skin;
  CFont m_Font;
  CBitmap m_Base, m_BaseImage, m_BaseTitle, m_BaseContent, m_UpLine, m_LeftLine;
  CBitmap m_Corners[4], m_Headers[7], m_NewsIcons[5];
  std::unique_ptr<CChannelBand> m_pStrip;
  std::unique_ptr<CFenNewsPanel> m_pNews;
  std::unique_ptr<home::CFenMosaicPanel> m_pMosaic;
  std::unique_ptr<IFenMusic> m_pMusic;
  std::string m_MusicFolder;
  int m_MusicIndex = -1;
  int m_MusicCountdown = kMusicDelayTicks;
  int m_Top = 0, m_Rows = 0, m_TvRows = 0, m_NewsRows = 0, m_MosaicRows = 0;
  int m_Width = 0;
  CPoint m_DragStart{-1, -1};
  bool m_Pressed = false;  // without scrolling: a press waits for its release to click
  CPoint m_LastMouse{-1, -1};
  int m_Idle = 0;
  BOOL m_Animating = FALSE;
};
