// Settings and folders of the EPG loader's download: the data service's address, the EPG
// data folder, the loader's own data folder, the channel table and the prefecture.
#pragma once

#include <string>

namespace epgdl {

// The loader's machine key. "MailAddress" is the user's; the service's host, its
// credential and its contact address are deployment values kept beside it.
inline constexpr const char* kLoaderKey = "SOFTWARE\\MORVANE\\MTEPGVBI";
inline constexpr const char* kMailAddressValue = "MailAddress";
inline constexpr const char* kServiceHostValue = "ServiceHost";
inline constexpr const char* kServiceCredentialValue = "ServiceCredential";
inline constexpr const char* kContactAddressValue = "ContactAddress";

inline constexpr const char* kEpgKey = "Software\\MORVANE\\Vistrum\\EPG";
inline constexpr const char* kSupplierChannelKey = "SOFTWARE\\Sorvex\\Channel\\1.0.0.0";

struct ServiceAddress {
  std::string host;
  std::string credential;  // never logged
};

ServiceAddress ReadServiceAddress();
// The mail address for the User-Agent: "MailAddress", or the service's contact address
// when that is missing or empty.
std::string ReadMailAddress();

// The three URLs of a run. Without a credential the base URL has no user information.
std::string BaseUrl(const ServiceAddress& a);
std::string DataBaseUrl(const ServiceAddress& a);
std::string IndexPageUrl(const ServiceAddress& a);

// "EPG data" with a trailing backslash when it ends in a name; "" when missing.
std::string GetEpgDataFolder();
// The roaming application-data folder + "MORVANE\MTEPGVBI\", both levels created.
std::string GetLoaderDataFolder();

// The station code of a prefecture number 1-47; 0 for any other number.
int PrefectureStationCode(unsigned prefecture);
// The code of the supplier's "PrefCode"; 0 when missing or out of range.
int ReadPrefectureStationCode();

}  // namespace epgdl
