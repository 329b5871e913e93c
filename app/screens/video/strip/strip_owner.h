#pragma once

class CAvDeck;

// What the strip needs of the program (the main view, through which the video view is
// reached). Called on the UI thread only.
class CChannelStripOwner {
 public:
  virtual ~CChannelStripOwner() = default;
  // The engine of the video view's free TV pane, its buttons brought up to date; null when
  // every TV pane records or there is none.
  virtual CAvDeck* FreeTvEngine() = 0;
};
