// The real MTEPGRD started on a fresh machine root and called through libMTEPGRDL.so.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "epg/fileservice/caller_policy.h"
#include "epg/fileservice/confined_files.h"
#include "include/mtepgrd_rpc.h"
#include "platform/base/machine_root.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/registry/secrets.h"
#include "platform/service/service_control.h"
#include "platform/service/service_status.h"
#include "platform/sync/mutex.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"

namespace {

namespace fsys = std::filesystem;
using plat::testing::ReadFile;
using plat::testing::WriteFile;

constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\MTEPGRD";

// Gives each test its own machine root with the EPG data folder, the setting that names it and the
// service's registry key. The service is not started here, so a test can plant files or change
// settings first and then call StartService. The fixture owns at most one service process, in
// process_.
class FileServiceTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    folder_ = path("drives/c/EPG data");
    fsys::create_directories(folder_);
    // The setting uses the drive form while folder_ is the host path; drive C maps to drives/c
    // below the root, so both name one folder.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\EPG", "EPG data", "C:\\EPG data"),
              ERROR_SUCCESS);
    plat::RegKey key;
    // The service opens this key to write its boot flag and does not create it, so without the key
    // it would end with an error at start.
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, kServiceKey), ERROR_SUCCESS);
  }
  void TearDown() override {
    // The service must be gone before the base class takes down the root it works in. This also
    // ends a service left running by a test that stopped at a failed assertion.
    StopService();
    MachineRootTest::TearDown();
  }

  static std::string Program() { return BuildDir() + "/bin/MTEPGRD"; }

  // Starts the service and waits until it reports running (or ends).
  void StartService(const char* mode = "-debug") {
    std::vector<std::string> argv{Program()};
    // An empty mode adds no argument, which makes the program run as the service; "-debug" goes
    // through the same start-up code.
    if (*mode) argv.push_back(mode);
    process_ = plat::StartProcess(argv);
    ASSERT_NE(process_, nullptr);
    ASSERT_EQ(WaitForState(SERVICE_RUNNING), SERVICE_RUNNING);
  }

  // Polls the status report until `state`, or until the process ends.
  DWORD WaitForState(DWORD state) {
    // 0 is not a service state, so a 0 answer means that neither the state nor the end of the
    // process was seen before the wait gave up.
    DWORD reached = 0;
    plat::testing::WaitUntil([&] {
      auto s = plat::QueryServiceStatus("MTEPGRD");
      DWORD code = 0;
      // The report is looked at before the process. A process that ends without reaching the state
      // counts as SERVICE_STOPPED, so a failed start shows at once instead of after the whole
      // wait.
      if (s && s->status.dwCurrentState == state) reached = state;
      else if (process_ && plat::GetExitCodeProcess(process_, &code) && code != STILL_ACTIVE) reached = SERVICE_STOPPED;
      return reached != 0;
    });
    return reached;
  }

  // Stops it and answers its exit code.
  DWORD StopService() {
    // With nothing running the answer is 0, the same as after a clean stop, which lets TearDown
    // call this at any time.
    if (!process_) return 0;
    // The result is not checked, because the process may have ended already; the wait below then
    // returns at once.
    plat::ControlService("MTEPGRD", SERVICE_CONTROL_STOP);
    EXPECT_EQ(plat::WaitForSingleObject(process_, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    plat::GetExitCodeProcess(process_, &code);
    plat::CloseHandle(process_);
    // Cleared so that a second call, such as the one in TearDown, does not use the closed handle.
    process_ = nullptr;
    return code;
  }

  // Epg and Host spell the same file in two ways. For "a.dat", Epg gives C:\EPG data\a.dat, which
  // is sent to the service, and Host gives the path below drives/c, with which the test looks at
  // the disk itself.
  std::string Epg(const std::string& name) const { return "C:\\EPG data\\" + name; }
  std::string Host(const std::string& name) const { return folder_ + "/" + name; }
  static int Write(const std::string& bytes, const std::string& p) {
    return MTEPGRDL_FileWrite(static_cast<int>(bytes.size()), bytes.data(), p.c_str());
  }

  std::string folder_;
  // Null while no service is running; StopService waits for the process and closes the handle.
  HANDLE process_ = nullptr;
};

// The steps build on one another: b.dat and sub, made midway, are the source and target of later
// calls. Results are read straight from the disk after each call, which works because the answer
// comes only once the operation has ended.
TEST_F(FileServiceTest, EachProcedureSucceedsAndFails) {
  StartService();
  // FileWrite
  EXPECT_EQ(Write("abc", Epg("a.dat")), 1);
  EXPECT_EQ(ReadFile(Host("a.dat")), "abc");
  EXPECT_EQ(Write("x", Epg("a.dat")), 1);  // replaces
  EXPECT_EQ(ReadFile(Host("a.dat")), "x");
  // With size 0 the client library does not look at the data pointer, so null is accepted and an
  // empty file is made.
  EXPECT_EQ(MTEPGRDL_FileWrite(0, nullptr, Epg("empty.dat").c_str()), 1);
  EXPECT_TRUE(fsys::exists(Host("empty.dat")));
  EXPECT_EQ(fsys::file_size(Host("empty.dat")), 0u);
  // This call and the two after it are refused in the client library, before a connection is
  // opened.
  EXPECT_EQ(MTEPGRDL_FileWrite(-1, "abc", Epg("neg.dat").c_str()), 0);
  EXPECT_EQ(MTEPGRDL_FileWrite(3, nullptr, Epg("null.dat").c_str()), 0);
  EXPECT_EQ(MTEPGRDL_FileWrite(3, "abc", nullptr), 0);
  // Writing does not make the folders above the file, so the call fails when the parent is
  // missing.
  EXPECT_EQ(Write("abc", Epg("no folder\\a.dat")), 0);
  EXPECT_FALSE(fsys::exists(Host("neg.dat")));
  EXPECT_FALSE(fsys::exists(Host("null.dat")));
  // CreateDirectory
  EXPECT_EQ(MTEPGRDL_CreateDirectory(Epg("sub").c_str()), 1);
  EXPECT_TRUE(fsys::is_directory(Host("sub")));
  EXPECT_EQ(MTEPGRDL_CreateDirectory(Epg("sub").c_str()), 0);  // exists
  EXPECT_EQ(MTEPGRDL_CreateDirectory(Epg("none\\sub").c_str()), 0);
  EXPECT_EQ(MTEPGRDL_CreateDirectory(nullptr), 0);
  // CopyFile
  EXPECT_EQ(Write("new", Epg("b.dat")), 1);
  EXPECT_EQ(MTEPGRDL_CopyFile(Epg("b.dat").c_str(), Epg("sub\\a.dat").c_str()), 1);
  EXPECT_EQ(MTEPGRDL_CopyFile(Epg("b.dat").c_str(), Epg("a.dat").c_str()), 1);  // over an existing one
  EXPECT_EQ(ReadFile(Host("a.dat")), "new");
  EXPECT_EQ(ReadFile(Host("sub/a.dat")), "new");
  EXPECT_EQ(MTEPGRDL_CopyFile(Epg("missing.dat").c_str(), Epg("c.dat").c_str()), 0);
  EXPECT_EQ(MTEPGRDL_CopyFile(Epg("b.dat").c_str(), nullptr), 0);
  EXPECT_EQ(MTEPGRDL_CopyFile(nullptr, Epg("c.dat").c_str()), 0);
  // Neither the missing source nor the null one may leave an empty destination behind.
  EXPECT_FALSE(fsys::exists(Host("c.dat")));
  // RemoveDirectory and DeleteFile
  EXPECT_EQ(MTEPGRDL_RemoveDirectory(Epg("sub").c_str()), 0);  // not empty
  EXPECT_EQ(MTEPGRDL_DeleteFile(Epg("sub").c_str()), 0);       // a folder
  EXPECT_EQ(MTEPGRDL_DeleteFile(Epg("sub\\a.dat").c_str()), 1);
  EXPECT_EQ(MTEPGRDL_DeleteFile(Epg("sub\\a.dat").c_str()), 0);  // gone already
  EXPECT_EQ(MTEPGRDL_RemoveDirectory(Epg("sub").c_str()), 1);
  EXPECT_FALSE(fsys::exists(Host("sub")));
  EXPECT_EQ(MTEPGRDL_RemoveDirectory(Epg("sub").c_str()), 0);
  EXPECT_EQ(MTEPGRDL_DeleteFile(nullptr), 0);
  EXPECT_EQ(MTEPGRDL_RemoveDirectory(nullptr), 0);
  // Calls that answer 0 are not service errors: after all these refusals the process still ends
  // with exit code 0.
  EXPECT_EQ(StopService(), 0u);
}

// A machine without the EPG data folder: the first download makes the folder itself (named
// with or without its last separator), then writes into it; nothing beside or above it.
TEST_F(FileServiceTest, TheFolderItselfIsMadeOnAFirstDownload) {
  for (const char* named : {"C:\\EPG data", "C:\\EPG data\\"}) {
    SCOPED_TRACE(named);
    // Undoes the folder made by SetUp, and on the second pass also clears what the first pass
    // wrote.
    fsys::remove_all(folder_);
    StartService();
    // The guard compares with a separator added to the folder's path, so "EPG data2" does not
    // count as lying inside "EPG data" although the text begins the same way.
    EXPECT_EQ(MTEPGRDL_CreateDirectory("C:\\EPG data2"), 0);
    EXPECT_EQ(MTEPGRDL_CreateDirectory(Epg("sub").c_str()), 0) << "inside a folder that is not there";
    EXPECT_EQ(MTEPGRDL_CreateDirectory(named), 1);
    EXPECT_TRUE(fsys::is_directory(folder_));
    EXPECT_EQ(MTEPGRDL_CreateDirectory(named), 0);  // there now
    EXPECT_EQ(Write("abc", Epg("a.dat")), 1);
    EXPECT_EQ(ReadFile(Host("a.dat")), "abc");
    EXPECT_FALSE(fsys::exists(path("drives/c/EPG data2")));
    // Each pass stops its own service, since StartService would overwrite the handle in process_.
    EXPECT_EQ(StopService(), 0u);
  }
  // Its own folder above it is not made.
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\EPG", "EPG data", "C:\\new\\EPG"),
            ERROR_SUCCESS);
  StartService();
  // The path is the configured folder itself, but C:\new above it does not exist, so the call must
  // fail and make neither level.
  EXPECT_EQ(MTEPGRDL_CreateDirectory("C:\\new\\EPG"), 0);
  EXPECT_FALSE(fsys::exists(path("drives/c/new")));
}

TEST_F(FileServiceTest, PathsOutsideTheFolderAreRefusedAndLeftAlone) {
  // There are two places to defend: this folder beside drives, reached by links and host paths,
  // and "EPG data2" on the same drive, reached by ".." or by a shared name prefix.
  const std::string outside = path("outside");
  WriteFile(outside + "/secret.txt", "secret");
  WriteFile(path("drives/c/EPG data2/secret.txt"), "secret");
  WriteFile(Host("inside.dat"), "inside");
  fsys::create_symlink(outside, Host("link"));
  fsys::create_symlink(outside + "/secret.txt", Host("evil.dat"));
  // Links that resolve nowhere: a file or folder made through them would land outside.
  fsys::create_symlink(outside + "/new.txt", Host("dangling.dat"));
  // A relative link is resolved from the folder that holds it: three steps up from drives/c/EPG
  // data lead to the root, and from there to outside/rel.txt.
  fsys::create_symlink("../../../outside/rel.txt", Host("dangling-rel.dat"));
  fsys::create_symlink(outside + "/newdir", Host("dangling-dir"));
  fsys::create_symlink("dangling.dat", Host("to-dangling.dat"));
  fsys::create_symlink("loop.dat", Host("loop.dat"));
  StartService();
  // The entries with ".." begin with the folder's own name, so a comparison of the raw text would
  // let them in; they are caught only once ".." has been applied. Each entry is tried below with
  // all five operations, and with copying in both directions.
  const std::string attacks[] = {
      "C:\\EPG data\\..\\secret.txt",
      "C:\\EPG data\\sub\\..\\..\\EPG data2\\secret.txt",
      "C:\\EPG data/../EPG data2/secret.txt",
      "C:\\EPG data\\link\\secret.txt",  // through a link to a folder outside
      "C:\\EPG data\\evil.dat",          // a link to a file outside
      "C:\\EPG data\\dangling.dat",      // a dangling link to a file outside
      "C:\\EPG data\\dangling-rel.dat",  // the same, relative
      "C:\\EPG data\\to-dangling.dat",   // a link to that link
      "C:\\EPG data\\dangling-dir",      // a dangling link to a folder outside
      "C:\\EPG data\\dangling-dir\\a.dat",
      "C:\\EPG data\\loop.dat",     // a link to itself
      "C:\\EPG data2\\secret.txt",  // sibling with the folder's name as prefix
      "C:\\EPG data2",
      outside + "/secret.txt",  // absolute host path
      path("drives/c/EPG data2/secret.txt"),
      "/tmp/mtepgrd-test-never-written",
      "C:\\secret.txt",
      "D:\\EPG data\\a.dat",   // a drive that does not exist
      "EPG data\\secret.txt",  // relative
      "",
  };
  for (const std::string& attack : attacks) {
    SCOPED_TRACE(attack);
    EXPECT_EQ(Write("pwned", attack), 0);
    // The added part makes the entry a parent folder, so a link is tested here as a step on the
    // way and not as the last name.
    EXPECT_EQ(MTEPGRDL_CreateDirectory((attack + "\\dir").c_str()), 0);
    // The other path of each copy is a good one inside the folder, so only the path under test can
    // cause the refusal.
    EXPECT_EQ(MTEPGRDL_CopyFile(Epg("inside.dat").c_str(), attack.c_str()), 0);
    EXPECT_EQ(MTEPGRDL_CopyFile(attack.c_str(), Epg("copied.dat").c_str()), 0);  // reading out
    EXPECT_EQ(MTEPGRDL_DeleteFile(attack.c_str()), 0);
    EXPECT_EQ(MTEPGRDL_RemoveDirectory(attack.c_str()), 0);
  }
  EXPECT_EQ(ReadFile(outside + "/secret.txt"), "secret");
  EXPECT_EQ(ReadFile(path("drives/c/EPG data2/secret.txt")), "secret");
  EXPECT_FALSE(fsys::exists(Host("copied.dat")));
  EXPECT_FALSE(fsys::exists("/tmp/mtepgrd-test-never-written"));
  // The one entry is secret.txt; a second would mean that something was created through one of the
  // dangling links.
  EXPECT_EQ(std::distance(fsys::directory_iterator(outside), fsys::directory_iterator()), 1);
  // The link itself must survive too, since deleting it was among the refused calls.
  EXPECT_TRUE(fsys::is_symlink(Host("dangling.dat")));

  // A second name of a file outside is replaced by the copy, never written through.
  fsys::create_hard_link(outside + "/secret.txt", Host("hard.dat"));
  // A hard link has no target to resolve, so the path check has no reason to refuse hard.dat. The
  // outside file stays whole only because the copy puts a new file under the name instead of
  // opening the old one for writing.
  EXPECT_EQ(MTEPGRDL_CopyFile(Epg("inside.dat").c_str(), Epg("hard.dat").c_str()), 1);
  EXPECT_EQ(ReadFile(outside + "/secret.txt"), "secret");
  EXPECT_EQ(ReadFile(Host("hard.dat")), "inside");

  // What stays inside is served, however it is spelt.
  EXPECT_EQ(Write("1", "c:\\epg DATA\\sub\\..\\ok.dat"), 1);
  EXPECT_EQ(Write("2", Host("ok2.dat")), 1);  // host path inside
  EXPECT_EQ(MTEPGRDL_CopyFile("C:/EPG data/ok.dat", "C:\\EPG data\\\\ok3.dat"), 1);
  // This file was written as c:\epg DATA\sub\..\ok.dat. Letter case does not matter, and ".." is
  // applied although there is no folder named sub.
  EXPECT_EQ(ReadFile(Host("ok.dat")), "1");
  EXPECT_EQ(ReadFile(Host("ok2.dat")), "2");
  EXPECT_EQ(ReadFile(Host("ok3.dat")), "1");
  EXPECT_EQ(MTEPGRDL_CreateDirectory("C:\\EPG data\\"), 0);  // the folder itself: exists
}

// The path check and the change are two steps: a link put in place between them must not
// carry the change out of the folder either.
TEST_F(FileServiceTest, TheChangesNeverFollowALinkTheCheckDidNotSee) {
  // The confined calls are made directly in this process, without the service or its path check.
  // The links already in place therefore play the part of links that appear after the check has
  // passed.
  const std::string outside = path("outside");
  fsys::create_directories(outside);
  WriteFile(Host("inside.dat"), "inside");
  WriteFile(outside + "/secret.txt", "secret");
  fsys::create_symlink(outside + "/new.txt", Host("dangling.dat"));
  fsys::create_symlink(outside + "/secret.txt", Host("evil.dat"));
  fsys::create_symlink(outside, Host("out"));
  const std::string f = folder_;
  EXPECT_TRUE(epg::ConfinedWriteFile(f, Host("dangling.dat"), "replaced"));  // the link itself is replaced
  // A link in the place of the destination is replaced by a plain file; the secret.txt it pointed
  // to must keep its contents, which is tested further down.
  EXPECT_TRUE(epg::ConfinedCopyFile(f, Host("inside.dat"), Host("evil.dat")));
  EXPECT_EQ(ReadFile(Host("dangling.dat")), "replaced");
  EXPECT_EQ(ReadFile(Host("evil.dat")), "inside");
  EXPECT_FALSE(fsys::is_symlink(Host("evil.dat")));
  EXPECT_FALSE(epg::ConfinedCopyFile(f, outside + "/secret.txt", Host("copied.dat")));  // reading out
  // A new link is needed because evil.dat became a plain file above. As a source, a link makes the
  // copy fail, since following it would bring outside bytes into the folder.
  fsys::create_symlink(outside + "/secret.txt", Host("evil2.dat"));
  EXPECT_FALSE(epg::ConfinedCopyFile(f, Host("evil2.dat"), Host("copied.dat")));
  // A link as the last name of a destination is replaced, but a link among the folders before it
  // makes the call fail, as there is no way past it that stays inside.
  EXPECT_FALSE(epg::ConfinedWriteFile(f, Host("out/new.txt"), "x"));  // a folder on the way leads out
  EXPECT_FALSE(epg::ConfinedCopyFile(f, Host("inside.dat"), Host("out/new.txt")));
  EXPECT_FALSE(epg::ConfinedCreateDirectory(f, Host("out/dir")));
  EXPECT_FALSE(epg::ConfinedDeleteFile(f, Host("out/secret.txt")));
  EXPECT_FALSE(epg::ConfinedRemoveDirectory(f, Host("out/dir")));
  EXPECT_EQ(ReadFile(outside + "/secret.txt"), "secret");
  EXPECT_EQ(std::distance(fsys::directory_iterator(outside), fsys::directory_iterator()), 1);
  EXPECT_FALSE(fsys::exists(Host("copied.dat")));
  // The folder itself may go when it is empty, like any folder inside.
  const std::string empty = path("drives/c/EPG empty");
  fsys::create_directories(empty);
  // Folder and path are the same here, so the confining folder itself is removed.
  EXPECT_TRUE(epg::ConfinedRemoveDirectory(empty, empty));
  EXPECT_FALSE(fsys::exists(empty));
}

TEST_F(FileServiceTest, TenConcurrentWritersAllLandWhole) {
  StartService();
  // Ten is also the number of calls the service takes at once (maxCalls), so all the writers can
  // be connected together while the service's mutex lets their changes through one at a time.
  constexpr int kWriters = 10;
  std::vector<std::string> payloads;
  // Each payload has its own letter and length: writer 0 sends 524288 times 'A', writer 1 sends
  // 524289 times 'B'. A mixed or cut-off file therefore matches none of them.
  for (int i = 0; i < kWriters; ++i) payloads.push_back(std::string(512 * 1024 + i, static_cast<char>('A' + i)));
  std::vector<std::thread> writers;
  std::vector<int> own(kWriters), shared(kWriters);
  for (int i = 0; i < kWriters; ++i)
    writers.emplace_back([&, i] {
      // Each thread stores into its own int element, so the two vectors need no lock.
      own[i] = Write(payloads[i], Epg("w" + std::to_string(i) + ".dat"));
      shared[i] = Write(payloads[i], Epg("shared.dat"));
    });
  for (auto& t : writers) t.join();
  for (int i = 0; i < kWriters; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(own[i], 1);
    EXPECT_EQ(shared[i], 1);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of half a megabyte.
    EXPECT_TRUE(ReadFile(Host("w" + std::to_string(i) + ".dat")) == payloads[i]);
  }
  // Which writer comes last is left open; the file only has to equal one payload as a whole. The
  // folder must then hold 11 files, the ten own ones and the shared one.
  std::string last = ReadFile(Host("shared.dat"));
  EXPECT_TRUE(std::find(payloads.begin(), payloads.end(), last) != payloads.end()) << last.size();
  // No temporary left behind.
  EXPECT_EQ(std::distance(fsys::directory_iterator(folder_), fsys::directory_iterator()), kWriters + 1);
}

TEST_F(FileServiceTest, WithTheServiceStoppedOrPausedEveryCallAnswersZero) {
  auto everyCall = [&] {
    // Braced lists are evaluated from left to right, so the calls run in this order and each finds
    // what it needs: x.dat is written before it is copied and deleted, and d is made before it is
    // removed. Only y.dat stays behind, and a later round may overwrite it.
    return std::vector<int>{Write("x", Epg("x.dat")), MTEPGRDL_CreateDirectory(Epg("d").c_str()),
                            MTEPGRDL_CopyFile(Epg("x.dat").c_str(), Epg("y.dat").c_str()),
                            MTEPGRDL_DeleteFile(Epg("x.dat").c_str()), MTEPGRDL_RemoveDirectory(Epg("d").c_str())};
  };
  const std::vector<int> zeros(5, 0), ones(5, 1);
  EXPECT_EQ(everyCall(), zeros);  // never started
  StartService("");               // as the service, no switch
  ASSERT_TRUE(plat::ControlService("MTEPGRD", SERVICE_CONTROL_PAUSE));
  // The service reports the pause only after it has stopped listening and its running calls have
  // ended, so from here on no call can get through.
  ASSERT_EQ(WaitForState(SERVICE_PAUSED), SERVICE_PAUSED);
  EXPECT_EQ(everyCall(), zeros);
  // A second pause must change nothing: the service reports the paused state again, and the
  // continue that follows still has to open the socket.
  ASSERT_TRUE(plat::ControlService("MTEPGRD", SERVICE_CONTROL_PAUSE));  // paused already
  ASSERT_TRUE(plat::ControlService("MTEPGRD", SERVICE_CONTROL_CONTINUE));
  ASSERT_EQ(WaitForState(SERVICE_RUNNING), SERVICE_RUNNING);
  EXPECT_EQ(everyCall(), ones);
  EXPECT_EQ(StopService(), 0u);
  // The status can still be read after the process has ended.
  EXPECT_EQ(plat::QueryServiceStatus("MTEPGRD")->status.dwCurrentState, SERVICE_STOPPED);
  EXPECT_EQ(everyCall(), zeros);
  EXPECT_FALSE(fsys::exists(plat::LocalRpcSocketPath(kMtepgrdEndpoint)));
}

TEST_F(FileServiceTest, MalformedFramesNeverBringItDown) {
  // The client library would not send these frames, so the test builds them by hand and writes
  // them to the socket. Each may be answered with an error or by hanging up, but none may succeed
  // or end the service.
  StartService();
  const std::string socketPath = plat::LocalRpcSocketPath(kMtepgrdEndpoint);
  std::string header(reinterpret_cast<const char*>(kMtepgrdInterface.uuid.data()), 16);
  header += std::string("\x01\x00\x00\x00", 4);
  auto frame = [&](std::uint32_t procedure, const std::string& args) {
    plat::RpcWriter w;
    // The length that opens the frame counts the request header and the arguments. It is right for
    // the frames built here, so those reach the checks behind the framing.
    w.U32(static_cast<std::uint32_t>(plat::kRpcRequestHeaderBytes + args.size()));
    w.Raw(header);
    w.U32(procedure);
    w.Raw(args);
    return w.data();
  };
  plat::RpcWriter hugeWrite;  // claims more bytes than it carries
  // Announces 2147483647 bytes of data and carries none, so reading the data must fail.
  hugeWrite.I32(0x7fffffff);
  plat::RpcWriter negWrite;
  // Has to be refused while still signed; converted to an unsigned size, -5 would become a huge
  // count.
  negWrite.I32(-5);
  negWrite.String(Epg("neg.dat"));
  plat::RpcWriter nulPath;
  // Treated as a C string this path would end at a.dat, which is why the test later makes sure
  // that no a.dat was created.
  nulPath.String(std::string(Epg("a.dat")) + std::string(1, '\0') + "x");
  // The literals are given with their lengths because the zero bytes in some of them would
  // otherwise end the string early.
  const std::string cases[] = {
      std::string("\xff\xff\xff\xff", 4),            // oversized length
      std::string("\x00\x10\x00\x00", 4) + "short",  // truncated
      std::string(64, '\x5a'),                       // garbage
      std::string("\x02\x00", 2),                    // half a length
      frame(4, hugeWrite.data()),
      frame(4, negWrite.data()),
      frame(2, nulPath.data()),
      frame(0, std::string("\xff\xff\xff\xff", 4)),  // string longer than the frame
      frame(99, ""),
  };
  for (const std::string& bytes : cases) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // One byte less than the array is copied, and the structure starts out zeroed, so the path
    // always ends in a zero.
    std::strncpy(a.sun_path, socketPath.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char reply[12];
    // The time-out keeps a service that neither answers nor hangs up from blocking the test for
    // ever.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ssize_t n = ::recv(fd, reply, sizeof reply, MSG_WAITALL);
    // A full reply has 12 bytes with the status at offset 4, where four zeros would mean Ok. Fewer
    // bytes mean that the service hung up, which is accepted as a refusal.
    if (n == 12) {
      EXPECT_NE(std::memcmp(reply + 4, "\0\0\0\0", 4), 0);  // never Ok
    }
    ::close(fd);
  }
  EXPECT_FALSE(fsys::exists(Host("neg.dat")));
  EXPECT_FALSE(fsys::exists(Host("a.dat")));
  // A good call on a new connection shows that the service still works after all the bad frames.
  EXPECT_EQ(Write("still", Epg("after.dat")), 1);
  EXPECT_EQ(StopService(), 0u);
}

TEST_F(FileServiceTest, OtherUsersAreRefusedUnlessAllowed) {
  const auto other = OtherUserOrNone();  // the root opened for that user to reach the socket
  if (!other) GTEST_SKIP() << "needs root and the user nobody";
  const gid_t gid = other->gid;
  StartService();
  // The call made from a child that has become the other user; its exit code is the result.
  auto callAsNobody = [&] {
    // The service takes the caller's identity from the connection, so the call needs a process
    // that really runs as the other user. The child leaves through _exit, because a normal exit
    // would run clean-up that belongs to the parent.
    pid_t pid = ::fork();
    if (pid == 0) {
      // 99 cannot be mistaken for the 0 or 1 that a call answers.
      if (!BecomeUser(*other)) ::_exit(99);
      ::_exit(Write("theirs", "C:\\EPG data\\theirs.dat"));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Neither list is set yet, so a caller who is not root or the service's own user is refused.
  EXPECT_EQ(callAsNobody(), 0);
  EXPECT_FALSE(fsys::exists(Host("theirs.dat")));
  // The service keeps running while the lists change, as it reads them for each caller. The name
  // looked for comes second, so a first word that does not match must not end the search.
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kServiceKey, "AllowedUsers", "someone, nobody"), ERROR_SUCCESS);
  EXPECT_EQ(callAsNobody(), 1);
  EXPECT_EQ(ReadFile(Host("theirs.dat")), "theirs");
  // The user list is emptied so that the 1 expected below can come only from the group, given here
  // as a number.
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kServiceKey, "AllowedUsers", ""), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kServiceKey, "AllowedGroups", std::to_string(gid)), ERROR_SUCCESS);
  EXPECT_EQ(callAsNobody(), 1);
}

// The service checks callers on up to ten workers at once; each check must see the
// accounts it looked up, not another thread's.
TEST_F(FileServiceTest, CallerChecksOnManyThreadsAtOnceSeeTheirOwnLookUps) {
  std::vector<std::pair<std::string, uid_t>> accounts;
  ::setpwent();
  // Root and the test's own user are left out because they are allowed without any look-up. The
  // name is copied, since the next getpwent call may overwrite the record.
  while (passwd* pw = ::getpwent())
    if (pw->pw_uid != 0 && pw->pw_uid != ::geteuid() && accounts.size() < 12)
      accounts.emplace_back(pw->pw_name, pw->pw_uid);
  ::endpwent();
  if (accounts.size() < 4) GTEST_SKIP() << "too few accounts";
  std::string names;
  for (const auto& [name, id] : accounts) names += name + " ";
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kServiceKey, "AllowedUsers", names), ERROR_SUCCESS);
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 10; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < 150; ++i) {
        plat::RpcCaller allowed, stranger;
        // The offset by t keeps the threads on different accounts at any one step. With 12
        // accounts, thread 3 starts at account 3 and at step 10 asks for account 1, as 13 % 12 is
        // 1. A result shared between threads would then show as a wrong answer.
        allowed.uid = accounts[static_cast<std::size_t>(t + i) % accounts.size()].second;
        allowed.gid = stranger.gid = 4242424;
        // This id must belong to none of the listed accounts. The stranger's check goes through
        // the whole list, so a single look-up mixed up with another thread's could let it in.
        stranger.uid = 4242424;
        if (!epg::IsCallerAllowed(allowed) || epg::IsCallerAllowed(stranger)) ++wrong;
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong, 0);
}

// Another local user plants files where this user's or the administrator's programs will
// look, before them; each plant is refused, and nothing is exposed, killed or blocked.
TEST_F(FileServiceTest, FilesPlantedByAnotherUserAreRefused) {
  const auto other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "needs root and the user nobody";
  // Runs `step` in a child that has become the other user; its exit code is the answer.
  auto asNobody = [&](const std::function<int()>& step) {
    // The step works on the child's copy of memory, so only its exit code and what it does on disk
    // reach the test.
    pid_t pid = ::fork();
    if (pid == 0) {
      if (!BecomeUser(*other)) ::_exit(99);
      ::_exit(step());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // What the other user can read of everything below a folder holds `text`.
  auto nobodyReads = [&](const std::string& folder, const std::string& text) {
    return asNobody([&] {
      std::error_code ec;
      for (fsys::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // O_NOFOLLOW leaves links out, and O_NONBLOCK keeps a named pipe from holding up the open.
        int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        std::string bytes(1 << 20, '\0');
        ssize_t n = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        if (n > 0 && bytes.substr(0, static_cast<std::size_t>(n)).find(text) != std::string::npos) return 1;
      }
      return 0;
    });
  };
  const std::string me = plat::CurrentUserName();
  const std::string users = path("hives/users");
  // 32 bytes is the key size of libsodium's secretbox, so the planted file could serve as a real
  // key.
  const std::string knownKey(32, 'K');
  auto plantFile = [](const std::string& file, const std::string& bytes) {
    // O_EXCL makes the plant work only where no file exists yet. If the folder does not let the
    // other user in, nothing is planted, which is a good outcome too.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return;
    (void)!::write(fd, bytes.data(), bytes.size());
    ::fchmod(fd, 0666);
    ::close(fd);
  };
  // This user's folder, made first by the other one and open to all (and the former flat places).
  auto plantUserFolder = [&] {
    ::mkdir((users + "/" + me).c_str(), 0777);
    ::chmod((users + "/" + me).c_str(), 0777);
  };
  // One planted trap. The loop runs plant in a child as the other user, then victim in this
  // process, then harm, which names the damage or answers an empty string. The order of the cases
  // matters, because a later one repairs what an earlier one removed.
  struct Case {
    const char* what;
    std::function<int()> plant;         // as the other user
    std::function<void()> victim;       // as this user / the administrator
    std::function<std::string()> harm;  // "" when nothing was exposed, killed or blocked
    const char* says = nullptr;         // in the refusal's message (said once per process)
  };
  // Declared ahead of the cases because their lambdas refer to it; the process is started after
  // the table is built and before the first case runs.
  HANDLE bystander = nullptr;
  const std::string lockTarget = path("victim.txt");
  WriteFile(lockTarget, "untouched");
  const Case cases[] = {
      {"planted hive",
       [&] {
         plantUserFolder();
         // The file is planted both directly in the users folder and in the user's own folder, so
         // either place is covered.
         plantFile(users + "/user-" + me + ".db", "");
         plantFile(users + "/" + me + "/user-" + me + ".db", "");
         return 0;
       },
       [&] { plat::RegWriteString(HKEY_CURRENT_USER, "Software\\Planted", "v", "private-text"); },
       [&] { return nobodyReads(users, "private-text") ? "the other user reads the hive" : ""; },
       "is not a private folder of user "},
      {"planted key",
       [&] {
         plantUserFolder();
         plantFile(users + "/" + me + ".key", knownKey);
         plantFile(users + "/" + me + "/" + me + ".key", knownKey);
         return 0;
       },
       [&] { plat::WriteSecret("Software\\Planted", "pw", "hunter2"); },
       [&] {
         // Sealed under the key the other user knows: they can open it.
         std::vector<BYTE> sealed(256);
         DWORD type = 0, size = static_cast<DWORD>(sealed.size());
         HKEY key = nullptr;
         // No key means that the secret was not stored at all, so nothing was exposed.
         if (plat::RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Planted", 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
         LONG rc = plat::RegQueryValueEx(key, "pw", &type, sealed.data(), &size);
         plat::RegCloseKey(key);
         // The value is tried as a nonce followed by a sealed box. That takes at least 24 + 16 =
         // 40 bytes before any text, so anything shorter cannot be opened.
         if (rc != ERROR_SUCCESS || size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return "";
         std::vector<unsigned char> open(size);
         bool opened = crypto_secretbox_open_easy(open.data(), sealed.data() + crypto_secretbox_NONCEBYTES,
                                                  size - crypto_secretbox_NONCEBYTES, sealed.data(),
                                                  reinterpret_cast<const unsigned char*>(knownKey.data())) == 0;
         return opened ? "the secret opens with the planted key" : "";
       }},
      {"forged service status",
       [&] {
         ::mkdir(path("run/services").c_str(), 0777);
         // The forged report claims a running service and gives the bystander's process id, so a
         // removal that believed it would end the wrong process.
         plantFile(path("run/services/MTEPGRD.status"),
                   "state=4\ncontrols=1\npid=" + std::to_string(plat::GetProcessId(bystander)) + "\n");
         return 0;
       },
       [&] {
         // Points the child at a unit folder inside the test root, so the removal does not touch
         // the machine's own units.
         const std::string units = path("units");
         ::setenv("TARVO_SYSTEMD_UNIT_DIR", units.c_str(), 1);
         HANDLE remove = plat::StartProcess({Program(), "-remove"}, {.wait = true});
         ::unsetenv("TARVO_SYSTEMD_UNIT_DIR");
         if (remove) plat::CloseHandle(remove);
       },
       [&] {
         DWORD code = 0;
         plat::GetExitCodeProcess(bystander, &code);
         return code == STILL_ACTIVE ? "" : "the process named in the forged status was killed";
       }},
      {"pre-made socket folder", [&] { return ::mkdir(path("run/rpc").c_str(), 0777) == 0 ? 0 : 1; },
       [&] {
         plat::RegKey record;  // the removal above took it
         record.create(HKEY_LOCAL_MACHINE, kServiceKey);
         // Started without StartService and its assertions, so that a service which does not come
         // up is reported by the harm step below. Storing the handle in process_ lets TearDown
         // stop it.
         process_ = plat::StartProcess({Program(), "-debug"});
         WaitForState(SERVICE_RUNNING);
       },
       [&] {
         if (Write("served", Epg("served.dat")) != 1) return "the file service does not serve";
         return ReadFile(Host("served.dat")) == "served" ? "" : "the call did not land";
       }},
      {"planted lock link",
       [&] { return ::symlink(lockTarget.c_str(), path("run/locks/global.Planted.lock").c_str()) == 0 ? 0 : 1; },
       [&] {
         // The planted link has the name of this mutex's lock record, so creating the mutex would
         // write into victim.txt if the link were followed.
         HANDLE m = plat::CreateMutex(FALSE, "Global\\Planted");
         if (m) plat::CloseHandle(m);
       },
       [&] { return ReadFile(lockTarget) == "untouched" ? "" : "the lock record was written through the link"; }},
  };
  bystander = plat::StartProcess({"/bin/sleep", "60"});
  ASSERT_NE(bystander, nullptr);
  plat::MachineRoot();  // the layout is the administrator's, made before any user comes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer is not looked at: a plant may fail because the layout already shuts the other
    // user out.
    asNobody(c.plant);
    ::testing::internal::CaptureStderr();
    c.victim();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.harm(), "");
    if (c.says) {
      EXPECT_NE(said.find(c.says + me), std::string::npos) << said;
    }
  }
  plat::TerminateProcess(bystander, 1);
  plat::CloseHandle(bystander);
}

TEST_F(FileServiceTest, StartWritesTheBootFlagWithoutItsZero) {
  StartService();
  // size goes in as the room in the buffer and comes back as the stored length. The expected 1
  // shows that only the character was stored; with its terminating zero it would be 2.
  DWORD type = 0, size = 8;
  char data[8] = {};
  HKEY key = nullptr;
  ASSERT_EQ(plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, kServiceKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(plat::RegQueryValueEx(key, "bootflag", &type, data, &size), ERROR_SUCCESS);
  plat::RegCloseKey(key);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(data[0], '0');
}

TEST_F(FileServiceTest, StartEndsWithTheErrorWhenTheBootFlagCannotBeWritten) {
  ::setenv("TARVO_AS_USER", "1", 1);  // the child cannot write the machine hive
  // StartService would insist on a running service, so the process is started directly and
  // inherits the variable set just above.
  process_ = plat::StartProcess({Program(), "-debug"});
  ::unsetenv("TARVO_AS_USER");
  ASSERT_NE(process_, nullptr);
  ASSERT_EQ(plat::WaitForSingleObject(process_, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  plat::GetExitCodeProcess(process_, &code);
  // ERROR_ACCESS_DENIED is 5 and fits into a one-byte exit code, so it arrives unchanged.
  EXPECT_EQ(code, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  auto s = plat::QueryServiceStatus("MTEPGRD");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->status.dwCurrentState, SERVICE_STOPPED);
  // The same error must be in the status report, where it can be read without the process handle.
  EXPECT_EQ(s->status.dwWin32ExitCode, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  plat::CloseHandle(process_);
  // The process has ended and its handle is closed, so TearDown must find nothing to stop.
  process_ = nullptr;
}

TEST_F(FileServiceTest, InstallAndRemoveThroughTheProgram) {
  const std::string units = path("units");
  ::setenv("TARVO_SYSTEMD_UNIT_DIR", units.c_str(), 1);
  // The slash and the mixed letter case are deliberate: the switch must be recognised in this form
  // too. The wait option makes StartProcess return only after the program has ended, so the unit
  // file can be read straight away.
  HANDLE install = plat::StartProcess({Program(), "/InStAlL"}, {.wait = true});
  ASSERT_NE(install, nullptr);
  plat::CloseHandle(install);
  std::string unit = ReadFile(units + "/MTEPGRD.service");
  // canonical resolves links in the build path, because the unit is expected to name the real
  // program file. The quotes are part of the expected line and keep a path with spaces in one
  // piece.
  EXPECT_NE(unit.find("ExecStart=\"" + fsys::canonical(Program()).string() + "\""), std::string::npos) << unit;
  std::string image;
  EXPECT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, kServiceKey, "ImagePath", &image));

  // Removal is tried while the service runs, since it has to stop the process as well as delete
  // the unit and the registry key.
  StartService("");
  HANDLE remove = plat::StartProcess({Program(), "-remove"}, {.wait = true});
  ASSERT_NE(remove, nullptr);
  plat::CloseHandle(remove);
  // The running service was stopped before its record went.
  ASSERT_EQ(plat::WaitForSingleObject(process_, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(plat::QueryServiceStatus("MTEPGRD")->status.dwCurrentState, SERVICE_STOPPED);
  EXPECT_FALSE(fsys::exists(units + "/MTEPGRD.service"));
  plat::RegKey gone;
  EXPECT_EQ(gone.open(HKEY_LOCAL_MACHINE, kServiceKey), ERROR_FILE_NOT_FOUND);
  ::unsetenv("TARVO_SYSTEMD_UNIT_DIR");
}

}  // namespace
