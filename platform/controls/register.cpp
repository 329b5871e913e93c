#include <mutex>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/header.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/range_controls.h"
#include "platform/controls/rich_edit.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/static_text.h"
#include "platform/controls/tab.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view.h"

namespace ctl {

namespace {
template <class T>
void Register(const char* name) {
  RegisterControl(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterStandardControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    Register<Button>(WC_BUTTON);
    Register<Static>(WC_STATIC);
    Register<Edit>(WC_EDIT);
    Register<ComboBox>(WC_COMBOBOX);
    Register<ListBox>(WC_LISTBOX);
    Register<Header>(WC_HEADER);
    Register<ListView>(WC_LISTVIEW);
    Register<Trackbar>(TRACKBAR_CLASS);
    Register<Spin>(UPDOWN_CLASS);
    Register<Progress>(PROGRESS_CLASS);
    Register<Tab>(WC_TABCONTROL);
    Register<ToolTip>(TOOLTIPS_CLASS);
    Register<TreeView>(WC_TREEVIEW);
    for (const char* name : {RICHEDIT_CLASSA, RICHEDIT_CLASSW, MSFTEDIT_CLASS}) Register<RichEdit>(name);
    Register<ScrollBar>(WC_SCROLLBAR);
  });
}

}  // namespace ctl
