/*
 * Runs the confined file operations on real files and checks both their results and what is left
 * on disk. The fixture builds a confining folder and an outside folder with one file each, and the
 * tests rely on those counts to notice stray files. One test follows a file through creation,
 * replacement, copying and removal inside the folder. The other plants links that lead out and
 * checks that changes replace the link or are refused, with the outside folder unchanged.
 */
#include "platform/fs/confined_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

namespace fsys = std::filesystem;

// A confining folder "in" with an outside folder beside it, and links from inside to out.
class ConfinedFilesTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    in_ = path("in");
    out_ = path("out");
    fsys::create_directories(in_);
    fsys::create_directories(out_);
    plat::testing::WriteFile(In("inside.dat"), "inside");
    // The sole outside entry: its text shows whether a change got through, and OutsideEntries
    // whether a file was added.
    plat::testing::WriteFile(out_ + "/secret.txt", "secret");
  }
  std::string In(const std::string& rel) const { return in_ + "/" + rel; }
  int OutsideEntries() const { return int(std::distance(fsys::directory_iterator(out_), fsys::directory_iterator())); }

  std::string in_, out_;
};

TEST_F(ConfinedFilesTest, ChangesInsideWorkAndKeepModeAndTimes) {
  ASSERT_TRUE(ConfinedCreateDirectory(in_, In("sub")));
  EXPECT_TRUE(fsys::is_directory(In("sub")));
  ASSERT_TRUE(ConfinedWriteFile(in_, In("sub/a.dat"), "one"));
  ::chmod(In("sub/a.dat").c_str(), 0640);
  // The mode was changed after the first write, so a replacement that took a fresh file's default
  // mode under the usual umask of 022 would fail the check below.
  ASSERT_TRUE(ConfinedWriteFile(in_, In("sub/a.dat"), "two"));
  EXPECT_EQ(plat::testing::ReadFile(In("sub/a.dat")), "two");
  struct stat st;
  ASSERT_EQ(::stat(In("sub/a.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "a replaced file keeps its mode";

  // Thirty hours back, so a copy stamped with the current time cannot pass for one that kept the
  // source's time.
  const auto then = fsys::file_time_type::clock::now() - std::chrono::hours(30);
  fsys::last_write_time(In("inside.dat"), then);
  ASSERT_TRUE(ConfinedCopyFile(in_, In("inside.dat"), In("sub/a.dat")));
  EXPECT_EQ(plat::testing::ReadFile(In("sub/a.dat")), "inside");
  EXPECT_EQ(fsys::last_write_time(In("sub/a.dat")), then);
  // The content is read again afterwards, because a copy that emptied its target before reading
  // would destroy the file.
  EXPECT_FALSE(ConfinedCopyFile(in_, In("inside.dat"), In("inside.dat"))) << "onto itself";
  EXPECT_EQ(plat::testing::ReadFile(In("inside.dat")), "inside");
  EXPECT_FALSE(ConfinedWriteFile(in_, In("sub"), "x")) << "a folder at the name is not replaced";

  // sub still holds a.dat here; the same call succeeds once that file is deleted.
  EXPECT_FALSE(ConfinedRemoveDirectory(in_, In("sub")));  // not empty
  ASSERT_TRUE(ConfinedDeleteFile(in_, In("sub/a.dat")));
  ASSERT_TRUE(ConfinedRemoveDirectory(in_, In("sub")));
  // No temporary is left beside the files.
  EXPECT_EQ(std::distance(fsys::directory_iterator(in_), fsys::directory_iterator()), 1);
}

// A link is never followed out of the folder: at the last component it is replaced, on the
// way (a folder that is a link, whatever the path's text says) the change is refused.
TEST_F(ConfinedFilesTest, LinksNeverCarryAChangeOut) {
  // The target does not exist, so a write that followed the link would create new.txt outside and
  // raise the count there to 2.
  fsys::create_symlink(out_ + "/new.txt", In("dangling.dat"));
  fsys::create_symlink(out_ + "/secret.txt", In("evil.dat"));
  fsys::create_symlink(out_ + "/secret.txt", In("evil2.dat"));
  fsys::create_symlink(out_, In("out"));
  EXPECT_TRUE(ConfinedWriteFile(in_, In("dangling.dat"), "replaced"));
  EXPECT_TRUE(ConfinedCopyFile(in_, In("inside.dat"), In("evil.dat")));
  EXPECT_EQ(plat::testing::ReadFile(In("dangling.dat")), "replaced");
  EXPECT_FALSE(fsys::is_symlink(In("dangling.dat")));
  EXPECT_FALSE(fsys::is_symlink(In("evil.dat")));

  struct Case {
    const char* what;
    bool done;
  };
  // The calls run in order while the array is being filled, so every attempt has been made before
  // the first check. The checks on the outside folder then cover all of them together.
  const Case refused[] = {
      {"copy reading outside", ConfinedCopyFile(in_, out_ + "/secret.txt", In("copied.dat"))},
      {"copy reading through a link", ConfinedCopyFile(in_, In("evil2.dat"), In("copied.dat"))},
      {"write below a link", ConfinedWriteFile(in_, In("out/new.txt"), "x")},
      {"copy below a link", ConfinedCopyFile(in_, In("inside.dat"), In("out/new.txt"))},
      {"folder below a link", ConfinedCreateDirectory(in_, In("out/dir"))},
      {"delete below a link", ConfinedDeleteFile(in_, In("out/secret.txt"))},
      {"write outside", ConfinedWriteFile(in_, out_ + "/new.txt", "x")},
      {"a missing confining folder", ConfinedWriteFile(path("none"), path("none/a.dat"), "x")},
  };
  for (const Case& c : refused) EXPECT_FALSE(c.done) << c.what;
  EXPECT_EQ(plat::testing::ReadFile(out_ + "/secret.txt"), "secret");
  EXPECT_EQ(OutsideEntries(), 1);
  // Both refused copies name this target, so a refusal must also leave no empty or partial file
  // behind.
  EXPECT_FALSE(fsys::exists(In("copied.dat")));
  // evil2.dat served as a source, never as a target, so the link itself must still be there.
  EXPECT_TRUE(fsys::is_symlink(In("evil2.dat")));

  // The folder itself may go when it is empty, like any folder inside.
  const std::string empty = path("empty");
  // A separate folder is used because in_ still holds files and could not be removed.
  fsys::create_directories(empty);
  EXPECT_TRUE(ConfinedRemoveDirectory(empty, empty));
  EXPECT_FALSE(fsys::exists(empty));
}

}  // namespace
}  // namespace plat::fs
