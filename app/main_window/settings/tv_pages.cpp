/*
 * Runs the sheet's two television pages: picture sliders and sound channel on one, playback
 * speeds, time-shift length, seek step and buffer folder on the other. Both work on the
 * SheetValues handed to them and write to no store themselves. On the playback page, typed text
 * and spin moves meet in speed2_, speed3_ and length_. Edits and spins are shown from these, and
 * reading the page turns them into sheet values. Each page clears starting_ at the end of its
 * initialisation, once its controls are filled.
 */
#include "app/main_window/settings/tv_pages.h"

#include "app/main_window/settings/settings_sheet.h"
#include "platform/controls/range_controls.h"
#include "platform/framework/message_box.h"
#include "platform/fs/files.h"

namespace sheet {
// --- TV ---------------------------------------------------------------------------------------------

CSettingTVDlg::CSettingTVDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  for (UINT id : {kMain, kSecond, kBoth}) MapControl(BN_CLICKED, id, &CSettingTVDlg::OnVoice);
  MapControl(BN_CLICKED, kChannelSetup, &CSettingTVDlg::OnChannelSetup);
}

BOOL CSettingTVDlg::OnInitDialog() {
  CSheetPage::OnInitDialog();
  struct Range {
    UINT id;
    int lo, hi;
  } ranges[] = {{kBrightness, -128, 127}, {kContrast, 0, 63}, {kHue, -2048, 2047}, {kSaturation, 0, 4094}};
  for (const Range& r : ranges)
    if (CWnd* w = GetDlgItem(r.id))
      if (auto* slider = ctl::ControlOf<ctl::Trackbar>(w->m_hWnd)) slider->SetRange(r.lo, r.hi, TRUE);
  // isRecording may be left unset, which counts as no recording.
  const bool recording = env_.isRecording && env_.isRecording();
  Enable(kChannelSetup, env_.machineWritable && !recording);
  // The values are shown once the ranges are set. A slider holds its position inside its range, so
  // a brightness of -20 needs the range from -128 first.
  UpdateData(FALSE);
  starting_ = false;
  return TRUE;
}

void CSettingTVDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_Slider(dx, kBrightness, v.m_TvBrightness_Px);
  DDX_Slider(dx, kContrast, v.m_TvContrast_Px);
  DDX_Slider(dx, kHue, v.m_TvHue_Px);
  DDX_Slider(dx, kSaturation, v.m_TvSaturation_Px);
  // The mode is the button's place in the group that starts at kMain: 0 for main, 1 for second, 2
  // for both.
  DDX_Radio(dx, kMain, v.m_VoiceMode);
}

void CSettingTVDlg::OnHScroll(UINT, UINT, CWnd* bar) {
  if (bar && (bar->GetDlgCtrlID() == int(kBrightness) || bar->GetDlgCtrlID() == int(kContrast) ||
              bar->GetDlgCtrlID() == int(kHue) || bar->GetDlgCtrlID() == int(kSaturation)))
    Changed();
}

void CSettingTVDlg::OnVoice() {
  // A click on the button already chosen gives the same number as the stored mode and does not
  // mark the page as changed.
  if (GetCheckedRadioButton(kMain, kBoth) - int(kMain) != values_.v.m_VoiceMode) Changed();
}

void CSettingTVDlg::OnChannelSetup() {
  // The second button is the default, so pressing Enter at once answers Cancel and the program
  // keeps running.
  if (::MessageBox(m_hWnd, kChannelSetupQuestion, "アプリケーションの終了",
                   MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONINFORMATION) != IDOK)
    return;
  // Takes over the slider and voice settings before the dialog ends. The set-up program is not
  // started here: the flag and IDOK only hand the answer on.
  UpdateData(TRUE);
  values_.channelSetupAccepted = 1;
  EndDialog(IDOK);
}

// --- playback ----------------------------------------------------------------------------------------

CSettingPlayDlg::CSettingPlayDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  for (UINT id : {kSpeed2, kSpeed3, kHours, kMinutes, kSeek}) MapNumberEdit(id);
  MapControl(EN_CHANGE, kFolder, &CSettingPlayDlg::OnFolderTyped);
  MapControl(BN_CLICKED, kBrowse, &CSettingPlayDlg::OnBrowse);
  MapControl(BN_CLICKED, kTsMiniTv, &CSettingPlayDlg::OnTsMiniTv);
  MapControl(BN_CLICKED, kTsOff, &CSettingPlayDlg::OnTsOff);
}

BOOL CSettingPlayDlg::OnInitDialog() {
  // These are filled before the base class initialises the page, because the exchange shows them
  // and not the sheet's values. Otherwise the edits could start with the defaults 1.2, 2.5 and
  // 0:05.
  speed2_ = {values_.speed2, SpeedSpin(values_.speed2)};
  speed3_ = {values_.speed3, SpeedSpin(values_.speed3)};
  length_ = LengthOf(values_.v.m_VCRPlayBufferMin);
  values_.v.m_VCRSeekBarSec = SeekStepTyped(values_.v.m_VCRSeekBarSec);
  CSheetPage::OnInitDialog();
  struct Range {
    UINT id;
    int lo, hi;
  } ranges[] = {{kSpeed2Spin, 1, 99}, {kSpeed3Spin, 1, 99}, {kHoursSpin, 0, 1}, {kMinutesSpin, 0, 59}, {kSeekSpin, 1, 3600}};
  // The speed spins count tenths, so 1 to 99 stands for 0.1 to 9.9.
  for (const Range& r : ranges)
    if (ctl::Spin* spin = SpinOf(r.id)) spin->SetRange(r.lo, r.hi);
  Enable(kFolder, env_.machineWritable);
  Enable(kBrowse, env_.machineWritable);
  Enable(kTsMiniTv, values_.v.m_VCRPlayRtTvplay == 0);
  Refresh();
  starting_ = false;
  return TRUE;
}

void CSettingPlayDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  // The numbers are read by the typing rules; the exchange shows them and hands them on.
  if (dx->m_bSaveAndValidate) {
    TakeTyped();
    values_.speed2 = speed2_.speed;
    values_.speed3 = speed3_.speed;
    // Hours and minutes become one number of minutes, for example 1:45 becomes 105.
    v.m_VCRPlayBufferMin = LengthMinutes(length_);
  } else {
    DDX_Text(dx, kSpeed2, speed2_.speed);
    DDX_Text(dx, kSpeed3, speed3_.speed);
    DDX_Text(dx, kHours, length_.hours);
    DDX_Text(dx, kMinutes, length_.minutes);
    DDX_Text(dx, kSeek, v.m_VCRSeekBarSec);
  }
  DDX_Text(dx, kFolder, v.m_VCRPlayBufferDir);
  DDX_Check(dx, kTsMiniTv, v.m_VCRPlayTsMinitv);
  DDX_Check(dx, kTsOff, v.m_VCRPlayRtTvplay);
}

void CSettingPlayDlg::TakeTyped() {
  speed2_ = SpeedTyped(Text(kSpeed2));
  speed3_ = SpeedTyped(Text(kSpeed3));
  // Hours and minutes are judged together, since the lowest minute depends on the hour: 1:00 is
  // kept, but 0:00 becomes 0:01.
  length_ = LengthTyped(Number(kHours), Number(kMinutes));
  values_.v.m_VCRSeekBarSec = SeekStepTyped(Number(kSeek));
}

void CSettingPlayDlg::ShowSpins() {
  // The spin takes the tenths kept beside the speed, 12 for 1.2, so nothing is calculated from the
  // shown number again.
  SetSpin(kSpeed2Spin, speed2_.spin);
  SetSpin(kSpeed3Spin, speed3_.spin);
  SetSpin(kHoursSpin, length_.hours);
  SetSpin(kMinutesSpin, length_.minutes);
  SetSpin(kSeekSpin, values_.v.m_VCRSeekBarSec);
}

void CSettingPlayDlg::OnVScroll(UINT code, UINT, CWnd* bar) {
  if (!bar || starting_) return;
  const UINT id = UINT(bar->GetDlgCtrlID());
  ctl::Spin* spin = SpinOf(id);
  if (!spin) return;
  // Any scroll message from a spin marks the page as modified, but only the one with the final
  // position goes on to change a value.
  SetModified(TRUE);
  if (code != SB_THUMBPOSITION) return;
  const int pos = spin->GetPos();
  switch (id) {
    // The position goes through the same limiting as the speed, and both forms are set together so
    // that edit and spin agree: 12 gives 1.2 and 12.
    case kSpeed2Spin: speed2_ = {SpeedTenths(pos / 10.0) / 10.0, SpeedTenths(pos / 10.0)}; break;
    case kSpeed3Spin: speed3_ = {SpeedTenths(pos / 10.0) / 10.0, SpeedTenths(pos / 10.0)}; break;
    case kHoursSpin: length_ = HoursSpun(pos, length_); break;
    // The present length is passed along because a minute step can carry into the hours: 59
    // reached from 0:58 gives 1:00.
    case kMinutesSpin: length_ = MinutesSpun(pos, length_); break;
    case kSeekSpin: values_.v.m_VCRSeekBarSec = SeekStepTyped(pos); break;
    default: return;
  }
  Refresh();
}

void CSettingPlayDlg::OnFolderTyped() { Changed(); }

void CSettingPlayDlg::OnBrowse() { BrowseInto(kFolder); }

void CSettingPlayDlg::OnTsMiniTv() { Changed(); }

void CSettingPlayDlg::OnTsOff() {
  // Comes before Enable, which goes by the field in values_ and not by the box itself.
  Changed();
  Enable(kTsMiniTv, values_.v.m_VCRPlayRtTvplay == 0);
}

BOOL CSettingPlayDlg::OnKillActive() {
  // The base goes first, so that the folder tested below is the one now in the edit and not the
  // one from before.
  if (!CSheetPage::OnKillActive()) return FALSE;
  // A folder the user may not change cannot hold the page.
  if (env_.machineWritable && !plat::fs::IsDirectory(values_.v.m_VCRPlayBufferDir)) {
    Show(MissingFolderText(3013));
    return FALSE;
  }
  return TRUE;
}

}  // namespace sheet
