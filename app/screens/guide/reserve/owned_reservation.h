// A reservation the reservation window holds: the record with its own time blocks, and the
// calendar helpers the window's work needs on those blocks.
#pragma once

#include <memory>
#include <string>

#include "include/epg_reservation.h"
#include "platform/base/win_types.h"

namespace guide {

// One record and the blocks it points to: start and end always, the remind block while
// there is a remind time, the reserved blocks only while it is a buffer for reading. Not
// movable: held by unique_ptr.
class OwnedReservation {
 public:
  OwnedReservation();
  OwnedReservation(const OwnedReservation& other);
  OwnedReservation& operator=(const OwnedReservation&) = delete;

  EpgReservation& rec() { return rec_; }
  const EpgReservation& rec() const { return rec_; }
  EpgTimeBlock& start() { return start_; }
  EpgTimeBlock& end() { return end_; }
  const EpgTimeBlock& start() const { return start_; }
  const EpgTimeBlock& end() const { return end_; }
  bool HasRemind() const { return rec_.remind != nullptr; }
  // Sets the remind time, or none.
  void SetRemind(const EpgTimeBlock* remind);
  const EpgTimeBlock& remind() const { return remind_; }
  // A buffer for the scheduler to fill: every pointer, the remind one too, set.
  void PrepareForReading();

 private:
  EpgTimeBlock start_{}, end_{}, remind_{}, block1_{}, block2_{};
  EpgReservation rec_{};
};

using ReservationPtr = std::unique_ptr<OwnedReservation>;

// A remind block that stands for a remind time: present and not all zero (a reservation read
// back without one carries an all-zero block).
bool IsRemindSet(const EpgTimeBlock* remind);

// The copy the window keeps of a record: times as they stand (a memo's end keeps its
// display seconds, so the copy still names the stored record), milliseconds 0; the remind
// time only when the source has one; the reserved blocks and texts empty; title, channel
// name and text by the field copy rule; every number.
ReservationPtr CopyReservation(const EpgReservation& source);

// Time blocks and SYSTEMTIME (wDayOfWeek 0 = Sunday, the block's 1 = Sunday).
SYSTEMTIME ToSystemTime(const EpgTimeBlock& b);
EpgTimeBlock ToBlock(const SYSTEMTIME& st);
// -1, 0, 1: a before, equal to, after b, to the second.
int CompareBlocks(const EpgTimeBlock& a, const EpgTimeBlock& b);
// Year, month, day, hour and minute equal.
bool SameMinute(const EpgTimeBlock& a, const EpgTimeBlock& b);
bool SameMinute(const EpgTimeBlock& a, const SYSTEMTIME& b);
// The block moved by whole days, its day of the week set.
EpgTimeBlock AddDaysToBlock(const EpgTimeBlock& b, int days);

inline bool IsMemo(const EpgReservation& r) { return r.quality == kEpgQualityMemo; }
inline bool IsAutomatic(const EpgReservation& r) { return IsAutomaticReservation(r.autoMarker); }

// A repeating reservation's next occurrence at or after `now` by the step rules (weekly 7
// days, otherwise 1; Monday-Friday skips weekends, Monday-Saturday Sundays, Saturday-Sunday
// weekdays). Start, end and remind each move by the same number of days, so every block
// keeps its own date (an overnight end stays after its start). False, nothing changed, for
// a reservation that does not repeat.
bool RollForward(OwnedReservation& r, const SYSTEMTIME& now);

// The text of a CP932 field as UTF-8, and back into a field by the copy rule.
std::string FieldUtf8(const char* field, std::size_t size);
template <std::size_t N>
std::string FieldUtf8(const char (&field)[N]) {
  return FieldUtf8(field, N);
}
void SetFieldUtf8(char* field, std::size_t size, const std::string& utf8, std::size_t limit);
template <std::size_t N>
void SetFieldUtf8(char (&field)[N], const std::string& utf8, std::size_t limit = N) {
  SetFieldUtf8(field, N, utf8, limit);
}

}  // namespace guide
