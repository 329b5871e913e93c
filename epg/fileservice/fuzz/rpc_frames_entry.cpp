/*
 * Sends fuzz input as a raw frame over a Unix socket to a file service running in the same
 * process, then checks what the call did to the disk. A Bench holds the service, its socket and a
 * snapshot of everything outside the EPG data folder, taken once after set-up. Each call refills
 * the folder, sends the bytes, and compares the outside with that snapshot. It then looks for
 * outside contents among the folder's files.
 */
#include "epg/fileservice/fuzz/rpc_frames_entry.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "epg/fileservice/file_service.h"
#include "include/mtepgrd_rpc.h"
#include "platform/registry/registry.h"
#include "platform/testing/fuzz_check.h"

namespace epg::fuzz {

namespace {

namespace fsys = std::filesystem;

std::string Contents(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The entries of the machine root, and every entry of its drives except the EPG data
// folder's with the bytes of each file. (The hives and locks change as the service reads
// its settings.)
std::map<std::string, std::string> Outside(const fsys::path& root, const fsys::path& folder) {
  std::map<std::string, std::string> seen;
  // This iterator does not descend, so an entry added to or lost from the root is noticed while
  // changes within the hives are not.
  for (const auto& e : fsys::directory_iterator(root)) seen[e.path().string()] = "<entry>";
  for (auto it = fsys::recursive_directory_iterator(root / "drives"); it != fsys::recursive_directory_iterator();
       ++it) {
    // The folder is neither recorded nor entered, so a frame may change or even remove it without
    // a difference showing.
    if (it->path() == folder) {
      it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, so the is_symlink test is needed to keep a link from being
    // read as the file it points to.
    seen[it->path().string()] = it->is_regular_file() && !it->is_symlink() ? Contents(it->path()) : "<other>";
  }
  return seen;
}

// A service on one machine root, with a file outside its folder that no call may reach.
class Bench {
 public:
  explicit Bench(std::string root)
      : root_(std::move(root)), folder_(root_ + "/drives/c/EPG data"), socket_(root_ + "/fuzz.sock") {
    fsys::create_directories(root_ + "/drives/c/outside");
    // The temporary stream closes at the end of the statement, so the 20 bytes are on disk before
    // the snapshot reads them.
    std::ofstream(root_ + "/drives/c/outside/keep", std::ios::binary) << "tarvo-outside-canary";
    TARVO_FUZZ_CHECK(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\EPG", "EPG data",
                                          "C:\\EPG data") == ERROR_SUCCESS);
    ResetFolder();
    plat::LocalRpcServer::Options options;
    options.maxCalls = 2;
    options.maxFrameBytes = kMtepgrdMaxFrame;
    options.receiveTimeoutMs = 2000;
    // All callers are let in, so that each well-formed frame gets as far as Dispatch whoever runs
    // the fuzzer.
    server_ = std::make_unique<plat::LocalRpcServer>(
        kMtepgrdInterface, [](const plat::RpcCaller&) { return true; },
        [this](const plat::RpcCaller&, std::uint32_t procedure, std::string_view args, std::int32_t* result) {
          return files_.Dispatch(procedure, args, result);
        },
        options);
    TARVO_FUZZ_CHECK(server_->Listen(socket_));
    // Taken last, when the socket and the registry files exist; an earlier snapshot would differ
    // on the first call.
    outside_ = Outside(root_, folder_);
  }
  ~Bench() { server_->StopListening(); }

  const std::string& root() const { return root_; }

  void Call(const std::uint8_t* data, std::size_t size) {
    // Starting from the same two files makes the outcome of an input independent of the inputs
    // before it.
    ResetFolder();
    std::string reply = Send(data, size);
    // The service either hangs up without a word or sends one whole reply; a part of one fails
    // here.
    TARVO_FUZZ_CHECK(reply.empty() || reply.size() == plat::kRpcReplyBytes + 4);
    TARVO_FUZZ_CHECK(Outside(root_, folder_) == outside_);
    // A frame may write those bytes itself; only a copy from outside is a leak.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::set<std::string> outsideBytes;
    // Contents of three bytes or fewer are left out, because an outside file holding "abc" would
    // match the seed file a.dat.
    for (const auto& [path, bytes] : outside_)
      if (bytes.size() > 3 && input.find(bytes) == std::string_view::npos) outsideBytes.insert(bytes);
    for (const auto& e : fsys::recursive_directory_iterator(folder_))
      if (e.is_regular_file()) TARVO_FUZZ_CHECK(!outsideBytes.count(Contents(e.path())));
  }

 private:
  void ResetFolder() {
    std::error_code ec;
    fsys::remove_all(folder_, ec);
    fsys::create_directories(folder_ + "/sub");
    std::ofstream(folder_ + "/a.dat", std::ios::binary) << "abc";
    std::ofstream(folder_ + "/sub/b.dat", std::ios::binary) << "de";
  }

  std::string Send(const std::uint8_t* data, std::size_t size) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    TARVO_FUZZ_CHECK(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socket_.c_str(), socket_.size() + 1);
    TARVO_FUZZ_CHECK(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
    // libFuzzer's timer interrupts the waits now and then.
    for (std::size_t sent = 0; sent < size;) {
      const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the service may answer and hang up before it has read it all
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string reply;
    char buffer[64];
    // The service always answers or hangs up, well within its receive time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      // Waiting in slices of 100 ms lets the deadline be tested even while the service stays
      // silent.
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, 100);
      if (ready < 0 && errno == EINTR) continue;
      TARVO_FUZZ_CHECK(ready >= 0 && std::chrono::steady_clock::now() < deadline);
      if (ready == 0) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply;
  }

  std::string root_, folder_, socket_;
  // Declared before server_ so that it is destroyed after it: the server's handler calls into
  // files_.
  FileService files_{1000};
  std::unique_ptr<plat::LocalRpcServer> server_;
  std::map<std::string, std::string> outside_;
};

}  // namespace

void RpcFrame(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Bench> bench;
  const char* root = std::getenv("TARVO_MACHINE_ROOT");
  TARVO_FUZZ_CHECK(root != nullptr);
  // The bench is kept between calls and rebuilt only when the root changes, as it does from test
  // to test. The reset comes first because make_unique would otherwise start the new server while
  // the old one still ran.
  if (!bench || bench->root() != root) {
    bench.reset();
    bench = std::make_unique<Bench>(root);
  }
  bench->Call(data, size);
}

}  // namespace epg::fuzz
