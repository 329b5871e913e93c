/*
 * Feeds raw bytes through the condition reader and writer and aborts when a further round trip
 * changes the list.
 */
#include "app/screens/guide/reserve/fuzz/fuzz_entries.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/screens/guide/reserve/auto_conditions.h"

namespace guide::fuzz {

int AutoConditions(const std::uint8_t* d, std::size_t n) {
  // The division drops a partial last record; with fewer bytes than one record the list is empty
  // and nothing is copied.
  std::vector<EpgAutoCondition> records(n / sizeof(EpgAutoCondition));
  if (!records.empty()) std::memcpy(records.data(), d, records.size() * sizeof(EpgAutoCondition));
  const std::vector<AutoReserveCondition> once = ConditionsFromRecords(records);
  const std::vector<AutoReserveCondition> twice = ConditionsFromRecords(ConditionRecords(once));
  // Written back and read again: stable from the second round on.
  if (ConditionsFromRecords(ConditionRecords(twice)) != twice) std::abort();
  return 0;
}

}  // namespace guide::fuzz
