// The automatic-reservation page's windows: the condition picker (the search pane with a
// "reserve" button), the priority-ordered condition list with its status column, and the
// extra-words dialog (400). The list keeps its conditions in the scheduler at every change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/lists/report_list_ctrl.h"
#include "app/screens/guide/reserve/auto_matching.h"
#include "app/screens/guide/views/list_ctrl_view.h"
#include "platform/framework/basic_controls.h"
#include "platform/framework/dialog.h"

namespace guide {

enum KeywordDialogIds : int {
  kIdKeywordDialog = 400,
  kIdKeywordEdit = 1229,
  kIdKeywordAdd = 1239,
  kIdKeywordDelete = 1240,
  kIdKeywordList = 1237,
  kIdKeywordCondition = 1241,
};
inline constexpr const char* kDuplicateWordText = "そのキーワードはすでに追加されています.";

class CKeywordNarrowDlg : public CDialog {
 public:
  CKeywordNarrowDlg(const std::string& conditionText, std::vector<std::string> words, CWnd* parent);
  BOOL OnInitDialog() override;
  const std::vector<std::string>& words() const { return words_; }

  // The buttons' work, also for tests.
  void OnAdd();
  void OnDelete();

 private:
  std::string text_;
  std::vector<std::string> words_;
  CEdit edit_;
  CListBox list_;
};

}  // namespace guide

// The picker: the search pane's modes, lists and condition word, and the button that hands
// the condition to the list (`onReserve`, set by the content frame).
class CLeaveCtrlView : public CListCtrlView {
  DECLARE_DYNCREATE(CLeaveCtrlView)
 public:
  static constexpr UINT kReserveButtonId = 1;
  CLeaveCtrlView();

  // The condition word and text of the current mode; false when there is none (no genre
  // item selected).
  bool CurrentCondition(DWORD* type, std::string* text);
  void OnReserveClick();
  void Refresh() override;
  // The search pane's layout with the mode's controls 4 pixels lower, the tree ending above
  // the reserve button.
  void Layout() override;
  // The mode's area ends above the reserve button.
  int ModeBackBottomGap() const override { return 52; }

  std::function<void(DWORD, const std::string&)> onReserve;
  CBButtonEx m_Reserve;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDraw(CDC* dc) override;
};

// The condition list: row i is condition i, column 0 the kind, 1 the text and extra words,
// 2 the status.
class CLeaveReserveView : public CView {
  DECLARE_DYNCREATE(CLeaveReserveView)
 public:
  static constexpr UINT kListId = 1229;
  CLeaveReserveView();

  // False (nothing added) for a performer or keyword without text.
  bool AddCondition(DWORD type, const std::string& text, const std::vector<std::string>& words, bool select);
  int MoveConditionUp();
  int MoveConditionDown();
  int DeleteCondition();
  int EditConditionWords();
  // Column 2 of every row; `reserved(i)` tells whether an automatic reservation of
  // condition i is loaded.
  void UpdateStatus(const std::function<bool(int)>& reserved);
  // Sets the no-programme bits from a match.
  void MarkNoProgramme(const guide::AutoMatchResult& result);

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  const std::vector<guide::AutoReserveCondition>& Conditions() const { return list_.conditions(); }
  int SelectedRow() const;

  CReportListCtrl m_List;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  void InsertRow(int at, const guide::AutoReserveCondition& c, bool select);
  void Select(int row);

  guide::AutoConditionList list_;
  COLORREF background_ = RGB(255, 255, 255);
  COLORREF line_ = RGB(128, 128, 128);
  CBitmap title_, up_, down_;
  bool loaded_ = false;
};
