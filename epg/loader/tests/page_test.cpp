// The data service's page as the loader shows it: what of a hostile page reaches the renderer
// (nesting, spans, table styles, size), the renderer laying out what it gets, and the page's
// fetch outliving the view that started it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "epg/loader/shell/html_page.h"
#include "epg/loader/shell/loader_windows.h"
#include "epg/loader/shell/page_bounds.h"
#include "platform/testing/wait_until.h"

namespace {

using loader::BoundedPage;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * std::size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The pages of an attack: each is shown bounded, or refused, and never takes the renderer
// (stack, memory) down.
TEST(PageBounds, HostilePagesAreBoundedOrRefused) {
  struct Case {
    const char* what;
    std::string page;
    bool shown;
    const char* holds;  // a text of the bounded page
  } const cases[] = {
      {"5,000 nested elements", Repeat("<div>", 5000) + "deep text", true, "deep text"},
      {"50,000 nested elements", Repeat("<div>", 50000) + "deep text", false, ""},
      {"1,000 rows with colspan 65534", "<table>" + Repeat("<tr><td colspan=65534>a</td></tr>", 1000) + "</table>",
       false, ""},
      {"a wide row over many rows", "<table><tr>" + Repeat("<td>a</td>", 2000) + "</tr>" +
                                        Repeat("<tr><td>b</td></tr>", 2000) + "</table>",
       false, ""},
      {"cells spanning every later row", "<table>" + Repeat("<tr><td rowspan=65534>a</td><td>b</td></tr>", 1000) +
                                             "</table>",
       false, ""},
      {"200,000 words", "<p>" + Repeat("a ", 200000), false, ""},
      {"style sheets of a megabyte", "<style>" + Repeat("p{color:red}", 100000) + "</style><p>x", false, ""},
      {"a small table", "<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>", true,
       "<td colspan=\"2\">a</td>"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> page = BoundedPage(c.page);
    EXPECT_EQ(page.has_value(), c.shown) << c.what;
    if (page) {
      EXPECT_NE(page->find(c.holds), std::string::npos) << c.what << ": " << page->substr(0, 300);
    }
    // What the renderer lays out it survives, within its bounds.
    loader::HtmlPage html;
    html.Load(c.page, "http://127.0.0.1/index.html");
    EXPECT_EQ(html.Loaded(), c.shown) << c.what;
    if (html.Loaded()) {
      EXPECT_GT(html.Layout(500), 0) << c.what;
    }
  }
}

// Spans are clamped as HTML clamps them; styles that would lay out tables of other elements
// (a way around the count of table cells) lose that; scripts and comments go.
TEST(PageBounds, SpansAreClampedAndTableStylesScriptsAndCommentsGo) {
  struct Case {
    std::string page;
    const char* holds;
    const char* lacks;
  } const cases[] = {
      {"<table><tr><td colspan=65534 rowspan=70000>a</td></tr></table>", "colspan=\"1000\" rowspan=\"65534\"", ""},
      {"<table><tr><td colspan=0 rowspan=0>a</td></tr></table>", "colspan=\"1\" rowspan=\"1\"", ""},
      {"<table><tr><td colspan=\" +12abc\" rowspan=-3>a</td></tr></table>", "colspan=\"12\" rowspan=\"1\"", ""},
      {"<div style=\"color:red; DISPLAY : Table-Cell\">x</div>", "style=\"color:red; display:block\"", "able-"},
      {"<style>.r{dis/**/play:table-row}.c{table-layout:fixed}</style>", ".r{display:block}.c{table-layout:fixed}",
       ""},
      {"<p>a<script>document.write('<table>')</script><!-- note -->b</p>", "<script></script>", "note"},
      {"<p data-x='a\"b<'>t</p>", "data-x=\"a&quot;b&lt;\"", ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> page = BoundedPage(c.page);
    ASSERT_TRUE(page) << c.page;
    EXPECT_NE(page->find(c.holds), std::string::npos) << c.page << " -> " << *page;
    if (*c.lacks) {
      EXPECT_EQ(page->find(c.lacks), std::string::npos) << c.page << " -> " << *page;
    }
  }
}

// A fetch that does not end when the view stops it (the transfer could not be abandoned) is
// left running; what it brings in at last goes into its own answer, never into the view that
// is gone nor into a later fetch's.
TEST(PageFetch, AFetchThatOutlivesItsStopWritesIntoNothingThatIsGone) {
  std::atomic<bool> release{false}, entered{false};
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> alive = token;
  auto fetch = std::make_unique<CPageFetch>(
      [&release, &entered, token](const std::string&, HANDLE, std::string& bytes) {
        entered = true;
        while (!release) std::this_thread::yield();  // deaf to the stop
        bytes = "<p>late</p>";
        return 200L;
      },
      0);
  token.reset();
  fetch->Start("http://127.0.0.1/index.html", nullptr, WM_APP);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return entered.load(); }));
  fetch.reset();  // the view goes: its stop waits no longer
  release = true;
  // The fetch's thread has ended (and let go of its function) once the token is gone.
  EXPECT_TRUE(plat::testing::WaitUntil([&] { return alive.expired(); }));
}

}  // namespace
