// MTEPGVBI as a process on the headless screen, driven by scripts: one loader per machine,
// cancel before the page has loaded, during a download and after it, and a whole run from
// nginx through the real file service, told to a stand-in main program window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "epg/loader/download/download_settings.h"
#include "epg/loader/download/tests/http_servers.h"
#include "epg/loader/shell/loader_rules.h"
#include "outside/chtable/channel_table.h"
#include "platform/gfx/png.h"
#include "platform/process/process.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/service/service_control.h"
#include "platform/service/service_status.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"
#include "platform/ui/window.h"
#include "tools/epgserve/service_tree.h"

namespace {

namespace fsys = std::filesystem;
using plat::testing::ReadFile;
using plat::testing::WriteFile;

constexpr const char* kCredential = "Zq7LmN2pR4sT6vW8";
constexpr const char* kDoneTitle = "ＥＰＧデータのダウンロードが完了しました";

// This thread's messages: the loader posts its notice to the stand-in window here.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

class LoaderProgramTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, epgdl::kMailAddressValue, "user@example.jp"),
              ERROR_SUCCESS);
    // A stand-in for the main program's frame, counting the loader's notices.
    WNDCLASS wc;
    wc.lpszClassName = "TarvoFenView";
    wc.lpfnWndProc = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == loader::kNewEpgDataMessage) ++notices_;
      return DefWindowProc(w, m, wp, lp);
    };
    RegisterClass(&wc);
    main_ = CreateWindowEx(0, "TarvoFenView", "TarvoFenView", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    for (pid_t pid : running_) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    if (main_) DestroyWindow(main_);
    if (go_) DestroyWindow(go_);
    StopFileService();
    MachineRootTest::TearDown();
  }

  pid_t Start(const std::string& name, const std::string& script, std::vector<std::string> args = {}) {
    if (!script.empty()) WriteFile(path(name + ".steps"), script);
    args.insert(args.begin(), BuildDir() + "/bin/MTEPGVBI");
    const pid_t pid = plat::testing::StartWithEnv(args,
                                                  {{"TARVO_UI_BACKEND", "headless"},
                                                   {"TARVO_UI_SCRIPT", script.empty() ? "" : path(name + ".steps")},
                                                   {"TARVO_POWER", "record"},
                                                   {"TARVO_TRAY_RECORD", path(name + ".tray")},
                                                   {"ASAN_OPTIONS", "detect_leaks=0"}},
                                                  path(name + ".out"), path(name + ".err"));
    running_.push_back(pid);
    return pid;
  }
  // The exit code, handling this thread's messages meanwhile (the loader posts to them);
  // -1 when it has not ended within a minute.
  int Finish(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (std::chrono::steady_clock::now() < deadline) {
      Pump();
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(running_, pid);
        Pump();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }
  // Waits (handling messages) until `file` exists.
  bool WaitForFile(const std::string& file) {
    return plat::testing::WaitUntil([&] { return fsys::exists(file); }, Pump);
  }
  // A window the scripts wait for ("wait class=LoaderTestGo"): the moment the test chose.
  void Go() {
    WNDCLASS wc;
    wc.lpszClassName = "LoaderTestGo";
    RegisterClass(&wc);
    go_ = CreateWindowEx(0, "LoaderTestGo", "", WS_POPUP, 0, 0, 1, 1, nullptr, 0, nullptr);
  }
  void SetHost(int port) {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, epgdl::kServiceHostValue,
                                   "127.0.0.1:" + std::to_string(port)),
              ERROR_SUCCESS);
  }
  std::string Err(const std::string& name) { return ReadFile(path(name + ".err")); }
  static std::string Tree(const std::string& file) { return ReadFile(file); }

  void StartFileService() { ASSERT_TRUE(service_.Start(BuildDir() + "/bin/MTEPGRD")) << "MTEPGRD did not start"; }
  void StopFileService() { service_.Stop(); }

  HWND main_ = nullptr, go_ = nullptr;
  int notices_ = 0;
  std::vector<pid_t> running_;
  dltest::FileServiceProcess service_;
};

std::string Page() {
  return dltest::Response(200,
                          "<html><head><meta charset=\"utf-8\"><title>EPG</title></head><body>"
                          "<h1>番組表データサービス</h1><p>EPGデータを受信しています</p></body></html>");
}

TEST_F(LoaderProgramTest, ASecondLoaderEndsWhileTheFirstRuns) {
  // No service host: the page never loads, so the first loader waits with its window open.
  const pid_t first = Start("first", "wait class=MTEPGVBI 20000\ntree " + path("up.json") + "\nwait 600000\n");
  ASSERT_TRUE(WaitForFile(path("up.json"))) << Err("first");
  const pid_t second = Start("second", "wait class=MTEPGVBI 20000\ntree " + path("second.json") + "\nquit\n");
  EXPECT_EQ(Finish(second), 0) << Err("second");
  EXPECT_FALSE(fsys::exists(path("second.json"))) << "the second loader made no window";
  EXPECT_EQ(ReadFile(path("second.tray")), "");
  ::kill(first, SIGTERM);
  EXPECT_EQ(Finish(first), 0) << Err("first");
  EXPECT_EQ(ReadFile(path("first.tray")), "add 128 EPG受信\ndelete 128\n");
  EXPECT_EQ(notices_, 0) << "no worker ran";
}

TEST_F(LoaderProgramTest, CancelWhileThePageLoadsClosesAtOnceWithoutANotice) {
  dltest::ScriptedServer server([](const std::string&) { return std::nullopt; });  // never answers
  SetHost(server.port());
  const pid_t pid = Start("cancel", "wait class=MTEPGVBI 20000\nshot " + path("loading.png") + "\nclick id=1003\n");
  EXPECT_EQ(Finish(pid), 0) << Err("cancel");
  EXPECT_TRUE(fsys::exists(path("loading.png")));
  EXPECT_EQ(notices_, 0) << "no worker started, nothing new on disk";
  EXPECT_LE(server.requests(), 1) << "no download began";
  EXPECT_EQ(ReadFile(path("cancel.tray")), "add 128 EPG受信\ndelete 128\n");
}

// The cancel button, or the close box: either way the run ends after its current file (here
// a transfer that hangs and is abandoned), the main program is told once and the window goes.
class LoaderCancelTest : public LoaderProgramTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Ways, LoaderCancelTest, ::testing::Values("click id=1003", "post class=MTEPGVBI WM_CLOSE"));

TEST_P(LoaderCancelTest, CancelDuringADownloadEndsTheRunTellsTheMainProgramOnceAndCloses) {
  std::atomic<bool> stalled{false};
  dltest::ScriptedServer server([&](const std::string& p) -> std::optional<std::string> {
    if (p == "/index.html") return Page();
    if (p == "/data/") return dltest::Response(200, "<a href=\"0005/\">0005/</a><a href=\"a.ept\">a</a>");
    if (p == "/data/0005/") return dltest::Response(200, "<a href=\"0005240501.ept\">f</a>");
    if (p == "/data/0005/0005240501.ept") return dltest::Response(200, "EPG");
    stalled = true;
    return std::nullopt;  // a.ept: the transfer hangs
  });
  SetHost(server.port());
  // The status line says a file was fetched (the first, 0005240501.ept) while the next one hangs.
  const pid_t pid = Start("during", "wait class=MTEPGVBI 20000\n"
                                    "wait class=Static title=ＥＰＧデータをダウンロードしています 60000\n"
                                    "shot " + path("progress.png") + "\ntree " + path("during.json") +
                                        "\n" + GetParam() + "\ntree " + path("cancelled.json") + "\n");
  EXPECT_EQ(Finish(pid), 0) << Err("during");
  EXPECT_TRUE(stalled);
  EXPECT_EQ(notices_, 1);
  // The bar showed the crawl's progress, and the window still answered after the press.
  const std::string during = Tree(path("during.json"));
  EXPECT_NE(during.find("\"class\": \"MTEPGVBI\", \"text\": \"ＥＰＧデータをダウンロードしています\""), std::string::npos);
  // "bBestDownLoad" is 0: one bar, 20 pixels high.
  EXPECT_NE(during.find("\"id\": 1001, \"rect\": [10, 623, 530, 643], \"visible\": true"), std::string::npos) << during;
  EXPECT_NE(during.find("\"id\": 1002, \"rect\": [10, 640, 530, 652], \"visible\": false"), std::string::npos);
  // The status line says what the run does, in words, not a file's name on the service.
  EXPECT_NE(during.find("\"class\": \"Static\", \"text\": \"ＥＰＧデータをダウンロードしています\", \"id\": 1000"),
            std::string::npos)
      << during;
  // Cancel stays there, enabled, while the run winds down (pressed again it would not wait).
  const std::string cancelled = Tree(path("cancelled.json"));
  EXPECT_NE(cancelled.find("\"id\": 1003, \"rect\": [232, 655, 307, 676], \"visible\": true, \"enabled\": true"),
            std::string::npos)
      << cancelled;
  // The page's Japanese heading is drawn on white, and the first bar is partly filled.
  gfx::Canvas shot;
  ASSERT_TRUE(gfx::ReadPng(path("progress.png"), shot));
  int ink = 0;
  for (int y = 8; y < 36; ++y)
    for (int x = 8; x < 230; ++x) ink += (shot.at(x, y) & 0xFFFFFF) < 0x404040;
  EXPECT_GT(ink, 200) << "heading";
  EXPECT_EQ(shot.at(400, 300) & 0xFFFFFF, 0xFFFFFFu) << "page background";
  const gfx::Pixel filled = shot.at(14, 633), empty = shot.at(500, 633);
  EXPECT_LT(filled & 0xFF0000, empty & 0xFF0000) << std::hex << filled << " " << empty;
}

// A hostile page (it comes over plain HTTP) never takes the loader or its download down:
// one nested 50,000 deep (it overflowed the renderer's stack), or one whose tables would
// take gigabytes, shows a plain notice, and the download runs.
class LoaderHostilePageTest : public LoaderProgramTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Pages, LoaderHostilePageTest, ::testing::Values(0, 1));

TEST_P(LoaderHostilePageTest, TheDownloadRunsWhateverThePageDoes) {
  std::string page;
  if (GetParam() == 0) {
    for (int i = 0; i < 50000; ++i) page += "<div>";
    page += "deep";
  } else {
    page = "<table>";
    for (int i = 0; i < 1000; ++i) page += "<tr><td colspan=65534>a</td></tr>";
    page += "</table>";
  }
  std::atomic<bool> stalled{false};
  dltest::ScriptedServer server([&](const std::string& p) -> std::optional<std::string> {
    if (p == "/index.html") return dltest::Response(200, page);
    if (p == "/data/") return dltest::Response(200, "<a href=\"0005/\">0005/</a><a href=\"a.ept\">a</a>");
    if (p == "/data/0005/") return dltest::Response(200, "<a href=\"0005240501.ept\">f</a>");
    if (p == "/data/0005/0005240501.ept") return dltest::Response(200, "EPG");
    stalled = true;
    return std::nullopt;  // a.ept: the transfer hangs until it is cancelled
  });
  SetHost(server.port());
  const std::string name = "hostile" + std::to_string(GetParam());
  const pid_t pid = Start(name, "wait class=MTEPGVBI 20000\n"
                                "wait class=Static title=\"data\\\\0005\\\\0005240501.ept\" 60000\n"
                                "shot " + path(name + ".png") + "\nclick id=1003\n");
  EXPECT_EQ(Finish(pid), 0) << Err(name);
  EXPECT_TRUE(stalled);
  EXPECT_EQ(notices_, 1);
  gfx::Canvas shot;
  ASSERT_TRUE(gfx::ReadPng(path(name + ".png"), shot));
  int ink = 0;
  for (int y = 8; y < 36; ++y)
    for (int x = 8; x < 230; ++x) ink += (shot.at(x, y) & 0xFFFFFF) < 0x404040;
  EXPECT_GT(ink, 20) << "the notice";
}

// A press on a link of the page opens it when it stays on the service; a link to another
// server (here another port of the same host) is not followed: the press after it is.
TEST_F(LoaderProgramTest, LinksAreFollowedOnlyOnTheService) {
  dltest::ScriptedServer outside([](const std::string&) { return dltest::Response(200, "<title>外</title>"); });
  const std::string away = "http://127.0.0.1:" + std::to_string(outside.port()) + "/x.html";
  std::atomic<int> aboutRequests{0};
  dltest::ScriptedServer server([&](const std::string& p) -> std::optional<std::string> {
    const std::string block = "style=\"display:block;height:40px\"";
    if (p == "/index.html")
      return dltest::Response(200, "<html><head><meta charset=\"utf-8\"><title>案内</title></head>"
                                   "<body style=\"margin:0\"><a href=\"about.html\" " + block + ">概要</a>"
                                   "<a href=\"" + away + "\" " + block + ">外部</a></body></html>");
    if (p == "/about.html") {
      ++aboutRequests;
      return dltest::Response(200, "<html><head><meta charset=\"utf-8\"><title>概要</title></head>"
                                   "<body style=\"margin:0\"><a href=\"" + away + "\" " + block + ">外部</a>"
                                   "<a href=\"end.html\" " + block + ">終</a></body></html>");
    }
    if (p == "/end.html") return dltest::Response(200, "<html><head><title>終</title></head></html>");
    return dltest::Response(404, "");
  });
  SetHost(server.port());
  const pid_t pid = Start("links", "wait class=TarvoView title=案内 30000\nclick 20,10\n"
                                   "wait class=TarvoView title=概要 30000\nclick 20,10\nclick 20,50\n"
                                   "wait class=TarvoView title=終 30000\n"
                                   "tree " + path("links.json") + "\nquit\n");
  EXPECT_EQ(Finish(pid), 0) << Err("links");
  EXPECT_EQ(aboutRequests, 1);
  EXPECT_EQ(outside.requests(), 0);
  EXPECT_NE(Tree(path("links.json")).find("\"class\": \"TarvoView\", \"text\": \"終\""), std::string::npos);
}

class LoaderNginxTest : public LoaderProgramTest {
 protected:
  void SetUp() override {
    LoaderProgramTest::SetUp();
    if (!dltest::NginxServer::Available()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps)";
    fsys::create_directories(path("drives/c/EPG data"));
    fsys::create_directories(path("work"));
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kEpgKey, "EPG data", "C:\\EPG data"), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, chtable::kChannelKey, "Install Path", "C:\\Channel"),
              ERROR_SUCCESS);
    WriteFile(path("drives/c/Channel/ChTable.dat"),
              chtable::ChannelRecord(4, 10, "TBSテレビ", 1, 0) + chtable::ChannelRecord(1, 11, "NHK総合", 0, 31));
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, "bBestDownLoad", 1), ERROR_SUCCESS);
    epgserve::TreeOptions tree;
    tree.folder = path("www");
    tree.channels = 4;
    ASSERT_GT(epgserve::WriteServiceTree(tree), 0);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, epgdl::kServiceCredentialValue, kCredential),
              ERROR_SUCCESS);
    ASSERT_TRUE(nginx_.Start(path("www"), path("work"), kCredential, ""));
    SetHost(nginx_.port());
    plat::RegKey key;
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\MTEPGRD"), ERROR_SUCCESS);
    StartFileService();
  }
  void TearDown() override {
    nginx_.Stop();
    LoaderProgramTest::TearDown();
  }
  std::vector<std::string> EpgFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fsys::directory_iterator(path("drives/c/EPG data")))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  dltest::NginxServer nginx_;
};

TEST_F(LoaderNginxTest, AWholeRunFillsTheEpgFolderShowsTheDoneTitleAndTellsTheMainProgram) {
  // Maximised before it closes: its place is kept from its normal size, not the screen's.
  const pid_t pid = Start("run", "wait class=MTEPGVBI 20000\nwait class=MTEPGVBI title=" + std::string(kDoneTitle) +
                                     " 60000\nshot " + path("done.png") + "\ntree " + path("done.json") +
                                     "\nsend class=MTEPGVBI 274 61488 0\nclick id=1004\n");
  EXPECT_EQ(Finish(pid), 0) << Err("run");
  EXPECT_EQ(notices_, 1);
  const std::vector<std::string> files = EpgFiles();
  EXPECT_TRUE(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.rfind("0005", 0) == 0; }) > 0)
      << testing::PrintToString(files);
  EXPECT_TRUE(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.rfind("0031", 0) == 0; }) > 0);
  const std::string tree = Tree(path("done.json"));
  EXPECT_NE(tree.find("\"text\": \"完了(&E)\", \"id\": 1004, \"rect\": [232, 655, 307, 676], \"visible\": true, "
                      "\"enabled\": true"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("\"id\": 1003, \"rect\": [232, 655, 307, 676], \"visible\": false"), std::string::npos);
  EXPECT_NE(tree.find("\"text\": \"" + std::string(kDoneTitle) + "\", \"id\": 1000"), std::string::npos)
      << "the end is said in the window";
  EXPECT_NE(nginx_.AccessLog().find("ua=ADAMS-EPG-Loader/MORVANE/MTEPGVBI.EXE/2.1/user@example.jp"), std::string::npos);
  EXPECT_EQ(Err("run").find(kCredential), std::string::npos);
  EXPECT_NE(ReadFile(path("power/requests")).find("keep-awake"), std::string::npos) << "kept awake while it worked";
  // The window's place is kept for the next start.
  const plat::Profile profile("MORVANE", "MTEPGVBI");
  EXPECT_EQ(profile.GetProfileInt("Settings", "WindowCX", -1), 540u);
  EXPECT_EQ(profile.GetProfileInt("Settings", "WindowCY", -1), 680u);
}

TEST_F(LoaderNginxTest, AutoClosesItselfAfterTheRun) {
  const pid_t pid = Start("auto", "", {"/AUTO"});
  EXPECT_EQ(Finish(pid), 0) << Err("auto");
  EXPECT_EQ(notices_, 1);
  EXPECT_FALSE(EpgFiles().empty());
  EXPECT_EQ(ReadFile(path("auto.tray")), "add 128 EPG受信\ndelete 128\n");
}

}  // namespace
