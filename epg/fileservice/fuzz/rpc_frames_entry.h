// The file service's RPC frames as a fuzz entry, shared by the fuzz target and the corpus
// replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace epg::fuzz {

// Sends the bytes as they stand (length prefix, header, arguments) to a file service
// listening in the machine root (TARVO_MACHINE_ROOT; set up on the first call there) and
// reads its answer. Nothing outside the EPG data folder may change, and no file of the
// folder may hold the bytes of a file outside it.
void RpcFrame(const std::uint8_t* data, std::size_t size);

}  // namespace epg::fuzz
