// Tests of the framework on the headless screen: the shared window fixture, the framework's
// classes and a program template table the tests fill.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"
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

class FrameworkTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterFrameworkClasses();
    SetProgramTemplates(&table_);
  }
  void TearDown() override {
    SetProgramTemplates(nullptr);
    WindowTest::TearDown();
  }
  TemplateTable table_{"test", {}};
};

}  // namespace fw::testing
