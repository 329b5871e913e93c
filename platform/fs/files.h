// File operations on system or host paths (each goes through ToHostPath). Failures set
// the thread's last error (plat::GetLastError) to a Win32 error number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

bool Exists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsFile(std::string_view path);
// A folder itself: false for a link, even one to a folder.
bool IsRealDirectory(std::string_view path);
// A plain file itself: false for a link, a pipe or a device.
bool IsRealFile(std::string_view path);
std::optional<std::uint64_t> FileSize(std::string_view path);
// Seconds since 1970 of the last write.
std::optional<std::int64_t> FileTime(std::string_view path);

// With `failIfExists` the new file is written under a temporary name beside the target,
// flushed and only then given its name (never over an existing one): a crash part-way
// leaves no part of it under that name.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists);
// Moves or renames a file or folder, across drives too; fails when the target exists. A
// file moved to another file system is copied as CopyFile copies, and its source deleted
// only after the copy is flushed under its name.
bool MoveFile(std::string_view from, std::string_view to);
// Puts the file `from` at `to` as well, never over anything there (ERROR_FILE_EXISTS): a
// second name of the same file when both lie on one file system, else a copy made as
// CopyFile(from, to, true) makes it. Either way `to` is whole and flushed when this answers,
// so the caller may then delete `from`.
bool LinkOrCopyFile(std::string_view from, std::string_view to);
bool DeleteFile(std::string_view path);
// One level: fails when the parent is missing or the folder exists (ERROR_ALREADY_EXISTS).
bool CreateDirectory(std::string_view path);
// The whole path; true when it exists afterwards.
bool CreateDirectories(std::string_view path);
// An empty folder only.
bool RemoveDirectory(std::string_view path);
// A folder with everything in it.
bool RemoveTree(std::string_view path);

// The whole file, at most `maxBytes` (a larger file is read only to that size).
std::optional<std::string> ReadFile(std::string_view path, std::size_t maxBytes = SIZE_MAX);
// Writes to a temporary file beside the target, flushes it and renames it over the target:
// a reader sees the old or the new file, never a part.
bool WriteFileAtomic(std::string_view path, std::string_view bytes);
// The same for bytes made piece by piece, so that no copy of the whole file need be held:
// `fill` gets a function that writes one piece (false when the write failed) and answers
// whether the file is whole; false leaves the target as it was.
using PieceWriter = std::function<bool(std::string_view piece)>;
bool WriteFileAtomicInPieces(std::string_view path, const std::function<bool(const PieceWriter& write)>& fill);
// The same, but a plain file that already holds exactly `bytes` is left as it is (true).
bool WriteFileAtomicIfChanged(std::string_view path, std::string_view bytes);
// Deletes the temporaries that writes to `path` left behind when killed part-way (only
// those, by their exact name pattern); the number deleted. A write running at the same
// time in another process then fails and keeps the old file.
int RemoveStaleTemporaries(std::string_view path);
// Whether a file name is such a temporary (".<name>.tmp" and six letters or digits); a
// listing of media files passes them over.
bool IsTemporaryName(std::string_view name);
// A new empty file beside `path` under a temporary name of that form, for a caller that
// fills it (another library may write it) and then puts it in place with CommitTemporary;
// its path, in the same spelling as `path`'s folder, or "" on failure.
// RemoveStaleTemporaries(path) deletes one that a killed caller left.
std::string CreateTemporaryBeside(std::string_view path);
// Puts a filled temporary at `path`: flushed, renamed (over an existing file only with
// `replace`, else an existing `path` fails with ERROR_ALREADY_EXISTS) and the rename
// flushed, so after a crash `path` holds the old file or the whole new one. A failure
// removes the temporary.
bool CommitTemporary(std::string_view temporary, std::string_view path, bool replace);
// How the bytes of file `part` stand to those of file `whole`: the same, a leading part
// of them (a copy cut short, or an empty file), or different; nullopt when one cannot be
// read. Read piece by piece, so any size will do.
enum class ContentMatch { kSame, kLeadingPart, kDifferent };
std::optional<ContentMatch> CompareContents(std::string_view part, std::string_view whole);
bool AppendToFile(std::string_view path, std::string_view bytes);
// Makes or empties the file and writes `bytes`; a write that fails part-way removes the
// file, so no part of it stays.
bool WriteFile(std::string_view path, std::string_view bytes);
// Makes a new file holding `bytes`. Anything already at the name, a link too, is left alone
// and the call fails with ERROR_FILE_EXISTS; a failed write removes the new file. A
// read-only file system answers ERROR_WRITE_PROTECT.
bool CreateNewFile(std::string_view path, std::string_view bytes = {});
// Writes `bytes` over the start of the file, made when missing; a longer file keeps the rest.
bool WriteFileStart(std::string_view path, std::string_view bytes);

struct FindEntry {
  std::string name;  // the entry's name as stored on disk
  bool isDirectory = false;
  std::uint64_t size = 0;
  std::int64_t writeTime = 0;  // seconds since 1970
};
// The entries of a folder matching the last component of `pattern` ("C:\EPG\*.ept",
// "TarvoRes??.dll"), sorted by name without case; "." and ".." are never listed.
std::vector<FindEntry> FindFiles(std::string_view pattern);
// Every file below a folder, as paths relative to it with '\' separators, sorted.
std::vector<std::string> ListFilesRecursive(std::string_view folder);
// Deletes the files matching a pattern; the number deleted.
int DeleteFiles(std::string_view pattern);

}  // namespace plat::fs
