// The loader's icon as a StatusNotifierItem on the session bus, for desktops whose panel
// shows such items (a host registered with org.kde.StatusNotifierWatcher). The bus is served
// on a thread of its own; activating the item posts the callback message to the owner.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace loader {

class SniTray {
 public:
  // Null when there is no session bus or no panel that shows items.
  static std::unique_ptr<SniTray> Start(HWND owner, UINT id, UINT callbackMessage, const gfx::Canvas& icon,
                                        const std::string& tip);
  ~SniTray();
  SniTray(const SniTray&) = delete;
  SniTray& operator=(const SniTray&) = delete;

  void SetTip(const std::string& tip);
  // The item's bus name (the connection's unique name).
  const std::string& BusName() const;

  struct State;

 private:
  explicit SniTray(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace loader
