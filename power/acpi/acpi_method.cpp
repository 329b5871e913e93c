/*
 * Builds little-endian requests for the ACPI device and digs an integer out of its answer.
 * Evaluate sends what BuildRequest made and passes on only as much of the answer as the device
 * reported; FirstResult leaves the bounds checks to GetAcpiResult. A refused call, a malformed
 * answer and a returned zero all come out as 0, so a caller cannot tell them apart.
 */
#include "power/acpi/acpi_method.h"

#include <algorithm>
#include <cstring>

namespace qrmmethod {
namespace {

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::size_t kHeader = 12;  // signature, length, count

}  // namespace

std::uint32_t PackName(const char name[4]) {
  std::uint8_t b[4];
  std::memcpy(b, name, 4);
  return Get32(b);
}

std::vector<std::uint8_t> BuildRequest(std::uint32_t name, const std::int32_t* argument) {
  std::vector<std::uint8_t> bytes(argument ? 28 : 20, 0);
  Put32(&bytes[0], argument ? 2 : 1);
  Put32(&bytes[4], name);
  if (argument) {
    Put32(&bytes[8], 1);
    Put32(&bytes[12], 8);
    Put32(&bytes[16], 20);
    // The argument block: type 0 (integer), length 4, the value.
    Put32(&bytes[20], 4u << 16);
    Put32(&bytes[24], std::uint32_t(*argument));
  }
  return bytes;
}

std::size_t GetAcpiResult(const std::uint8_t* answer, std::size_t size, std::uint32_t index, std::uint8_t* out,
                          std::size_t room) {
  if (size < kHeader || index >= Get32(answer + 8)) return 0;
  std::size_t at = kHeader;
  for (std::uint32_t i = 0;; ++i) {
    // `at` never passes `size`, so this subtraction cannot wrap.
    if (size - at < 4) return 0;
    // Data shorter than four bytes still takes four: length 1 gives 8 bytes in all, length 101
    // gives 105.
    std::size_t whole = 4 + std::max<std::size_t>(4, Get16(answer + at + 2));
    if (whole > size - at) return 0;
    if (i == index) {
      if (whole > room) return 0;
      std::memcpy(out, answer + at, whole);
      return whole;
    }
    at += whole;
  }
}

std::int32_t FirstResult(const std::uint8_t* answer, std::size_t size) {
  std::uint8_t argument[kArgumentRoom];
  if (GetAcpiResult(answer, size, 0, argument, sizeof argument) == 0) return 0;
  // Skips the type and length; a copied argument has at least 8 bytes, so four data bytes are
  // there.
  return std::int32_t(Get32(argument + 4));
}

std::int32_t Evaluate(plat::devices::Device& device, std::uint32_t name, const std::int32_t* argument) {
  std::vector<std::uint8_t> request = BuildRequest(name, argument);
  std::uint8_t answer[kAnswerRoom] = {};
  DWORD returned = 0;
  if (!device.IoControl(kEvaluateCode, request.data(), request.size(), answer, sizeof answer, &returned)) return 0;
  return FirstResult(answer, std::min<std::size_t>(returned, sizeof answer));
}

}  // namespace qrmmethod
