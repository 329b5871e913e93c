// The library's dialogs: the expiry days as typed and by the arrows, the delete choice kept
// across a Cancel, and the link item's refusals.
#include "app/screens/library/actions/library_dialogs.h"

#include <gtest/gtest.h>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/common_controls.h"
#include "platform/testing/window_fixture.h"

namespace {

using kit::testing::Press;
using libactions::ClampExpiryDays;
using libactions::LinkItemRefusal;

// Text without a number counts as too small and gives 1, while "12x" keeps its leading digits. 366
// passes unchanged: the limit of 365 belongs to the arrows, not to typing.
TEST(ExpiryDays, TypedValuesAreHeldBetweenOneAndNineHundredNinetyNine) {
  const std::pair<const char*, int> cases[] = {{"0", 1}, {"", 1}, {"-5", 1}, {"1", 1}, {"365", 365},
                                               {"366", 366}, {"999", 999}, {"1000", 999}, {"12x", 12}};
  for (const auto& [typed, days] : cases) EXPECT_EQ(ClampExpiryDays(typed), days) << typed;
}

// The answer is the message to show, and an empty one means the item is accepted. With both fields
// empty the title's message wins.
TEST(LinkItem, TitleIsCheckedFirstAndOnlyEmptinessCounts) {
  EXPECT_EQ(LinkItemRefusal("", ""), libactions::kNoTitle);
  EXPECT_EQ(LinkItemRefusal("", "http://x"), libactions::kNoTitle);
  EXPECT_EQ(LinkItemRefusal("News", ""), libactions::kNoUrl);
  EXPECT_EQ(LinkItemRefusal("   ", "http://"), "");  // blanks and the untouched prefix pass
  EXPECT_EQ(LinkItemRefusal("News", "not a url"), "");
}

// Each test runs a real modal dialog, driven by queued steps that act on the active window.
// Screen-driven mode is on for the length of a test and is switched off before the base fixture
// tears down.
class LibraryDialogs : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    plat::ui::SetScreenDriven(true);
  }
  void TearDown() override {
    plat::ui::SetScreenDriven(false);
    WindowTest::TearDown();
  }
  // A point in the upper or lower half of the expiry dialog's arrows.
  static POINT SpinHalf(HWND dialog, bool upper) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, CExpiryDlg::kSpin), &r);
    // Screen coordinates, three pixel rows in from either edge, as a window's bottom lies just
    // outside it. With top 100 and bottom 120 the points are at 102 and 117.
    return {(r.left + r.right) / 2, upper ? r.top + 2 : r.bottom - 3};
  }
  // The steps must be queued before DoModal, which does not return until the dialog ends. A step
  // that returns false is tried again later, and the last one has to close the dialog or the test
  // hangs.
  static INT_PTR Run(CDialog& dlg, std::vector<std::function<bool()>> steps) {
    kit::testing::StartSteps(std::move(steps));
    return dlg.DoModal();
  }
};

TEST_F(LibraryDialogs, DeleteChoiceIsRememberedAcrossACancel) {
  // Builds a new dialog on every call, so a choice that shows up again was kept outside the dialog
  // object. The check box is read before any click and tells what was remembered.
  const auto open = [&](bool pickFiles, bool ok, bool* shownFiles) {
    CLibraryDeleteDlg dlg("ファイル削除", "メディアライブラリから「a」を削除します.", "ライブラリの登録情報と録画ファイルを削除");
    std::string caption, second;
    const INT_PTR r = Run(dlg, {[&] {
                            HWND d = GetActiveWindow();
                            caption = GetWindowTextString(d);
                            second = GetWindowTextString(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles));
                            HWND files = GetDlgItem(d, CLibraryDeleteDlg::kWithFiles);
                            *shownFiles = SendMessage(files, BM_GETCHECK, 0, 0) == BST_CHECKED;
                            if (pickFiles) Click(files);
                            return true;
                          },
                          [&] {
                            HWND d = GetActiveWindow();
                            if (pickFiles && SendMessage(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles), BM_GETCHECK, 0,
                                                         0) != BST_CHECKED)
                              return false;  // the click is not handled yet
                            // Posted rather than sent, so the step has returned before the dialog
                            // starts to close.
                            PostMessage(d, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
                            return true;
                          }});
    EXPECT_EQ(caption, "ファイル削除");
    EXPECT_EQ(second, "ライブラリの登録情報と録画ファイルを削除");
    EXPECT_EQ(r, ok ? IDOK : IDCANCEL);
    return dlg.m_Choice;
  };
  // Starts as true, so the first EXPECT_FALSE proves that the step really read the box.
  bool shown = true;
  EXPECT_EQ(open(true, true, &shown), 1);
  EXPECT_FALSE(shown);  // the first time: registration only
  // No click this time: the box is already checked from the first call, and cancelling must not
  // clear that.
  EXPECT_EQ(open(false, false, &shown), 0);  // Cancel answers 0 ...
  EXPECT_TRUE(shown);
  EXPECT_EQ(open(false, true, &shown), 1);  // ... but the confirmed choice is shown again
  EXPECT_TRUE(shown);
}

TEST_F(LibraryDialogs, ExpiryDaysAreClampedAsTypedAndTheArrowsStopAt365) {
  // Without an expiry the last confirmed days are offered: 7 at first.
  CExpiryDlg first(0, 0, 0, 0, false);
  std::string current, days;
  Run(first, {[&] {
        HWND d = GetActiveWindow();
        current = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kCurrent));
        days = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kDays));
        SetWindowText(GetDlgItem(d, CExpiryDlg::kDays), "0");  // typed: becomes 1
        return true;
      },
      [&] {
        HWND d = GetActiveWindow();
        // Read one step after the text was set, and it replaces the days noted before, so the
        // check below is on the corrected value.
        days = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kDays));
        PostMessage(d, WM_COMMAND, IDOK, 0);
        return true;
      }});
  EXPECT_EQ(current, "設定なし");
  EXPECT_EQ(days, "1");
  // The default passed here is 7, so reading 1 shows that OK stored the confirmed days.
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_ReserveAutoDelete", 7), 1u);

  CExpiryDlg dlg(0, 2004, 3, 8, true);  // expired already: 1 day is offered
  std::string typed, afterArrow, arrowDown;
  Run(dlg, {[&] {
        HWND d = GetActiveWindow();
        current = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kCurrent));
        days = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kDays));
        HWND edit = GetDlgItem(d, CExpiryDlg::kDays);
        SetFocus(edit);
        // Selects the whole text, so that the typing replaces the offered "1". Without it the new
        // digits would join the old one.
        SendMessage(edit, EM_SETSEL, 0, -1);
        plat::ui::InjectText("9999");  // the fourth character does not go in
        return true;
      },
      [&] {
        HWND d = GetActiveWindow();
        typed = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kDays));
        // The arrows have a lower ceiling than typing: one step up from 999 lands on 365, not on
        // 1000.
        Click(SpinHalf(d, true));
        return true;
      },
      [&] {
        HWND d = GetActiveWindow();
        afterArrow = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kDays));
        // One step down from 365 gives 364, which shows that the arrows count on from the
        // corrected number and not from the typed 999.
        Click(SpinHalf(d, false));
        return true;
      },
      [&] {
        HWND d = GetActiveWindow();
        arrowDown = GetWindowTextString(GetDlgItem(d, CExpiryDlg::kDays));
        PostMessage(d, WM_COMMAND, IDOK, 0);
        return true;
      }});
  EXPECT_EQ(current, "2004/03/08");
  EXPECT_EQ(days, "1");
  EXPECT_EQ(typed, "999");
  EXPECT_EQ(afterArrow, "365");
  EXPECT_EQ(arrowDown, "364");
  EXPECT_EQ(dlg.m_Days, "364");
}

TEST_F(LibraryDialogs, LinkItemRefusesAnEmptyTitleThenTakesTheUntouchedPrefix) {
  CLinkItemDlg dlg;
  std::string url, box;
  int focus = 0;
  HWND dialog = nullptr;
  const INT_PTR r = Run(dlg, {[&] {
                          // The handle is kept because the refusal's box becomes the active window
                          // in the next step, and the last step needs to recognise the dialog
                          // again.
                          dialog = GetActiveWindow();
                          url = GetWindowTextString(GetDlgItem(dialog, CLinkItemDlg::kUrl));
                          PostMessage(dialog, WM_COMMAND, IDOK, 0);
                          return true;
                        },
                        [&] {
                          box = kit::testing::BoxText(dialog);
                          // The box may not be up yet when this step first runs. An empty text
                          // means try again, and pressing Return too early would go to the dialog
                          // instead.
                          if (box.empty()) return false;
                          Press(VK_RETURN);
                          return true;
                        },
                        [&] {
                          // Waits until the box has closed and the dialog is active again,
                          // otherwise the focus read below would not be the dialog's.
                          if (GetActiveWindow() != dialog) return false;
                          // After the refusal the focus must be back in the title field, ready for
                          // the missing text.
                          focus = GetDlgCtrlID(GetFocus());
                          SetWindowText(GetDlgItem(dialog, CLinkItemDlg::kTitle), "  ");
                          PostMessage(dialog, WM_COMMAND, IDOK, 0);
                          return true;
                        }});
  EXPECT_EQ(url, "http://");
  EXPECT_EQ(box, libactions::kNoTitle);
  EXPECT_EQ(focus, CLinkItemDlg::kTitle);
  // The first OK was refused and left the dialog open, so this result comes from the second one.
  EXPECT_EQ(r, IDOK);
  // The two blanks come back untrimmed, just as they were entered.
  EXPECT_EQ(dlg.GetTitle(), "  ");
  EXPECT_EQ(dlg.GetUrl(), "http://");
  EXPECT_EQ(dlg.GetImage(), "");
}

}  // namespace
