// The format question: its texts by media kind, its answers by button, and no answer from
// Enter or Escape.
#include "app/screens/video/discs/dialogs/format_confirm_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "platform/gfx/png.h"
#include "platform/testing/window_fixture.h"

namespace {

using namespace kit::testing;

class FormatConfirm : public plat::testing::WindowTest {};

// DoModal blocks until the dialog closes, so the steps are queued before it and leave what they
// read in locals that outlive the window.
TEST_F(FormatConfirm, TextsFollowTheMediaKindAndOnlyTheButtonsAnswer) {
  struct Case {
    int mediaType;
    UINT button;
    const char *kind, *no;
    INT_PTR result;
  };
  const Case cases[] = {
      {0, IDOK, "DVD-VR 規格のメディアではありません.",
       "｢いいえ｣の場合は、このメディアには録画されません.\n録画前にフォーマット済みのメディアに入れ替えてください.", IDOK},
      {1, IDCANCEL, "DVD+VR 規格のメディアではありません.", "｢いいえ｣の場合は、このメディアには録画されません.",
       IDCANCEL},
  };
  for (const Case& c : cases) {
    CDvdFormatConfirmDlg dlg(c.mediaType);
    std::string kind, no;
    bool openAfterKeys = false;
    // The pictures are written only when TARVO_SHOTS names a folder; the media kind in the name
    // keeps the two cases apart.
    StartSteps({[&] {
                  kind = dlg.GetDlgItem(CDvdFormatConfirmDlg::IDC_KIND)->GetWindowText();
                  no = dlg.GetDlgItem(CDvdFormatConfirmDlg::IDC_NO_TEXT)->GetWindowText();
                  if (const char* shots = std::getenv("TARVO_SHOTS"))
                    gfx::WritePng(Capture(dlg.m_hWnd), shots + std::string("/confirm_708_") +
                                                           std::to_string(c.mediaType) + ".png");
                  Press(VK_RETURN);
                  Press(VK_ESCAPE);
                  return true;
                },
                [&] {
                  // Looked at one step after the key presses. The results alone would not show a
                  // key that answers: Enter could give case 0 its IDOK, and Escape could give case
                  // 1 its IDCANCEL.
                  openAfterKeys = ::IsWindow(dlg.m_hWnd);
                  // This click ends DoModal, which has to return the id of the button pressed.
                  Click(dlg.GetDlgItem(int(c.button))->m_hWnd);
                  return true;
                }});
    EXPECT_EQ(dlg.DoModal(), c.result) << c.mediaType;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(no, c.no);
    EXPECT_TRUE(openAfterKeys);
  }
}

}  // namespace
