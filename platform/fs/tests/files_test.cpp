#include "platform/fs/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/testing/kill_points.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

using plat::testing::MachineRootTest;

class FilesTest : public MachineRootTest {
 protected:
  std::string drive(const std::string& rel) { return path("drives/c/" + rel); }
  void put(const std::string& rel, const std::string& bytes) { plat::testing::WriteFile(drive(rel), bytes); }
  std::string get(const std::string& rel) { return plat::testing::ReadFile(drive(rel)); }
  bool hostExists(const std::string& rel) {
    return std::filesystem::exists(std::filesystem::symlink_status(drive(rel)));
  }
};

std::vector<std::string> Names(const std::vector<FindEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

TEST_F(FilesTest, FindFilesMatchesWildcardsInNameOrder) {
  for (const char* name : {"b.TXT", "A.txt", "c.dat", "noext", "B.txt2", "a.Txt.bak"})
    put(std::string("EPG/") + name, "12345");
  std::filesystem::create_directories(drive("EPG/Sub.txt"));
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(FindFiles("C:\\epg\\*.txt")), (V{"A.txt", "b.TXT", "Sub.txt"}));
  EXPECT_EQ(Names(FindFiles("C:\\EPG\\*.*")),
            (V{"A.txt", "a.Txt.bak", "b.TXT", "B.txt2", "c.dat", "noext", "Sub.txt"}));
  EXPECT_EQ(Names(FindFiles("C:\\EPG\\?.txt")), (V{"A.txt", "b.TXT"}));
  EXPECT_EQ(Names(FindFiles("C:\\EPG\\NOEXT")), (V{"noext"}));
  std::vector<FindEntry> all = FindFiles("C:\\EPG\\*");
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[1].size, 5u);
  EXPECT_FALSE(all[1].isDirectory);
  EXPECT_TRUE(all[6].isDirectory);
  EXPECT_TRUE(FindFiles("C:\\EPG\\*.none").empty());
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(FindFiles("C:\\Missing\\*").empty());
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, DeleteFilesByPatternLeavesFoldersAndOthers) {
  for (const char* name : {"TarvoRes01.dll", "tarvores02.DLL", "TarvoRes1.dll", "Other.dll"})
    put(std::string("Bin/") + name, "x");
  std::filesystem::create_directories(drive("Bin/TarvoRes03.dll"));
  EXPECT_EQ(DeleteFiles("C:\\Bin\\TarvoRes??.dll"), 2);
  EXPECT_EQ(Names(FindFiles("C:\\Bin\\*")), (std::vector<std::string>{"Other.dll", "TarvoRes03.dll", "TarvoRes1.dll"}));
}

TEST_F(FilesTest, CopyHonoursOverwriteAndNeverTruncatesItsSource) {
  put("a.txt", "new");
  put("b.txt", "old");
  EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\b.txt", true));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(get("b.txt"), "old");
  EXPECT_TRUE(CopyFile("C:\\a.txt", "C:\\B.TXT", false));
  EXPECT_EQ(get("b.txt"), "new");
  EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\A.TXT", false));  // the same file
  EXPECT_EQ(get("a.txt"), "new");
  EXPECT_FALSE(CopyFile("C:\\missing", "C:\\c.txt", false));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(hostExists("c.txt"));
}

TEST_F(FilesTest, MoveRefusesAnExistingTarget) {
  put("a.txt", "a");
  put("b.txt", "b");
  EXPECT_FALSE(MoveFile("C:\\a.txt", "C:\\b.txt"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFile("C:\\a.txt", "C:\\c.txt"));
  EXPECT_EQ(get("c.txt"), "a");
  EXPECT_FALSE(hostExists("a.txt"));
  EXPECT_TRUE(MoveFile("C:\\c.txt", "C:\\C.TXT"));  // only the case changes
  EXPECT_EQ(get("C.TXT"), "a");
  EXPECT_FALSE(hostExists("c.txt"));
  EXPECT_FALSE(MoveFile("C:\\C.TXT", "C:\\C.TXT"));
}

TEST_F(FilesTest, MoveCrossesFileSystems) {
  // /dev/shm is a tmpfs: a move there and back copies and deletes.
  struct stat shmStat, rootStat;
  if (::stat("/dev/shm", &shmStat) != 0 || ::stat(root().c_str(), &rootStat) != 0 || shmStat.st_dev == rootStat.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  std::string shm = "/dev/shm/tarvo-fs-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
  put("Tree/sub/x.txt", "x");
  ASSERT_TRUE(MoveFile("C:\\Tree", shm));
  EXPECT_FALSE(hostExists("Tree"));
  EXPECT_EQ(plat::testing::ReadFile(shm + "/sub/x.txt"), "x");
  ASSERT_TRUE(MoveFile(shm + "/sub/x.txt", "C:\\moved.txt"));
  EXPECT_EQ(get("moved.txt"), "x");
  std::filesystem::remove_all(shm);
}

TEST_F(FilesTest, FoldersCreateAndRemoveAsTheOtherPlatformDoes) {
  EXPECT_FALSE(CreateDirectory("C:\\a\\b"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(CreateDirectory("C:\\a"));
  EXPECT_FALSE(CreateDirectory("C:\\A"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CreateDirectories("C:\\A\\b\\c\\d"));
  EXPECT_TRUE(CreateDirectories("C:\\a\\B\\c"));
  EXPECT_TRUE(IsDirectory("C:\\a\\b\\c\\d"));
  put("a/b/file", "x");
  EXPECT_FALSE(CreateDirectories("C:\\a\\b\\file\\x"));
  EXPECT_FALSE(RemoveDirectory("C:\\a\\b"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(RemoveDirectory("C:\\a\\b\\c\\d"));
  EXPECT_FALSE(DeleteFile("C:\\a\\b\\c"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFile("C:\\a\\b\\FILE"));
  EXPECT_FALSE(IsFile("C:\\a\\b\\file"));
}

TEST_F(FilesTest, RemoveTreeDoesNotFollowLinks) {
  put("Keep/precious.txt", "p");
  put("Tree/a/b.txt", "b");
  std::filesystem::create_symlink(drive("Keep"), drive("Tree/a/link"));
  EXPECT_TRUE(RemoveTree("C:\\tree"));
  EXPECT_FALSE(hostExists("Tree"));
  EXPECT_EQ(get("Keep/precious.txt"), "p");
  EXPECT_FALSE(RemoveTree("C:\\tree"));
}

TEST_F(FilesTest, ListFilesRecursiveGivesSortedRelativePaths) {
  for (const char* rel : {"L/b.txt", "L/A/z.txt", "L/A/y/x.txt", "L/c"}) put(rel, "x");
  std::filesystem::create_directories(drive("L/empty"));
  std::filesystem::create_symlink(drive("L"), drive("L/A/loop"));
  EXPECT_EQ(ListFilesRecursive("C:\\l"),
            (std::vector<std::string>{"A\\loop", "A\\y\\x.txt", "A\\z.txt", "b.txt", "c"}));
}

TEST_F(FilesTest, ReadIsBoundedAndAppendCreates) {
  put("r.bin", "0123456789");
  EXPECT_EQ(ReadFile("C:\\r.bin", 4).value_or(""), "0123");
  EXPECT_EQ(ReadFile("C:\\r.bin").value_or(""), "0123456789");
  EXPECT_EQ(FileSize("C:\\R.BIN").value_or(0), 10u);
  EXPECT_FALSE(ReadFile("C:\\").has_value());
  EXPECT_FALSE(ReadFile("C:\\none").has_value());
  EXPECT_TRUE(AppendToFile("C:\\log.txt", "one\r\n"));
  EXPECT_TRUE(AppendToFile("C:\\LOG.txt", "two\r\n"));
  EXPECT_EQ(get("log.txt"), "one\r\ntwo\r\n");
}

TEST_F(FilesTest, PlainWritesCreateOverwriteOrExtendInPlace) {
  put("p.dat", "long old contents");
  ASSERT_TRUE(WriteFile("C:\\P.dat", "new"));
  EXPECT_EQ(get("p.dat"), "new");
  ASSERT_TRUE(WriteFileStart("C:\\p.dat", "N"));
  EXPECT_EQ(get("p.dat"), "New") << "the rest of a longer file stays";
  ASSERT_TRUE(WriteFileStart("C:\\s.dat", "made"));
  EXPECT_EQ(get("s.dat"), "made");

  ASSERT_TRUE(CreateNewFile("C:\\n.dat", "first"));
  EXPECT_FALSE(CreateNewFile("C:\\N.DAT", "second"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(get("n.dat"), "first");
  // A link at the name, even one to nothing, is never followed.
  std::filesystem::create_symlink(drive("elsewhere.dat"), drive("link.dat"));
  EXPECT_FALSE(CreateNewFile("C:\\link.dat"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(hostExists("elsewhere.dat"));
  EXPECT_FALSE(CreateNewFile("C:\\Missing\\n.dat"));

  // A write that fails part-way leaves no part of the file (a full device stands in for a
  // full disk).
  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", drive("full.dat"));
    EXPECT_FALSE(WriteFile("C:\\full.dat", "x"));
    EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(hostExists("full.dat"));
  }
}

TEST_F(FilesTest, RealDirectoryIsAFolderNotALinkToOne) {
  std::filesystem::create_directories(drive("Real"));
  put("file.dat", "x");
  std::filesystem::create_directory_symlink(drive("Real"), drive("Link"));
  std::filesystem::create_symlink(drive("file.dat"), drive("FileLink"));
  struct Case {
    const char* path;
    bool directory, real, realFile;
  };
  const Case cases[] = {
      {"C:\\real", true, true, false},
      {"C:\\Link", true, false, false},
      {"C:\\file.dat", false, false, true},
      {"C:\\FileLink", false, false, false},
      {"C:\\missing", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(IsRealDirectory(c.path), c.real) << c.path;
    EXPECT_EQ(IsRealFile(c.path), c.realFile) << c.path;
  }
}

std::vector<std::string> HostNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `write` with the file-size limit at 4 KB (standing in for a full disk) and answers
// what it answered with the last error it left.
std::pair<bool, DWORD> UnderSmallFileSizeLimit(const std::function<bool()>& write) {
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &saved);
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool answer = write();
  const DWORD error = plat::GetLastError();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &saved, nullptr);
  return {answer, error};
}

TEST_F(FilesTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  put("W/t.dat", "old");
  ASSERT_TRUE(WriteFileAtomic("C:\\w\\T.DAT", "new contents"));
  EXPECT_EQ(get("W/t.dat"), "new contents");
  EXPECT_EQ(HostNames(drive("W")), (std::vector<std::string>{"t.dat"}));

  // A write that fails half-way (the file-size limit stands in for a full disk) leaves the
  // old file and no temporary beside it.
  const auto [written, error] =
      UnderSmallFileSizeLimit([] { return WriteFileAtomic("C:\\W\\t.dat", std::string(100000, 'x')); });
  EXPECT_FALSE(written);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(get("W/t.dat"), "new contents");
  EXPECT_EQ(HostNames(drive("W")), (std::vector<std::string>{"t.dat"}));

  // A folder in the way is not replaced.
  put("W/dir/keep", "k");
  EXPECT_FALSE(WriteFileAtomic("C:\\W\\dir", "x"));
  EXPECT_EQ(get("W/dir/keep"), "k");
  EXPECT_EQ(HostNames(drive("W")), (std::vector<std::string>{"dir", "t.dat"}));
}

// Bytes made piece by piece land whole and in order; a fill that fails part-way (a write the
// file-size limit refuses, or the maker giving up) leaves the old file and no temporary.
TEST_F(FilesTest, AtomicWriteInPiecesReplacesWholeOrLeavesTheOldFile) {
  put("W/p.dat", "old");
  const std::vector<std::string> pieces = {"first ", "", std::string(70000, 'y'), " last"};
  ASSERT_TRUE(WriteFileAtomicInPieces("C:\\w\\P.DAT", [&](const PieceWriter& write) {
    return std::all_of(pieces.begin(), pieces.end(), write);
  }));
  EXPECT_EQ(get("W/p.dat"), "first " + std::string(70000, 'y') + " last");

  bool nextCalled = false;
  const auto [written, error] = UnderSmallFileSizeLimit([&] {
    return WriteFileAtomicInPieces("C:\\W\\p.dat", [&](const PieceWriter& write) {
      if (!write("a") || !write(std::string(100000, 'x'))) return false;
      nextCalled = true;
      return true;
    });
  });
  EXPECT_FALSE(written);
  EXPECT_FALSE(nextCalled);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(WriteFileAtomicInPieces("C:\\W\\p.dat", [](const PieceWriter& write) { return write("part") && false; }));
  EXPECT_EQ(get("W/p.dat"), "first " + std::string(70000, 'y') + " last");
  EXPECT_EQ(HostNames(drive("W")), (std::vector<std::string>{"p.dat"}));
}

// A file that holds the bytes already is left as it is (one written anew is another inode);
// anything else is replaced as WriteFileAtomic does, a pipe too, without waiting on it.
TEST_F(FilesTest, AnUnchangedFileIsNotWrittenAgain) {
  auto inode = [&](const std::string& rel) {
    struct stat st {};
    return ::lstat(drive(rel).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  struct Case {
    const char* what;
    std::function<void()> before;
    const char* bytes;
    bool kept;
  } const cases[] = {
      {"the same bytes", [&] { put("W/s.dat", "same"); }, "same", true},
      {"other bytes", [&] { put("W/s.dat", "same"); }, "other", false},
      {"a longer file", [&] { put("W/s.dat", "same and more"); }, "same", false},
      {"no file", [] {}, "new", false},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(drive("W/s.dat").c_str(), 0600), 0); }, "piped", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(drive("W"));
    std::filesystem::create_directories(drive("W"));
    c.before();
    const ino_t was = inode("W/s.dat");
    ASSERT_TRUE(WriteFileAtomicIfChanged("C:\\W\\s.dat", c.bytes));
    EXPECT_EQ(get("W/s.dat"), c.bytes);
    EXPECT_EQ(inode("W/s.dat") == was, c.kept);
  }
}

TEST_F(FilesTest, StaleTemporariesOfOneFileAreRemovedByTheirExactPattern) {
  const std::vector<std::string> ours = {".t.dat.tmpAb12Cd", ".t.dat.tmp000000"};
  const std::vector<std::string> others = {"t.dat",
                                           ".t.dat.tmpAb12C",
                                           ".t.dat.tmpAb12Cde",
                                           ".t.dat.tmpAb-2Cd",
                                           ".T.DAT.tmpAb12Cd",
                                           ".u.dat.tmpAb12Cd",
                                           "t.dat.tmpAb12Cd",
                                           "Tmp_t.dat"};
  for (const auto& list : {ours, others})
    for (const std::string& name : list) put("W/" + name, "x");
  std::filesystem::create_directories(drive("W/.t.dat.tmpFolder"));
  EXPECT_EQ(RemoveStaleTemporaries("C:\\W\\T.DAT"), 2);
  std::vector<std::string> left = others;
  left.push_back(".t.dat.tmpFolder");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(HostNames(drive("W")), left);
  EXPECT_EQ(RemoveStaleTemporaries("C:\\Nowhere\\t.dat"), 0);
}

// A copy over an existing file that fails part-way (a file-size limit, in a child process,
// stands in for a full disk) keeps the old file byte for byte and leaves no temporary; a
// whole copy replaces it and keeps its mode.
TEST_F(FilesTest, CopyOntoAFileReplacesItOnlyWhenWhole) {
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 251);
  const std::string old = "old master\r\n" + std::string(3000, 'm');
  put("C/big.dat", big);
  put("C/master.dat", old);
  ::chmod(drive("C/master.dat").c_str(), 0640);

  pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool copied = CopyFile("C:\\C\\big.dat", "C:\\C\\MASTER.DAT", false);
    ::_exit(copied ? 1 : plat::GetLastError() == ERROR_DISK_FULL ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(get("C/master.dat"), old);
  EXPECT_EQ(HostNames(drive("C")), (std::vector<std::string>{"big.dat", "master.dat"}));

  ASSERT_TRUE(CopyFile("C:\\C\\big.dat", "C:\\C\\master.dat", false));
  EXPECT_EQ(get("C/master.dat"), big);
  struct stat st;
  ASSERT_EQ(::stat(drive("C/master.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(HostNames(drive("C")), (std::vector<std::string>{"big.dat", "master.dat"}));
}

// A caller's own temporary: a fresh name each time, filled by the caller, then put in place
// whole, never over a file unless asked to, and removed when it cannot go there.
TEST_F(FilesTest, ATemporaryIsPutInPlaceWholeOrRemoved) {
  put("W/keep.jpg", "old");
  const std::string a = CreateTemporaryBeside("C:\\W\\p.jpg"), b = CreateTemporaryBeside("C:\\W\\p.jpg");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(FolderOf(a), "C:\\W");
  EXPECT_TRUE(IsTemporaryName(FileNameOf(a)));
  EXPECT_EQ(*ReadFile(a), "");
  ASSERT_TRUE(WriteFile(a, "picture"));
  ASSERT_TRUE(CommitTemporary(a, "C:\\W\\p.jpg", false));
  EXPECT_EQ(get("W/p.jpg"), "picture");
  // Not over a file that is there: the file stays, the temporary goes.
  ASSERT_TRUE(WriteFile(b, "other"));
  EXPECT_FALSE(CommitTemporary(b, "C:\\W\\keep.jpg", false));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(get("W/keep.jpg"), "old");
  const std::string c = CreateTemporaryBeside("C:\\W\\keep.jpg");
  ASSERT_TRUE(WriteFile(c, "new"));
  ASSERT_TRUE(CommitTemporary(c, "C:\\W\\keep.jpg", true));
  EXPECT_EQ(get("W/keep.jpg"), "new");
  EXPECT_EQ(HostNames(drive("W")), (std::vector<std::string>{"keep.jpg", "p.jpg"}));
  // One a killed caller left goes with the stale temporaries of its file.
  CreateTemporaryBeside("C:\\W\\p.jpg");
  EXPECT_EQ(RemoveStaleTemporaries("C:\\W\\p.jpg"), 1);
  EXPECT_EQ(HostNames(drive("W")), (std::vector<std::string>{"keep.jpg", "p.jpg"}));
  for (const char* name : {"p.jpg", ".p.jpg", ".p.jpg.tmp", ".p.jpg.tmpAb12C", "p.jpg.tmpAb12Cd", ".p.jpg.tmpAb-2Cd"})
    EXPECT_FALSE(IsTemporaryName(name)) << name;
}

TEST_F(FilesTest, ContentsCompareWholeLeadingOrDifferent) {
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 253);
  put("K/whole", big);
  put("K/same", big);
  put("K/cut", big.substr(0, 70000));
  put("K/empty", "");
  put("K/longer", big + "x");
  put("K/other", big.substr(0, 131072) + "y" + big.substr(131073));
  const struct {
    const char* part;
    std::optional<ContentMatch> match;
  } cases[] = {{"same", ContentMatch::kSame},         {"cut", ContentMatch::kLeadingPart},
               {"empty", ContentMatch::kLeadingPart}, {"longer", ContentMatch::kDifferent},
               {"other", ContentMatch::kDifferent},   {"missing", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(CompareContents(std::string("C:\\K\\") + c.part, "C:\\K\\whole"), c.match) << c.part;
}

// A copy that must not replace, killed before each of its steps, never leaves a part of the
// file under its name: the name holds nothing or the whole copy, the source is untouched, and
// after the next try has cleared what the killed one left the copy succeeds.
TEST_F(FilesTest, ACopyKilledAtAnyStepLeavesNoPartUnderItsName) {
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 251);
  put("S/photo.jpg", big);
  plat::fs::CreateDirectories("C:\\T");
  const int steps = plat::testing::CrashAtEveryStep(
      [] { CopyFile("C:\\S\\photo.jpg", "C:\\T\\photo.jpg", true); },
      [&](int n) {
        EXPECT_EQ(get("S/photo.jpg"), big) << n;
        if (hostExists("T/photo.jpg")) {
          EXPECT_EQ(get("T/photo.jpg"), big) << n;
          ASSERT_TRUE(DeleteFile("C:\\T\\photo.jpg"));
        }
        RemoveStaleTemporaries("C:\\T\\photo.jpg");
        EXPECT_TRUE(HostNames(drive("T")).empty()) << n;
      });
  EXPECT_GE(steps, 5);  // the writes, the flush, the rename, the folder's flush
  // The run that was not killed copied it whole, with nothing beside it.
  EXPECT_EQ(get("T/photo.jpg"), big);
  EXPECT_EQ(HostNames(drive("T")), std::vector<std::string>{"photo.jpg"});
}

// The same for a move to another file system (a tmpfs): at every step the file is whole at
// its source or at its target, never only in part, and the source goes only after the target
// is whole.
TEST_F(FilesTest, AMoveAcrossFileSystemsKilledAtAnyStepKeepsTheFileWhole) {
  struct stat shmStat, rootStat;
  if (::stat("/dev/shm", &shmStat) != 0 || ::stat(root().c_str(), &rootStat) != 0 || shmStat.st_dev == rootStat.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string shm = "/dev/shm/tarvo-fs-kill-" + std::to_string(::getpid());
  std::filesystem::create_directories(shm);
  std::string big(150000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 13 % 249);
  const std::string target = shm + "/rec.mpg";
  put("R/rec.mpg", big);
  const int steps = plat::testing::CrashAtEveryStep(
      [&] { MoveFile("C:\\R\\rec.mpg", target); },
      [&](int n) {
        const bool source = hostExists("R/rec.mpg"), moved = std::filesystem::exists(target);
        EXPECT_TRUE(source || moved) << n;
        if (source) {
          EXPECT_EQ(get("R/rec.mpg"), big) << n;
        }
        if (moved) {
          EXPECT_EQ(plat::testing::ReadFile(target), big) << n;
        }
        std::filesystem::remove_all(shm);
        std::filesystem::create_directories(shm);
        put("R/rec.mpg", big);
      });
  EXPECT_GE(steps, 5);
  std::filesystem::remove_all(shm);
}

TEST_F(FilesTest, FreeSpaceIsReportedForTheCallerAndInTotal) {
  std::uint64_t caller = 0, total = 0, totalFree = 0;
  ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &caller, &total, &totalFree));
  EXPECT_GT(total, 0u);
  EXPECT_GT(caller, 0u);
  EXPECT_LE(caller, totalFree);
  EXPECT_LE(totalFree, total);
  EXPECT_FALSE(GetDiskFreeSpaceEx("Q:\\", &caller, &total, &totalFree));
}

}  // namespace
}  // namespace plat::fs
