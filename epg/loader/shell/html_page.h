// The data service's page: HTML laid out by litehtml and drawn through the platform's
// drawing calls. No script runs (litehtml has no script engine) and nothing is fetched
// while the page is laid out: images and style sheets from outside the page are not loaded.
// A link is followed only when it stays on the page's own server.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/dc.h"

namespace loader {

class HtmlPage {
 public:
  HtmlPage();
  ~HtmlPage();
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // The page's bytes (UTF-8, or CP932 when they are not UTF-8) and the URL it came from.
  // A page beyond the renderer's bounds (page_bounds.h) is not loaded.
  void Load(const std::string& bytes, const std::string& url);
  // Whether a page is loaded and can be shown.
  bool Loaded() const;
  // Lays the page out `width` pixels wide; answers its height.
  int Layout(int width);
  // Draws the page with its top-left corner at (x, y).
  void Draw(HDC dc, int x, int y, const RECT& clip);
  std::string Title() const;

  // A press and release at a point of the page (page coordinates): the URL of the link it
  // hit when that link stays on the page's server, else "".
  std::string Click(int x, int y);

  // The URL a link resolves to when it stays on the server of `pageUrl` (same scheme, host
  // and port; http only); "" otherwise.
  static std::string ResolveInside(const std::string& pageUrl, const std::string& link);

 private:
  class Container;
  std::unique_ptr<Container> container_;
};

}  // namespace loader
