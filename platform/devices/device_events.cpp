/*
 * A background thread waits on an inotify watch over the machine hive's folder and on udev's block
 * and USB events, and reads the drive table again after either one fires. Each fresh reading is
 * compared with the last one, and the differences go to the target window as removals and
 * arrivals. Start takes the first reading before the thread runs, so drives already there are not
 * announced. One of the two sources may be missing, but not both.
 */
#include "platform/devices/device_events.h"

#include <libudev.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "platform/fs/drives.h"
#include "platform/registry/registry.h"
#include "platform/ui/window.h"

namespace plat::devices {

DriveState ReadDriveState() {
  // Another process's change is what the watcher is told of: not the table kept for a second.
  plat::fs::ForgetDriveTable();
  DriveState state;
  state.drives = plat::fs::GetLogicalDrives();
  // A media bit is set only beside its drive bit: with A and C defined and a medium only in C,
  // drives is 0x5 and media 0x4.
  for (int n = 0; n < 26; ++n)
    if (state.drives & (1u << n))
      if (auto drive = plat::fs::GetDrive(char('A' + n)); drive && drive->mediaPresent) state.media |= 1u << n;
  return state;
}

std::unique_ptr<DeviceEvents> DeviceEvents::Start(HWND target) {
  std::unique_ptr<DeviceEvents> events(new DeviceEvents);
  events->target_ = target;
  events->last_ = ReadDriveState();
  // The drive table lives in the machine hive: any write there may change it.
  const std::string hive = plat::RegHiveFile(HKEY_LOCAL_MACHINE);
  // Watching the folder rather than the file also catches a hive replaced by a rename, which
  // arrives as IN_MOVED_TO.
  const std::string folder = hive.substr(0, hive.rfind('/'));
  events->watchFd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (events->watchFd_ >= 0 &&
      ::inotify_add_watch(events->watchFd_, folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE) < 0) {
    ::close(events->watchFd_);
    events->watchFd_ = -1;
  }
  if ((events->udev_ = udev_new())) {
    events->monitor_ = udev_monitor_new_from_netlink(events->udev_, "udev");
    if (events->monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(events->monitor_, "block", nullptr) < 0 ||
                             udev_monitor_filter_add_match_subsystem_devtype(events->monitor_, "usb", nullptr) < 0 ||
                             udev_monitor_enable_receiving(events->monitor_) < 0))
      events->monitor_ = udev_monitor_unref(events->monitor_);
  }
  if (events->watchFd_ < 0 && !events->monitor_) return nullptr;
  if (!events->thread_.Start([e = events.get()] { e->Run(); })) return nullptr;
  return events;
}

DeviceEvents::~DeviceEvents() {
  thread_.Stop();
  if (watchFd_ >= 0) ::close(watchFd_);
  udev_monitor_unref(monitor_);
  udev_unref(udev_);
}

void DeviceEvents::Run() {
  // poll skips a negative descriptor, so a missing source needs no case of its own. The stop
  // descriptor ends the otherwise endless wait.
  pollfd fds[3] = {{thread_.StopFd(), POLLIN, 0}, {watchFd_, POLLIN, 0}, {monitor_ ? udev_monitor_get_fd(monitor_) : -1, POLLIN, 0}};
  while (!thread_.IsStopping() && ::poll(fds, 3, -1) >= 0) {
    if (thread_.IsStopping()) break;
    if (fds[1].revents & POLLIN) {
      // A write of the hive is seen as it begins: read the table once the writes have settled.
      char buffer[4096];
      pollfd watch = {watchFd_, POLLIN, 0};
      // The inner loop drains the non-blocking descriptor; the outer one ends after 100 ms without
      // a new event, so a burst of writes leads to one comparison.
      do {
        while (::read(watchFd_, buffer, sizeof buffer) > 0) {
        }
      } while (!thread_.IsStopping() && ::poll(&watch, 1, 100) > 0);
      CompareDrives();
    }
    if (fds[2].revents & POLLIN) {
      if (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        PostMessage(target_, WM_DEVICECHANGE, kDevNodesChanged, 0);
        CompareDrives();
      }
    }
  }
}

void DeviceEvents::CompareDrives() {
  const DriveState now = ReadDriveState();
  auto send = [this](UINT event, DWORD units, WORD flags) {
    if (!units) return;
    DeviceBroadcastVolume volume;
    volume.dbcv_unitmask = units;
    volume.dbcv_flags = flags;
    // Sent, so that the data lives while the window reads it.
    SendMessage(target_, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
  };
  // Medium changes count only for drives present in both readings, so a drive that goes with its
  // medium sends one removal, not two. From drives 0x5 to 0xC, kept is 0x4: A is removed, D
  // arrives, and only C can report a medium.
  const DWORD kept = now.drives & last_.drives;
  send(kDeviceRemoveComplete, last_.drives & ~now.drives, 0);
  send(kDeviceRemoveComplete, kept & last_.media & ~now.media, kVolumeMedia);
  send(kDeviceArrival, now.drives & ~last_.drives, 0);
  send(kDeviceArrival, kept & now.media & ~last_.media, kVolumeMedia);
  last_ = now;
}

}  // namespace plat::devices
