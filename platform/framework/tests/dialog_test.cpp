/*
 * Exercises dialogs built from in-memory templates: exchange between member variables and
 * controls, a refused OK, keyboard handling, mnemonics and the caption strip. The tests on the
 * settings dialog run it modally, so their scripts sit in callbacks that fire inside DoModal, at
 * initialization or on a timer, and most of the checks on the members follow once DoModal has
 * returned. The remaining tests hand a template straight to a modeless dialog, look at its window
 * from outside and destroy it themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_text.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// Links the template registered in the fixture's table to the constructor of CSettingsDlg; both
// must use the same number.
constexpr UINT kDlg = 500;
// The three radio ids must stay consecutive and in this order, because the group is addressed by
// its first and last id: IDC_RADIO0 is 1004 and IDC_RADIO2 is 1006.
enum { IDC_COUNT = 1000, IDC_RATE, IDC_NAME, IDC_CHECK, IDC_RADIO0, IDC_RADIO1, IDC_RADIO2, IDC_LIST, IDC_EDITABLE };

// Control order and WS_GROUP carry meaning here. The radio group begins at IDC_RADIO0 and ends
// just before IDC_LIST, the next control with WS_GROUP; without that flag the arrow keys would
// have no end of the group to wrap at.
fw::DialogTemplate SettingsTemplate() {
  return {kDlg,
          "設定",
          200,
          150,
          {{WC_EDIT, "", IDC_COUNT, 10, 10, 60, 12, WS_TABSTOP | WS_GROUP | ES_NUMBER, {}},
           {WC_EDIT, "", IDC_RATE, 10, 26, 60, 12, WS_TABSTOP, {}},
           {WC_EDIT, "", IDC_NAME, 10, 42, 100, 12, WS_TABSTOP, {}},
           {WC_BUTTON, "有効", IDC_CHECK, 10, 58, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
           {WC_BUTTON, "低", IDC_RADIO0, 10, 72, 40, 10, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, {}},
           {WC_BUTTON, "中", IDC_RADIO1, 50, 72, 40, 10, BS_AUTORADIOBUTTON, {}},
           {WC_BUTTON, "高", IDC_RADIO2, 90, 72, 40, 10, BS_AUTORADIOBUTTON, {}},
           {WC_COMBOBOX,
            "",
            IDC_LIST,
            10,
            86,
            80,
            12,
            WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST,
            {"標準", "高画質", "長時間"}},
           {WC_COMBOBOX, "", IDC_EDITABLE, 100, 86, 80, 12, WS_TABSTOP | CBS_DROPDOWN, {"a", "b"}},
           {WC_BUTTON, "OK", IDOK, 80, 130, 50, 14, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
           {WC_BUTTON, "キャンセル", IDCANCEL, 140, 130, 50, 14, WS_TABSTOP, {}}}};
}

class CSettingsDlg : public CDialog {
 public:
  // Routes the name field's change notices to a counter, which lets a test tell a write that
  // altered the text from one that did not.
  CSettingsDlg() : CDialog(kDlg) { MapControl(EN_CHANGE, IDC_NAME, &CSettingsDlg::OnChangeName); }
  int count = 12;
  double rate = 0.1;
  std::string name = "録画";
  int check = 1;
  // Zero-based position in the radio group, not a control id: 2 stands for IDC_RADIO2.
  int radio = 2;
  int listIndex = 1;
  // Not one of the combo's list entries "a" and "b", so it can be shown only as free text in the
  // edit part.
  std::string editable = "typed";
  int nameChanges = 0;
  // Both callbacks run while DoModal is still on the stack. An empty one is skipped, so a test
  // sets just those it needs.
  std::function<void(CSettingsDlg&)> onInit;
  std::function<void(CSettingsDlg&, UINT_PTR)> onTimer;

  // One list serves both directions; the exchange object decides whether members are written to
  // the controls or read back. A new field therefore needs one line here and a control with the
  // same id in the template.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_COUNT, count);
    DDX_Text(dx, IDC_RATE, rate);
    DDX_Text(dx, IDC_NAME, name);
    DDX_Check(dx, IDC_CHECK, check);
    DDX_Radio(dx, IDC_RADIO0, radio);
    DDX_CBIndex(dx, IDC_LIST, listIndex);
    DDX_CBString(dx, IDC_EDITABLE, editable);
  }
  BOOL OnInitDialog() override {
    // The base call comes first because it fills the controls from the members; the callback can
    // then read the initial texts or overwrite them. In the opposite order the fill would undo
    // what the callback wrote.
    CDialog::OnInitDialog();
    if (onInit) onInit(*this);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    if (onTimer) onTimer(*this, id);
  }
  void OnChangeName() { ++nameChanges; }
};

class Dialogs : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The template has to be in the table before a CSettingsDlg is run, since that class knows its
    // layout only by number.
    table_.dialogs.push_back(SettingsTemplate());
  }
};

TEST_F(Dialogs, DataGoesToTheControlsAndBackInEveryForm) {
  CSettingsDlg dlg;
  dlg.rate = 0.1 + 0.2;  // shortest form that reads back the same: "0.3"
  dlg.onInit = [](CSettingsDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_COUNT), "12");
    EXPECT_EQ(d.GetDlgItemText(IDC_RATE), "0.3");
    EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "録画");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), 1u);
    // This call answers a control id, whereas the radio member holds an index, hence IDC_RADIO2
    // here for a member value of 2.
    EXPECT_EQ(d.GetCheckedRadioButton(IDC_RADIO0, IDC_RADIO2), IDC_RADIO2);
    EXPECT_EQ(d.GetDlgItemText(IDC_LIST), "高画質");
    EXPECT_EQ(d.GetDlgItemText(IDC_EDITABLE), "typed");
    // Filling the field at start may already have raised notices, so the checks below compare with
    // this count instead of zero.
    int changesAtStart = d.nameChanges;
    // Writing the text a control already holds sends no change notice.
    d.UpdateData(FALSE);
    EXPECT_EQ(d.nameChanges, changesAtStart);
    // The new name differs from the shown one, so exactly one notice follows. Writing members out
    // must be finished before the edits below, because another UpdateData(FALSE) would overwrite
    // them with the old values.
    d.name = "番組";
    d.UpdateData(FALSE);
    EXPECT_EQ(d.nameChanges, changesAtStart + 1);

    // The user's changes come back on OK.
    d.SetDlgItemText(IDC_COUNT, "345");
    d.SetDlgItemText(IDC_RATE, "2.5e-3");
    d.CheckDlgButton(IDC_CHECK, 0);
    // Goes through the button's own click, so the automatic radio behaviour also clears
    // IDC_RADIO2; the group then reads back as 0.
    ctl::ControlOf<ctl::Button>(::GetDlgItem(d.m_hWnd, IDC_RADIO0))->Click();
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(d.m_hWnd, IDC_LIST))->SetCurSel(2);
    d.SetDlgItemText(IDC_EDITABLE, "自由入力");
    // Posted rather than sent: the command waits in the queue until initialization is over and the
    // modal loop runs, and is then handled like a press of OK.
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 345);
  EXPECT_DOUBLE_EQ(dlg.rate, 0.0025);
  EXPECT_EQ(dlg.name, "番組");
  EXPECT_EQ(dlg.check, 0);
  EXPECT_EQ(dlg.radio, 0);
  EXPECT_EQ(dlg.listIndex, 2);
  EXPECT_EQ(dlg.editable, "自由入力");
}

TEST_F(Dialogs, TextThatIsNotANumberKeepsTheDialogOpenAndTheField) {
  CSettingsDlg dlg;
  int attempts = 0;
  dlg.onInit = [&](CSettingsDlg& d) {
    d.SetDlgItemText(IDC_RATE, "abc");
    // The timer keeps ticking until it is killed, which gives the callback a second turn after the
    // refused OK.
    d.SetTimer(1, 0);
  };
  dlg.onTimer = [&](CSettingsDlg& d, UINT_PTR) {
    if (++attempts == 1) {
      d.OnOK();  // fails: the dialog stays
      EXPECT_EQ(::GetFocus(), ::GetDlgItem(d.m_hWnd, IDC_RATE));
      return;
    }
    // Stopped before the accepted OK, so attempts ends at exactly 2.
    d.KillTimer(1);
    d.SetDlgItemText(IDC_RATE, "1.5");
    d.OnOK();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(attempts, 2);
  EXPECT_DOUBLE_EQ(dlg.rate, 1.5);
}

TEST_F(Dialogs, ArrowsMoveAndCheckWithinARadioGroup) {
  CSettingsDlg dlg;
  dlg.radio = 0;
  dlg.onInit = [](CSettingsDlg& d) { d.SetTimer(1, 0); };
  dlg.onTimer = [](CSettingsDlg& d, UINT_PTR) {
    // Stops the timer before any key is sent, so the script runs once.
    d.KillTimer(1);
    ::SetFocus(::GetDlgItem(d.m_hWnd, IDC_RADIO0));
    // Starting at index 0, the four presses lead to 1, 2, 0 and 1. Each move also checks the
    // button reached, so Return closes the dialog with radio at 1.
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RIGHT);  // wraps to the first of the group
    Key(VK_RIGHT);
    Key(VK_RETURN);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.radio, 1);
}

TEST_F(Dialogs, EditLimitDigitsAndSelectAll) {
  CSettingsDlg dlg;
  dlg.onInit = [](CSettingsDlg& d) {
    HWND h = ::GetDlgItem(d.m_hWnd, IDC_COUNT);
    auto* e = ctl::ControlOf<ctl::Edit>(h);
    e->SetLimitText(3);
    // Selects the initial "12", so the first accepted digit replaces it instead of being added to
    // it.
    e->SetSel(0, -1);
    ::SetFocus(h);
    // Step by step: 9 is taken, a refused, 8 taken, b refused, 7 taken; the 6 would be a fourth
    // character and the limit stops it. Sent messages are handled before the call returns, so the
    // text can be read at once.
    for (char32_t c : std::u32string(U"9a8b76")) SendMessage(h, WM_CHAR, c, 0);
    EXPECT_EQ(GetWindowTextString(h), "987");  // digits only, three at most
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Labels and buttons show "&X" as an underlined X and Alt+X reaches the control they name;
// "&&" is one "&", and a label with SS_NOPREFIX shows its text as it stands.
class CMnemonicDlg : public CDialog {
 public:
  std::vector<int> commands;
  CMnemonicDlg() {
    // A label's mnemonic leads to the field after it, so the order of entries matters. Labels 1
    // and 5 share one text and differ in SS_NOPREFIX, which makes their drawn widths comparable;
    // label 6 stands before field 7 to show that Alt+S does not get there.
    SetTemplate({0,
                 "予約",
                 200,
                 110,
                 {{WC_STATIC, "タイトル(&T)", 1, 4, 4, 60, 10, SS_LEFT, {}},
                  {WC_EDIT, "", 2, 70, 4, 100, 12, WS_TABSTOP, {}},
                  {WC_STATIC, "R&&D(&R)", 3, 4, 20, 60, 10, SS_LEFT, {}},
                  {WC_EDIT, "", 4, 70, 20, 100, 12, WS_TABSTOP, {}},
                  {WC_STATIC, "タイトル(&T)", 5, 4, 36, 60, 10, SS_LEFT | SS_NOPREFIX, {}},
                  {WC_STATIC, "保存(&S)", 6, 4, 52, 60, 10, SS_LEFT | SS_NOPREFIX, {}},
                  {WC_EDIT, "", 7, 70, 52, 100, 12, WS_TABSTOP, {}},
                  {WC_BUTTON, "有効(&E)", 8, 4, 68, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
                  {WC_BUTTON, "中止(&A)", 9, 70, 88, 50, 14, WS_TABSTOP | BS_PUSHBUTTON, {}},
                  {WC_BUTTON, "OK", IDOK, 130, 88, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}}}});
  }

 protected:
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    // Entries are never removed, so one press of button 9 stays visible to the later cases. The
    // command still goes on to the base class.
    if (LOWORD(wp) == 9) commands.push_back(9);
    return CDialog::OnCommand(wp, lp);
  }
};

TEST_F(FrameworkTest, MnemonicsAreDrawnUnderlinedAndAltReachesTheirControl) {
  CMnemonicDlg dlg;
  ASSERT_TRUE(dlg.Create(0));
  Pump();
  // Drawn: the marker is gone (one half-width character narrower than the literal text).
  gfx::Canvas shot = Capture(dlg.m_hWnd);
  // Width of what is drawn in a control: scans its rectangle in the captured image and answers the
  // distance from its left edge to just past the rightmost pixel that is not the blank colour, or
  // 0 if there is none.
  auto inkRight = [&](int id) {
    CRect r;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, id), &r);
    dlg.ScreenToClient(&r);
    int right = r.left;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((shot.at(x, y) & 0xFFFFFF) != 0xE8E8E4 && x + 1 > right) right = x + 1;
    return right - r.left;
  };
  EXPECT_LT(inkRight(1), inkRight(5) - 3);
  CClientDC measure(&dlg);
  // Measuring must use the dialog's font, or the width would not be comparable with the drawn
  // label.
  CSelectGuard font(measure, ctl::theme::DialogFont());
  CRect calc(0, 0, 300, 0);
  measure.DrawText(std::string("タイトル(&T)"), &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_LE(inkRight(1), calc.right) << "drawn within what the label measures";

  // The cases run in order on one dialog, and checked and pressed describe the accumulated state.
  // After 'E' the box stays checked, and after 'A' the command list stays filled, which is why the
  // last row expects both. Reordering rows changes their expected values.
  const struct {
    const char* name;
    UINT vk;
    int focus;  // the control id with the focus after it, 0 unchanged
    bool checked, pressed;
  } cases[] = {
      {"a label gives the focus to the field after it", 'T', 2, false, false},
      {"\"&&\" is no marker, the R after it is", 'R', 4, false, false},
      {"a label with SS_NOPREFIX has none", 'S', 0, false, false},
      {"a check box takes the focus and is clicked", 'E', 8, true, false},
      {"a push button is pressed", 'A', 0, true, true},
      {"a key no control has", 'Q', 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND before = ::GetFocus();
    Key(c.vk, plat::testing::kAlt);
    Pump();
    EXPECT_EQ(::GetFocus(), c.focus ? ::GetDlgItem(dlg.m_hWnd, c.focus) : before);
    EXPECT_EQ(ctl::ControlOf<ctl::Button>(::GetDlgItem(dlg.m_hWnd, 8))->GetCheck() != 0, c.checked);
    EXPECT_EQ(!dlg.commands.empty(), c.pressed);
  }
  // The doubled marker is skipped as a pair, so the search goes on to "&R"; a text with nothing
  // but a pair answers 0.
  EXPECT_EQ(fw::MnemonicOf("R&&D(&R)"), 'R');
  EXPECT_EQ(fw::MnemonicOf("A&&B"), 0);
  dlg.DestroyWindow();
}

// A template without a caption makes a popup of exactly its size, its controls where the
// template puts them; a captioned one adds the strip above them.
TEST_F(Dialogs, APopupWithoutCaptionHasNoStrip) {
  for (bool caption : {true, false}) {
    SCOPED_TRACE(caption);
    CDialog dlg;
    dlg.SetTemplate({0, "", 40, 80, {{WC_EDIT, "", IDC_NAME, 4, 8, 30, 12, WS_TABSTOP, {}}}, caption});
    ASSERT_TRUE(dlg.Create(0));
    CRect client, edit;
    dlg.GetClientRect(&client);
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_NAME), &edit);
    dlg.ScreenToClient(&edit);
    int strip = caption ? fw::kCaptionHeight : 0;
    // The strip is part of the client area, so it adds to the client height and pushes the
    // control's client position down by the same amount.
    EXPECT_EQ(client.Height(), fw::DluToPixelsY(80) + strip);
    EXPECT_EQ(edit.top, fw::DluToPixelsY(8) + strip);
    dlg.DestroyWindow();
  }
}

}  // namespace
