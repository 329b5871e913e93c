// MTEPGRD: the EPG file service. "-install" and "-remove" register and unregister it,
// "-debug" runs it in the console until Ctrl+C, anything else runs it as the service.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "epg/fileservice/caller_policy.h"
#include "epg/fileservice/file_service.h"
#include "include/mtepgrd_rpc.h"
#include "platform/base/win_error.h"
#include "platform/fs/known_folders.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/service/service_control.h"
#include "platform/service/service_install.h"
#include "platform/service/service_status.h"
#include "platform/service/service_switch.h"
#include "platform/sync/event.h"

namespace {

constexpr const char* kServiceName = "MTEPGRD";

// State shared by the start-up code and the control handler (on its own thread).
std::mutex g_controlLock;
std::atomic<bool> g_running{false};
std::atomic<bool> g_paused{false};
std::atomic<bool> g_stopRequested{false};
std::atomic<DWORD> g_stopError{0};
HANDLE g_stopEvent = nullptr;
plat::LocalRpcServer* g_server = nullptr;

void RequestStop(DWORD error) {
  if (error && !g_stopError) g_stopError = error;
  g_stopRequested = true;
  if (g_stopEvent) plat::SetEvent(g_stopEvent);
}

void Report(DWORD state, DWORD exitCode = 0, DWORD checkPoint = 0, DWORD waitHint = 0) {
  SERVICE_STATUS s;
  s.dwCurrentState = state;
  bool steady = state != SERVICE_START_PENDING && state != SERVICE_STOP_PENDING && state != SERVICE_STOPPED;
  s.dwControlsAccepted = steady ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE | SERVICE_ACCEPT_SHUTDOWN : 0;
  s.dwWin32ExitCode = exitCode;
  s.dwCheckPoint = checkPoint;
  s.dwWaitHint = waitHint;
  // A service whose state nobody can learn stops.
  if (!plat::SetServiceStatus(kServiceName, s)) RequestStop(0);
}

void ControlHandler(DWORD control) {
  std::lock_guard<std::mutex> lock(g_controlLock);
  switch (control) {
    case SERVICE_CONTROL_STOP:
      Report(SERVICE_STOP_PENDING, 0, 1, 5000);
      g_running = false;
      RequestStop(0);
      return;
    case SERVICE_CONTROL_SHUTDOWN: return;
    case SERVICE_CONTROL_PAUSE:
      if (g_running && !g_paused && g_server) {
        Report(SERVICE_PAUSE_PENDING, 0, 1, 1000);
        g_paused = true;
        g_server->StopListening();  // waits for the calls in progress
      }
      break;
    case SERVICE_CONTROL_CONTINUE:
      if (g_running && g_paused && g_server) {
        Report(SERVICE_CONTINUE_PENDING, 0, 1, 1000);
        g_paused = false;
        if (!g_server->Listen(plat::LocalRpcSocketPath(kMtepgrdEndpoint))) {
          RequestStop(plat::GetLastError());
          return;
        }
      }
      break;
    default: break;
  }
  // The state the service is in now (a pause while paused stays paused).
  if (g_running) Report(g_paused ? SERVICE_PAUSED : SERVICE_RUNNING);
}

// "bootflag" = "0" as one byte, without the terminating zero, at every start.
DWORD WriteBootFlag() {
  HKEY key = nullptr;
  LONG rc = plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, plat::ServiceKeyPath(kServiceName), 0, KEY_SET_VALUE, &key);
  if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
  rc = plat::RegSetValueEx(key, "bootflag", REG_SZ, "0", 1);
  LONG closed = plat::RegCloseKey(key);
  return static_cast<DWORD>(rc != ERROR_SUCCESS ? rc : closed);
}

DWORD ServiceMain() {
  plat::ServiceControlHandler control;
  if (!control.Start(ControlHandler)) return plat::GetLastError();
  Report(SERVICE_START_PENDING, 0, 1, 5000);
  if (DWORD error = WriteBootFlag()) {
    Report(SERVICE_STOPPED, error);
    return error;
  }
  g_stopEvent = plat::CreateEvent(TRUE, FALSE);
  if (g_stopRequested) plat::SetEvent(g_stopEvent);
  Report(SERVICE_START_PENDING, 0, 2, 1000);

  epg::FileService files;
  plat::LocalRpcServer::Options options;
  options.maxCalls = 10;
  options.maxFrameBytes = kMtepgrdMaxFrame;
  plat::LocalRpcServer server(
      kMtepgrdInterface, epg::IsCallerAllowed,
      [&files](const plat::RpcCaller&, std::uint32_t procedure, std::string_view args, std::int32_t* result) {
        return files.Dispatch(procedure, args, result);
      },
      options);
  {
    std::lock_guard<std::mutex> lock(g_controlLock);
    g_running = true;
    if (!server.Listen(plat::LocalRpcSocketPath(kMtepgrdEndpoint))) {
      DWORD error = plat::GetLastError();
      g_running = false;
      plat::CloseHandle(g_stopEvent);
      Report(SERVICE_STOPPED, error);
      return error;
    }
    g_server = &server;
    Report(SERVICE_RUNNING);
  }
  plat::WaitForSingleObject(g_stopEvent, INFINITE);

  // No control may touch the server while it goes.
  control.Stop();
  server.StopListening();
  g_server = nullptr;
  plat::CloseHandle(g_stopEvent);
  g_stopEvent = nullptr;
  DWORD error = g_stopError;
  Report(SERVICE_STOPPED, error);
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetFileCreationMask(022);  // the files it writes are read by every user's main program
  std::vector<std::string> args(argv + 1, argv + argc);
  switch (plat::ParseServiceSwitch(args)) {
    case plat::ServiceSwitch::Install:
      plat::InstallService({kServiceName, kServiceName, plat::fs::GetProgramPath()});  // fails silently
      return 0;
    case plat::ServiceSwitch::Remove: plat::RemoveService(kServiceName); return 0;
    case plat::ServiceSwitch::Debug:
    case plat::ServiceSwitch::Run: {
      DWORD error = ServiceMain();
      if (error && plat::ParseServiceSwitch(args) == plat::ServiceSwitch::Debug)
        std::fprintf(stderr, "MTEPGRD: %s\n", plat::ErrorText(static_cast<LONG>(error)).c_str());
      return error <= 255 ? static_cast<int>(error) : 1;  // exit codes are one byte
    }
  }
  return 0;
}
