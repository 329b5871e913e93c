// What the main view answers the TV panes' recording: the programme guide's quality answers
// and reservation list, and the programme being broadcast (the main frame's).
#include "app/screens/guide/quality/quality.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/screens/video/tv/recording/tv_recording_services.h"
#include "app/screens/video/view/video_view.h"

namespace {

// Keeps a reference to the view and no window pointers of its own: the list, frame and video are
// looked up at each call, so the list that a layout change puts in place is used from the next
// call on. The view must outlive this object.
class MainViewRecording : public video::CTvRecordingServices {
 public:
  explicit MainViewRecording(CTarvoEPGView& view) : view_(view) {}

  bool HasReservationList() const override { return view_.m_pReservedList != nullptr; }
  int GetQualityDataRate(int quality) const override {
    return guide::GetQualityDataRate(unsigned(quality), Settings());
  }
  int IsQualityAvailable(int quality) const override {
    return guide::IsQualityAvailable(unsigned(quality), Settings()) ? 1 : 0;
  }
  void RefreshReservations() override {
    if (view_.m_pReservedList) view_.m_pReservedList->RefreshReservations();
  }
  std::string FindCurrentProgram(int channel) const override {
    // An empty string stands both for no frame and for no programme found on the channel, so the
    // caller cannot tell the two apart.
    if (!view_.m_pFrame) return {};
    const shell::CurrentProgram found = view_.m_pFrame->FindCurrentProgram(channel);
    return found.program ? found.program->text.str() : std::string();
  }

 private:
  // Read anew for each question rather than cached; without a video view the chip type is passed
  // as 0.
  guide::QualitySettings Settings() const {
    CVideoView* video = view_.VideoView();
    return guide::ReadQualitySettings(video != nullptr, video ? video->GetEncoderChipType() : 0);
  }

  CTarvoEPGView& view_;
};

}  // namespace

video::CTvRecordingServices* CTarvoEPGView::RecordingServices() {
  // Made at the first call and kept by the view, so later calls return the same object; the caller
  // gets a plain pointer and must not delete it.
  if (!recording_) recording_ = std::make_shared<MainViewRecording>(*this);
  return recording_.get();
}
