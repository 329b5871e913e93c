// Tests of the framework on the headless screen: a machine root, the framework's classes and
// a program template table the tests fill.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/framework/dialog.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/screen.h"

namespace fw::testing {

class FrameworkTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    MachineRootTest::SetUp();
    RegisterFrameworkClasses();
    SetProgramTemplates(&table_);
  }
  void TearDown() override {
    SetProgramTemplates(nullptr);
    Pump();
    MachineRootTest::TearDown();
  }
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) continue;
      if (plat::ui::WalkPreTranslateTree(nullptr, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  static void Key(UINT vk) {
    plat::ui::InjectKey(vk, true);
    plat::ui::InjectKey(vk, false);
  }
  static void Click(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
  }
  TemplateTable table_{"test", {}};
};

}  // namespace fw::testing
