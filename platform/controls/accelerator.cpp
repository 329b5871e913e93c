/*
 * Builds accelerator tables and matches key messages against them. A table is either created and
 * destroyed by its caller or kept for the whole run and shared between equal entry lists; both
 * kinds are searched in the same way.
 */
#include "platform/controls/accelerator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ctl {

struct AcceleratorTable {
  std::vector<ACCEL> entries;
  bool kept = false;  // a loaded resource's table: never destroyed by the program
};

namespace {
bool Down(int vk) { return GetKeyState(vk) & 0x8000; }

bool Matches(const ACCEL& a, const MSG& m) {
  bool keyDown = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  bool character = m.message == WM_CHAR || m.message == WM_SYSCHAR;
  // Alt counts if either the message's own flag or the key state says so.
  bool alt = (m.lParam & KF_ALTDOWN_BIT) || Down(VK_MENU);
  if (a.fVirt & FVIRTKEY) {
    if (!keyDown || m.wParam != a.key) return false;
    // Modifiers must match exactly: a Ctrl+S entry ignores Ctrl+Shift+S.
    return Down(VK_SHIFT) == bool(a.fVirt & FSHIFT) && Down(VK_CONTROL) == bool(a.fVirt & FCONTROL) &&
           alt == bool(a.fVirt & FALT);
  }
  return character && m.wParam == a.key && alt == bool(a.fVirt & FALT);
}
}  // namespace

HACCEL KeepAcceleratorTable(const ACCEL* entries, int count) {
  // One table for each distinct list of entries: a resource loaded again answers the same.
  static std::mutex mu;
  static std::map<std::vector<DWORD>, std::unique_ptr<AcceleratorTable>> kept;
  std::vector<DWORD> key;
  // Packs each entry into two numbers: fVirt 0x09, key 0x53, cmd 100 give 0x00090053 and 100.
  // Order counts, so reordered entries make another table.
  for (int i = 0; i < count; ++i)
    key.push_back(DWORD(entries[i].fVirt) << 16 | entries[i].key), key.push_back(entries[i].cmd);
  std::lock_guard lock(mu);
  auto& t = kept[key];
  if (!t) {
    t = std::make_unique<AcceleratorTable>();
    t->entries.assign(entries, entries + count);
    t->kept = true;
  }
  return t.get();
}

}  // namespace ctl

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto* t = new ctl::AcceleratorTable;
  t->entries.assign(entries, entries + count);
  return t;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (!table || table->kept) return FALSE;
  delete table;
  return TRUE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count) {
  if (!table) return 0;
  int n = int(table->entries.size());
  if (!out) return n;
  n = std::min(n, count);
  for (int i = 0; i < n; ++i) out[i] = table->entries[std::size_t(i)];
  return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!hwnd || !table || !msg) return FALSE;
  // The first matching entry wins, so order decides between duplicates.
  for (const ACCEL& a : table->entries) {
    if (!ctl::Matches(a, *msg)) continue;
    // MAKELONG(100, 1) is 0x00010064; the 1 in the high word marks an accelerator.
    SendMessage(hwnd, WM_COMMAND, MAKELONG(a.cmd, 1), 0);
    return TRUE;
  }
  return FALSE;
}
