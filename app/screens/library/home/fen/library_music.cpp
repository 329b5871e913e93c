/*
 * Lets the background music player walk the library's sound content, and wraps that player for the
 * screens that use it. The player asks the catalogue adapter for files and folders, and the
 * adapter fetches the current catalogue at each request instead of keeping a pointer.
 * LibraryMusicMaker ties the two together and hands out a player only once its window exists.
 */
#include "app/screens/library/home/fen/library_music.h"

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/views/content_walk.h"

namespace home {

bool CLibraryMusicCatalogue::Available() const { return catalogue_ && catalogue_() != nullptr; }

// Copies the walk's position out of item_ for the player; on a miss the caller's walk is left as
// it was.
int CLibraryMusicCatalogue::Found(bool found, BgMusicWalk& walk) {
  if (!found) return 0;
  walk.path = item_.filePath;
  walk.folderId = item_.parentId;
  walk.cursor = item_.nodeId;
  return 1;
}

int CLibraryMusicCatalogue::FindFirstContentFile(BgMusicWalk& walk) {
  catalogue::CLibraryCatalog* catalog = catalogue_ ? catalogue_() : nullptr;
  return Found(libview::FindFirstContentFile(catalog, catalogue::kGenreSound, &item_), walk);
}

int CLibraryMusicCatalogue::FindNextContentFile(BgMusicWalk& walk) {
  catalogue::CLibraryCatalog* catalog = catalogue_ ? catalogue_() : nullptr;
  return Found(libview::FindNextContentFile(catalog, &item_), walk);
}

// False means there is no catalogue, while true with an empty list means a folder without
// children.
bool CLibraryMusicCatalogue::Children(const std::string& path, std::vector<std::pair<std::string, int>>& children) {
  children.clear();
  catalogue::CLibraryCatalog* catalog = catalogue_ ? catalogue_() : nullptr;
  if (!catalog) return false;
  catalogue::CCatalogQuery& query = catalog->NodeQuery();
  catalogue::CCatalogNode node;
  for (std::int32_t id = query.FindFirstChild(path, &node); id != -1; id = query.FindNextChild(&node))
    if (node.id != node.parentId) children.emplace_back(node.name, node.id);  // the root is its own parent
  return true;
}

CLibraryMusic::CLibraryMusic(SoundCatalogue catalogue)
    : catalogue_(std::move(catalogue)), player_(std::make_unique<CBgMusicPlayer>()) {
  player_->SetCatalogue(&catalogue_);
}

// The window may already have gone with its parent, so the handle is checked first.
CLibraryMusic::~CLibraryMusic() {
  if (player_->m_hWnd) player_->DestroyWindow();
}

bool CLibraryMusic::Create(HWND parent) {
  CWnd* owner = parent ? CWnd::FromHandle(parent) : nullptr;
  return owner && player_->Create(owner) != FALSE;
}

int CLibraryMusic::SelectFolder(const std::string& folder, int index) { return player_->SelectFolder(folder, index); }

void CLibraryMusic::PlayNext() {
  std::string path;
  // Anything but 1 means no file to play, and the mute state then stays unchanged.
  if (player_->NextFile(path, 0) != 1) return;
  player_->SetMute(0);
  player_->Play(path);
}

void CLibraryMusic::Stop() { player_->Stop(); }
void CLibraryMusic::Pause() { player_->Pause(); }
void CLibraryMusic::Resume() { player_->Resume(); }
int CLibraryMusic::IsMuted() { return player_->IsMuted(); }
void CLibraryMusic::SetMute(int on) { player_->SetMute(on); }

FenMusicMaker LibraryMusicMaker(SoundCatalogue catalogue) {
  return [catalogue = std::move(catalogue)](HWND parent) -> std::unique_ptr<IFenMusic> {
    auto music = std::make_unique<CLibraryMusic>(catalogue);
    if (!music->Create(parent)) return nullptr;
    return music;
  };
}

}  // namespace home
