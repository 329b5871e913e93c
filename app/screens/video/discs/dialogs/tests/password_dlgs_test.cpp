// The password dialogs over an engine stand-in that compares the password itself: the
// change dialog's checks in their order, a password that cannot be read that still has to
// be given, and the entry dialog's limit.
#include "app/screens/video/discs/dialogs/password_dlgs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "platform/gfx/png.h"
#include "platform/testing/window_fixture.h"

namespace {

using namespace kit::testing;

// The engine's password; nullopt when it cannot be read.
struct FakeEngine {
  // Without a value both queries below answer -1; an empty string is a readable engine with no
  // password set.
  std::optional<std::string> password;
  // The new passwords handed over, in order; it stays empty when a change is refused.
  std::vector<std::string> stored;
  // The callbacks answer 1 for yes, 0 for no and -1 for unreadable, and storing answers 0 for
  // success. They hold a pointer to this object, so it must outlive the dialog that receives them.
  discs::ParentalPasswordAccess Access() {
    return {[this](const std::string& typed) { return password ? int(typed == *password) : -1; },
            [this] { return password ? int(!password->empty()) : -1; },
            [this](const std::string& p) {
              // Recorded only: the password compared against stays what the case set.
              stored.push_back(p);
              return 0;
            }};
  }
};

class PasswordDialogs : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A setting outside the fixture, so TearDown has to switch it off again or it would carry over
    // into later tests.
    plat::ui::SetScreenDriven(true);
  }
  void TearDown() override {
    plat::ui::SetScreenDriven(false);
    WindowTest::TearDown();
  }
};

// The order shows in the first case: its new passwords differ too (5678 and 9999), yet the box
// must complain about the current one. The empty pair matches, so it passes the comparison and is
// stopped by the check for an empty password.
TEST_F(PasswordDialogs, TheChangeChecksComeInTheirOrder) {
  struct Case {
    const char* what;
    std::optional<std::string> engine;
    const char *current, *fresh, *again;
    const char* box;  // "" when the dialog ends with OK
  };
  const Case cases[] = {
      {"wrong current", "1234", "0000", "5678", "9999", "入力された現在のパスワードが正しくありません."},
      {"mismatch", "1234", "1234", "5678", "5679", "新しいパスワードと再入力したパスワードが一致しません."},
      {"both new empty", "1234", "1234", "", "", "新しいパスワードを入力してください."},
      {"changed", "1234", "1234", "5678", "5678", ""},
      {"no password yet", "", "", "5678", "5678", ""},
      {"unreadable engine", std::nullopt, "", "5678", "5678", "入力された現在のパスワードが正しくありません."},
  };
  for (const Case& c : cases) {
    FakeEngine engine{c.engine, {}};
    CDvdPasswordChangeDlg dlg(engine.Access());
    bool currentEnabled = false;
    // The "?" makes the last expectation fail if the first step never ran, since the field itself
    // must start out empty.
    std::string box, shownCurrent = "?";
    StartSteps({[&] {
                  CWnd* current = dlg.GetDlgItem(CDvdPasswordChangeDlg::IDC_CURRENT);
                  currentEnabled = current->IsWindowEnabled();
                  shownCurrent = current->GetWindowText();
                  dlg.SetDlgItemText(CDvdPasswordChangeDlg::IDC_CURRENT, c.current);
                  dlg.SetDlgItemText(CDvdPasswordChangeDlg::IDC_NEW, c.fresh);
                  dlg.SetDlgItemText(CDvdPasswordChangeDlg::IDC_AGAIN, c.again);
                  if (const char* shots = std::getenv("TARVO_SHOTS"))
                    gfx::WritePng(Capture(dlg.m_hWnd), shots + std::string("/password_506.png"));
                  ::PostMessage(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
                  return true;
                },
                [&] {
                  if (!::IsWindow(dlg.m_hWnd)) return true;  // ended with OK
                  box = BoxText(dlg.m_hWnd);
                  // The OK command was posted, not sent, so the box may not be up yet; false
                  // reports the step as not done.
                  if (box.empty()) return false;
                  // Enter closes the warning box first; the cancel command posted after it then
                  // ends the dialog, hence the IDCANCEL expected below.
                  Press(VK_RETURN);
                  ::PostMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);  // it stayed open
                  return true;
                }});
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(box, c.box) << c.what;
    EXPECT_EQ(result, *c.box ? IDCANCEL : IDOK) << c.what;
    // A case with a box must have stored nothing, and one without must have stored the new
    // password exactly once.
    EXPECT_EQ(engine.stored, *c.box ? std::vector<std::string>{} : std::vector<std::string>{"5678"}) << c.what;
    // The field is disabled only when the engine is known to have no password. nullopt differs
    // from an empty string, so an unreadable engine leaves it enabled.
    EXPECT_EQ(currentEnabled, c.engine != std::optional<std::string>("")) << c.what;
    EXPECT_EQ(shownCurrent, "") << c.what;
  }
}

// 70 characters are typed and the first 63 must come back.
TEST_F(PasswordDialogs, TheEntryTakesAtMost63Characters) {
  CDvdParentalPasswordDlg dlg;
  StartSteps({[&] {
                Text(std::string(70, 'a'));
                return true;
              },
              [&] {
    if (const char* shots = std::getenv("TARVO_SHOTS"))
      gfx::WritePng(Capture(dlg.m_hWnd), shots + std::string("/parental_507.png"));
    Press(VK_RETURN);
    return true;
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strPassword, std::string(63, 'a'));
}

}  // namespace
