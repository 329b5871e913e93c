// Edit fields: one line (left, centred or right aligned, scrolled to the caret) or several
// (wrapped), with a character limit, digits-only and read-only modes and a password mask.
// Every change of the text, typed or set, sends EN_CHANGE.
#pragma once

#include "platform/controls/control.h"

namespace ctl {

class Edit : public Control {
 public:
  // Limits are counted in characters; 0 means no limit.
  void SetLimitText(std::size_t chars) { limit_ = chars; }
  std::size_t GetLimitText() const { return limit_; }
  // Character positions; end -1 means the end of the text. SetSel(0, -1) selects all.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;
  // Replaces the selection as typing would (limit and digits rules apply).
  void ReplaceSel(const std::string& text);
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return Style() & ES_READONLY; }

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override;

 private:
  void Insert(const std::string& typed);
  void EraseSelectionOr(bool forward);
  void SetText(std::string text, std::size_t caret);
  std::string Shown() const;
  std::size_t SelStart() const { return std::min(anchor_, caret_); }
  std::size_t SelEnd() const { return std::max(anchor_, caret_); }
  std::size_t anchor_ = 0, caret_ = 0;  // byte offsets
  std::size_t limit_ = 0;
  int scroll_ = 0;  // pixels the single line is scrolled left
};

}  // namespace ctl
