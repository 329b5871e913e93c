// The loader's icon in the notification area: a StatusNotifierItem where the desktop's panel
// shows them (sni_tray.h); else, on a desktop, a small window of its own that shows the icon
// with the tip as its title; on the headless screen nothing. A press on the icon posts the
// callback message to the owner. Every change is also recorded as a line in the file
// TARVO_TRAY_RECORD names, when it names one ("add <id> <tip>", "modify <id> <tip>",
// "delete <id>").
#pragma once

#include <memory>
#include <string>

#include "epg/loader/shell/sni_tray.h"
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
  // The item on the session bus, when the icon is one.
  const SniTray* Item() const { return item_.get(); }
  const std::string& Tip() const { return tip_; }

 private:
  void Record(const std::string& line) const;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  std::unique_ptr<SniTray> item_;
  UINT id_ = 0, callback_ = 0;
  std::string tip_;
  bool shown_ = false;
};

}  // namespace loader
