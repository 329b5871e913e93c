// Chip colours of the mail items: mails of one sender share a chip.
#pragma once

#include <string>
#include <vector>

namespace home {

// For each item, the index of its sender among the distinct senders (in order of first
// appearance, compared exactly) plus `offset`: the number handed to the item's SetChip.
std::vector<int> AssignMailChips(const std::vector<std::string>& senders, int offset);

// The random offset 0 ... 11, drawn from a generator seeded with the clock.
int RandomChipOffset();

}  // namespace home
