// Background music from the library: the player's view of the sound catalogue (the library's
// content walk and its folder query) and the player as the home screen and the slide show
// know it (IFenMusic).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/bgm/bg_music_player.h"
#include "app/screens/library/catalogue/lib_item_info.h"
#include "app/screens/library/home/panel/fen_music.h"

namespace catalogue {
class CLibraryCatalog;
}

namespace home {

// The sound catalogue as it is now: null while the library view (and so its catalogue) is
// missing; asked again at every call, so a catalogue reloaded meanwhile is the one walked.
using SoundCatalogue = std::function<catalogue::CLibraryCatalog*()>;

class CLibraryMusicCatalogue : public BgMusicCatalogue {
 public:
  explicit CLibraryMusicCatalogue(SoundCatalogue catalogue) : catalogue_(std::move(catalogue)) {}
  bool Available() const override;
  int FindFirstContentFile(BgMusicWalk& walk) override;
  int FindNextContentFile(BgMusicWalk& walk) override;
  bool Children(const std::string& path, std::vector<std::pair<std::string, int>>& children) override;

 private:
  int Found(bool found, BgMusicWalk& walk);

  SoundCatalogue catalogue_;
  CLibItemInfo item_;  // the walk's position (one walk per player)
};

// The player window with its catalogue, as a hidden child of its owner.
class CLibraryMusic : public IFenMusic {
 public:
  explicit CLibraryMusic(SoundCatalogue catalogue);
  ~CLibraryMusic() override;
  bool Create(HWND parent);

  int SelectFolder(const std::string& folder, int index) override;
  void PlayNext() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  int IsMuted() override;
  void SetMute(int on) override;

  CBgMusicPlayer& Player() { return *player_; }

 private:
  CLibraryMusicCatalogue catalogue_;
  std::unique_ptr<CBgMusicPlayer> player_;
};

// The maker the main view hands the home screen and the slide show.
FenMusicMaker LibraryMusicMaker(SoundCatalogue catalogue);

}  // namespace home
