// schedhost [--library FILE] [--repeat N] [--fill BYTE] [--mode N] [--power-off] COMMAND...
// A minimal host of libWakeupTarwend.so: the entries live in "TVscd/" beside this program
// (copy it elsewhere to work on another folder). The commands run in order:
//   add START MINUTES   an entry (repetition --repeat, caller bytes --fill); prints 1 or 0
//   delete START        cancels the entry starting then; prints 1 or 0
//   list                "start end repetition" per entry, in start order
//   step NOW            one step of the entries' state machines at NOW
//   shutdown NOW        whether the PC may shut down at NOW (1 or 0)
//   wait FILE           waits until FILE exists (to order the steps of two hosts)
// Times are YYYY-MM-DDTHH:MM[:SS], local. --mode is the end-phase mode the steps read;
// --power-off sets the host's power-off request word.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "include/wakeuptarwend.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/process/library.h"

namespace {

struct Library {
  decltype(&CreateScheduleClass) create;
  decltype(&SetSchedule) add;
  decltype(&CancelSchedule) cancel;
  decltype(&GetScheduleSequentially) walk;
  decltype(&DoForFunction) step;
  decltype(&IsEnoughTimeCanShutdown) canShutdown;
};

template <typename F>
bool Bind(HMODULE lib, const char* name, F* f) {
  *f = reinterpret_cast<F>(plat::GetProcAddress(lib, name));
  if (*f == nullptr) std::fprintf(stderr, "schedhost: no export %s\n", name);
  return *f != nullptr;
}

bool ParseTime(const char* text, SYSTEMTIME* st) {
  *st = {};
  return plat::ParseSystemTime(text, "%Y-%m-%dT%H:%M:%S", st) || plat::ParseSystemTime(text, "%Y-%m-%dT%H:%M", st);
}

OleDate Ole(const SYSTEMTIME& st) { return {plat::OleDateFromSystemTime(st), 0}; }

void PutTime(std::uint8_t* record, int at, const SYSTEMTIME& st) {
  const WORD fields[8] = {st.wYear,   st.wMonth, WORD(plat::DayOfWeek(st.wYear, st.wMonth, st.wDay)),
                          st.wDay,    st.wHour,  st.wMinute,
                          st.wSecond, 0};
  std::memcpy(record + at, fields, sizeof fields);
}

std::string Text(const std::uint8_t* record, int at) {
  WORD f[8];
  std::memcpy(f, record + at, sizeof f);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f[0], f[1], f[3], f[4], f[5], f[6]);
  return text;
}

int Usage() {
  std::fprintf(stderr,
               "usage: schedhost [--library FILE] [--repeat N] [--fill BYTE] [--mode N] [--power-off]\n"
               "                 (add START MINUTES | delete START | list | step NOW | shutdown NOW)...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string library = "WakeupTarwend";
  int repeat = 1, fill = 0, mode = 0;
  bool powerOff = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string o = argv[i];
    if (o == "--power-off") powerOff = true;
    else if (i + 1 >= argc) return Usage();
    else if (o == "--library") library = argv[++i];
    else if (o == "--repeat") repeat = std::atoi(argv[++i]);
    else if (o == "--fill") fill = std::atoi(argv[++i]);
    else if (o == "--mode") mode = std::atoi(argv[++i]);
    else return Usage();
  }
  if (i == argc) return Usage();

  HMODULE lib = plat::LoadLibrary(library);
  if (lib == nullptr) {
    std::fprintf(stderr, "schedhost: cannot load %s\n", library.c_str());
    return 1;
  }
  Library f{};
  if (!Bind(lib, "CreateScheduleClass", &f.create) || !Bind(lib, "SetSchedule", &f.add) ||
      !Bind(lib, "CancelSchedule", &f.cancel) || !Bind(lib, "GetScheduleSequentially", &f.walk) ||
      !Bind(lib, "DoForFunction", &f.step) || !Bind(lib, "IsEnoughTimeCanShutdown", &f.canShutdown)) {
    return 1;
  }
  std::vector<std::uint8_t> settings(kPowerOffRequestOffset + 4);
  if (powerOff) settings[kPowerOffRequestOffset] = 1;
  if (f.create(0, settings.data()) == nullptr) return 1;

  std::vector<std::uint8_t> record(kScheduleRecordSize);
  SYSTEMTIME t;
  for (; i < argc; ++i) {
    std::string c = argv[i];
    bool timed = c == "add" || c == "delete" || c == "step" || c == "shutdown";
    if (timed && (i + 1 >= argc || !ParseTime(argv[i + 1], &t))) return Usage();
    if (c == "add" && i + 2 < argc) {
      std::fill(record.begin(), record.end(), std::uint8_t(fill));
      std::memset(record.data(), 0, 4);  // kind 0
      PutTime(record.data(), 4, t);
      PutTime(record.data(), 20, plat::AddMinutes(t, std::atoi(argv[i + 2])));
      std::memcpy(record.data() + 636, &repeat, 4);
      std::printf("%d\n", f.add(record.data()));
      i += 2;
    } else if (c == "delete") {
      PutTime(record.data(), 4, t);
      std::printf("%d\n", f.cancel(record.data()));
      ++i;
    } else if (c == "list") {
      int more = 0;
      for (int got = f.walk(record.data(), 1, &more); got; got = more ? f.walk(record.data(), 2, &more) : 0) {
        std::int32_t rep;
        std::memcpy(&rep, record.data() + 636, 4);
        std::printf("%s %s %d\n", Text(record.data(), 4).c_str(), Text(record.data(), 20).c_str(), rep);
      }
    } else if (c == "step") {
      f.step(Ole(t), 0, &mode);
      ++i;
    } else if (c == "wait" && i + 1 < argc) {
      const char* file = argv[++i];
      while (!plat::fs::Exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else if (c == "shutdown") {
      std::printf("%d\n", f.canShutdown(Ole(t)));
      ++i;
    } else {
      return Usage();
    }
    std::fflush(stdout);
  }
  // The library stays loaded: it writes its entries back as the process ends.
  return 0;
}
