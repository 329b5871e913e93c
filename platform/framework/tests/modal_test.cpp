// The modal loop: timers of the dialog and of its owner keep running inside it, and keys
// injected from a timer end it as a user's keys would.
#include <gtest/gtest.h>

#include "platform/controls/button.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

constexpr UINT kModalDlg = 510;
enum { IDC_OTHER = 1000 };

// Two timers that fire whenever the queue is otherwise empty; the fifth tick of the first
// (or of the owner's, see below) presses `key`.
class CTickDlg : public CDialog {
 public:
  explicit CTickDlg(CWnd* owner) : CDialog(kModalDlg, owner) {}
  int ticks[3] = {};
  UINT key = 0;
  bool focusOther = false;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(1, 0);
    SetTimer(2, 0);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    ++ticks[id];
    if (id == 1 && key && ticks[1] == 5) {
      if (focusOther) ::SetFocus(::GetDlgItem(m_hWnd, IDC_OTHER));
      plat::ui::InjectKey(key, true);
      plat::ui::InjectKey(key, false);
    }
  }
};

class COwner : public CWnd {
 public:
  int ticks = 0;
  UINT key = 0;
  void OnTimer(UINT_PTR) override {
    if (++ticks == 5 && key) {
      plat::ui::InjectKey(key, true);
      plat::ui::InjectKey(key, false);
    }
  }
};

class Modal : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    table_.dialogs.push_back({kModalDlg,
                              "確認",
                              140,
                              60,
                              {{WC_BUTTON, "OK", IDOK, 10, 40, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}},
                               {WC_BUTTON, "キャンセル", IDCANCEL, 52, 40, 40, 14, WS_TABSTOP, {}},
                               {WC_BUTTON, "別", IDC_OTHER, 94, 40, 40, 14, WS_TABSTOP, {}}}});
  }
  void MakeOwner(COwner& owner) {
    ASSERT_TRUE(owner.CreateEx(0, fw::kDialogClass, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    owner.SetTimer(7, 0);
  }
};

struct KeyCase {
  const char* name;
  UINT vk;
  bool fromOwner;   // the owner's timer presses the key, else the dialog's
  bool focusOther;  // the focus is on a push button that is not the default
  INT_PTR result;
};

TEST_F(Modal, AKeyPressedFromATimerEndsTheLoopWhileTimersKeepFiring) {
  const KeyCase cases[] = {
      {"Enter from the dialog's timer", VK_RETURN, false, false, IDOK},
      {"Escape from the dialog's timer", VK_ESCAPE, false, false, IDCANCEL},
      {"Enter from the owner's timer", VK_RETURN, true, false, IDOK},
      {"Escape from the owner's timer", VK_ESCAPE, true, false, IDCANCEL},
      // Enter presses the focused push button; it is no command of the dialog's, so the
      // dialog stays, and Escape then ends it.
      {"Enter on another button, then Escape", VK_RETURN, false, true, -1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    COwner owner;
    MakeOwner(owner);
    CTickDlg dlg(&owner);
    (c.fromOwner ? owner.key : dlg.key) = c.vk;
    dlg.focusOther = c.focusOther;
    if (c.focusOther) {
      owner.key = VK_ESCAPE;  // later, from the owner
      owner.ticks = -20;
    }
    INT_PTR r = dlg.DoModal();
    if (c.focusOther) {
      EXPECT_EQ(r, IDCANCEL);
      EXPECT_GE(dlg.ticks[1], 20) << "the dialog stayed after Enter";
    } else {
      EXPECT_EQ(r, c.result);
    }
    EXPECT_GE(dlg.ticks[1], c.fromOwner ? 1 : 5);
    EXPECT_GT(dlg.ticks[2], 0);
    EXPECT_GT(owner.ticks, 0) << "the owner's timer fires inside the loop";
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd)) << "the owner is enabled again";
  }
}

// Objects for windows made elsewhere (stand-ins) outlive their windows until the next look-up;
// dropping them must neither deadlock nor destroy a window.
TEST_F(Modal, StandInsOfGoneWindowsAreDroppedSafely) {
  for (int round = 0; round < 3; ++round) {
    HWND a = CreateWindowEx(0, fw::kDialogClass, "a", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    HWND b = CreateWindowEx(0, fw::kDialogClass, "b", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    CWnd* sa = CWnd::FromHandle(a);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->m_hWnd, a);
    EXPECT_EQ(CWnd::FromHandle(a), sa);
    DestroyWindow(a);
    CWnd* sb = CWnd::FromHandle(b);  // drops a's stand-in
    EXPECT_TRUE(IsWindow(b));
    // Attaching an object to b drops its stand-in, and b stays.
    CWnd own;
    EXPECT_TRUE(own.SubclassWindow(b));
    EXPECT_EQ(CWnd::FromHandle(b), &own);
    EXPECT_TRUE(IsWindow(b));
    (void)sb;
    own.UnsubclassWindow();
    DestroyWindow(b);
  }
}

}  // namespace
