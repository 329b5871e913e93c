// Drives a modal dialog from inside its loop: each step runs on a zero-period thread timer
// and is repeated until it answers true.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace kit::testing {

inline std::vector<std::function<bool()>> gSteps;
inline std::size_t gNext = 0;

inline void Step(HWND, UINT, UINT_PTR id, DWORD) {
  if (gNext >= gSteps.size()) {
    KillTimer(nullptr, id);
    return;
  }
  if (gSteps[gNext]()) ++gNext;
}

inline void StartSteps(std::vector<std::function<bool()>> steps) {
  gSteps = std::move(steps);
  gNext = 0;
  SetTimer(nullptr, 0, 0, &Step);
}

inline void Press(UINT vk) {
  plat::ui::InjectKey(vk, true);
  plat::ui::InjectKey(vk, false);
}

// The text of the message box that is the active window now ("" when the dialog is).
inline std::string BoxText(HWND dialog) {
  HWND box = GetActiveWindow();
  return box && box != dialog ? GetWindowTextString(GetDlgItem(box, 0xFFFF)) : "";
}

}  // namespace kit::testing
