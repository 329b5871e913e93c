/*
 * Sets up and takes down what the guide's view tests run on. A table is filled either by hand
 * through FillTable, or by BuildSample, which writes a sample folder, registers it and lets the
 * document build itself from it. SetUp has to run first, since the other fixture methods use the
 * application and document it makes.
 */
#include "app/screens/guide/views/tests/guide_fixture.h"

#include "app/screens/guide/model/epg_folders.h"
#include "platform/base/time.h"
#include "platform/framework/doc_view.h"
#include "platform/registry/registry.h"
#include "tools/epggen/sample_folder.h"

namespace guidetest {

void FillTable(guide::CEpgTable& table, std::initializer_list<Prog> programmes) {
  for (const Prog& g : programmes) {
    guide::CEpgScanRecord r;
    r.date = g.date;
    r.stationName = g.channel;
    // Channels whose names share their first four bytes get the same key.
    r.stationKey = std::string(g.channel).substr(0, 4);
    auto p = std::make_unique<guide::CEpgProgram>();
    p->start = g.start;
    p->end = g.end;
    p->allDay = p->start.empty() ? 1 : 0;
    p->text = g.title;
    p->detail = g.detail;
    p->genre = g.genre;
    // An all-day filler has no digits to parse and keeps its default hour and minute. Otherwise
    // "0930" gives 9 and 30; a start without four digits can make stoi throw.
    if (!p->start.empty()) {
      p->startHour = std::uint8_t(std::stoi(p->start.substr(0, 2)));
      p->startMinute = std::uint8_t(std::stoi(p->start.substr(2, 2)));
    }
    p->height = g.height;
    // The table takes ownership here, so the slots are filled through the returned pointer; p is
    // empty after the move.
    guide::CEpgProgram* raw = table.AddProgram(r, std::move(p));
    table.PlaceInHourSlots(r.date, r.stationName, raw);
  }
  // Spans are computed once every programme is in, as a later one could widen its day.
  for (std::size_t d = 0; d < table.GetDayCount(); ++d) table.GetDayAt(d)->ComputeSpan();
  table.RetimeHourSlots();
}

void GuideViewTest::SetUp() {
  WindowTest::SetUp();
  app_ = std::make_unique<CTarvoEPGApp>();
  doc_ = std::make_unique<CTarvoEPGDoc>(app_.get());
}

void GuideViewTest::BindDesign(const std::string& design) {
  app_->m_Skin.folder = "C:\\Tarvo";
  // The design name is captured by value because the skin keeps this function after the call
  // returns.
  app_->m_Skin.findLibrary = [design](std::string_view) { return BuildDir() + "/lib/lib" + design + ".so"; };
  app_->m_Skin.listLibraries = [] { return std::vector<std::string>(); };
  ASSERT_TRUE(app_->m_Skin.LoadResourceLibrary("C:\\Tarvo\\" + design + ".DLL"));
}

void GuideViewTest::BuildSample(int year, int month, int day, int days, int channels) {
  epggen::SampleOptions o;
  o.folder = path("EPG");
  o.year = year, o.month = month, o.day = day;
  o.days = days;
  o.channels = channels;
  o.channelTable = path("ChTable.dat");
  // A failed ASSERT leaves only this function; the calling test still runs on.
  ASSERT_GT(epggen::WriteSampleFolder(o), 0);
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, guide::kEpgKey, "EPG data", o.folder + "/"), ERROR_SUCCESS);
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(year, month, day, 12, 0)));
  app_->m_ChannelTable.Load(o.channelTable);
  ASSERT_TRUE(doc_->OnNewDocument());
}

void GuideViewTest::TearDown() {
  plat::SetTestClock(std::nullopt);
  if (frameWnd_ && IsWindow(frameWnd_)) DestroyWindow(frameWnd_);
  Pump();
  // The document goes before the application, because its destructor hands the keyword to that
  // application.
  doc_.reset();
  app_.reset();
  WindowTest::TearDown();
}

HWND GuideViewTest::MakeFrame(int w, int h) {
  WNDCLASS wc;
  wc.lpszClassName = "GuideTestFrame";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClass(&wc);
  auto frame = std::make_unique<TestFrame>();
  frame->CreateEx(0, "GuideTestFrame", "guide", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, w, h), nullptr, 0);
  frameWnd_ = frame->m_hWnd;
  frame->doc = doc_.get();
  frame_ = fw::Adopt(std::move(frame));
  return frameWnd_;
}

}  // namespace guidetest
