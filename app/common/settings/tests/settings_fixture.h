// Each test gets a fresh machine root and its own application services, and helpers to
// seed the two stores.
#pragma once

#include <cstdlib>
#include <string>

#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace settings::testing {

// Builds the application services on top of a fresh machine root and registers them for the
// settings functions, then undoes both in reverse order. Tests seed the machine and per-user keys
// through the helpers and switch rights through an environment variable, within one test if
// needed.
class SettingsTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    services_ = std::make_unique<CSettingsServices>();
    SetServices(services_.get());
  }
  void TearDown() override {
    // Unregistered before the object is destroyed, so the registered pointer never dangles.
    SetServices(nullptr);
    services_.reset();
    MachineRootTest::TearDown();
  }
  CSettingsServices& app() { return *services_; }

  static void AsUser() { ::setenv("TARVO_AS_USER", "1", 1); }
  static void AsAdministrator() { ::unsetenv("TARVO_AS_USER"); }

  static void MachineDword(const char* name, DWORD value) {
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, kMachineKey, name, value), ERROR_SUCCESS);
  }
  static void MachineText(const char* name, const std::string& text) {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kMachineKey, name, text), ERROR_SUCCESS);
  }
  static void UserDword(const char* name, DWORD value) {
    ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, kUserSettingsKey, name, value), ERROR_SUCCESS);
  }
  static void UserText(const char* name, const std::string& text) {
    ASSERT_EQ(plat::RegWriteString(HKEY_CURRENT_USER, kUserSettingsKey, name, text), ERROR_SUCCESS);
  }
  // Asks for type and size only, so a value of whatever type counts; a missing key answers false.
  static bool MachineHas(const char* name) {
    DWORD type = 0, size = 0;
    HKEY key = nullptr;
    if (plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMachineKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    bool has = plat::RegQueryValueEx(key, name, &type, nullptr, &size) == ERROR_SUCCESS;
    plat::RegCloseKey(key);
    return has;
  }

 private:
  std::unique_ptr<CSettingsServices> services_;
};

}  // namespace settings::testing
