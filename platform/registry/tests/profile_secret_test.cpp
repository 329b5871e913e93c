/*
 * Checks the two per-user stores built on the registry: plain profile settings with defaults, and
 * sealed secrets. The tests write through the public calls and then look underneath, at raw
 * registry values and at the files in the hives folder, to pin down the stored form as well as the
 * round trip. The secret tests also damage values and the key file on purpose and expect a refusal
 * each time.
 */
#include <sys/stat.h>

#include <filesystem>

#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/registry/secrets.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat {
namespace {

using ProfileTest = plat::testing::MachineRootTest;

TEST_F(ProfileTest, ReadsTheStoredValueOrTheDefault) {
  Profile profile("MORVANE", "TarvoFenView");
  EXPECT_EQ(profile.KeyPath(), "Software\\MORVANE\\TarvoFenView");
  EXPECT_EQ(profile.GetProfileInt("Settings", "m_ReserveAutoDelete", 7), 7u);
  // The default passes through as an unsigned number, so -1 comes back as 0xFFFFFFFF.
  EXPECT_EQ(profile.GetProfileInt("Settings", "m_Neg", -1), 0xFFFFFFFFu);
  EXPECT_EQ(profile.GetProfileString("Settings", "m_FenMusicFolder", "C:\\Music"), "C:\\Music");

  // Zero and the empty string are written on purpose: both must come back as stored values and not
  // be taken for missing ones, which would give 7 and "default" below.
  ASSERT_TRUE(profile.WriteProfileInt("Settings", "m_ReserveAutoDelete", 0));
  ASSERT_TRUE(profile.WriteProfileString("Settings", "m_FenMusicFolder", "D:\\曲"));
  ASSERT_TRUE(profile.WriteProfileString("Settings", "m_Empty", ""));
  EXPECT_EQ(profile.GetProfileInt("settings", "M_RESERVEAUTODELETE", 7), 0u);
  EXPECT_EQ(profile.GetProfileString("Settings", "m_FenMusicFolder"), "D:\\曲");
  EXPECT_EQ(profile.GetProfileString("Settings", "m_Empty", "default"), "");

  // Stored where other programs and the reg tool find them, as DWORD and zero-ended string.
  DWORD v = 1;
  ASSERT_TRUE(RegReadDword(HKEY_CURRENT_USER, "Software\\MORVANE\\TarvoFenView\\Settings", "m_ReserveAutoDelete", &v));
  EXPECT_EQ(v, 0u);
  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\MORVANE\\TarvoFenView\\Settings"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueEx(key.get(), "m_FenMusicFolder", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // In UTF-8 the text takes 3 + 3 = 6 bytes, and the ending zero makes 7.
  EXPECT_EQ(size, std::string("D:\\曲").size() + 1);

  // A value of another type is not an int (nor a string): the default stands.
  EXPECT_EQ(profile.GetProfileInt("Settings", "m_FenMusicFolder", 3), 3u);
  EXPECT_EQ(profile.GetProfileString("Settings", "m_ReserveAutoDelete", "d"), "d");
}

class SecretTest : public plat::testing::MachineRootTest {
 protected:
  // Every file of the hives folder, the hive's log included.
  std::string AllHiveBytes() const {
    std::string all;
    // The walk is recursive because a user's hive lies in a folder further down.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path("hives")))
      all += plat::testing::ReadFile(entry.path().string());
    return all;
  }
};

TEST_F(SecretTest, RoundTripWithoutTheSecretInTheClear) {
  const std::string secret = "pop3-Passw0rd!";
  std::string read;
  // Nothing has been stored yet, so the read must fail and not return an empty secret.
  EXPECT_FALSE(ReadSecret("Software\\MORVANE\\TarvoFenView\\Settings", "m_FenMail_Password", &read));
  ASSERT_TRUE(WriteSecret("Software\\MORVANE\\TarvoFenView\\Settings", "m_FenMail_Password", secret));
  // Subkey and value name are given in another case than they were written in, and must still
  // match.
  ASSERT_TRUE(ReadSecret("software\\morvane\\tarvofenview\\settings", "M_FENMAIL_PASSWORD", &read));
  EXPECT_EQ(read, secret);
  EXPECT_EQ(AllHiveBytes().find(secret), std::string::npos);

  // Sealing twice gives different bytes (a fresh nonce each time).
  std::vector<BYTE> first, second;
  DWORD type = 0;
  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\MORVANE\\TarvoFenView\\Settings"), ERROR_SUCCESS);
  std::string name;
  // Index 0 is the sealed value, since it is the only one in this subkey.
  ASSERT_EQ(RegEnumValue(key.get(), 0, &name, &type, &first), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  ASSERT_TRUE(WriteSecret("Software\\MORVANE\\TarvoFenView\\Settings", "m_FenMail_Password", secret));
  ASSERT_EQ(RegEnumValue(key.get(), 0, &name, &type, &second), ERROR_SUCCESS);
  EXPECT_NE(first, second);

  // An empty secret still has a nonce and a tag, 40 bytes in all, which is exactly the least that
  // ReadSecret accepts.
  ASSERT_TRUE(WriteSecret("Software\\S", "empty", ""));
  ASSERT_TRUE(ReadSecret("Software\\S", "empty", &read));
  EXPECT_EQ(read, "");
}

TEST_F(SecretTest, TheKeyIsPrivateAndAlteredValuesAreRefused) {
  ASSERT_TRUE(WriteSecret("Software\\S", "code", "1234"));
  std::string keyFile;
  // The file is found by its extension because its name depends on the user running the test.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path("hives")))
    if (entry.path().extension() == ".key") keyFile = entry.path().string();
  ASSERT_FALSE(keyFile.empty());
  struct stat st {};
  ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  std::string read;
  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\S", KEY_ALL_ACCESS), ERROR_SUCCESS);
  std::vector<BYTE> sealed;
  std::string name;
  DWORD type = 0;
  ASSERT_EQ(RegEnumValue(key.get(), 0, &name, &type, &sealed), ERROR_SUCCESS);
  // One flipped bit in the last sealed byte is enough for the tag check to fail.
  sealed.back() ^= 1;
  ASSERT_EQ(RegSetValueEx(key.get(), "code", REG_BINARY, sealed.data(), static_cast<DWORD>(sealed.size())),
            ERROR_SUCCESS);
  EXPECT_FALSE(ReadSecret("Software\\S", "code", &read));
  // This value is refused for its type, before any unsealing is tried.
  ASSERT_EQ(RegSetValueEx(key.get(), "plain", REG_SZ, "1234", 5), ERROR_SUCCESS);
  EXPECT_FALSE(ReadSecret("Software\\S", "plain", &read));

  // Without its key a secret cannot be read, and a damaged key is never replaced.
  ASSERT_TRUE(WriteSecret("Software\\S", "code", "1234"));
  // Five bytes are not a whole key, so ReadKeyFile refuses them. The file still exists, so LoadKey
  // does not make a new one even when writing.
  plat::testing::WriteFile(keyFile, "short");
  EXPECT_FALSE(ReadSecret("Software\\S", "code", &read));
  EXPECT_FALSE(WriteSecret("Software\\S", "other", "x"));
  EXPECT_EQ(plat::testing::ReadFile(keyFile), "short");
  std::filesystem::remove(keyFile);
  // With the file gone, reading must fail too: ReadSecret never asks for a key to be created.
  EXPECT_FALSE(ReadSecret("Software\\S", "code", &read));
}

}  // namespace
}  // namespace plat
