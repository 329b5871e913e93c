// The name dialog: its title by mode, and an empty name refused with a message box while
// the dialog stays open with the focus back on the name.
#include "app/common/kit/popups/name_edit_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/common/kit/popups/tests/kit_fixture.h"
#include "platform/ui/screen.h"

namespace {

using kit::testing::Press;

class NameEdit : public kit::testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    plat::ui::SetScreenDriven(true);  // the steps answer the boxes
  }
  void TearDown() override {
    plat::ui::SetScreenDriven(false);
    KitTest::TearDown();
  }
  // One step per tick while the modal loops run.
  INT_PTR Run(CNameEditDlg& dlg, std::vector<std::function<bool()>> steps) {
    kit::testing::StartSteps(std::move(steps));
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
  const std::vector<std::function<bool()>> steps = {
      [&] {
        dialog = GetActiveWindow();
        title = GetWindowTextString(dialog);
        Press(VK_RETURN);  // OK with the name empty
        return true;
      },
      [&] {
        HWND box = GetActiveWindow();
        if (box != dialog) {
          ++boxes;
          boxText = GetWindowTextString(GetDlgItem(box, 0xFFFF));
        }
        Press(VK_RETURN);  // the box's OK
        return true;
      },
      [&] {
        focusAfterBox = GetDlgCtrlID(GetFocus());
        plat::ui::InjectText("ニュース");
        Press(VK_RETURN);
        return true;
      },
  };
  EXPECT_EQ(Run(dlg, steps), IDOK);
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
  const std::vector<std::function<bool()>> steps = {[&] {
    HWND d = GetActiveWindow();
    title = GetWindowTextString(d);
    shown = GetWindowTextString(GetDlgItem(d, CNameEditDlg::IDC_NAME_EDIT));
    Press(VK_ESCAPE);
    return true;
  }};
  EXPECT_EQ(Run(dlg, steps), IDCANCEL);
  EXPECT_EQ(title, "変更");
  EXPECT_EQ(shown, "映画");
}

}  // namespace
