// The rich text view: the window classes dialog templates name for a rich edit control,
// here a multi-line edit that always wraps to its width, keeps a field background (its own
// colour with EM_SETBKGNDCOLOR) also when read-only, and answers the character-range
// selection messages. It shows plain UTF-8 text; long texts (hundreds of kilobytes) stay
// quick because the lines are laid out once per text or width change.
#pragma once

#include "platform/controls/edit.h"

inline constexpr const char* RICHEDIT_CLASSA = "RichEdit20A";
inline constexpr const char* RICHEDIT_CLASSW = "RichEdit20W";
inline constexpr const char* MSFTEDIT_CLASS = "RICHEDIT50W";

struct CHARRANGE {
  LONG cpMin = 0;
  LONG cpMax = 0;  // -1: the end of the text
};

constexpr UINT EM_EXGETSEL = WM_USER + 52;       // lParam a CHARRANGE to fill
constexpr UINT EM_EXSETSEL = WM_USER + 55;       // lParam a CHARRANGE; answers the caret's position
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;  // wParam TRUE: the normal colour, else lParam; answers the old

namespace ctl {

class RichEdit : public Edit {
 public:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  bool MultiLine() const override { return true; }
  bool WordWrap() const override { return true; }
  COLORREF FieldColor() const override { return background_; }
  LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; }

 private:
  COLORREF background_ = theme::kField;
};

}  // namespace ctl
