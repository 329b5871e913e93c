// The list windows' tests: the headless screen, an application object with a design loaded
// from the build's skin libraries, a framework host window and pixel probes in client points.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "app/main_window/frame/tarvo_epg_app.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace liststest {

class ListsTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    app_ = std::make_unique<CTarvoEPGApp>();
    fw::RegisterFrameworkClasses();
    host_ = std::make_unique<CWnd>();
    ASSERT_TRUE(host_->CreateEx(0, fw::kDialogClass, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 640, 480}, nullptr, 0));
  }
  void TearDown() override {
    if (host_ && host_->m_hWnd) host_->DestroyWindow();
    host_.reset();
    app_.reset();
    WindowTest::TearDown();
  }
  // Binds design "TarvoRes0<n>" of the build.
  void LoadDesign(int n) {
    auto& skin = app_->m_Skin;
    skin.folder = "C:\\Tarvo";
    skin.findLibrary = [](std::string_view name) {
      std::string stem(name.substr(0, name.find('.')));
      for (char& c : stem) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (stem.size() != 10 || stem.compare(0, 8, "tarvores") != 0) return std::string();
      return BuildDir() + "/lib/libTarvoRes" + stem.substr(8) + ".so";
    };
    ASSERT_TRUE(skin.LoadResourceLibrary("C:\\Tarvo\\TarvoRes0" + std::to_string(n) + ".DLL"));
  }
  // The screen's pixel at a client point of `w`, after pending painting.
  static COLORREF At(const CWnd& w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w.m_hWnd, &p);
    return ScreenAt(p.x, p.y);
  }

  // The same in a capture of the screen (many probes of one picture).
  static COLORREF At(const gfx::Canvas& screen, const CWnd& w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w.m_hWnd, &p);
    return gfx::ColorFromPixel(screen.at(p.x, p.y));
  }

  std::unique_ptr<CTarvoEPGApp> app_;
  std::unique_ptr<CWnd> host_;
};

}  // namespace liststest
