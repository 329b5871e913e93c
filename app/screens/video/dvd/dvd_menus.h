// The DVD popup menus: eight short-lived families that build one submenu each from the
// engine's current answers (titles, chapters, angles, audio streams, subtitles, karaoke
// voices, audio-CD tracks, screen size) and carry out one command id of their fixed range.
#pragma once

#include <string>
#include <vector>

#include "app/screens/video/pane/surface_menus.h"
#include "include/avdeck.h"

class CCdAudioPlayer;
class CVideoContainer;

namespace video::dvd {

inline constexpr UINT kTitleFirst = 29000, kTitleLast = 29999;
inline constexpr UINT kChapterFirst = 22000, kChapterLast = 22999;
inline constexpr UINT kAngleFirst = 21000, kAngleLast = 21999;
inline constexpr UINT kAudioFirst = 20500, kAudioLast = 20619;
inline constexpr UINT kSubtitleFirst = 20700, kSubtitleLast = 20818, kSubtitleOff = 20819;
inline constexpr UINT kKaraokeFirst = 20900, kKaraokeLast = 20903;
inline constexpr UINT kTrackFirst = 23000, kTrackLast = 23999;
inline constexpr UINT kScreenSizeFirst = 28000, kScreenSizeLast = 28003;
inline constexpr const char* kSubtitlesOffText = "字幕なし";

// The language name a menu shows for a language identifier: the Japanese name up to its
// first blank; "" for an unknown language.
std::string MenuLanguageName(DWORD lcid);

class CDvdPopupMenu {
 public:
  virtual ~CDvdPopupMenu();
  CDvdPopupMenu(const CDvdPopupMenu&) = delete;
  CDvdPopupMenu& operator=(const CDvdPopupMenu&) = delete;

  // Builds the submenu: -1 without a source (or, for the numbered families, when the count
  // query fails); the numbered families 1 for 1000 items or more (the first 1000 listed),
  // else 0; the others 0 when the engine query fails, else 1.
  int Build();
  // Carries out one command id: 1 outside the family's range, when the action succeeded or
  // nothing had to be done; 0 when the engine refused the query or the action.
  virtual int OnCommand(UINT id) = 0;

  const std::vector<MenuItem>& Items() const { return items_; }
  int Count() const { return count_; }
  // The built menu (owned until Detach hands it to a menu that takes it as a submenu).
  HMENU GetMenu() const { return menu_; }
  HMENU Detach();

 protected:
  CDvdPopupMenu() = default;
  virtual int BuildItems() = 0;
  std::vector<MenuItem> items_;
  int count_ = 0;

 private:
  HMENU menu_ = nullptr;
};

// Title, chapter, angle and CD track: "%d" items from 1, the current one checked; a command
// plays number id - first + 1 when it is within the count.
class CDvdNumberedMenu : public CDvdPopupMenu {
 public:
  int OnCommand(UINT id) override;

 protected:
  CDvdNumberedMenu(UINT first, UINT last) : first_(first), last_(last) {}
  int BuildItems() override;
  // False when there is no source or the count cannot be read.
  virtual bool Query(int* count, int* current) = 0;
  // 0 when done.
  virtual int Act(int number) = 0;

 private:
  UINT first_, last_;
};

class CDvdTitleMenu : public CDvdNumberedMenu {
 public:
  explicit CDvdTitleMenu(CAvDeck* engine) : CDvdNumberedMenu(kTitleFirst, kTitleLast), engine_(engine) {}

 protected:
  bool Query(int* count, int* current) override;
  int Act(int number) override;
  CAvDeck* engine_;
};

class CDvdChapterMenu : public CDvdNumberedMenu {
 public:
  explicit CDvdChapterMenu(CAvDeck* engine) : CDvdNumberedMenu(kChapterFirst, kChapterLast), engine_(engine) {}

 protected:
  bool Query(int* count, int* current) override;
  int Act(int number) override;
  CAvDeck* engine_;
};

class CDvdAngleMenu : public CDvdNumberedMenu {
 public:
  explicit CDvdAngleMenu(CAvDeck* engine) : CDvdNumberedMenu(kAngleFirst, kAngleLast), engine_(engine) {}

 protected:
  bool Query(int* count, int* current) override;
  int Act(int number) override;
  CAvDeck* engine_;
};

// The audio CD's tracks; a chosen track is played.
class CCdTrackMenu : public CDvdNumberedMenu {
 public:
  explicit CCdTrackMenu(CCdAudioPlayer* player) : CDvdNumberedMenu(kTrackFirst, kTrackLast), player_(player) {}

 protected:
  bool Query(int* count, int* current) override;
  int Act(int number) override;
  CCdAudioPlayer* player_;
};

class CDvdAudioStreamMenu : public CDvdPopupMenu {
 public:
  explicit CDvdAudioStreamMenu(CAvDeck* engine) : engine_(engine) {}
  int OnCommand(UINT id) override;

 protected:
  int BuildItems() override;
  CAvDeck* engine_;
};

class CDvdSubtitleMenu : public CDvdPopupMenu {
 public:
  explicit CDvdSubtitleMenu(CAvDeck* engine) : engine_(engine) {}
  int OnCommand(UINT id) override;

 protected:
  int BuildItems() override;
  CAvDeck* engine_;
};

class CDvdKaraokeMenu : public CDvdPopupMenu {
 public:
  explicit CDvdKaraokeMenu(CAvDeck* engine) : engine_(engine) {}
  int OnCommand(UINT id) override;

 protected:
  int BuildItems() override;
  CAvDeck* engine_;
};

// The current pane's screen-fit modes; the mode change "解像度を1024×768にする" is grayed
// while the application does not allow resolution switches.
class CDvdScreenSizeMenu : public CDvdPopupMenu {
 public:
  explicit CDvdScreenSizeMenu(CVideoContainer* container) : container_(container) {}
  int OnCommand(UINT id) override;

 protected:
  int BuildItems() override;
  CVideoContainer* container_;
};

}  // namespace video::dvd
