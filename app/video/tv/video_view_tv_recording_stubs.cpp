// Stand-ins for the recording part of the TV pane until it is here: nothing is recorded.
#include "app/video/tv/video_view_tv.h"

void CVideoViewTV::RecordNow() {}
void CVideoViewTV::Eject() {}
void CVideoViewTV::StopRecording() {}
// Answers 0 whatever the arguments are, and changes no state of the pane.
int CVideoViewTV::StartRecording(const std::string&, const std::string&, const SYSTEMTIME&, const SYSTEMTIME&,
                                 ChannelCode, int, int, const std::string&, int, int, int, int) {
  return 0;
}
int CVideoViewTV::StartDvdRecording(const std::string&, const std::string&, const SYSTEMTIME&, ChannelCode, int, int,
                                    int) {
  return 0;
}
int CVideoViewTV::NeedsRecordingSdk() { return 0; }
LRESULT CVideoViewTV::OnContinueRecording(WPARAM, LPARAM) { return 1; }
// The tick stops its own timer, so it fires once for each start and does not repeat.
// OnDiskSpaceTick does the same with the disk space timer.
void CVideoViewTV::OnProgrammeEndTick() { StopTimer(kProgrammeEndTimer); }
void CVideoViewTV::OnDiskSpaceTick() { StopTimer(kDiskSpaceTimer); }
void CVideoViewTV::GiveRecordFileName() {}
