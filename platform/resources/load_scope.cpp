#include "platform/resources/load_scope.h"

#include <map>
#include <set>
#include <utility>

namespace plat::res {

namespace {

// Per thread: the open scopes, the answers they keep and the blocks waiting to go back. A
// block is kept as its address range, never as its table: a module unloaded meanwhile
// takes its table with it, and the range is checked again when it goes back.
thread_local int tScopes = 0;
thread_local std::map<std::string, bool> tResAnswers;
thread_local std::set<std::pair<std::uintptr_t, std::uintptr_t>> tPending;

}  // namespace

ImageLoadScope::ImageLoadScope() { ++tScopes; }

ImageLoadScope::~ImageLoadScope() {
  if (--tScopes > 0) return;
  tResAnswers.clear();
  const auto pending = std::move(tPending);
  tPending.clear();
  for (const auto& [low, high] : pending) detail::HandBackPagesNow(low, high);
}

namespace detail {

std::optional<bool> KeptResAnswer(const std::string& folder) {
  if (tScopes == 0) return std::nullopt;
  const auto it = tResAnswers.find(folder);
  if (it == tResAnswers.end()) return std::nullopt;
  return it->second;
}

void KeepResAnswer(const std::string& folder, bool mayHaveRes) {
  if (tScopes > 0) tResAnswers[folder] = mayHaveRes;
}

void HandBackPages(std::uintptr_t low, std::uintptr_t high) {
  if (tScopes > 0) tPending.emplace(low, high);
  else HandBackPagesNow(low, high);
}

}  // namespace detail

}  // namespace plat::res
