// Requests to the ACPI device and the parsing of its answers.
//
// A request is 20 bytes: kind (1 without, 2 with an argument), method name, argument count,
// argument block size, and where the block is. The other platform put a 32-bit address of
// the caller's memory there; here the 8-byte argument block travels right after the 20
// bytes in the same input buffer, and the last field holds its offset in that buffer (20).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/devices/devices.h"

namespace qrmmethod {

inline constexpr DWORD kEvaluateCode = 0x222404;
inline constexpr std::size_t kAnswerRoom = 768;
inline constexpr std::size_t kArgumentRoom = 100;

std::uint32_t PackName(const char name[4]);

// The input bytes: 20 without an argument, 28 with one.
std::vector<std::uint8_t> BuildRequest(std::uint32_t name, const std::int32_t* argument);

// The argument `index` of an answer of `size` bytes (signature, length, count, then the
// arguments of 4 + max(4, length) bytes each), copied whole into `out` when it fits in
// `room`; its size, or 0 when there is none, it lies beyond the answer, or it does not fit.
std::size_t GetAcpiResult(const std::uint8_t* answer, std::size_t size, std::uint32_t index, std::uint8_t* out,
                          std::size_t room);

// The first returned argument's first four data bytes, or 0.
std::int32_t FirstResult(const std::uint8_t* answer, std::size_t size);

// Evaluates the method on an open device: the integer it returned, or 0.
std::int32_t Evaluate(plat::devices::Device& device, std::uint32_t name, const std::int32_t* argument);

}  // namespace qrmmethod
