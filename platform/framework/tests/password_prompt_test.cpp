// The password prompt: typed text comes back on OK but is shown only as '*', the limit holds,
// and キャンセル or Escape leave the caller's text alone. (The edit paints only the mask;
// controlsdemo's password.png shows it.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/framework/password_prompt.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using namespace fw::testing;  // the fixture and its scripted steps

std::function<void()> TypeChars(const char* text) {
  return [text] {
    for (const char* p = text; *p; ++p) SendMessage(GetFocus(), WM_CHAR, WPARAM(*p), 0);
  };
}

TEST_F(FrameworkTest, PasswordPromptAnswersTheTypedText) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
    int maxChars;
    int result;
    std::string text;  // what the caller holds afterwards
  };
  const Case cases[] = {
      {"typed, Enter", {TypeChars("dvd1234"), Press(VK_RETURN)}, 63, IDOK, "dvd1234"},
      {"Backspace edits it", {TypeChars("abc"), Press(VK_BACK), TypeChars("d"), Press(VK_RETURN)}, 63, IDOK, "abd"},
      {"the limit", {TypeChars("abcdefgh"), Press(VK_RETURN)}, 5, IDOK, "abcde"},
      {"nothing typed", {Press(VK_RETURN)}, 63, IDOK, ""},
      {"Escape keeps the old text", {TypeChars("secret"), Press(VK_ESCAPE)}, 63, IDCANCEL, "old"},
      {"キャンセル keeps it too",
       {TypeChars("secret"),
        [] {
          HWND dlg = GetParent(GetFocus());
          SendMessage(dlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
        }},
       63,
       IDCANCEL,
       "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "old";
    std::string caption, focusClass;
    DWORD style = 0;
    gSteps = {[&] {
      HWND edit = GetFocus();
      style = DWORD(GetWindowLong(edit, GWL_STYLE));
      caption = GetWindowTextString(GetParent(edit));
      EXPECT_EQ(GetDlgCtrlID(edit), fw::kPasswordEditId) << "the edit has the focus";
    }};
    for (const auto& s : c.steps) gSteps.push_back(s);
    gNext = 0;
    UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
    int r = fw::PromptPassword(nullptr, "DVD視聴制限の変更", "パスワードを入力してください.", &text, c.maxChars);
    KillTimer(nullptr, t);
    EXPECT_EQ(gNext, gSteps.size()) << "the prompt ended before all the input";
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(caption, "DVD視聴制限の変更");
    EXPECT_TRUE(style & ES_PASSWORD);
  }
}

}  // namespace
