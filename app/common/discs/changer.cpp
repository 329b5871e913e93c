// The DVD-RAM changer's requests. The driver's status and folder-status answers come back
// in the output buffer: a 32-bit buffer address in the input cannot work in a 64-bit
// process.
#include <cstring>

#include "app/common/discs/disc_checks.h"

namespace {

constexpr DWORD kIoctlStatus =
    plat::devices::CtlCode(7, 0x856, plat::devices::kMethodBuffered, plat::devices::kFileReadWriteAccess);
constexpr DWORD kIoctlGetFolderStatus =
    plat::devices::CtlCode(7, 0x861, plat::devices::kMethodBuffered, plat::devices::kFileReadWriteAccess);
constexpr DWORD kIoctlSetFolderStatus =
    plat::devices::CtlCode(7, 0x860, plat::devices::kMethodBuffered, plat::devices::kFileReadWriteAccess);
// A control code is the device type << 16, the access << 14, the function << 2 and the method put
// together: for the status request 0x70000 + 0xC000 + 0x2158 + 0 = 0x7E158.
static_assert(kIoctlStatus == 0x7E158 && kIoctlGetFolderStatus == 0x7E184 && kIoctlSetFolderStatus == 0x7E180);

}  // namespace

std::unique_ptr<plat::devices::Device> MNDVDChangerOpen() { return plat::devices::OpenDevice("RamChanger"); }

void MNDVDChangerClose(std::unique_ptr<plat::devices::Device> handle) { handle.reset(); }

// Opens the device for this one request, and the unique_ptr gives it up on each return. A missing
// device and a failed request both answer -1.
int MNDVDChangerGetDrive() {
  auto changer = MNDVDChangerOpen();
  if (!changer) return -1;
  std::int32_t input[2] = {0, 0};
  std::int32_t status[284 / 4] = {};
  DWORD returned = 0;
  if (!changer->IoControl(kIoctlStatus, input, sizeof input, status, sizeof status, &returned)) return -1;
  // The drive number is the fourth 32-bit word of the answer, at byte offset 12.
  return status[3];
}

BOOL MNDVDChangerSetFolderMode(int mode) {
  auto changer = MNDVDChangerOpen();
  if (!changer) return FALSE;
  std::int32_t input[2] = {0, 0};
  std::int32_t current = 0;
  DWORD returned = 0;
  if (!changer->IoControl(kIoctlGetFolderStatus, input, sizeof input, &current, sizeof current, &returned))
    return FALSE;
  // The mode is read first so that no set request goes out when the changer is already in it.
  if (current == mode) return TRUE;
  if (mode != 0 && mode != 1) return TRUE;
  input[0] = mode;
  return changer->IoControl(kIoctlSetFolderStatus, input, sizeof input, nullptr, 0, &returned) ? TRUE : FALSE;
}
