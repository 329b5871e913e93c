// The library's exports over the device opened when it is loaded.
#include <memory>

#include "include/qrmmethod.h"
#include "power/acpi/acpi_method.h"

namespace {

// Opened as the library is loaded and closed as it is unloaded or the process ends: a static
// object made after the device layer's state (and its driver's), so it goes before them.
std::unique_ptr<plat::devices::Device>& TheDevice() {
  static std::unique_ptr<plat::devices::Device> device = plat::devices::OpenDevice("QRMACPI");
  return device;
}

__attribute__((constructor)) void OpenAcpiDevice() { TheDevice(); }

std::int32_t Call(std::uint32_t name, const std::int32_t* argument, std::int32_t* result) {
  if (!TheDevice()) return 0;
  std::int32_t value = qrmmethod::Evaluate(*TheDevice(), name, argument);
  if (result != nullptr) *result = value;
  return 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t None_Method(std::uint32_t name, std::int32_t* result) {
  return Call(name, nullptr, result);
}

extern "C" __attribute__((visibility("default"))) std::int32_t One_Method(std::uint32_t name, std::int32_t argument,
                                                                          std::int32_t* result) {
  return Call(name, &argument, result);
}
