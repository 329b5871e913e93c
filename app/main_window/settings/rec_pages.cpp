/*
 * Edits the sheet's shared values_ in place through two property pages, one for recording and one
 * for the bit rates. OnInitDialog brings the stored values into range before the base class shows
 * them, and the controls' changes then go into values_. The recording page also holds the warning
 * as hours and minutes in warn_, which each saving exchange turns back into stored minutes.
 * Nothing is written to the settings store here: values_ waits for the sheet to save it.
 */
#include "app/main_window/settings/rec_pages.h"

#include <algorithm>

#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "app/main_window/settings/settings_sheet.h"
#include "platform/controls/range_controls.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"

namespace sheet {
namespace {

// A drive number of -1 means no such drive, so one known drive is enough, but only where DVD-RAM
// is supported at all.
bool DvdRamDrivesKnown() {
  const settings::CSettingsServices& app = settings::Services();
  return settings::IsDvdRamSupported() && (app.RecordDrive1() != -1 || app.RecordDrive2() != -1);
}

}  // namespace

// --- recording ----------------------------------------------------------------------------------------

CSettingRecDlg::CSettingRecDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  for (UINT id : {kWarnHours, kWarnMinutes, kLevel, kDays}) MapNumberEdit(id);
  MapControl(EN_CHANGE, kFolder, &CSettingRecDlg::OnChanged);
  MapControl(EN_CHANGE, kFolder2, &CSettingRecDlg::OnChanged);
  MapControl(BN_CLICKED, kExpiry, &CSettingRecDlg::OnExpiry);
  MapControl(BN_CLICKED, kBrowse, &CSettingRecDlg::OnBrowse);
  MapControl(BN_CLICKED, kBrowse2, &CSettingRecDlg::OnBrowse2);
  for (UINT id : {kVrRec, kRemind, kNoTs, kLpcm}) MapControl(BN_CLICKED, id, &CSettingRecDlg::OnChanged);
  for (UINT id : {kDrive, kQuality, kAudio}) MapControl(CBN_SELCHANGE, id, &CSettingRecDlg::OnChanged);
}

// The corrections to values_ and warn_ come before the base call because that call fills the
// controls from them. The Enable and SetRange calls come after it, when the controls exist.
BOOL CSettingRecDlg::OnInitDialog() {
  settings::CSettingsMirror& v = values_.v;
  warn_ = WarnLengthOf(v.m_VCRRecWarnMin);
  v.m_RecLevel = RecLevelTyped(v.m_RecLevel, env_.audioChip);
  if (!settings::IsRecNoTsSupported()) v.m_RecNoTs = 0;
  // The expiry is the machine's value alone, the one the automatic reservations use (a
  // per-user value is never shown as if it applied).
  v.m_AutoReserveDelete = static_cast<int>(std::min<DWORD>(settings::IsAutoReserveDelete(), 999));
  values_.autoDeleteOn = v.m_AutoReserveDelete != 0;
  daysSet_ = values_.autoDeleteOn != 0;
  CSheetPage::OnInitDialog();
  for (UINT id : {kFolder, kFolder2, kBrowse, kBrowse2, kDrive}) Enable(id, env_.machineWritable);
  Enable(kNoTs, settings::IsRecNoTsSupported() != FALSE);
  // These limits repeat the ones RecLevelTyped applies, so a change to one needs the same change
  // in the other.
  if (ctl::Spin* s = SpinOf(kLevelSpin)) s->SetRange(env_.audioChip ? -115 : -35, env_.audioChip ? 11 : 12);
  if (ctl::Spin* s = SpinOf(kWarnHoursSpin)) s->SetRange(0, 2);
  if (ctl::Spin* s = SpinOf(kWarnMinutesSpin)) s->SetRange(0, 59);
  if (ctl::Spin* s = SpinOf(kDaysSpin)) s->SetRange(1, 365);
  // Runs after the machineWritable loop on purpose: kDrive may have been enabled there and must
  // end up disabled when no drive is known.
  if (!DvdRamDrivesKnown())
    for (UINT id : {kDrive, kVrRec, kLpcm}) Enable(id, false);
  const bool expiry = values_.autoDeleteOn != 0;
  Enable(kDays, expiry && env_.machineWritable);
  Enable(kDaysSpin, expiry && env_.machineWritable);
  Enable(kExpiry, env_.machineWritable);
  Refresh();
  // Until this point OnVScroll ignores the spins, so setting them up does not mark the page as
  // modified.
  starting_ = false;
  return TRUE;
}

// Works in both directions, but the number fields leave the common path: when saving they go
// through TakeTyped, so an empty or half-typed number is brought into range instead of failing in
// DDX_Text. The expiry box must be exchanged before that, since TakeTyped looks at autoDeleteOn.
void CSettingRecDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_Text(dx, kFolder, v.m_VCRRecFileDir);
  DDX_Text(dx, kFolder2, v.m_VCRRecFileDir2);
  DDX_CBIndex(dx, kDrive, v.m_VCRRecFileDrv3);
  DDX_Check(dx, kVrRec, v.m_RecVrRec);
  DDX_CBIndex(dx, kQuality, v.m_Quality);
  DDX_CBIndex(dx, kAudio, v.m_RecAudio);
  DDX_Check(dx, kRemind, v.m_RemindTime);
  DDX_Check(dx, kNoTs, v.m_RecNoTs);
  DDX_Check(dx, kLpcm, v.m_RecVrLpcm);
  DDX_Check(dx, kExpiry, values_.autoDeleteOn);
  if (dx->m_bSaveAndValidate) {
    TakeTyped();
    v.m_VCRRecWarnMin = WarnMinutes(warn_);
    return;
  }
  // The numbers are read by the typing rules; here they are only shown.
  DDX_Text(dx, kWarnHours, warn_.hours);
  DDX_Text(dx, kWarnMinutes, warn_.minutes);
  DDX_Text(dx, kLevel, v.m_RecLevel);
  // An empty text, not 0, stands for an expiry that has never been set; TakeTyped and OnExpiry
  // both rely on that difference.
  std::string days = daysSet_ ? std::to_string(v.m_AutoReserveDelete) : std::string();
  DDX_Text(dx, kDays, days);
}

void CSettingRecDlg::TakeTyped() {
  settings::CSettingsMirror& v = values_.v;
  warn_ = WarnLengthTyped(Number(kWarnHours), Number(kWarnMinutes));
  v.m_RecLevel = RecLevelTyped(Number(kLevel), env_.audioChip);
  // The days field counts only while the expiry is on, and once it has held a value (turned on
  // for the first time it is still empty: the page proposes a week then).
  if (values_.autoDeleteOn && (daysSet_ || !Text(kDays).empty())) {
    v.m_AutoReserveDelete = ExpiryDaysTyped(Number(kDays));
    daysSet_ = true;
  }
}

void CSettingRecDlg::ShowSpins() {
  SetSpin(kWarnHoursSpin, warn_.hours);
  SetSpin(kWarnMinutesSpin, warn_.minutes);
  SetSpin(kLevelSpin, values_.v.m_RecLevel);
  // The field takes up to 999 days but the spin stops at 365: with 500 typed, the spin stands at
  // 365 and the stored value stays 500.
  SetSpin(kDaysSpin, std::min(values_.v.m_AutoReserveDelete, 365));
}

// autoDeleteOn is read after Changed(), so it has to hold the box's new state by then. The
// proposed 7 days appear only while daysSet_ is false; after 30 has been typed, switching off and
// on again before saving brings back 30, because TakeTyped leaves the number alone while the box
// is off.
void CSettingRecDlg::OnExpiry() {
  Changed();
  const bool on = values_.autoDeleteOn != 0;
  if (on && !daysSet_) {
    values_.v.m_AutoReserveDelete = 7;
    daysSet_ = true;
    Refresh();
  }
  Enable(kDays, on);
  Enable(kDaysSpin, on);
  if (on) GotoDlgCtrl(GetDlgItem(kDays));
}

// A spin reports more than one scroll code per step. Each marks the page as modified, but just
// SB_THUMBPOSITION applies the position, so one step is not counted twice.
void CSettingRecDlg::OnVScroll(UINT code, UINT, CWnd* bar) {
  if (!bar || starting_) return;
  const UINT id = UINT(bar->GetDlgCtrlID());
  ctl::Spin* spin = SpinOf(id);
  if (!spin) return;
  SetModified(TRUE);
  if (code != SB_THUMBPOSITION) return;
  const int pos = spin->GetPos();
  switch (id) {
    case kWarnHoursSpin: warn_ = WarnHoursSpun(pos, warn_); break;
    // The whole warn_ is passed, not the minutes alone, because a step past 0:59 has to change the
    // hours as well.
    case kWarnMinutesSpin: warn_ = WarnMinutesSpun(pos, warn_); break;
    case kLevelSpin: values_.v.m_RecLevel = RecLevelTyped(pos, env_.audioChip); break;
    case kDaysSpin:
      if (!values_.autoDeleteOn) return;
      values_.v.m_AutoReserveDelete = ExpiryDaysTyped(pos);
      daysSet_ = true;
      break;
    default: return;
  }
  Refresh();
}

void CSettingRecDlg::OnBrowse() { BrowseInto(kFolder); }

void CSettingRecDlg::OnBrowse2() { BrowseInto(kFolder2); }

// The checks read values_, so the base call with its exchange goes first. The first folder must
// exist, while an empty second folder is accepted as not used.
BOOL CSettingRecDlg::OnKillActive() {
  if (!CSheetPage::OnKillActive()) return FALSE;
  const settings::CSettingsMirror& v = values_.v;
  bool ok = plat::fs::IsDirectory(v.m_VCRRecFileDir) &&
            (v.m_VCRRecFileDir2.empty() || plat::fs::IsDirectory(v.m_VCRRecFileDir2));
  // The drive is an index from 0 for A:, and each bit of GetLogicalDrives stands for one drive, so
  // index 3 tests bit 3, D:. The range test must stay in front, since shifting by a negative or
  // too large count is undefined.
  if (ok && settings::IsDvdRamSupported() && settings::Services().RecordDrive1() != -1)
    ok = v.m_VCRRecFileDrv3 >= 0 && v.m_VCRRecFileDrv3 < 26 && (plat::fs::GetLogicalDrives() >> v.m_VCRRecFileDrv3) & 1;
  if (ok) return TRUE;
  Show(MissingFolderText(3012));
  // Folders and the drive the user may not change are told of but cannot hold the page.
  return !env_.machineWritable;
}

// --- quality ------------------------------------------------------------------------------------------

CSettingTrqDlg::CSettingTrqDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  for (UINT id : {kStandard, kHigh, kLong}) MapControl(CBN_SELCHANGE, id, &CSettingTrqDlg::OnChanged);
}

BOOL CSettingTrqDlg::OnInitDialog() {
  const DWORD maxBitrate = settings::GetMaxBitrate();
  // A maximum of 0 does not count as a limit; 1 to 7 does, and so does the lack of a PCI board.
  const bool limited = !env_.pciBoard || (maxBitrate != 0 && maxBitrate < 8);
  // Reset before the base call so that the disabled list shows its first entry, and that entry is
  // what a later save stores.
  if (limited) values_.v.m_TrqHHBitrate = 0;
  CSheetPage::OnInitDialog();
  Enable(kHigh, !limited);
  Enable(kHighLabel, !limited);
  starting_ = false;
  return TRUE;
}

// The stored bit rates are list positions, so reordering the entries of these lists would change
// the meaning of saved settings.
void CSettingTrqDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_CBIndex(dx, kStandard, v.m_TrqNHBitrate);
  DDX_CBIndex(dx, kHigh, v.m_TrqHHBitrate);
  DDX_CBIndex(dx, kLong, v.m_TrqLHBitrate);
}

}  // namespace sheet
