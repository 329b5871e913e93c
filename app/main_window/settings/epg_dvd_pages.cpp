/*
 * Runs two settings pages, one for the programme guide and one for DVD playback, over the shared
 * settings in values_.v. On opening, each page brings stored numbers into range and unpacks the
 * combined code (display attributes or audio output) into a member. DoDataExchange then carries
 * values between controls and settings and packs that code again when saving. Click handlers
 * compare the controls with the stored value and report a change. The DVD page also holds back a
 * new parental level until the password is confirmed, which happens as the page is left.
 */
#include "app/main_window/settings/epg_dvd_pages.h"

#include "platform/controls/combo_box.h"

namespace sheet {

// --- programme guide ----------------------------------------------------------------------------------

CSettingEPGDlg::CSettingEPGDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  for (UINT id : {kGenre, kTeletext, kPerformer}) MapControl(BN_CLICKED, id, &CSettingEPGDlg::OnColouring);
  for (UINT id : {kHuge, kLarge, kSmall}) MapControl(BN_CLICKED, id, &CSettingEPGDlg::OnFontSize);
  for (UINT id : {kDrama, kFilms, kSports, kMusic, kNews}) MapControl(BN_CLICKED, id, &CSettingEPGDlg::OnChanged);
  MapControl(CBN_SELCHANGE, kKeyword, &CSettingEPGDlg::OnChanged);
  MapControl(CBN_EDITCHANGE, kKeyword, &CSettingEPGDlg::OnChanged);
}

BOOL CSettingEPGDlg::OnInitDialog() {
  // Unpacking and clamping come before the base class's OnInitDialog, so the controls start from
  // genres_ and from a button index that exists.
  genres_ = GenresOf(values_.v.m_DisplayAttrib);
  values_.v.m_Color = std::clamp(values_.v.m_Color, 0, 2);
  if (CWnd* w = GetDlgItem(kKeyword))
    if (auto* list = ctl::ControlOf<ctl::ComboBox>(w->m_hWnd))
      for (const std::string& word : env_.keywords) list->AddString(word);
  CSheetPage::OnInitDialog();
  EnableForColouring(values_.v.m_Color);
  starting_ = false;
  return TRUE;
}

void CSettingEPGDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_Radio(dx, kGenre, v.m_Color);
  DDX_Check(dx, kDrama, genres_.drama);
  DDX_Check(dx, kFilms, genres_.films);
  DDX_Check(dx, kSports, genres_.sports);
  DDX_Check(dx, kMusic, genres_.music);
  DDX_Check(dx, kNews, genres_.news);
  DDX_CBString(dx, kKeyword, v.m_KeyWord);
  DDX_Radio(dx, kHuge, v.m_FontSize);
  // Packed only after the lines above have read the new colouring and genre boxes. The previous
  // code is passed in as well, so this has to stay the single place that replaces it.
  if (dx->m_bSaveAndValidate) v.m_DisplayAttrib = DisplayAttribOf(v.m_Color, genres_, v.m_DisplayAttrib);
}

// Genre boxes belong to colouring 0 and the keyword to colouring 2; with 1 both groups are off.
void CSettingEPGDlg::EnableForColouring(int colouring) {
  for (UINT id : {kGenreGroup, kDrama, kFilms, kSports, kMusic, kNews}) Enable(id, colouring == 0);
  Enable(kKeyword, colouring == 2);
}

// The enabled state follows the button at once, while m_Color keeps the old value until the next
// saving exchange. Clicking the button already stored therefore reports no change.
void CSettingEPGDlg::OnColouring() {
  const int chosen = GetCheckedRadioButton(kGenre, kPerformer) - int(kGenre);
  EnableForColouring(chosen);
  if (chosen != values_.v.m_Color) Changed();
}

void CSettingEPGDlg::OnFontSize() {
  if (GetCheckedRadioButton(kHuge, kSmall) - int(kHuge) != values_.v.m_FontSize) Changed();
}

// --- DVD ---------------------------------------------------------------------------------------------

CSettingDVDDlg::CSettingDVDDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  for (UINT id : {kStereoRadio, kSurroundRadio, kSpdifRadio, kHeadphoneRadio, kSpeakerRadio})
    MapControl(BN_CLICKED, id, &CSettingDVDDlg::OnAudio);
  // Relies on the rating ids being consecutive; OnRating and the enabling loop in OnInitDialog do
  // too.
  for (UINT id = kRatingG; id <= kRatingU; ++id) MapControl(BN_CLICKED, id, &CSettingDVDDlg::OnRating);
  for (UINT id : {kHeadphoneList, kSpeakerList, kDriveList}) MapControl(CBN_SELCHANGE, id, &CSettingDVDDlg::OnChanged);
  MapControl(BN_CLICKED, kChangePassword, &CSettingDVDDlg::OnChangePassword);
}

BOOL CSettingDVDDlg::OnInitDialog() {
  audio_ = AudioOutputOf(values_.v.m_DVDAudio);
  values_.v.m_DVDRating = std::clamp(values_.v.m_DVDRating, 0, 5);
  values_.v.m_DVDDriveNo = std::clamp(values_.v.m_DVDDriveNo, 0, 22);
  // Taken after the clamp, so a stored level of 9 becomes 5 on both sides and does not look like a
  // user's change when the page is left.
  entryLevel_ = values_.v.m_DVDRating;
  CSheetPage::OnInitDialog();
  const int caps = env_.audioCapabilities;
  // One bit of a mask is enough. With caps 0x12, 0x12 & 0x70 is 0x10, so headphones stay
  // available, and bit 0x2 keeps stereo; the speaker, S/PDIF and surround buttons go grey. S/PDIF
  // needs env_.spdif besides its bit.
  if (!(caps & 0x70)) Enable(kHeadphoneRadio, false);
  if (!(caps & 0x1C00)) Enable(kSpeakerRadio, false);
  if (!env_.spdif || !(caps & 0x8)) Enable(kSpdifRadio, false);
  if (!(caps & 0x4)) Enable(kSurroundRadio, false);
  if (!(caps & 0x2)) Enable(kStereoRadio, false);
  EnableSubLists();
  if (env_.dvdDecodeEngine)
    for (UINT id : {kDriveGroup, kDriveList, kDriveLabel})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  if (!env_.machineWritable) {
    for (UINT id = kRatingG; id <= kRatingU; ++id) Enable(id, false);
    Enable(kChangePassword, false);
  }
  starting_ = false;
  return TRUE;
}

void CSettingDVDDlg::EnableSubLists() {
  const int caps = env_.audioCapabilities;
  Enable(kHeadphoneList, (caps & 0x70) && audio_.choice == kHeadphone);
  Enable(kSpeakerList, (caps & 0x1C00) && audio_.choice == kVirtualSpeaker);
}

// The level read from the controls here becomes the baseline that OnKillActive compares with, so
// each visit to the page is judged by itself.
BOOL CSettingDVDDlg::OnSetActive() {
  EnableSubLists();
  UpdateData(TRUE);
  entryLevel_ = values_.v.m_DVDRating;
  return TRUE;
}

void CSettingDVDDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  // audio_ has one sub-index for two lists: the list of the current choice shows it and the other
  // shows entry 0.
  int choice = audio_.choice, headphone = audio_.choice == kHeadphone ? audio_.sub : 0,
      speaker = audio_.choice == kVirtualSpeaker ? audio_.sub : 0;
  // DDX_Radio works with the button's position in its group, so the choice constants must follow
  // the order of the radio buttons.
  DDX_Radio(dx, kStereoRadio, choice);
  DDX_CBIndex(dx, kHeadphoneList, headphone);
  DDX_CBIndex(dx, kSpeakerList, speaker);
  DDX_Radio(dx, kRatingG, v.m_DVDRating);
  DDX_CBIndex(dx, kDriveList, v.m_DVDDriveNo);
  if (dx->m_bSaveAndValidate) {
    // Only the chosen output's list counts. With headphones chosen, headphone entry 2 and speaker
    // entry 1 give {kHeadphone, 2}, and the speaker entry is dropped; outputs without a list store
    // 0.
    audio_ = {choice, choice == kHeadphone ? headphone : choice == kVirtualSpeaker ? speaker : 0};
    v.m_DVDAudio = AudioCodeOf(audio_);
  }
}

void CSettingDVDDlg::OnAudio() {
  // With no button checked this is 0, which falls through the comparisons to stereo.
  const int chosen = GetCheckedRadioButton(kStereoRadio, kSpeakerRadio);
  const int choice = chosen == int(kSurroundRadio) ? kSurround : chosen == int(kSpdifRadio) ? kSpdif
                     : chosen == int(kHeadphoneRadio) ? kHeadphone : chosen == int(kSpeakerRadio) ? kVirtualSpeaker
                                                                                                  : kStereo;
  if (choice == audio_.choice) return;
  Changed();
  EnableSubLists();
}

void CSettingDVDDlg::OnRating() {
  if (GetCheckedRadioButton(kRatingG, kRatingU) - int(kRatingG) != values_.v.m_DVDRating) Changed();
}

void CSettingDVDDlg::OnChangePassword() {
  if (env_.changePassword) env_.changePassword();
}

// The level is restored before UpdateData(FALSE), which writes the settings back to the controls;
// the other way round the rejected rating would stay on screen.
void CSettingDVDDlg::UndoParentalChange() {
  values_.v.m_DVDRating = entryLevel_;
  SetModified(FALSE);
  UpdateData(FALSE);
}

// Settles a changed level one way or the other. Without a password prompt the answer counts as
// cancelled, and without a check function any password counts as wrong; both warn and undo. Only a
// result of exactly 1 accepts.
bool CSettingDVDDlg::ConfirmParentalChange() {
  const discs::ParentalPasswordAccess access = env_.parentalPassword ? env_.parentalPassword() : discs::ParentalPasswordAccess{};
  std::string typed;
  const int answer = env_.askPassword ? env_.askPassword(typed) : IDCANCEL;
  auto warn = [&](const char* text) {
    if (env_.warn) env_.warn(text);
  };
  if (answer != IDOK) {
    warn(kNotSaved);
    UndoParentalChange();
    return false;
  }
  // Compared by the engine's side; the password itself never comes out.
  if (!access.check || access.check(typed) != 1) {
    warn(kWrongPassword);
    UndoParentalChange();
    return false;
  }
  UpdateData(TRUE);
  // The accepted level becomes the new baseline, so leaving the page again does not ask a second
  // time.
  entryLevel_ = values_.v.m_DVDRating;
  SetModified(FALSE);
  return true;
}

// Only a failed exchange keeps the user on the page. A refused password does not: going from level
// 2 to 4 and cancelling the prompt puts 2 back, and the page is still left.
BOOL CSettingDVDDlg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (values_.v.m_DVDRating != entryLevel_) {
    const discs::ParentalPasswordAccess access =
        env_.parentalPassword ? env_.parentalPassword() : discs::ParentalPasswordAccess{};
    // An unreadable engine counts as a password set: the level stays protected.
    if (access.state && access.state() != 0) ConfirmParentalChange();
  }
  return TRUE;
}

}  // namespace sheet
