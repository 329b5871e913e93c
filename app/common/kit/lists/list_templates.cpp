/*
 * Describes the two list window templates as one static table and joins it to the framework's
 * template chain once.
 */
#include "app/common/kit/lists/list_templates.h"

#include <mutex>

#include "platform/framework/common_controls.h"
#include "platform/framework/templates.h"

namespace kit {

namespace {
// Sizes and places are in dialog units, not pixels. The report list's place on the page holds only
// until CListPanelDlg::OnSize sets it in pixels.
const fw::TemplateTable& Table() {
  // The chain is given this table's address, so it must be static: it is built on the first call
  // and stays until the program ends.
  static const fw::TemplateTable table{
      "shell_kit_lists",
      {{kListPanelTemplate,
        "",
        259,
        204,
        {// The caption and the two buttons start hidden and disabled; the pages decide their use.
         {WC_STATIC, "時間を表示する", IDC_LIST_CAPTION, 90, 3, 154, 10, WS_DISABLED, {}},
         {WC_LISTVIEW, "", IDC_LIST_REPORT, 10, 17, 237, 149,
          LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER | WS_TABSTOP, {}},
         {WC_BUTTON, "再生", IDC_LIST_PLAY, 51, 178, 24, 17, WS_DISABLED, {}},
         {WC_BUTTON, "閉じる", IDCANCEL, 85, 178, 24, 17, 0, {}}}},
       {kListCtrlViewTemplate,
        "",
        101,
        150,
        {{WC_BUTTON, "MODE_T_", IDC_MODE_T, 5, 15, 90, 10, BS_OWNERDRAW | WS_GROUP | WS_TABSTOP, {}},
         {WC_BUTTON, "MODE_K_", IDC_MODE_K, 5, 25, 90, 10, BS_OWNERDRAW, {}},
         {WC_BUTTON, "MODE_W_", IDC_MODE_W, 5, 48, 90, 10, BS_OWNERDRAW, {}},
         {WC_BUTTON, "MODE_G_", IDC_MODE_G, 5, 70, 90, 10, BS_OWNERDRAW, {}},
         {WC_COMBOBOX, "", IDC_KEYWORD_COMBO, 5, 35, 90, 113, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, {}},
         {WC_EDIT, "", IDC_WORD_EDIT, 5, 58, 90, 12, WS_BORDER | ES_AUTOHSCROLL, {}},
         {WC_TREEVIEW, "", IDC_GENRE_TREE, 5, 80, 90, 65,
          WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, {}}}}}};
  return table;
}
}  // namespace

void JoinListTemplates() {
  // Every page constructor calls this; without the flag each new page would join the same table
  // again.
  static std::once_flag once;
  std::call_once(once, [] { fw::JoinTemplateChain(&Table()); });
}

}  // namespace kit
