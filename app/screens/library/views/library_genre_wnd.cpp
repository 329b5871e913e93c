/*
 * Builds a strip of up to five owner-drawn buttons, numbered 1 to 5, of which the first and last
 * exist only when the constructor's flags ask for them. The genre number is also the button's
 * control id and, less 1, its index into the button and image arrays, so creation, clicks and
 * checks all depend on that one numbering. A click goes through OnGenre, which moves the check and
 * then notifies the parent; SelectGenre called directly moves the check silently.
 */
#include "app/screens/library/views/library_genre_wnd.h"

#include "app/common/app/skin_binding.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "Library Genre Window";
constexpr const char* kImageBase[5] = {"LIB_BTN_REC", "LIB_BTN_MOVIE", "LIB_BTN_IMAGE", "LIB_BTN_SOUND", "LIB_BTN_LINK"};
}  // namespace

CLibraryGenreWnd::CLibraryGenreWnd(BOOL tv, BOOL links, int layout, int screenWidth)
    : m_Tv(tv), m_Links(links), m_Layout(layout), m_ScreenWidth(screenWidth) {
  // These defaults stand when the skin offers no colour function; of the three colours only the
  // first two are kept.
  COLORREF c1 = RGB(255, 255, 255), c2 = RGB(128, 128, 128), c3 = c1;
  const shell::SkinFunctions& skin = shell::BoundSkin();
  if (skin.pfnGetTarvoColorForContent) skin.pfnGetTarvoColorForContent(nullptr, &c1, &c2, &c3);
  m_Back = c1, m_Line = c2;
  MapCommandRange(1, 5, &CLibraryGenreWnd::OnGenre);
}

BOOL CLibraryGenreWnd::HasGenre(int genre) const {
  if (genre < 1 || genre > 5) return FALSE;
  if (genre == 1) return m_Tv;
  if (genre == 5) return m_Links;
  return TRUE;
}

// Counts the existing buttons before this one, so a missing genre leaves no gap: on a 1024 wide
// screen without TV, genre 3 gets slot 1 and starts at x = 84.
CRect CLibraryGenreWnd::ButtonRect(int genre) const {
  if (!HasGenre(genre)) return CRect();
  const int w = ButtonWidth(), step = w + 4;
  int slot = 0;
  for (int g = 1; g < genre; ++g)
    if (HasGenre(g)) ++slot;
  // Exactly 800 wide in the horizontal layout: from the fourth button on, a second row.
  if (m_ScreenWidth == 800 && m_Layout == 1 && slot >= 3)
    return CRect((slot - 3) * step, 36, (slot - 3) * step + w, 60);
  return CRect(slot * step, 8, slot * step + w, 32);
}

// Three buttons with two gaps of 4 are the minimum; each optional one adds its width and a gap, so
// 80 wide buttons with both give 248 + 84 + 84 = 416.
int CLibraryGenreWnd::GetWidth() const {
  const int w = ButtonWidth();
  return 3 * w + 8 + (m_Tv ? w + 4 : 0) + (m_Links ? w + 4 : 0);
}

int CLibraryGenreWnd::GetHeight() const {
  return m_ScreenWidth == 800 && m_Layout == 1 && (m_Tv || m_Links) ? 68 : 40;
}

BOOL CLibraryGenreWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS);
  return CreateEx(0, kClassName, kClassName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id);
}

int CLibraryGenreWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  for (int genre = 1; genre <= 5; ++genre) {
    if (!HasGenre(genre)) continue;
    CTextButton& b = m_Buttons[genre - 1];
    const std::string base = kImageBase[genre - 1];
    if (!b.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, ButtonRect(genre), this, UINT(genre)))
      return -1;
    b.SetImages((base + "_U").c_str(), (base + "_D").c_str(), (base + "_F").c_str(), (base + "_X").c_str());
    b.SetImages2((base + "_D").c_str(), (base + "_D").c_str(), (base + "_D").c_str(), (base + "_X").c_str());
    b.SetHover(TRUE);
    b.m_FitFace = ButtonWidth() < 80;
  }
  return 0;
}

int CLibraryGenreWnd::GetCheckedGenre() const {
  for (int genre = 1; genre <= 5; ++genre)
    if (HasGenre(genre) && m_Buttons[genre - 1].GetCheck()) return genre;
  return 0;
}

// A missing genre is refused before any button is touched, so the earlier check survives a failed
// call.
BOOL CLibraryGenreWnd::SelectGenre(int genre) {
  if (!HasGenre(genre)) return FALSE;
  for (int g = 1; g <= 5; ++g) {
    if (!HasGenre(g)) continue;
    m_Buttons[g - 1].SetCheck(g == genre);
    m_Buttons[g - 1].m_Mode = g == genre ? 1 : 0;
  }
  return TRUE;
}

void CLibraryGenreWnd::OnGenre(UINT id) {
  const int genre = int(id);
  if (!HasGenre(genre) || GetCheckedGenre() == genre) return;
  SelectGenre(genre);
  // Posted rather than sent, so the click's handling finishes before the parent reacts; by then
  // GetCheckedGenre already answers the new genre.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LIBRARY_GENRE, 0, 0);
}

void CLibraryGenreWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, m_Back);
  dc.FillSolidRect(CRect(0, client.bottom - 2, client.right, client.bottom), m_Line);
}
