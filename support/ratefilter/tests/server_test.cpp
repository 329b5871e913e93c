// The in-process server: its class object, unload answer and the registration it writes
// to (and removes from) the machine hive.
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"
#include "support/ratefilter/changes.h"
#include "support/ratefilter/sound_rate_filter.h"

namespace {

class ServerTest : public plat::testing::MachineRootTest {};

// Reads the values back one by one, then checks that unregistering takes them away again.
TEST_F(ServerTest, RegistersTheServerAndTheFilterAndRemovesThem) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  const std::string cls = "Software\\Classes\\CLSID\\{BAC6F1D5-6BA0-4109-9F23-5D0755CDA304}";
  // DirectShow lists its filters under the Instance key of this category.
  const std::string inst =
      "Software\\Classes\\CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\"
      "{BAC6F1D5-6BA0-4109-9F23-5D0755CDA304}";
  std::string text;
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, cls, "", &text));
  EXPECT_EQ(text, "Sorvex Sound Rate Change");
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, cls + "\\InprocServer32", "ThreadingModel", &text));
  EXPECT_EQ(text, "Both");
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, cls + "\\InprocServer32", "", &text));
  EXPECT_NE(text.find("libchanges.so"), std::string::npos) << text;
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, inst, "FriendlyName", &text));
  EXPECT_EQ(text, "Sorvex Sound Rate Change");
  HKEY key = nullptr;
  ASSERT_EQ(plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, inst, 0, KEY_READ, &key), 0);
  std::vector<BYTE> data(256);
  // The size goes in as the capacity and comes back as the stored length; a value over 256 bytes
  // would fail the query.
  DWORD type = 0, size = DWORD(data.size());
  ASSERT_EQ(plat::RegQueryValueEx(key, "FilterData", &type, data.data(), &size), 0);
  plat::RegCloseKey(key);
  EXPECT_EQ(type, REG_BINARY);
  // Only the leading three 32-bit values of the blob are compared. Copying them out avoids reading
  // integers through a byte pointer.
  DWORD head[3];
  std::memcpy(head, data.data(), sizeof head);
  EXPECT_EQ(head[0], 2u);
  EXPECT_EQ(head[1], 0x200000u);
  EXPECT_EQ(head[2], 2u);

  ASSERT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_FALSE(plat::RegReadString(HKEY_LOCAL_MACHINE, cls, "", &text));
  EXPECT_FALSE(plat::RegReadString(HKEY_LOCAL_MACHINE, inst, "FriendlyName", &text));
}

// Follows the lifetimes that keep the server loaded: first the class object alone, then both, then
// the filter alone, and last neither.
TEST_F(ServerTest, ClassObjectMakesFiltersAndTheServerUnloadsAfterTheLast) {
  void* p = nullptr;
  // The timing source's class is known to the filter but not made by this server.
  EXPECT_EQ(DllGetClassObject(CLSID_RateTimingSource, filters::IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(DllGetClassObject(CLSID_SoundRateChange, filters::IID_IClassFactory, &p), S_OK);
  auto* factory = static_cast<IClassFactory*>(p);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  void* filter = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, filters::IID_IBaseFilter, &filter), S_OK);
  // From here the filter alone must hold the server, through the count its constructor raised.
  factory->Release();
  auto* f = static_cast<filters::Filter*>(filter);
  EXPECT_EQ(f->GetClassID(), CLSID_SoundRateChange);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  void* none = nullptr;
  EXPECT_EQ(f->QueryInterface(filters::IID_IAsyncReader, &none), E_NOINTERFACE);
  f->Release();
  // The filter's last reference is gone, so its destructor has lowered that count again.
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

}  // namespace
