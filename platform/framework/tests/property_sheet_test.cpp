// Property sheets driven as a user would: clicks on tabs and buttons, keys, typed text.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/tab.h"
#include "platform/framework/property_sheet.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// The three page ids are also the template ids that SetUp registers, so a CTestPage finds its
// layout through the id it is built with.
enum : UINT { kGeneral = 701, kRecord = 702, kDetail = 703 };
enum { IDC_PAGE_NAME = 1000, IDC_MINUTES, IDC_NOTE, IDC_FINISH };

// One page kind for all three templates: an edit bound to a field, with counters of what the
// sheet asked of it.
class CTestPage : public CPropertyPage {
 public:
  // The initialiser moves the parameter, not the field of the same name. EN_CHANGE is mapped for
  // the bound edit alone, so typing there is what marks the page modified.
  CTestPage(UINT id, int control, std::string text) : CPropertyPage(id), text(std::move(text)), control_(control) {
    MapCommand(IDC_FINISH, &CTestPage::OnFinish);
    MapControl(EN_CHANGE, UINT(control), &CTestPage::OnChange);
  }
  std::string text;
  int number = 0;
  bool numeric = false;
  bool refuseActivation = false;
  int setActive = 0, killActive = 0, applied = 0, cancelled = 0;
  std::function<void(CTestPage&)> onFirstActive;

  // Runs in both directions, as dx decides. A numeric page fails the exchange on text such as
  // "abc", which is how the tests make a page that cannot be left.
  void DoDataExchange(CDataExchange* dx) override {
    if (numeric) DDX_Text(dx, control_, number);
    else DDX_Text(dx, control_, text);
  }
  // A refusal returns before the count, so setActive holds accepted activations only. The callback
  // is posted on the first of them, so coming back to the page does not run it again.
  BOOL OnSetActive() override {
    if (refuseActivation) return FALSE;
    if (++setActive == 1 && onFirstActive) PostMessage(WM_APP, 0, 0);  // after the sheet is up
    return TRUE;
  }
  BOOL OnKillActive() override {
    ++killActive;
    return CPropertyPage::OnKillActive();
  }
  void OnOK() override { ++applied; }
  void OnCancel() override { ++cancelled; }
  // Runs the test's callback from inside the loop of DoModal. The callback has to end the sheet by
  // a key, a click or EndDialog, or DoModal would not return.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_APP && onFirstActive) {
      onFirstActive(*this);
      return 0;
    }
    return CPropertyPage::WindowProc(msg, wp, lp);
  }
  void OnChange() { SetModified(TRUE); }
  // Called on the page, yet it ends the whole sheet with IDOK and without a call to OnOK.
  void OnFinish() { EndDialog(IDOK); }
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

 private:
  int control_;
};

class PropertySheets : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    table_.dialogs.push_back({kGeneral,
                              "一般",
                              180,
                              90,
                              {{WC_EDIT, "", IDC_PAGE_NAME, 8, 8, 120, 14, WS_TABSTOP, {}},
                               {WC_BUTTON, "完了", IDC_FINISH, 8, 30, 50, 14, WS_TABSTOP, {}}}});
    table_.dialogs.push_back({kRecord, "録画", 160, 100, {{WC_EDIT, "", IDC_MINUTES, 8, 8, 40, 14, WS_TABSTOP, {}}}});
    table_.dialogs.push_back({kDetail, "詳細", 120, 60, {{WC_EDIT, "", IDC_NOTE, 8, 8, 100, 14, WS_TABSTOP, {}}}});
  }
  // Injected text goes to the window with the focus, so the focus is set first. The old text is
  // cleared so that the new text replaces it instead of joining it.
  static void Type(HWND h, const std::string& text) {
    ::SetFocus(h);
    ::SetWindowText(h, "");
    plat::ui::InjectText(text);
    Pump();
  }
  // Clicks the middle of a tab. It does not pump, so the caller must do so before looking at the
  // result.
  static void ClickTab(CPropertySheet& sheet, int index) {
    HWND tabWnd = ::GetDlgItem(sheet.m_hWnd, CPropertySheet::kTabId);
    RECT r;
    ASSERT_TRUE(ctl::ControlOf<ctl::Tab>(tabWnd)->GetItemRect(index, &r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The item's rectangle is in the tab control's client coordinates, while the injected mouse
    // works in screen coordinates.
    ClientToScreen(tabWnd, &p);
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    // The last argument tells press from release; the message only names the button.
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
  }
  // Reads the captions from the page objects, not from the tab control, so it works before the
  // sheet has a window.
  static std::vector<std::string> TabTexts(CPropertySheet& sheet) {
    std::vector<std::string> out;
    for (int i = 0; i < sheet.GetPageCount(); ++i) out.push_back(sheet.GetPage(i)->m_strCaption);
    return out;
  }
};

TEST_F(PropertySheets, PagesAddedConditionallyKeepTheirOrderAndOnlyShownPagesApply) {
  struct Case {
    bool withRecord;
    std::vector<std::string> tabs;
  };
  for (const Case& c : {Case{true, {"一般", "録画", "詳細"}}, Case{false, {"一般", "詳細"}}}) {
    SCOPED_TRACE(c.withRecord ? "with the record page" : "without it");
    CTestPage general(kGeneral, IDC_PAGE_NAME, "ニュース");
    CTestPage record(kRecord, IDC_MINUTES, "");
    record.numeric = true;
    record.number = 30;
    CTestPage detail(kDetail, IDC_NOTE, "メモ");
    CPropertySheet sheet("録画の設定");
    sheet.AddPage(&general);
    if (c.withRecord) sheet.AddPage(&record);
    sheet.AddPage(&detail);
    // Capturing by reference is fine here: the callback runs within DoModal, while the sheet and
    // the pages are still in scope.
    general.onFirstActive = [&](CTestPage& p) {
      EXPECT_EQ(sheet.GetWindowText(), "録画の設定");
      EXPECT_EQ(p.GetDlgItemText(IDC_PAGE_NAME), "ニュース");
      EXPECT_EQ(::GetFocus(), p.Item(IDC_PAGE_NAME)) << "the focus starts on the page";
      EXPECT_FALSE(IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, int(ID_APPLY_NOW))));
      Type(p.Item(IDC_PAGE_NAME), "ドラマ");
      Key(VK_RETURN);  // the sheet's OK
    };
    EXPECT_EQ(TabTexts(sheet), c.tabs);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.text, "ドラマ");
    EXPECT_EQ(general.applied, 1);
    // Pages never shown: no window was made, nothing applied, the fields as they were.
    EXPECT_EQ(record.setActive + record.applied + detail.setActive + detail.applied, 0);
    EXPECT_EQ(record.number, 30);
    EXPECT_EQ(detail.text, "メモ");
    // A null handle shows that the page got no window, whether it was never added or added and not
    // visited.
    EXPECT_EQ(record.m_hWnd, nullptr);
  }
}

// Leaving a page takes two consents: the old page's OnKillActive, then the new page's OnSetActive.
// Each refusal is tried in turn, then a change that both allow.
TEST_F(PropertySheets, KillActiveFalseKeepsThePageAndSetActiveFalseRefusesTheNew) {
  CTestPage general(kGeneral, IDC_PAGE_NAME, "");
  CTestPage record(kRecord, IDC_MINUTES, "");
  record.numeric = true;
  record.number = 30;
  CTestPage detail(kDetail, IDC_NOTE, "");
  detail.refuseActivation = true;
  CPropertySheet sheet("設定", nullptr, 1);  // starts on the record page
  sheet.AddPage(&general);
  sheet.AddPage(&record);
  sheet.AddPage(&detail);
  record.onFirstActive = [&](CTestPage& p) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    Type(p.Item(IDC_MINUTES), "abc");  // not a number: the page cannot be left
    ClickTab(sheet, 0);
    Pump();
    EXPECT_EQ(sheet.GetActivePage(), &record);
    // The click may already have moved the tab control's own selection, so it is checked apart
    // from the active page: both must be back at 1.
    EXPECT_EQ(ctl::ControlOf<ctl::Tab>(::GetDlgItem(sheet.m_hWnd, CPropertySheet::kTabId))->GetCurSel(), 1);
    // The old page refused first, so the new one was not even asked.
    EXPECT_EQ(general.setActive, 0);
    Type(p.Item(IDC_MINUTES), "45");
    // This time the record page agrees to go, which stores 45 in its field, and only then does the
    // detail page refuse.
    ClickTab(sheet, 2);  // the detail page refuses: back on the record page
    Pump();
    EXPECT_EQ(sheet.GetActivePage(), &record);
    EXPECT_TRUE(record.IsWindowVisible());
    ClickTab(sheet, 0);
    Pump();
    EXPECT_EQ(sheet.GetActivePage(), &general);
    EXPECT_TRUE(general.IsWindowVisible());
    EXPECT_FALSE(record.IsWindowVisible());
    Key(VK_ESCAPE);
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // Cancel does not roll back the exchange made on leaving the page, so 45 stays although the
  // sheet ended with IDCANCEL.
  EXPECT_EQ(record.number, 45) << "leaving the page read its fields";
  EXPECT_EQ(general.cancelled, 1);
  EXPECT_EQ(record.cancelled, 1);
  EXPECT_EQ(detail.cancelled, 1) << "its window was made when it was asked to show";
  EXPECT_EQ(general.applied + record.applied, 0);
}

// Follows one edit through the flag: typing sets it and enables the button, Apply stores the text,
// calls OnOK once, clears the flag and disables the button.
TEST_F(PropertySheets, ApplyFollowsTheModifiedFlagsAndKeepsTheSheetOpen) {
  CTestPage general(kGeneral, IDC_PAGE_NAME, "a");
  CTestPage detail(kDetail, IDC_NOTE, "b");
  CPropertySheet sheet("設定");
  sheet.AddPage(&general);
  sheet.AddPage(&detail);
  general.onFirstActive = [&](CTestPage& p) {
    HWND apply = ::GetDlgItem(sheet.m_hWnd, int(ID_APPLY_NOW));
    EXPECT_FALSE(IsWindowEnabled(apply));
    Type(p.Item(IDC_PAGE_NAME), "x");  // EN_CHANGE marks the page modified
    Pump();
    EXPECT_TRUE(p.IsModified());
    EXPECT_TRUE(IsWindowEnabled(apply));
    Click(apply);
    Pump();
    EXPECT_TRUE(IsWindow(sheet.m_hWnd)) << "Apply leaves the sheet open";
    EXPECT_EQ(p.applied, 1);
    EXPECT_EQ(p.text, "x");
    EXPECT_FALSE(p.IsModified());
    EXPECT_FALSE(IsWindowEnabled(apply));
    // Ctrl+Tab goes to the next page.
    plat::ui::InjectKey(VK_CONTROL, true);
    // Ctrl stays down until the Tab has been pumped; released earlier, the Tab could be handled as
    // a plain one.
    Key(VK_TAB);
    Pump();
    plat::ui::InjectKey(VK_CONTROL, false);
    EXPECT_EQ(sheet.GetActivePage(), &detail);
    Click(::GetDlgItem(sheet.m_hWnd, IDCANCEL));
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // Still 1: the Cancel that closed the sheet applied nothing more.
  EXPECT_EQ(general.applied, 1);
  EXPECT_EQ(general.text, "x") << "what was applied stays";
}

TEST_F(PropertySheets, APageEndsTheSheet) {
  CTestPage general(kGeneral, IDC_PAGE_NAME, "");
  CPropertySheet sheet("設定");
  sheet.AddPage(&general);
  general.onFirstActive = [&](CTestPage& p) {
    ::SetFocus(p.Item(IDC_FINISH));
    Key(VK_RETURN);  // presses the page's own button, which ends the sheet
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // EndDialog(IDOK) from a page is not the sheet's OK button, so OnOK was not called.
  EXPECT_EQ(general.applied, 0);
  // The sheet can be shown again: the page gets a new window.
  general.onFirstActive = nullptr;
  // The first showing left the count at 1. Without the reset the next activation would make it 2,
  // the callback would not be posted and DoModal would wait for ever.
  general.setActive = 0;
  general.onFirstActive = [](CTestPage& p) { p.EndDialog(IDCANCEL); };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(general.setActive, 1);
}

}  // namespace
