// One channel of the strip: its name, number, tuning key and station value, its still, and
// its tile image (three units wide: a left edge, the picture, the caption), composed once and
// kept until a new still arrives.
#pragma once

#include <string>

#include "app/screens/library/home/panel/fen_panel.h"
#include "app/screens/video/strip/thumb_tile.h"
#include "platform/framework/gdi.h"

class CChannelTile : public CThumbTile {
 public:
  CChannelTile(std::string name, int number, int key, int extra)
      : m_Name(std::move(name)), m_Number(number), m_Key(key), m_Extra(extra) {}

  const std::string& Name() const { return m_Name; }
  int Number() const { return m_Number; }
  int Key() const { return m_Key; }
  int Extra() const { return m_Extra; }

  // The tile image, built on first use with the skin set (3u x h); null when it cannot be.
  HBITMAP Image(HDC like, const FenSkinSet& skin);
  bool HasImage() const { return m_Image.GetSafeHandle() != nullptr; }

  // Composes the tile image into `dc` at (0, 0).
  void BuildImage(HDC dc, const FenSkinSet& skin) const;
  // "%d ch" above the name in the caption part `part`, each with its shadow one pixel left.
  void DrawCaption(HDC dc, const RECT& part, const FenSkinSet& skin) const;

 protected:
  void OnStillChanged() override { m_Image.DeleteObject(); }

 private:
  std::string m_Name;
  int m_Number;
  int m_Key;
  int m_Extra;
  CBitmap m_Image;
};
