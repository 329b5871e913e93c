/*
 * Plays the sound files of one catalogue folder in turn, as background music behind an invisible
 * child window. A folder is chosen first, then NextFile() supplies a path and Play() builds a
 * filter graph for it. The graph posts its events to the window, and the end of a file leads from
 * there to the next one, round to the first again after the last. The graph exists only between a
 * successful Play() and Stop(), while the mute state and the place in the catalogue outlive it.
 */
#include "app/common/bgm/bg_music_player.h"

#include "platform/fs/paths.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kWindowClass = "TarvoBgMusicPlayer";
constexpr int kVolumeOn = 100, kVolumeOff = 0;
}  // namespace

CBgMusicPlayer::CBgMusicPlayer() { MapMessage(kGraphEventMessage, &CBgMusicPlayer::OnGraphEvent); }

CBgMusicPlayer::~CBgMusicPlayer() { Release(); }

BOOL CBgMusicPlayer::Create(CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kWindowClass, 0);
  return CWnd::Create(kWindowClass, "", WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

void CBgMusicPlayer::OnDestroy() {
  Stop();
  CWnd::OnDestroy();
}

// The notify window is taken off first, so the graph no longer posts to this window while it goes
// away.
void CBgMusicPlayer::Release() {
  if (graph_) graph_->SetNotifyWindow(nullptr, 0);
  graph_.reset();
  current_.clear();
}

// A given index is taken without a look at the catalogue. Otherwise the name is searched, then the
// sample folder; if both are missing the id is -1 and the result is still 1. Without a catalogue
// the result is 0 and the old id stays.
int CBgMusicPlayer::SelectFolder(const std::string& name, int index) {
  startOver_ = 1;
  if (name == kNoFolder) {
    folderId_ = -1;
    return 1;
  }
  if (index != -1) {
    folderId_ = index;
    return 1;
  }
  if (!catalogue_ || !catalogue_->Available()) return 0;
  int id = FindFolder(name);
  if (id == -1) id = FindFolder(kSampleFolder);
  folderId_ = id;
  return 1;
}

// Looks one level below the top folders for an exact match: for "Jazz" under "/Music", the child
// must be "/Music/Jazz".
int CBgMusicPlayer::FindFolder(const std::string& name) {
  if (!catalogue_ || !catalogue_->Available()) return -1;
  std::vector<std::pair<std::string, int>> top;
  if (!catalogue_->Children("/", top)) return -1;
  for (const auto& [parent, parentId] : top) {
    if (parent.empty()) continue;
    std::vector<std::pair<std::string, int>> children;
    if (!catalogue_->Children(parent, children)) continue;
    std::string prefix = parent;
    if (prefix.back() != '/') prefix += '/';
    for (const auto& [child, id] : children)
      if (child.size() > prefix.size() && child.compare(0, prefix.size(), prefix) == 0 &&
          child.compare(prefix.size(), std::string::npos, name) == 0)
        return id;
  }
  return -1;
}

// Returns 1 with a path, or the catalogue's own result when no file of the folder is found.
int CBgMusicPlayer::NextFile(std::string& path, int rewind) {
  if (!catalogue_ || !catalogue_->Available()) return 0;
  bool fromFirst = rewind || startOver_;
  int r = fromFirst ? catalogue_->FindFirstContentFile(walk_) : catalogue_->FindNextContentFile(walk_);
  int result = 0;
  for (;;) {
    while (r == 1 && walk_.folderId != folderId_) r = catalogue_->FindNextContentFile(walk_);
    if (r == 1) {
      path = walk_.path;
      result = 1;
      break;
    }
    // fromFirst allows one wrap only, so a folder without files ends the loop instead of circling
    // for ever.
    if (r == 0 && !fromFirst) {  // past the last file: the first follows
      fromFirst = true;
      r = catalogue_->FindFirstContentFile(walk_);
      continue;
    }
    result = r;
    break;
  }
  startOver_ = 0;
  return result;
}

// With a graph already there, path is ignored and the present file runs on; call Stop() first to
// change files. A file that cannot be rendered gives 0 and leaves no graph.
int CBgMusicPlayer::Play(const std::string& path) {
  if (!graph_) {
    auto graph = std::make_unique<media::FilterGraph>();
    // No video window is given to the graph: a picture in the file is never shown, and a
    // plain sound file is read without the demuxers.
    if (!graph->RenderSoundFile(plat::fs::ToHostPath(path))) return 0;
    graph_ = std::move(graph);
    graph_->SetNotifyWindow(m_hWnd, kGraphEventMessage);
    current_ = path;
  }
  // Silent while it starts; then the kept mute state.
  graph_->SetVolume(kVolumeOff);
  graph_->Run();
  graph_->SetVolume(muted_ ? kVolumeOff : kVolumeOn);
  return 1;
}

void CBgMusicPlayer::Stop() {
  if (!graph_) return;
  graph_->Stop();
  Release();
}

void CBgMusicPlayer::Pause() {
  if (graph_) graph_->Pause();
}

void CBgMusicPlayer::Resume() {
  if (graph_) graph_->Run();
}

void CBgMusicPlayer::SetMute(int on) {
  muted_ = on ? 1 : 0;
  if (graph_) graph_->SetVolume(muted_ ? kVolumeOff : kVolumeOn);
}

// While a graph exists its actual volume decides, otherwise the kept state.
int CBgMusicPlayer::IsMuted() const { return graph_ ? graph_->volume() == kVolumeOff : muted_; }

LRESULT CBgMusicPlayer::OnGraphEvent(WPARAM, LPARAM) {
  OnGraphEvents();
  return 0;
}

void CBgMusicPlayer::OnGraphEvents() {
  long code = 0;
  // The graph may be gone after any event (no next file, a file that did not play).
  while (graph_ && graph_->GetEvent(&code)) {
    if (code == media::kEventComplete) {
      // Stop() has to come before Play(), which would otherwise restart the finished graph. If
      // Play() succeeds, the loop goes on with the new graph's events.
      Stop();
      std::string next;
      if (NextFile(next, 0) == 1) Play(next);
    } else if (code == 2 || code == media::kEventErrorAbort) {
      Stop();
      break;
    }
  }
}
