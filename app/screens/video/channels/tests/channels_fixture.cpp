/*
 * Puts the application, the document and a recording host in place before a channel window test
 * and takes them away after it. The host holds plain pointers to the application's table and to
 * the document, so the base fixture is set up first and torn down last. The helpers fill that
 * table and the guide.
 */
#include "app/screens/video/channels/tests/channels_fixture.h"

#include <sys/stat.h>

#include "app/main_window/resources/program_resources.h"
#include "platform/framework/doc_view.h"
#include "platform/gfx/png.h"
#include "platform/resources/resources.h"

namespace channelstest {

void ChannelsTest::SetUp() {
  GuideViewTest::SetUp();
  fw::RegisterFrameworkClasses();
  plat::res::SetProgramResources(&shell::ProgramResources());
  BindDesign("TarvoRes00");
  app_->m_pDoc = doc_.get();
  host_.table = &app_->m_ChannelTable;
  host_.doc = doc_.get();
  video::SetChannelHost(&host_);
}

void ChannelsTest::TearDown() {
  if (frameWnd_ && IsWindow(frameWnd_)) DestroyWindow(frameWnd_);
  Pump();
  video::SetChannelHost(nullptr);
  app_->m_pDoc = nullptr;
  plat::res::SetProgramResources(nullptr);
  GuideViewTest::TearDown();
}

void ChannelsTest::LoadChannels(const std::vector<std::pair<int, std::string>>& channels) {
  std::string bytes;
  for (const auto& [number, name] : channels) bytes += chtable::ChannelRecord(number, number * 10 + 1, name, 0, 0);
  // Emptied in place, so host_.table goes on pointing at the table in use.
  app_->m_ChannelTable = chtable::CChannelTable();
  app_->m_ChannelTable.LoadFromBytes(bytes);
}

// The day picks one of three dates, so only 0 to 2 are valid. The numbers are put in afterwards by
// name: two channels of one name on a day would both get the last number.
void ChannelsTest::SetGuideChannels(std::size_t day, const std::vector<std::pair<std::string, std::string>>& channels) {
  const char* dates[] = {"20261217", "20261218", "20261219"};
  for (const auto& [number, name] : channels)
    guidetest::FillTable(doc_->m_EpgTable, {{dates[day], name.c_str(), "0500", "0600", "番組", 60}});
  guide::CEpgDay* d = doc_->m_EpgTable.GetDayAt(day);
  ASSERT_NE(d, nullptr);
  for (const auto& [number, name] : channels)
    for (auto& c : d->channels)
      if (c->name == name) c->numberText = number;
}

void ChannelsTest::Shot(const std::string& name, HWND top) {
  const std::string dir = BuildDir() + "/shots";
  ::mkdir(dir.c_str(), 0755);
  EXPECT_TRUE(gfx::WritePng(Capture(top), dir + "/" + name));
}

}  // namespace channelstest
