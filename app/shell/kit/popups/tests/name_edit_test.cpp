// The name dialog: its title by mode, and an empty name refused with a message box while
// the dialog stays open with the focus back on the name.
#include "app/shell/kit/popups/name_edit_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell/kit/popups/tests/kit_fixture.h"
#include "platform/ui/screen.h"

namespace {

// One step per tick of a thread timer while the modal loops run.
std::vector<std::function<void()>> gSteps;
std::size_t gNext = 0;
void Step(HWND, UINT, UINT_PTR id, DWORD) {
  if (gNext >= gSteps.size()) {
    KillTimer(nullptr, id);
    return;
  }
  gSteps[gNext++]();
}
void Press(UINT vk) {
  plat::ui::InjectKey(vk, true);
  plat::ui::InjectKey(vk, false);
}

class NameEdit : public kit::testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    plat::ui::SetScreenDriven(true);  // the steps answer the boxes
    gSteps.clear();
    gNext = 0;
  }
  void TearDown() override {
    plat::ui::SetScreenDriven(false);
    KitTest::TearDown();
  }
  INT_PTR Run(CNameEditDlg& dlg) {
    SetTimer(nullptr, 0, 0, &Step);
    return dlg.DoModal();
  }
};

TEST_F(NameEdit, AnEmptyNameIsRefusedAndTheDialogStaysOpen) {
  CNameEditDlg dlg;
  dlg.m_nMode = CNameEditDlg::kAdd;
  std::string title, boxText;
  int boxes = 0;
  HWND dialog = nullptr;
  int focusAfterBox = 0;
  gSteps = {
      [&] {
        dialog = GetActiveWindow();
        title = GetWindowTextString(dialog);
        Press(VK_RETURN);  // OK with the name empty
      },
      [&] {
        HWND box = GetActiveWindow();
        if (box != dialog) {
          ++boxes;
          boxText = GetWindowTextString(GetDlgItem(box, 0xFFFF));
        }
        Press(VK_RETURN);  // the box's OK
      },
      [&] {
        focusAfterBox = GetDlgCtrlID(GetFocus());
        plat::ui::InjectText("ニュース");
        Press(VK_RETURN);
      },
  };
  EXPECT_EQ(Run(dlg), IDOK);
  EXPECT_EQ(title, "追加");
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(boxText, "名前が未入力です．\n入力してください．");
  EXPECT_EQ(focusAfterBox, CNameEditDlg::IDC_NAME_EDIT);
  EXPECT_EQ(dlg.m_strName, "ニュース");
}

TEST_F(NameEdit, RenameKeepsTheTitleAndShowsTheName) {
  CNameEditDlg dlg;
  dlg.m_strName = "映画";
  std::string title, shown;
  gSteps = {[&] {
    HWND d = GetActiveWindow();
    title = GetWindowTextString(d);
    shown = GetWindowTextString(GetDlgItem(d, CNameEditDlg::IDC_NAME_EDIT));
    Press(VK_ESCAPE);
  }};
  EXPECT_EQ(Run(dlg), IDCANCEL);
  EXPECT_EQ(title, "変更");
  EXPECT_EQ(shown, "映画");
}

}  // namespace
