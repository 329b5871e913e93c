/*
 * Seals secrets with libsodium's secretbox and stores the result as one binary registry value, so
 * the hive is never handed the plain text. Both directions get the key through LoadKey, which
 * reads it from a file in the user's folder on each call and caches nothing in between. Only
 * writing may create that key; reading without it fails.
 */
#include "platform/registry/secrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/base/machine_root.h"
#include "platform/registry/registry.h"
#include "platform/registry/user_folder.h"

namespace plat {

namespace {

using SealKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// "" when the user's folder cannot be trusted.
std::string KeyFilePath(bool create) {
  std::optional<std::string> folder = hive::UserFolder(create);
  if (!folder) return {};
  std::string user = CurrentUserName();
  // A slash would split the file name into path parts, so a user "a/b" gets "a_b.key".
  for (char& c : user)
    if (c == '/') c = '_';
  return *folder + "/" + user + ".key";
}

bool ReadKeyFile(const std::string& path, SealKey* key) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  // The checks run on the open descriptor, so they describe the very file that is read. A size
  // other than that of a whole key, or a short read, counts as failure.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(key->size()) &&
            ::read(fd, key->data(), key->size()) == static_cast<ssize_t>(key->size());
  ::close(fd);
  return ok;
}

// A new key is written whole to a private temporary file and then linked into place, so
// that two processes making it at once agree on one key and nobody reads half of one.
bool CreateKeyFile(const std::string& path) {
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  SealKey key;
  crypto_secretbox_keygen(key.data());
  bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  sodium_memzero(key.data(), key.size());
  ::close(fd);
  // Unlike rename, link never replaces an existing file. EEXIST means another process linked its
  // key first, which counts as success: LoadKey then reads that key from the path.
  if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
  ::unlink(temp.c_str());
  return ok;
}

bool LoadKey(bool create, SealKey* key) {
  if (sodium_init() < 0) return false;
  std::string path = KeyFilePath(create);
  if (path.empty()) return false;
  if (ReadKeyFile(path, key)) return true;
  // An unreadable or damaged key is never replaced: the secrets sealed with it would be lost.
  if (!create || ::access(path.c_str(), F_OK) == 0) return false;
  return CreateKeyFile(path) && ReadKeyFile(path, key);
}

}  // namespace

bool WriteSecret(std::string_view subKey, std::string_view name, std::string_view secret) {
  SealKey key;
  if (!LoadKey(true, &key)) return false;
  // Stored as nonce, then the sealed text with its authentication tag.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  // The output is the 16-byte tag followed by as many bytes as the secret has, so a 14-byte secret
  // fills 24 + 16 + 14 = 54 bytes.
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), sealed.data(),
                        key.data());
  sodium_memzero(key.data(), key.size());
  RegKey regKey;
  if (regKey.create(HKEY_CURRENT_USER, subKey, KEY_SET_VALUE) != ERROR_SUCCESS) return false;
  return RegSetValueEx(regKey.get(), name, REG_BINARY, sealed.data(), static_cast<DWORD>(sealed.size())) ==
         ERROR_SUCCESS;
}

bool ReadSecret(std::string_view subKey, std::string_view name, std::string* secret) {
  RegKey regKey;
  if (regKey.open(HKEY_CURRENT_USER, subKey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return false;
  DWORD type = REG_NONE, size = 0;
  // The first query fetches only type and size. The value must hold at least 24 + 16 = 40 bytes,
  // the size of a sealed empty secret, or the length of `plain` below would wrap around.
  if (RegQueryValueEx(regKey.get(), name, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY ||
      size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return false;
  std::vector<unsigned char> sealed(size);
  if (RegQueryValueEx(regKey.get(), name, &type, sealed.data(), &size) != ERROR_SUCCESS || size != sealed.size())
    return false;
  SealKey key;
  if (!LoadKey(false, &key)) return false;
  std::string plain(size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                       sealed.data() + crypto_secretbox_NONCEBYTES, size - crypto_secretbox_NONCEBYTES,
                                       sealed.data(), key.data()) == 0;
  sodium_memzero(key.data(), key.size());
  // The caller's string changes only after the tag has been verified.
  if (ok) *secret = std::move(plain);
  return ok;
}

}  // namespace plat
