/*
 * Runs three settings pages and a mail dialog over one shared SheetValues. The home and library
 * pages first correct stored values that do not fit the machine or the allowed range, then let the
 * base class start, then enable or hide controls to match. DoDataExchange moves check boxes and
 * texts between controls and values_, while the selection handlers store a category's text and id
 * together. The category lists come from one helper, and the page keeps its item vector so that a
 * combo index can be turned back into an entry. The mail dialog edits copies, which the home page
 * takes over after OK.
 */
#include "app/main_window/settings/fen_lib_pages.h"

#include <mutex>

#include "app/common/settings/settings_readers.h"
#include "app/main_window/settings/settings_sheet.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/range_controls.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"
#include "platform/fs/files.h"
#include "platform/process/library.h"

namespace sheet {
namespace {

// Null when the control is missing, so callers test the result before using it.
ctl::ComboBox* ComboOf(CWnd* w) { return w ? ctl::ControlOf<ctl::ComboBox>(w->m_hWnd) : nullptr; }

}  // namespace

// The first call loads the library; callers arriving meanwhile wait in call_once, and later ones
// get the cached answer. A library that appears while the program runs is therefore not noticed
// until the next start.
bool RealTimePreviewSupported() {
  static std::once_flag once;
  static bool supported = false;
  std::call_once(once, [] {
    // A bare name: found beside the program (or in its library folder), never on a search path.
    HMODULE module = plat::LoadLibrary("TVVelsip.dll");
    if (!module) return;
    using Query = int (*)();
    // A library without this export counts as no support, just like a missing library. The pointer
    // is valid only until FreeLibrary below, so the query has to run before it.
    if (auto query = reinterpret_cast<Query>(plat::GetProcAddress(module, "TVVelsip_IsRealTimePreviewSupport")))
      supported = query() != 0;
    plat::FreeLibrary(module);
  });
  return supported;
}

// Keeps one index for three things: row i of the combo, items[i] and the id stored as item data.
// The selection handlers rely on this when they use GetCurSel as an index into the page's vector.
// Without a catalogue or combo, items stays empty, the handlers then ignore selections, and the
// answer is the stored text with id -1.
CategoryItem FillCategoryList(CWnd* list, const std::optional<std::vector<CatalogueTop>>& catalogue,
                              const std::string& current, const std::string& preferred,
                              std::vector<CategoryItem>& items) {
  items.clear();
  ctl::ComboBox* combo = ComboOf(list);
  if (!catalogue || !combo) return {current, -1};  // no catalogue: the stored text stays
  const CategoryList built = BuildCategoryList(*catalogue, current, preferred);
  items = built.items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    combo->InsertString(int(i), items[i].text);
    // The id is widened through a signed type, so that -1 of the "none" entry still reads back as
    // -1 where pointers are wider than int.
    combo->SetItemData(int(i), UINT_PTR(std::intptr_t(items[i].id)));
  }
  combo->SetCurSel(built.selected);
  // The list holds at least the "none" entry, so there is an element to answer even for an empty
  // catalogue.
  return items[std::size_t(built.selected)];
}

// --- mail account --------------------------------------------------------------------------------------

CMailAccountDlg::CMailAccountDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
  constexpr DWORD kField = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
  fw::DialogTemplate t{kTemplateId, "メール設定", 206, 92, {}};
  // The order matters: a label's access key moves the focus to the control that follows it, so
  // each label has to stand directly before its edit box. It is the tab order too.
  t.controls = {
      {WC_STATIC, "POP3サーバ(&S):", -1, 8, 10, 70, 10, SS_LEFT, {}},
      {WC_EDIT, "", int(kServer), 80, 8, 118, 13, kField, {}},
      {WC_STATIC, "アカウント名(&A):", -1, 8, 28, 70, 10, SS_LEFT, {}},
      {WC_EDIT, "", int(kAccount), 80, 26, 118, 13, kField, {}},
      {WC_STATIC, "パスワード(&P):", -1, 8, 46, 70, 10, SS_LEFT, {}},
      {WC_EDIT, "", int(kPassword), 80, 44, 118, 13, kField | ES_PASSWORD, {}},
      {WC_BUTTON, "OK", IDOK, 92, 70, 50, 15, BS_DEFPUSHBUTTON | WS_TABSTOP, {}},
      {WC_BUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 148, 70, 50, 15, BS_PUSHBUTTON | WS_TABSTOP, {}},
  };
  SetTemplate(std::move(t));
}

void CMailAccountDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kAccount, m_Account);
  DDX_Text(dx, kServer, m_Server);
  DDX_Text(dx, kPassword, m_NewPassword);
}

// Copies the boxes into the members first, so that the checks see what was typed. The dialog
// closes only from here with IDOK; a missing entry leaves it open with the other texts intact.
void CMailAccountDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Without both the home screen would quietly show no mail.
  const char* missing = m_Account.empty() ? kNoAccountText : m_Server.empty() ? kNoServerText : nullptr;
  if (!missing) {
    EndDialog(IDOK);
    return;
  }
  ::MessageBox(m_hWnd, missing, AfxGetApp() ? AfxGetApp()->m_pszAppName : std::string(), MB_OK | MB_ICONWARNING);
  // Uses the same precedence as the message: with both boxes empty the account is named and gets
  // the focus, and the server is asked for on the next OK.
  GotoDlgCtrl(GetDlgItem(m_Account.empty() ? kAccount : kServer));
}

// --- home screen ---------------------------------------------------------------------------------------

CSettingFenDlg::CSettingFenDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  m_strCaption = "Fen";
  // These boxes have nothing depending on them. The links and mail boxes get handlers of their own
  // below because they also switch other controls.
  for (UINT id : {kTv, kMovingTv, kStartAtLogon, kFullScreen}) MapControl(BN_CLICKED, id, &CSettingFenDlg::OnChanged);
  MapControl(BN_CLICKED, kLinks, &CSettingFenDlg::OnLinks);
  MapControl(BN_CLICKED, kMail, &CSettingFenDlg::OnMail);
  MapControl(BN_CLICKED, kMailSettings, &CSettingFenDlg::OnMailSettings);
  MapControl(CBN_SELCHANGE, kMusic, &CSettingFenDlg::OnMusic);
  for (int i = 0; i < 5; ++i) {
    MapControl(EN_CHANGE, kNameIds[i], &CSettingFenDlg::OnChanged);
    MapControl(EN_CHANGE, kLinkIds[i], &CSettingFenDlg::OnChanged);
  }
}

// Clears options this model lacks before the base class starts, so that the controls are set up
// from the corrected values and a later save does not keep an unusable option. Controls are
// enabled or hidden afterwards.
BOOL CSettingFenDlg::OnInitDialog() {
  settings::CSettingsMirror& v = values_.v;
  if (!settings::IsRingSupported()) values_.startAtLogon = 0;
  const bool tvStrip = settings::IsTvSupported() && settings::IsFenTvSupported();
  if (!tvStrip) v.m_FenTV = 0;
  // The moving picture needs both the strip and the preview library. With a strip but no preview,
  // m_FenTV keeps its value while m_FenMTV becomes 0 and its box is greyed.
  if (!tvStrip || !env_.realTimePreview) v.m_FenMTV = 0;
  const bool full = settings::IsFenFullSupported() != FALSE;
  if (!full) v.m_FenFullScreen = 0;
  const bool mail = settings::IsFenMailSupported() != FALSE;
  if (!mail) v.m_FenMail = 0;
  // When the stored folder is no longer in the catalogue, the list falls back to another entry.
  // Text and id are both written back, so that the values match the row on show.
  const CategoryItem music = FillCategoryList(GetDlgItem(kMusic), env_.sounds, v.m_FenMusicFolder, "サンプル音楽", music_);
  v.m_FenMusicFolder = music.text;
  values_.fenMusicId = music.id;
  CSheetPage::OnInitDialog();
  EnableLinks();
  // Without write access the box is greyed but its value is kept, unlike the missing ring support
  // above, which clears it.
  Enable(kStartAtLogon, settings::IsRingSupported() && env_.machineWritable);
  Enable(kTv, tvStrip);
  Enable(kMovingTv, tvStrip && env_.realTimePreview);
  if (!full)
    if (CWnd* w = GetDlgItem(kFullScreen)) w->ShowWindow(SW_HIDE);
  if (mail) {
    Enable(kMailSettings, v.m_FenMail != 0);
  } else {
    for (UINT id : {kMail, kMailSettings})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  starting_ = false;
  return TRUE;
}

BOOL CSettingFenDlg::OnSetActive() {
  // Shown once, the page counts as changed: OK or Apply saves it (the sheet clears the flag of
  // a page it has just made, so this is done on entry).
  if (!shown_) SetModified(TRUE);
  // Set once and not reset, so coming back to the page after Apply does not mark it as changed
  // again.
  shown_ = true;
  return CSheetPage::OnSetActive();
}

// The music folder and the mail account are absent here: OnMusic and OnMailSettings write them
// straight to the values.
void CSettingFenDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_Check(dx, kTv, v.m_FenTV);
  DDX_Check(dx, kMovingTv, v.m_FenMTV);
  DDX_Check(dx, kLinks, v.m_FenNews);
  for (int i = 0; i < 5; ++i) {
    DDX_Text(dx, kNameIds[i], v.m_FenNewsName[i]);
    DDX_Text(dx, kLinkIds[i], v.m_FenNewsLink[i]);
  }
  DDX_Check(dx, kStartAtLogon, values_.startAtLogon);
  DDX_Check(dx, kFullScreen, v.m_FenFullScreen);
  DDX_Check(dx, kMail, v.m_FenMail);
}

// Reads the stored flag and not the check box, so a handler has to call Changed() first. Links
// ticked on a machine without write access still leave all ten boxes greyed.
void CSettingFenDlg::EnableLinks() {
  const bool on = values_.v.m_FenNews != 0 && env_.machineWritable;
  for (int i = 0; i < 5; ++i) {
    Enable(kNameIds[i], on);
    Enable(kLinkIds[i], on);
  }
}

void CSettingFenDlg::OnLinks() {
  Changed();
  EnableLinks();
}

void CSettingFenDlg::OnMail() {
  Changed();
  Enable(kMailSettings, values_.v.m_FenMail != 0);
}

// The dialog gets copies, so Cancel leaves the stored account untouched and the page unmarked. The
// password box is deliberately given nothing, which is how a typed password is told from an
// unchanged one.
void CSettingFenDlg::OnMailSettings() {
  settings::CSettingsMirror& v = values_.v;
  CMailAccountDlg dlg(this);
  dlg.m_Account = v.m_FenMail_Account;
  dlg.m_Server = v.m_FenMail_POP3Server;
  if (dlg.DoModal() != IDOK) return;
  v.m_FenMail_Account = dlg.m_Account;
  v.m_FenMail_POP3Server = dlg.m_Server;
  if (!dlg.m_NewPassword.empty()) v.m_FenMail_Password = dlg.m_NewPassword;
  Changed();
}

// No selection gives -1, and a list filled without a catalogue has no items; in both cases the
// stored folder and id stay as they are.
void CSettingFenDlg::OnMusic() {
  Changed();
  const int i = ComboOf(GetDlgItem(kMusic)) ? ComboOf(GetDlgItem(kMusic))->GetCurSel() : -1;
  if (i < 0 || i >= int(music_.size())) return;
  values_.v.m_FenMusicFolder = music_[std::size_t(i)].text;
  values_.fenMusicId = music_[std::size_t(i)].id;
}

// --- library -------------------------------------------------------------------------------------------

CSettingLibDlg::CSettingLibDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  MapNumberEdit(kInterval);
  MapControl(CBN_SELCHANGE, kMusic, &CSettingLibDlg::OnMusic);
  MapControl(CBN_SELCHANGE, kSlide, &CSettingLibDlg::OnSlide);
  for (UINT id : {kFullScreen, kAutoDelete}) MapControl(BN_CLICKED, id, &CSettingLibDlg::OnChanged);
}

BOOL CSettingLibDlg::OnInitDialog() {
  settings::CSettingsMirror& v = values_.v;
  // Brings a stored interval into range before it is shown: 0 becomes 1 and 900 becomes 300.
  v.m_Lib_Interval = SlideIntervalTyped(v.m_Lib_Interval);
  const CategoryItem music = FillCategoryList(GetDlgItem(kMusic), env_.sounds, v.m_LibMusicFolder, "サンプル音楽", music_);
  v.m_LibMusicFolder = music.text;
  values_.libMusicId = music.id;
  const CategoryItem slide = FillCategoryList(GetDlgItem(kSlide), env_.pictures, v.m_LibSlideFolder, "スライドショー", slides_);
  v.m_LibSlideFolder = slide.text;
  values_.libSlideId = slide.id;
  CSheetPage::OnInitDialog();
  if (CWnd* w = GetDlgItem(kIntervalSpin))
    if (auto* spin = ctl::ControlOf<ctl::Spin>(w->m_hWnd)) {
      // Has to match the limits in SlideIntervalTyped, or the arrows could reach values that are
      // then clamped. The range is set before the position, which is held to it.
      spin->SetRange(1, 300);
      spin->SetPos(v.m_Lib_Interval);
    }
  Enable(kAutoDelete, settings::IsTvSupported() != FALSE);
  // Until this point OnVScroll ignores the spin, so setting it up does not mark the page as
  // changed.
  starting_ = false;
  return TRUE;
}

void CSettingLibDlg::DoDataExchange(CDataExchange* dx) {
  settings::LibFileTypes& t = values_.libTypes;
  DDX_Text(dx, kRecTypes, t.m_Lib_Rec);
  DDX_Text(dx, kMovieTypes, t.m_Lib_Movie);
  DDX_Text(dx, kImageTypes, t.m_Lib_Image);
  DDX_Text(dx, kSoundTypes, t.m_Lib_Sound);
  // On saving, the interval goes through TakeTyped, which clamps it; on loading, the stored number
  // is written out as it is.
  if (dx->m_bSaveAndValidate) TakeTyped();
  else DDX_Text(dx, kInterval, values_.v.m_Lib_Interval);
  DDX_Check(dx, kFullScreen, values_.v.m_Lib_FullScreen);
  DDX_Check(dx, kAutoDelete, values_.v.m_Lib_AutoDelete);
}

void CSettingLibDlg::TakeTyped() { values_.v.m_Lib_Interval = SlideIntervalTyped(Number(kInterval)); }

// Moves the arrows to the stored interval, so that the next click continues from a typed number
// and not from the old position.
void CSettingLibDlg::ShowSpins() { SetSpin(kIntervalSpin, values_.v.m_Lib_Interval); }

// A click on the arrows sends the new position first and an end-of-scroll code after it. Both mark
// the page, but only SB_THUMBPOSITION carries a position to store.
void CSettingLibDlg::OnVScroll(UINT code, UINT, CWnd* bar) {
  if (!bar || starting_ || UINT(bar->GetDlgCtrlID()) != kIntervalSpin) return;
  SetModified(TRUE);
  if (code != SB_THUMBPOSITION) return;
  if (auto* spin = ctl::ControlOf<ctl::Spin>(bar->m_hWnd)) values_.v.m_Lib_Interval = SlideIntervalTyped(spin->GetPos());
  Refresh();
}

void CSettingLibDlg::OnMusic() {
  Changed();
  const int i = ComboOf(GetDlgItem(kMusic)) ? ComboOf(GetDlgItem(kMusic))->GetCurSel() : -1;
  if (i < 0 || i >= int(music_.size())) return;
  values_.v.m_LibMusicFolder = music_[std::size_t(i)].text;
  values_.libMusicId = music_[std::size_t(i)].id;
}

// Text and id are taken from the same row, so the two stored values keep describing one category.
void CSettingLibDlg::OnSlide() {
  Changed();
  const int i = ComboOf(GetDlgItem(kSlide)) ? ComboOf(GetDlgItem(kSlide))->GetCurSel() : -1;
  if (i < 0 || i >= int(slides_.size())) return;
  values_.v.m_LibSlideFolder = slides_[std::size_t(i)].text;
  values_.libSlideId = slides_[std::size_t(i)].id;
}

// --- pictures ------------------------------------------------------------------------------------------

CSettingPicDlg::CSettingPicDlg(SheetValues& values, const PageEnv& env) : CSheetPage(kTemplateId, values, env) {
  MapControl(EN_CHANGE, kFolder, &CSettingPicDlg::OnChanged);
  MapControl(BN_CLICKED, kBrowse, &CSettingPicDlg::OnBrowse);
  for (UINT id : {kMonthFolders, kKeepOriginal, kDeleteSource}) MapControl(BN_CLICKED, id, &CSettingPicDlg::OnChanged);
}

BOOL CSettingPicDlg::OnInitDialog() {
  CSheetPage::OnInitDialog();
  starting_ = false;
  return TRUE;
}

void CSettingPicDlg::DoDataExchange(CDataExchange* dx) {
  settings::CSettingsMirror& v = values_.v;
  DDX_Text(dx, kFolder, v.m_Pic_DcfCopyPath);
  DDX_Check(dx, kMonthFolders, v.m_Pic_YMFolder);
  DDX_Check(dx, kKeepOriginal, v.m_Pic_SaveOrg);
  DDX_Check(dx, kDeleteSource, v.m_Pic_DelOrg);
}

void CSettingPicDlg::OnBrowse() { BrowseInto(kFolder); }

// Saves the typed path first, then tests it. FALSE keeps this page in front, and since OK and
// Apply also ask the active page, they are held back too. The test runs even when nothing was
// edited, so a stored folder deleted in the meantime has to be replaced before leaving.
BOOL CSettingPicDlg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (plat::fs::IsDirectory(values_.v.m_Pic_DcfCopyPath)) return TRUE;
  Show(MissingFolderText(3022));
  return FALSE;
}

}  // namespace sheet
