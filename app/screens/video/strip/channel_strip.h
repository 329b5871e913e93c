// The home screen's channel strip: an endless, slowly scrolling band of channel tiles (name,
// "%d ch" and a still of the channel) with a small live picture over one of them. A worker
// grabs a still of the channel shown live, one tile after the other, and tunes the next; a
// click on a tile's picture or caption switches the program to TV on that channel.
//
// Only the UI thread touches the tiles, the windows and the pane; the worker only calls the
// engine and hands the still over (grab_thread.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/library/home/panel/channel_band.h"
#include "app/screens/video/strip/channel_tile.h"
#include "app/screens/video/strip/strip_owner.h"
#include "app/screens/video/strip/strip_logic.h"
#include "outside/chtable/channel_table.h"
#include "platform/framework/wnd.h"

class CGetTVBitmapThread;

class CChannelStrip : public CChannelBand {
 public:
  static constexpr int kLiveSize = 94;
  // The worker's notice to the live-picture window: the grab's result is ready.
  static constexpr UINT kGrabDone = WM_APP + 0x3A0;
  static constexpr UINT kSelectChannel = WM_APP + 3;  // to the main frame, lParam the channel number

  // Loads its own copy of the channel table from `tablePath` and makes the hidden live window.
  CChannelStrip(CChannelStripOwner* owner, const std::string& tablePath);
  ~CChannelStrip() override;

  // The panel's window: the live picture becomes its child on the first drawing.
  void SetHostWindow(HWND panel) override { m_HostWindow = panel; }

  void Tick() override;
  void SetGeometry(int width, int height, const FenSkinSet* skin) override;
  void StopPreview() override;
  void Draw(CDC* dc, int x, int y) override;
  void Scroll(int delta) override;
  void SaveOffset() override { m_SavedOffset = m_Offset; }
  void ResetSavedOffset() override { m_SavedOffset = 0; }

  virtual int GetTotalWidth() const { return m_TotalWidth; }
  // The channel number of tile i; 0 without tiles or out of range.
  virtual int GetTileNumber(int i) const;
  BOOL IsGrabbing() const override { return m_pGrabThread != nullptr; }
  // Starts a grab for the preview tile; FALSE when none could start.
  virtual BOOL StartGrab();
  virtual void SetPreviewTile(int i) { m_PreviewTile = i; }
  virtual void Paint(CDC* dc, int x, int y, int width, int offset, const FenSkinSet* skin);
  virtual BOOL HasOwner() const { return m_pOwner != nullptr; }
  void OnClick(int x, HWND notify) override;

  int TileCount() const { return int(m_Tiles.size()); }
  CChannelTile& Tile(int i) { return *m_Tiles[std::size_t(i)]; }
  int PreviewTile() const { return m_PreviewTile; }
  int NextGrabBase() const { return m_NextGrabBase; }
  int Offset() const { return m_Offset; }
  HWND LiveWindow() const { return m_LiveWindow; }

 protected:
  // The grab thread object (tests give one that cannot start).
  virtual std::unique_ptr<CGetTVBitmapThread> MakeGrabThread();

 private:
  strip::Band Band() const;
  void OnGrabDone();
  void MoveLiveWindow(int x, int y);

  CChannelStripOwner* m_pOwner;
  chtable::CChannelTable m_Table;
  std::vector<std::unique_ptr<CChannelTile>> m_Tiles;
  int m_PreviewTile = 0;
  int m_NextGrabBase = 0;
  int m_TotalWidth = 0;
  std::unique_ptr<CGetTVBitmapThread> m_pGrabThread;
  CAvDeck* m_pGrabEngine = nullptr;
  // The tuner the grabs retune and the channel it showed before the first of them.
  CAvDeck* m_pTunedEngine = nullptr;
  DWORD m_UserChannel = 0;
  int m_GrabNext = 0;
  HWND m_LiveWindow = nullptr;
  HWND m_HostWindow = nullptr;
  bool m_LiveAttached = false;
  bool m_ShowLive = false;  // after a grab, once painted over the new preview tile
  POINT m_LivePos{-1, -1};
};
