/*
 * Reads the loader's registry settings under HKEY_LOCAL_MACHINE and turns them into the strings
 * and codes a download run needs. A string that cannot be read comes back empty and a prefecture
 * code as 0, so callers test the value instead of an error code. The URL builders take a
 * ServiceAddress that was read beforehand, which lets one registry read serve all three; only the
 * base and data URLs carry the credential, percent-encoded.
 */
#include "epg/loader/download/download_settings.h"

#include <cctype>
#include <cstdint>
#include <iterator>

#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/registry/registry.h"

namespace epgdl {

namespace {

std::string ReadString(const char* key, const char* name) {
  std::string value;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, key, name, &value)) return {};
  return value;
}

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// The user information of a URL: everything but unreserved characters percent-encoded.
std::string UserInfo(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep isalnum defined above 0x7F and c >> 4 within 0 to 15. A colon is encoded
  // too: "a:b" becomes "a%3Ab" and stays one user name instead of splitting into user and
  // password.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The data service's station set of each prefecture, 1 to 47.
constexpr std::uint16_t kPrefectureCodes[] = {106, 226, 227, 219, 229, 211, 221, 7,   7,   7,   7,   7,
                                              7,   7,   222, 439, 474, 438, 333, 310, 404, 418, 404, 404,
                                              505, 505, 505, 505, 505, 505, 633, 634, 708, 611, 623, 733,
                                              708, 716, 732, 808, 808, 829, 828, 876, 836, 822, 840};
// PrefectureStationCode checks its argument against a literal 47, so a shorter table would be read
// past its end.
static_assert(std::size(kPrefectureCodes) == 47);

}  // namespace

ServiceAddress ReadServiceAddress() {
  return {ReadString(kLoaderKey, kServiceHostValue), ReadString(kLoaderKey, kServiceCredentialValue)};
}

std::string ReadMailAddress() {
  std::string mail = ReadString(kLoaderKey, kMailAddressValue);
  if (mail.size() > 259) mail.resize(259);
  return mail.empty() ? ReadString(kLoaderKey, kContactAddressValue) : mail;
}

std::string BaseUrl(const ServiceAddress& a) {
  return "http://" + (a.credential.empty() ? "" : UserInfo(a.credential) + "@") + a.host + "/";
}
std::string DataBaseUrl(const ServiceAddress& a) { return BaseUrl(a) + "data/"; }
std::string IndexPageUrl(const ServiceAddress& a) { return "http://" + a.host + "/index.html"; }

std::string GetEpgDataFolder() { return WithBackslash(ReadString(kEpgKey, "EPG data")); }

std::string GetLoaderDataFolder() {
  const std::string company =
      WithBackslash(plat::fs::GetKnownFolder(plat::fs::KnownFolder::RoamingAppData)) + "MORVANE";
  const std::string folder = company + "\\MTEPGVBI";
  // The parent comes first, so that the second folder has a place to be created in.
  if (!plat::fs::IsDirectory(company)) plat::fs::CreateDirectory(company);
  if (!plat::fs::IsDirectory(folder)) plat::fs::CreateDirectory(folder);
  return folder + "\\";
}

int PrefectureStationCode(unsigned prefecture) {
  // Prefecture 13 reads index 12, which holds 7.
  return prefecture >= 1 && prefecture <= 47 ? kPrefectureCodes[prefecture - 1] : 0;
}

int ReadPrefectureStationCode() {
  DWORD prefecture = 0;
  if (!plat::RegReadDword(HKEY_LOCAL_MACHINE, kSupplierChannelKey, "PrefCode", &prefecture)) return 0;
  return PrefectureStationCode(prefecture);
}

}  // namespace epgdl
