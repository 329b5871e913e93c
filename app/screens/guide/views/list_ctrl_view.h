// The programme search condition pane (form 159): four mode buttons (teletext mark, word
// list entry, genre, free text), a keyword combo box, a word edit and a genre tree. It
// builds a condition word from them, keeps it per user, has the search result list rebuilt
// whenever the condition changes, and answers whether a programme matches.
#pragma once

#include <map>
#include <string>

#include "app/screens/guide/model/epg_program.h"
#include "app/common/kit/buttons/focus_report_button.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/doc_view.h"

namespace guide {
class GuideHost;
}

class CListCtrlView : public CFormView {
  DECLARE_DYNCREATE(CListCtrlView)
 public:
  // The condition word: bits 0-15 a genre code, and one mode bit.
  static constexpr DWORD kGenreMask = 0xFFFF;
  static constexpr DWORD kModeGenre = 0x10000;
  static constexpr DWORD kModeTeletext = 0x20000;
  static constexpr DWORD kModeWord = 0x40000;
  static constexpr DWORD kModeFreeText = 0x100000;
  static constexpr int kWordLimit = 30;

  CListCtrlView();
  ~CListCtrlView() override;

  // The current condition, with the keyword (mode 1) or the word (mode 4) as its text.
  BOOL MatchItem(const guide::CEpgProgram& program) const;
  // Whether `program` meets `condition` with `text` (texts compare as whole characters).
  static BOOL MatchCondition(const guide::CEpgProgram& program, DWORD condition, const std::string& text);
  void BuildCondition();
  // Refills the combo box and the genre tree from the document's programme table; answers
  // the tree item of the condition's genre code (null when none).
  HTREEITEM FillLists();
  // After new EPG data: the lists filled again from the table and the tree's first visible
  // item selected.
  void RebuildTree();
  // After every change of the condition: the search result list is rebuilt, the mode's
  // control shown.
  virtual void Refresh();
  // Places the controls for the client size (also on every resize).
  virtual void Layout();
  // Where the mode's area ends above the client's bottom: "MODE_BACK_BOTTOM" is drawn there.
  virtual int ModeBackBottomGap() const { return 22; }

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  DWORD GetCondition() const { return m_ListStatus; }
  int GetMode() const { return m_Mode; }
  const std::string& GetKeyWord() const { return m_KeyWord; }
  const std::string& GetWord() const { return m_Word; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(CDC* dc) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) override;
  void DoDataExchange(CDataExchange* dx) override;

  // The current mode's control shown and focused, the others hidden.
  void ShowModeControls();
  // A mode change asked by a button (mode 0, 1, 2 or 4).
  void ChangeMode(int mode);
  void OnModeT() { ChangeMode(0); }
  void OnModeK() { ChangeMode(1); }
  void OnModeG() { ChangeMode(2); }
  void OnModeW() { ChangeMode(4); }
  LRESULT OnChildFocus(WPARAM, LPARAM index);
  void OnKeywordChosen();
  void OnWordChanged() { Refresh(); }
  void OnTreeSelChanged(NMHDR*, LRESULT*) { Refresh(); }
  // The skin bitmap `name`, loaded on first use and kept (null handle when it is missing).
  const CBitmap& SkinBitmap(const char* name);
  CFocusReportButton* ModeButton(int mode);
  bool ButtonHasFocus() const;

  CBrush m_BackBrush;  // the second background colour
  CBrush m_EpgBrush;   // the first guide colour
  COLORREF m_EpgColor = RGB(255, 255, 255);
  CEdit m_Edit;
  CTreeCtrl m_Tree;
  CComboBox m_Combo;
  std::string m_KeyWord;
  std::string m_Word;
  DWORD m_ListStatus = kModeGenre;
  CFocusReportButton m_ModeT, m_ModeK, m_ModeG, m_ModeW;
  int m_Mode = 0;
  bool m_Updating = false;
  bool m_Initialized = false;

 private:
  std::map<std::string, CBitmap> bitmaps_;
  bool changingMode_ = false;
};
