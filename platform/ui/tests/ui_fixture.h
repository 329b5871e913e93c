// Windows on the headless screen for tests: the shared window fixture with a test class
// whose procedure a test sets per window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "platform/testing/window_fixture.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace plat::ui::testing {

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

class UiTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "TarvoTestWnd";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      auto it = Handlers().find(h);
      if (it != Handlers().end() && it->second) return it->second(h, m, w, l);
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);
  }
  void TearDown() override {
    Handlers().clear();  // the handlers refer to the test's locals
    for (HWND h : made_) DestroyWindow(h);
    WindowTest::TearDown();
  }
  static std::map<HWND, Handler>& Handlers() {
    static std::map<HWND, Handler> h;
    return h;
  }
  // A window of the test class; `h` may be set later with On().
  HWND Make(DWORD style, RECT r, HWND parent = nullptr, UINT_PTR id = 0, DWORD ex = 0, const char* title = "") {
    HWND h = CreateWindowEx(ex, "TarvoTestWnd", title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                            id, nullptr);
    if (h && !parent) made_.push_back(h);
    return h;
  }
  void On(HWND h, Handler fn) { Handlers()[h] = std::move(fn); }
  // Records every message of `h` (and lets the default procedure handle it).
  void Record(HWND h, std::vector<MSG>& log) {
    On(h, [&log](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      log.push_back(MSG{w, m, wp, lp, 0, {}});
      return DefWindowProc(w, m, wp, lp);
    });
  }
  // A procedure that fills its whole client area with `c` on WM_PAINT, counting its paints
  // in `count` when given.
  void Paints(HWND h, COLORREF c, int* count = nullptr) {
    On(h, [c, count](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m != WM_PAINT) return DefWindowProc(w, m, wp, lp);
      if (count) ++*count;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT r;
      GetClientRect(w, &r);
      HBRUSH b = CreateSolidBrush(c);
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(w, &ps);
      return 0;
    });
  }
  // The messages of `log` with one of the numbers in `only`, in order.
  static std::vector<UINT> Filter(const std::vector<MSG>& log, std::vector<UINT> only) {
    std::vector<UINT> out;
    for (const MSG& m : log)
      for (UINT n : only)
        if (m.message == n) out.push_back(m.message);
    return out;
  }

 private:
  std::vector<HWND> made_;
};

}  // namespace plat::ui::testing
