/*
 * Builds the control layouts of the recording reservation dialog and the notice memo dialog as
 * fw::DialogTemplate values. Two small helpers fill in the parts that labels and combo boxes
 * share, and the other controls are written out in full. Each accessor keeps its template in a
 * function-level static and hands out a reference to it. The order of the entries matters as much
 * as their coordinates, because it fixes the tab order, the radio groups and the control that a
 * label's shortcut key leads to.
 */
#include "app/screens/guide/reserve/reserve_templates.h"

#include "platform/controls/controls.h"
#include "platform/framework/wnd.h"
#include "platform/ui/messages.h"

namespace guide {
namespace {

// A list that can only be chosen from, not typed into, with a scroll bar for when the entries
// outgrow the opened box.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// The default id of -1 suits labels that no code needs to address. A static control cannot take
// the focus, so the shortcut in "(&T)" goes to the next control in the template: a label must
// stand directly before the control it names.
fw::ControlTemplate Label(const char* text, int x, int y, int cx, int cy, int id = -1) {
  return {WC_STATIC, text, id, x, y, cx, cy, 0, {}};
}
// For a combo box, cy counts the opened list as well as the closed line. That is why 107 or 117
// units fit in rows about 20 units apart. The entry list starts empty here.
fw::ControlTemplate Combo(int id, int x, int y, int cx, int cy, DWORD style = kList) {
  return {WC_COMBOBOX, "", id, x, y, cx, cy, style, {}};
}

}  // namespace

// The date, time and check-box widths are wider than the other platform's, whose drop-down
// arrows are narrower: "2030" and "05" must be legible. The labels' column is as wide as the
// longest label in the dialog font ("録画開始日(D):", 81 pixels), a line high (9 units).
const fw::DialogTemplate& ReserveDialogTemplate() {
  // Built on the first call and kept for the life of the program, so the reference stays valid.
  // The date boxes stand edge to edge: the year starts at 64 and is 42 wide, so the month starts
  // at 106. The tuner entries stand in the order of the refusal texts that ReserveStore::Ok picks
  // by tunerChoice. WS_GROUP on the HDD button and again on the folder check box limits the radio
  // group to HDD and DVD.
  static const fw::DialogTemplate t{
      kIdReserveDialog,
      "録画予約",
      223,
      275,
      {
          Label("タイトル(&T):", 7, 14, 56, 9),
          {WC_EDIT, "", kIdTitle, 64, 12, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {}},
          Label("チャンネル(&C):", 7, 30, 56, 9),
          Combo(kIdChannel, 64, 28, 88, 117),
          Label("TV(&V):", 7, 48, 56, 9),
          {WC_COMBOBOX, "", kIdTuner, 64, 45, 60, 120, kList, {"指定しない", "TV 1", "TV 2"}},
          Label("録画開始日(&D):", 7, 65, 56, 9),
          Combo(kIdYear, 64, 63, 42, 107),
          Combo(kIdMonth, 106, 63, 34, 117),
          Combo(kIdDay, 140, 63, 34, 107),
          Label("年", 80, 78, 12, 9),
          Label("月", 118, 78, 12, 9),
          Label("日", 152, 78, 12, 9),
          Label("録画時間(&H):", 7, 91, 56, 9),
          Combo(kIdStartHour, 64, 88, 34, 107),
          Combo(kIdStartMinute, 98, 88, 34, 107),
          Label("～", 134, 91, 8, 9),
          Combo(kIdEndHour, 142, 88, 34, 107),
          Combo(kIdEndMinute, 176, 88, 34, 107),
          Label("時", 76, 103, 12, 9),
          Label("分", 110, 103, 12, 9),
          Label("時", 154, 103, 12, 9),
          Label("分", 188, 103, 12, 9),
          Label("周期(&I):", 7, 115, 56, 9),
          {WC_COMBOBOX,
           "",
           kIdPeriod,
           64,
           112,
           50,
           120,
           kList,
           {"１回のみ", "毎日", "毎週", "月～金", "月～土", "土日"}},
          {WC_BUTTON, "更新録画する(&R)", kIdUpdate, 64, 130, 100, 10, kCheck, {}},
          Label("保存先(&S):", 7, 145, 56, 9),
          {WC_BUTTON, "ＨＤＤ", kIdHdd, 64, 144, 34, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {}},
          {WC_BUTTON, "ＤＶＤ", kIdDvd, 64, 158, 34, 11, BS_AUTORADIOBUTTON, {}},
          // The folder box goes under its check box: beside it, the two would leave a folder
          // name no room.
          {WC_BUTTON, "フォルダ指定(&F):", kIdFolderCheck, 102, 142, 76, 15, kCheck | WS_GROUP, {}},
          Combo(kIdFolder, 114, 157, 102, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
          Label("画質(&Q):", 7, 175, 56, 9, 1146),
          Combo(kIdQuality, 64, 173, 70, 120),
          {WC_BUTTON, "有効期限(&A):", kIdExpiryCheck, 7, 191, 58, 15, kCheck, {}},
          {WC_EDIT, "", kIdExpiry, 66, 191, 26, 13, ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP, {}},
          {UPDOWN_CLASS, "", kIdExpirySpin, 93, 191, 10, 13, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, {}},
          Label("日", 105, 194, 10, 9),
          {WC_BUTTON, "録画開始5分前にメッセージを表示する(&M)", kIdRemind, 7, 210, 209, 10, kCheck, {}},
          {WC_BUTTON, "OK", IDOK, 113, 225, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, {}},
          {WC_BUTTON, "キャンセル", IDCANCEL, 166, 225, 50, 14, WS_TABSTOP, {}},
          {WC_STATIC, "番組は予告無く変更されることがあります.", kIdStaticNotice, 7, 246, 209, 10, SS_CENTER, {}},
      }};
  return t;
}

const fw::DialogTemplate& MemoDialogTemplate() {
  // The title and date ids are those of the recording dialog, which works because an id need only
  // be unique within its own dialog. The five date and time boxes run from 50 to 220 of the 223
  // units, so widening one means moving those after it. WS_GROUP on OK ends the group of three
  // period buttons.
  static const fw::DialogTemplate t{
      kIdMemoDialog,
      "お知らせメモ登録",
      223,
      149,
      {
          Label("メモ本文(&M):", 5, 13, 45, 10),
          {WC_EDIT, "", kIdTitle, 55, 10, 155, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {}},
          Label("表示日時(&D):", 5, 35, 45, 10),
          Combo(kIdYear, 50, 30, 42, 107),
          Combo(kIdMonth, 92, 30, 32, 107),
          Combo(kIdDay, 124, 30, 32, 107),
          Combo(kIdMemoHour, 156, 30, 32, 107),
          Combo(kIdMemoMinute, 188, 30, 32, 107),
          Label("年", 66, 45, 10, 8),
          Label("月", 104, 45, 10, 8),
          Label("日", 136, 45, 10, 8),
          Label("時", 168, 45, 10, 8),
          Label("分", 200, 45, 10, 8),
          Label("表示期間(&T):", 5, 60, 45, 10),
          Combo(kIdMemoDisplay, 50, 55, 34, 107),
          Label("秒", 87, 60, 10, 10),
          Label("表示位置(&P):", 5, 80, 45, 10),
          Combo(kIdMemoPosition, 50, 75, 44, 85),
          Label("文字サイズ(&S):", 5, 100, 48, 10),
          Combo(kIdMemoSize, 50, 95, 44, 70),
          Label("周期(&C):", 5, 115, 45, 10),
          {WC_BUTTON, "1回のみ", kIdMemoOnce, 54, 115, 47, 8, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {}},
          {WC_BUTTON, "毎日", kIdMemoDaily, 105, 115, 47, 8, BS_AUTORADIOBUTTON, {}},
          {WC_BUTTON, "毎週", kIdMemoWeekly, 156, 115, 47, 8, BS_AUTORADIOBUTTON, {}},
          {WC_BUTTON, "OK", IDOK, 113, 130, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {}},
          {WC_BUTTON, "キャンセル", IDCANCEL, 166, 130, 50, 14, WS_TABSTOP, {}},
      }};
  return t;
}

}  // namespace guide
