// One window of the kit gallery: a top-level window in the bound design's background colour
// with a title and labels, on which a page places kit windows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/wnd.h"

class CGalleryPage : public CWnd {
 public:
  ~CGalleryPage() override;
  // Makes the window at `r` (screen) titled `title` and calls Populate.
  BOOL CreatePage(const std::string& title, const RECT& r);
  // Called on each tick (50 ms) after the window is made, from 0 on, until it answers true:
  // then the page is ready for its screenshot (focus set, tips up ...).
  virtual bool Stage(int tick) { return tick >= 2; }
  // Whether the shot must show the whole screen (the page opens popups of its own).
  virtual bool ShotsTheScreen() const { return false; }

 protected:
  virtual void Populate() = 0;
  // A caption drawn at `at` (client) in the design's text colour.
  void Label(POINT at, const std::string& text) { labels_.push_back({at, text}); }
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  struct Caption {
    POINT at;
    std::string text;
  };
  std::string title_;
  std::vector<Caption> labels_;
};

// The pages in the order the gallery shows them; `make` builds one for the bound design.
struct GalleryPageKind {
  const char* name;
  std::function<std::unique_ptr<CGalleryPage>()> make;
};
std::vector<GalleryPageKind>& GalleryPages();
