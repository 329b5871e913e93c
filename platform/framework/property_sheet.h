// Property sheets: pages (child dialogs from templates) behind a row of tabs, with OK, Cancel
// and Apply. A page's window is made the first time the page is shown; pages never shown
// have no window and keep their fields as they were. Leaving a page asks its OnKillActive
// (FALSE keeps it); OK and Apply ask the active page to leave, then apply every page that
// has a window (OnApply, by default OnOK) and clear the modified flags; Cancel calls
// OnCancel on every page that has one. A page may end the sheet with EndDialog.
#pragma once

#include <vector>

#include "platform/framework/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId);

  // The page is about to be shown (its window exists): FALSE does not show it.
  virtual BOOL OnSetActive();
  // The page is about to be left or applied: UpdateData(TRUE); FALSE keeps the page.
  virtual BOOL OnKillActive();
  // OK or Apply: OnOK, then TRUE (FALSE keeps the sheet open on this page).
  virtual BOOL OnApply();
  void OnOK() override {}
  void OnCancel() override {}
  // Ends the sheet, not the page.
  void EndDialog(int result) override;

  // A changed page enables the sheet's Apply button.
  void SetModified(BOOL changed = TRUE);
  bool IsModified() const { return modified_; }
  CPropertySheet* GetSheet() const { return sheet_; }
  // The tab's text: the template's caption unless set.
  std::string m_strCaption;

 private:
  friend class CPropertySheet;
  BOOL CreatePage(CPropertySheet* sheet, const RECT& area);
  CPropertySheet* sheet_ = nullptr;
  bool modified_ = false;
};

class CPropertySheet : public CDialog {
 public:
  static constexpr int kTabId = 0x3020;

  explicit CPropertySheet(std::string caption = {}, CWnd* parent = nullptr, UINT selectPage = 0);

  // Pages are shown in the order they are added; the sheet does not own them.
  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  int GetPageCount() const { return int(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  int GetActiveIndex() const { return active_; }
  // Before DoModal: the page to start on. While shown: leaves the active page as the user
  // would (its OnKillActive may refuse) and shows this one.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  void SetTitle(const std::string& title);

  INT_PTR DoModal() override;
  // What the buttons do: OK (IDOK), Cancel (IDCANCEL) or Apply (ID_APPLY_NOW).
  void PressButton(UINT id);
  // Enables Apply when any page is modified.
  void UpdateApply();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  HWND FirstTabStop() const override;

 private:
  fw::DialogTemplate MakeTemplate() const;
  RECT PageArea() const;
  // Leaves the active page (FALSE when it refuses) and shows `index`.
  bool ChangePage(int index);
  bool ShowPage(int index);
  bool Apply();
  void OnSelChanging(NMHDR*, LRESULT* result);
  void OnSelChange(NMHDR*, LRESULT*);
  void OnApplyNow() { PressButton(ID_APPLY_NOW); }
  void MoveTabFocus(bool previous);
  std::vector<CPropertyPage*> pages_;
  std::string caption_;
  int active_ = 0;
  int changingFrom_ = -1;
};
