/*
 * Checks CRegValue against the registry: what each read or write returns, what it leaves in the
 * caller's buffer and what is stored afterwards. The value operations run from one table. For each
 * row the loop deletes the value, stores the row's starting value if it has one, runs the
 * operation on a fresh CRegValue and then reads the result back through a separate key, so
 * CRegValue never vouches for itself. The remaining tests cover what a table row can't hold:
 * opening and closing, the choice of root, calls without a key and the static forms on a read-only
 * key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "include/regvalue.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using Bytes = std::string;  // a value's or a buffer's raw bytes

// The path carries no root, so the same text names one key under HKEY_LOCAL_MACHINE and another
// under HKEY_CURRENT_USER.
constexpr const char* kKey = "Software\\MORVANE\\RegValueTest";

struct Stored {
  DWORD type;
  Bytes data;
  // Lets EXPECT_EQ compare type and data together: the right bytes stored under the wrong type
  // still fail.
  friend bool operator==(const Stored&, const Stored&) = default;
};

// gtest finds this by argument lookup and uses it in failure messages. Going through unsigned char
// prints byte 0xEE as 238, where a signed char would give -18.
void PrintTo(const Stored& s, std::ostream* os) {
  *os << "type " << s.type << " [";
  for (unsigned char c : s.data) *os << ' ' << int(c);
  *os << " ]";
}

class RegValueTest : public plat::testing::MachineRootTest {
 protected:
  // The variable belongs to the whole process, so a test that ended early would pass it on to the
  // base teardown and to later tests.
  void TearDown() override {
    ::unsetenv("TARVO_AS_USER");
    MachineRootTest::TearDown();
  }

  // The value as the hive holds it, read through a key of its own.
  static std::optional<Stored> Read(const char* name, HKEY root = HKEY_LOCAL_MACHINE) {
    plat::RegKey key;
    // A missing key and a missing value both give nullopt, so EXPECT_FALSE(Read(...)) doesn't tell
    // them apart.
    if (key.open(root, kKey) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    // With null data the query only reports type and size; the second query then fills a buffer of
    // exactly that size.
    if (plat::RegQueryValueEx(key.get(), name, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    Bytes data(size, '\0');
    plat::RegQueryValueEx(key.get(), name, &type, data.data(), &size);
    return Stored{type, data};
  }

  // The ASSERTs return from this helper only. The calling test runs on after a failure here,
  // though it is marked as failed.
  static void Store(const char* name, const Stored& s) {
    plat::RegKey key;
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegSetValueEx(key.get(), name, s.type, s.data.data(), DWORD(s.data.size())), ERROR_SUCCESS);
  }
};

// The low `n` bytes of `v`, lowest first, as numbers are stored: Le(5, 4) is 05 00 00 00. `n` must
// not exceed 8, or the shift would reach the width of the type.
Bytes Le(std::uint64_t v, int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 0xFF);
  return b;
}

// A 10-byte binary read uses a scratch buffer of 64 bytes: 70 stored bytes don't fit and give
// ERROR_MORE_DATA, while the 40 of kForty do.
const Bytes kSeventy(70, 'x');
// The bytes differ from one another at the start, so a 10-byte read must give exactly
// "ABCDEFGHIJ"; a block of one repeated letter would hide a wrong offset.
const Bytes kForty = [] {
  Bytes b;
  for (int i = 0; i < 40; ++i) b += char('A' + i % 26);
  return b;
}();

// One read or write through an opened CRegValue: the operation gets the caller's buffer
// (its bytes before the call) and leaves it as the call did.
struct Case {
  const char* what;
  // Stored directly with its own type, so a row can offer a read a type it doesn't expect.
  std::optional<Stored> before;  // the value before, none when missing
  Bytes buffer;                  // the caller's buffer (for numbers: their bytes)
  std::function<LONG(CRegValue&, Bytes&)> op;
  LONG result;
  Bytes bufferAfter;
  // Rows expecting ERROR_MORE_DATA repeat `before` here: a value too large for the buffer must not
  // be replaced by the default.
  std::optional<Stored> after;
};

// This and the next seven functions adapt one overload each to the signature of Case::op. All use
// the name "v", which the table loop deletes, stores and reads back.
LONG GetText(CRegValue& r, Bytes& b) { return r.GetRegistry(b.data(), DWORD(b.size()), "v"); }
LONG GetBinary(CRegValue& r, Bytes& b) {
  return r.GetRegistry(reinterpret_cast<unsigned char*>(b.data()), DWORD(b.size()), "v");
}
// The number is copied out of the buffer and back again, so bufferAfter shows whether the call
// changed it. The buffer must hold at least 4 bytes, or 8 for GetQword.
LONG GetDword(CRegValue& r, Bytes& b) {
  DWORD v;
  std::memcpy(&v, b.data(), 4);
  LONG result = r.GetRegistry(v, "v");
  std::memcpy(b.data(), &v, 4);
  return result;
}
LONG GetQword(CRegValue& r, Bytes& b) {
  LONGLONG v;
  std::memcpy(&v, b.data(), 8);
  LONG result = r.GetRegistry(v, "v");
  std::memcpy(b.data(), &v, 8);
  return result;
}
LONG SetText(CRegValue& r, Bytes& b) { return r.SetRegistry(static_cast<const char*>(b.data()), DWORD(b.size()), "v"); }
LONG SetBinary(CRegValue& r, Bytes& b) {
  return r.SetRegistry(reinterpret_cast<unsigned char*>(b.data()), DWORD(b.size()), "v");
}
// Nothing is copied back here, so for the number setters the stored value is the check that
// counts.
LONG SetDword(CRegValue& r, Bytes& b) {
  DWORD v;
  std::memcpy(&v, b.data(), 4);
  return r.SetRegistry(v, "v");
}
LONG SetQword(CRegValue& r, Bytes& b) {
  LONGLONG v;
  std::memcpy(&v, b.data(), 8);
  return r.SetRegistry(v, "v");
}

// The explicit length keeps the NUL, at which a plain literal would end. The 0xCC filler after it
// must never reach the stored text.
const Bytes kGarbage = Bytes("abc\0", 4) + Bytes(12, '\xCC');  // a 16-byte buffer holding "abc"

// kGarbage, kForty and kSeventy must stay defined above this table, since globals in one source
// file are initialised from top to bottom. Two rows traced: "hello" stored without a terminator
// and read into 8 bytes gets a NUL as its sixth byte and leaves the last two dashes alone; read
// into 5 bytes it has no room for the NUL, so the answer is ERROR_MORE_DATA. The number 0x41424344
// read as text gives "DCBA", its lowest byte coming first.
const Case kCases[] = {
    // Strings.
    {"text missing: the default is stored up to its terminator", std::nullopt, kGarbage, GetText, ERROR_SUCCESS,
     kGarbage, Stored{REG_SZ, Bytes("abc\0", 4)}},
    {"text missing, no terminator in the buffer: all of it", std::nullopt, "abcd", GetText, ERROR_SUCCESS, "abcd",
     Stored{REG_SZ, "abcd"}},
    {"text fits exactly", Stored{REG_SZ, Bytes("hello\0", 6)}, Bytes(6, '-'), GetText, ERROR_SUCCESS,
     Bytes("hello\0", 6), Stored{REG_SZ, Bytes("hello\0", 6)}},
    {"text one byte short: stored value and buffer kept", Stored{REG_SZ, Bytes("hello\0", 6)}, Bytes(5, '-'), GetText,
     ERROR_MORE_DATA, Bytes(5, '-'), Stored{REG_SZ, Bytes("hello\0", 6)}},
    {"text stored without terminator gets one", Stored{REG_SZ, "hello"}, Bytes(8, '-'), GetText, ERROR_SUCCESS,
     Bytes("hello\0--", 8), Stored{REG_SZ, "hello"}},
    {"text without terminator and no room for one", Stored{REG_SZ, "hello"}, Bytes(5, '-'), GetText, ERROR_MORE_DATA,
     Bytes(5, '-'), Stored{REG_SZ, "hello"}},
    {"empty stored text", Stored{REG_SZ, ""}, Bytes(3, '-'), GetText, ERROR_SUCCESS, Bytes("\0--", 3),
     Stored{REG_SZ, ""}},
    {"text read of another type", Stored{REG_DWORD, Le(0x41424344, 4)}, Bytes(6, '-'), GetText, ERROR_SUCCESS,
     Bytes("DCBA\0-", 6), Stored{REG_DWORD, Le(0x41424344, 4)}},
    {"text set stops at the terminator", std::nullopt, kGarbage, SetText, ERROR_SUCCESS, kGarbage,
     Stored{REG_SZ, Bytes("abc\0", 4)}},
    {"text set of a size without terminator", std::nullopt, "abc", SetText, ERROR_SUCCESS, "abc",
     Stored{REG_SZ, "abc"}},
    // Binary blocks.
    {"binary missing: the buffer is stored", std::nullopt, "\x01\x02\x03", GetBinary, ERROR_SUCCESS, "\x01\x02\x03",
     Stored{REG_BINARY, "\x01\x02\x03"}},
    {"binary fits exactly", Stored{REG_BINARY, Bytes(64, 'b')}, Bytes(64, '-'), GetBinary, ERROR_SUCCESS,
     Bytes(64, 'b'), Stored{REG_BINARY, Bytes(64, 'b')}},
    {"binary shorter than the buffer: the rest keeps the default", Stored{REG_BINARY, "\x09\x08"}, Bytes(4, '\xEE'),
     GetBinary, ERROR_SUCCESS, "\x09\x08\xEE\xEE", Stored{REG_BINARY, "\x09\x08"}},
    {"binary within the rounded scratch reads its first bytes", Stored{REG_BINARY, kForty}, Bytes(10, '-'), GetBinary,
     ERROR_SUCCESS, kForty.substr(0, 10), Stored{REG_BINARY, kForty}},
    {"binary past the rounded scratch is kept", Stored{REG_BINARY, kSeventy}, Bytes(10, '-'), GetBinary,
     ERROR_MORE_DATA, Bytes(10, '-'), Stored{REG_BINARY, kSeventy}},
    {"binary one byte past 64 is kept", Stored{REG_BINARY, Bytes(65, 'b')}, Bytes(64, '-'), GetBinary, ERROR_MORE_DATA,
     Bytes(64, '-'), Stored{REG_BINARY, Bytes(65, 'b')}},
    {"binary set", std::nullopt, Bytes("\0\x01\0", 3), SetBinary, ERROR_SUCCESS, Bytes("\0\x01\0", 3),
     Stored{REG_BINARY, Bytes("\0\x01\0", 3)}},
    // Numbers.
    {"dword missing: 5 is stored", std::nullopt, Le(5, 4), GetDword, ERROR_SUCCESS, Le(5, 4),
     Stored{REG_DWORD, Le(5, 4)}},
    {"dword read", Stored{REG_DWORD, Le(0xDEADBEEF, 4)}, Le(5, 4), GetDword, ERROR_SUCCESS, Le(0xDEADBEEF, 4),
     Stored{REG_DWORD, Le(0xDEADBEEF, 4)}},
    {"dword read of a qword is kept", Stored{REG_QWORD, Le(1ull << 40, 8)}, Le(5, 4), GetDword, ERROR_MORE_DATA,
     Le(5, 4), Stored{REG_QWORD, Le(1ull << 40, 8)}},
    {"dword set", std::nullopt, Le(0xFFFFFFFF, 4), SetDword, ERROR_SUCCESS, Le(0xFFFFFFFF, 4),
     Stored{REG_DWORD, Le(0xFFFFFFFF, 4)}},
    {"qword missing: stored as type 11", std::nullopt, Le(0x1122334455667788, 8), GetQword, ERROR_SUCCESS,
     Le(0x1122334455667788, 8), Stored{REG_QWORD, Le(0x1122334455667788, 8)}},
    {"qword read", Stored{REG_QWORD, Le(0x8000000000000001, 8)}, Le(0, 8), GetQword, ERROR_SUCCESS,
     Le(0x8000000000000001, 8), Stored{REG_QWORD, Le(0x8000000000000001, 8)}},
    {"qword read of a longer block is kept", Stored{REG_BINARY, Bytes(9, 'q')}, Le(7, 8), GetQword, ERROR_MORE_DATA,
     Le(7, 8), Stored{REG_BINARY, Bytes(9, 'q')}},
    {"qword set", std::nullopt, Le(0xFEDCBA9876543210, 8), SetQword, ERROR_SUCCESS, Le(0xFEDCBA9876543210, 8),
     Stored{REG_QWORD, Le(0xFEDCBA9876543210, 8)}},
};

TEST_F(RegValueTest, ValuesRoundTripThroughTheHive) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    {
      plat::RegKey key;
      ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
      // Removes what the previous row left. The result is ignored because the value may well not
      // exist.
      plat::RegDeleteValue(key.get(), "v");
    }
    if (c.before) Store("v", *c.before);
    CRegValue reg(kKey);
    // A failure here ends the whole test and skips the remaining rows, whereas the EXPECTs below
    // let them run.
    ASSERT_TRUE(reg.IsOpened());
    // The table is const and the operation writes into its buffer, so each row works on a copy.
    Bytes buffer = c.buffer;
    EXPECT_EQ(c.op(reg, buffer), c.result);
    EXPECT_EQ(buffer, c.bufferAfter);
    EXPECT_EQ(Read("v"), c.after);
  }
}

TEST_F(RegValueTest, OpenAndCloseKeepKeyAndPath) {
  CRegValue reg;
  EXPECT_FALSE(reg.IsOpened());
  EXPECT_STREQ(reg.GetPath(), "");
  // Closing without an open key counts as success.
  EXPECT_EQ(reg.CloseKey(), ERROR_SUCCESS);

  EXPECT_EQ(reg.OpenKey(kKey), ERROR_SUCCESS);
  EXPECT_TRUE(reg.IsOpened());
  EXPECT_NE(reg.GetKey(), nullptr);
  EXPECT_STREQ(reg.GetPath(), kKey);
  // SetRegistry takes its number by non-const reference, so a literal wouldn't compile.
  DWORD one = 1;
  EXPECT_EQ(reg.SetRegistry(one, "first"), ERROR_SUCCESS);

  EXPECT_EQ(reg.OpenKey("Software\\MORVANE\\Other"), ERROR_SUCCESS);  // closes the first
  EXPECT_STREQ(reg.GetPath(), "Software\\MORVANE\\Other");
  EXPECT_EQ(reg.SetRegistry(one, "second"), ERROR_SUCCESS);
  // Read looks only under kKey. Finding "first" but not "second" there proves that the second
  // write went to the newly opened key.
  EXPECT_TRUE(Read("first"));
  EXPECT_FALSE(Read("second"));

  EXPECT_EQ(reg.CloseKey(), ERROR_SUCCESS);
  EXPECT_FALSE(reg.IsOpened());
  EXPECT_EQ(reg.GetKey(), nullptr);
  EXPECT_STREQ(reg.GetPath(), "");
}

TEST_F(RegValueTest, RootGivenToTheConstructor) {
  CRegValue user(kKey, HKEY_CURRENT_USER);
  ASSERT_TRUE(user.IsOpened());
  DWORD v = 42;
  // The value is missing, so this read stores the default 42, and the two Reads show under which
  // root it landed.
  EXPECT_EQ(user.GetRegistry(v, "v"), ERROR_SUCCESS);
  EXPECT_EQ(Read("v", HKEY_CURRENT_USER), (Stored{REG_DWORD, Le(42, 4)}));
  EXPECT_FALSE(Read("v", HKEY_LOCAL_MACHINE));
}

// Without a key every instance operation answers ERROR_INVALID_HANDLE and writes nothing.
TEST_F(RegValueTest, InstanceOperationsWithoutKey) {
  ::setenv("TARVO_AS_USER", "1", 1);  // an ordinary user cannot open the machine key for writing
  // The constructor drops the result of OpenKey, so failure shows only in IsOpened and the empty
  // path. The explicit OpenKey below reveals the error code.
  CRegValue reg(kKey);
  EXPECT_FALSE(reg.IsOpened());
  EXPECT_STREQ(reg.GetPath(), "");
  EXPECT_EQ(reg.OpenKey(kKey), ERROR_ACCESS_DENIED);
  ::unsetenv("TARVO_AS_USER");
  // The variable is already unset here, so the missing key alone explains the errors.
  const std::function<LONG(CRegValue&, Bytes&)> ops[] = {GetText, GetBinary, GetDword, GetQword,
                                                         SetText, SetBinary, SetDword, SetQword};
  for (const auto& op : ops) {
    // Eight bytes are enough for the largest number the adapters copy.
    Bytes buffer = Le(5, 8);
    EXPECT_EQ(op(reg, buffer), ERROR_INVALID_HANDLE);
  }
  EXPECT_FALSE(Read("v"));
}

// The static forms on a key the caller opened read-only: reads work, a default cannot be
// written and the write's error is the answer.
TEST_F(RegValueTest, StaticFormsOnReadOnlyKey) {
  // Also creates the key, which the read-only open below needs to find.
  Store("present", Stored{REG_DWORD, Le(9, 4)});
  plat::RegKey key;
  ASSERT_EQ(key.open(HKEY_LOCAL_MACHINE, kKey, KEY_READ), ERROR_SUCCESS);
  DWORD v = 5;
  EXPECT_EQ(CRegValue::GetRegistry(v, key.get(), "present"), ERROR_SUCCESS);
  EXPECT_EQ(v, 9u);
  // The failed lookup falls through to writing the default, and the read-only handle refuses that.
  EXPECT_EQ(CRegValue::GetRegistry(v, key.get(), "missing"), ERROR_ACCESS_DENIED);
  char text[8] = "x";
  EXPECT_EQ(CRegValue::GetRegistry(text, sizeof text, key.get(), "missing"), ERROR_ACCESS_DENIED);
  // Size 2 counts the letter and its terminator.
  EXPECT_EQ(CRegValue::SetRegistry("x", 2, key.get(), "missing"), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(Read("missing"));
}

}  // namespace
