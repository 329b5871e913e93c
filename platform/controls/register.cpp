/*
 * Gives RegisterControl a factory for each standard window class name, tying the name to the C++
 * class behind it. RegisterStandardControls does this once and also installs StateOf, through
 * which the script driver reads a window's check state or selection.
 */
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
#include "platform/ui/screen.h"

namespace ctl {

namespace {
// The lambda captures nothing and makes a new T on each call, handing ownership to its caller.
template <class T>
void Register(const char* name) {
  RegisterControl(name, [] { return std::make_unique<T>(); });
}

// For the script driver's window tree.
plat::ui::ControlState StateOf(HWND h) {
  plat::ui::ControlState s;
  Control* c = FindControl(h);
  // A null pointer fails each cast, so a window without a control gets the default state, as does
  // a control of a kind not listed.
  if (auto* b = dynamic_cast<Button*>(c)) {
    const DWORD type = b->Type();
    // Other button types, such as push buttons, leave the check state at its default.
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
      s.checked = b->GetCheck();
  } else if (auto* l = dynamic_cast<ListBox*>(c)) {
    s.selected = l->GetCurSel();
  } else if (auto* cb = dynamic_cast<ComboBox*>(c)) {
    s.selected = cb->GetCurSel();
  } else if (auto* t = dynamic_cast<Tab*>(c)) {
    s.selected = t->GetCurSel();
  } else if (auto* v = dynamic_cast<ListView*>(c)) {
    // The search starts before the first item, so with several selected the first one is reported.
    s.selected = v->GetNextItem(-1, LVNI_SELECTED);
  }
  return s;
}
}  // namespace

void RegisterStandardControls() {
  static std::once_flag once;
  // Later calls do nothing, and a concurrent one waits until the first has finished.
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
    plat::ui::SetControlStateProbe(StateOf);
  });
}

}  // namespace ctl
