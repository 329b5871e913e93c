/*
 * Builds the settings sheet, runs it and hands its values to the save code. The constructor
 * gathers what the pages need from the target and the settings, then adds the pages that this
 * model shows, all of them working on one shared values_. DoModal loads the record into values_
 * before the window opens. Apply checks, saves, reloads and redraws while the sheet stays open; OK
 * is saved by RunSettingsSheet after the window has closed.
 */
#include "app/main_window/settings/settings_sheet.h"

#include "app/common/app/skin_binding.h"
#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "app/main_window/settings/epg_dvd_pages.h"
#include "app/main_window/settings/fen_lib_pages.h"
#include "app/main_window/settings/rec_pages.h"
#include "app/screens/video/discs/dialogs/password_dlgs.h"
#include "app/main_window/settings/settings_templates.h"
#include "app/main_window/settings/tv_pages.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"
#include "platform/process/process.h"

namespace sheet {

// The numbers are the ones MissingFolder returns; a new one there needs its text here, or the
// message box comes up empty.
std::string MissingFolderText(UINT id) {
  switch (id) {
    case 3012: return "録画ファイルの保存フォルダのパスが見つかりません.";
    case 3013: return "タイムシフトのバッファファイル用フォルダのパスが見つかりません.";
    case 3022: return "静止画の保存フォルダのパスが見つかりません.";
    default: return {};
  }
}

namespace {

// The fixed name serves when there is no application object or it has no name yet, so a message
// box still gets a title.
std::string AppName() {
  CWinApp* app = AfxGetApp();
  return app && !app->m_pszAppName.empty() ? app->m_pszAppName : "TarvoFenView";
}

}  // namespace

SheetEnv CurrentEnv() {
  SheetEnv env;
  env.fenSupported = settings::IsFenSupported() != FALSE;
  env.tvSupported = settings::IsTvSupported() != FALSE;
  env.programPath = plat::FindProgram("TarvoFenView");
  env.general.libraries = DesignLibraryFiles();
  // Both colours start at 0 because a skin need not supply the function; loadedBackground is then
  // 0.
  COLORREF background[2] = {0, 0};
  if (auto get = shell::BoundSkin().pfnGetTarvoColorForBackground) get(nullptr, &background[0], &background[1]);
  env.general.loadedBackground = background[0];
  env.general.resolutionSwitch = settings::Services().ResolutionSwitchAllowed() != 0;
  env.general.tvSupported = env.tvSupported;
  return env;
}

// pages_ is computed from env_, not from the parameter, which has been moved from by then; env_
// must therefore stay declared before pages_. The callbacks capture this, so they may not be
// called after the sheet is gone.
CSettingsSheet::CSettingsSheet(CSettingsTarget& target, SheetEnv env, CWnd* parent)
    : CPropertySheet("設定", parent), target_(target), env_(std::move(env)),
      pages_(PagesFor(env_.fenSupported, env_.tvSupported)) {
  JoinSheetTemplates();
  MapCommand(ID_APPLY_NOW, &CSettingsSheet::OnApplyNow);
  if (!env_.general.show) env_.general.show = [this](const std::string& text) { Notice(text); };
  env_.general.hasMainView = target_.HasMainView();
  pageEnv_.machineWritable = settings::IsMachineKeyWritable();
  // Recording state and password are asked for at each call because they can change while the
  // sheet is open; the capabilities, keywords and catalogues further down are read once, here.
  pageEnv_.isRecording = [this] { return target_.IsRecording(); };
  pageEnv_.parentalPassword = [this] { return target_.ParentalPassword(); };
  pageEnv_.askPassword = [this](std::string& typed) {
    CDvdParentalPasswordDlg ask(this);
    const INT_PTR answer = ask.DoModal();
    // The typed text is handed over even when the dialog was cancelled, so the caller has to look
    // at the returned answer first.
    typed = ask.m_strPassword;
    return int(answer);
  };
  // A caller's own askPassword replaces the dialog, which lets the sheet run without showing it.
  if (env_.askPassword) pageEnv_.askPassword = env_.askPassword;
  pageEnv_.changePassword = [this] {
    CDvdPasswordChangeDlg change(target_.ParentalPassword(), this);
    change.DoModal();
  };
  pageEnv_.warn = [this](const std::string& text) {
    if (env_.notice) return env_.notice(text);
    ::MessageBox(m_hWnd ? m_hWnd : target_.VideoWindow(), text, AppName(), MB_OK | MB_ICONWARNING);
  };
  pageEnv_.audioCapabilities = target_.GetDvdAudioCapabilities();
  pageEnv_.spdif = target_.SpdifPresent();
  pageEnv_.dvdDecodeEngine = target_.HasDvdDecodeEngine();
  pageEnv_.keywords = target_.GuideKeywords();
  pageEnv_.sounds = target_.Catalogue(false);
  pageEnv_.pictures = target_.Catalogue(true);
  pageEnv_.realTimePreview = pages_.shown[kFen] && RealTimePreviewSupported();
  pageEnv_.show = [this](const std::string& text) { Notice(text); };
  pageEnv_.audioChip = target_.HasAudioChip();
  pageEnv_.pciBoard = settings::Services().IsPciBoard();
  // A page that is not shown is destroyed when this returns, and its pageOf_ entry is left
  // untouched. For the others the raw pointers stay valid after the move, since moving a
  // unique_ptr does not move the page; owned_ keeps it alive.
  auto add = [&](Page which, std::unique_ptr<CPropertyPage> page) {
    if (!pages_.shown[which]) return;
    pageOf_[which] = page.get();
    AddPage(page.get());
    owned_.push_back(std::move(page));
  };
  // The order of these calls is the order of the tabs.
  add(kGeneral, std::make_unique<CSettingGNRLDlg>(values_, env_.general));
  add(kFen, std::make_unique<CSettingFenDlg>(values_, pageEnv_));
  add(kTv, std::make_unique<CSettingTVDlg>(values_, pageEnv_));
  add(kPlay, std::make_unique<CSettingPlayDlg>(values_, pageEnv_));
  add(kRec, std::make_unique<CSettingRecDlg>(values_, pageEnv_));
  add(kQuality, std::make_unique<CSettingTrqDlg>(values_, pageEnv_));
  add(kEpg, std::make_unique<CSettingEPGDlg>(values_, pageEnv_));
  add(kDvd, std::make_unique<CSettingDVDDlg>(values_, pageEnv_));
  add(kLibrary, std::make_unique<CSettingLibDlg>(values_, pageEnv_));
  add(kPicture, std::make_unique<CSettingPicDlg>(values_, pageEnv_));
}

CSettingsSheet::~CSettingsSheet() = default;

// ValuesOf does not fill libTypes, so the file types are put in afterwards. startAtLogonWas_ is
// renewed too: a second Apply then compares the box with the state the first one left.
void CSettingsSheet::Reload() {
  record_.LoadSettings();
  const settings::LibFileTypes types = record_.FileTypes();
  values_ = ValuesOf(record_);
  values_.libTypes = types;
  startAtLogonWas_ = StartsAtLogon(env_.programPath);
  values_.startAtLogon = startAtLogonWas_;
}

INT_PTR CSettingsSheet::DoModal() {
  Reload();
  return CPropertySheet::DoModal();
}

void CSettingsSheet::Notice(const std::string& text) {
  if (env_.notice) return env_.notice(text);
  // When OK is being saved the sheet's window is already closed, so the notice belongs to the
  // video window instead.
  HWND owner = m_hWnd ? m_hWnd : target_.VideoWindow();
  ::MessageBox(owner, text, AppName(), MB_OK | MB_ICONINFORMATION);
}

void CSettingsSheet::SaveSettings() {
  SaveEnv env;
  env.notice = [this](const std::string& text) { Notice(text); };
  env.programPath = env_.programPath;
  env.startAtLogonWas = startAtLogonWas_;
  sheet::SaveSettings(record_, values_, target_, env);
}

void CSettingsSheet::OnApplyNow() {
  HWND apply = ::GetDlgItem(m_hWnd, int(ID_APPLY_NOW));
  // A disabled button means there is nothing to apply, even if the command arrives another way.
  if (apply && !::IsWindowEnabled(apply)) return;
  CPropertyPage* active = GetActivePage();
  // The active page's own leave check (the DVD page asks for the parental password).
  if (active && active->m_hWnd && !active->OnKillActive()) return;
  // Comes after the active page's check so that its latest input is in values_, and covers the
  // folders of the other shown pages, which that check does not see.
  if (const UINT missing = MissingFolder(values_, pages_, pageEnv_.machineWritable)) {
    Notice(MissingFolderText(missing));
    return;
  }
  SaveSettings();
  for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->SetModified(FALSE);
  // Must follow the save, because it overwrites values_ with what the store now holds. Pages
  // without a window are skipped below and take the new values when they are first opened.
  Reload();
  // The stored values may have been brought into range: every page shows them.
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i)->m_hWnd) GetPage(i)->UpdateData(FALSE);
}

// Returns true only when the TV page ended the sheet for the channel set-up, which is requested
// after the save. A plain OK saves as well but returns false, so the result does not tell whether
// anything was stored.
bool RunSettingsSheet(CSettingsTarget& target, SheetEnv env, CWnd* parent) {
  CSettingsSheet sheet(target, std::move(env), parent);
  if (sheet.DoModal() != IDOK) return false;
  sheet.SaveSettings();
  if (sheet.Values().channelSetupAccepted) {
    target.RequestChannelSetupAtExit();
    return true;
  }
  return false;
}

}  // namespace sheet
