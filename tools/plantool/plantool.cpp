// plantool: lists, adds and deletes the reservations and automatic-reservation conditions
// that the scheduler (libEpgPlanLink.so) keeps under the machine root.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/epgplanlink.h"
#include "platform/base/text.h"
#include "platform/base/time.h"

namespace {

// Turns one command line into calls on the scheduler library and prints tab-separated rows. main
// picks a handler, which parses its arguments into fixed records; texts are UTF-8 on the terminal
// and CP932 in the records. Reservations are added and deleted one at a time, while conditions are
// read as a set, changed in memory and sent back whole. Handlers return the exit code: 0 done, 1
// refused or not found, 2 bad command. List walks the tuners in this array's order.
const int kTunerIds[] = {kEpgTunerMemo, kEpgTunerFirst, kEpgTunerSecond};

int Usage() {
  std::fputs(
      "usage: plantool list\n"
      "       plantool add TUNER START END [--period N] [--quality N] [--channel N] [--name TEXT]\n"
      "                [--title TEXT] [--text TEXT] [--remind TIME] [--marker N] [--expiry N] [--update N]\n"
      "       plantool delete TUNER N          (the N-th reservation that list shows for TUNER)\n"
      "       plantool conditions\n"
      "       plantool add-condition INDEX KIND TEXT [--genre CODE]\n"
      "       plantool delete-condition SEQUENCE\n"
      "       plantool clear-conditions\n"
      "TIME is \"YYYY-MM-DD HH:MM\" or \"YYYY-MM-DD HH:MM:SS\", local time.\n",
      stderr);
  return 2;
}

// Base 0 lets the prefix choose the radix: 0x412A is hexadecimal, and a leading 0 means octal, so
// 010 is 8. Null, empty text or trailing characters are refused and leave *value unchanged.
bool ParseInt(const char* text, long long* value) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 0);
  if (errno != 0 || *end != '\0') {
    // Values such as 0x80000003 that only fit unsigned.
    errno = 0;
    const unsigned long long u = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || u > 0xFFFFFFFFull || text[0] == '-') return false;
    *value = static_cast<long long>(u);
    return true;
  }
  *value = v;
  return true;
}

// Accepts the signed and the unsigned 32-bit range and keeps the bits: 0x80000002 is read as
// 2147483650 and stored as -2147483646, while -2 stays -2. *out is written only on success.
bool ParseInt32(const char* text, std::int32_t* out) {
  long long v = 0;
  if (!ParseInt(text, &v) || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return false;
  *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

// The time may come with or without seconds, but a date alone fits neither form. The weekday is
// worked out from the date, raised by one and placed before the day. On failure *block is
// unchanged.
bool ParseTime(const char* text, EpgTimeBlock* block) {
  SYSTEMTIME st{};
  if (!plat::ParseSystemTime(text, "%Y-%m-%d %H:%M:%S", &st) && !plat::ParseSystemTime(text, "%Y-%m-%d %H:%M", &st)) {
    return false;
  }
  *block =
      EpgTimeBlock{st.wYear,   st.wMonth, static_cast<std::uint16_t>(plat::DayOfWeek(st.wYear, st.wMonth, st.wDay) + 1),
                   st.wDay,    st.wHour,  st.wMinute,
                   st.wSecond, 0};
  return true;
}

std::string FormatTime(const EpgTimeBlock& b) {
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", b.year, b.month, b.day, b.hour, b.minute, b.second);
  return text;
}

template <std::size_t N>
std::string Utf8(const char (&field)[N]) {
  return plat::Cp932ToUtf8(EpgFieldText(field));
}

int Fail(const char* what, int code) {
  if (code == EPGPLANLINK_OVERLAP) {
    std::fprintf(stderr, "plantool: %s: it overlaps another reservation (%d)\n", what, code);
  } else {
    std::fprintf(stderr, "plantool: %s failed (%d)\n", what, code);
  }
  return 1;
}

// A reading buffer with all five blocks supplied.
struct Buffer {
  EpgTimeBlock start{}, end{}, remind{}, block1{}, block2{};
  EpgReservation rec{};
  Buffer() {
    rec.start = &start;
    rec.end = &end;
    rec.remind = &remind;
    rec.reservedBlock1 = &block1;
    rec.reservedBlock2 = &block2;
  }
  // rec points into this very object, so a copy would still point at the first buffer's blocks.
  Buffer(const Buffer&) = delete;
};

int List() {
  for (int tuner : kTunerIds) {
    int count = 0;
    // The find loop below ends on any nonzero code without telling an error from the end, so a
    // failure is reported here; the count itself is not used.
    if (int rc = EpgPlanLink_CountReservations(tuner, &count); rc != 0) return Fail("count", rc);
    Buffer b;
    int n = 0;
    for (int rc = EpgPlanLink_FindFirst(tuner, &b.rec); rc == 0; rc = EpgPlanLink_FindNext(tuner, &b.rec)) {
      std::printf("%d\t%d\t%s\t%s\t%d\t%d\t%d\t%s\t%s", tuner, ++n, FormatTime(b.start).c_str(),
                  FormatTime(b.end).c_str(), b.rec.period, b.rec.quality, b.rec.channel,
                  Utf8(b.rec.channelName).c_str(), Utf8(b.rec.title).c_str());
      if (b.remind.year != 0) std::printf("\tremind %s", FormatTime(b.remind).c_str());
      if (IsAutomaticReservation(b.rec.autoMarker)) std::printf("\tauto %d", AutoConditionIndex(b.rec.autoMarker));
      std::printf("\n");
    }
  }
  return 0;
}

int Add(int argc, char** argv) {
  if (argc < 5) return Usage();
  EpgTimeBlock start{}, end{}, remind{};
  EpgReservation r{};
  r.start = &start;
  r.end = &end;
  r.period = kEpgPeriodOnce;
  r.quality = kEpgQualityHddStandard;
  if (!ParseInt32(argv[2], &r.tunerId) || !ParseTime(argv[3], &start) || !ParseTime(argv[4], &end)) return Usage();
  // The word after an option is its value whatever it looks like, which lets "--quality -2"
  // through. A repeated option keeps the last value. Nothing is stored until every pair has
  // parsed.
  for (int i = 5; i < argc; i += 2) {
    const std::string_view option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return Usage();
    bool ok = true;
    if (option == "--period") ok = ParseInt32(value, &r.period);
    else if (option == "--quality") ok = ParseInt32(value, &r.quality);
    else if (option == "--channel") ok = ParseInt32(value, &r.channel);
    else if (option == "--marker") ok = ParseInt32(value, &r.autoMarker);
    else if (option == "--expiry") ok = ParseInt32(value, &r.expiryDays);
    else if (option == "--update") ok = ParseInt32(value, &r.updateStamp);
    else if (option == "--name") CopyEpgField(r.channelName, plat::Utf8ToCp932(value));
    else if (option == "--title") CopyEpgField(r.title, plat::Utf8ToCp932(value));
    else if (option == "--text") CopyEpgField(r.text, plat::Utf8ToCp932(value));
    else if (option == "--remind") {
      ok = ParseTime(value, &remind);
      // The pointer stays null unless a reminder is given. The block is local to Add and so
      // outlives the library call that receives it.
      r.remind = &remind;
    } else ok = false;
    if (!ok) return Usage();
  }
  if (int rc = EpgPlanLink_AddReservation(&r); rc != 0) return Fail("add", rc);
  return 0;
}

// Repeats List's walk to turn N into a record, so N is a position and not a lasting id: once
// number 1 is deleted, the former number 2 is number 1.
int Delete(int argc, char** argv) {
  std::int32_t tuner = 0, index = 0;
  if (argc != 4 || !ParseInt32(argv[2], &tuner) || !ParseInt32(argv[3], &index) || index < 1) return Usage();
  Buffer b;
  int n = 0;
  for (int rc = EpgPlanLink_FindFirst(tuner, &b.rec); rc == 0; rc = EpgPlanLink_FindNext(tuner, &b.rec)) {
    if (++n == index) {
      if (int del = EpgPlanLink_DeleteReservation(&b.rec); del != 0) return Fail("delete", del);
      return 0;
    }
  }
  std::fprintf(stderr, "plantool: tuner %d has no reservation %d\n", tuner, index);
  return 1;
}

// These calls report a found entry with 1, where the reservation calls use 0. c is reused for each
// entry, and push_back keeps a copy.
std::vector<EpgAutoCondition> ReadConditions() {
  std::vector<EpgAutoCondition> set;
  EpgAutoCondition c{};
  for (int rc = EpgPlanLink_FindFirstAutoCondition(&c); rc == 1; rc = EpgPlanLink_FindNextAutoCondition(&c)) {
    set.push_back(c);
  }
  return set;
}

// Replaces the stored set: a condition missing from the argument is gone, and an empty vector
// clears them all. Sequences are given afresh from 1, so removing 2 from 1, 2, 3 leaves 1 and 2.
int SendConditions(std::vector<EpgAutoCondition> set) {
  EpgPlanLink_BeginAutoConditions();
  std::int32_t sequence = 0;
  for (EpgAutoCondition& c : set) {
    c.sequence = ++sequence;
    EpgPlanLink_AddAutoCondition(&c);
  }
  if (int rc = EpgPlanLink_EndAutoConditions(); rc != 0) return Fail("storing the conditions", rc);
  return 0;
}

int Conditions() {
  for (const EpgAutoCondition& c : ReadConditions()) {
    std::printf("%d\t%d\t%d\t0x%04X\t%s\n", c.sequence, c.conditionIndex, c.kind, static_cast<unsigned>(c.genreCode),
                Utf8(c.text).c_str());
  }
  return 0;
}

// argc is 5 without --genre and 7 with it. Every argument is checked before the set is read, and
// the new condition goes last, so it gets the highest sequence.
int AddCondition(int argc, char** argv) {
  EpgAutoCondition c{};
  if (argc != 5 && argc != 7) return Usage();
  if (!ParseInt32(argv[2], &c.conditionIndex) || !ParseInt32(argv[3], &c.kind)) return Usage();
  if (c.kind < kEpgConditionTeletext || c.kind > kEpgConditionExtraWord) return Usage();
  if (argc == 7 && (std::string_view(argv[5]) != "--genre" || !ParseInt32(argv[6], &c.genreCode))) return Usage();
  CopyEpgField(c.text, plat::Utf8ToCp932(argv[4]), sizeof c.text - 1);  // always terminated
  std::vector<EpgAutoCondition> set = ReadConditions();
  set.push_back(c);
  return SendConditions(std::move(set));
}

// The sequence is the one that conditions prints now, as each rewrite renumbers the set. An
// unknown number sends nothing and leaves the store as it was.
int DeleteCondition(int argc, char** argv) {
  std::int32_t sequence = 0;
  if (argc != 3 || !ParseInt32(argv[2], &sequence)) return Usage();
  std::vector<EpgAutoCondition> set = ReadConditions();
  for (auto it = set.begin(); it != set.end(); ++it) {
    if (it->sequence == sequence) {
      set.erase(it);
      return SendConditions(std::move(set));
    }
  }
  std::fprintf(stderr, "plantool: no condition %d\n", sequence);
  return 1;
}

}  // namespace

// Commands without arguments have their count checked here, so clear-conditions with a stray word
// shows the usage and clears nothing. The other handlers check their own counts.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view command = argv[1];
  if (command == "list" && argc == 2) return List();
  if (command == "add") return Add(argc, argv);
  if (command == "delete") return Delete(argc, argv);
  if (command == "conditions" && argc == 2) return Conditions();
  if (command == "add-condition") return AddCondition(argc, argv);
  if (command == "delete-condition") return DeleteCondition(argc, argv);
  if (command == "clear-conditions" && argc == 2) return SendConditions({});
  return Usage();
}
