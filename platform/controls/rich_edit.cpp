/*
 * Adds character-range selection and a background colour to Edit, which does the selecting and
 * handles the other messages.
 */
#include "platform/controls/rich_edit.h"

namespace ctl {

LRESULT RichEdit::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case EM_EXGETSEL: {
      int start = 0, end = 0;
      GetSel(start, end);
      if (auto* range = reinterpret_cast<CHARRANGE*>(lp)) *range = {LONG(start), LONG(end)};
      return 0;
    }
    case EM_EXSETSEL: {
      const auto* range = reinterpret_cast<const CHARRANGE*>(lp);
      if (!range) return 0;
      SetSel(int(range->cpMin), int(range->cpMax));
      int start = 0, end = 0;
      // Read back because cpMax may be -1 for the end of the text, which is no position to answer.
      GetSel(start, end);
      return end;
    }
    case EM_SETBKGNDCOLOR: {
      COLORREF old = background_;
      background_ = wp ? theme::kField : COLORREF(lp);
      Invalidate();
      return LRESULT(old);
    }
    default: return Edit::OnMessage(msg, wp, lp);
  }
}

}  // namespace ctl
