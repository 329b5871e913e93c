/*
 * Builds the guide's two dialog templates in code and links them into the framework's template
 * chain.
 */
#include "app/screens/guide/views/guide_templates.h"

#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/rich_edit.h"
#include "platform/framework/templates.h"

namespace guideview {

namespace {

// In the chain from first use to the program's end, as a module's resources are.
struct GuideTemplates {
  GuideTemplates() { fw::JoinTemplateChain(&table); }
  ~GuideTemplates() { fw::LeaveTemplateChain(&table); }
  // The table is built before the constructor body runs, so the chain gets a finished one. It is
  // destroyed after the destructor body, when it has already left the chain.
  fw::TemplateTable table = MakeTable();
  static fw::TemplateTable MakeTable();
};

fw::TemplateTable GuideTemplates::MakeTable() {
  fw::TemplateTable t{"guide", {}};
  fw::DialogTemplate bar{kDateBarTemplate, "", 200, 20, {}};
  // The buttons get consecutive ids, 1001 to 1040, all at the same place.
  for (int i = 0; i < kDateButtonCount; ++i)
    bar.controls.push_back({WC_BUTTON, "DATE_BTN_", kFirstDateButton + i, 0, 0, 40, 16, BS_OWNERDRAW | WS_TABSTOP});
  t.dialogs.push_back(std::move(bar));
  t.dialogs.push_back({kAdamsInfoTemplate,
                        "ADAMS情報",
                        280,
                        200,
                        {
                            {RICHEDIT_CLASSA, "", 32821, 7, 7, 266, 160,
                             WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP},
                            {WC_BUTTON, "ADAMS情報表示", 32820, 7, 176, 80, 16, BS_PUSHBUTTON | WS_TABSTOP},
                            {WC_BUTTON, "閉じる(&C)", 1, 216, 176, 57, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
                        }});
  return t;
}

}  // namespace

// The local static is constructed on the first call only; later calls join nothing twice.
void UseGuideTemplates() { static GuideTemplates templates; }

}  // namespace guideview
