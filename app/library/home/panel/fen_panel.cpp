/*
 * Stores the panel's size and skin, and fills that size with white at the given position.
 */
#include "app/library/home/panel/fen_panel.h"

#include "platform/framework/wnd.h"

void CFenPanel::SetGeometry(int width, int height, const FenSkinSet* skin) {
  m_Width = width;
  m_Height = height;
  m_pSkin = skin;
}

void CFenPanel::Draw(CDC* dc, int x, int y) {
  if (dc) dc->FillSolidRect(RECT{x, y, x + m_Width, y + m_Height}, RGB(255, 255, 255));
}
