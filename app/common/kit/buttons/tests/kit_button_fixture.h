// The skin button tests' fixture: the headless screen with the framework's classes and the
// program's resources (the hand cursor, the font face), skin bitmaps from a table the test
// fills (one plain colour each), a recording parent window and an offscreen drawing surface.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "app/common/app/skin_binding.h"
#include "app/main_window/resources/program_resources.h"
#include "platform/framework/dialog.h"
#include "platform/framework/wnd.h"
#include "platform/resources/bmp_file.h"
#include "platform/resources/resources.h"
#include "platform/testing/packed_dib.h"
#include "platform/testing/window_fixture.h"

namespace kit::testing {

// A design's bitmaps: a resource table of named plain bitmaps, joined to the chain while the
// object lives in it.
class SkinTable {
 public:
  explicit SkinTable(const char* module) : module_(module) {}
  ~SkinTable() { Leave(); }
  // A bitmap `w` x `h` of `colour` (a COLORREF), or of `column(x)` per column.
  void Add(const std::string& name, COLORREF colour, int w = 20, int h = 10) {
    Add(name, w, h, [colour](int) { return colour; });
  }
  template <class F>
  void Add(const std::string& name, int w, int h, F column) {
    names_.push_back(name);
    dibs_.push_back(plat::testing::PackedDib(w, h, 24, [&](int x, int) {
      const COLORREF c = column(x);
      return DWORD(0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }));
  }
  void Join() {
    entries_.clear();
    auto dib = dibs_.begin();
    for (const std::string& n : names_) {
      entries_.push_back({n.c_str(), 0, dib->data(), dib->size()});
      ++dib;
    }
    table_ = {module_, entries_.data(), entries_.size(), nullptr, 0};
    plat::res::JoinChain(&table_);
  }
  void Leave() { plat::res::LeaveChain(&table_); }

 private:
  const char* module_;
  std::list<std::string> names_;
  std::list<std::vector<BYTE>> dibs_;
  std::vector<plat::res::BitmapEntry> entries_;
  plat::res::Table table_{};
};

// A parent that keeps the messages a skin button sends or posts to it.
class CRecordingParent : public CWnd {
 public:
  struct Got {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
  BOOL Create(HWND parent = nullptr, const RECT& r = RECT{10, 10, 400, 200}) {
    WNDCLASS wc;
    wc.lpszClassName = "KitTestParent";
    RegisterClass(&wc);
    return CreateEx(0, "KitTestParent", "", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE, r,
                    parent ? CWnd::FromHandle(parent) : nullptr, 0);
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_APP_CHILD_FOCUS: got.push_back({msg, wp, lp}); return 0;
      case WM_CLOSE: got.push_back({msg, wp, lp}); return 0;
      case WM_COMMAND:
        if (HIWORD(wp) == 0) got.push_back({msg, wp, lp});
        return 0;
      default: return CWnd::WindowProc(msg, wp, lp);
    }
  }
};

// Filled in before a face is drawn, so that "nothing drawn" shows.
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

inline COLORREF At(const gfx::Canvas& c, int x, int y) {
  const DWORD v = c.at(x, y);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

class KitButtonTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    plat::res::SetProgramResources(&shell::ProgramResources());
  }
  void TearDown() override {
    shell::SetBoundSkin(nullptr);
    plat::res::SetProgramResources(nullptr);
    WindowTest::TearDown();
  }

  // Draws `button`'s face for `itemState` onto a surface of `w` x `h` first filled with
  // kUnpainted, through the button's own DrawItem; answers the surface's pixels.
  template <class B>
  static gfx::Canvas DrawFace(B& button, UINT itemState, int w = 20, int h = 10) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.Attach(CreateBitmap(w, h));
    gfx::Canvas pixels;
    {
      CSelectGuard use(mem, surface);
      mem.FillSolidRect(RECT{0, 0, w, h}, kUnpainted);
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_BUTTON;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = itemState;
      dis.hwndItem = button.m_hWnd;
      dis.hDC = mem;
      dis.rcItem = RECT{0, 0, w, h};
      button.DrawItem(&dis);
    }
    pixels = *gfx::CanvasOf(surface);
    return pixels;
  }
  // A child push button of the owner-draw style over `parent`.
  template <class B>
  static void MakeButton(B& button, CWnd& parent, UINT id, const RECT& r = RECT{10, 10, 30, 20}) {
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &parent, id));
  }
};

}  // namespace kit::testing
