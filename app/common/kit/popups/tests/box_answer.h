// Answers the program's message boxes in tests: a thread timer reads the box on screen and
// presses Enter; the window fixture's watchdog ends a box nobody answered (failing the test).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/window.h"

namespace shelltest {

struct SeenBox {
  std::string title, text;
  bool icon = false;
  HWND owner = nullptr;
  RECT ownerRect{};  // the owner's window while the box is up
  int shown = 0;
};

inline SeenBox& Seen() {
  static SeenBox seen;
  return seen;
}

inline void AnswerBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = ::GetActiveWindow();
  if (!box || !::GetDlgItem(box, 0xFFFF)) return;  // not up yet: a box has its text at 0xFFFF
  KillTimer(nullptr, id);
  SeenBox& seen = Seen();
  ++seen.shown;
  seen.title = ::GetWindowTextString(box);
  seen.text = ::GetWindowTextString(::GetDlgItem(box, 0xFFFF));
  seen.icon = ::GetDlgItem(box, 20) != nullptr;
  seen.owner = ::GetParent(box);
  if (seen.owner) ::GetWindowRect(seen.owner, &seen.ownerRect);
  plat::ui::InjectKey(VK_RETURN, true);
  plat::ui::InjectKey(VK_RETURN, false);
}

// Answers the next box while it lives; the box's text is then in Seen().
class BoxAnswer {
 public:
  BoxAnswer() {
    Seen() = {};
    answer_ = SetTimer(nullptr, 0, 0, &AnswerBox);
  }
  ~BoxAnswer() {
    KillTimer(nullptr, answer_);
  }

 private:
  UINT_PTR answer_;
};

}  // namespace shelltest
