// The loader's icon in the notification area. On a desktop it is a small window of its own
// that shows the icon with the tip as its title; a press on it posts the callback message to
// the owner. On the headless screen nothing is shown: the icon's state is recorded, as a
// line per change in the file TARVO_TRAY_RECORD names ("add <id> <tip>", "modify <id> <tip>",
// "delete <id>"), and kept for State().
#pragma once

#include <string>

#include "platform/base/win_types.h"
#include "platform/controls/icon.h"
#include "platform/ui/window.h"

namespace loader {

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon() { Delete(); }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  bool Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, const std::string& tip);
  bool Modify(const std::string& tip);
  bool Delete();
  bool Shown() const { return shown_; }
  const std::string& Tip() const { return tip_; }

 private:
  void Record(const std::string& line) const;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  UINT id_ = 0, callback_ = 0;
  std::string tip_;
  bool shown_ = false;
};

}  // namespace loader
