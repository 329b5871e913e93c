/*
 * Converts times to catalogue dates, drive kinds to media names and long texts to ones within a
 * CP932 byte limit, with no state shared between the functions.
 */
#include "app/screens/library/catalogue/catalog_records.h"

#include "platform/base/text.h"
#include "platform/base/time.h"

namespace catalogue {

CatalogDate CatalogDate::FromUnix(std::int64_t unixSeconds) {
  return {plat::OleDateFromSystemTime(plat::LocalTimeFromUnix(unixSeconds)), kValid};
}

CatalogDate CatalogDate::FromParts(int year, int month, int day, int hour, int minute, int second) {
  // Month and day are checked before the casts, so a negative number never reaches IsValidDate as
  // a huge unsigned one.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      !plat::IsValidDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59)
    return Invalid();
  return {plat::OleDateFromSystemTime(plat::MakeSystemTime(year, month, day, hour, minute, second)), kValid};
}

std::string MediaNameOfDriveKind(int driveKind) {
  switch (driveKind) {
    // BuildDefault spells this name out itself beside the same -12, so a change here does not
    // reach it.
    case -12: return "ローカルディスク";
    case -13: return "CD-RW";
    case -14: return "リムーバブル";
    case -15: return "DVD-RAMチェンジャ";
    case -16: return "ネットワークドライブ";
    default: return "";
  }
}

std::string CutText(std::string_view utf8, std::size_t maxBytes) {
  // A CP932 text is never longer than its UTF-8 form.
  if (utf8.size() <= maxBytes) return std::string(utf8);
  std::string cp932 = plat::Utf8ToCp932(utf8);
  // "ローカルディスク" takes 24 bytes in UTF-8 but 16 in CP932, so a limit of 20 returns it untouched,
  // without a round trip through CP932; a limit of 15 leaves seven characters, 14 bytes.
  if (cp932.size() <= maxBytes) return std::string(utf8);
  return plat::Cp932ToUtf8(plat::CutCp932(cp932, maxBytes));
}

}  // namespace catalogue
