/*
 * Shows the news items as an endless horizontal strip, with m_Offset as the strip pixel at the
 * band's left edge. Ticks and drags change that offset, always wrapped to the strip's length, and
 * both drawing and click lookup start from it, so a click lands on what is seen.
 */
#include "app/screens/library/home/fen/fen_news_panel.h"

#include "platform/framework/wnd.h"

CFenNewsPanel::CFenNewsPanel() {
  for (int i = 0; i < kItems; ++i) m_Items[std::size_t(i)] = std::make_unique<home::CNewsItem>(i);
}

CFenNewsPanel::CFenNewsPanel(std::array<std::unique_ptr<home::CNewsItem>, kItems> items) : m_Items(std::move(items)) {}

int CFenNewsPanel::StripLength() const { return Cell() * kCellsPerItem * kItems; }

void CFenNewsPanel::Tick() { m_Offset = (m_Offset + 1) % StripLength(); }

// The second modulo keeps the result from going negative: a saved offset of 0 and a delta of -10
// give 1430 on a 1440 pixel strip.
void CFenNewsPanel::DragMove(int delta) {
  const int length = StripLength();
  m_Offset = ((m_SavedOffset + delta) % length + length) % length;
}

int CFenNewsPanel::ItemAt(int x) const {
  const int length = StripLength();
  const int at = ((x + m_Offset) % length + length) % length;
  if ((at / Cell()) % kCellsPerItem == 2) return -1;
  return at / (Cell() * kCellsPerItem) % kItems;
}

void CFenNewsPanel::Click(int x, int) {
  const int item = ItemAt(x);
  if (item >= 0) m_Items[std::size_t(item)]->Open();
}

void CFenNewsPanel::Draw(CDC* dc, int x, int y) {
  if (!dc || !m_pSkin) return;
  const int cell = Cell(), span = cell * kCellsPerItem;
  home::CNewsItem::Skin skin;
  skin.baseImage = m_pSkin->baseImage;
  skin.baseTitle = m_pSkin->baseTitle;
  skin.upLine = m_pSkin->upLine;
  skin.corner011 = m_pSkin->corner[2];
  skin.font = m_pSkin->font;
  skin.text = m_pSkin->textColour;
  skin.cellWidth = cell;
  skin.cellHeight = m_pSkin->tileHeight;
  CDC src;
  src.CreateCompatibleDC(dc);
  const int first = m_Offset / span, cut = m_Offset % span;
  // Two extra slots cover the partly cut item at each end: 1024 / 288 + 2 = 5.
  const int slots = m_Width / span + 2;
  for (int i = 0; i < slots; ++i) {
    home::CNewsItem& item = *m_Items[std::size_t((first + i) % kItems)];
    skin.icon = m_pSkin->newsIcon[std::size_t(item.Kind() % kItems)];
    HBITMAP picture = item.Render(dc, skin);
    const SIZE size = SkinSize(picture);
    CSelectGuard use(src, picture);
    const int from = i == 0 ? std::min(cut, size.cx) : 0;
    const int left = x + i * span - cut + from;
    if (size.cx > from) dc->BitBlt(left, y, size.cx - from, m_Height + 9, &src, from, 0, SRCCOPY);
  }
}
