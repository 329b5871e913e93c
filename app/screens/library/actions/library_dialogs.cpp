/*
 * Four modal dialogs that show or collect text for a library item, plus two free functions that
 * hold the input rules for expiry days and link items. Each constructor builds its dialog from a
 * static Template(), OnInitDialog fills the controls, and the caller reads the public members or
 * getters after DoModal returns IDOK. The delete and expiry dialogs also keep the confirmed answer
 * in the settings, and that answer is what they propose next time. Results are handed back as
 * members only; changing the catalogue or the links is left to the caller.
 */
#include "app/screens/library/actions/library_dialogs.h"

#include <cstdio>
#include <cstdlib>

#include "app/common/settings/settings_readers.h"
#include "platform/controls/icon.h"
#include "platform/framework/app.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/message_box.h"

namespace libactions {

// strtol stops at the first character that is no digit, so "12x" gives 12 and "" or "abc" gives 0,
// which becomes 1. "0" and "-5" also become 1, "1000" becomes 999, and a number too large for long
// saturates and ends at 999 as well.
int ClampExpiryDays(const std::string& typed) {
  const long v = std::strtol(typed.c_str(), nullptr, 10);
  return v <= 0 ? 1 : v >= 1000 ? 999 : int(v);
}

// Only emptiness is tested, not the form of the URL. With both fields empty the answer is
// kNoTitle, and CLinkItemDlg::OnOK picks the field to focus in the same order, so the two must
// change together.
std::string LinkItemRefusal(const std::string& title, const std::string& url) {
  if (title.empty()) return kNoTitle;
  if (url.empty()) return kNoUrl;
  return "";
}

}  // namespace libactions

namespace {
// Read-only edits rather than statics: the user can still tab to them, scroll a long title
// sideways and copy the text.
constexpr DWORD kReadOnly = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;
constexpr DWORD kMultiLine = WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP;

// The application object may be absent, in which case the box gets an empty caption.
void Say(HWND owner, const std::string& text) {
  CWinApp* app = AfxGetApp();
  ::MessageBox(owner, text, app ? app->m_pszAppName : "", MB_OK);
}
}  // namespace

// --- Details ------------------------------------------------------------------------------

CLibraryDetailDlg::CLibraryDetailDlg(CWnd* parent) : CDialog(IDD, parent) { SetTemplate(Template()); }

fw::DialogTemplate CLibraryDetailDlg::Template() {
  return {IDD,
          "詳細",
          260,
          190,
          {{WC_BUTTON, "ライブラリ詳細情報", -1, 7, 4, 246, 160, BS_GROUPBOX, {}},
           {WC_STATIC, "タイトル：", -1, 14, 18, 58, 8, 0, {}},
           {WC_EDIT, "", kTitle, 74, 16, 172, 12, kReadOnly, {}},
           {WC_STATIC, "チャンネル：", -1, 14, 33, 58, 8, 0, {}},
           {WC_EDIT, "", kChannel, 74, 31, 172, 12, kReadOnly, {}},
           {WC_STATIC, "録画開始時間：", -1, 14, 48, 58, 8, 0, {}},
           {WC_EDIT, "", kStart, 74, 46, 172, 12, kReadOnly, {}},
           {WC_STATIC, "録画終了時間：", -1, 14, 63, 58, 8, 0, {}},
           {WC_EDIT, "", kEnd, 74, 61, 172, 12, kReadOnly, {}},
           {WC_STATIC, "場所：", -1, 14, 78, 58, 8, 0, {}},
           {WC_EDIT, "", kPlace, 74, 76, 172, 22, WS_BORDER | ES_MULTILINE | ES_READONLY | WS_TABSTOP, {}},
           {WC_STATIC, "出演者：", -1, 14, 103, 58, 8, 0, {}},
           {WC_EDIT, "", kPerformers, 74, 101, 172, 12, kReadOnly, {}},
           {WC_STATIC, "説明：", -1, 14, 118, 58, 8, 0, {}},
           {WC_EDIT, "", kDescription, 74, 116, 172, 42, kMultiLine, {}},
           {WC_BUTTON, "OK", IDOK, 203, 170, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}}}};
}

// The text members must be set before DoModal, since they are copied to the controls once, here,
// and never read back.
BOOL CLibraryDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::pair<int, const std::string*> texts[] = {{kTitle, &m_Title}, {kChannel, &m_Channel},
                                                      {kStart, &m_Start}, {kEnd, &m_End},
                                                      {kPlace, &m_Place}, {kPerformers, &m_Performers},
                                                      {kDescription, &m_Description}};
  for (const auto& [id, text] : texts) SetDlgItemText(id, *text);
  // The focus goes to OK so that it does not start in the first read-only edit. Having set the
  // focus itself, the method must return FALSE, or the dialog manager would move it again.
  if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
  return FALSE;
}

// --- Delete choice ------------------------------------------------------------------------

CLibraryDeleteDlg::CLibraryDeleteDlg(std::string caption, std::string message, std::string secondChoice,
                                     CWnd* parent)
    : CDialog(IDD, parent),
      caption_(std::move(caption)),
      message_(std::move(message)),
      secondChoice_(std::move(secondChoice)) {
  SetTemplate(Template());
  // Anything stored other than 1, including no value at all, counts as "registration only", so
  // deleting files is proposed only after the user has confirmed it once.
  shown_ = settings::GetRegDword(nullptr, settings::kSection, "m_ContentDelete", 0) == 1 ? 1 : 0;
}

// WS_GROUP on the first radio button opens the group and WS_GROUP on the delete button closes it;
// the second radio button must stay between them without that style, or the two would no longer
// exclude each other. Caption, message and second choice are blank here because they differ per
// call.
fw::DialogTemplate CLibraryDeleteDlg::Template() {
  return {IDD,
          "",
          250,
          92,
          {{WC_STATIC, "", kIcon, 10, 10, 20, 20, SS_ICON, {}},
           {WC_STATIC, "", kMessage, 38, 10, 204, 26, SS_NOPREFIX, {}},
           {WC_BUTTON, "ライブラリの登録情報のみ削除", kRegistrationOnly, 38, 40, 204, 10,
            BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {}},
           {WC_BUTTON, "", kWithFiles, 38, 53, 204, 10, BS_AUTORADIOBUTTON, {}},
           {WC_BUTTON, "削除(&D)", IDOK, 128, 72, 54, 14, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
           {WC_BUTTON, "キャンセル(&C)", IDCANCEL, 188, 72, 54, 14, WS_TABSTOP, {}}}};
}

BOOL CLibraryDeleteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(caption_);
  // The result starts at 0 whatever the radio buttons show; only OnOK can turn it into 1.
  m_Choice = 0;
  SetDlgItemText(kMessage, message_);
  SetDlgItemText(kWithFiles, secondChoice_);
  // CheckRadioButton clears the whole id range before checking one, so the two ids (1249 and 1250)
  // have to stay adjacent, with no other control's id between them.
  CheckRadioButton(kRegistrationOnly, kWithFiles, shown_ == 1 ? kWithFiles : kRegistrationOnly);
  if (CWnd* icon = GetDlgItem(kIcon))
    icon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_INFORMATION)), 0);
  return TRUE;
}

// The choice is written to the settings only on confirmation, and the constructor of the next
// delete dialog reads it back, whether that one is for a folder or a content.
void CLibraryDeleteDlg::OnOK() {
  m_Choice = IsDlgButtonChecked(kWithFiles) == BST_CHECKED ? 1 : 0;
  settings::WriteUserDword(settings::kSection, "m_ContentDelete", DWORD(m_Choice));
  EndDialog(IDOK);
}

// The stored choice is left alone, and m_Choice goes back to 0 so a caller that reads it after a
// cancel does not see "files too".
void CLibraryDeleteDlg::OnCancel() {
  m_Choice = 0;
  EndDialog(IDCANCEL);
}

// --- Expiry -------------------------------------------------------------------------------

CExpiryDlg::CExpiryDlg(int daysLeft, int year, int month, int day, bool hasExpiry, CWnd* parent)
    : CDialog(IDD, parent) {
  SetTemplate(Template());
  char text[32];
  if (hasExpiry) {
    std::snprintf(text, sizeof text, "%4d/%02d/%02d", year, month, day);
    m_Current = text;
    // An expiry already past or due today gives zero or less, which the dialog cannot offer; it
    // proposes 1 instead. With 5 days left it proposes "5".
    m_Days = std::to_string(daysLeft <= 0 ? 1 : daysLeft);
  } else {
    m_Current = "設定なし";
    // Without an expiry the proposal is the number of days confirmed last, or 7 if none was
    // stored.
    m_Days = std::to_string(int(settings::GetRegDword(nullptr, settings::kSection, "m_ReserveAutoDelete", 7)));
  }
  MapControl(EN_CHANGE, kDays, &CExpiryDlg::OnDaysChanged);
  MapMessage(WM_VSCROLL, &CExpiryDlg::OnSpin);
}

fw::DialogTemplate CExpiryDlg::Template() {
  return {IDD,
          "有効期限の変更",
          180,
          70,
          {{WC_STATIC, "現在の有効期限 : ", -1, 10, 10, 64, 8, 0, {}},
           {WC_STATIC, "", kCurrent, 76, 10, 90, 8, SS_NOPREFIX, {}},
           {WC_STATIC, "本日から", -1, 10, 29, 34, 8, 0, {}},
           {WC_EDIT, "", kDays, 46, 27, 30, 12, WS_BORDER | ES_NUMBER | WS_TABSTOP | WS_GROUP, {}},
           {UPDOWN_CLASS, "", kSpin, 76, 27, 10, 12, UDS_ARROWKEYS, {}},
           {WC_STATIC, "日後に変更する", -1, 90, 29, 70, 8, 0, {}},
           {WC_BUTTON, "OK", IDOK, 62, 50, 50, 14, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
           {WC_BUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 120, 50, 50, 14, WS_TABSTOP, {}}}};
}

// Writing the edit may raise EN_CHANGE, so initialised_ stays false until text, limit and spin are
// all set; OnDaysChanged does nothing before that.
BOOL CExpiryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kCurrent, m_Current);
  SetDlgItemText(kDays, m_Days);
  // Three digits match the upper limit of 999 in ClampExpiryDays.
  if (CWnd* edit = GetDlgItem(kDays)) edit->SendMessage(EM_LIMITTEXT, 3, 0);
  if (CWnd* w = GetDlgItem(kSpin))
    if (auto* spin = ctl::ControlOf<ctl::Spin>(w->m_hWnd)) {
      // The edit's text is written here, not by the spin: a typed 999 stays above the range.
      spin->SetRange(1, 365);
      spin->SetPos(libactions::ClampExpiryDays(m_Days));
    }
  initialised_ = true;
  return TRUE;
}

// Keeps edit and spin in step while the user types. An emptied field turns into "1" at once and
// "007" into "7"; a text already in its plain form is not rewritten, which leaves the caret where
// it was.
void CExpiryDlg::OnDaysChanged() {
  if (!initialised_ || writing_) return;
  const int days = libactions::ClampExpiryDays(GetDlgItemText(kDays));
  const std::string text = std::to_string(days);
  if (text != GetDlgItemText(kDays)) {
    // SetDlgItemText raises EN_CHANGE again, and the flag stops that nested call from running the
    // same work a second time.
    writing_ = true;
    SetDlgItemText(kDays, text);
    writing_ = false;
  }
  if (CWnd* w = GetDlgItem(kSpin))
    if (auto* spin = ctl::ControlOf<ctl::Spin>(w->m_hWnd)) spin->SetPos(days);
}

// The new position comes in the high word of wParam with SB_THUMBPOSITION; other scroll codes
// carry nothing to show. Writing the edit goes on through OnDaysChanged, which sets the spin to
// the same number.
LRESULT CExpiryDlg::OnSpin(WPARAM wp, LPARAM) {
  if (LOWORD(wp) != SB_THUMBPOSITION) return 0;
  SetDlgItemText(kDays, std::to_string(int(HIWORD(wp))));
  return 0;
}

void CExpiryDlg::OnOK() {
  // The text is passed on as it stands, so a caller must run it through ClampExpiryDays itself, as
  // is done here for the stored value.
  m_Days = GetDlgItemText(kDays);
  // Also the next default for a recording without expiry, as the reservation dialog keeps it.
  settings::WriteUserDword(settings::kSection, "m_ReserveAutoDelete", DWORD(libactions::ClampExpiryDays(m_Days)));
  EndDialog(IDOK);
}

// --- Link item ----------------------------------------------------------------------------

CLinkItemDlg::CLinkItemDlg(CWnd* parent) : CDialog(IDD, parent) {
  SetTemplate(Template());
  MapCommand(kBrowse, &CLinkItemDlg::OnBrowse);
}

fw::DialogTemplate CLinkItemDlg::Template() {
  // A local style that hides the enumerator kEdit of Mode inside this function; the mode is not
  // meant here.
  constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
  return {IDD,
          "リンクの追加",
          207,
          87,
          {{WC_STATIC, "ﾀｲﾄﾙ：", -1, 7, 7, 22, 8, 0, {}},
           {WC_EDIT, "", kTitle, 33, 5, 134, 12, kEdit, {}},
           {WC_STATIC, "URL：", -1, 7, 28, 22, 8, 0, {}},
           {WC_EDIT, "", kUrl, 33, 25, 134, 12, kEdit, {}},
           {WC_STATIC, "ｲﾒｰｼﾞ：", -1, 7, 48, 22, 8, 0, {}},
           {WC_EDIT, "", kImage, 33, 46, 134, 12, kEdit, {}},
           {WC_BUTTON, "参照(&R)...", kBrowse, 170, 44, 30, 15, WS_TABSTOP, {}},
           {WC_BUTTON, "OK", IDOK, 92, 66, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}},
           {WC_BUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 150, 66, 50, 14, WS_TABSTOP, {}}}};
}

void CLinkItemDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kImage, m_Image);
  DDX_Text(dx, kTitle, m_Title);
  DDX_Text(dx, kUrl, m_Url);
}

BOOL CLinkItemDlg::OnInitDialog() {
  if (m_Mode == kEdit) SetWindowText("リンクの編集");
  else if (m_Mode == kAdd) m_Url = "http://";
  CDialog::OnInitDialog();  // transfers the texts
  return TRUE;
}

void CLinkItemDlg::OnBrowse() {
  // Saves what has been typed so far; the UpdateData(FALSE) at the end writes all three fields
  // back and would otherwise undo a title or URL entered before browsing.
  UpdateData(TRUE);
  CFileDialog dlg(TRUE, "bmp", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "画像ﾌｧｲﾙ (*.bmp;*.ico)|*.bmp;*.ico||",
                  this);
  if (dlg.DoModal() != IDOK) return;
  const WORD name = dlg.m_ofn.nFileOffset, ext = dlg.m_ofn.nFileExtension;
  if (name == 0 || name == ext + 1) {
    Say(m_hWnd, "ファイル名を指定し直してください.");
    return;
  }
  m_Image = dlg.GetPathName();
  UpdateData(FALSE);
}

// A refusal leaves the dialog open with the typed texts intact and the focus in the field the
// message speaks of.
void CLinkItemDlg::OnOK() {
  UpdateData(TRUE);
  const std::string refusal = libactions::LinkItemRefusal(m_Title, m_Url);
  if (!refusal.empty()) {
    Say(m_hWnd, refusal);
    if (CWnd* field = GetDlgItem(m_Title.empty() ? kTitle : kUrl)) field->SetFocus();
    return;
  }
  EndDialog(IDOK);
}
