#include "platform/framework/templates.h"

#include <algorithm>
#include <mutex>

#include "platform/resources/resources.h"

namespace fw {

namespace {
std::mutex gMu;
const TemplateTable* gProgram = nullptr;
std::vector<const TemplateTable*>& Libraries() {
  static std::vector<const TemplateTable*> libs;
  return libs;
}
const DialogTemplate* FindIn(const TemplateTable* t, UINT id) {
  if (!t) return nullptr;
  for (const auto& d : t->dialogs)
    if (d.id == id) return &d;
  return nullptr;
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
  libs.erase(std::remove(libs.begin(), libs.end(), table), libs.end());
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  std::lock_guard lock(gMu);
  if (auto* d = FindIn(gProgram, id)) return d;
  for (auto* t : Libraries())
    if (auto* d = FindIn(t, id)) return d;
  return nullptr;
}

std::string LoadString(UINT id) {
  const char* s = plat::res::FindString(id);
  return s ? s : "";
}

}  // namespace fw
