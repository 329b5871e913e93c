/* libhost [--keep] LIBRARY: a plain C host of one library. It loads the library by its path,
 * makes one harmless call that the library is known for (none for another library), unloads
 * it and exits; with --keep it exits with the library still loaded, so that the library's
 * exit-time clean-up runs as the process ends. A library that crashes on any of these steps
 * makes this program die by its signal (or by the sanitizers' exit code); it prints "ok" when
 * it reached its exit.
 *
 * Leaks are not this program's concern: state kept for the process's lifetime is meant to be. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

const char* __asan_default_options(void) { return "detect_leaks=0"; }

static void* Symbol(void* lib, const char* name) {
  void* f = dlsym(lib, name);
  if (f == NULL) fprintf(stderr, "libhost: no %s\n", name);
  return f;
}

#define CALL(type, name, ...)                     \
  do {                                            \
    __typeof__(type) f = (type)Symbol(lib, name); \
    if (f == NULL) return 0;                      \
    printf("%s %d\n", name, (int)f(__VA_ARGS__)); \
  } while (0)

#define CALL_VOID(type, name, ...)                \
  do {                                            \
    __typeof__(type) f = (type)Symbol(lib, name); \
    if (f == NULL) return 0;                      \
    f(__VA_ARGS__);                               \
    printf("%s\n", name);                         \
  } while (0)

/* A wake-up schedule object (its entries live beside this program, in "TVscd/") with one
 * entry. Its file's mark byte is cleared here: only the library's write-back as it ends sets
 * it again (into the file that is there; a removed one stays removed). */
static int CallSchedule(void* lib) {
  static unsigned char settings[16320], record[4096];
  const uint16_t start[8] = {2090, 1, 0, 1, 20, 0, 0, 0}, end[8] = {2090, 1, 0, 1, 20, 30, 0, 0};
  void* (*create)(int, void*) = (void* (*)(int, void*))Symbol(lib, "CreateScheduleClass");
  if (create == NULL) return 0;
  printf("CreateScheduleClass %d\n", create(0, settings) != NULL);
  memcpy(record + 4, start, sizeof start);
  memcpy(record + 20, end, sizeof end);
  CALL(int (*)(void*), "SetSchedule", record);
  char entry[4200];
  ssize_t n = readlink("/proc/self/exe", entry, sizeof entry - 64);
  if (n <= 0) return 0;
  entry[n] = '\0';
  strcpy(strrchr(entry, '/') + 1, "TVscd/20900101200000.wkm");
  FILE* f = fopen(entry, "r+b");
  if (f == NULL) return 0;
  int cleared = fseek(f, 4095, SEEK_SET) == 0 && fputc(0, f) == 0;
  return fclose(f) == 0 && cleared;
}

static int Call(void* lib, const char* file) {
  const char* missing = "/nonexistent/libhost";
  unsigned char buffer[4096] = {0};
  int32_t value = 0;
  void* token = NULL;
  if (strstr(file, "libWakeupTarwend.so")) return CallSchedule(lib);
  if (strstr(file, "libQRMMETHOD.so")) CALL(int32_t(*)(uint32_t, int32_t*), "None_Method", 0x5453545Fu, &value);
  else if (strstr(file, "libPWTIMSET.so")) CALL(uint32_t(*)(int32_t, uint32_t, uint32_t), "SetHardPowerTime", 0, 0, 0);
  else if (strstr(file, "libMTPOWOFF.so")) CALL(int (*)(void), "MTPOWOFF_IsPendingShutdown");
  else if (strstr(file, "libMTDCEPG.so")) CALL(int (*)(const char*, const char*), "MTDCGetEPG", missing, missing);
  else if (strstr(file, "libTVCHMAP.so")) CALL(int (*)(const char*), "TVCHMAP_GetChannelType", "NHK");
  else if (strstr(file, "libMTEPGRDL.so")) CALL(int (*)(const char*), "MTEPGRDL_DeleteFile", NULL);
  else if (strstr(file, "libMediaProbe.so")) CALL(int32_t(*)(const char*, void*), "MediaProbe", missing, buffer);
  else if (strstr(file, "libMTMKMTV.so")) CALL(int (*)(const char*), "MTMKMTV_GetMtvType", missing);
  else if (strstr(file, "libMTCHKDSK.so")) CALL(int (*)(void), "MTCHKDSK_GetDVDAppType");
  else if (strstr(file, "libModPin.so")) {
    CALL(int (*)(void**), "FCLock", &token);
    CALL(int (*)(void*), "FCUnlock", token);
  } else if (strstr(file, "libchanges.so")) CALL(int32_t(*)(void), "DllCanUnloadNow");
  else if (strstr(file, "libTarvoRes")) CALL_VOID(void (*)(int*, int*), "GetTarvoResourceVersion", &value, &value);
  else if (strstr(file, "libAvDeck.so")) {
    void* (*create)(void*, void*, void*) = (void* (*)(void*, void*, void*))Symbol(lib, "CreateAvDeck");
    void (*destroy)(void*) = (void (*)(void*))Symbol(lib, "DestroyAvDeck");
    if (create == NULL || destroy == NULL) return 0;
    destroy(create(NULL, NULL, NULL));
    printf("CreateAvDeck DestroyAvDeck\n");
  } else if (strstr(file, "libEpgPlanLink.so")) CALL(int (*)(int, int*), "EpgPlanLink_CountReservations", 0, &value);
  else if (strstr(file, "libMTLCDD.so")) CALL_VOID(void (*)(void), "MTLCDD_ShowIdle");
  else if (strstr(file, "libMTGTBIOS.so")) CALL(int (*)(void), "MTGTBIOS_GetRecordDrive1");
  else if (strstr(file, "libM2Edit.so")) CALL(int (*)(const char*), "M2Edit_QueryMPEGFormat", missing);
  else if (strstr(file, "libMpegMtv.so"))
    CALL(int (*)(const char*, void*, uint32_t*, uint32_t), "MTV_LoadFile", missing, buffer, (uint32_t*)&value, 0);
  return 1;
}

int main(int argc, char** argv) {
  int keep = argc == 3 && strcmp(argv[1], "--keep") == 0;
  const char* file = argv[argc - 1];
  if (argc != 2 + keep) {
    fprintf(stderr, "usage: libhost [--keep] LIBRARY\n");
    return 2;
  }
  void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (lib == NULL) {
    fprintf(stderr, "libhost: %s\n", dlerror());
    return 1;
  }
  if (!Call(lib, file)) return 1;
  fflush(stdout);
  if (!keep && dlclose(lib) != 0) {
    fprintf(stderr, "libhost: %s\n", dlerror());
    return 1;
  }
  printf("ok\n");
  return 0;
}
