// Tests of the framework on the headless screen: a machine root, the framework's classes and
// a program template table the tests fill.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/screen.h"

namespace fw::testing {

// Scripted input: one step per tick of a thread timer (SetTimer(nullptr, 0, 0, &Step))
// while a modal loop runs; the timer ends itself after the last step.
inline std::vector<std::function<void()>> gSteps;
inline std::size_t gNext = 0;
inline void Step(HWND, UINT, UINT_PTR id, DWORD) {
  if (gNext >= gSteps.size()) {
    KillTimer(nullptr, id);
    return;
  }
  gSteps[gNext++]();
}
inline std::function<void()> Press(UINT vk) {
  return [vk] {
    plat::ui::InjectKey(vk, true);
    plat::ui::InjectKey(vk, false);
  };
}

// A dialog that runs `script` once it is up and then ends with IDOK. `Self` is the test's own
// dialog class, which the script receives.
template <class Self>
class ScriptedDialog : public CDialog {
 public:
  explicit ScriptedDialog(UINT id) : CDialog(id) {}
  std::function<void(Self&)> script;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kRunScript) {
      script(static_cast<Self&>(*this));
      EndDialog(IDOK);
      return 0;
    }
    return CDialog::WindowProc(msg, wp, lp);
  }

 private:
  static constexpr UINT kRunScript = WM_APP;
};

class FrameworkTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    MachineRootTest::SetUp();
    RegisterFrameworkClasses();
    SetProgramTemplates(&table_);
    // No test may hang: a modal loop still running after a while is ended with WM_QUIT
    // (every modal loop ends on it) and fails the test; a test stuck outside any loop
    // ends the process.
    watchdogTimer_ = SetTimer(nullptr, 0, 20000, &ModalWatchdog);
    watchdog_ = std::thread([this] {
      std::unique_lock lock(watchdogMu_);
      if (!watchdogCv_.wait_for(lock, std::chrono::seconds(60), [this] { return testDone_; })) {
        std::fprintf(stderr, "test hung: ending the process\n");
        std::abort();
      }
    });
  }
  void TearDown() override {
    SetProgramTemplates(nullptr);
    KillTimer(nullptr, watchdogTimer_);
    Pump();
    {
      std::lock_guard lock(watchdogMu_);
      testDone_ = true;
    }
    watchdogCv_.notify_all();
    watchdog_.join();
    MachineRootTest::TearDown();
  }
  static void ModalWatchdog(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ADD_FAILURE() << "a modal loop did not end: ended by the watchdog";
    PostQuitMessage(1);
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

 private:
  UINT_PTR watchdogTimer_ = 0;
  std::thread watchdog_;
  std::mutex watchdogMu_;
  std::condition_variable watchdogCv_;
  bool testDone_ = false;
};

}  // namespace fw::testing
