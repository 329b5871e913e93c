// A bus daemon of a test's own, used as the system bus (DBUS_SYSTEM_BUS_ADDRESS), with
// python-dbusmock's logind on it and this process's session "c1" (XDG_SESSION_ID).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/bus_daemon.h"

namespace plat::testing {

class LogindMock {
 public:
  ~LogindMock() {
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    sd_bus_flush_close_unref(bus_);
    if (mock_ > 0) {
      ::kill(mock_, SIGTERM);
      ::waitpid(mock_, nullptr, 0);
    }
    daemon_.Stop();
  }
  // Empty when it runs; else why not.
  std::string Start() {
    const std::string address = daemon_.Start();
    if (address.empty()) return "dbus-daemon did not start";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    ::setenv("XDG_SESSION_ID", "c1", 1);
    mock_ = ::fork();
    if (mock_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execl("/usr/bin/python3", "python3", "-m", "dbusmock", "--template", "logind", nullptr);
      ::_exit(127);
    }
    if (sd_bus_open_system(&bus_) < 0) return "no connection to the test's bus";
    // The mock is ready once it owns logind's name (bounded wait).
    for (int i = 0; i < 200; ++i) {
      if (Call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "AddSession", "ssusb", "c1", "seat0", 1000u,
               "viewer", 1))
        return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "the logind mock did not start";
  }
  template <typename... Args>
  bool Call(const char* path, const char* iface, const char* method, const char* types, Args... args) {
    sd_bus_message* reply = nullptr;
    const int r =
        sd_bus_call_method(bus_, "org.freedesktop.login1", path, iface, method, nullptr, &reply, types, args...);
    sd_bus_message_unref(reply);
    return r >= 0;
  }
  bool EmitManagerSignal(const char* name, bool flag) {
    return Call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "EmitSignal", "sssav",
                "org.freedesktop.login1.Manager", name, "b", 1, "b", int(flag));
  }
  // The inhibitors taken as "Tarvo", once they are `expected` (the mock drops a released lock
  // in its own time; bounded wait): "what mode" each.
  std::vector<std::string> Inhibitors(const std::vector<std::string>& expected) {
    std::vector<std::string> now;
    for (int i = 0; i < 100; ++i) {
      if ((now = InhibitorsNow()) == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return now;
  }
  std::vector<std::string> InhibitorsNow() {
    std::vector<std::string> out;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus_, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "ListInhibitors", nullptr, &reply, "") < 0)
      return {"(no answer)"};
    sd_bus_message_enter_container(reply, 'a', "(ssssuu)");
    const char *what, *who, *why, *mode;
    unsigned uid, pid;
    while (sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0)
      if (std::string(who) == "Tarvo") out.push_back(std::string(what) + " " + mode);
    sd_bus_message_unref(reply);
    std::sort(out.begin(), out.end());
    return out;
  }
  sd_bus* bus_ = nullptr;

 private:
  BusDaemon daemon_;
  pid_t mock_ = -1;
};

}  // namespace plat::testing
