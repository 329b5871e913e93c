// The EPG download against real HTTP servers on 127.0.0.1, with the real file service
// MTEPGRD writing into a temporary EPG data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "epg/loader/download/download_settings.h"
#include "epg/loader/download/download_thread.h"
#include "epg/loader/download/service_paths.h"
#include "epg/loader/download/tests/http_servers.h"
#include "outside/chtable/channel_table.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/service/service_control.h"
#include "platform/service/service_status.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/window.h"
#include "tools/epgserve/service_tree.h"

namespace {

namespace fsys = std::filesystem;
using epgdl::CDownloadThread;
using epgdl::CEpgDownloader;
using epgdl::EpgBody;
using plat::testing::ReadFile;
using plat::testing::WriteFile;

// Given to nginx at its start and stored as the service credential, so a run against nginx must
// authenticate with it. The Python server is started without it.
constexpr const char* kCredential = "Zq1OgA1oV2wT6uY3";

// --- Text handling --------------------------------------------------------------------

TEST(ServicePathsTest, ListLinesAreCleanedAndConfined) {
  const std::string body =
      "data/0005/0005240501.ept\r\n"
      "\r\n"
      "DATA/0005/0005240501.ep1\n"
      "data/0005/..\\..\\x.ept\n"  // backslash climbing
      "data/../secret\n"
      "data/0005/%2e%2e/x\n"
      "/etc/passwd\n"
      "http://evil.example/x\n"
      "C:\\x\n"
      "0005/ok.ep2";  // no LF at the end
  // The dropped lines fail for different reasons. "data/../secret" is judged as "../secret" once
  // the prefix is gone, "%2e%2e" turns into ".." only when decoded, "/etc/passwd" starts with a
  // slash, and the last two contain a colon. The prefix matches in either case, and a line without
  // it is kept whole.
  EXPECT_EQ(epgdl::ParseLineList(body, "data/"),
            (std::vector<std::string>{"0005/0005240501.ept", "0005/0005240501.ep1", "0005/ok.ep2"}));
  // With an empty prefix nothing is cut off, and both line endings are accepted in one body.
  EXPECT_EQ(epgdl::ParseLineList("list/a\r\nb\n", ""), (std::vector<std::string>{"list/a", "b"}));
}

TEST(ServicePathsTest, AnchorScan) {
  const struct {
    const char* page;
    std::vector<std::string> links;
  } cases[] = {
      {"<a href=\"0005/\">0005/</a><A HREF = x.ept>x</A>", {"0005/", "x.ept"}},
      // Sort links, absolute and fragment links are dropped; "../" is the caller's.
      {"<a href=\"?C=N;O=D\">n</a><a href=\"/data/\">d</a><a href=\"#top\">t</a><a href=\"../\">up</a>", {"../"}},
      // The anchor mark ends with its tag: a later href of another tag is no link.
      {"<meta name=\"a b\"><link href=\"style.css\"><a\thref=\"y\">", {"y"}},
      {"<a href=\"only-open>", {"\"only-open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(epgdl::ParseAnchorList(c.page), c.links);
  }
  // "%2E%2E/" is caught only by the decoded check, and "a/b" because a link may name just one
  // entry of its page's folder.
  for (const char* bad : {"../", "./", "..", "a/b", "a\\b", "%2E%2E/", "http://x/", "C:x", ""})
    EXPECT_FALSE(epgdl::IsConfinedLink(bad)) << bad;
  for (const char* good : {"0005/", "0005240501.ept", "KC000001.KCT", "a%20b.txt"})
    EXPECT_TRUE(epgdl::IsConfinedLink(good)) << good;
}

TEST(ServicePathsTest, LocalNamesAndPrefectures) {
  EXPECT_EQ(epgdl::LastPart("data/0005/a.ept"), "a.ept");
  EXPECT_EQ(epgdl::MapUrlToPath("Data/Msg/info/2024/u.txt", "data/msg/"), "info\\2024\\u.txt");
  EXPECT_EQ(epgdl::MapUrlToPath("other/u.txt", "data/msg/"), "other/u.txt");
  EXPECT_EQ(epgdl::PrefectureStationCode(13), 7);
  // Both ends of the table, then the first number beyond each end, which must give 0 instead of
  // reading outside the array.
  EXPECT_EQ(epgdl::PrefectureStationCode(1), 106);
  EXPECT_EQ(epgdl::PrefectureStationCode(47), 840);
  EXPECT_EQ(epgdl::PrefectureStationCode(0), 0);
  EXPECT_EQ(epgdl::PrefectureStationCode(48), 0);
}

// --- Runs against servers ---------------------------------------------------------------

enum class Server { kNginx, kPython };

// Builds a small machine for each test: an EPG data folder, a channel table, a service tree to be
// served and a running file service. Each TEST_P runs once per server type; the test itself starts
// the server, so it can change the tree or the registry first.
class DownloadTest : public plat::testing::MachineRootTest, public ::testing::WithParamInterface<Server> {
 protected:
  void SetUp() override {
    // The base fixture goes first here and last in TearDown, so its root is there for as long as
    // the servers and the file service run.
    MachineRootTest::SetUp();
    epg_ = path("drives/c/EPG data");
    fsys::create_directories(epg_);
    fsys::create_directories(path("work"));
    // Written without a trailing backslash, which GetEpgDataFolder has to add. The test sees the
    // same folder as epg_, below drives/c.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kEpgKey, "EPG data", "C:\\EPG data"), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, chtable::kChannelKey, "Install Path", "C:\\Channel"),
              ERROR_SUCCESS);
    // The user's channels: one without a code, found by its widened name "ＴＢＳテレビ" (5);
    // one with its code (31); one without a key, which does not count.
    WriteFile(path("drives/c/Channel/ChTable.dat"), chtable::ChannelRecord(4, 10, "TBSテレビ", 1, 0) +
                                                        chtable::ChannelRecord(1, 11, "NHK総合", 0, 31) +
                                                        chtable::ChannelRecord(9, -1, "NHK教育", 0, 41));
    epgserve::TreeOptions tree;
    tree.folder = path("www");
    tree.days = 2;
    tree.channels = 4;  // stations 31, 41, 4 and 5
    // Set 7 is what PrefectureStationCode returns for prefecture 13, the one used by the
    // prefecture test.
    tree.stationSets = {7};
    // CRLF line ends make the runs depend on ParseLineList removing the CR; otherwise it would end
    // up in requests and file names.
    tree.crlf = true;
    ASSERT_GT(epgserve::WriteServiceTree(tree), 0);
    plat::RegKey key;
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\MTEPGRD"), ERROR_SUCCESS);
    StartFileService();
  }
  void TearDown() override {
    // The servers and the file service are stopped before the base fixture takes down the root
    // they work in.
    nginx_.Stop();
    python_.Stop();
    StopFileService();
    MachineRootTest::TearDown();
  }

  void StartFileService() { ASSERT_TRUE(service_.Start(BuildDir() + "/bin/MTEPGRD")) << "MTEPGRD did not start"; }
  void StopFileService() { service_.Stop(); }

  // Starts the parameter's server on the tree and points the settings at it.
  void StartServer() {
    // GetParam is valid only in TEST_P tests. The TEST_F tests below therefore start their own
    // server and call SetHost themselves.
    if (GetParam() == Server::kNginx) {
      if (!dltest::NginxServer::Available()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps)";
      ASSERT_TRUE(nginx_.Start(path("www"), path("work"), kCredential, ""));
      SetHost(nginx_.port());
    } else {
      ASSERT_TRUE(python_.Start(path("www"), path("work")));
      SetHost(python_.port());
    }
  }
  void SetHost(int port) {
    // The port is part of the host value. BaseUrl copies it into the URL as it is, and Connect
    // separates it again.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, epgdl::kServiceHostValue,
                                   "127.0.0.1:" + std::to_string(port)),
              ERROR_SUCCESS);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, epgdl::kServiceCredentialValue, kCredential),
              ERROR_SUCCESS);
  }

  // One whole run of the worker.
  void Run(CDownloadThread& worker) {
    // This address reappears at the end of the User-Agent line that the channel test looks for in
    // nginx's log.
    worker.SetMailAddress("user@example.jp");
    ASSERT_TRUE(worker.Start());
    // Waits for the run to end by itself, so the Stop that follows interrupts nothing and only
    // joins the thread.
    ASSERT_EQ(plat::WaitForSingleObject(worker.EndedEvent(), 60000), WAIT_OBJECT_0);
    EXPECT_TRUE(worker.Stop(10000));
  }

  // The files below the EPG data folder, as sorted relative paths.
  std::vector<std::string> EpgFiles(const std::string& sub = "") const {
    std::vector<std::string> files;
    const fsys::path base = fsys::path(epg_) / sub;
    // A folder that was never created counts as empty, because the iterator would throw on a
    // missing path.
    if (!fsys::exists(base)) return files;
    for (const auto& e : fsys::recursive_directory_iterator(base))
      if (e.is_regular_file()) files.push_back(fsys::relative(e.path(), base).generic_string());
    // Directory order is unspecified, so each listing is sorted before it is compared.
    std::sort(files.begin(), files.end());
    return files;
  }
  // The served counterpart of EpgFiles, with paths relative to the same kind of base so the two
  // lists compare directly. The folder has to exist.
  std::vector<std::string> TreeFiles(const std::string& sub) const {
    std::vector<std::string> files;
    for (const auto& e : fsys::recursive_directory_iterator(path("www/" + sub)))
      if (e.is_regular_file()) files.push_back(fsys::relative(e.path(), path("www/" + sub)).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // Does not descend, so the mirror below "data" stays out of the result and only the copies at
  // the top are seen.
  std::vector<std::string> TopFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fsys::directory_iterator(epg_))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // Leaves out epglist.dat: it tells the loader what to fetch and is not expected among the stored
  // files of the flat modes.
  std::vector<std::string> StationFiles(const char* code) const {
    std::vector<std::string> files;
    for (const std::string& f : TreeFiles("data/" + std::string(code)))
      if (f != "epglist.dat") files.push_back(f);
    return files;
  }

  std::string epg_;
  dltest::FileServiceProcess service_;
  dltest::NginxServer nginx_;
  dltest::PythonServer python_;
};

TEST_P(DownloadTest, FullModeMirrorsTheTreeAndCopiesTheUsersStations) {
  StartServer();
  // An old mirror: a file the service no longer has, a stale master file, a kept file.
  WriteFile(epg_ + "/data/0005/0005990101.ept", "old");
  // A file with this name already exists, yet the test expects the served content in its place,
  // unlike EPG00001.TCT below.
  WriteFile(epg_ + "/data/etc/KC000001.KCT", "stale");
  WriteFile(epg_ + "/data/etc/EPG00001.TCT", "kept as it is");
  CDownloadThread worker;
  Run(worker);
  CEpgDownloader& d = worker.Downloader();
  EXPECT_EQ(d.failedWrites, 0u);

  // The mirror holds exactly the service's data tree; nothing from above "data/" ("../").
  std::vector<std::string> expected = TreeFiles("data");
  // Equality works both ways: files missing from the mirror fail, and so does 0005990101.ept if
  // the run leaves it behind.
  EXPECT_EQ(EpgFiles("data"), expected);
  EXPECT_EQ(ReadFile(epg_ + "/data/etc/KC000001.KCT"), ReadFile(path("www/data/etc/KC000001.KCT")));
  EXPECT_EQ(ReadFile(epg_ + "/data/etc/EPG00001.TCT"), "kept as it is");  // existing files are not fetched again
  EXPECT_FALSE(fsys::exists(epg_ + "/index.html"));
  EXPECT_FALSE(fsys::exists(epg_ + "/list"));

  // The user's stations (5 and 31, not 41 or 4) and the master files are copied to the top.
  std::vector<std::string> top = StationFiles("0005");
  for (const std::string& f : StationFiles("0031")) top.push_back(f);
  // Only these two come from data/etc. EPG00001.TCT is in the mirror as well, but the exact
  // comparison below fails if it is copied to the top.
  top.push_back("KC000001.KCT");
  top.push_back("MA000001.MTT");
  std::sort(top.begin(), top.end());
  EXPECT_EQ(TopFiles(), top);

  // FILELIST.TXT lists every file once, relative to the EPG data folder.
  const std::string list = ReadFile(path("drives/c/Users") + "/" +
                                    fsys::directory_iterator(path("drives/c/Users"))->path().filename().string() +
                                    "/AppData/Roaming/MORVANE/MTEPGVBI/FILELIST.TXT");
  // Entries use backslashes, start at "data" and end in CRLF.
  EXPECT_NE(list.find("data\\etc\\KC000001.KCT\r\n"), std::string::npos);
  // One line end per mirrored file, so a file that is left out or listed twice changes the count.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), static_cast<long>(expected.size()));
  // Everything announced was also finished, which leaves the first bar full at the end of a run.
  EXPECT_EQ(d.progress.firstDone, d.progress.firstAnnounced);
  EXPECT_GT(d.progress.firstEstimate, 0u);
}

TEST_P(DownloadTest, ChannelModeFetchesTheUsersStationsFlat) {
  StartServer();
  // A listed file the server does not have: its 404 page is stored nowhere.
  std::ofstream(path("www/data/0005/epglist.dat"), std::ios::app) << "data/0005/0005missing.ept\r\n";
  CDownloadThread worker;
  // Set before Run, because the worker picks its mode as soon as its thread starts.
  worker.SetChannelMode(true);
  Run(worker);
  std::vector<std::string> expected = StationFiles("0005");
  for (const std::string& f : StationFiles("0031")) expected.push_back(f);
  // The common files of data/etc are expected next to those of the two stations, all in one
  // folder.
  for (const std::string& f : TreeFiles("data/etc"))
    if (f != "epglist.dat") expected.push_back(f);
  std::sort(expected.begin(), expected.end());
  // EpgFiles covers the whole folder here, so a "data" subfolder created by mistake would fail the
  // comparison too.
  EXPECT_EQ(EpgFiles(), expected);  // no CR in any name, no 0005missing.ept
  // The 404 for the missing file must not count, as this counter is for file-service calls only.
  EXPECT_EQ(worker.Downloader().failedWrites, 0u);
  // One step for each of the two usable channels, stations 5 and 31. The channel without a key and
  // the files of data/etc add nothing to this bar.
  EXPECT_EQ(worker.Downloader().progress.firstAnnounced, 2u);
  EXPECT_EQ(worker.Downloader().progress.firstDone, 2u);
  // Only the nginx server is asked for an access log, so the check of the headers is limited to
  // it.
  if (GetParam() == Server::kNginx) {
    // The loader's headers, the User-Agent once.
    const std::string log = nginx_.AccessLog();
    EXPECT_NE(log.find("GET /data/0005/epglist.dat HTTP/1.1 ua=ADAMS-EPG-Loader/MORVANE/MTEPGVBI.EXE/2.1/"
                       "user@example.jp accept=text/* 200"),
              std::string::npos)
        << log;
    // The missing file really was requested, so its absence from the folder comes from the refused
    // answer and not from a skipped line.
    EXPECT_NE(log.find("GET /data/0005/0005missing.ept HTTP/1.1 ua=ADAMS-EPG-Loader/MORVANE/MTEPGVBI.EXE/2.1/"
                       "user@example.jp accept=text/* 404"),
              std::string::npos);
  }
}

TEST_P(DownloadTest, PrefectureModeFetchesTheSetAndItsMessages) {
  StartServer();
  // Stored where ReadPrefectureStationCode looks for it, so the whole path from the registry value
  // 13 to station set 7 is covered.
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, epgdl::kSupplierChannelKey, "PrefCode", 13), ERROR_SUCCESS);
  CDownloadThread worker;
  worker.SetPrefectureCode(epgdl::ReadPrefectureStationCode());  // 13 gives the set 7
  Run(worker);
  // Files served below data/msg are stored below "required" and keep their subfolders.
  std::vector<std::string> expected = {"required/info/2024/update.txt", "required/info/notice.txt",
                                       "required/welcome.txt"};
  // All four stations of the set are expected, including 4 and 41, which the channel table does
  // not give the user.
  for (const char* code : {"0004", "0005", "0031", "0041"})
    for (const std::string& f : StationFiles(code)) expected.push_back(f);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(EpgFiles(), expected);
  EXPECT_EQ(ReadFile(epg_ + "/required/info/2024/update.txt"), ReadFile(path("www/data/msg/info/2024/update.txt")));
  EXPECT_EQ(worker.Downloader().failedWrites, 0u);
}

TEST_P(DownloadTest, FailedWritesAreCounted) {
  StartServer();
  // Only the file service is stopped. The HTTP side answers as usual, so the failures counted
  // below come from storing and not from fetching.
  StopFileService();
  CDownloadThread worker;
  worker.SetChannelMode(true);
  Run(worker);
  // Nothing may reach the folder by another way than the file service.
  EXPECT_TRUE(EpgFiles().empty());
  EXPECT_GT(worker.Downloader().failedWrites, 0u);
}

// The name generator replaces the numeric suffixes, so a failure shows which server it ran
// against.
INSTANTIATE_TEST_SUITE_P(Servers, DownloadTest, ::testing::Values(Server::kNginx, Server::kPython),
                         [](const auto& info) { return info.param == Server::kNginx ? "Nginx" : "Python"; });

// --- The HTTP layer's answers -------------------------------------------------------------

class HttpAnswerTest : public DownloadTest {};

// Drives the HTTP layer directly, without a worker or its modes. The steps share one downloader
// and depend on their order: each failure that closes the session is followed by a new Connect
// before the next request that should succeed.
TEST_F(HttpAnswerTest, CredentialsRedirectsAndErrorPages) {
  if (!dltest::NginxServer::Available()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps)";
  ASSERT_TRUE(nginx_.Start(path("www"), path("work"), kCredential, ""));
  const std::string server = "127.0.0.1:" + std::to_string(nginx_.port());
  CEpgDownloader d;
  EpgBody body;

  // The credential of the URL opens the tree.
  ASSERT_EQ(d.Connect("http://" + std::string(kCredential) + "@" + server + "/"), 1);
  ASSERT_EQ(d.HttpGet("data/etc/epglist.dat"), 1);
  ASSERT_EQ(d.ReadBody(body), 1);
  EXPECT_EQ(body.bytes, ReadFile(path("www/data/etc/epglist.dat")));
  // A 404 keeps the session but gives no content.
  ASSERT_EQ(d.HttpGet("data/none.ept"), 1);
  // HttpGet returned 1 because a status arrived; ReadBody turns the answer down for not being 2xx,
  // hands over no bytes and still reports the 404.
  EXPECT_EQ(d.ReadBody(body), 0);
  EXPECT_EQ(body.status, 404);
  EXPECT_TRUE(body.bytes.empty());
  // A folder without its "/" answers 301; the same request again cannot succeed, and the
  // session is over.
  EXPECT_EQ(d.HttpGet("data"), 0);
  EXPECT_FALSE(d.IsOpen());
  // The same path succeeded above. It fails now because the session is closed, and HttpGet returns
  // 0 without sending anything.
  EXPECT_EQ(d.HttpGet("data/etc/epglist.dat"), 0);

  // A wrong credential: 401, declined without a prompt.
  ASSERT_EQ(d.Connect("http://wrong@" + server + "/"), 1);
  EXPECT_EQ(d.HttpGet("data/etc/epglist.dat"), 0);
  EXPECT_FALSE(d.IsOpen());
  // The prompt's answer is sent again.
  int prompts = 0;
  d.passwordPrompt = [&](std::string& user, std::string&) {
    // The argument refers to the downloader's own user name, so assigning it is enough for the
    // request to be sent again with it.
    user = kCredential;
    // True for the first call only. If the new name were refused as well, the second call would
    // end the loop instead of asking forever.
    return ++prompts == 1;
  };
  ASSERT_EQ(d.Connect("http://wrong@" + server + "/"), 1);
  ASSERT_EQ(d.HttpGet("data/etc/epglist.dat"), 1);
  EXPECT_EQ(d.ReadBody(body), 1);
  // One 401 and one accepted repeat: the prompt was not asked again.
  EXPECT_EQ(prompts, 1);
  // Another scheme is refused.
  EXPECT_EQ(d.Connect("ftp://" + server + "/"), 0);
  // An empty body is no block.
  std::ofstream(path("www/data/empty.ept")).close();
  ASSERT_EQ(d.Connect("http://" + std::string(kCredential) + "@" + server + "/"), 1);
  ASSERT_EQ(d.HttpGet("data/empty.ept"), 1);
  // A 200 without content is a success with empty bytes, which differs from the 0 that ReadBody
  // returns for an error page.
  EXPECT_EQ(d.ReadBody(body), 1);
  EXPECT_TRUE(body.bytes.empty());
  d.Close();
}

TEST_F(HttpAnswerTest, ServerGoneMidRunLeavesTheMirror) {
  // The data page lists the station folders and a file; the server goes away after three
  // answers, in the middle of the crawl.
  std::string index;
  for (const char* link : {"0031/", "0041/", "0004/", "0005/", "etc/", "msg/"})
    index += "<a href=\"" + std::string(link) + "\">" + link + "</a>\n";
  // The limit of three answers falls short of the seven pages of the tree, "/data/" and its six
  // folders, so the crawl cannot finish wherever it goes first.
  dltest::ScriptedServer server(
      [&](const std::string& p) -> std::optional<std::string> {
        if (p == "/data/") return dltest::Response(200, index);
        if (p == "/data/0031/") return dltest::Response(200, "<a href=\"0031240501.ept\">f</a>");
        return dltest::Response(200, "data");
      },
      3);
  SetHost(server.port());
  // None of these files is named in a page the server sends, so deleting everything unlisted after
  // a broken crawl would remove them all.
  const std::vector<std::pair<std::string, std::string>> mirror = {{"data/0004/0004240501.ept", "a"},
                                                                   {"data/0041/0041240501.ept", "b"},
                                                                   {"data/msg/welcome.txt", "c"},
                                                                   {"data/etc/KC000001.KCT", "d"},
                                                                   {"data/0005/0005240501.ept", "e"}};
  // Written straight to disk before the run, as if an earlier download had left them.
  for (const auto& [file, text] : mirror) WriteFile(epg_ + "/" + file, text);
  CDownloadThread worker;
  Run(worker);
  for (const auto& [file, text] : mirror) EXPECT_EQ(ReadFile(epg_ + "/" + file), text) << file;
  // The copies to the top still run.
  EXPECT_EQ(ReadFile(epg_ + "/KC000001.KCT"), "d");
  // Station 5 belongs to the user's channels, so its file is copied from the old mirror although
  // nothing new arrived for it.
  EXPECT_EQ(ReadFile(epg_ + "/0005240501.ept"), "e");
}

TEST_F(HttpAnswerTest, FailedIndexPageDeletesNothing) {
  // The error page carries a link on purpose. It must be neither followed nor taken for a listing,
  // since a mirror compared with it would lose its file.
  dltest::ScriptedServer server([](const std::string&) { return dltest::Response(500, "<a href=\"x\">x</a>"); });
  SetHost(server.port());
  WriteFile(epg_ + "/data/0004/0004240501.ept", "a");
  CDownloadThread worker;
  Run(worker);
  EXPECT_EQ(ReadFile(epg_ + "/data/0004/0004240501.ept"), "a");
}

TEST_F(HttpAnswerTest, StopDuringAStalledResponseEndsTheRunAndTellsTheOwner) {
  ::setenv("TARVO_UI_BACKEND", "headless", 1);
  WNDCLASS wc;
  wc.lpszClassName = "DownloadOwner";
  RegisterClass(&wc);
  // A real window is needed, because ExitInstance posts only to an owner that IsWindow accepts.
  HWND owner = CreateWindowEx(0, "DownloadOwner", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  ASSERT_NE(owner, nullptr);
  // An empty optional stands for no response, which leaves the client waiting in the middle of its
  // request.
  dltest::ScriptedServer server([](const std::string&) { return std::nullopt; });
  SetHost(server.port());
  CDownloadThread worker;
  worker.SetOwner(owner);
  worker.SetChannelMode(true);
  ASSERT_TRUE(worker.Start());
  while (server.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Set before Stop, once the server has seen a request. The flag keeps the mode from going on,
  // while the stop event breaks off the transfer that is already waiting.
  worker.Downloader().cancel = true;
  // The 30 seconds are half of kLowSpeedSeconds, so a True here cannot come from curl giving up on
  // the silent server.
  EXPECT_TRUE(worker.Stop(30000));  // the stop abandons the stalled transfer
  MSG msg;
  bool ended = false;
  // PeekMessage does not wait, and it need not: the worker posts before its thread ends, and Stop
  // has already joined it.
  while (PeekMessage(&msg, owner, 0, 0, PM_REMOVE))
    if (msg.message == epgdl::kDownloadFinishedMessage) ended = true;
  EXPECT_TRUE(ended);
  DestroyWindow(owner);
}

}  // namespace
