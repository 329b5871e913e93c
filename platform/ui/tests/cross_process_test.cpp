#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>

#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

class CrossProcess : public UiTest {
 protected:
  int RunPeer() { return RunWhilePumping({BuildDir() + "/tests/ui_peer"}); }
};

TEST_F(CrossProcess, AnotherProcessFindsPostsAndSendsWithAnAnswer) {
  WNDCLASS wc;
  wc.lpszClassName = "TarvoFenView";
  std::vector<MSG> got;
  wc.lpfnWndProc = [&got](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_APP + 201 || m == WM_APP + 600) got.push_back(MSG{h, m, wp, lp, 0, {}});
    if (m == WM_APP + 600) return 2;
    return DefWindowProc(h, m, wp, lp);
  };
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "TarvoFenView", "TarvoFen View", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(RunPeer(), 12);
  // The peer may end before its posted message is dispatched (a sent message is served
  // first), so what is still queued is taken before looking; the order is not promised.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  ASSERT_EQ(got.size(), 2u);
  if (got[0].message != WM_APP + 201) std::swap(got[0], got[1]);
  EXPECT_EQ(got[0].message, WM_APP + 201);
  EXPECT_EQ(got[0].wParam, 5u);
  EXPECT_EQ(got[0].lParam, 6);
  EXPECT_EQ(got[1].message, WM_APP + 600);
  DestroyWindow(w);
}

TEST_F(CrossProcess, NothingIsFoundWhenNoProcessHasTheWindow) {
  // A socket left by a process that died is cleared away by the search.
  plat::testing::WriteFile(path("run/windows/999999.sock"), "");
  EXPECT_EQ(RunPeer(), 1);
  EXPECT_NE(access(path("run/windows/999999.sock").c_str(), F_OK), 0);
  EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);
}

}  // namespace
