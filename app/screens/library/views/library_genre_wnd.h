// The genre buttons of the library screen: recordings (with TV), videos, pictures, music and
// links (with the links feature). A click on another genre checks it and tells the library
// view (WM_USER+102).
#pragma once

#include <array>

#include "app/screens/library/views/text_button.h"
#include "platform/framework/wnd.h"

constexpr UINT WM_LIBRARY_GENRE = WM_USER + 102;

class CLibraryGenreWnd : public CWnd {
 public:
  // The screen width (800 or less: small buttons) and the main view's layout decide the
  // buttons' size and rows.
  CLibraryGenreWnd(BOOL tv, BOOL links, int layout, int screenWidth);
  BOOL Create(const RECT& r, CWnd* parent, UINT id = 1);

  // 1..5, or 0 when none is checked.
  int GetCheckedGenre() const;
  // FALSE for a genre whose button does not exist.
  BOOL SelectGenre(int genre);
  BOOL HasGenre(int genre) const;
  int GetWidth() const;
  int GetHeight() const;
  // Where a genre's button lies (empty when it has none).
  CRect ButtonRect(int genre) const;
  CTextButton& Button(int genre) { return m_Buttons[genre - 1]; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  void OnGenre(UINT id);
  int ButtonWidth() const { return m_ScreenWidth > 800 ? 80 : 60; }

  BOOL m_Tv, m_Links;
  int m_Layout, m_ScreenWidth;
  std::array<CTextButton, 5> m_Buttons;
  COLORREF m_Back, m_Line;
};
