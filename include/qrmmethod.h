// libQRMMETHOD.so: evaluates a named ACPI method of the firmware, with no argument or one
// integer argument, through the ACPI device "\\.\QRMACPI" (opened when the library loads).
//
//   Ordinal 1  None_Method   (_None_Method@8 on the other platform)
//   Ordinal 2  One_Method    (_One_Method@12)
//
// The method name is the four ASCII characters packed into 32 bits, the first in the
// lowest byte. Both answer 1 when the device is open (the result is then always written:
// the method's integer, or 0 when the call failed or returned nothing usable) and 0 when
// it is not (the result is left untouched).
#pragma once

#include <cstdint>

extern "C" {

std::int32_t None_Method(std::uint32_t name, std::int32_t* result);
std::int32_t One_Method(std::uint32_t name, std::int32_t argument, std::int32_t* result);

}  // extern "C"
