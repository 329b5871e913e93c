/*
 * Numbers senders through a linear search over those already seen, and draws the random shift for
 * these numbers. Senders a, b, a with offset 5 give 5, 6, 5.
 */
#include "app/screens/library/home/mail/mail_chips.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace home {

std::vector<int> AssignMailChips(const std::vector<std::string>& senders, int offset) {
  std::vector<std::string> distinct;
  std::vector<int> chips;
  for (const std::string& sender : senders) {
    auto found = std::find(distinct.begin(), distinct.end(), sender);
    // Growing the vector can invalidate the old iterator, so the one insert returns is used for
    // the subtraction.
    if (found == distinct.end()) found = distinct.insert(distinct.end(), sender);
    chips.push_back(static_cast<int>(found - distinct.begin()) + offset);
  }
  return chips;
}

int RandomChipOffset() {
  std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  return static_cast<int>(generator() % 12);
}

}  // namespace home
