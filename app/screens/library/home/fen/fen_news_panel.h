// The home screen's bottom band: the five news links, each a two-cell picture followed by a
// gap cell that the mosaic above reaches down into.
#pragma once

#include <array>
#include <memory>

#include "app/screens/library/home/items/fen_item.h"
#include "app/screens/library/home/panel/fen_panel.h"

class CFenNewsPanel : public CFenPanel {
 public:
  static constexpr int kItems = home::CNewsItem::kKinds;
  static constexpr int kCellsPerItem = 3;

  CFenNewsPanel();  // the five items from the settings
  explicit CFenNewsPanel(std::array<std::unique_ptr<home::CNewsItem>, kItems> items);

  void Tick() override;
  void Click(int x, int y) override;
  void Draw(CDC* dc, int x, int y) override;
  void DragBegin() override { m_SavedOffset = m_Offset; }
  void DragMove(int delta) override;
  void DragEnd() override { m_SavedOffset = 0; }
  void Stop() override {}

  int StripLength() const;
  int Offset() const { return m_Offset; }
  // The item a band point falls on, -1 for a gap cell.
  int ItemAt(int x) const;
  home::CNewsItem& Item(int i) { return *m_Items[std::size_t(i)]; }

 private:
  int Cell() const { return m_pSkin && m_pSkin->unit > 0 ? m_pSkin->unit : 96; }
  std::array<std::unique_ptr<home::CNewsItem>, kItems> m_Items;
};
