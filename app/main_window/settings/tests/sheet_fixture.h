// A sheet over a fresh machine root, driven from inside its modal loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "app/main_window/settings/settings_sheet.h"
#include "app/main_window/settings/tests/fake_target.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"

namespace sheet::testing {

class SheetTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    services_ = std::make_unique<settings::CSettingsServices>();
    settings::SetServices(services_.get());
  }
  void TearDown() override {
    settings::SetServices(nullptr);
    ::unsetenv("TARVO_AS_USER");
    WindowTest::TearDown();
  }
  SheetEnv Env(std::vector<std::string> libraries = {}) {
    SheetEnv env;
    env.tvSupported = true;
    env.general.libraries = std::move(libraries);
    env.notice = [this](const std::string& text) { notices.push_back(text); };
    return env;
  }
  // Runs the steps inside the sheet's modal loop once it shows; the last one should end it.
  static INT_PTR RunModal(CSettingsSheet& sheet, std::vector<std::function<void()>> steps) {
    std::vector<std::function<bool()>> s{[&] { return sheet.m_hWnd && ::IsWindowVisible(sheet.m_hWnd); }};
    for (auto& step : steps)
      s.push_back([step] {
        step();
        return true;
      });
    kit::testing::StartSteps(std::move(s));
    return sheet.DoModal();
  }
  static void Type(CWnd* page, UINT id, const std::string& text) { page->SetDlgItemText(id, text); }
  // Types as a user does: the field takes the focus with its text selected, Backspace empties
  // it and the characters come one by one; `whileTyping` gets what the field shows then. The
  // focus then moves on (to the sheet's OK button) and the field's text is answered.
  static std::string TypeAndLeave(CWnd* page, UINT id, const std::string& text, std::string* whileTyping = nullptr) {
    HWND edit = page->GetDlgItem(id)->m_hWnd;
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    Key(VK_BACK);
    PumpInput();
    for (std::size_t i = 0; i < text.size(); ++i) {
      Text(text.substr(i, 1));
      PumpInput();
    }
    if (whileTyping) *whileTyping = ::GetWindowTextString(edit);
    ::SetFocus(::GetDlgItem(::GetParent(page->m_hWnd), IDOK));
    PumpInput();
    return ::GetWindowTextString(edit);
  }
  // The keys and characters typed, handled from inside a step (whose timer, due at once,
  // would keep a whole pump turning).
  static void PumpInput() {
    MSG m;
    while (::PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
  static std::string TextOf(CWnd* page, UINT id) { return page->GetDlgItem(id)->GetWindowText(); }
  // A click on a check box: its state flips and its owner hears of it.
  static void ClickCheck(CWnd* page, UINT id) {
    HWND box = page->GetDlgItem(id)->m_hWnd;
    auto* b = ctl::ControlOf<ctl::Button>(box);
    b->SetCheck(b->GetCheck() ? 0 : 1);
    ::SendMessage(page->m_hWnd, WM_COMMAND, MAKELONG(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
  }
  static int SelectionOf(CWnd* page, UINT id) {
    return ctl::ControlOf<ctl::ComboBox>(page->GetDlgItem(id)->m_hWnd)->GetCurSel();
  }
  static bool EnabledOf(CWnd* page, UINT id) { return ::IsWindowEnabled(page->GetDlgItem(id)->m_hWnd); }

  std::unique_ptr<settings::CSettingsServices> services_;
  FakeTarget target;
  std::vector<std::string> notices;
};

}  // namespace sheet::testing
