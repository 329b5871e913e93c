/*
 * Describes the ten settings pages as dialog templates built in code and hands them to the
 * framework's template chain. One function per page returns its id, caption, size and control
 * list; FramesLast then sets the shared font and moves the group boxes to the end; Table keeps the
 * results for the rest of the run. JoinSheetTemplates puts that table on the chain on its first
 * call, so that call has to come before these ids are looked up there. The order of a control list
 * matters beyond layout: it also sets the Tab order and the radio groups.
 */
#include "app/main_window/settings/settings_templates.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "app/main_window/settings/epg_dvd_pages.h"
#include "app/main_window/settings/fen_lib_pages.h"
#include "app/main_window/settings/general_page.h"
#include "app/main_window/settings/rec_pages.h"
#include "app/main_window/settings/tv_pages.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/templates.h"

namespace sheet {
namespace {

// In dialog units, like the positions in the lists below. A full-width frame is 332 wide at x 4,
// which leaves 4 on the right as well (4 + 332 + 4 = 340); the lowest one, on the first page, ends
// at 96 + 98 = 194 of 196.
constexpr int kPageCx = 340, kPageCy = 196;  // wide enough for the ten tabs in one row
// Carries neither WS_GROUP nor WS_TABSTOP: the first button of a set adds both, the others follow
// it directly in the list. Windows clears the other buttons of a set only within one group, which
// runs up to the next control with WS_GROUP.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// WS_GROUP makes each check box a group of its own, which also ends a radio set listed just before
// it.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
// Owner-drawn: Windows sends the parent a draw message for each entry, so the page has to paint
// the entries itself. The height given to such a list in a template is that of the opened list,
// not of the closed field.
constexpr DWORD kSwatchList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// Both radio sets start with a button that has its own WS_GROUP. They can't lean on the frame
// above them as a boundary, because FramesLast moves the frames away. The label and time fields
// beside the three lists have ids, so code can reach them; controls with -1 are fixed text or
// frames.
fw::DialogTemplate General() {
  using G = CSettingGNRLDlg;
  fw::DialogTemplate t{G::kTemplateId, "全般", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "レイアウト", -1, 4, 2, 332, 30, BS_GROUPBOX, {}},
      {WC_BUTTON, "横レイアウト(&W)", G::kHorizontal, 12, 14, 110, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "縦レイアウト(&H)", G::kVertical, 150, 14, 110, 12, kRadio, {}},
      {WC_BUTTON, "画面右端を占有してミニ画面を表示する(&A)", G::kAppBar, 8, 38, 288, 12, kCheck, {}},
      {WC_BUTTON, "予約録画時、静音録画を行う(&R)", G::kSilentRec, 8, 52, 288, 12, kCheck, {}},
      {WC_BUTTON, "全画面表示切替時に、解像度を1024×768にする(&S)", G::kSqueeze, 8, 66, 288, 12, kCheck, {}},
      {WC_BUTTON, "TV表示中の全画面表示時に、デスクトップサイズに合わせて表示(&D)", G::kSqueeze2, 8, 80, 288, 12,
       kCheck, {}},
      {WC_BUTTON, "デザイン", -1, 4, 96, 332, 98, BS_GROUPBOX, {}},
      {WC_BUTTON, "常に同じデザインを使用する(&F)", G::kOneDesign, 12, 108, 160, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "時間によってデザインを切り替える(&C)", G::kByTime, 12, 126, 180, 12, kRadio, {}},
      {WC_COMBOBOX, "", G::kOneList, 196, 106, 80, 90, kSwatchList, {}},
      {WC_STATIC, "昼", G::kDayLabel, 24, 144, 30, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", G::kDayList, 60, 142, 80, 90, kSwatchList, {}},
      {WC_STATIC, "", G::kDayTime, 148, 144, 140, 10, SS_LEFT, {}},
      {WC_STATIC, "夜", G::kNightLabel, 24, 160, 30, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", G::kNightList, 60, 158, 80, 90, kSwatchList, {}},
      {WC_STATIC, "", G::kNightTime, 148, 160, 140, 10, SS_LEFT, {}},
      {WC_STATIC, "深夜", G::kLateLabel, 24, 176, 30, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", G::kLateList, 60, 174, 80, 90, kSwatchList, {}},
      {WC_STATIC, "", G::kLateTime, 148, 176, 140, 10, SS_LEFT, {}},
  };
  return t;
}

// The template gives a slider no range or position; both have to be set once the control exists.
constexpr DWORD kSlider = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP | WS_GROUP;
constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
// Without UDS_AUTOBUDDY and UDS_SETBUDDYINT an up-down control neither attaches itself to the edit
// before it nor writes numbers into it. Text and position are therefore brought together in code,
// as CSheetPage does with TakeTyped and ShowSpins. The spin is merely placed against its edit: an
// edit at x 58, 36 wide, has its spin at 94.
constexpr DWORD kSpin = 0;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

// Each caption stands directly before its slider because the access key of a static text moves the
// focus to the next control that can take it. Something put between the two would get the focus
// instead. The push button after the three sound buttons has WS_GROUP and so closes their set.
fw::DialogTemplate Tv() {
  using T = CSettingTVDlg;
  fw::DialogTemplate t{T::kTemplateId, "TV", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "画質", -1, 4, 2, 332, 94, BS_GROUPBOX, {}},
      {WC_STATIC, "輝度(&B):", -1, 12, 17, 74, 10, SS_LEFT, {}},
      {TRACKBAR_CLASS, "", T::kBrightness, 90, 14, 196, 16, kSlider, {}},
      {WC_STATIC, "コントラスト(&C):", -1, 12, 37, 74, 10, SS_LEFT, {}},
      {TRACKBAR_CLASS, "", T::kContrast, 90, 34, 196, 16, kSlider, {}},
      {WC_STATIC, "色合い(&H):", -1, 12, 57, 74, 10, SS_LEFT, {}},
      {TRACKBAR_CLASS, "", T::kHue, 90, 54, 196, 16, kSlider, {}},
      {WC_STATIC, "彩度(&R):", -1, 12, 77, 74, 10, SS_LEFT, {}},
      {TRACKBAR_CLASS, "", T::kSaturation, 90, 74, 196, 16, kSlider, {}},
      {WC_BUTTON, "音声", -1, 4, 100, 332, 32, BS_GROUPBOX, {}},
      {WC_BUTTON, "主音声(&M)", T::kMain, 12, 114, 80, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "副音声(&S)", T::kSecond, 96, 114, 80, 12, kRadio, {}},
      {WC_BUTTON, "主音声 + 副音声(&D)", T::kBoth, 180, 114, 110, 12, kRadio, {}},
      {WC_BUTTON, "チャンネル設定(&E)...", T::kChannelSetup, 4, 142, 120, 16, kPush, {}},
  };
  return t;
}

// Button 1 is fixed text, so only the speeds of buttons 2 and 3 have fields. Those go without
// ES_NUMBER, which would refuse the decimal point, while the target takes a speed as a double.
// ES_NUMBER filters typing only: pasted text can still hold other characters, so whoever reads a
// field has to cope with them.
fw::DialogTemplate Play() {
  using P = CSettingPlayDlg;
  fw::DialogTemplate t{P::kTemplateId, "再生", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "再生速度", -1, 4, 2, 332, 58, BS_GROUPBOX, {}},
      {WC_STATIC, "ボタン1:  等倍", -1, 12, 14, 120, 10, SS_LEFT, {}},
      {WC_STATIC, "ボタン2:", -1, 12, 29, 44, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kSpeed2, 58, 27, 36, 13, kEdit, {}},
      {UPDOWN_CLASS, "", P::kSpeed2Spin, 94, 27, 11, 13, kSpin, {}},
      {WC_STATIC, "倍", -1, 108, 29, 20, 10, SS_LEFT, {}},
      {WC_STATIC, "ボタン3:", -1, 12, 44, 44, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kSpeed3, 58, 42, 36, 13, kEdit, {}},
      {UPDOWN_CLASS, "", P::kSpeed3Spin, 94, 42, 11, 13, kSpin, {}},
      {WC_STATIC, "倍", -1, 108, 44, 20, 10, SS_LEFT, {}},
      {WC_BUTTON, "タイムシフト", -1, 4, 64, 332, 96, BS_GROUPBOX, {}},
      {WC_STATIC, "記録時間:", -1, 12, 79, 56, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kHours, 70, 77, 24, 13, kEdit | ES_NUMBER, {}},
      {UPDOWN_CLASS, "", P::kHoursSpin, 94, 77, 11, 13, kSpin, {}},
      {WC_STATIC, "時間", -1, 108, 79, 24, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kMinutes, 134, 77, 24, 13, kEdit, {}},
      {UPDOWN_CLASS, "", P::kMinutesSpin, 158, 77, 11, 13, kSpin, {}},
      {WC_STATIC, "分", -1, 172, 79, 16, 10, SS_LEFT, {}},
      {WC_STATIC, "バッファファイル用フォルダ:", -1, 12, 96, 200, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kFolder, 12, 108, 214, 13, kEdit, {}},
      {WC_BUTTON, "参照(&R)...", P::kBrowse, 230, 107, 58, 15, kPush, {}},
      {WC_BUTTON, "ミニTVでタイムシフトする(&M)", P::kTsMiniTv, 12, 128, 270, 12, kCheck, {}},
      {WC_BUTTON, "タイムシフト機能を利用しない(&R)", P::kTsOff, 12, 143, 270, 12, kCheck, {}},
      {WC_STATIC, "シークバーの移動量:", -1, 4, 169, 96, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kSeek, 104, 167, 36, 13, kEdit | ES_NUMBER, {}},
      {UPDOWN_CLASS, "", P::kSeekSpin, 140, 167, 11, 13, kSpin, {}},
      {WC_STATIC, "秒", -1, 154, 169, 20, 10, SS_LEFT, {}},
  };
  return t;
}

// No CBS_SORT, so entries stay in the order given and a selection index tells which one was
// chosen. Typing free text is not possible in this style.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// All 26 letters, so an entry's index is its distance from A: "D:" is entry 3, whether or not the
// machine has such a drive.
std::vector<std::string> DriveLetters() {
  std::vector<std::string> letters;
  // The one-character string comes first because adding ":" to a bare char would be pointer
  // arithmetic, not joining of text.
  for (char c = 'A'; c <= 'Z'; ++c) letters.push_back(std::string(1, c) + ":");
  return letters;
}

// The fixed lists are told apart by position: quality 0 is standard, 1 high and 2 long, and audio
// 0 is 44.1kHz and 1 is 48kHz. New entries belong at the end, or the existing indexes change their
// meaning. The level field has no ES_NUMBER, so a minus sign can be typed there.
fw::DialogTemplate Rec() {
  using R = CSettingRecDlg;
  fw::DialogTemplate t{R::kTemplateId, "録画", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "録画ファイルの保存フォルダ", -1, 4, 0, 332, 48, BS_GROUPBOX, {}},
      {WC_STATIC, "優先(&P):", -1, 10, 14, 46, 10, SS_LEFT, {}},
      {WC_EDIT, "", R::kFolder, 58, 12, 168, 13, kEdit, {}},
      {WC_BUTTON, "参照(&R)...", R::kBrowse, 230, 11, 60, 15, kPush, {}},
      {WC_STATIC, "非優先(&U):", -1, 10, 31, 46, 10, SS_LEFT, {}},
      {WC_EDIT, "", R::kFolder2, 58, 29, 168, 13, kEdit, {}},
      {WC_BUTTON, "参照(&T)...", R::kBrowse2, 230, 28, 60, 15, kPush, {}},
      {WC_STATIC, "DVD-RAM(&D):", -1, 4, 55, 62, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", R::kDrive, 68, 53, 40, 120, kList, DriveLetters()},
      {WC_BUTTON, "DVDへの直接録画を優先する(&V)", R::kVrRec, 116, 54, 178, 12, kCheck, {}},
      {WC_STATIC, "空き容量の警告:", -1, 4, 73, 74, 10, SS_LEFT, {}},
      {WC_EDIT, "", R::kWarnHours, 80, 71, 22, 13, kEdit | ES_NUMBER, {}},
      {UPDOWN_CLASS, "", R::kWarnHoursSpin, 102, 71, 11, 13, kSpin, {}},
      {WC_STATIC, "時間", -1, 116, 73, 24, 10, SS_LEFT, {}},
      {WC_EDIT, "", R::kWarnMinutes, 142, 71, 22, 13, kEdit | ES_NUMBER, {}},
      {UPDOWN_CLASS, "", R::kWarnMinutesSpin, 164, 71, 11, 13, kSpin, {}},
      {WC_STATIC, "分", -1, 178, 73, 16, 10, SS_LEFT, {}},
      {WC_STATIC, "録画品質(&Q):", -1, 4, 91, 64, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", R::kQuality, 70, 89, 70, 80, kList, {"標準", "高画質", "長時間"}},
      {WC_STATIC, "オーディオ(&O):", -1, 150, 91, 62, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", R::kAudio, 214, 89, 72, 60, kList, {"44.1kHz", "48kHz"}},
      {WC_STATIC, "録音レベル補正(&L):", -1, 4, 109, 92, 10, SS_LEFT, {}},
      {WC_EDIT, "", R::kLevel, 98, 107, 32, 13, kEdit, {}},
      {UPDOWN_CLASS, "", R::kLevelSpin, 130, 107, 11, 13, kSpin, {}},
      {WC_BUTTON, "録画5分前に通知メッセージを表示する(&M)", R::kRemind, 4, 125, 290, 12, kCheck, {}},
      {WC_BUTTON, "タイムシフトなし(&T)", R::kNoTs, 4, 139, 290, 12, kCheck, {}},
      {WC_BUTTON, "DVD+VR録画時に音声をLPCMにする(&P)", R::kLpcm, 4, 153, 290, 12, kCheck, {}},
      {WC_BUTTON, "自動録画予約時に有効期限を設定する(&A):", R::kExpiry, 4, 170, 204, 12, kCheck, {}},
      {WC_EDIT, "", R::kDays, 210, 169, 30, 13, kEdit | ES_NUMBER, {}},
      {UPDOWN_CLASS, "", R::kDaysSpin, 240, 169, 11, 13, kSpin, {}},
      {WC_STATIC, "日", -1, 254, 171, 16, 10, SS_LEFT, {}},
  };
  return t;
}

// Each list has two entries, so a selection is 0 or 1. The caption of the high quality list is the
// one caption here with an id, which lets code find it; the others can't be told apart by theirs.
fw::DialogTemplate Quality() {
  using Q = CSettingTrqDlg;
  fw::DialogTemplate t{Q::kTemplateId, "画質", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_STATIC, "標準録画時のビットレート(&N):", -1, 4, 10, 176, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", Q::kStandard, 184, 8, 100, 60, kList, {"3.5 Mbps(VBR)", "4.0 Mbps(CBR)"}},
      {WC_STATIC, "HDDへの高画質録画時のビットレート(&H):", Q::kHighLabel, 4, 30, 176, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", Q::kHigh, 184, 28, 100, 60, kList, {"6.0 Mbps(CBR)", "8.0 Mbps(CBR)"}},
      {WC_STATIC, "長時間録画時のビットレート(&L):", -1, 4, 50, 176, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", Q::kLong, 184, 48, 100, 60, kList, {"2.0 Mbps(VBR)", "3.0 Mbps(VBR)"}},
  };
  return t;
}

// The five genre check boxes come after all three colouring buttons, although they are drawn
// beside the first. Each has WS_GROUP, so listing them next to that button would cut the radio set
// in two. The keyword list allows typed text and sorts its entries, so an index says nothing about
// the order in which words were added; go by the text.
fw::DialogTemplate Epg() {
  using E = CSettingEPGDlg;
  fw::DialogTemplate t{E::kTemplateId, "EPG", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "番組表の色分け", -1, 4, 0, 332, 102, BS_GROUPBOX, {}},
      {WC_BUTTON, "ジャンル別(&G):", E::kGenre, 12, 16, 90, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "文字多重(&T)", E::kTeletext, 12, 64, 90, 12, kRadio, {}},
      {WC_BUTTON, "出演者検索(&F):", E::kPerformer, 12, 82, 90, 12, kRadio, {}},
      {WC_BUTTON, "ジャンル", E::kGenreGroup, 104, 8, 186, 52, BS_GROUPBOX, {}},
      {WC_BUTTON, "ドラマ(&D)", E::kDrama, 112, 20, 80, 12, kCheck, {}},
      {WC_BUTTON, "映画(&V)", E::kFilms, 200, 20, 80, 12, kCheck, {}},
      {WC_BUTTON, "スポーツ(&P)", E::kSports, 112, 33, 80, 12, kCheck, {}},
      {WC_BUTTON, "音楽(&M)", E::kMusic, 200, 33, 80, 12, kCheck, {}},
      {WC_BUTTON, "社会・報道(&N)", E::kNews, 112, 46, 100, 12, kCheck, {}},
      {WC_COMBOBOX, "", E::kKeyword, 104, 81, 170, 100, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP, {}},
      {WC_BUTTON, "文字の大きさ", -1, 4, 108, 332, 32, BS_GROUPBOX, {}},
      {WC_BUTTON, "特大(&X)", E::kHuge, 12, 121, 80, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "大きい(&L)", E::kLarge, 100, 121, 80, 12, kRadio, {}},
      {WC_BUTTON, "小さい(&S)", E::kSmall, 188, 121, 80, 12, kRadio, {}},
  };
  return t;
}

// The headphone and speaker lists follow the five output buttons for the sake of the radio set:
// kList has WS_GROUP, and a list between two buttons would split it. The ratings from G to NC-17
// use kRatingG to kRatingG + 4, so these five ids must stay consecutive and in this order; U has
// an id of its own.
fw::DialogTemplate Dvd() {
  using D = CSettingDVDDlg;
  std::vector<std::string> drives;
  // Starts at D, unlike DriveLetters, so the same index means another drive here: entry 0 is "D:"
  // and entry 3 is "G:".
  for (char c = 'D'; c <= 'Z'; ++c) drives.push_back(std::string(1, c) + ":");
  fw::DialogTemplate t{D::kTemplateId, "DVD", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "音声出力", -1, 4, 0, 332, 76, BS_GROUPBOX, {}},
      {WC_BUTTON, "ステレオ(&S)", D::kStereoRadio, 12, 14, 120, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "サラウンド(&E)", D::kSurroundRadio, 12, 30, 120, 12, kRadio, {}},
      {WC_BUTTON, "SPDIF (&F)", D::kSpdifRadio, 12, 46, 120, 12, kRadio, {}},
      {WC_BUTTON, "ドルビーヘッドホン(&H)", D::kHeadphoneRadio, 150, 14, 130, 12, kRadio, {}},
      {WC_BUTTON, "ﾊﾞｰﾁｬﾙｽﾋﾟｰｶｰ(&V)", D::kSpeakerRadio, 150, 44, 130, 12, kRadio, {}},
      {WC_COMBOBOX, "", D::kHeadphoneList, 162, 27, 64, 60, kList, {"DH 1", "DH 2", "DH 3"}},
      {WC_COMBOBOX, "", D::kSpeakerList, 162, 57, 64, 60, kList, {"DVS 1", "DVS 2", "DVS 3"}},
      {WC_BUTTON, "視聴者制限", -1, 4, 80, 332, 74, BS_GROUPBOX, {}},
      {WC_BUTTON, "G (&G)", D::kRatingG, 12, 92, 62, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "PG (&P)", D::kRatingG + 1, 12, 106, 62, 12, kRadio, {}},
      {WC_BUTTON, "PG-13 (&T)", D::kRatingG + 2, 12, 120, 62, 12, kRadio, {}},
      {WC_BUTTON, "R (&R)", D::kRatingG + 3, 172, 92, 62, 12, kRadio, {}},
      {WC_BUTTON, "NC-17 (&N)", D::kRatingG + 4, 172, 106, 62, 12, kRadio, {}},
      {WC_BUTTON, "U (&U)", D::kRatingU, 172, 120, 62, 12, kRadio, {}},
      {WC_STATIC, "(一般向け)", -1, 76, 94, 94, 10, SS_LEFT, {}},
      {WC_STATIC, "(大人同伴)", -1, 76, 108, 94, 10, SS_LEFT, {}},
      {WC_STATIC, "(13歳以下 大人同伴)", -1, 76, 122, 94, 10, SS_LEFT, {}},
      {WC_STATIC, "(17歳以下 大人同伴)", -1, 236, 94, 98, 10, SS_LEFT, {}},
      {WC_STATIC, "(17歳未満 禁止)", -1, 236, 108, 98, 10, SS_LEFT, {}},
      {WC_STATIC, "(制限なし)", -1, 236, 122, 98, 10, SS_LEFT, {}},
      {WC_BUTTON, "パスワード変更(&W)...", D::kChangePassword, 12, 136, 110, 15, kPush, {}},
      {WC_BUTTON, "優先ドライブ指定", D::kDriveGroup, 4, 158, 332, 34, BS_GROUPBOX, {}},
      {WC_STATIC, "DVDドライブ(&D):", D::kDriveLabel, 12, 173, 84, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", D::kDriveList, 98, 171, 40, 120, kList, drives},
  };
  return t;
}

// The list is built in three parts, in the order seen on the page, because controls are created in
// list order and Tab follows it: the upper check boxes, the five link rows, then the rest.
fw::DialogTemplate Fen() {
  using F = CSettingFenDlg;
  fw::DialogTemplate t{F::kTemplateId, "Fen", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "TVを表示する(&T)", F::kTv, 4, 2, 140, 12, kCheck, {}},
      {WC_BUTTON, "TV映像を動画で表示する(&M)", F::kMovingTv, 150, 2, 146, 12, kCheck, {}},
      {WC_BUTTON, "よく使うｲﾝﾀｰﾈｯﾄﾘﾝｸを表示する(&N)", F::kLinks, 4, 16, 290, 12, kCheck, {}},
      {WC_STATIC, "名前", -1, 22, 31, 80, 10, SS_LEFT, {}},
      {WC_STATIC, "リンク先", -1, 110, 31, 120, 10, SS_LEFT, {}},
  };
  for (int i = 0; i < 5; ++i) {
    // Rows lie 15 apart, at 42, 57, 72, 87 and 102. The last ends at 102 + 13 = 115, just above
    // the check box at 120; a sixth would start at 117 and run into it.
    const int y = 42 + i * 15;
    // Two units lower than the edits, so that the number lines up with the text inside their
    // borders.
    t.controls.push_back({WC_STATIC, std::to_string(i + 1), -1, 8, y + 2, 10, 10, SS_LEFT, {}});
    // The ids come from arrays with one entry per row, so both arrays need as many entries as the
    // loop has turns. The explicit int keeps an unsigned id from being refused as a narrowing
    // conversion inside the braces.
    t.controls.push_back({WC_EDIT, "", int(F::kNameIds[i]), 20, y, 84, 13, kEdit, {}});
    t.controls.push_back({WC_EDIT, "", int(F::kLinkIds[i]), 108, y, 186, 13, kEdit, {}});
  }
  t.controls.insert(t.controls.end(), {
      {WC_BUTTON, "起動時に常駐する(&A)", F::kStartAtLogon, 4, 120, 290, 12, kCheck, {}},
      {WC_BUTTON, "コンテンツ選択時に、全画面で表示する(&Ｆ)", F::kFullScreen, 4, 134, 290, 12, kCheck, {}},
      {WC_BUTTON, "受信メールを表示する(&M)", F::kMail, 4, 151, 150, 12, kCheck, {}},
      {WC_BUTTON, "メール設定(&S)...", F::kMailSettings, 196, 149, 96, 15, kPush, {}},
      {WC_STATIC, "BGM:", -1, 4, 175, 40, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", F::kMusic, 46, 173, 160, 120, kList, {}},
  });
  return t;
}

fw::DialogTemplate Library() {
  using L = CSettingLibDlg;
  // Read-only rather than disabled: the field keeps its Tab stop, and a long list of file types
  // can still be scrolled, selected and copied.
  constexpr DWORD kReadOnly = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP;
  fw::DialogTemplate t{L::kTemplateId, "ライブラリ", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "ファイルの種類", -1, 4, 0, 332, 72, BS_GROUPBOX, {}},
      {WC_STATIC, "録画:", -1, 12, 13, 44, 10, SS_LEFT, {}},
      {WC_EDIT, "", L::kRecTypes, 60, 11, 228, 13, kReadOnly, {}},
      {WC_STATIC, "動画:", -1, 12, 28, 44, 10, SS_LEFT, {}},
      {WC_EDIT, "", L::kMovieTypes, 60, 26, 228, 13, kReadOnly, {}},
      {WC_STATIC, "静止画:", -1, 12, 43, 44, 10, SS_LEFT, {}},
      {WC_EDIT, "", L::kImageTypes, 60, 41, 228, 13, kReadOnly, {}},
      {WC_STATIC, "音声:", -1, 12, 58, 44, 10, SS_LEFT, {}},
      {WC_EDIT, "", L::kSoundTypes, 60, 56, 228, 13, kReadOnly, {}},
      {WC_BUTTON, "スライドショー", -1, 4, 76, 332, 66, BS_GROUPBOX, {}},
      {WC_STATIC, "画像:", -1, 12, 91, 50, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", L::kSlide, 66, 89, 160, 120, kList, {}},
      {WC_STATIC, "間隔:", -1, 12, 109, 50, 10, SS_LEFT, {}},
      {WC_EDIT, "", L::kInterval, 66, 107, 34, 13, kEdit | ES_NUMBER, {}},
      {UPDOWN_CLASS, "", L::kIntervalSpin, 100, 107, 11, 13, kSpin, {}},
      {WC_STATIC, "秒", -1, 114, 109, 16, 10, SS_LEFT, {}},
      {WC_STATIC, "BGM:", -1, 12, 126, 50, 10, SS_LEFT, {}},
      {WC_COMBOBOX, "", L::kMusic, 66, 124, 160, 120, kList, {}},
      {WC_BUTTON, "全画面時にデスクトップサイズで表示(&F)", L::kFullScreen, 4, 148, 290, 12, kCheck, {}},
      {WC_BUTTON, "有効期限が切れた未視聴コンテンツも削除する(&D)", L::kAutoDelete, 4, 164, 290, 12, kCheck, {}},
  };
  return t;
}

// Has no group box, so FramesLast changes only its font.
fw::DialogTemplate Pictures() {
  using P = CSettingPicDlg;
  fw::DialogTemplate t{P::kTemplateId, "静止画", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_STATIC, "保存先フォルダ:", -1, 4, 6, 160, 10, SS_LEFT, {}},
      {WC_EDIT, "", P::kFolder, 4, 18, 224, 13, kEdit, {}},
      {WC_BUTTON, "参照(&E)...", P::kBrowse, 232, 17, 62, 15, kPush, {}},
      {WC_BUTTON, "保存先に作成されるフォルダを月単位で作成する(&M)", P::kMonthFolders, 4, 40, 290, 12, kCheck, {}},
      {WC_BUTTON, "回転時にオリジナルの画像を残す(&T)", P::kKeepOriginal, 4, 56, 290, 12, kCheck, {}},
      {WC_BUTTON, "登録時に元のファイルを削除する(&D)", P::kDeleteSource, 4, 72, 290, 12, kCheck, {}},
  };
  return t;
}

// The pages are read from a sofa on a TV: a larger font than a desktop dialog's, the layout in
// dialog units growing with it.
constexpr int kPointSize = 13;

// Group boxes go last: a window made earlier lies above the later ones, and the frame would
// otherwise take the clicks meant for the controls inside it.
fw::DialogTemplate FramesLast(fw::DialogTemplate t) {
  // Set in this one place, which every page passes through, so the pages can't end up with
  // different sizes.
  t.pointSize = kPointSize;
  // The partition has to be stable. Radio sets, captions before their fields and the Tab order all
  // rest on the order in the list, and a plain partition could shuffle it. The first page's 20
  // controls become its 18 working ones in their old order, followed by its two frames.
  std::stable_partition(t.controls.begin(), t.controls.end(), [](const fw::ControlTemplate& c) {
    // The low four bits of a button's style hold its kind as a number, not as flags. Testing
    // c.style & BS_GROUPBOX would also catch check boxes, as 3 & 7 is 3. The class is compared
    // first because other classes use the same bits for other things, and as string_view so that
    // the text counts, not the pointer.
    return !(std::string_view(c.className) == WC_BUTTON && (c.style & 0xF) == BS_GROUPBOX);
  });
  return t;
}

// A local static is built on the first call, once even with several threads, and keeps its address
// until the program ends. The chain is given that address, so the table must not become a
// temporary or a plain local.
const fw::TemplateTable& Table() {
  // A new page goes in here through FramesLast too; otherwise it misses the larger font and its
  // frames stay above its controls.
  static const fw::TemplateTable table{
      "settings_sheet",
      {FramesLast(General()), FramesLast(Fen()), FramesLast(Tv()), FramesLast(Play()), FramesLast(Rec()),
       FramesLast(Quality()), FramesLast(Epg()), FramesLast(Dvd()), FramesLast(Library()), FramesLast(Pictures())}};
  return table;
}

}  // namespace

// May be called any number of times and from several threads: the first call joins the table, the
// others wait for it and do nothing. Should the join throw, the flag stays unset and the next call
// tries again.
void JoinSheetTemplates() {
  static std::once_flag once;
  std::call_once(once, [] { fw::JoinTemplateChain(&Table()); });
}

}  // namespace sheet
