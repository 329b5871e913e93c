// The catalogue file: every record kind through a real file and back, the damage rules,
// the old format and saving that never loses the old file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "platform/base/text.h"
#include "platform/base/time.h"

namespace catalogue::testing {
namespace {

// Saves catalogues to a real file, reads them back and compares the tables, and feeds the reader
// bytes written by hand where the writer would not produce them. Content makes a record with
// telling values, and the ExpectSame overloads compare records field by field for
// ExpectSameCatalog. Strings are UTF-8 in the program and CP932 in the file, so expected bytes are
// converted first. Other tests look at the file itself: its bytes after a failed or refused save,
// its inode after one that had nothing to write, and the copy kept of a damaged one. Child
// processes serve where a limit or a rival writer is needed.
const char* kVideoCatalogFile = "C:\\Work\\video.dat";

// Converts with the system's iconv command instead of the program's own conversion, so a mistake
// in that one cannot cancel itself out between writing and checking. iconv fails on bytes that are
// not valid CP932, which the exit status then reports.
std::string Iconv(const std::string& hostPath) {
  std::string out;
  FILE* p = ::popen(("iconv -f CP932 -t UTF-8 '" + hostPath + "'").c_str(), "r");
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0);
  return out;
}

// Fields get values unlike one another where possible, so a field lost or read from the wrong line
// shows up in the comparison.
CCatalogContent Content(const std::string& title, const std::string& file, int count) {
  CCatalogContent c;
  c.title = title;
  c.fileName = file;
  c.fileCount = count;
  c.thumbnailFolder = "C:\\Work\\video";
  c.start = CatalogDate::FromParts(2024, 3, 9, 21, 5, 7);
  c.end = CatalogDate::FromParts(2024, 3, 9, 22, 0, 0);
  // Too large for a signed 16-bit number: the file holds 40000 - 65536 = -25536, and the reader
  // has to turn it back into 40000.
  c.channel = 40000;
  c.renewalMark = 1;
  c.renewalGroup = 77;
  c.expiryDays = 14;
  c.unwatched = 1;
  c.resume = 1234;
  return c;
}

template <class R>
void ExpectSameTables(const std::vector<R>& a, const std::vector<R>& b, const char* what);

// The fields are listed by hand, here and in the overloads below; a new field is compared only
// once it is added to both lists.
void ExpectSame(const CCatalogNode& a, const CCatalogNode& b) {
  EXPECT_EQ(std::tie(a.id, a.parentId, a.name, a.contentKey, a.diskKey, a.attribute, a.kind),
            std::tie(b.id, b.parentId, b.name, b.contentKey, b.diskKey, b.attribute, b.kind));
}
void ExpectSame(const CCatalogDisk& a, const CCatalogDisk& b) {
  EXPECT_EQ(std::tie(a.key, a.folder, a.mediaName, a.displayName, a.changerKey, a.slot, a.serial),
            std::tie(b.key, b.folder, b.mediaName, b.displayName, b.changerKey, b.slot, b.serial));
}
void ExpectSame(const CCatalogChanger& a, const CCatalogChanger& b) {
  EXPECT_EQ(std::tie(a.key, a.root, a.name), std::tie(b.key, b.root, b.name));
}
void ExpectSame(const CCatalogContent& a, const CCatalogContent& b) {
  EXPECT_EQ(std::tie(a.key, a.title, a.fileName, a.fileCount, a.thumbnailFolder, a.start, a.end, a.channel, a.genre,
                     a.renewalMark, a.renewalGroup, a.expiryDays, a.unwatched, a.resume),
            std::tie(b.key, b.title, b.fileName, b.fileCount, b.thumbnailFolder, b.start, b.end, b.channel, b.genre,
                     b.renewalMark, b.renewalGroup, b.expiryDays, b.unwatched, b.resume));
}
void ExpectSame(const CCatalogContentText& a, const CCatalogContentText& b) {
  EXPECT_EQ(std::tie(a.key, a.first, a.second, a.third), std::tie(b.key, b.first, b.second, b.third));
}
void ExpectSame(const CCatalogContentPart& a, const CCatalogContentPart& b) {
  EXPECT_EQ(std::tie(a.key, a.fileName, a.diskKey, a.folder), std::tie(b.key, b.fileName, b.diskKey, b.folder));
}
// The sizes are asserted first because the loop indexes b by a's count. A failed assert leaves
// only this function, so the caller still compares the remaining tables. The ExpectSame overloads
// have to stand above this definition, since ordinary lookup of the unqualified call sees only
// what is declared before it.
template <class R>
void ExpectSameTables(const std::vector<R>& a, const std::vector<R>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) ExpectSame(a[i], b[i]);
}

// Rows are compared by position, so a reload must keep the order of each table too.
void ExpectSameCatalog(const CLibraryCatalog& a, const CLibraryCatalog& b) {
  ExpectSameTables(a.Nodes(), b.Nodes(), "nodes");
  ExpectSameTables(a.Disks(), b.Disks(), "disks");
  ExpectSameTables(a.Changers(), b.Changers(), "changers");
  ExpectSameTables(a.Contents(), b.Contents(), "contents");
  ExpectSameTables(a.Texts(), b.Texts(), "texts");
  ExpectSameTables(a.Parts(), b.Parts(), "parts");
}

TEST_F(CatalogTest, EveryRecordKindSurvivesSaveAndReloadInCp932) {
  plat::fs::CreateDirectories("C:\\録画");
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
  std::int32_t folder = c.AddFolder("C:\\録画", "ローカルディスク", "ドラマ");
  ASSERT_GT(folder, 0);
  // The spaces at the end of the second text must come back untrimmed, and the quotation marks and
  // kana take the strings through the CP932 conversion.
  std::int32_t key = c.RegisterContent({"C:\\録画\\番組.mpg"}, Content("連続ドラマ「春」", "番組.mpg", 1),
                                       {0, "", "出演者   ", "詳細テキスト"}, folder);
  ASSERT_GT(key, 0);
  // A changer registered directly (no changer drive here), with its five slots.
  std::int32_t changer = c.AddDiskNode(2, kNodeChanger, "DVD-RAMチェンジャ", "チェンジャ", 1234, "E:");
  ASSERT_GT(changer, 0);
  CCatalogContent invalidDates = Content("無効", "x.mpg", 0);
  // Start and end carry two different states without a date, invalid and null, and the reader must
  // not merge them.
  invalidDates.start = CatalogDate::Invalid();
  invalidDates.end = {0, CatalogDate::kNull};
  ASSERT_GT(c.AddContentRecords(invalidDates, {}), 0);
  ASSERT_GT(c.AddContentNode(changer, c.Contents().back().key), 0);
  ASSERT_TRUE(c.Save());

  std::string text = Iconv(Host(kVideoCatalogFile));
  // The odd spelling is part of the format: files are recognised by this very line, so it must not
  // be corrected.
  EXPECT_EQ(text.rfind("Libray Ver 2.30\n", 0), 0u);
  EXPECT_NE(text.find("\n/ローカルディスク/ドラマ\n"), std::string::npos);
  EXPECT_NE(text.find("\n連続ドラマ「春」\n番組.mpg\n1\n"), std::string::npos);
  EXPECT_NE(text.find("\n03/09/2024 21:05:07\n03/09/2024 22:00:00\n-25536\n"), std::string::npos);
  // Lines end in LF alone; a file with CR LF would no longer be taken for the current format.
  EXPECT_EQ(text.find('\r'), std::string::npos);

  CLibraryCatalog back;
  ASSERT_TRUE(OpenCatalog(back, kVideoCatalogFile, kCatalogVideo));
  ExpectSameCatalog(c, back);
  EXPECT_GT(back.Changers().at(0).key, kNoChanger);
  // The changer is found again after the reload.
  CCatalogDisk slot;
  // A query fills just the fields its flags name, here the changer's key and the slot number.
  slot.changerKey = back.Changers()[0].key;
  slot.slot = 5;
  EXPECT_TRUE(back.DiskQuery().Find(kFindAll | kDiskChangerKey | kDiskSlot, slot, 1));
  // Slot 5 of the changer at E: has the folder "E:\005", the number padded to three digits.
  EXPECT_EQ(back.DiskQuery().Current().folder, "E:\\005");
  EXPECT_EQ(back.GetFolderDisks(changer).size(), 5u);
}

// Every combination of a content's optional records (text, part, a file count that
// disagrees) and of a disk node without its record reads back in step with the writer.
TEST_F(CatalogTest, ReadsWhatTheWriterWroteForEveryCombinationOfOptionalRecords) {
  for (int mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE(mask);
    // Each bit switches one condition. Mask 6, for instance, has a part and a matching count, but
    // no text and no disk record.
    bool withText = mask & 1, withPart = mask & 2, counted = mask & 4, withDisk = mask & 8;
    CLibraryCatalog c;
    std::string path = "C:\\Work\\combo" + std::to_string(mask) + ".dat";
    ASSERT_TRUE(OpenCatalog(c, path, kCatalogMovie));
    std::int32_t disk = c.AddDiskNode(2, kNodeDisk, "ローカルディスク", "D", 7, "C:\\D");
    ASSERT_GT(disk, 0);
    // Only the record goes; the node still carries its key, so the file holds a disk node with
    // nothing behind it.
    if (!withDisk) c.RemoveDiskRecord(kNodeDisk, c.Disks().at(0).key);
    std::int32_t key = c.AddContentRecords(Content("t", "a.avi", counted ? 1 : 0), {0, "1", "2", "3"});
    if (!withText) c.TextQuery().Remove(key);
    if (withPart) c.PartQuery().Add({key, "a.avi", 1, "C:\\D"});
    ASSERT_GT(c.AddContentNode(disk, key), 0);
    // A following content must still be read whole.
    std::int32_t next = c.AddContentRecords(Content("next", "b.avi", 1), {0, "n1", "n2", "n3"});
    c.PartQuery().Add({next, "b.avi", 1, "C:\\D"});
    ASSERT_GT(c.AddContentNode(disk, next), 0);
    ASSERT_TRUE(c.Save());

    CLibraryCatalog back;
    ASSERT_TRUE(OpenCatalog(back, path, kCatalogMovie));
    // None of the combinations may be mistaken for damage.
    EXPECT_TRUE(back.DamagedFileKeptAs().empty());
    ASSERT_EQ(back.Nodes().size(), c.Nodes().size());
    ASSERT_EQ(back.Contents().size(), 2u);
    ExpectSame(back.Contents()[0], c.Contents()[0]);
    ExpectSame(back.Contents()[1], c.Contents()[1]);
    EXPECT_EQ(back.Texts().back().third, "n3");
    EXPECT_EQ(back.Parts().back().fileName, "b.avi");
    EXPECT_EQ(back.Disks().size(), withDisk ? 1u : 0u);
    // The first content's part comes back only if its file count says there is one. With mask 2
    // the count is 0 and the part is lost, leaving that of "b.avi"; with mask 6 there are two.
    EXPECT_EQ(back.Parts().size(), withPart && counted ? 2u : 1u);
  }
}

TEST_F(CatalogTest, DamagedFileIsKeptAsideAndTheUserTold) {
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
  c.AddContentNode(2, c.AddContentRecords(Content("title", "a.mpg", 0), {}));
  ASSERT_TRUE(c.Save());
  std::string whole = plat::testing::ReadFile(Host(kVideoCatalogFile));
  // Cut off inside the content's title.
  std::string damaged = whole.substr(0, whole.find("title") + 3);
  plat::testing::WriteFile(Host(kVideoCatalogFile), damaged);

  Ui ui;
  CLibraryCatalog back;
  // Set before the open, which is where the damage is found and reported.
  back.SetUi(&ui);
  ASSERT_TRUE(OpenCatalog(back, kVideoCatalogFile, kCatalogVideo));
  ASSERT_FALSE(back.DamagedFileKeptAs().empty());
  // The copy holds the damaged bytes exactly, so nothing that could still be rescued is lost when
  // the default catalogue takes over.
  EXPECT_EQ(plat::testing::ReadFile(Host(back.DamagedFileKeptAs())), damaged);
  EXPECT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(back.Nodes().size(), 2u);  // the default catalogue
  EXPECT_TRUE(back.Contents().empty());
}

TEST_F(CatalogTest, FailedOpenNeverWritesTheFile) {
  // Last id below 2, and a current file turned to CR LF (read as the old format).
  for (std::string bytes : {std::string("Libray Ver 2.30\n1\n"), std::string("Libray Ver 2.30\r\n5\r\n")}) {
    plat::testing::WriteFile(Host(kVideoCatalogFile), bytes);
    CLibraryCatalog c;
    EXPECT_FALSE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
    // Closing normally saves; after a failed open it must not put an empty catalogue in the file's
    // place.
    c.Close();
    EXPECT_EQ(plat::testing::ReadFile(Host(kVideoCatalogFile)), bytes);
  }
}

TEST_F(CatalogTest, FailedSaveLeavesTheOldFile) {
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
  ASSERT_TRUE(c.Save());
  std::string old = plat::testing::ReadFile(Host(kVideoCatalogFile));
  // Fifty contents make the new text far longer than the 256 bytes allowed below, so the write is
  // sure to hit the limit.
  for (int i = 0; i < 50; ++i) c.AddContentNode(2, c.AddContentRecords(Content("long title", "a.mpg", 0), {}));
  // The child may write no more than a few hundred bytes: the save must fail whole.
  pid_t child = ::fork();
  // The limit is set in a child so that it does not bind the test program itself. The child leaves
  // through _exit, which skips exit handlers and the rest of the tests, and its status carries the
  // result of Save.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond 256 bytes fails with an error instead of killing the
    // process, so Save gets the chance to report it.
    rlimit limit{256, 256};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(c.Save() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells a child that ended by itself from one killed by a signal, whose exit status would mean
  // nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(plat::testing::ReadFile(Host(kVideoCatalogFile)), old);
}

// The library saves its catalogues whenever it closes: a save that would write the bytes the
// file holds leaves the file as it is (a file written anew is another inode).
TEST_F(CatalogTest, ASaveThatChangesNothingLeavesTheFileAsItIs) {
  auto inode = [this] {
    struct stat st {};
    EXPECT_EQ(::stat(Host(kVideoCatalogFile).c_str(), &st), 0);
    return st.st_ino;
  };
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
  c.AddContentNode(2, c.AddContentRecords(Content("番組", "a.mpg", 0), {}));
  ASSERT_TRUE(c.Save());
  const ino_t written = inode();
  const std::string bytes = plat::testing::ReadFile(Host(kVideoCatalogFile));
  // Same object, nothing changed since its last save.
  ASSERT_TRUE(c.Save());
  EXPECT_EQ(inode(), written);
  CLibraryCatalog reopened;
  ASSERT_TRUE(OpenCatalog(reopened, kVideoCatalogFile, kCatalogVideo));
  // Close saves as well, here from an object that has only read the file; its text must come out
  // byte for byte the same for the file to be left alone.
  ASSERT_TRUE(reopened.Close());
  EXPECT_EQ(inode(), written);
  EXPECT_EQ(plat::testing::ReadFile(Host(kVideoCatalogFile)), bytes);
  // A change is written.
  c.AddContentNode(2, c.AddContentRecords(Content("次回", "b.mpg", 0), {}));
  ASSERT_TRUE(c.Save());
  EXPECT_NE(inode(), written);
  EXPECT_NE(plat::testing::ReadFile(Host(kVideoCatalogFile)), bytes);
}

// A catalogue of many write pieces: a save writes what the whole text holds, a file that
// already holds it is left, a change anywhere (in the first piece or only in the last) is
// written whole, and the stamp taken while writing lets the next save through.
TEST_F(CatalogTest, ALargeCatalogueIsWrittenWholeAndOnlyWhenItChanged) {
  // Each case changes one spot of the large catalogue and tells whether the file must be written
  // anew.
  struct Case {
    const char* name;
    std::function<void(CLibraryCatalog&)> change;
    bool written;
  } const cases[] = {
      {"nothing", [](CLibraryCatalog&) {}, false},
      {"the first content", [](CLibraryCatalog& c) { c.SetContentTitle(c.Contents().front().key, "最初"); }, true},
      {"the last content", [](CLibraryCatalog& c) { c.SetContentTitle(c.Contents().back().key, "最後"); }, true},
      {"one more content", [](CLibraryCatalog& c) { c.AddContentNode(2, c.AddContentRecords(Content("次", "n.mpg", 0), {})); },
       true},
  };
  auto inode = [this] {
    struct stat st {};
    EXPECT_EQ(::stat(Host(kVideoCatalogFile).c_str(), &st), 0);
    return st.st_ino;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Every case starts from no file, so the first save writes a fresh one.
    plat::fs::DeleteFile(kVideoCatalogFile);
    Ui ui;
    CLibraryCatalog c;
    c.SetUi(&ui);
    ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
    // The 300 bytes of text alone make 750,000 bytes over 2500 contents; the other fields lift the
    // file above the 786,432 bytes demanded below.
    for (int i = 0; i < 2500; ++i)
      c.AddContentNode(2, c.AddContentRecords(Content("番組 " + std::to_string(i), "a.mpg", 0),
                                              {0, "出演者", "", std::string(300, 'd')}));
    ASSERT_TRUE(c.Save());
    ASSERT_GT(plat::testing::ReadFile(Host(kVideoCatalogFile)).size(), 3u * 256 * 1024);
    const ino_t first = inode();
    k.change(c);
    ASSERT_TRUE(c.Save());
    EXPECT_TRUE(plat::testing::ReadFile(Host(kVideoCatalogFile)) == WriteCatalogText(c));  // a megabyte: no printout
    // A new inode means that the file was written, an unchanged one that it was left.
    EXPECT_EQ(inode() != first, k.written);
    const ino_t second = inode();
    // Nothing has changed since the save before, so this one must neither write nor mistake that
    // save for another program's.
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(inode(), second);
    EXPECT_TRUE(ui.errors.empty());
    CLibraryCatalog reopened;
    ASSERT_TRUE(OpenCatalog(reopened, kVideoCatalogFile, kCatalogVideo));
    ExpectSameCatalog(c, reopened);
  }
}

// Processes that each open the catalogue, add a content and save. Two writers that read
// the same file must not both be told "saved": the later one would drop the earlier one's
// content. First all four read the file, then they save in turn; then they run free.
TEST_F(CatalogTest, SavesOfSeveralProcessesNeverDropAnotherOnesContents) {
  {
    // Puts a file in place first, so the processes all read an existing one instead of each
    // starting from the default.
    CLibraryCatalog c;
    ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
    ASSERT_TRUE(c.Save());
  }
  // One round in a child: open, report, wait for the go, add, save, report '1' saved or
  // '0' refused with the user told.
  auto addOne = [this](const std::string& title, int toParent, int fromParent) {
    Ui ui;
    CLibraryCatalog c;
    c.SetUi(&ui);
    if (!OpenCatalog(c, kVideoCatalogFile, kCatalogVideo)) return 'x';
    char go = 'g';
    // The file has been read at this point. Waiting here keeps the child on that state while
    // others save, which makes its own save outdated.
    if (toParent >= 0 && (::write(toParent, "o", 1) != 1 || ::read(fromParent, &go, 1) != 1)) return 'x';
    c.AddContentNode(2, c.AddContentRecords(Content(title, "a.mpg", 0), {}));
    if (c.Save()) return '1';
    return ui.errors.size() == 1 ? '0' : 'x';
  };
  // Reads the file afresh, and into a set because the order of the contents depends on which
  // process saved first.
  auto titles = [this] {
    CLibraryCatalog c;
    EXPECT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
    std::set<std::string> out;
    for (const CCatalogContent& ct : c.Contents()) out.insert(ct.title);
    return out;
  };
  constexpr int kProcesses = 4;
  std::set<std::string> saved;

  struct Child {
    pid_t pid;
    int toChild, fromChild;
  };
  std::vector<Child> children;
  for (int p = 0; p < kProcesses; ++p) {
    // One pipe for each direction: "down" carries the go to the child, "up" its report and answer.
    int down[2], up[2];
    ASSERT_EQ(::pipe(down), 0);
    ASSERT_EQ(::pipe(up), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      char answer = addOne("ordered " + std::to_string(p), up[1], down[0]);
      ::_exit(::write(up[1], &answer, 1) == 1 ? 0 : 1);
    }
    ::close(down[0]);
    ::close(up[1]);
    // The parent has closed its copy of the child's writing end, so if the child dies, a read
    // returns 0 and an assert fails instead of the test waiting forever.
    children.push_back({pid, down[1], up[0]});
  }
  char c = 0;
  for (const Child& child : children) ASSERT_EQ(::read(child.fromChild, &c, 1), 1);  // all have read it
  std::string answers;
  // Each child is let go, answered and waited for before the next one starts, so the saves happen
  // strictly in turn.
  for (const Child& child : children) {
    ASSERT_EQ(::write(child.toChild, "g", 1), 1);
    ASSERT_EQ(::read(child.fromChild, &c, 1), 1);
    answers += c;
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    ::close(child.toChild);
    ::close(child.fromChild);
  }
  // Only the first save finds the file as it was read. The other three would drop "ordered 0" and
  // are refused.
  EXPECT_EQ(answers, "1000");
  EXPECT_EQ(titles(), (std::set<std::string>{"ordered 0"}));
  // The file is kept for the next part, so its one content belongs to the expected set.
  saved.insert("ordered 0");

  // Free-running: every add told "saved" is in the file, and nothing else.
  constexpr int kRounds = 15;
  std::vector<std::pair<pid_t, int>> runners;
  for (int p = 0; p < kProcesses; ++p) {
    int up[2];
    ASSERT_EQ(::pipe(up), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      // Each round opens the catalogue again, so a refused save does not spoil the rounds after
      // it.
      for (int i = 0; i < kRounds; ++i) {
        char answer = addOne(std::to_string(p) + "-" + std::to_string(i), -1, -1);
        if (::write(up[1], &answer, 1) != 1) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(up[1]);
    runners.emplace_back(pid, up[0]);
  }
  int refused = 0;
  // Runners are read one after the other while the rest go on; their 15 answers of one byte fit
  // into the pipe, so none of them blocks.
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kRounds; ++i) {
      ASSERT_EQ(::read(runners[p].second, &c, 1), 1);
      ASSERT_NE(c, 'x');
      if (c == '1') saved.insert(std::to_string(p) + "-" + std::to_string(i));
      else ++refused;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(runners[p].first, &status, 0), runners[p].first);
    ::close(runners[p].second);
  }
  // Equality catches both errors: a content reported as saved but dropped, and one reported as
  // refused but written. How many are refused depends on timing, so the number is only printed.
  EXPECT_EQ(titles(), saved) << refused << " refused";
}

TEST_F(CatalogTest, ReadsTheOldFormatAndHandFixtures) {
  std::string cp932Name = plat::Utf8ToCp932("/ローカルディスク");
  // The old format has no version line and writes dates as six plain numbers. In the second case
  // node 3 follows node 2, the last id named by the header, and reading stops there with two
  // nodes. The third lacks the final line feed, yet its last line is complete and counts.
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t nodes;
    std::size_t contents;
  } cases[] = {
      {"old format content",
       "5\n1\n0\n/\n-1\n-1\n-1\n1\n2\n1\n" + cp932Name + "\n-1\n-12\n-1\n2\n3\n2\n" + cp932Name +
           "/A\n-1\n1\n-1\n3\n"
           "1\nC:\\A\nm\nA\n1\n0\n9\n5\n3\n\n1\n-1\n-1\n101\n"
           "1\nT\nt.jpg\n1\nC:\\W\n2003 1 2 3 4 5\n2003 1 2 3 4 5\n3\n2\n\n\n\nt.jpg\n1\nC:\\A\n",
       4, 1},
      {"header last id 2 with more nodes",
       "Libray Ver 2.30\n2\n1\n0\n/\n-1\n-1\n-1\n1\n2\n1\n" + cp932Name +
           "\n-1\n-12\n-1\n2\n3\n1\n/x\n-1\n-12\n-1\n2\n",
       2, 0},
      {"last kind line without LF",
       "Libray Ver 2.30\n2\n1\n0\n/\n-1\n-1\n-1\n1\n2\n1\n" + cp932Name + "\n-1\n-12\n-1\n2", 2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    plat::testing::WriteFile(Host(kVideoCatalogFile), k.bytes);
    CLibraryCatalog c;
    ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogImage));
    // None of these files counts as damaged, however unusual its ending.
    EXPECT_TRUE(c.DamagedFileKeptAs().empty());
    EXPECT_EQ(c.Nodes().size(), k.nodes);
    ASSERT_EQ(c.Contents().size(), k.contents);
  }
  CLibraryCatalog c;
  // The loop left the bytes of its last case in the file, so the old-format ones are written
  // again.
  plat::testing::WriteFile(Host(kVideoCatalogFile), cases[0].bytes);
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogImage));
  EXPECT_EQ(c.Contents()[0].start, CatalogDate::FromParts(2003, 1, 2, 3, 4, 5));
  EXPECT_EQ(c.Contents()[0].unwatched, 0);
  EXPECT_EQ(c.Parts().at(0).folder, "C:\\A");
}

TEST_F(CatalogTest, DatesAreReadOnlyInTheFormTheyAreWritten) {
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogMovie));
  c.AddContentNode(2, c.AddContentRecords(Content("t", "a.avi", 0), {}));
  ASSERT_TRUE(c.Save());
  std::string text = plat::testing::ReadFile(Host(kVideoCatalogFile));
  std::size_t at = text.find("03/09/2024 21:05:07");
  ASSERT_NE(at, std::string::npos);
  // Both forms are 19 characters long and fill one line, so the rest of the record stays in step
  // and only this date is affected.
  text.replace(at, 19, "2024-03-09 21:05:07");  // a form a locale parser might take
  plat::testing::WriteFile(Host(kVideoCatalogFile), text);
  CLibraryCatalog back;
  ASSERT_TRUE(OpenCatalog(back, kVideoCatalogFile, kCatalogMovie));
  ASSERT_EQ(back.Contents().size(), 1u);
  // An unreadable date turns invalid by itself; the content stays, and the end on the following
  // line is read as usual.
  EXPECT_EQ(back.Contents()[0].start.status, CatalogDate::kInvalid);
  EXPECT_EQ(back.Contents()[0].end, CatalogDate::FromParts(2024, 3, 9, 22, 0, 0));
}

// The writer's own forms of dates and text give the bytes of the general ones: dates at the
// ends of the range, ASCII and CP932 text, each with a line break inside.
TEST_F(CatalogTest, DatesAndTextAreWrittenInTheirGeneralForm) {
  // 1899-12-30 is day zero of OLE dates, with earlier ones negative. The last value lies
  // 0.00000001 of a day, less than a thousandth of a second, before midnight at the end of
  // 9999-12-31, where rounding up to the next second would leave the range.
  struct Case {
    CatalogDate date;
    const char* title;
  } const cases[] = {
      {CatalogDate::FromParts(1601, 1, 1, 0, 0, 0), "plain"},
      {CatalogDate::FromParts(1970, 7, 9, 8, 5, 3), "two\nlines"},
      {CatalogDate::FromParts(1899, 12, 30, 0, 0, 0), "番組"},
      {CatalogDate::FromParts(9999, 12, 31, 23, 59, 59), "番組\n続き"},
      {{2958465.99999999, CatalogDate::kValid}, "end"},
  };
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
  for (const Case& k : cases) {
    CCatalogContent content = Content(k.title, "a.mpg", 0);
    content.start = k.date;
    c.AddContentNode(2, c.AddContentRecords(content, {}));
  }
  ASSERT_TRUE(c.Save());
  const std::string text = plat::testing::ReadFile(Host(kVideoCatalogFile));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    SYSTEMTIME st{};
    ASSERT_TRUE(plat::SystemTimeFromOleDate(k.date.value, &st));
    std::string title = plat::Utf8ToCp932(k.title);
    // A field takes one line, so a line break inside it is written as the byte FF. Replacing after
    // the conversion is sound: neither LF nor FF occurs as half of a two-byte CP932 character.
    std::replace(title.begin(), title.end(), '\n', '\xFF');
    // Searches from the title to the start date in one piece, so the fields between them and their
    // order are checked too.
    EXPECT_NE(text.find("\n" + title + "\na.mpg\n0\nC:\\Work\\video\n" +
                        plat::FormatSystemTime(st, "%m/%d/%Y %H:%M:%S") + "\n"),
              std::string::npos);
  }
}

TEST_F(CatalogTest, SecondLineIsTheLastNodeIdAfterRemovals) {
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogMovie));
  std::int32_t a = c.AddContentRecords(Content("a", "a.avi", 0), {});
  std::int32_t b = c.AddContentRecords(Content("b", "b.avi", 0), {});
  c.AddContentNode(2, a);
  c.AddContentNode(2, b);  // id 4
  // Takes away the node with the highest id. The header must then name 3, as the reader goes by
  // that number to know where the nodes end.
  c.NodeQuery().RemoveByContentKey(b);
  ASSERT_TRUE(c.Save());
  // 18 characters are the version line with its line feed (16) and the "3" with its own (2).
  EXPECT_EQ(plat::testing::ReadFile(Host(kVideoCatalogFile)).substr(0, 18), "Libray Ver 2.30\n3\n");
}

// Hand-made node lines (kinds that bring no records) and an empty content below a node.
std::string NodeLines(int id, int parent, const std::string& name, int kind) {
  return std::to_string(id) + "\n" + std::to_string(parent) + "\n" + plat::Utf8ToCp932(name) + "\n-1\n-1\n-1\n" +
         std::to_string(kind) + "\n";
}
// Kind 101 has the content's own lines follow its node, beginning with the key again. The file
// count of 0 means that no part comes after them, and the two empty lines behind the folder are
// the dates.
std::string ContentLines(int id, int parent, int key) {
  return std::to_string(id) + "\n" + std::to_string(parent) + "\n\n" + std::to_string(key) + "\n-1\n-1\n101\n" +
         std::to_string(key) + "\nt\nf.jpg\n0\nC:\\W\n\n\n0\n2\n0\n0\n0\n0\n0\n\n\n\n";
}

// Parents that are missing or come after their child (a cycle) are moved below the root:
// nothing is dropped, a copy of the file stays beside it, and every walk ends.
TEST_F(CatalogTest, BrokenFolderTreeIsMendedBelowTheRootAndKeptAside) {
  std::string head = "Libray Ver 2.30\n6\n" + NodeLines(1, 0, "/", 1) + NodeLines(2, 1, "/ローカルディスク", 2);
  // Parents given to nodes 3 and 4. In each case node 3 names a parent that does not come before
  // it: node 4, itself, or the unknown 99. Once node 3 is moved below the root, node 4 can stay
  // below it.
  struct Case {
    const char* what;
    int parent3, parent4;
  } cases[] = {{"cycle", 4, 3}, {"own parent", 3, 3}, {"missing parent", 99, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Removes the copy kept by the previous case.
    plat::fs::DeleteFiles("C:\\Work\\*.damaged*");
    std::string bytes = head + NodeLines(3, k.parent3, "/ローカルディスク/A", 2) +
                        NodeLines(4, k.parent4, "/ローカルディスク/A/B", 2) + ContentLines(5, 4, 1) +
                        ContentLines(6, 3, 2);
    plat::testing::WriteFile(Host(kVideoCatalogFile), bytes);
    Ui ui;
    CLibraryCatalog c;
    c.SetUi(&ui);
    ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogImage));
    EXPECT_EQ(c.Nodes().size(), 6u);
    EXPECT_EQ(c.Contents().size(), 2u);
    // The rule a mended tree keeps: a parent is 0 or stands earlier in the table. Each step
    // upwards then moves towards the front, so a walk cannot go round in circles.
    for (std::size_t i = 0; i < c.Nodes().size(); ++i) {
      std::int32_t parent = c.Nodes()[i].parentId;
      bool earlier = parent == 0;
      for (std::size_t j = 0; j < i; ++j) earlier = earlier || c.Nodes()[j].id == parent;
      ASSERT_TRUE(earlier) << "node " << c.Nodes()[i].id << " parent " << parent;
    }
    EXPECT_EQ(c.Nodes()[2].parentId, 1);
    EXPECT_EQ(ui.errors.size(), 1u);
    ASSERT_FALSE(c.DamagedFileKeptAs().empty());
    EXPECT_EQ(plat::testing::ReadFile(Host(c.DamagedFileKeptAs())), bytes);
    // Folder 3 takes along node 4 and both contents, 5 below node 4 and 6 below itself, which
    // leaves the first two of the six nodes.
    EXPECT_EQ(c.DeleteFolder(3, false), 1);
    EXPECT_EQ(c.NodeQuery().FindByName("/ローカルディスク/A", nullptr), -1);
    EXPECT_EQ(c.Nodes().size(), 2u);
  }
  // Ids that do not rise cannot be mended without guessing which node a parent id means.
  std::string bytes = head + NodeLines(4, 2, "/ローカルディスク/A", 2) + NodeLines(3, 4, "/ローカルディスク/A/B", 2) +
                      NodeLines(6, 3, "/ローカルディスク/A/B/C", 2) + NodeLines(6, 6, "/ローカルディスク/A/B/C/D", 2);
  plat::testing::WriteFile(Host(kVideoCatalogFile), bytes);
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogImage));
  ASSERT_FALSE(c.DamagedFileKeptAs().empty());
  EXPECT_EQ(plat::testing::ReadFile(Host(c.DamagedFileKeptAs())), bytes);
  EXPECT_EQ(c.Nodes().size(), 2u);
}

TEST_F(CatalogTest, TemporariesOfKilledSavesGoAtTheNextOpenOrSave) {
  // A save's temporary is named by a dot, the catalogue's file name, ".tmp" and six characters.
  const char* stale = "C:\\Work\\.video.dat.tmpAb12Cd";
  // Near misses that must survive: five characters at the end instead of six, the temporary of
  // another catalogue, and a name of a different form.
  const char* others[] = {"C:\\Work\\.video.dat.tmpAb12C", "C:\\Work\\.movie.dat.tmpAb12Cd", "C:\\Work\\Tmp_video.dat"};
  for (const char* other : others) Put(other);
  Put(stale);
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kVideoCatalogFile, kCatalogVideo));
  EXPECT_FALSE(plat::fs::Exists(stale));
  // The open has removed the first one, so it is put back to check that a save cleans up too.
  Put(stale);
  ASSERT_TRUE(c.Save());
  EXPECT_FALSE(plat::fs::Exists(stale));
  for (const char* other : others) EXPECT_TRUE(plat::fs::Exists(other)) << other;
}

}  // namespace
}  // namespace catalogue::testing
