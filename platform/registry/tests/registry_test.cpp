/*
 * Exercises the registry calls from the outside: a value goes in through one call and is read back
 * through another, so the rules on case, types, sizes, order, deletion and rights show up as
 * result codes and data. The fixture's helpers open or create a key, do one job and hand back the
 * code, which lets a test expect a refusal as easily as a success. Two environment variables steer
 * the process, one dropping administrator rights and one naming the machine root, so machine data
 * is written before rights are dropped, and a switched root is put back. Some tests also look
 * beneath the calls, at log sizes, file modes and files that must not appear.
 */
#include "platform/registry/registry.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/testing/machine_root_fixture.h"

namespace plat {
namespace {

class RegistryTest : public plat::testing::MachineRootTest {
 protected:
  // Takes exactly the bytes of the view. A plain literal ends at its first zero, so Bytes("abc")
  // is three bytes with no terminator; data with zeros inside needs a string_view with an explicit
  // length.
  static std::vector<BYTE> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

  // Makes the key if it is missing, then stores the raw bytes as given, adding no terminator.
  // ERROR_SUCCESS is 0, so a nonzero r is the failure of the create and is returned before the
  // value is touched.
  static LONG Set(HKEY root, std::string_view subKey, std::string_view name, DWORD type,
                  const std::vector<BYTE>& data) {
    RegKey key;
    LONG r = key.create(root, subKey);
    return r ? r : RegSetValueEx(key.get(), name, type, data.data(), static_cast<DWORD>(data.size()));
  }

  // Asks twice: a null buffer first yields the size, then the sized buffer takes the bytes. The
  // first failure is kept and skips the later calls; if the open fails, size is still 0 and data
  // comes back empty.
  static LONG Get(HKEY root, std::string_view subKey, std::string_view name, DWORD* type, std::vector<BYTE>* data) {
    RegKey key;
    LONG r = key.open(root, subKey);
    DWORD size = 0;
    if (!r) r = RegQueryValueEx(key.get(), name, type, nullptr, &size);
    data->resize(size);
    if (!r) r = RegQueryValueEx(key.get(), name, type, data->data(), &size);
    return r;
  }

  // Walks the indexes from 0 until a call does not succeed. A key that can't be opened gives the
  // same empty list as a key without sub-keys, so an empty result alone doesn't prove that the key
  // exists.
  static std::vector<std::string> SubKeys(HKEY root, std::string_view subKey) {
    RegKey key;
    std::vector<std::string> names;
    if (key.open(root, subKey) != ERROR_SUCCESS) return names;
    std::string name;
    for (DWORD i = 0; RegEnumKeyEx(key.get(), i, &name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
  }

  // Works on the whole process and lasts until the variable is unset, so whatever a test needs in
  // the machine hive has to be written before this call.
  static void AsUser() { ::setenv("TARVO_AS_USER", "1", 1); }
};

// The second write differs from the first in case only, so it must land on the same key and value:
// 5 becomes 6, one entry remains, and enumeration shows the spelling of the first write.
TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\X", "Value", 5), ERROR_SUCCESS);
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\x", "VALUE", 6), ERROR_SUCCESS);
  DWORD v = 0;
  ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "software\\morvane\\X", "value", &v));
  EXPECT_EQ(v, 6u);
  EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE, "Software"), std::vector<std::string>{"MORVANE"});
  EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE, "software\\morvane"), std::vector<std::string>{"X"});
  RegKey key;
  ASSERT_EQ(key.open(HKEY_LOCAL_MACHINE, "Software\\Morvane\\X"), ERROR_SUCCESS);
  std::string name;
  ASSERT_EQ(RegEnumValue(key.get(), 0, &name, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(name, "Value");
  // Index 1 being past the end proves that "VALUE" replaced the data of "Value" and did not add a
  // second value.
  EXPECT_EQ(RegEnumValue(key.get(), 1, &name, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndExactBytes) {
  DWORD dword = 0x12345678;
  std::uint64_t qword = 0x1122334455667788ull;
  // The numbers are copied as they lie in memory, so the comparison is on raw bytes and does not
  // depend on the byte order of the host.
  std::vector<BYTE> dwordBytes(4), qwordBytes(8);
  std::memcpy(dwordBytes.data(), &dword, 4);
  std::memcpy(qwordBytes.data(), &qword, 8);
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {"sz without zero", REG_SZ, Bytes("1")},
      {"sz", REG_SZ, Bytes(std::string_view("text\0", 5))},
      {"empty sz", REG_SZ, {}},
      {"dword", REG_DWORD, dwordBytes},
      {"qword", REG_QWORD, qwordBytes},
      {"binary with zeros", REG_BINARY, {0, 1, 0, 255}},
      {"multi", REG_MULTI_SZ, Bytes(std::string_view("a\0bc\0\0", 6))},
  };
  // All values are stored before the first is read back, so one that overwrote another would be
  // noticed.
  for (const Case& c : cases) ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\T", c.name, c.type, c.data), ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case uses REG_NONE, so a query that forgets to set the type fails the comparison below.
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    ASSERT_EQ(Get(HKEY_CURRENT_USER, "Software\\T", c.name, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
  std::string text;
  // A string reads the same with or without a stored terminator: the single byte "1" comes back
  // whole, and the five bytes of "text\0" come back as four characters.
  ASSERT_TRUE(RegReadString(HKEY_CURRENT_USER, "Software\\T", "sz without zero", &text));
  EXPECT_EQ(text, "1");
  ASSERT_TRUE(RegReadString(HKEY_CURRENT_USER, "Software\\T", "sz", &text));
  EXPECT_EQ(text, "text");
  // A DWORD read wants exactly four bytes of REG_DWORD.
  DWORD v = 0;
  EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, "Software\\T", "qword", &v));
  EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, "Software\\T", "sz", &v));
  EXPECT_FALSE(RegReadString(HKEY_CURRENT_USER, "Software\\T", "dword", &text));
}

// The size argument works both ways: it carries the buffer's capacity in and the value's full
// length out, whether or not the data fitted.
TEST_F(RegistryTest, QueryTellsTheSizeNeeded) {
  ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, "Software\\T", "s", "hello"), ERROR_SUCCESS);
  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\T"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueEx(key.get(), "s", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // RegWriteString stores the terminating zero too: five letters and one zero make 6.
  EXPECT_EQ(size, 6u);
  char small[3];
  // Three bytes can't hold six, so the call answers ERROR_MORE_DATA and still reports 6, which
  // lets a caller allocate and try again.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key.get(), "s", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  char exact[6];
  // The capacity is set again before the call because the previous one wrote its own answer into
  // size.
  size = sizeof exact;
  ASSERT_EQ(RegQueryValueEx(key.get(), "s", nullptr, exact, &size), ERROR_SUCCESS);
  EXPECT_STREQ(exact, "hello");
  EXPECT_EQ(RegQueryValueEx(key.get(), "missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

// The names are made out of order and must come back sorted without regard to case. Plain byte
// order would give A, B2, b, c, as 'B' sorts before 'b'; case-blind order gives A, b, B2, c, with
// the shorter "b" ahead of "B2". Keys and values share the same names and the same expected order.
TEST_F(RegistryTest, EnumerationIsInNameOrderWithoutCase) {
  for (const char* name : {"b", "A", "c", "B2"}) {
    RegKey made;
    ASSERT_EQ(made.create(HKEY_CURRENT_USER, std::string("Software\\E\\") + name), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\E", name, 1), ERROR_SUCCESS);
  }
  const std::vector<std::string> expected{"A", "b", "B2", "c"};
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, "Software\\E"), expected);
  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\E"), ERROR_SUCCESS);
  std::vector<std::string> values;
  std::string name;
  // The index lives outside the loop so that the position where it stopped can be asked again,
  // which tells a true end of the list from some other error.
  DWORD i = 0;
  for (; RegEnumValue(key.get(), i, &name, nullptr, nullptr) == ERROR_SUCCESS; ++i) values.push_back(name);
  EXPECT_EQ(values, expected);
  EXPECT_EQ(RegEnumValue(key.get(), i, &name, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  // The four sub-keys take indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(RegEnumKeyEx(key.get(), 4, &name), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, DeletingValuesKeysAndTrees) {
  // One write makes the whole chain D, Sub and Deep. "Keep" stands beside D to show that a tree
  // delete does not reach its neighbours.
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\D\\Sub\\Deep", "v", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\D", "top", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\Keep", "v", 1), ERROR_SUCCESS);

  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\D", KEY_ALL_ACCESS), ERROR_SUCCESS);
  // Deleting by another spelling removes the value itself, so the second attempt, in the original
  // spelling, finds nothing.
  EXPECT_EQ(RegDeleteValue(key.get(), "TOP"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key.get(), "top"), ERROR_FILE_NOT_FOUND);
  // A key with sub-keys stays unless the whole tree goes.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\D\\Sub"), ERROR_ACCESS_DENIED);
  // Once its only sub-key is named directly, in any case, it can go, and a repeated delete reports
  // it missing.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\D\\Sub\\DEEP"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\D\\Sub\\Deep"), ERROR_FILE_NOT_FOUND);

  // Builds the branch again, one level deeper than before, so the tree delete has several levels
  // to go through while the handle to D is still open.
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\D\\Sub\\Deep\\Deeper", "v", 1), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "software\\d"), ERROR_SUCCESS);
  // The open handle now names a deleted key; a new key of the same name is another key.
  EXPECT_EQ(RegSetValueEx(key.get(), "x", REG_DWORD, "\0\0\0\0", 4), ERROR_KEY_DELETED);
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"Keep"});
  DWORD v = 0;
  EXPECT_TRUE(RegReadDword(HKEY_CURRENT_USER, "Software\\Keep", "v", &v));
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\D"), ERROR_FILE_NOT_FOUND);

  // Without a sub-key, a tree delete empties the key and keeps it.
  RegKey keep;
  // The handle is opened on the key that is to be emptied, since the tree delete below gets an
  // empty sub-key name and works on the handle's own key.
  ASSERT_EQ(keep.open(HKEY_CURRENT_USER, "Software\\Keep", KEY_ALL_ACCESS), ERROR_SUCCESS);
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\Keep\\Child", "v", 1), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(keep.get(), ""), ERROR_SUCCESS);
  EXPECT_TRUE(SubKeys(HKEY_CURRENT_USER, "Software\\Keep").empty());
  // The key's own values go along with its sub-keys; the enumeration that follows shows that the
  // key itself is still listed.
  EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, "Software\\Keep", "v", &v));
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"Keep"});
}

// Writes through the classes root and reads through the machine hive under Software\Classes, in
// other spellings. Both must reach one and the same key, so the alias is a view and not a copy.
TEST_F(RegistryTest, ClassesRootIsTheMachinesSoftwareClasses) {
  std::string text;
  EXPECT_FALSE(RegReadString(HKEY_CLASSES_ROOT, "tarvo\\DefaultIcon", "", &text));
  ASSERT_EQ(RegWriteString(HKEY_CLASSES_ROOT, "tarvo\\DefaultIcon", "", "icon.png"), ERROR_SUCCESS);
  ASSERT_TRUE(RegReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\classes\\Tarvo\\DefaultIcon", "", &text));
  EXPECT_EQ(text, "icon.png");
  // An empty sub-key name opens the root itself. The listed name is "tarvo", as first written,
  // although the read above asked for "Tarvo".
  EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, ""), std::vector<std::string>{"tarvo"});
}

TEST_F(RegistryTest, WriteAllWritesEveryItemOrNone) {
  DWORD v = 0;
  std::string text;
  // (A later key keeps the deleted key's row id from being given again.)
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\Gone", "v", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\Later", "v", 1), ERROR_SUCCESS);
  // The handle is taken while the key exists and the key is deleted afterwards, which gives an
  // item that passes as a handle but fails with ERROR_KEY_DELETED.
  RegKey gone;
  ASSERT_EQ(gone.open(HKEY_CURRENT_USER, "Software\\Gone", KEY_ALL_ACCESS), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\Gone"), ERROR_SUCCESS);
  // The data is the DWORD in little-endian bytes, so {7, 0, 0, 0} reads back as 7. The user and
  // machine items lie in two different hives, so a failed batch has to leave both untouched.
  const RegWriteItem user{HKEY_CURRENT_USER, "Software\\U", true, "v", REG_DWORD, {7, 0, 0, 0}};
  const RegWriteItem machine{HKEY_LOCAL_MACHINE, "Software\\M", true, "v", REG_DWORD, {8, 0, 0, 0}};
  // Without value fields the item only makes its key, which the last check of this test looks for
  // under Software\Classes.
  const RegWriteItem classes{HKEY_CLASSES_ROOT, "tarvo\\Empty"};
  // A refusal before any write, and a failure in the middle of writing, both leave nothing.
  struct Case {
    const char* what;
    bool asUser;
    std::vector<RegWriteItem> items;
    LONG result;
    std::size_t failed;
  } cases[] = {
      {"machine refused", true, {user, machine}, ERROR_ACCESS_DENIED, 1},
      {"deleted key",
       false,
       {user, machine, {gone.get(), "", true, "v", REG_DWORD, {1, 0, 0, 0}}},
       ERROR_KEY_DELETED,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asUser) AsUser();
    // 99 is no position in either batch, so the check fails if the call leaves the argument alone.
    std::size_t failed = 99;
    EXPECT_EQ(RegWriteAll(c.items, &failed), c.result);
    EXPECT_EQ(failed, c.failed);
    // The user item stands before the failing one in both batches, so finding it here would mean
    // that the batch was applied in part.
    EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, "Software\\U", "v", &v));
    EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\M", "v", &v));
    ::unsetenv("TARVO_AS_USER");
  }
  // The same user and machine items now succeed, which shows that the earlier refusals came from
  // rights and from the deleted key. The position argument may be left out.
  ASSERT_EQ(RegWriteAll({user, machine, classes}), ERROR_SUCCESS);
  EXPECT_TRUE(RegReadDword(HKEY_CURRENT_USER, "Software\\U", "v", &v) && v == 7);
  EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\M", "v", &v) && v == 8);
  EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE, "Software\\Classes\\tarvo"), std::vector<std::string>{"Empty"});
}

TEST_F(RegistryTest, OnlyAnAdministratorChangesTheMachineHive) {
  // Written with administrator rights first, so the refusals below concern access and can't be
  // explained by a missing key.
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\M", "v", 5), ERROR_SUCCESS);
  AsUser();
  HKEY key = nullptr;
  // Any right that allows a change is enough to refuse the open, and a refused call must leave the
  // caller's handle null.
  for (DWORD access : {KEY_WRITE, KEY_SET_VALUE, KEY_ALL_ACCESS, KEY_CREATE_SUB_KEY}) {
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\M", 0, access, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\M", access, &key), ERROR_ACCESS_DENIED);
  }
  // Reading works, also through "create" of an existing key; a missing one is not made.
  DWORD v = 0;
  EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\M", "v", &v));
  EXPECT_EQ(v, 5u);
  DWORD disposition = 0;
  // Asking for read access only, a create call on an existing key amounts to an open, and the
  // disposition says so. The handle gained this way still refuses a write.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\M", KEY_READ, &key, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(RegSetValueEx(key, "w", REG_DWORD, &v, 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The access asked for is only KEY_READ, but the key is missing, and making it would change the
  // machine hive.
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\New", KEY_READ, &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, "w", REG_DWORD, &v, 4), ERROR_ACCESS_DENIED);
  // The classes root lies in the machine hive, so the same rule holds there.
  EXPECT_EQ(RegWriteDword(HKEY_CLASSES_ROOT, "x", "w", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\M"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "Software"), ERROR_ACCESS_DENIED);
  // The value is read once more to show that the refused deletes removed nothing.
  EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\M", "v", &v));
  // The user's own hive stays writable.
  EXPECT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\M", "v", 1), ERROR_SUCCESS);
}

// A value written again as it is leaves the hive's log as it was (nothing written); any
// difference, of type, bytes or length, is written.
TEST_F(RegistryTest, AValueWrittenAgainAsItIsLeavesTheHiveUnwritten) {
  const std::string key = "Software\\Same";
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    SCOPED_TRACE(root == HKEY_LOCAL_MACHINE ? "machine" : "user");
    ASSERT_EQ(Set(root, key, "v", REG_BINARY, Bytes("abc")), ERROR_SUCCESS);
    // Writes are appended to the log beside the hive file, so its size shows whether a call wrote
    // anything, which the result code can't tell.
    const std::string log = RegHiveFile(root) + "-wal";
    const auto written = std::filesystem::file_size(log);
    // An empty log would make the comparison of sizes below meaningless.
    ASSERT_GT(written, 0u);
    EXPECT_EQ(Set(root, key, "v", REG_BINARY, Bytes("abc")), ERROR_SUCCESS);
    EXPECT_EQ(Set(root, key, "V", REG_BINARY, Bytes("abc")), ERROR_SUCCESS);  // names compare without case
    EXPECT_EQ(std::filesystem::file_size(log), written);
    // Each step differs from the value stored just before it: first the type alone, then one byte
    // at the same length, then a shorter text, then no bytes, and last the type alone on an empty
    // value.
    struct Change {
      DWORD type;
      const char* bytes;
    } const changes[] = {{REG_SZ, "abc"}, {REG_SZ, "abd"}, {REG_SZ, "ab"}, {REG_SZ, ""}, {REG_NONE, ""}};
    for (const Change& c : changes) {
      const auto before = std::filesystem::file_size(log);
      ASSERT_EQ(Set(root, key, "v", c.type, Bytes(c.bytes)), ERROR_SUCCESS);
      EXPECT_GT(std::filesystem::file_size(log), before) << c.type << " " << c.bytes;
      // REG_NONE is 0 and one of the expected types, so the starting value has to be something
      // else.
      DWORD type = 99;
      std::vector<BYTE> data;
      ASSERT_EQ(Get(root, key, "v", &type, &data), ERROR_SUCCESS);
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(data, Bytes(c.bytes));
    }
  }
}

// A trial write answers as the write would, and leaves the hive as it was.
TEST_F(RegistryTest, ATrialWriteAnswersAsAWriteAndLeavesTheHiveAsItWas) {
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\T", "kept", 1), ERROR_SUCCESS);
  RegKey key, readOnly;
  ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, "Software\\T"), ERROR_SUCCESS);
  ASSERT_EQ(readOnly.open(HKEY_LOCAL_MACHINE, "Software\\T", KEY_READ), ERROR_SUCCESS);
  const std::string log = RegHiveFile(HKEY_LOCAL_MACHINE) + "-wal";
  // Measured after both keys are open, so only the trial itself could change the size.
  const auto size = std::filesystem::file_size(log);
  const DWORD zero = 0;
  EXPECT_EQ(RegTrySetValue(key.get(), "_Dummy", REG_DWORD, &zero, sizeof zero), ERROR_SUCCESS);
  EXPECT_EQ(std::filesystem::file_size(log), size);
  DWORD v = 7;
  EXPECT_FALSE(key.ReadDword("_Dummy", &v));
  EXPECT_TRUE(key.ReadDword("kept", &v));
  EXPECT_EQ(v, 1u);
  // The trial makes the checks of a real write: the rights of the handle, the handle itself, and a
  // null pointer given with a nonzero size.
  EXPECT_EQ(RegTrySetValue(readOnly.get(), "_Dummy", REG_DWORD, &zero, sizeof zero), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegTrySetValue(nullptr, "_Dummy", REG_DWORD, &zero, sizeof zero), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegTrySetValue(key.get(), "_Dummy", REG_DWORD, nullptr, sizeof zero), ERROR_INVALID_PARAMETER);
  AsUser();
  // This handle was opened with write access before the rights were dropped. The refusal shows
  // that rights are checked at the call, not only at the open.
  EXPECT_EQ(RegTrySetValue(key.get(), "_Dummy", REG_DWORD, &zero, sizeof zero), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegTrySetValue(HKEY_CURRENT_USER, "_Dummy", REG_DWORD, &zero, sizeof zero), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AUsersReadOfAMissingMachineHiveFindsNothingAndMakesNothing) {
  // No machine data is written first, so the hive's file does not exist when the user reads.
  AsUser();
  DWORD v = 0;
  EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\M", "v", &v));
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software", KEY_READ, &key), ERROR_ACCESS_DENIED);
  std::string name;
  // Enumerating the root itself ends at once like an empty key, while opening a named key reports
  // it missing.
  EXPECT_EQ(RegEnumKeyEx(HKEY_LOCAL_MACHINE, 0, &name), ERROR_NO_MORE_ITEMS);
  struct stat st {};
  // A non-zero stat means the file is absent: none of the calls above may create the hive as a
  // side effect.
  EXPECT_NE(::stat(path("hives/machine.db").c_str(), &st), 0);
}

TEST_F(RegistryTest, TheUsersHiveIsPrivateToTheUser) {
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\U", "v", 1), ERROR_SUCCESS);
  bool found = false;
  // The walk is recursive because the user's files lie in a folder of their own below hives/users.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path("hives"))) {
    std::string name = entry.path().filename().string();
    // The prefix picks the hive and files named after it, such as its log; the user's key file has
    // no such prefix and is not checked here.
    if (name.rfind("user-", 0) != 0) continue;
    found = true;
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  // Without this the test would pass when the walk met no matching file at all.
  EXPECT_TRUE(found);
}

// Four threads write 25 values each through one shared handle. The names, t0-0 to t3-24, are all
// different, so a lost write shows as a count below 100.
TEST_F(RegistryTest, HandlesServeManyThreads) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Threads", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([key, t] {
      for (DWORD i = 0; i < 25; ++i) {
        std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
        EXPECT_EQ(RegSetValueEx(key, name, REG_DWORD, &i, 4), ERROR_SUCCESS);
      }
    });
  // The threads use the handle and must end before the values are counted and the handle is
  // closed.
  for (auto& t : threads) t.join();
  std::string name;
  DWORD count = 0;
  while (RegEnumValue(key, count, &name, nullptr, nullptr) == ERROR_SUCCESS) ++count;
  EXPECT_EQ(count, 100u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);  // closing twice is caught
}

TEST_F(RegistryTest, AnotherMachineRootIsAnotherRegistry) {
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\R", "v", 1), ERROR_SUCCESS);
  // The handle stays open across the switch of roots. Under the other root its key counts as
  // deleted, and once the first root is back the same handle writes again.
  RegKey key;
  ASSERT_EQ(key.open(HKEY_LOCAL_MACHINE, "Software\\R", KEY_ALL_ACCESS), ERROR_SUCCESS);
  // The new path and the present root are both fetched before the variable changes, so neither can
  // depend on the switched value.
  std::string other = path("other");
  std::filesystem::create_directories(other);
  std::string mine = root();
  ::setenv("TARVO_MACHINE_ROOT", other.c_str(), 1);
  DWORD v = 0;
  EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\R", "v", &v));
  EXPECT_EQ(RegSetValueEx(key.get(), "w", REG_DWORD, &v, 4), ERROR_KEY_DELETED);
  ::setenv("TARVO_MACHINE_ROOT", mine.c_str(), 1);
  EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\R", "v", &v));
  EXPECT_EQ(RegSetValueEx(key.get(), "w", REG_DWORD, &v, 4), ERROR_SUCCESS);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// Inside a read scope this process's own changes are read at once, every kind of change
// works (a delete opens its session as a read does), and the scope follows a change of the
// machine root. Each case reads both hives first, so the scope's snapshots are taken before
// the change.
TEST_F(RegistryTest, AReadScopeReadsWhatThisProcessChanges) {
  const std::string key = "Software\\Scope";
  // A case names the hive to look in after the change and what must be found there. For a deleted
  // value or key the expected number is 0, the value v is reset to before the read.
  struct Case {
    const char* what;
    std::function<LONG()> change;
    HKEY root;
    bool found;
    DWORD value;
  } const cases[] = {
      {"set", [&] { return RegWriteDword(HKEY_LOCAL_MACHINE, key, "v", 2); }, HKEY_LOCAL_MACHINE, true, 2},
      {"set in the user's hive", [&] { return RegWriteDword(HKEY_CURRENT_USER, key, "v", 3); }, HKEY_CURRENT_USER, true,
       3},
      {"delete the value",
       [&] {
         RegKey k;
         LONG r = k.open(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS);
         return r ? r : RegDeleteValue(k.get(), "v");
       },
       HKEY_LOCAL_MACHINE, false, 0},
      {"delete the key", [&] { return RegDeleteTree(HKEY_CURRENT_USER, key); }, HKEY_CURRENT_USER, false, 0},
      {"write all",
       [&] {
         return RegWriteAll({{HKEY_LOCAL_MACHINE, key, true, "v", REG_DWORD, {4, 0, 0, 0}}});
       },
       HKEY_LOCAL_MACHINE, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both values are put back to 1 before the scope of this round begins, since an earlier round
    // may have changed or deleted them. A read that still answers 1 after the change therefore
    // comes from an old snapshot.
    ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, key, "v", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, key, "v", 1), ERROR_SUCCESS);
    RegReadScope scope;
    DWORD v = 0;
    ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, key, "v", &v));
    ASSERT_TRUE(RegReadDword(HKEY_CURRENT_USER, key, "v", &v));
    ASSERT_EQ(c.change(), ERROR_SUCCESS);
    v = 0;
    EXPECT_EQ(RegReadDword(c.root, key, "v", &v), c.found);
    EXPECT_EQ(v, c.value);
  }
  // Another machine root is another registry, scope or not.
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, key, "v", 1), ERROR_SUCCESS);
  // The scope spans both switches of the root: the value must vanish under the other root and be
  // found again on return.
  RegReadScope scope;
  DWORD v = 0;
  ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, key, "v", &v));
  const std::string other = path("other"), mine = root();
  std::filesystem::create_directories(other);
  ::setenv("TARVO_MACHINE_ROOT", other.c_str(), 1);
  EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, key, "v", &v));
  ::setenv("TARVO_MACHINE_ROOT", mine.c_str(), 1);
  EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, key, "v", &v));
}

}  // namespace
}  // namespace plat
