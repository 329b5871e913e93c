/*
 * Works out when recordings expire, deletes the expired ones, and stores where playback stopped.
 * Expiry and the dialog's day counts use whole day numbers, so a recording's time of day does not
 * matter. The deletion collects keys first, checks the clock against the newest recording, then
 * deletes and saves in one go. After playback, the path is resolved to a key and the new marks are
 * written to that record.
 */
#include "app/screens/library/actions/viewing_state.h"

#include <cmath>
#include <vector>

namespace libactions {

using catalogue::CatalogDate;
using catalogue::CCatalogContent;

std::int64_t DayNumber(const CatalogDate& date) { return static_cast<std::int64_t>(std::floor(date.value)); }

// Start 1 March 22:00 with 7 days gives 8 March 23:59:59.
CatalogDate ExpiryMoment(const CatalogDate& start, std::int32_t days) {
  return {double(DayNumber(start) + days) + 86399.0 / 86400.0, CatalogDate::kValid};
}

bool IsExpired(const CatalogDate& start, std::int32_t days, const CatalogDate& now) {
  // Compared in whole seconds: the dates' fractions of a day are not exact.
  const auto seconds = [](double v) { return std::llround(v * 86400.0); };
  // Strictly less: at 23:59:59 the recording still stays, at midnight it is expired.
  return seconds(ExpiryMoment(start, days).value) < seconds(now.value);
}

std::int32_t RemainingDays(const CatalogDate& start, std::int32_t days, const CatalogDate& today) {
  return std::int32_t(DayNumber(start) + days - DayNumber(today));
}

// Inverse of RemainingDays: made 3 days ago and 10 days from today gives 13.
std::int32_t ExpiryDaysFor(const CatalogDate& start, std::int32_t daysFromToday, const CatalogDate& today) {
  return std::int32_t(DayNumber(today) - DayNumber(start) + daysFromToday);
}

double ResumeAfterPlayback(double position, double duration) {
  // Written as a negation so that a NaN duration keeps the position too.
  if (!(duration > 0)) return position;
  return position / duration * 100 >= 80 ? 0 : position;
}

std::int32_t UnwatchedAfterPlayback(std::int32_t stored, bool finished) { return stored != 0 && !finished ? 1 : 0; }

ExpiryRun DeleteExpiredRecordings(catalogue::CLibraryCatalog& recordings, const CatalogDate& now,
                                  bool deleteUnwatched) {
  ExpiryRun run;
  std::vector<std::int32_t> expired;
  double newest = -1e9;
  for (const CCatalogContent& c : recordings.Contents()) {
    if (c.genre != recordings.Type()) continue;
    // Taken before the expiry filter, so recordings that never expire also vouch for the clock.
    if (c.start.status == CatalogDate::kValid) newest = std::max(newest, c.start.value);
    if (c.expiryDays == 0 || (c.unwatched != 0 && !deleteUnwatched)) continue;
    if (IsExpired(c.start, c.expiryDays, now)) expired.push_back(c.key);
  }
  if (expired.empty()) return run;
  // A clock too far past the newest start is doubted, and nothing is deleted.
  if (now.value - newest > kClockTrustDays) {
    run.clockDoubted = true;
    return run;
  }
  // Saved before any file goes: a catalogue that cannot be saved keeps its recordings and
  // their files.
  const auto removal = recordings.RemoveAndSave([&] {
    for (std::int32_t key : expired) {
      // A failed deletion is counted and the loop goes on; each key is tried once.
      if (recordings.DeleteContent(key, true) < 0) ++run.kept;
      else ++run.deleted;
    }
  });
  if (!removal.saved) {
    // Unsaved, the deletions count as kept: 3 deleted and 1 kept become 0 and 4.
    run.kept += run.deleted;
    run.deleted = 0;
    run.notSaved = true;
  }
  return run;
}

std::int32_t FindRecordingByPath(catalogue::CLibraryCatalog& recordings, const std::string& path) {
  for (const CCatalogContent& c : recordings.Contents()) {
    if (c.genre != recordings.Type()) continue;
    catalogue::CatalogPartInfo part;
    if (recordings.GetContentPart(c.key, &part, 1) && part.partFolder + "\\" + part.fileName == path) return c.key;
  }
  return -1;
}

bool UpdateContentField(catalogue::CLibraryCatalog& catalog, std::int32_t key, std::uint32_t field,
                        const CCatalogContent& values) {
  CCatalogContent want;
  want.key = key;
  catalogue::CCatalogContentQuery& query = catalog.ContentQuery();
  // Update works on the record Find has just selected, so it must not run when Find fails.
  return query.Find(catalogue::kFieldKey, want, 1) && query.Update(field, values);
}

PlaybackMarks SaveResumePosition(catalogue::CLibraryCatalog& recordings, const std::string& path, double position,
                                 double duration, bool finished) {
  PlaybackMarks marks;
  const std::int32_t key = FindRecordingByPath(recordings, path);
  CCatalogContent stored;
  if (key < 0 || !recordings.GetContent(key, &stored, 1)) return marks;
  CCatalogContent values;
  values.resume = ResumeAfterPlayback(position, duration);
  values.unwatched = UnwatchedAfterPlayback(stored.unwatched, finished);
  if (!UpdateContentField(recordings, key, catalogue::kContentUnwatched | catalogue::kContentResume, values))
    return marks;
  // Set only after the update succeeded, so callers can tell from the key whether anything was
  // stored.
  marks.key = key;
  marks.unwatched = values.unwatched;
  marks.resume = values.resume;
  return marks;
}

}  // namespace libactions
