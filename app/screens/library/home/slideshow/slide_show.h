// The library's slide show: JPEG pictures shown one at a time in a window of the video pane,
// centred with their aspect kept on black; either one picture on request or a timed show
// over a list with background music from a library music folder. The owner window carries
// the show's timer and calls NextImage when it fires.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/dib/dib.h"
#include "app/screens/library/home/panel/fen_music.h"
#include "platform/gfx/gdi_types.h"

class CDC;

class CSlideShow {
 public:
  static constexpr UINT kTimerId = 4201;
  enum State { kNew = 0, kShowing = 1, kRunning = 2, kPaused = 3 };

  // `music` makes the show's player as a hidden child of the owner; none: a silent show.
  explicit CSlideShow(home::FenMusicMaker music = {});
  ~CSlideShow();
  CSlideShow(const CSlideShow&) = delete;
  CSlideShow& operator=(const CSlideShow&) = delete;

  void SetOwner(HWND owner) { m_Owner = owner; }
  // The display's colour depth the pictures are decoded for (8 or less: that depth).
  void SetDisplayBits(int bits) { m_DisplayBits = bits; }
  // The time each picture shows; a running show goes on at the new pace.
  void SetInterval(int ms);

  std::string ShowImage(const std::string& path);
  // `list`: NUL-terminated paths ended by an empty one.
  std::string Start(const char* list);
  std::string Start(const std::vector<std::string>& list);
  std::string NextImage();
  void Stop();
  void Pause();
  void Draw(CDC* dc);
  int SelectMusic(const std::string& folder, int index);
  int IsMusicMuted() const;
  void SetMusicMute(int mute);

  // The rectangle a w x h picture fills in a W x H window (aspect kept, centred); empty for
  // a picture or window without size.
  static RECT FitRect(int W, int H, int w, int h);

  int GetState() const { return m_State; }
  int Index() const { return m_Index; }
  int Interval() const { return m_Interval; }
  const std::string& CurrentPath() const { return m_Path; }
  const CDib& Picture() const { return m_Picture; }
  IFenMusic* Music() const { return m_pMusic.get(); }

 private:
  void Load(const std::string& path);
  void StartMusicAndTimer();

  home::FenMusicMaker m_MakeMusic;
  CDib m_Picture;
  bool m_HasPicture = false;
  HWND m_Owner = nullptr;
  int m_DisplayBits = 32;
  int m_State = kNew;
  int m_Interval = 3000;
  std::vector<std::string> m_List;
  int m_Index = 0;
  std::string m_Path;
  std::string m_MusicFolder;
  int m_MusicIndex = -1;
  std::unique_ptr<IFenMusic> m_pMusic;
};
