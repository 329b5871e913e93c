// CBgMusicPlayer: background music. A hidden child window that plays the sound files of one
// folder of the library's sound catalogue one after the other, endlessly, one playback graph
// (the media layer's) per file; the graph's events arrive as WM_APP+12. The library is
// reached through BgMusicCatalogue, which its owners (the home screen, the slide show) hand
// it. Paths are UTF-8, so every name the file system holds plays, and every format FFmpeg
// reads (MP3, Ogg Vorbis, FLAC, WAV, AAC ...) plays; a video stream is never shown.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/wnd.h"
#include "platform/media/filter_graph.h"

// The library's file walk over the sound genre, one record per walk.
struct BgMusicWalk {
  std::string path;   // the file found (UTF-8)
  int folderId = -1;  // the catalogue folder it is filed in
  int cursor = -1;    // the walk's own position
};

class BgMusicCatalogue {
 public:
  virtual ~BgMusicCatalogue() = default;
  // Whether the library view (with the main view and its content frame) exists.
  virtual bool Available() const = 0;
  // The walk over the sound files in catalogue order: 1 a file (in the record), 0 the end;
  // other values are the library's failures.
  virtual int FindFirstContentFile(BgMusicWalk& walk) = 0;
  virtual int FindNextContentFile(BgMusicWalk& walk) = 0;
  // The children of a sound catalogue node by path ("/" the root): their paths and ids;
  // false when there is no sound catalogue.
  virtual bool Children(const std::string& path, std::vector<std::pair<std::string, int>>& children) = 0;
};

class CBgMusicPlayer : public CWnd {
 public:
  static constexpr UINT kGraphEventMessage = WM_APP + 12;
  static constexpr const char* kNoFolder = "なし";
  static constexpr const char* kSampleFolder = "サンプル音楽";

  CBgMusicPlayer();
  ~CBgMusicPlayer() override;

  // The hidden child window the graph's events go to.
  BOOL Create(CWnd* parent, UINT id = 0);
  void SetCatalogue(BgMusicCatalogue* catalogue) { catalogue_ = catalogue; }

  // A folder by name (index -1: searched, falling back to kSampleFolder) or by id (index);
  // kNoFolder selects none. 0 when a search finds no library, the folder unchanged.
  int SelectFolder(const std::string& name, int index);
  // The next file of the folder after the last one (from the first with `rewind`, and after
  // a folder change), the first after the last; 1 with its path.
  int NextFile(std::string& path, int rewind);
  // Plays a file (a graph is built when there is none); 1 when it plays.
  int Play(const std::string& path);
  void Stop();
  void Pause();
  void Resume();
  // Kept for the next graph too, so that muting before Play keeps that graph silent.
  void SetMute(int on);
  int IsMuted() const;
  // The id of a folder of the sound catalogue's second level by name; -1 when none.
  int FindFolder(const std::string& name);

  // What tests and owners read.
  int FolderId() const { return folderId_; }
  bool HasGraph() const { return graph_ != nullptr; }
  const std::string& CurrentFile() const { return current_; }
  media::FilterGraph* graph() const { return graph_.get(); }
  // The graph's events: the end of a file moves to the next one, an abort ends playback.
  void OnGraphEvents();

 protected:
  void OnDestroy() override;

 private:
  LRESULT OnGraphEvent(WPARAM, LPARAM);
  void Release();

  std::unique_ptr<media::FilterGraph> graph_;
  BgMusicWalk walk_;
  int startOver_ = 0;
  int folderId_ = -1;
  int muted_ = 0;
  std::string current_;
  BgMusicCatalogue* catalogue_ = nullptr;
};
