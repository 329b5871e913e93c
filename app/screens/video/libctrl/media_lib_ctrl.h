// CMediaLibCtrl: the link between the TV and playback side and the media library. It opens
// and closes the library's IMediaLib, forwards the playback pane's questions, keeps a
// running recording's start values and, at the stop notice, files the recording's files in
// the library with its programme found in the EPG data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/media_lib.h"
#include "platform/base/win_types.h"

namespace video {

class CMediaLibCtrl {
 public:
  CMediaLibCtrl() = default;
  ~CMediaLibCtrl();
  CMediaLibCtrl(const CMediaLibCtrl&) = delete;
  CMediaLibCtrl& operator=(const CMediaLibCtrl&) = delete;

  // Takes the library (one user, however often it is called while open), gives it the
  // machine-key write flag and makes `window` the owner of its notices; 1 when it accepted.
  int Open(HWND window, int unused);
  // Gives the library back; 1 (also without one).
  int Close();
  bool IsOpen() const { return m_pMediaLib != nullptr; }
  catalogue::IMediaLib* Library() const { return m_pMediaLib; }

  void GetPlayFileName(std::string& path);
  void GetPlayFileName2(std::string& path, std::string& title);
  const std::vector<std::string>* GetSlideList();
  void PlayLibraryContent();
  HWND GetLibraryWnd();

  // `file` is the recording's file name in `folder`; period, renewal mark and expiry days
  // are the reservation's (0 for a one-touch recording); `mode` the quality index.
  void NotifyRecStart(const std::string& folder, const std::string& file, const std::string& content,
                      const SYSTEMTIME& start, int period, int renewalMark, int expiryDays, int channelCode, int mode,
                      int encoderType, int backgroundCopy);
  // Files the recording's files in the library; nothing when none qualifies.
  void NotifyRecStop(const SYSTEMTIME& stop);
  bool IsRecording() const { return recording_ != 0; }

  // Fills the programme fields of a request for a recording on `channel` from `start` to
  // `stop`; 1 when a programme was found.
  int GetEPG(int channel, const SYSTEMTIME& start, const SYSTEMTIME& stop, catalogue::CNewContentRequest& request);
  // The title of the programme on `channel` at `t` (the channel label when none); 1 when found.
  int GetEPG(int channel, const SYSTEMTIME& t, int unused, std::string& title);
  // The end of the programme on `channel` at `t`; 1 when found.
  int GetEPGEndTime(int channel, const SYSTEMTIME& t, SYSTEMTIME& end);

 private:
  catalogue::IMediaLib* m_pMediaLib = nullptr;
  std::string folder_;
  std::string file_;
  std::string content_;
  SYSTEMTIME start_{};
  int channel_ = 0;
  int mode_ = 0;
  int encoderType_ = 0;
  int backgroundCopy_ = 0;
  int period_ = 0;
  int renewalMark_ = 0;
  int expiryDays_ = 0;
  int recording_ = 0;
};

// 13 for a composite input (`ChannelCode` high word 4), 14 for S-video (5), else unchanged.
int LibraryChannel(int channelCode);
// "Video-IN ", "S-Video  " or "%dチャンネル  ", then the start "%Y年%m月%d日 %H時%M分".
std::string ChannelLabel(int channel, const SYSTEMTIME& start);
// The files of a recording: `file` in `folder`, when it is a file and not empty (a name
// without an extension needs more than 4096 bytes). Other files whose names only begin
// with the same text are other recordings' files.
std::vector<std::string> CollectRecordingFiles(const std::string& folder, const std::string& file);

}  // namespace video
