// Background music over a real sound catalogue: the folder named in the settings is found
// among the catalogue's folders (the sample folder when it is not there), its files play one
// after the other and start over, and without a catalogue nothing plays. SDL's dummy audio
// driver stands for the sound card; the player's graph tells what plays.
#include "app/screens/library/home/fen/library_music.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/media/clock.h"
#include "platform/testing/window_fixture.h"

namespace {

class LibraryMusicTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    media::SetTestClockMs(1'000'000);
    plat::fs::CreateDirectories("C:\\Work");
    catalog_.SetFolders("C:\\Work", "C:\\Program");
    ASSERT_TRUE(catalog_.Open("C:\\Work\\audio.dat", catalogue::kCatalogAudio));
    files_["Jazz"] = {File("Jazz", "a.wav"), File("Jazz", "b.wav")};
    files_["サンプル音楽"] = {File("サンプル音楽", "sample.wav")};
    parent_.Create("STATIC", "", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0);
  }
  void TearDown() override {
    music_.reset();
    if (parent_.m_hWnd) parent_.DestroyWindow();
    WindowTest::TearDown();
    media::SetTestClockMs(std::nullopt);
  }
  // A second of tone filed in the catalogue folder `folder`.
  std::string File(const std::string& folder, const std::string& name) {
    const std::string dir = "C:\\Music\\" + folder;
    plat::fs::CreateDirectories(dir);
    std::int32_t& node = nodes_[folder];
    if (node <= 0) node = catalog_.AddFolder(dir, "ローカルディスク", folder);
    EXPECT_GT(node, 0);
    const std::string path = dir + "\\" + name;
    const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + plat::fs::ToHostPath(path) + "' synth 1 sine 440";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    catalogue::CCatalogContent content;
    content.title = name;
    content.fileCount = 1;
    EXPECT_GE(catalog_.RegisterContent({path}, content, {}, node), 0);
    return path;
  }
  void Make(bool withCatalogue = true) {
    auto maker = home::LibraryMusicMaker([this, withCatalogue] { return withCatalogue ? &catalog_ : nullptr; });
    music_ = maker(parent_.m_hWnd);
    ASSERT_NE(music_, nullptr);
  }
  CBgMusicPlayer& Player() { return static_cast<home::CLibraryMusic&>(*music_).Player(); }
  void PlayToTheEnd() {
    media::AdvanceTestClockMs(2000);
    if (Player().graph()) Player().graph()->Tick();
    Pump();
  }

  catalogue::CLibraryCatalog catalog_;
  std::map<std::string, std::int32_t> nodes_;
  std::map<std::string, std::vector<std::string>> files_;
  CWnd parent_;
  std::unique_ptr<IFenMusic> music_;
};

TEST_F(LibraryMusicTest, TheChosenFolderPlaysEndlesslyWithSoundOn) {
  Make();
  ASSERT_EQ(music_->SelectFolder("Jazz", -1), 1);
  EXPECT_EQ(Player().FolderId(), nodes_["Jazz"]);
  music_->SetMute(1);
  music_->PlayNext();  // sound on
  ASSERT_TRUE(Player().HasGraph());
  EXPECT_EQ(Player().graph()->state(), media::GraphState::kRunning);
  EXPECT_EQ(music_->IsMuted(), 0);
  EXPECT_EQ(Player().CurrentFile(), files_["Jazz"][0]);
  for (const std::string& expected : {files_["Jazz"][1], files_["Jazz"][0]}) {
    PlayToTheEnd();
    ASSERT_TRUE(Player().HasGraph());
    EXPECT_EQ(Player().CurrentFile(), expected);
  }
  music_->Pause();
  EXPECT_EQ(Player().graph()->state(), media::GraphState::kPaused);
  music_->Resume();
  EXPECT_EQ(Player().graph()->state(), media::GraphState::kRunning);
  music_->Stop();
  EXPECT_FALSE(Player().HasGraph());
}

TEST_F(LibraryMusicTest, FolderChoice) {
  Make();
  struct Case {
    const char* name;
    int index;
    std::int32_t folder;
  } const cases[] = {
      {"Nowhere", -1, nodes_["サンプル音楽"]},  // not in the catalogue: the sample folder
      {"Jazz", -1, nodes_["Jazz"]},
      {"whatever", nodes_["サンプル音楽"], nodes_["サンプル音楽"]},  // by id
      {"なし", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(music_->SelectFolder(c.name, c.index), 1);
    EXPECT_EQ(Player().FolderId(), c.folder);
  }
  music_->PlayNext();  // no folder: nothing plays
  EXPECT_FALSE(Player().HasGraph());
  ASSERT_EQ(music_->SelectFolder("Nowhere", -1), 1);
  music_->PlayNext();
  EXPECT_EQ(Player().CurrentFile(), files_["サンプル音楽"][0]);
}

TEST_F(LibraryMusicTest, WithoutTheLibraryNothingPlays) {
  Make(false);
  EXPECT_EQ(music_->SelectFolder("Jazz", -1), 0);
  music_->PlayNext();
  EXPECT_FALSE(Player().HasGraph());
  music_->Stop();  // harmless
}

}  // namespace
