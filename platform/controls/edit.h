// Edit fields: one line (left, centred or right aligned, scrolled to the caret) or several
// (ES_MULTILINE: wrapped to the width unless ES_AUTOHSCROLL, scrolled by lines), with a
// character limit, digits-only and read-only modes and a password mask. Text is UTF-8 and is
// edited by whole characters ("\r\n" counts as one step). Every change of the text, typed or
// set, sends EN_CHANGE. The caret is a character position; the selection runs from the
// anchor to the caret. The focused edit shows it with the thread's caret (none while
// read-only); a multi-line edit with WS_VSCROLL keeps the window's bar on its lines.
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/text_layout.h"

namespace ctl {

class Edit : public Control {
 public:
  // Limits are counted in characters; 0 means no limit.
  void SetLimitText(std::size_t chars) { limit_ = chars; }
  std::size_t GetLimitText() const { return limit_; }
  // Character positions; end -1 means the end of the text. SetSel(0, -1) selects all;
  // start -1 only removes the selection.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;
  // Replaces the selection as typing would (limit and digits rules apply), also when the
  // edit is read-only: the program may change what the user may not.
  void ReplaceSel(const std::string& text);
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return Style() & ES_READONLY; }
  int GetLineCount();
  int GetFirstVisibleLine() const { return int(top_); }
  // Scrolls by `lines` (negative: up) and `chars` average character widths to the right.
  void LineScroll(int lines, int chars = 0);
  void ScrollCaret();

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override;
  virtual bool MultiLine() const { return Style() & ES_MULTILINE; }
  virtual bool WordWrap() const { return MultiLine() && !(Style() & ES_AUTOHSCROLL); }
  virtual COLORREF FieldColor() const;

 private:
  bool Masked() const { return (Style() & ES_PASSWORD) && !MultiLine(); }
  // The text as drawn (the mask for a password) and the mapping of positions onto it.
  std::string Shown() const;
  std::size_t ToShown(std::size_t byte) const;
  std::size_t FromShown(std::size_t shown) const;
  RECT TextRect() const;
  int VisibleLines();
  // Lays the text out again when the text, font or width changed since the last time.
  TextLayout& Layout();
  void TextChanged() { layoutValid_ = false; }

  // Editing: the user's input (refused when read-only) and the program's.
  void Insert(const std::string& typed);
  void EraseSelectionOr(bool forward);
  void SetText(std::string text, std::size_t caret, bool notify);
  std::size_t Filtered(const std::string& typed, std::string& insert) const;
  bool FitsWithoutScrolling(const std::string& text);

  // Caret moves.
  std::size_t Prev(std::size_t byte) const;
  std::size_t Next(std::size_t byte) const;
  void MoveCaret(std::size_t to, bool extend, bool keepGoal = false);
  std::size_t CaretForKey(UINT vk, bool ctrl);
  std::size_t ByteAtPoint(POINT client);
  POINT PosOf(std::size_t byte);  // client point of a position's top left
  void KeepInRange();
  // The window's vertical bar (WS_VSCROLL) and the caret follow the view.
  void UpdateScrollBar();
  void PlaceCaret();

  std::size_t SelStart() const { return std::min(anchor_, caret_); }
  std::size_t SelEnd() const { return std::max(anchor_, caret_); }
  LRESULT SelAnswer(WPARAM wp, LPARAM lp) const;

  std::string text_;
  std::size_t anchor_ = 0, caret_ = 0;  // byte offsets into text_
  std::size_t limit_ = 0;
  TextLayout layout_;
  bool layoutValid_ = false;
  int layoutWidth_ = -1;
  HFONT layoutFont_ = nullptr;
  std::size_t top_ = 0;  // first visible line
  int scrollX_ = 0;      // pixels the lines are scrolled left
  int goalX_ = -1;       // where Up and Down aim, kept across them
  bool dragging_ = false;
  bool wantsBar_ = false;    // made with WS_VSCROLL (the style bit follows the bar's showing)
  bool hasCaret_ = false;    // this edit owns the thread's caret (it has the focus)
  bool caretShown_ = false;  // and shows it (not while read-only)
  SCROLLINFO bar_{};         // what the bar was last told
};

}  // namespace ctl
