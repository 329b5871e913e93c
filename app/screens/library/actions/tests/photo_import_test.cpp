// Camera pictures: the DCF name tables, the count on a card of real JPEGs with names in
// any case, and filing from the import's own thread onto the view's.
#include "app/screens/library/actions/photo_import.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/actions/library_view_commands.h"
#include "app/screens/library/views/list_page/tests/fake_library_list_host.h"
#include "platform/framework/dialog.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/window_fixture.h"

namespace libactions {
namespace {

TEST(Dcf, FolderAndFileNames) {
  // Three digits from 100 upward, then five more characters: "099PHOTO" is below the range,
  // "10APHOTO" has a letter among the digits, "100PHOT" is one character short and "100PH-TO" has
  // a hyphen in its tail. Lower case and an underscore pass, as "999_abcd" shows.
  const std::pair<const char*, bool> folders[] = {{"100PHOTO", true},  {"999_abcd", true}, {"099PHOTO", false},
                                                  {"10APHOTO", false}, {"100PHOT", false}, {" 01PHOTO", false},
                                                  {"+01PHOTO", false}, {"100PH-TO", false}};
  for (const auto& [name, ok] : folders) EXPECT_EQ(IsDcfFolderName(name), ok) << name;
  // Number 0000 is refused although it has four digits. A lenient parser such as strtol would read
  // " 001" and "+001" as 1, so these rows pin down that all four characters must be digits.
  const std::pair<const char*, bool> files[] = {{"IMG_0001", true},  {"dsc_9999", true}, {"IMG_0000", false},
                                                {"IMG_ABCD", false}, {"IMG_001", false}, {"IMG_ 001", false},
                                                {"IMG_+001", false}, {"IM-_0001", false}};
  for (const auto& [name, ok] : files) EXPECT_EQ(IsDcfFileName(name), ok) << name;
}

class CameraTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    plat::fs::DriveInfo card;
    card.letter = 'F';
    card.kind = plat::fs::DriveKind::Removable;
    card.hostFolder = root() + "/card";
    card.fileSystem = "FAT32";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here runs without
    // its card.
    ASSERT_TRUE(plat::fs::SetDrive(card));
  }
  // Makes a real JPEG with ImageMagick, which must be installed. The host path stands in single
  // quotes for the shell, so it must not contain one itself. The ASSERT leaves only this helper,
  // and the calling test goes on.
  void Jpeg(const std::string& path) {
    plat::fs::CreateDirectories(plat::fs::FolderOf(path));
    const std::string cmd = "convert -size 16x16 xc:green '" + plat::fs::ToHostPath(path) + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
};

TEST_F(CameraTest, CountsDcfPicturesWhateverTheCaseOfTheirNames) {
  Jpeg("F:\\DCIM\\100PHOTO\\IMG_0001.JPG");
  Jpeg("F:\\DCIM\\100PHOTO\\img_0002.jpg");
  Jpeg("F:\\DCIM\\100PHOTO\\IMG_0000.JPG");  // no DCF number
  Jpeg("F:\\DCIM\\100PHOTO\\notes.JPG");
  Jpeg("F:\\DCIM\\101canon\\DSC_0100.Jpg");
  Jpeg("F:\\DCIM\\MISC\\IMG_0003.JPG");  // not a DCF folder
  // The drive is a zero-based index, so F is 5. The three counted are IMG_0001 and img_0002 in
  // 100PHOTO and DSC_0100 in 101canon; G, which the fixture never sets up, gives 0.
  EXPECT_EQ(CountCameraPhotos('F' - 'A'), 3);
  EXPECT_EQ(CountCameraPhotos('G' - 'A'), 0);
}

TEST_F(CameraTest, TheCallWindowRunsOnlyCallsHandedToIt) {
  CUiThreadCalls calls;
  ASSERT_TRUE(calls.Create());
  // What any process of the user can do: find the window and send its message with a number.
  HWND found = FindWindow("TarvoLibraryCalls", nullptr);
  ASSERT_EQ(found, calls.m_hWnd);
  bool strayRan = false;
  // This is a live, callable object, so a window that called through the LPARAM would set
  // strayRan. SendMessage returns after the message is handled, so the flag can be checked
  // straight away.
  const std::function<void()> stray = [&] { strayRan = true; };
  ::SendMessage(found, CUiThreadCalls::kCallMessage, 0, reinterpret_cast<LPARAM>(&stray));
  EXPECT_FALSE(strayRan);

  // A call a worker hands over runs on the window's thread.
  std::atomic<bool> done{false};
  // Zero is no valid thread id, so the last check also fails if the call never ran.
  DWORD ranOn = 0;
  std::thread worker([&] {
    calls.Run([&] { ranOn = GetCurrentThreadId(); });
    done = true;
  });
  // The messages must be pumped before the join: the handed-over call runs on this thread, which
  // would otherwise sit blocked in join.
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return done.load(); }, [] { Pump(); }));
  worker.join();
  EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST_F(CameraTest, PicturesFiledFromTheImportThreadAreFiledOnTheViewsThread) {
  ASSERT_TRUE(settings::SetRegString(settings::kMachineKey, "m_APFullName", "C:\\Program\\TarvoFenView.exe"));
  plat::fs::CreateDirectories("C:\\Program");
  HWND parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, 0, nullptr);
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CLibraryView);
  auto* view = static_cast<CLibraryView*>(fw::CreateView(&context, CWnd::FromHandle(parent), 0xE901, CRect(0, 0, 1024, 700)));
  ASSERT_NE(view, nullptr);
  libview::testing::FakeLibraryListHost output;
  auto owned = std::make_unique<CLibraryCommands>(*view, output);
  // Ownership moves to the view below, so this plain pointer is good only while the view keeps its
  // command sink.
  CLibraryCommands* commands = owned.get();
  view->SetCommandSink(std::move(owned));
  view->Reload();
  view->SelectGenre(catalogue::kGenreImages);
  Pump();

  Jpeg("C:\\Import\\2026\\IMG_0001.JPG");
  catalogue::CNewContentRequest request;
  request.title = "IMG_0001";
  request.files = {"C:\\Import\\2026\\IMG_0001.JPG"};
  // Starts at -1 so that the check for a positive key cannot pass on an unset value.
  std::int32_t key = -1;
  bool done = false;
  std::thread import([&] {
    key = commands->RegisterImportedPhotos(request, "旅行");
    done = true;
  });
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return done; }, [] { Pump(); }));
  import.join();
  EXPECT_GT(key, 0);
  CLibraryCategoryWnd* category = view->GetCategoryWnd(catalogue::kGenreImages);
  ASSERT_EQ(category->GetCount(), 1);
  EXPECT_EQ(category->GetItemText(0), "旅行");
  // Its button and item belong to the view's thread, which paints and destroys them.
  EXPECT_EQ(GetWindowThreadProcessId(category->Button(0)->m_hWnd, nullptr), GetCurrentThreadId());
  CLibraryContentsWnd* contents = view->GetContentsWnd(catalogue::kGenreImages);
  ASSERT_EQ(contents->GetCount(), 1);
  EXPECT_EQ(GetWindowThreadProcessId(contents->Item(0)->m_hWnd, nullptr), GetCurrentThreadId());
  // The lookup takes the bare file name, without the folder it was imported from.
  EXPECT_TRUE(IsImageRegistered(*view->GetCatalog(catalogue::kGenreImages), "IMG_0001.JPG"));
  EXPECT_FALSE(IsImageRegistered(*view->GetCatalog(catalogue::kGenreImages), "IMG_0002.JPG"));

  // Filed by the camera import (the catalogue only): the view shows it once its image tree
  // is read again.
  Jpeg("C:\\Import\\2027\\IMG_0002.JPG");
  request.title = "IMG_0002";
  request.files = {"C:\\Import\\2027\\IMG_0002.JPG"};
  ASSERT_GT(FilePhotoInCatalog(*view->GetCatalog(catalogue::kGenreImages), request, "山"), 0);
  // Still one category, since filing in the catalogue alone does not touch the window.
  EXPECT_EQ(category->GetCount(), 1);
  RebuildImageTree(*view);
  ASSERT_EQ(category->GetCount(), 2);
  EXPECT_EQ(category->GetItemText(1), "山");
  int checked = -1;
  category->GetCheckedItem(&checked, nullptr);
  // GetCheckedItem gives an id, not a position, so IndexOfId has to translate it before the text
  // is read.
  EXPECT_EQ(category->GetItemText(category->IndexOfId(checked)), "旅行");  // the user's choice stays
  // The count alone could be met by the list from before the rebuild, so the wait also asks that
  // loading has ended. One entry is right: IMG_0002 was filed under the category that is not
  // checked.
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 1 && !contents->IsLoading(); }, [] { Pump(); }));
  EXPECT_EQ(contents->GetEntry(0)->title, "IMG_0001");
  // The view goes first, while its parent and the fake host on the stack, which its commands were
  // built with, still exist.
  view->DestroyWindow();
  DestroyWindow(parent);
  Pump();
}

}  // namespace
}  // namespace libactions
