/*
 * Lets the user choose one design or three by time of day, together with layout and recording
 * switches, and keeps the choices in the shared values_. At the start the designs are scanned, the
 * four lists are filled alike and the stored designs selected, and the other controls are loaded
 * last. From then on each change passes through Changed, which marks the page and pulls the
 * controls into values_; the radio handlers then read the new state from there to enable the
 * matching lists.
 */
#include "app/main_window/settings/general_page.h"

#include "app/main_window/settings/page_rules.h"

namespace sheet {

CSettingGNRLDlg::CSettingGNRLDlg(SheetValues& values, Env env)
    : CPropertyPage(kTemplateId), values_(values), env_(std::move(env)) {
  for (UINT id : {kOneList, kDayList, kNightList, kLateList})
    MapControl(CBN_SELCHANGE, id, &CSettingGNRLDlg::Changed);
  for (UINT id : {kHorizontal, kVertical, kAppBar, kSilentRec, kSqueeze, kSqueeze2})
    MapControl(BN_CLICKED, id, &CSettingGNRLDlg::Changed);
  MapControl(BN_CLICKED, kOneDesign, &CSettingGNRLDlg::OnOneDesign);
  MapControl(BN_CLICKED, kByTime, &CSettingGNRLDlg::OnByTime);
}

// An id other than the day, night and late lists answers the all-day list.
CColorComboBox& CSettingGNRLDlg::List(UINT id) {
  return id == kDayList ? day_ : id == kNightList ? night_ : id == kLateList ? late_ : one_;
}

BOOL CSettingGNRLDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Each list has to be attached to its control before designs can be added to it.
  for (UINT id : {kOneList, kDayList, kNightList, kLateList}) List(id).SubclassDlgItem(id, this);
  auto show = env_.show ? env_.show : [](const std::string&) {};
  scan_ = ScanDesigns(env_.libraries, env_.loadedBackground, env_.hasMainView, show);
  for (const DesignSwatch& d : scan_.designs)
    for (UINT id : {kOneList, kDayList, kNightList, kLateList}) List(id).AddDesign(d);

  settings::CSettingsMirror& v = values_.v;
  // The lists hold the same designs in the same order, so an index found in one is valid in the
  // others. A missing all-day design falls back to the first row, a missing day design to the
  // all-day one, and missing night or late designs to the day one.
  int one = one_.FindDesign(v.m_ResDLLName);
  if (one < 0) one = 0;
  int day = day_.FindDesign(v.m_Res2DLLName);
  if (day < 0) day = one;
  int night = night_.FindDesign(v.m_NightResDLLName);
  int late = late_.FindDesign(v.m_MidnightResDLLName);
  one_.SetCurSel(one);
  day_.SetCurSel(day);
  night_.SetCurSel(night < 0 ? day : night);
  late_.SetCurSel(late < 0 ? day : late);

  const DesignTimeTexts times = DesignTimeTextsOf(v.m_DesignChangeTime1, v.m_DesignChangeTime2, v.m_DesignChangeTime3);
  SetDlgItemText(kDayTime, times.day);
  SetDlgItemText(kNightTime, times.night);
  SetDlgItemText(kLateTime, times.lateNight);

  // With fewer than two design files there is nothing to switch between. The flag is cleared
  // before UpdateData(FALSE), so that the radio buttons show the all-day choice.
  if (scan_.filesFound < 2) {
    v.m_Res2UsedRes2 = 0;
    if (CWnd* byTime = GetDlgItem(kByTime)) byTime->EnableWindow(FALSE);
  }
  if (!env_.resolutionSwitch)
    if (CWnd* c = GetDlgItem(kSqueeze)) c->EnableWindow(FALSE);
  if (!env_.tvSupported) {
    if (CWnd* c = GetDlgItem(kSqueeze2)) c->EnableWindow(FALSE);
    v.m_SilentRec = 0;
    if (CWnd* c = GetDlgItem(kSilentRec)) c->EnableWindow(FALSE);
  }
  UpdateData(FALSE);
  EnableDesignControls();
  return TRUE;
}

void CSettingGNRLDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_Radio(dx, kHorizontal, v.m_MultLayout);
  DDX_Check(dx, kAppBar, v.m_bAppBar);
  DDX_Check(dx, kSilentRec, v.m_SilentRec);
  DDX_Check(dx, kSqueeze, v.m_DspSqueeze);
  DDX_Check(dx, kSqueeze2, v.m_DspSqueeze2);
  DDX_Radio(dx, kOneDesign, v.m_Res2UsedRes2);
  if (!dx->m_bSaveAndValidate) return;  // the lists keep the selection made at the start
  // A list without a selection leaves the stored name alone. A fallback row picked at the start
  // does replace the name on the next save, even if the user never touched that list.
  auto read = [](CColorComboBox& list, std::string& name) {
    const int i = list.GetCurSel();
    if (i >= 0) name = list.GetLBText(i);
  };
  read(one_, v.m_ResDLLName);
  read(day_, v.m_Res2DLLName);
  read(night_, v.m_NightResDLLName);
  read(late_, v.m_MidnightResDLLName);
}

// FALSE from a failed exchange keeps the page in front.
BOOL CSettingGNRLDlg::OnKillActive() { return UpdateData(TRUE); }

void CSettingGNRLDlg::Changed() {
  SetModified(TRUE);
  UpdateData(TRUE);
}

void CSettingGNRLDlg::OnOneDesign() {
  // Read before Changed() overwrites it. A click on the button already chosen then skips the
  // enabling, as nothing switches.
  const bool was = values_.v.m_Res2UsedRes2 == 1;
  Changed();
  if (was) EnableDesignControls();
}

void CSettingGNRLDlg::OnByTime() {
  const bool was = values_.v.m_Res2UsedRes2 == 0;
  Changed();
  if (was) EnableDesignControls();
}

void CSettingGNRLDlg::EnableDesignControls() {
  const bool byTime = values_.v.m_Res2UsedRes2 != 0;
  if (CWnd* c = GetDlgItem(kOneList)) c->EnableWindow(!byTime);
  for (UINT id : {kDayLabel, kNightLabel, kLateLabel, kDayList, kNightList, kLateList, kDayTime, kNightTime, kLateTime})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(byTime);
}

}  // namespace sheet
