/*
 * Tests the switch parser, then installation, status reports and controls, using a machine root
 * and unit folder set up by the fixture. In the status and control tests this process plays the
 * service and reports under its own pid. To imitate a service that died, a test rewrites only the
 * pid in the status file; the recorded start time stays that of this process, and the mismatch is
 * what QueryServiceStatus must notice.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/registry/registry.h"
#include "platform/service/service_control.h"
#include "platform/service/service_install.h"
#include "platform/service/service_status.h"
#include "platform/service/service_switch.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using plat::ServiceSwitch;

TEST(ServiceSwitchTest, FirstArgumentAfterDashOrSlashWithoutCase) {
  struct Case {
    std::vector<std::string> args;
    ServiceSwitch expected;
  };
  // Each row gives the arguments and the expected switch; the trace in the loop names the row that
  // failed.
  const Case cases[] = {
      {{}, ServiceSwitch::Run},
      {{"-install"}, ServiceSwitch::Install},
      {{"/INSTALL"}, ServiceSwitch::Install},
      {{"-InStAlL", "ignored"}, ServiceSwitch::Install},
      {{"install"}, ServiceSwitch::Run},  // without '-' or '/'
      {{"/remove"}, ServiceSwitch::Remove},
      {{"-Debug"}, ServiceSwitch::Debug},
      {{"-debugx"}, ServiceSwitch::Run},
      {{"-"}, ServiceSwitch::Run},
      {{"", "-install"}, ServiceSwitch::Run},  // only the first argument counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(plat::ParseServiceSwitch(c.args), c.expected);
  }
}

// Redirects the unit folder through the environment, so that installing does not write to
// "/etc/systemd/system".
class ServiceTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    units_ = path("units");
    ::setenv("TARVO_SYSTEMD_UNIT_DIR", units_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TARVO_SYSTEMD_UNIT_DIR");
    MachineRootTest::TearDown();
  }
  std::string units_;
};

TEST_F(ServiceTest, InstallWritesUnitLinkAndRecordAndRemoveDeletesThem) {
  // The space and the '%' in the path exercise the quoting: the unit must hold "100%%" inside
  // quotes, while the registry keeps the path unchanged.
  plat::ServiceConfig config{"TESTSVC", "TESTSVC", "/opt/tarvo 100%/bin/TESTSVC"};
  ASSERT_EQ(plat::InstallService(config), ERROR_SUCCESS);
  std::string unit = plat::testing::ReadFile(units_ + "/TESTSVC.service");
  EXPECT_NE(unit.find("ExecStart=\"/opt/tarvo 100%%/bin/TESTSVC\"\n"), std::string::npos) << unit;
  EXPECT_NE(unit.find("Type=notify\n"), std::string::npos);
  EXPECT_NE(unit.find("WantedBy=multi-user.target\n"), std::string::npos);
  EXPECT_NE(unit.find("Environment=\"TARVO_MACHINE_ROOT=" + root() + "\""), std::string::npos);
  // readlink() adds no terminator; the zeroed buffer and the size less one guarantee a final zero
  // byte.
  char target[512] = {};
  ASSERT_GT(::readlink((units_ + "/multi-user.target.wants/TESTSVC.service").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), units_ + "/TESTSVC.service");

  DWORD start = 0, type = 0, error = 0;
  std::string image, account;
  std::string key = "SYSTEM\\CurrentControlSet\\Services\\TESTSVC";
  EXPECT_TRUE(plat::RegReadDword(HKEY_LOCAL_MACHINE, key, "Start", &start));
  EXPECT_TRUE(plat::RegReadDword(HKEY_LOCAL_MACHINE, key, "Type", &type));
  EXPECT_TRUE(plat::RegReadDword(HKEY_LOCAL_MACHINE, key, "ErrorControl", &error));
  EXPECT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, key, "ImagePath", &image));
  EXPECT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, key, "ObjectName", &account));
  // 2 and 1 are the values of kAutoStart and kErrorNormal, which are local to service_install.cpp.
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(type, SERVICE_WIN32_OWN_PROCESS);
  EXPECT_EQ(error, 1u);
  EXPECT_EQ(image, config.imagePath);
  EXPECT_EQ(account, "LocalSystem");

  // No status was ever reported for this service, so the stop control fails and the removal does
  // not wait.
  ASSERT_EQ(plat::RemoveService("TESTSVC"), ERROR_SUCCESS);
  struct stat st;
  // lstat() is needed for the link below: stat() would fail on a dangling link too and so hide one
  // that was left behind.
  EXPECT_NE(::lstat((units_ + "/TESTSVC.service").c_str(), &st), 0);
  EXPECT_NE(::lstat((units_ + "/multi-user.target.wants/TESTSVC.service").c_str(), &st), 0);
  plat::RegKey gone;
  EXPECT_EQ(gone.open(HKEY_LOCAL_MACHINE, key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(plat::RemoveService("TESTSVC"), ERROR_SERVICE_DOES_NOT_EXIST);
}

TEST_F(ServiceTest, InstallNeedsAnAdministrator) {
  ::setenv("TARVO_AS_USER", "1", 1);
  // The registry record is the first thing InstallService writes, so a refusal there comes before
  // any unit file is made.
  EXPECT_EQ(plat::InstallService({"TESTSVC", "TESTSVC", "/bin/true"}), ERROR_ACCESS_DENIED);
}

TEST_F(ServiceTest, StatusReportsReadBackAndADeadReporterReadsAsStopped) {
  // Before the first report there is no status file, and the query returns nothing.
  EXPECT_FALSE(plat::QueryServiceStatus("TESTSVC"));
  SERVICE_STATUS s;
  s.dwCurrentState = SERVICE_START_PENDING;
  s.dwCheckPoint = 2;
  s.dwWaitHint = 1000;
  ASSERT_TRUE(plat::SetServiceStatus("TESTSVC", s));
  auto read = plat::QueryServiceStatus("TESTSVC");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pid, ::getpid());
  EXPECT_EQ(read->status.dwCurrentState, SERVICE_START_PENDING);
  EXPECT_EQ(read->status.dwCheckPoint, 2u);
  EXPECT_EQ(read->status.dwWaitHint, 1000u);
  // The same report from a process that has ended.
  std::string text = plat::testing::ReadFile(plat::ServiceStatusPath("TESTSVC"));
  std::string pid = "pid=" + std::to_string(::getpid());
  // Linux does not hand out pids this high, so /proc has no entry for it and the start time reads
  // as 0.
  text.replace(text.find(pid), pid.size(), "pid=999999999");
  plat::testing::WriteFile(plat::ServiceStatusPath("TESTSVC"), text);
  EXPECT_EQ(plat::QueryServiceStatus("TESTSVC")->status.dwCurrentState, SERVICE_STOPPED);
  // The stopped state makes ControlService return before it reaches kill().
  EXPECT_FALSE(plat::ControlService("TESTSVC", SERVICE_CONTROL_STOP));
}

// The service died without a last report and another process took its pid: neither a control
// nor the removal may signal that process.
TEST_F(ServiceTest, APidTheDeadServiceLeftIsNeverSignalled) {
  plat::ServiceConfig config{"TESTSVC", "TESTSVC", "/bin/true"};
  ASSERT_EQ(plat::InstallService(config), ERROR_SUCCESS);
  SERVICE_STATUS s;
  s.dwCurrentState = SERVICE_RUNNING;
  ASSERT_TRUE(plat::SetServiceStatus("TESTSVC", s));
  // The unrelated process holds every signal back, so one sent to it stays pending to see.
  sigset_t all;
  // Signals are blocked before the fork so that the child inherits the mask and has no moment in
  // which one could act on it. SIGKILL cannot be blocked, so the child can still be ended below.
  sigfillset(&all);
  sigset_t old;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &all, &old), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    for (;;) ::pause();
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ASSERT_GT(other, 0);
  std::string text = plat::testing::ReadFile(plat::ServiceStatusPath("TESTSVC"));
  const std::string pid = "pid=" + std::to_string(::getpid());
  // The pid now names a living process, but the "started" line still belongs to this one. A check
  // that only asked whether the pid exists would be fooled here.
  text.replace(text.find(pid), pid.size(), "pid=" + std::to_string(other));
  plat::testing::WriteFile(plat::ServiceStatusPath("TESTSVC"), text);

  EXPECT_EQ(plat::QueryServiceStatus("TESTSVC")->status.dwCurrentState, SERVICE_STOPPED);
  EXPECT_FALSE(plat::ControlService("TESTSVC", SERVICE_CONTROL_PAUSE));
  // With 0 polls the removal would not wait even if the stop control were accepted.
  EXPECT_EQ(plat::RemoveService("TESTSVC", 0), ERROR_SUCCESS);
  // kill() queues a signal before it returns: whatever was sent is pending now.
  const std::string status = plat::testing::ReadFile("/proc/" + std::to_string(other) + "/status");
  // The first field holds signals pending for the thread, the second those pending for the whole
  // process, where kill() puts them. Both are hexadecimal masks, so 0 means nothing was sent. The
  // leading newline ties the match to the start of a line.
  for (const char* field : {"\nSigPnd:\t", "\nShdPnd:\t"}) {
    const std::size_t at = status.find(field);
    ASSERT_NE(at, std::string::npos) << field;
    EXPECT_EQ(std::strtoull(status.c_str() + at + std::strlen(field), nullptr, 16), 0u) << field << " of " << status;
  }
  ::kill(other, SIGKILL);
  // Waiting for the killed child keeps it from staying behind as a zombie.
  int ended = 0;
  ::waitpid(other, &ended, 0);
}

// A machine root laid out before the status folder was the administrator's: a report in a
// folder another user can write (or made) may be forged, and is not read.
TEST_F(ServiceTest, AReportInAFolderOthersCanWriteIsNoReport) {
  SERVICE_STATUS s;
  s.dwCurrentState = SERVICE_RUNNING;
  ASSERT_TRUE(plat::SetServiceStatus("TESTSVC", s));
  const std::string folder = path("run/services");
  // The report is readable at first, so the refusal after chmod can only come from the folder's
  // mode.
  ASSERT_TRUE(plat::QueryServiceStatus("TESTSVC"));
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  EXPECT_FALSE(plat::QueryServiceStatus("TESTSVC"));
  // Interrogate sends no signal and would succeed for a running service, so false shows that the
  // report itself was rejected.
  EXPECT_FALSE(plat::ControlService("TESTSVC", SERVICE_CONTROL_INTERROGATE));
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // Only root may give a folder away. The mode is back at 0755 by now, so this checks the owner
  // alone.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(plat::QueryServiceStatus("TESTSVC"));
  }
}

TEST_F(ServiceTest, SignalsReachTheHandlerAsControls) {
  // Controls run from 1 to 5 and serve directly as indexes, hence six slots. The counters are
  // atomic because the handler's thread changes them while this one reads.
  std::atomic<int> seen[6] = {};
  std::atomic<int> total{0};
  {
    // The handler lives in an inner block: its destructor joins the thread before the counts are
    // checked.
    plat::ServiceControlHandler handler;
    ASSERT_TRUE(handler.Start([&](DWORD control) {
      if (control < 6) ++seen[control];
      ++total;
    }));
    SERVICE_STATUS s;
    // ControlService signals only a service whose report says it is alive, so this process reports
    // itself as running first.
    s.dwCurrentState = SERVICE_RUNNING;
    ASSERT_TRUE(plat::SetServiceStatus("TESTSVC", s));
    for (DWORD control : {SERVICE_CONTROL_PAUSE, SERVICE_CONTROL_CONTINUE, SERVICE_CONTROL_STOP}) {
      // Each control is awaited before the next is sent. The handler raises `total` last, so once
      // it changes, the matching `seen` slot is already up to date.
      int before = total;
      ASSERT_TRUE(plat::ControlService("TESTSVC", control));
      while (total == before) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGINT is sent directly because ControlService has no control that maps to it.
    int before = total;
    ::kill(::getpid(), SIGINT);  // Ctrl+C in "debug"
    while (total == before) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(seen[SERVICE_CONTROL_PAUSE], 1);
  EXPECT_EQ(seen[SERVICE_CONTROL_CONTINUE], 1);
  // One stop came from SIGTERM through ControlService and one from SIGINT.
  EXPECT_EQ(seen[SERVICE_CONTROL_STOP], 2);
}

}  // namespace
