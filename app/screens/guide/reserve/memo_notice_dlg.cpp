/*
 * Fills the combo lists, shows a new or existing memo in them and reads the selections back by
 * position, so list order and the form's index arithmetic must agree. A change of date or time is
 * clamped against the clock and written back to the boxes. OK checks the form, builds the record
 * and hands it to the store, and closes the dialog only when the store reports it stored.
 */
#include "app/screens/guide/reserve/memo_notice_dlg.h"

#include <cstdio>

#include "app/screens/guide/reserve/reserve_templates.h"
#include "platform/base/time.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_box.h"

using namespace guide;

namespace {

std::string Two(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

CMemoNoticeDlg::CMemoNoticeDlg(ReservationBook& book, const EpgReservation* existing, CWnd* parent)
    : CDialog(kIdMemoDialog, parent), book_(book), existing_(existing), store_(book, existing) {
  SetTemplate(MemoDialogTemplate());
  MapControl(CBN_SELCHANGE, kIdYear, &CMemoNoticeDlg::OnDateChange);
  MapControl(CBN_SELCHANGE, kIdMonth, &CMemoNoticeDlg::OnDateChange);
  MapControl(CBN_SELCHANGE, kIdDay, &CMemoNoticeDlg::OnDateChange);
  MapControl(CBN_SELCHANGE, kIdMemoHour, &CMemoNoticeDlg::OnTimeChange);
  MapControl(CBN_SELCHANGE, kIdMemoMinute, &CMemoNoticeDlg::OnTimeChange);
}

BOOL CMemoNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Filling and selecting must not run the clamping in the change handlers, so they return early
  // until the flag is cleared below.
  settingControls_ = true;
  for (auto [box, id] : {std::pair{&size_, kIdMemoSize}, {&position_, kIdMemoPosition}, {&display_, kIdMemoDisplay},
                         {&minute_, kIdMemoMinute}, {&hour_, kIdMemoHour}, {&day_, kIdDay}, {&month_, kIdMonth},
                         {&year_, kIdYear}}) {
    box->SubclassDlgItem(id, this);
  }
  text_.SubclassDlgItem(kIdTitle, this);
  text_.LimitText(63);
  const SYSTEMTIME now = plat::GetLocalTime();
  // The year list holds ten years from this one, and Select and SelectedDate use the same base:
  // with 2024 as the first year, index 2 is 2026.
  firstYear_ = now.wYear;
  for (int y = 0; y < 10; ++y) year_.AddString(std::to_string(firstYear_ + y));
  for (int m = 1; m <= 12; ++m) month_.AddString(Two(m));
  for (int d = 1; d <= 31; ++d) day_.AddString(Two(d));
  for (int h = 0; h < 24; ++h) hour_.AddString(Two(h));
  for (int m = 0; m < 60; ++m) minute_.AddString(Two(m));
  // Twelve entries from 05 to 60, so index i means (i + 1) * 5 seconds, as BuildMemo calculates
  // it.
  for (int s = 5; s <= 60; s += 5) display_.AddString(Two(s));
  for (const char* p : kMemoPositionTexts) position_.AddString(p);
  for (const char* s : kMemoSizeTexts) size_.AddString(s);
  Select(existing_ ? MemoFormFromRecord(*existing_) : NewMemoForm(now));
  settingControls_ = false;
  return TRUE;
}

void CMemoNoticeDlg::Select(const MemoForm& f) {
  SetDlgItemText(kIdTitle, f.text);
  year_.SetCurSel(f.start.year - firstYear_);
  month_.SetCurSel(f.start.month - 1);
  day_.SetCurSel(f.start.day - 1);
  hour_.SetCurSel(f.start.hour);
  minute_.SetCurSel(f.start.minute);
  display_.SetCurSel(f.displayPosition);
  position_.SetCurSel(f.positionPosition);
  size_.SetCurSel(f.sizePosition);
  // The ids do not rise through the group, so each button is set on its own.
  CheckDlgButton(kIdMemoOnce, f.period == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdMemoDaily, f.period == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdMemoWeekly, f.period == 2 ? BST_CHECKED : BST_UNCHECKED);
}

DateSel CMemoNoticeDlg::SelectedDate() const {
  DateSel d;
  // GetCurSel gives -1 when nothing is selected; max turns that into the first entry.
  d.year = firstYear_ + std::max(0, year_.GetCurSel());
  d.month = std::max(0, month_.GetCurSel()) + 1;
  d.day = std::max(0, day_.GetCurSel()) + 1;
  d.hour = std::max(0, hour_.GetCurSel());
  d.minute = std::max(0, minute_.GetCurSel());
  return d;
}

MemoForm CMemoNoticeDlg::ReadForm() const {
  MemoForm f;
  f.text = GetDlgItemText(kIdTitle);
  f.start = SelectedDate();
  f.displayPosition = std::max(0, display_.GetCurSel());
  f.positionPosition = std::max(0, position_.GetCurSel());
  f.sizePosition = std::max(0, size_.GetCurSel());
  // With neither repeat button checked the memo runs once.
  f.period = IsDlgButtonChecked(kIdMemoWeekly) ? 2 : IsDlgButtonChecked(kIdMemoDaily) ? 1 : 0;
  return f;
}

void CMemoNoticeDlg::OnDateChange() {
  if (settingControls_) return;
  DateSel d = SelectedDate();
  // The date limit lies 10 minutes ahead, so from 23:50 on it falls on the next day.
  const SYSTEMTIME t = plat::AddMinutes(plat::GetLocalTime(), 10);
  ClampDate(d, t);
  year_.SetCurSel(d.year - firstYear_);
  month_.SetCurSel(d.month - 1);
  day_.SetCurSel(d.day - 1);
  // On the limit's own day an hour picked for a later day may already be past, so the time is
  // clamped as well.
  if (d.year == t.wYear && d.month == t.wMonth && d.day == t.wDay) OnTimeChange();
}

void CMemoNoticeDlg::OnTimeChange() {
  if (settingControls_) return;
  DateSel d = SelectedDate();
  ClampTime(d, plat::AddMinutes(plat::GetLocalTime(), 2));
  hour_.SetCurSel(d.hour);
  minute_.SetCurSel(d.minute);
}

void CMemoNoticeDlg::OnOK() {
  const MemoForm f = ReadForm();
  ReserveHost& host = book_.host();
  if (f.text.empty()) {
    host.Message("メモ本文を入力してください.", MB_OK | MB_ICONWARNING);
    text_.SetFocus();
    return;
  }
  // The clock is read again here because time has gone on while the dialog stood open.
  if (IsMemoStartTooEarly(f, plat::GetLocalTime())) {
    host.Message("開始時刻は現在時刻の1分後以降を設定してください.", MB_OK | MB_ICONWARNING);
    minute_.SetFocus();
    return;
  }
  const ReservationPtr memo = BuildMemo(f);
  // With another result the dialog stays open and the entries remain for another try.
  if (store_.Ok(memo->rec()) == MemoStore::Result::kStored) EndDialog(IDOK);
}

void CMemoNoticeDlg::OnCancel() {
  store_.Cancel();
  EndDialog(IDCANCEL);
}
