// The home panel's TV row as the panel sees it: a band the video side makes (the channel strip
// with its live picture). The main window hands the panel a maker; without one the panel has
// no TV row.
#pragma once

#include <functional>
#include <memory>

#include "app/screens/library/home/panel/fen_panel.h"
#include "platform/ui/messages.h"

class CChannelBand : public CFenPanel {
 public:
  // The panel's window: the band's own windows become its children.
  virtual void SetHostWindow(HWND panel) = 0;
  // The band's live picture is being taken (the main view then keeps the screen).
  virtual BOOL IsGrabbing() const = 0;
  // A click at x of the band; a chosen channel goes to `notify`.
  virtual void OnClick(int x, HWND notify) = 0;
};

namespace home {

using ChannelBandMaker = std::function<std::unique_ptr<CChannelBand>()>;

}  // namespace home
