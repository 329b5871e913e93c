// The main program's settings readers and folder answers, for every part of the program.
//
// Two stores: the machine settings key (HKEY_LOCAL_MACHINE\kMachineKey, shared by all users,
// writable by an administrator only) and the per-user profile section kSection of
// HKEY_CURRENT_USER\kProfileKey. A reader's answer is the code default, replaced by the
// machine value when the machine key holds it, replaced by the per-user value when a
// section is given and the profile holds it. Readers never fail and never write.
//
// Implemented by the shell's settings library (app/common/settings, `shell_settings`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/common/settings/setting_names.h"
#include "platform/base/win_types.h"

namespace settings {

inline constexpr const char* kMachineKey = "Software\\MORVANE\\Tarvo Wendlemarch\\Settings";
inline constexpr const char* kSection = "Settings";
// The profile: registry key "MORVANE", application "TarvoFenView".
inline constexpr const char* kProfileRegistryKey = "MORVANE";
inline constexpr const char* kProfileAppName = "TarvoFenView";
inline constexpr const char* kProfileKey = "Software\\MORVANE\\TarvoFenView";
inline constexpr const char* kUserSettingsKey = "Software\\MORVANE\\TarvoFenView\\Settings";
// The product's folder name below the system folders.
inline constexpr const char* kProductFolderName = "TarvoFen View";

// --- Single values -------------------------------------------------------------------
// A null `subKey`, `section` or `name` means none. No name gives the default. With a
// subKey, the machine value of that key (a 4-byte DWORD) replaces the default; the key is
// only opened for reading, never created. With a section, the per-user value of that
// section replaces the result so far.
DWORD GetRegDword(const char* subKey, const char* section, const char* name, DWORD defaultValue);
// As GetRegDword for strings. A machine value longer than 4095 bytes does not fit the
// reader's 4096-byte buffer and is not read: the default stands.
std::string GetRegString(const char* subKey, const char* section, const char* name, std::string_view defaultValue = {});

// Machine writers: both subKey and name are needed; the key is opened (created) for
// writing. FALSE, and nothing written, for a user without rights on the machine key.
BOOL SetRegDword(const char* subKey, const char* name, DWORD value);
BOOL SetRegString(const char* subKey, const char* name, std::string_view text);

// Per-user writers of the profile section `section` (kSection for the settings).
BOOL WriteUserDword(const char* section, const char* name, DWORD value);
BOOL WriteUserString(const char* section, const char* name, std::string_view text);

// The machine-key write test itself: writes and deletes the DWORD "_Dummy" in the machine
// settings key (creating the key). Use IsMachineKeyWritable unless a fresh test is meant.
BOOL IsSettingsKeyWritable();
// The application's machine-key-writable flag: the write test is run once per process and
// its answer kept (the application runs it at start-up).
bool IsMachineKeyWritable();

// --- Model feature answers (machine values only, read on every call) -----------------
BOOL IsRingSupported();           // m_RingSupport, default 0
BOOL IsTvSupported();             // m_TvSupport, default 1
BOOL IsFenTvSupported();          // m_FenTvSupport, default 1
BOOL IsFenSupported();            // m_FenSupport, default 0
BOOL IsFenFullSupported();        // m_FenFullSupport, default 0
BOOL IsFenMailSupported();        // m_FenMailNoSupport == 0
BOOL IsLinkSupported();           // m_LinkSupport, default 0
BOOL IsDvdRamSupported();         // m_DVDRAMSupport, default 1
BOOL IsVrSupported();             // m_VRSupport, default 0
BOOL IsVrFileSupported();         // m_VRFileSupport, default 0
BOOL IsSVideoUnsupported();       // m_SVideoNoSupport, default 0: no S-video input
DWORD IsAutoReserveDelete();      // m_AutoReserveDelete: 0 off, else days
BOOL IsDoubleDisplaySupported();  // background recording and m_DoubleDispNoSupport == 0
BOOL IsPrintSupported();          // m_PrintNoSupport == 0
BOOL IsRecNoTsSupported();        // m_RecNoTsNoSupport == 0
BOOL IsBackgroundRecSupported();  // m_BKRecNoSupport == 0
DWORD GetMaxBitrate();            // m_MaxBitrate, default 8
// The per-user m_Lib_AutoDelete (default 0), from the profile only.
int GetLibAutoDelete();
// A list column's stored width (per-user `name` of "Settings", as m_ColumnWidth%d): at most
// kMaxColumnWidth pixels, so that a damaged value cannot make a list's sums overflow;
// `fallback` when missing or negative.
inline constexpr int kMaxColumnWidth = 4096;
int GetColumnWidth(const std::string& name, int fallback);

// --- Folders ---------------------------------------------------------------------------
// The program's folder without a trailing separator; when the program's own path cannot
// be had, the folder of the per-user m_APFullName. FALSE, `out` unchanged, when neither.
BOOL GetProgramFolder(std::string& out);
// The all-users documents folder + "\TarvoFen View" (not created); "" when the system
// folder cannot be had. Computed once and kept.
std::string GetSharedDataFolder();
// The user's local application data folder + "\TarvoFen View", created when missing.
// FALSE, `out` unchanged, when it cannot be had.
BOOL GetUserDataFolder(std::string& out);
// The media library's work folder: while the machine key is writable, the folder of
// m_APFullName (machine value, per-user override); otherwise the user data folder; the
// current directory when that fails.
void GetWorkFolder(std::string& out);
// The text without its last character when that is a backslash.
std::string RemoveTrailingBackslash(std::string_view text);
// Deletes every file of `folder` matching `pattern`; errors are ignored. An empty folder
// is refused (false), never taken as a drive's root.
bool DeleteFilesByPattern(std::string_view folder, std::string_view pattern);

// --- Other answers ---------------------------------------------------------------------
// The active session is the one this program started in.
BOOL IsConsoleSession();
// The text of the calling thread's last error, cut to fit `size` bytes with its zero;
// returns `buffer`.
char* FormatLastError(char* buffer, std::size_t size);

}  // namespace settings
