#include "app/main_window/settings/settings_templates.h"

#include <mutex>

#include "app/main_window/settings/general_page.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/templates.h"

namespace sheet {
namespace {

constexpr int kPageCx = 300, kPageCy = 196;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
constexpr DWORD kSwatchList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

fw::DialogTemplate General() {
  using G = CSettingGNRLDlg;
  fw::DialogTemplate t{G::kTemplateId, "全般", kPageCx, kPageCy, {}};
  t.controls = {
      {WC_BUTTON, "レイアウト", -1, 4, 2, 292, 30, BS_GROUPBOX, {}},
      {WC_BUTTON, "横レイアウト(&W)", G::kHorizontal, 12, 14, 110, 12, kRadio | WS_GROUP | WS_TABSTOP, {}},
      {WC_BUTTON, "縦レイアウト(&H)", G::kVertical, 150, 14, 110, 12, kRadio, {}},
      {WC_BUTTON, "画面右端を占有してミニ画面を表示する(&A)", G::kAppBar, 8, 38, 288, 12, kCheck, {}},
      {WC_BUTTON, "予約録画時、静音録画を行う(&R)", G::kSilentRec, 8, 52, 288, 12, kCheck, {}},
      {WC_BUTTON, "全画面表示切替時に、解像度を1024×768にする(&S)", G::kSqueeze, 8, 66, 288, 12, kCheck, {}},
      {WC_BUTTON, "TV表示中の全画面表示時に、デスクトップサイズに合わせて表示(&D)", G::kSqueeze2, 8, 80, 288, 12,
       kCheck, {}},
      {WC_BUTTON, "デザイン", -1, 4, 96, 292, 98, BS_GROUPBOX, {}},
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

const fw::TemplateTable& Table() {
  static const fw::TemplateTable table{"settings_sheet", {General()}};
  return table;
}

}  // namespace

void JoinSheetTemplates() {
  static std::once_flag once;
  std::call_once(once, [] { fw::JoinTemplateChain(&Table()); });
}

}  // namespace sheet
