// What a recording carries besides its files: when it expires, whether it was watched and
// where playback resumes. The rules here work on a recordings catalogue; the library view
// calls them at start-up, after playback and from the recordings' menu.
#pragma once

#include <cstdint>
#include <string>

#include "app/screens/library/catalogue/library_catalog.h"

namespace libactions {

// Whole days of a date (days since 1899-12-30), as the calendar counts them.
std::int64_t DayNumber(const catalogue::CatalogDate& date);
// The moment a recording with `days` of expiry expires: its start day at 23:59:59 plus the days.
catalogue::CatalogDate ExpiryMoment(const catalogue::CatalogDate& start, std::int32_t days);
bool IsExpired(const catalogue::CatalogDate& start, std::int32_t days, const catalogue::CatalogDate& now);

// The expiry dialog's numbers: the days left from today, and the expiry days that leave
// `daysFromToday` days from today.
std::int32_t RemainingDays(const catalogue::CatalogDate& start, std::int32_t days, const catalogue::CatalogDate& today);
std::int32_t ExpiryDaysFor(const catalogue::CatalogDate& start, std::int32_t daysFromToday,
                           const catalogue::CatalogDate& today);

// Where playback resumes next time: from the start once 80 % was seen. A duration the pane
// did not know (0 or less) says nothing about how much was seen: the position is kept.
double ResumeAfterPlayback(double position, double duration);
// A finished playback clears the unwatched mark; an interrupted one leaves it.
std::int32_t UnwatchedAfterPlayback(std::int32_t stored, bool finished);

struct ExpiryRun {
  int deleted = 0;
  int kept = 0;           // expired, but a file of it could not be deleted
  bool clockDoubted = false;  // nothing deleted: the clock lies far beyond the newest recording
  bool notSaved = false;      // nothing deleted: the catalogue could not be saved without them
};
// How far the clock may lie past the newest recording's start before it is doubted.
constexpr int kClockTrustDays = 366;
// Deletes expired recordings with their files: watched ones, and unwatched ones too with
// `deleteUnwatched`. The catalogue is saved without them before their files go; when it
// cannot be saved every one stays. Each recording is tried once, so one whose file stays cannot hold the
// walk. A clock set years ahead would make every recording look expired: when `now` lies more
// than kClockTrustDays past the newest recording's start nothing is deleted.
ExpiryRun DeleteExpiredRecordings(catalogue::CLibraryCatalog& recordings, const catalogue::CatalogDate& now,
                                  bool deleteUnwatched);

// The first recording whose file is `path` (with case), -1 for none.
std::int32_t FindRecordingByPath(catalogue::CLibraryCatalog& recordings, const std::string& path);
struct PlaybackMarks {
  std::int32_t key = -1;
  std::int32_t unwatched = 0;
  double resume = 0;
};
// Stores the resume position and the unwatched mark after playback of `path`; the key and
// the values stored, key -1 when no recording has that file or the update failed.
PlaybackMarks SaveResumePosition(catalogue::CLibraryCatalog& recordings, const std::string& path, double position,
                                 double duration, bool finished);

// Changes one field of a content (a mask bit of the content query: unwatched, renewal,
// expiry); false when the content is gone.
bool UpdateContentField(catalogue::CLibraryCatalog& catalog, std::int32_t key, std::uint32_t field,
                        const catalogue::CCatalogContent& values);

}  // namespace libactions
