/*
 * Checks the request bytes, the parser, a round trip through a file-backed device, and the exports
 * when no device was opened. The parser tests feed crafted answers in directly; the device test
 * writes one under the machine root and reads back the log of what was sent.
 */
#include "power/acpi/acpi_method.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/qrmmethod.h"
#include "platform/process/library.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// An answer: signature, length, count, then (type, length, data) arguments.
Bytes Answer(std::uint32_t count, const std::vector<Bytes>& arguments) {
  Bytes b;
  Put(b, 0x426F6541, 4);
  // The length field can stay 0, since the parser reads only the count and relies on the size it
  // is given.
  Put(b, 0, 4);
  Put(b, count, 4);
  for (const Bytes& data : arguments) {
    Put(b, 0, 2);
    Put(b, std::uint32_t(data.size()), 2);
    b.insert(b.end(), data.begin(), data.end());
    // Pads short data the way the parser steps over it; without this a following argument would be
    // read from the wrong offset.
    if (data.size() < 4) b.resize(b.size() + 4 - data.size());
  }
  return b;
}
Bytes Int(std::uint32_t v) {
  Bytes b;
  Put(b, v, 4);
  return b;
}

TEST(AcpiRequest, BytesFromAsciiName) {
  std::uint32_t name = qrmmethod::PackName("_PTS");
  // The first letter lands in the lowest byte ('_' is 5F, 'S' is 53), so the number reads
  // backwards while the request keeps the name's order.
  EXPECT_EQ(name, 0x5354505Fu);
  EXPECT_EQ(qrmmethod::BuildRequest(name, nullptr),
            (Bytes{1, 0, 0, 0, '_', 'P', 'T', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  std::int32_t arg = 0x01020304;
  EXPECT_EQ(qrmmethod::BuildRequest(name, &arg),
            (Bytes{2, 0, 0, 0, '_', 'P', 'T', 'S', 1, 0, 0, 0, 8, 0, 0, 0, 20, 0, 0, 0, 0, 0, 4, 0, 4, 3, 2, 1}));
}

TEST(AcpiAnswer, ParserOnCraftedBuffers) {
  // With its 4-byte head this makes 105 bytes, over the 100 FirstResult has room for, though the
  // answer itself is complete.
  Bytes big(101, 0x11);
  struct Case {
    const char* what;
    Bytes answer;
    // The size the device would report, kept apart from the buffer so a case can cut an answer
    // short: `one` has 20 bytes, and 19 leave 7 for an argument that needs 8.
    std::size_t returned;
    std::int32_t result;
  };
  const Bytes one = Answer(1, {Int(0x1234)});
  const Bytes two = Answer(2, {Bytes{7}, Int(0x55)});
  const Case cases[] = {
      {"no argument", Answer(0, {}), 12, 0},
      {"one integer", one, one.size(), 0x1234},
      {"short data still takes four bytes", Answer(1, {Bytes{9}}), 20, 9},
      {"argument over 100 bytes", Answer(1, {big}), 12 + 4 + 101, 0},
      {"count beyond the data", Answer(3, {Int(5)}), 20, 5},
      {"first of two", two, two.size(), 7},
      {"answer cut inside the argument", one, one.size() - 1, 0},
      {"answer shorter than its header", one, 11, 0},
      {"nothing returned", one, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qrmmethod::FirstResult(c.answer.data(), c.returned), c.result) << c.what;
  std::uint8_t out[100];
  // The first argument fills bytes 12 to 19, so the second starts at 20 and ends with the answer
  // at 28.
  EXPECT_EQ(qrmmethod::GetAcpiResult(two.data(), two.size(), 1, out, sizeof out), 8u);
  EXPECT_EQ(out[4], 0x55);
  EXPECT_EQ(qrmmethod::GetAcpiResult(two.data(), two.size(), 2, out, sizeof out), 0u);
  const Bytes lying = Answer(3, {Int(5)});  // says three, holds one
  // Index 1 passes the count check here and is stopped only because no bytes are left after the
  // first argument.
  EXPECT_EQ(qrmmethod::GetAcpiResult(lying.data(), lying.size(), 1, out, sizeof out), 0u);
}

class AcpiDeviceTest : public plat::testing::MachineRootTest {};

TEST_F(AcpiDeviceTest, EvaluateThroughTheStandIn) {
  plat::testing::WriteFile(path("devices/QRMACPI"), "");
  std::unique_ptr<plat::devices::Device> device = plat::devices::OpenDevice("QRMACPI");
  ASSERT_TRUE(device);
  // Refused (no answer file): 0.
  EXPECT_EQ(qrmmethod::Evaluate(*device, qrmmethod::PackName("_PTS"), nullptr), 0);
  Bytes answer = Answer(1, {Int(42)});
  plat::testing::WriteFile(path("devices/QRMACPI.answer"), std::string(answer.begin(), answer.end()));
  std::int32_t arg = 3;
  EXPECT_EQ(qrmmethod::Evaluate(*device, qrmmethod::PackName("_PTS"), &arg), 42);
  // The refused request is logged too: the control code, then the input bytes in hex, 20 for the
  // first call and 28 for the second, which ends in the argument 3.
  EXPECT_EQ(plat::testing::ReadFile(path("devices/QRMACPI.log")),
            "00222404 010000005F505453000000000000000000000000\n"
            "00222404 020000005F5054530100000008000000140000000000040003000000\n");
}

// The export opened the device when the library was loaded, before the test's machine
// root existed: it answers 0 and leaves the result alone.
TEST(AcpiExport, MissingDeviceLeavesResult) {
  std::int32_t result = -7;
  EXPECT_EQ(None_Method(qrmmethod::PackName("_PTS"), &result), 0);
  EXPECT_EQ(One_Method(qrmmethod::PackName("_PTS"), 1, &result), 0);
  EXPECT_EQ(result, -7);
}

}  // namespace
