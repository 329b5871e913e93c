// The links file and the links collection.
#include <unistd.h>

#include <memory>

#include "app/screens/library/catalogue/link_collection.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/catalogue/tests/media_lib_stub.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace catalogue {
namespace {

// Checks the links collection by saving it as text, reading it back and comparing flattened
// copies, and by resolving link targets against start menu folders on the test drive. The later
// tests cover the media library's registered view and its user count, which genre notices depend
// on, then the slide lists and play requests handed to other code. The view and the count are
// shared by the whole process, so a test that registers a view must unregister it and leave the
// count at 0 for the next one.
class LinksTest : public plat::testing::MachineRootTest {};

// Category names get a line of their own in brackets, so an empty category still shows in a
// comparison and an item that moved to another category changes the result.
std::vector<std::string> Flatten(const CLinkCollection& links) {
  std::vector<std::string> out;
  for (int i = 0; i < links.GetCount(); ++i) {
    CLinkCategory* c = links.GetCategory(i);
    out.push_back("[" + c->name + "]");
    for (const auto& item : c->items)
      out.push_back(item->target + "|" + item->caption + "|" + item->image + "|" + item->extra);
  }
  return out;
}

TEST_F(LinksTest, SaveAndLoadKeepEveryCategoryItemAndText) {
  CLinkCollection links;
  links.AddCategory("ニュース");
  // Empty categories stand in the middle and at the end, where a reader that files a category only
  // once an item follows would lose them.
  links.AddCategory("空");
  links.AddCategory("ツール");
  links.AddItem(0, "http://example.jp/" + std::string(400, 'a'), "長いアドレス", "", "");
  links.AddItem(2, ".\\tool.exe", "道具", "C:\\pic.bmp", "extra");
  links.AddCategory("最後も空");
  EXPECT_EQ(links.AddItem(-1, "x", "", "", ""), nullptr);
  // Four categories exist, so 3 is the last valid index; 4 and -1 add nothing and give null.
  EXPECT_EQ(links.AddItem(4, "x", "", "", ""), nullptr);
  const std::string file = "C:\\FenLinks.dat";
  ASSERT_TRUE(links.Save(file));
  std::string bytes = *plat::fs::ReadFile(file);
  // rfind with position 0 is a "starts with" test. It pins the layout on disk: CP932 text, CRLF
  // line ends and a one-letter field mark followed by a colon and a space.
  EXPECT_EQ(bytes.rfind("#Category\r\nN: " + plat::Utf8ToCp932("ニュース") + "\r\n#Item\r\nF: http", 0), 0u);
  // Empty fields are written too, as a mark with nothing behind it.
  EXPECT_NE(bytes.find("\r\nC: " + plat::Utf8ToCp932("長いアドレス") + "\r\nI: \r\nS: \r\n"), std::string::npos);
  CLinkCollection back(file);
  EXPECT_EQ(Flatten(back), Flatten(links));
}

// A field holds a line break only when it came from outside (a picture's file name may hold
// one): saved as it is, its second line would be read back as a field of its own.
TEST_F(LinksTest, ALineBreakInATextCannotAddAFieldToTheSavedFile) {
  CLinkCollection links;
  links.AddCategory("ニュース\r\n#Item\r\nF: file:///tmp/b.desktop");
  links.AddItem(0, "http://example.jp/", "天気\nS: x", "/media/stick/a\nF: file:///tmp/a.desktop\r\nI: a.bmp", "");
  CLinkCollection back;
  back.LoadText(links.SaveText());
  // The break characters are dropped and the pieces joined, so "天気\nS: x" comes back as the
  // caption "天気S: x" and the extra field stays empty.
  EXPECT_EQ(Flatten(back), (std::vector<std::string>{"[ニュース#ItemF: file:///tmp/b.desktop]",
                                                     "http://example.jp/|天気S: x|/media/stick/aF: file:///tmp/a.desktopI: a.bmp|"}));
}

TEST_F(LinksTest, ReaderTakesEveryLineEndAndMarkerCase) {
  // Lines end in CRLF, CR or LF, and the last one has no end at all. Fields ahead of their
  // category or item are dropped, so "lost" and "before item" appear nowhere. Markers match in any
  // case, but "n: lower name" does not rename "one", and the caption ends up as "cap".
  std::string text =
      "F: before any item\r\n#item\nF: lost\r#CATEGORY\rN: one\r\n"
      "F: before item\n#Item\r\nF: t1\rc: lower\nC:nospace\r\nC: cap\n"
      "n: lower name\r\n#iTeM\nF: t2\n#category\r\nN: two";
  CLinkCollection links;
  links.LoadText(text);
  EXPECT_EQ(Flatten(links), (std::vector<std::string>{"[one]", "t1|cap||", "t2|||", "[two]"}));
  // An index one past the end or below 0 must leave both categories in place.
  links.DeleteCategory(links.GetCount());
  links.DeleteCategory(-1);
  EXPECT_EQ(links.GetCount(), 2);
  CLinkCollection::Position at;
  std::vector<std::string> targets;
  // The position is set by GetFirstItem and moved on by GetNextItem. Both items are in "one", so
  // the walk must also end cleanly at the empty "two".
  for (CLinkItem* i = links.GetFirstItem(&at); i != nullptr; i = links.GetNextItem(&at)) targets.push_back(i->target);
  EXPECT_EQ(targets, (std::vector<std::string>{"t1", "t2"}));
}

TEST_F(LinksTest, MissingShortcutIsFoundByNameInTheStartMenuTrees) {
  CLinkCollection links;
  ASSERT_FALSE(links.userStartMenu.empty());
  // The start menu paths already end in a separator, so names are appended directly.
  std::string deep = links.commonStartMenu + "Programs\\Tools";
  plat::fs::CreateDirectories(deep);
  ASSERT_TRUE(plat::fs::WriteFileAtomic(deep + "\\Editor.lnk", "lnk"));
  // A link back to the top must not make the search endless.
  ASSERT_EQ(
      ::symlink(plat::fs::ToHostPath(links.commonStartMenu).c_str(), (plat::fs::ToHostPath(deep) + "/loop").c_str()),
      0);
  links.AddCategory("c");
  // Nothing exists at this path, so only the file name can lead to the shortcut, and its case
  // differs from the one on disk.
  CLinkItem* moved = links.AddItem(0, ".\\Old\\Editor.LNK", "", "", "");
  CLinkItem* web = links.AddItem(0, "http://host/x.lnk", "", "", "");
  CLinkItem* user = links.AddItem(0, "<CurrentUserFolder>\\a.txt", "", "", "");
  EXPECT_TRUE(plat::EqualsNoCase(moved->ResolveTarget(), deep + "\\Editor.lnk"));
  // The first ResolveTarget stored the path it found in the item, so the stale target is replaced
  // for later uses.
  EXPECT_EQ(moved->target, moved->ResolveTarget());
  EXPECT_EQ(web->ResolveTarget(), "http://host/x.lnk");
  // The folder mark is replaced together with the backslash behind it, as the start menu path
  // brings its own.
  EXPECT_EQ(user->ResolveTarget(), links.userStartMenu + "a.txt");
}

// The media library's interface and play requests.
using FakeView = catalogue::testing::MediaLibStub;

TEST(MediaLib, AccessorsCountUsersAndNeverHandOutAGoneView) {
  EXPECT_EQ(AcquireMediaLib(), nullptr);
  {
    FakeView view;
    RegisterMediaLib(&view);
    EXPECT_EQ(AcquireMediaLib(), &view);
    EXPECT_EQ(MediaLibUseCount(), 1);
    EXPECT_EQ(ReleaseMediaLib(&view), 1);
    // The result is not the number of users left: a release too many also returns 1, and the count
    // stays at 0.
    EXPECT_EQ(ReleaseMediaLib(&view), 1);
    EXPECT_EQ(MediaLibUseCount(), 0);
    UnregisterMediaLib(&view);
  }
  EXPECT_EQ(AcquireMediaLib(), nullptr);
  EXPECT_EQ(GenreModeCode(kGenreLinks), 16);
  EXPECT_EQ(GenreModeCode(kGenreVideos), 10);
  EXPECT_EQ(GenreModeCode(kGenreImages), 5);
}

// A caller may keep the interface after the view has gone: its window is asked only of the
// live view, and the counts never go below 0 nor carry over to the next view.
TEST(MediaLib, WindowOnlyOfALiveViewAndCountsNeverBelowZero) {
  struct WindowView : FakeView {
    HWND GetWindow() override { return reinterpret_cast<HWND>(window); }
    std::uintptr_t window = 0x1234;
  };
  auto view = std::make_unique<WindowView>();
  IMediaLib* held = view.get();
  EXPECT_EQ(MediaLibWindow(held), nullptr) << "not registered yet";
  RegisterMediaLib(view.get());
  ASSERT_EQ(AcquireMediaLib(), held);
  ASSERT_EQ(AcquireMediaLib(), held);
  EXPECT_EQ(MediaLibWindow(held), reinterpret_cast<HWND>(0x1234));
  EXPECT_TRUE(IsMediaLibAlive(held));
  // Two users are still counted here; the view goes without waiting for their releases.
  UnregisterMediaLib(view.get());
  // From here on the address is only a name for the gone view: it is never followed.
  volatile std::uintptr_t address = reinterpret_cast<std::uintptr_t>(held);
  view.reset();
  IMediaLib* const gone = reinterpret_cast<IMediaLib*>(address);
  // The object is freed, so these calls can only compare the address with the registered view;
  // asking the object itself would read freed memory.
  EXPECT_FALSE(IsMediaLibAlive(gone));
  EXPECT_EQ(MediaLibWindow(gone), nullptr);
  EXPECT_EQ(MediaLibWindow(nullptr), nullptr);
  EXPECT_EQ(ReleaseMediaLib(gone), 1);
  EXPECT_EQ(MediaLibUseCount(), 0);

  FakeView next;
  RegisterMediaLib(&next);
  EXPECT_EQ(MediaLibUseCount(), 0) << "the gone view's users are not the next one's";
  EXPECT_EQ(ReleaseMediaLib(&next), 1);
  EXPECT_EQ(MediaLibUseCount(), 0);
  UnregisterMediaLib(&next);
}

// Genre notices go out only while the library has users.
TEST(MediaLib, GenreNoticesOnlyWhileUsed) {
  std::vector<int> sent;
  CPlayRequestChannel channel;
  channel.SetSender([&](int code) {
    sent.push_back(code);
    return true;
  });
  FakeView view;
  RegisterMediaLib(&view);
  // The user count runs 0, 1, 1, 2, 1, 0, 0 over the steps. Genre 9 is refused although there is a
  // user, and the last release finds the count at 0 already. A step with 0 leaves the count as it
  // is.
  struct Step {
    int acquire;  // +1 acquire, -1 release
    int genre;
    bool sent;
  } steps[] = {{0, kGenreImages, false}, {1, kGenreImages, true}, {0, 9, false},     {1, kGenreSound, true},
               {-1, kGenreLinks, true},  {-1, kGenreVideos, false}, {-1, kGenreVideos, false}};
  for (const Step& s : steps) {
    if (s.acquire > 0) AcquireMediaLib();
    if (s.acquire < 0) ReleaseMediaLib(&view);
    EXPECT_EQ(channel.SendGenreNotice(s.genre), s.sent) << s.genre << " with " << MediaLibUseCount();
  }
  EXPECT_EQ(sent, (std::vector<int>{kModeStillImages, kModeSound, kModeLinks}));
  UnregisterMediaLib(&view);
}

// The list a caller holds stays as it was when the view hands out the next one.
TEST(MediaLib, SlideListStaysValidAcrossTheNextCall) {
  CSlideListStore store;
  const std::vector<std::string>* first = store.Publish({"C:\\Pic\\a.jpg", "C:\\Pic\\b.jpg"});
  const std::vector<std::string>* second = store.Publish({"C:\\Pic\\c.jpg"});
  // Forty more lists would move or drop the earlier ones if the store kept them in a growing array
  // or a small ring; the two pointers must survive.
  for (int i = 0; i < 40; ++i) store.Publish({std::to_string(i)});
  ASSERT_EQ(first->size(), 2u);
  EXPECT_EQ((*first)[1], "C:\\Pic\\b.jpg");
  EXPECT_EQ(*second, std::vector<std::string>{"C:\\Pic\\c.jpg"});
  // Pointers are compared here, not contents: publishing an equal list again must hand back the
  // one already held.
  EXPECT_EQ(store.Publish({"39"}), store.Publish({"39"})) << "an unchanged list is the same";
}

TEST(MediaLib, PlayRequestsRefuseAPathThatDoesNotFit) {
  std::vector<int> sent;
  CPlayRequestChannel channel;
  channel.SetSender([&](int code) {
    sent.push_back(code);
    return true;
  });
  std::string title(300, 't');
  EXPECT_TRUE(channel.Send(kPlayOpen, "C:\\Rec\\a.mpg", &title));
  EXPECT_STREQ(channel.Path(), "C:\\Rec\\a.mpg");
  // A title that is too long is cut, here from 300 to 255 bytes, and the request still goes out.
  EXPECT_EQ(std::string(channel.Title()).size(), 255u);
  EXPECT_TRUE(channel.Send(kPlayConvertVr, "C:\\Rec\\番組.mpg"));
  // Without a title the file name serves, less its folder and extension.
  EXPECT_STREQ(channel.Title(), "番組");
  EXPECT_FALSE(channel.Send(kPlayVideo, "C:\\" + std::string(300, 'p')));
  // A shortened path would name another file, so the request is refused as a whole: the previous
  // path stays and no code is sent.
  EXPECT_STREQ(channel.Path(), "C:\\Rec\\番組.mpg");
  EXPECT_EQ(sent, (std::vector<int>{kPlayOpen, kPlayConvertVr}));
}

}  // namespace
}  // namespace catalogue
