// CChapterListDlg, the list page of the DVD screen beside the video: one row per chapter of
// the DVD, or per track of an audio CD in the DVD pane's drive. Clicking a row (or the play
// command) plays it. The reservation list window owns the page and decides when it refills.
#pragma once

#include <string>

#include "app/screens/guide/reserve/channel_page.h"
#include "app/screens/video/pages/list_page_parts.h"
#include "platform/framework/gdi.h"

namespace video {

// What the page asks of the video view.
class CChapterSource {
 public:
  virtual ~CChapterSource() = default;
  // The DVD pane's chapter count (the CD's tracks); -1 without chapter information.
  virtual int GetDvdChapterCount() const = 0;
  virtual int GetDvdChapter() const = 0;
  virtual char GetDvdActiveDrive() const = 0;
  // Selects a chapter or track number on the current pane.
  virtual int SelectNumber(int n) = 0;
  virtual void SetAudioCdFlag(BOOL on) = 0;
  // The DVD pane's state (0 no disc, 1 stopped, 2 to 5 playing, paused, forward, rewind).
  virtual int DvdPaneState() const = 0;
};

// The video view binds itself while it lives; pages made without a source ask the bound one.
void SetChapterSource(CChapterSource* source);
CChapterSource* ChapterSource();

}  // namespace video

class CChapterListDlg : public CChapterPage {
 public:
  static constexpr const char* kColumnSample = "WWWWWWWWWWWWWWWWWWW";

  explicit CChapterListDlg(CWnd* owner, video::CChapterSource* source = nullptr);
  ~CChapterListDlg() override;

  // The rows again; skipped while a refill runs or without a window.
  void Refill() override;
  // Selects and shows the row of the current chapter; nothing for chapter 0.
  void SelectCurrent() override;
  void Refresh() override;
  // The column as wide as the list less the scroll bar's room.
  void FitColumns() override;
  void FocusList();
  // Plays the first selected row.
  void PlaySelectedRow();
  // The rows list an audio CD's tracks.
  bool ShowsTracks() const { return m_Tracks; }

  video::ListPageParts m_Parts;  // the rows' icon and the cancel button

 protected:
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  void OnCancelButton() { video::ListPageParts::PostClose(this); }
  void OnListClick(NMHDR*, LRESULT*) { PlaySelectedRow(); }
  LRESULT OnPlayRequest(WPARAM, LPARAM) {
    PlaySelectedRow();
    return 0;
  }
  bool AudioCdInActiveDrive() const;

  video::CChapterSource* Source() const { return m_Source ? m_Source : video::ChapterSource(); }
  video::CChapterSource* m_Source;
  COLORREF m_Line = 0;
  bool m_Refilling = false;
  bool m_Tracks = false;
};
