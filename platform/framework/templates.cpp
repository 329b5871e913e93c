/*
 * Finds dialog, menu and accelerator templates by number and builds menus and accelerator tables
 * from them. Lookups go through FindResource, which searches one given table, or else the
 * program's table and then the libraries under gMu. The chain holds bare pointers and results
 * point into the tables, so a table must leave the chain before it dies and stay unchanged while a
 * result is in use. Strings come from platform/resources instead.
 */
#include "platform/framework/templates.h"

#include <algorithm>
#include <mutex>

#include "platform/resources/resources.h"

namespace fw {

namespace {
std::mutex gMu;
const TemplateTable* gProgram = nullptr;
// Built on first call, so a library can join even while static objects are still being
// initialized.
std::vector<const TemplateTable*>& Libraries() {
  static std::vector<const TemplateTable*> libs;
  return libs;
}
template <class T>
const T* FindById(const std::vector<T>& list, UINT id) {
  for (const auto& x : list)
    if (x.id == id) return &x;
  return nullptr;
}
// The first module of the chain (or `module` alone) that has resource `id` of one kind.
template <class T>
const T* FindResource(const TemplateTable* module, UINT id, const std::vector<T> TemplateTable::*kind) {
  if (module) return FindById(module->*kind, id);
  std::lock_guard lock(gMu);
  if (gProgram)
    if (auto* x = FindById(gProgram->*kind, id)) return x;
  for (auto* t : Libraries())
    if (auto* x = FindById(t->*kind, id)) return x;
  return nullptr;
}
void AppendItems(HMENU menu, const std::vector<MenuItemTemplate>& items) {
  for (const auto& i : items) {
    // MF_POPUP without items still gives a submenu, an empty one.
    if (!i.items.empty() || (i.flags & MF_POPUP)) {
      HMENU sub = CreatePopupMenu();
      AppendItems(sub, i.items);
      // The separator bit is dropped because an item with children is appended as a popup whatever
      // else its flags say.
      AppendMenu(menu, (i.flags & ~MF_SEPARATOR) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), i.text.c_str());
    } else if (i.flags & MF_SEPARATOR) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, i.flags, i.id, i.text.c_str());
    }
  }
}
}  // namespace

void SetProgramTemplates(const TemplateTable* table) {
  std::lock_guard lock(gMu);
  gProgram = table;
}

void JoinTemplateChain(const TemplateTable* table) {
  std::lock_guard lock(gMu);
  Libraries().push_back(table);
}

void LeaveTemplateChain(const TemplateTable* table) {
  std::lock_guard lock(gMu);
  auto& libs = Libraries();
  // Removes each entry equal to `table`, so one that joined twice is gone after one call; an
  // unknown table changes nothing.
  libs.erase(std::remove(libs.begin(), libs.end(), table), libs.end());
}

const DialogTemplate* FindDialogTemplate(UINT id) { return FindResource(nullptr, id, &TemplateTable::dialogs); }

HACCEL LoadAccelerators(const TemplateTable* module, UINT id) {
  const AcceleratorTemplate* t = FindResource(module, id, &TemplateTable::accelerators);
  // An empty table counts as none: the caller gets null, not a handle that matches nothing.
  if (!t || t->entries.empty()) return nullptr;
  return ctl::KeepAcceleratorTable(t->entries.data(), int(t->entries.size()));
}

HMENU LoadMenu(const TemplateTable* module, UINT id) {
  const MenuTemplate* t = FindResource(module, id, &TemplateTable::menus);
  if (!t) return nullptr;
  HMENU menu = CreatePopupMenu();
  AppendItems(menu, t->items);
  return menu;
}

std::string LoadString(UINT id) {
  const char* s = plat::res::FindString(id);
  return s ? s : "";
}

}  // namespace fw
