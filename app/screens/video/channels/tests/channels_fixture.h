// The channel windows on the headless screen: the guide fixture's application and document,
// the standard design, the program's strings, and a host standing for the video view, the
// main frame and the reservation list window that records what the windows ask.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/guide/views/tests/guide_fixture.h"
#include "app/screens/video/channels/channel_host.h"

namespace channelstest {

struct FakeHost : video::CChannelHost {
  int SelectChannel(DWORD code, int n) override {
    selects.push_back({code, n});
    if (answer) channel = int(code);
    return answer;
  }
  int GetChannel(int) const override { return channel; }
  void GetVideoInputCount(WORD* c, WORD* s, int) const override {
    *c = composite;
    *s = svideo;
  }
  int ScreenMode() const override { return mode; }
  int MoveFocusByArrow(UINT vk) override {
    arrows.push_back(vk);
    return 1;
  }
  CListPanelDlg* ListPageForMode() const override {
    const auto it = pages.find(mode);
    return it == pages.end() ? nullptr : it->second;
  }
  bool CurrentTitle(int number, std::string& title) const override {
    const auto it = titles.find(number);
    if (it == titles.end()) return false;
    title = it->second;
    return true;
  }
  const chtable::CChannelTable* ChannelTable() const override { return table; }
  const CTarvoEPGDoc* GuideDocument() const override { return doc; }

  int answer = 1;
  int channel = 0;
  WORD composite = 0, svideo = 0;
  int mode = 1;
  std::map<int, CListPanelDlg*> pages;
  std::map<int, std::string> titles;
  std::vector<std::pair<DWORD, int>> selects;
  std::vector<UINT> arrows;
  const chtable::CChannelTable* table = nullptr;
  const CTarvoEPGDoc* doc = nullptr;
};

class ChannelsTest : public guidetest::GuideViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The application's channel table from (number, name) in file order.
  void LoadChannels(const std::vector<std::pair<int, std::string>>& channels);
  // The guide's first day (and more) with one channel per (number text, name).
  void SetGuideChannels(std::size_t day, const std::vector<std::pair<std::string, std::string>>& channels);
  // Writes a capture to build/shots/<name> for a look.
  void Shot(const std::string& name, HWND top = nullptr);

  FakeHost host_;
};

}  // namespace channelstest
