/*
 * Holds the process-wide state that is computed once and then handed out, and the free functions
 * that reach it. IsMachineKeyWritable and IsConsoleSession go through Services(), which answers
 * with the registered object or, while none is registered, with a static default. The two objects
 * share no state, so a write test kept in one is run again in the other. The aspect code and
 * layout scale change only when ReadDisplayAspect or ComputeUiScale is called with a screen size.
 */
#include "app/common/settings/settings_services.h"

#include <cstring>

#include "app/common/settings/settings_readers.h"
#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/process/library.h"

namespace settings {

int DisplayAspectCode(DWORD aspectSetting, int screenWidth, int screenHeight) {
  const bool sxga = screenWidth == 1280 && screenHeight == 1024;
  switch (aspectSetting) {
    case 1: return sxga ? 0x10 : 0x11;
    case 2: return sxga ? 0x21 : 0x20;
    case 3: return sxga ? 0x31 : 0x30;
    default: return 0;
  }
}

UiScale UiScaleFor(int screenWidth, int screenHeight) {
  // One small side is enough for a smaller scale: 1280 x 800 passes this line but gets 1.125 from
  // the next, as 800 is below 864. The lower limits must be tested first.
  if (screenWidth <= 1024 || screenHeight <= 768) return {1.0, 1.0};
  if (screenWidth <= 1152 || screenHeight <= 864) return {1.125, 1.125};
  return {1.25, 1.272};
}

CSettingsServices::CSettingsServices() : consoleSession_(plat::CurrentSessionId()) {}

bool CSettingsServices::IsMachineKeyWritable() {
  // An empty optional means untested; a stored false is an answer too and is not tested again.
  if (!machineKeyWritable_) machineKeyWritable_ = IsSettingsKeyWritable() != FALSE;
  return *machineKeyWritable_;
}

bool CSettingsServices::TestMachineKeyWritable() {
  machineKeyWritable_ = IsSettingsKeyWritable() != FALSE;
  return *machineKeyWritable_;
}

BOOL CSettingsServices::IsConsoleSession() const { return plat::CurrentSessionId() == consoleSession_; }

std::string CSettingsServices::GetSharedDataFolder() {
  // Empty doubles as "not yet known", so a failed lookup is tried again on the next call.
  if (sharedDataFolder_.empty()) {
    std::string documents = plat::fs::GetKnownFolder(plat::fs::KnownFolder::CommonDocuments);
    if (!documents.empty()) sharedDataFolder_ = plat::fs::JoinPath(documents, kProductFolderName);
  }
  return sharedDataFolder_;
}

bool CSettingsServices::LoadBiosValues() {
  HMODULE bios = plat::LoadLibrary("MTGTBIOS.DLL");
  if (bios == nullptr) return false;
  using IntProc = int (*)();
  auto resolution = reinterpret_cast<IntProc>(plat::GetProcAddress(bios, "MTGTBIOS_IsResolutionSwitchAllowed"));
  auto drive1 = reinterpret_cast<IntProc>(plat::GetProcAddress(bios, "MTGTBIOS_GetRecordDrive1"));
  auto drive2 = reinterpret_cast<IntProc>(plat::GetProcAddress(bios, "MTGTBIOS_GetRecordDrive2"));
  // Each value is taken on its own: one missing export leaves the other two applied, though the
  // result is then false.
  if (resolution) resolutionSwitch_ = resolution();
  if (drive1) recordDrive1_ = drive1();
  if (drive2) recordDrive2_ = drive2();
  plat::FreeLibrary(bios);
  return resolution && drive1 && drive2;
}

void CSettingsServices::ReadDisplayAspect(int screenWidth, int screenHeight) {
  DWORD setting = GetRegDword(kMachineKey, nullptr, "m_DisplayAspect", 0);
  displayAspect_ = DisplayAspectCode(setting, screenWidth, screenHeight);
}

void CSettingsServices::ComputeUiScale(int screenWidth, int screenHeight) {
  scale_ = UiScaleFor(screenWidth, screenHeight);
}

namespace {
// Not owned: the registered object must stay alive until SetServices replaces it or sets null, or
// Services() would return a dangling reference.
CSettingsServices* g_registered = nullptr;
}  // namespace

CSettingsServices& Services() {
  static CSettingsServices fallback;
  return g_registered ? *g_registered : fallback;
}

void SetServices(CSettingsServices* services) { g_registered = services; }

bool IsMachineKeyWritable() { return Services().IsMachineKeyWritable(); }

BOOL IsConsoleSession() { return Services().IsConsoleSession(); }

char* FormatLastError(char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return buffer;
  const std::string text = plat::ErrorText(static_cast<LONG>(plat::GetLastError()));
  // Leaves room for the zero: a text that fills the buffer is cut, never written past it.
  const std::size_t length = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return buffer;
}

}  // namespace settings
