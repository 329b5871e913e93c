// Device changes delivered to a window as WM_DEVICECHANGE, on the window's thread: a drive of
// the drive table that appears, or whose medium is inserted, sends 0x8000 (arrival); one that
// goes, or whose medium is taken out, sends 0x8004 (removal complete); each with a
// `DeviceBroadcastVolume` naming the drive. udev's block and USB events post 7 (device nodes
// changed) and look at the drive table again.
#pragma once

#include <memory>

#include "platform/base/win_types.h"
#include "platform/ui/messages.h"
#include "platform/ui/watcher_thread.h"

struct udev;
struct udev_monitor;

namespace plat::devices {

// The other platform's DEV_BROADCAST_VOLUME: the data of an arrival or removal.
struct DeviceBroadcastVolume {
  DWORD dbcv_size = sizeof(DeviceBroadcastVolume);
  DWORD dbcv_devicetype = 2;  // DBT_DEVTYP_VOLUME
  DWORD dbcv_reserved = 0;
  DWORD dbcv_unitmask = 0;  // bit n: drive 'A' + n
  WORD dbcv_flags = 0;      // DBTF_MEDIA (1): a medium came or went, the drive stays
};
constexpr UINT kDeviceArrival = 0x8000, kDeviceRemoveComplete = 0x8004, kDevNodesChanged = 7;
constexpr WORD kVolumeMedia = 1;

// What the drive table looks like for device changes: bit n of `drives` for a defined drive,
// of `media` for a drive with its medium in.
struct DriveState {
  DWORD drives = 0, media = 0;
};
DriveState ReadDriveState();

class DeviceEvents {
 public:
  // Null when neither udev nor the drive table's folder can be watched.
  static std::unique_ptr<DeviceEvents> Start(HWND target);
  // On the target's thread.
  ~DeviceEvents();

 private:
  DeviceEvents() = default;
  void Run();
  // Sends the differences from the last look at the drive table.
  void CompareDrives();

  HWND target_ = nullptr;
  DriveState last_;
  int watchFd_ = -1;
  ::udev* udev_ = nullptr;
  ::udev_monitor* monitor_ = nullptr;
  plat::ui::WatcherThread thread_;  // last: stops before the rest goes
};

}  // namespace plat::devices
