/*
 * Runs the reservation dialog: OnInitDialog fills the controls from OpenForm's result, the
 * handlers keep them consistent while the user changes them, and OnOK turns them into a record for
 * the store. The handlers are mapped in the constructor and call one another, as when a date
 * change rechecks the start time. `settingControls_` makes several of them return at once while
 * the code itself is writing to the controls. The dialog closes on OK only after BuildReservation
 * accepts the values and the store does not ask it to stay.
 */
#include "app/screens/guide/reserve/reserve_record_dlg.h"

#include <cstdio>
#include <cstdlib>

#include "app/screens/guide/reserve/reserve_templates.h"
#include "app/common/settings/settings_readers.h"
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

// The earliest start the handlers accept. It is taken afresh on each call, so a dialog left open
// keeps up with the clock.
SYSTEMTIME Soon() { return plat::AddMinutes(plat::GetLocalTime(), 1); }

}  // namespace

// `context.book` is dereferenced here and must not be null. The context, request and existing
// reservation are held by reference or pointer, so they must outlive the dialog.
CReserveRecordDlg::CReserveRecordDlg(ReserveContext& context, const ReserveRequest* request,
                                     const EpgReservation* existing, CWnd* parent)
    : CDialog(kIdReserveDialog, parent), c_(context), request_(request), existing_(existing),
      store_(*context.book, existing) {
  SetTemplate(ReserveDialogTemplate());
  MapControl(CBN_SELCHANGE, kIdYear, &CReserveRecordDlg::OnDateChange);
  MapControl(CBN_SELCHANGE, kIdMonth, &CReserveRecordDlg::OnDateChange);
  MapControl(CBN_SELCHANGE, kIdDay, &CReserveRecordDlg::OnDateChange);
  MapControl(CBN_SELCHANGE, kIdStartHour, &CReserveRecordDlg::OnStartTimeChange);
  MapControl(CBN_SELCHANGE, kIdStartMinute, &CReserveRecordDlg::OnStartTimeChange);
  MapControl(CBN_SELCHANGE, kIdChannel, &CReserveRecordDlg::OnChannelChange);
  MapControl(CBN_SELCHANGE, kIdPeriod, &CReserveRecordDlg::OnPeriodChange);
  MapControl(BN_CLICKED, kIdFolderCheck, &CReserveRecordDlg::OnFolderCheck);
  MapControl(BN_CLICKED, kIdExpiryCheck, &CReserveRecordDlg::OnExpiryCheck);
  MapControl(EN_CHANGE, kIdExpiry, &CReserveRecordDlg::OnExpiryEdit);
  MapControl(BN_CLICKED, kIdHdd, &CReserveRecordDlg::OnHddClick);
  MapControl(BN_CLICKED, kIdDvd, &CReserveRecordDlg::OnDvdClick);
}

int CReserveRecordDlg::Message(const std::string& text, UINT type) { return c_.book->host().Message(text, type); }

BOOL CReserveRecordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Setting an edit box's text raises EN_CHANGE at once; the flag keeps the handlers out until
  // every control has its value.
  settingControls_ = true;
  const SYSTEMTIME now = plat::GetLocalTime();
  opened_ = OpenForm(request_, existing_, c_.open, now);
  const ReserveForm& f = opened_.form;
  programmeGiven_ = opened_.titleFromProgramme;

  // The members must be attached to their controls before the calls below can fill or limit them.
  title_.SubclassDlgItem(kIdTitle, this);
  expiry_.SubclassDlgItem(kIdExpiry, this);
  spin_.SubclassDlgItem(kIdExpirySpin, this);
  for (auto [box, id] : {std::pair{&channel_, kIdChannel}, {&tuner_, kIdTuner}, {&year_, kIdYear}, {&month_, kIdMonth},
                         {&day_, kIdDay}, {&startHour_, kIdStartHour}, {&startMinute_, kIdStartMinute},
                         {&endHour_, kIdEndHour}, {&endMinute_, kIdEndMinute}, {&period_, kIdPeriod},
                         {&folder_, kIdFolder}, {&quality_, kIdQuality}}) {
    box->SubclassDlgItem(id, this);
  }
  title_.LimitText(63);
  folder_.LimitText(63);
  expiry_.LimitText(3);

  // Dates and times.
  const SYSTEMTIME today = Soon();
  // Year positions count from here, so SelectDate and SelectedDate both depend on it: with 2024
  // first, position 2 is 2026.
  firstYear_ = today.wYear;
  for (int y = 0; y < 10; ++y) year_.AddString(std::to_string(firstYear_ + y));
  for (int m = 1; m <= 12; ++m) month_.AddString(Two(m));
  // The list has 31 days for every month; ClampDate lowers a day the month lacks.
  for (int d = 1; d <= 31; ++d) day_.AddString(Two(d));
  for (int h = 0; h < 24; ++h) startHour_.AddString(Two(h)), endHour_.AddString(Two(h));
  for (int m = 0; m < 60; ++m) startMinute_.AddString(Two(m)), endMinute_.AddString(Two(m));

  // Channels, then the external inputs the shown pane has.
  for (const auto& e : c_.channels) {
    channel_.AddString(e.name);
    // Filled alongside the box so that ReadForm can turn the selected name back into a number.
    channelMap_.push_back({e.name, e.number});
  }
  // Without a recorder to ask, both inputs are assumed present; the model's answer can still
  // remove S-Video.
  int composite = 1, svideo = 1;
  if (c_.recorder) c_.recorder->GetVideoInputCount(&composite, &svideo);
  if (c_.svideoUnsupported) svideo = 0;
  if (composite) {
    channel_.AddString("コンポジット入力");
    // Both external inputs share one channel number, so the name is what tells them apart in the
    // record.
    channelMap_.push_back({"コンポジット入力", kEpgExternalInputChannel});
  }
  if (svideo) {
    channel_.AddString("S端子入力");
    channelMap_.push_back({"S端子入力", kEpgExternalInputChannel});
  }
  // A name missing from the list gives -1, which leaves the box with nothing selected.
  if (!f.channel.empty()) channel_.SetCurSel(channel_.FindStringExact(-1, f.channel));

  SetDlgItemText(kIdTitle, f.title);
  // A title taken from a programme is locked until a change of date, time, channel or period means
  // it may no longer apply.
  if (programmeGiven_) title_.EnableWindow(FALSE);
  SelectDate(f.start);
  startHour_.SetCurSel(f.start.hour);
  startMinute_.SetCurSel(f.start.minute);
  endHour_.SetCurSel(f.endHour);
  endMinute_.SetCurSel(f.endMinute);
  period_.SetCurSel(f.periodPosition);
  tuner_.SetCurSel(f.tunerChoice);
  CheckDlgButton(kIdUpdate, f.update ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdRemind, f.remind ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kIdHdd, kIdDvd, f.dvd ? kIdDvd : kIdHdd);
  if (!c_.open.dvdAllowed) GetDlgItem(kIdDvd)->EnableWindow(FALSE);
  if (f.periodPosition == 0) GetDlgItem(kIdUpdate)->EnableWindow(FALSE);

  // Record folders: the library's recording categories.
  for (const std::string& caption : c_.folderCaptions) folder_.AddString(caption);
  std::string folderText = f.folder;
  if (folderText.empty() && !c_.folderCaptions.empty()) folderText = c_.folderCaptions.front();
  folder_.SetWindowText(folderText);
  CheckDlgButton(kIdFolderCheck, f.folderCheck ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kIdFolderCheck)->EnableWindow(!f.dvd);
  // With DVD chosen, a checked folder keeps its text while greyed, so OnHddClick can simply enable
  // it again.
  if (!f.folderCheck || f.dvd) {
    folder_.EnableWindow(FALSE);
    if (!f.folderCheck) folder_.SetWindowText("");
  }
  if (c_.open.tunerCount == 1) tuner_.EnableWindow(FALSE);

  // Expiry.
  spin_.SetBuddy(&expiry_);
  spin_.SetRange(1, 365);
  CheckDlgButton(kIdExpiryCheck, f.expiryCheck ? BST_CHECKED : BST_UNCHECKED);
  if (f.expiryCheck) {
    SetDlgItemText(kIdExpiry, f.expiryText);
    spin_.SetPos(std::atoi(f.expiryText.c_str()));
    // Keeps OnExpiryCheck from replacing the reservation's own days when the box is switched off
    // and on.
    expiryInitialised_ = true;
  } else {
    expiry_.EnableWindow(FALSE);
    spin_.EnableWindow(FALSE);
  }
  FillQualityList(f.dvd, f.qualityPosition);
  settingControls_ = false;
  initialised_ = true;
  // A programme that is over: the message says so and the dialog stays open blank, starting a
  // minute from now, for another recording.
  if (!opened_.message.empty()) Message(opened_.message, MB_OK | MB_ICONWARNING);
  return TRUE;
}

// Rebuilds the list because its length depends on the destination. Positions 0 to 2 mean the same
// level on both, so the choice carries over; MPEG1 at 3 becomes long at 2 on a switch to DVD and
// stays long on the way back.
void CReserveRecordDlg::FillQualityList(bool dvd, int position) {
  quality_.ResetContent();
  quality_.AddString("標準");
  quality_.AddString("高画質");
  quality_.AddString("長時間");
  if (!dvd && c_.open.vcdSupport) quality_.AddString("MPEG1標準");
  quality_.SetCurSel(QualityListPosition({dvd, position}, c_.open.vcdSupport));
}

void CReserveRecordDlg::SelectDate(const DateSel& d) {
  year_.SetCurSel(d.year - firstYear_);
  month_.SetCurSel(d.month - 1);
  day_.SetCurSel(d.day - 1);
}

// The reverse of SelectDate. A box with nothing selected returns -1 and is read as its first
// entry.
DateSel CReserveRecordDlg::SelectedDate() const {
  DateSel d;
  d.year = firstYear_ + std::max(0, year_.GetCurSel());
  d.month = std::max(0, month_.GetCurSel()) + 1;
  d.day = std::max(0, day_.GetCurSel()) + 1;
  d.hour = std::max(0, startHour_.GetCurSel());
  d.minute = std::max(0, startMinute_.GetCurSel());
  return d;
}

// Unlocks the title but keeps its text, unlike OnChannelChange, which clears it. Once unlocked it
// stays so.
void CReserveRecordDlg::EnableTitle() {
  if (!programmeGiven_) return;
  programmeGiven_ = false;
  title_.EnableWindow(TRUE);
}

void CReserveRecordDlg::OnDateChange() {
  if (settingControls_) return;
  DateSel d = SelectedDate();
  const SYSTEMTIME t = Soon();
  // The clamp comes first, since the weekday test needs a date that exists. Snapping afterwards
  // only moves forward, so it cannot bring back a date that has passed.
  ClampDate(d, t);
  if (!FitsPeriod(d, period_.GetCurSel())) d = SnapToPeriodWeekday(d, period_.GetCurSel());
  SelectDate(d);
  // Only today's date can hold a start time that has passed, so later dates keep their time.
  if (d.year == t.wYear && d.month == t.wMonth && d.day == t.wDay) OnStartTimeChange();
  EnableTitle();
}

// The end boxes are left alone; an end that is now before the start counts as the next day on OK.
void CReserveRecordDlg::OnStartTimeChange() {
  if (settingControls_) return;
  DateSel d = SelectedDate();
  ClampTime(d, Soon());
  startHour_.SetCurSel(d.hour);
  startMinute_.SetCurSel(d.minute);
  EnableTitle();
}

void CReserveRecordDlg::OnChannelChange() {
  if (settingControls_) return;
  // The first change drops the programme's title, which belonged to the old channel. After that
  // the title is the user's own and is only selected, so typing replaces it.
  if (programmeGiven_) {
    programmeGiven_ = false;
    SetDlgItemText(kIdTitle, "");
    title_.EnableWindow(TRUE);
  } else {
    title_.SetFocus();
    title_.SetSel(0, -1);
  }
}

// Choosing Monday-Friday on a Saturday moves the boxes on to Monday. A weekday that already fits
// returns early, leaving the start time unchecked.
void CReserveRecordDlg::CheckPeriodWeekday() {
  const DateSel d = SelectedDate();
  if (FitsPeriod(d, period_.GetCurSel())) return;
  SelectDate(SnapToPeriodWeekday(d, period_.GetCurSel()));
  OnStartTimeChange();
}

void CReserveRecordDlg::OnPeriodChange() {
  if (settingControls_) return;
  CheckPeriodWeekday();
  if (period_.GetCurSel() > 0) {
    day_.SetFocus();
    EnableTitle();
    GetDlgItem(kIdUpdate)->EnableWindow(TRUE);
  } else {
    // Greying alone would not do: ReadForm reads the check mark of a disabled box too, and
    // BuildReservation would then stamp a reservation without a period.
    CheckDlgButton(kIdUpdate, BST_UNCHECKED);
    GetDlgItem(kIdUpdate)->EnableWindow(FALSE);
  }
}

void CReserveRecordDlg::OnFolderCheck() {
  if (IsDlgButtonChecked(kIdFolderCheck)) {
    // The default name is offered once; if the user empties the box later, it stays empty when
    // checked again.
    if (!folderFilled_ && folder_.GetWindowText().empty()) folder_.SetWindowText("Record");
    folderFilled_ = true;
    folder_.EnableWindow(TRUE);
  } else {
    folder_.EnableWindow(FALSE);
  }
}

void CReserveRecordDlg::OnExpiryCheck() {
  if (!IsDlgButtonChecked(kIdExpiryCheck)) {
    expiry_.EnableWindow(FALSE);
    spin_.EnableWindow(FALSE);
    return;
  }
  if (!expiryInitialised_) {
    // Offers the number of days last confirmed with OK, or 7 if there is none. This happens the
    // first time only, so days typed since then survive unchecking.
    const DWORD days = settings::GetRegDword(nullptr, settings::kSection, "m_ReserveAutoDelete", 7);
    SetDlgItemText(kIdExpiry, std::to_string(days));
    spin_.SetPos(static_cast<int>(days));
    expiryInitialised_ = true;
  }
  expiry_.EnableWindow(TRUE);
  spin_.EnableWindow(TRUE);
  expiry_.SetFocus();
}

void CReserveRecordDlg::OnExpiryEdit() {
  if (!initialised_ || settingControls_) return;
  const std::string text = GetDlgItemText(kIdExpiry);
  // An empty box is left alone so the user can clear it and type a new number.
  if (text.empty()) return;
  const int days = ClampExpiry(std::atoi(text.c_str()));
  // Writing the text or moving the spin can raise EN_CHANGE again, and the flag stops this handler
  // from re-entering itself.
  settingControls_ = true;
  // Rewritten only when it differs, so ordinary typing is not disturbed: "0" becomes "1" and "007"
  // becomes "7", while "30" stays.
  if (std::to_string(days) != text) SetDlgItemText(kIdExpiry, std::to_string(days));
  spin_.SetPos(days);
  settingControls_ = false;
}

void CReserveRecordDlg::OnHddClick() {
  if (!IsDlgButtonChecked(kIdHdd)) return;
  GetDlgItem(kIdFolderCheck)->EnableWindow(TRUE);
  folder_.EnableWindow(IsDlgButtonChecked(kIdFolderCheck) ? TRUE : FALSE);
  FillQualityList(false, std::max(0, quality_.GetCurSel()));
}

// The folder's text and check mark are kept, and BuildReservation ignores them for DVD, so going
// back to the hard disk restores them.
void CReserveRecordDlg::OnDvdClick() {
  if (!IsDlgButtonChecked(kIdDvd)) return;
  GetDlgItem(kIdFolderCheck)->EnableWindow(FALSE);
  folder_.EnableWindow(FALSE);
  FillQualityList(true, std::max(0, quality_.GetCurSel()));
}

ReserveForm CReserveRecordDlg::ReadForm() const {
  ReserveForm f;
  f.title = GetDlgItemText(kIdTitle);
  const int channel = channel_.GetCurSel();
  f.channel = channel >= 0 ? channel_.GetLBText(channel) : "";
  // The first entry with the name wins; a name found nowhere leaves the number at 0.
  for (const Input& input : channelMap_) {
    if (input.name == f.channel) {
      f.channelNumber = input.number;
      break;
    }
  }
  f.tunerChoice = std::max(0, tuner_.GetCurSel());
  f.start = SelectedDate();
  f.endHour = std::max(0, endHour_.GetCurSel());
  f.endMinute = std::max(0, endMinute_.GetCurSel());
  f.periodPosition = std::max(0, period_.GetCurSel());
  f.update = IsDlgButtonChecked(kIdUpdate) != 0;
  // No control holds the stamp, so it comes from the opened form; losing it would make an
  // unchanged reservation compare as different in SameReservation.
  f.updateStamp = opened_.form.updateStamp;
  f.dvd = IsDlgButtonChecked(kIdDvd) != 0;
  f.folderCheck = IsDlgButtonChecked(kIdFolderCheck) != 0;
  f.folderCheckEnabled = GetDlgItem(kIdFolderCheck)->IsWindowEnabled() != 0;
  f.folder = folder_.GetWindowText();
  f.qualityPosition = std::max(0, quality_.GetCurSel());
  // Without the MPEG1 quality the list has three entries; the positions still mean the same.
  f.expiryCheck = IsDlgButtonChecked(kIdExpiryCheck) != 0;
  f.expiryText = GetDlgItemText(kIdExpiry);
  f.remind = IsDlgButtonChecked(kIdRemind) != 0;
  f.vcdSupport = c_.open.vcdSupport;
  return f;
}

void CReserveRecordDlg::OnOK() {
  const ReserveForm f = ReadForm();
  ReservationPtr record;
  // Each refusal shows its reason, puts the focus on the control concerned and leaves the dialog
  // open with the user's values.
  switch (BuildReservation(f, plat::UnixNow(), &record)) {
    case FormError::kSameTimes:
      Message("開始時刻と終了時刻が同じです.", MB_OK | MB_ICONWARNING);
      endMinute_.SetFocus();
      return;
    case FormError::kFolderText:
      Message("「*」「'」「/」「\"」「タブ」「改行」文字は使用できません.", MB_OK | MB_ICONWARNING);
      folder_.SetFocus();
      return;
    case FormError::kExpiryNeedsHdd:
      Message("[有効期限]を指定する場合は、HDDを選んでください.", MB_OK | MB_ICONWARNING);
      quality_.SetCurSel(0);
      quality_.SetFocus();
      return;
    case FormError::kNone: break;
  }
  switch (store_.Ok(*record, f.tunerChoice)) {
    case ReserveStore::Result::kStay: return;
    case ReserveStore::Result::kCancelled: EndDialog(IDCANCEL); return;
    case ReserveStore::Result::kStored: break;
  }
  // Reached only once the record is stored. BuildReservation gives DVD qualities codes 8 to 10.
  if (record->rec().quality > kEpgQualityRamLong) {
    if (c_.startDvdCheck) c_.startDvdCheck();
    c_.book->capacity().dvdFreeBlocks = -1;
  }
  // Remembers the days as the default OnExpiryCheck offers next time.
  if (f.expiryCheck) {
    settings::WriteUserDword(settings::kSection, "m_ReserveAutoDelete", static_cast<DWORD>(record->rec().expiryDays));
  }
  EndDialog(IDOK);
}

// OnOK closes by itself when the store reports kCancelled, without passing through here.
void CReserveRecordDlg::OnCancel() {
  store_.Cancel();
  EndDialog(IDCANCEL);
}
