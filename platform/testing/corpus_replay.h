// Replays a committed fuzz corpus through a fuzz target's entry in the ordinary tests, so
// every input the fuzzers kept (crash regressions among them) runs under the test build's
// sanitizers without libFuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat::testing {

using FuzzEntry = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Feeds every file of `folder` to `entry`, in name order; the number of files fed (a
// missing folder fails the test and feeds none).
int ReplayCorpus(const std::string& folder, const FuzzEntry& entry);

}  // namespace plat::testing
