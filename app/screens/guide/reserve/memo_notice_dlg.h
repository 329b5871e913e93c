// CMemoNoticeDlg, the notice memo dialog (168 "お知らせメモ登録"): books a new memo or edits
// one; Cancel after an edit puts the memo back.
#pragma once

#include "app/screens/guide/reserve/memo_form.h"
#include "app/screens/guide/reserve/reserve_store.h"
#include "platform/framework/basic_controls.h"
#include "platform/framework/dialog.h"

class CMemoNoticeDlg : public CDialog {
 public:
  // `existing` (null for a new memo) stays the caller's.
  CMemoNoticeDlg(guide::ReservationBook& book, const EpgReservation* existing, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  guide::MemoForm ReadForm() const;

 private:
  void OnDateChange();
  void OnTimeChange();
  void Select(const guide::MemoForm& f);
  guide::DateSel SelectedDate() const;

  guide::ReservationBook& book_;
  const EpgReservation* existing_;
  guide::MemoStore store_;
  int firstYear_ = 2000;
  bool settingControls_ = false;
  CComboBox size_, position_, display_, minute_, hour_, day_, month_, year_;
  CEdit text_;
};
