/*
 * Turns logind's sleep, shutdown and screen-lock signals into window messages, and takes the
 * inhibitor locks that hold logind back. Start does all its set-up on the bus before it starts the
 * thread; from then on Run drives that connection, Bus::OnMessage unpacks each signal and OnSignal
 * passes it to the window. A delay lock is a file descriptor: it is kept until the window has been
 * told, then closed to let logind go on, and taken anew once the machine wakes or a shutdown is
 * called off.
 */
#include "platform/power/system_events.h"

#include <fcntl.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/ui/window.h"

namespace plat::power {
namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";
constexpr LRESULT kQueryDeny = 0x424D5144;

// logind's Inhibit on that bus: a file descriptor of our own, or -1.
int InhibitOn(sd_bus* bus, const char* what, const char* why, const char* mode) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int fd = -1;
  if (sd_bus_call_method(bus, kLogind, kManagerPath, kManager, "Inhibit", &error, &reply, "ssss", what, "Tarvo", why,
                         mode) >= 0) {
    int received = -1;
    // The received descriptor belongs to the reply and is closed with it, so a duplicate is kept.
    // Close-on-exec matters because a child process that inherited a copy would keep the lock
    // alive after Release; the 3 keeps it clear of the standard streams.
    if (sd_bus_message_read(reply, "h", &received) >= 0) fd = ::fcntl(received, F_DUPFD_CLOEXEC, 3);
  }
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  return fd;
}

// The environment wins over asking for the session of this process (pid 0). An empty result, as
// for a process outside any session, makes Start leave out the lock and unlock signals.
std::string SessionId() {
  if (const char* id = std::getenv("XDG_SESSION_ID"); id && *id) return id;
  char* id = nullptr;
  if (sd_pid_get_session(0, &id) < 0) return "";
  std::string out = id;
  std::free(id);
  return out;
}

std::atomic<bool> gNoBusSaid{false};

// Connects to the system bus; when there is none, says so once in the process.
bool OpenSystemBus(sd_bus** bus) {
  if (sd_bus_open_system(bus) >= 0) return true;
  // exchange lets just one caller see false, so the notice is printed once even if several threads
  // fail together.
  if (!gNoBusSaid.exchange(true))
    std::fprintf(stderr,
                 "%s: no system bus: power and session events (sleep, shutdown, screen lock, keeping the machine "
                 "awake) are not available\n",
                 program_invocation_short_name);
  return false;
}

}  // namespace

// Finds out by opening a connection and closing it again, so each call reflects the present state
// and costs a connect.
bool SystemBusAvailable() {
  sd_bus* bus = nullptr;
  const bool open = OpenSystemBus(&bus);
  sd_bus_flush_close_unref(bus);
  return open;
}

void ForgetNoBusNotice() { gNoBusSaid = false; }

bool Inhibitor::Take(const char* what, const char* why, const char* mode) {
  // A lock already held is kept as it is, even if the arguments differ; changing its kind takes a
  // Release first.
  if (fd_ >= 0) return true;
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) return false;
  fd_ = InhibitOn(bus, what, why, mode);
  // The lock lives as long as its descriptor, not the connection, so the bus can be closed at
  // once.
  sd_bus_flush_close_unref(bus);
  return fd_ >= 0;
}

void Inhibitor::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// The bus of the bridge's thread; its callback is a member so that it reaches the bridge.
struct SystemEvents::Bus {
  sd_bus* bus = nullptr;
  ~Bus() { sd_bus_flush_close_unref(bus); }
  static int OnMessage(sd_bus_message* m, void* self, sd_bus_error*) {
    int flag = 0;
    const char* member = sd_bus_message_get_member(m);
    if (!member) return 0;
    // The Prepare signals carry a boolean: true before the event, false after it or when it is
    // called off. Lock and Unlock carry none, so their flag stays false.
    if (std::strncmp(member, "Prepare", 7) == 0 && sd_bus_message_read(m, "b", &flag) < 0) return 0;
    static_cast<SystemEvents*>(self)->OnSignal(member, flag != 0);
    return 0;
  }
};

std::unique_ptr<SystemEvents> SystemEvents::Start(HWND target) {
  std::unique_ptr<SystemEvents> events(new SystemEvents);
  events->target_ = target;
  events->bus_ = std::make_unique<Bus>();
  sd_bus*& bus = events->bus_->bus;
  if (!OpenSystemBus(&bus)) return nullptr;
  // Without logind's delay locks there is no one to send the events.
  events->sleepDelay_.fd_ = InhibitOn(bus, "sleep", "Stops playback before the machine sleeps", "delay");
  // The sleep lock is required, and its failure ends Start with null. The shutdown lock below is
  // not checked, so without it the bridge still runs.
  if (!events->sleepDelay_.Held()) return nullptr;
  events->shutdownDelay_.fd_ = InhibitOn(bus, "shutdown", "Ends recordings before the machine stops", "delay");
  std::uint64_t usec = 0;
  // logind reports microseconds: 5000000 becomes 5000 ms. If the property cannot be read,
  // allowanceMs_ keeps the value it had.
  if (sd_bus_get_property_trivial(bus, kLogind, kManagerPath, kManager, "InhibitDelayMaxUSec", nullptr, 't', &usec) >= 0)
    events->allowanceMs_ = int(usec / 1000);
  for (const char* member : {"PrepareForSleep", "PrepareForShutdown"})
    sd_bus_match_signal(bus, nullptr, nullptr, kManagerPath, kManager, member, &Bus::OnMessage, events.get());
  const std::string session = SessionId();
  sd_bus_message* reply = nullptr;
  const char* path = nullptr;
  if (!session.empty() && sd_bus_call_method(bus, kLogind, kManagerPath, kManager, "GetSession", nullptr, &reply, "s",
                                             session.c_str()) >= 0 &&
      sd_bus_message_read(reply, "o", &path) >= 0) {
    // `path` points into the reply, which is why the reply is released only after these matches
    // are made.
    for (const char* member : {"Lock", "Unlock"})
      sd_bus_match_signal(bus, nullptr, nullptr, path, kSession, member, &Bus::OnMessage, events.get());
  }
  sd_bus_message_unref(reply);
  // Comes last because an sd-bus connection must not be used by two threads at once.
  if (!events->thread_.Start([e = events.get()] { e->Run(); })) return nullptr;
  return events;
}

// Runs before the members are destroyed, so the thread is told to stop while the bus it uses still
// exists.
SystemEvents::~SystemEvents() { thread_.Stop(); }

void SystemEvents::Run() {
  sd_bus* bus = bus_->bus;
  while (!thread_.IsStopping()) {
    int r = sd_bus_process(bus, nullptr);
    // One call handles at most one message, and more may be queued inside the library where poll
    // cannot see them; so the loop polls only when nothing is left.
    if (r > 0) continue;
    if (r < 0) break;  // the bus went away
    // The second descriptor lets a stop request end a poll that has no time-out.
    pollfd fds[2] = {{sd_bus_get_fd(bus), short(sd_bus_get_events(bus)), 0}, {thread_.StopFd(), POLLIN, 0}};
    std::uint64_t usec = UINT64_MAX;
    sd_bus_get_timeout(bus, &usec);
    int timeout = -1;
    if (usec != UINT64_MAX) {
      timespec now;
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      const std::uint64_t nowUsec = std::uint64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
      // The bus gives an absolute monotonic time, while poll wants milliseconds from now. Rounding
      // up turns 1500 microseconds into 2 ms; rounding down would wake too early and spin until
      // the time came.
      timeout = usec > nowUsec ? int((usec - nowUsec + 999) / 1000) : 0;
    }
    if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
  }
}

// Called on the bridge's thread from within sd_bus_process, so no further signal is handled until
// it returns.
void SystemEvents::OnSignal(const std::string& member, bool flag) {
  if (thread_.IsStopping()) return;
  if (member == "Lock" || member == "Unlock") {
    PostMessage(target_, WM_WTSSESSION_CHANGE, member == "Lock" ? 7 : 8, 0);
  } else if (member == "PrepareForSleep" && flag) {
    // logind has decided: a refusal can only be noted (a recording blocks sleep beforehand).
    if (SendMessage(target_, WM_POWERBROADCAST, 0, 0) == kQueryDeny)
      std::fprintf(stderr, "%s: the machine sleeps during a recording\n", program_invocation_short_name);
    // Sent whatever the window answered to the query before it. The delay lock goes only after
    // both calls have returned, because closing it lets the machine sleep.
    SendMessage(target_, WM_POWERBROADCAST, 4, 0);
    sleepDelay_.Release();
  } else if (member == "PrepareForSleep") {
    // The earlier lock was given up to let the machine sleep; without a new one the next sleep
    // would not wait for the window.
    sleepDelay_.fd_ = InhibitOn(bus_->bus, "sleep", "Stops playback before the machine sleeps", "delay");
    PostMessage(target_, WM_POWERBROADCAST, 7, 0);
  } else if (member == "PrepareForShutdown" && flag) {
    const LRESULT mayEnd = SendMessage(target_, WM_QUERYENDSESSION, 0, 0);
    if (!mayEnd) std::fprintf(stderr, "%s: the machine stops although the program refused\n", program_invocation_short_name);
    // Passes the window's own answer back to it: a refusal arrives as FALSE. The lock is released
    // in either case.
    SendMessage(target_, WM_ENDSESSION, mayEnd ? TRUE : FALSE, 0);
    shutdownDelay_.Release();
  } else if (member == "PrepareForShutdown") {  // called off
    shutdownDelay_.fd_ = InhibitOn(bus_->bus, "shutdown", "Ends recordings before the machine stops", "delay");
  }
}

}  // namespace plat::power
