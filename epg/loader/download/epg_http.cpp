// The HTTP layer of CEpgDownloader on libcurl. One easy handle per session keeps the
// connection to the service open between requests. Redirects are not followed, nothing is
// cached, and every transfer watches the stop event and gives up on a stalled peer.
#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "epg/loader/download/epg_downloader.h"
#include "include/mtepgrd_rpc.h"
#include "platform/base/text.h"
#include "platform/sync/handles.h"

namespace epgdl {

namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr long kLowSpeedSeconds = 60;  // a peer that sends nothing this long is given up

void InitCurlOnce() {
  static std::once_flag once;
  // curl_global_init has to run before any handle is made; call_once keeps it to a single run even
  // when downloaders are constructed on several threads.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Handle(void* p) { return static_cast<CURL*>(p); }

std::string UrlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  // The text is allocated by curl, so it is copied and then released with curl_free. A part the
  // URL does not have comes back as an empty string.
  if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string s = text;
  curl_free(text);
  return s;
}

// The mail address goes into a header line: control characters would end it early.
std::string HeaderSafe(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out;
}

bool HasLocationHeader(const std::string& headers) {
  std::size_t pos = 0;
  while (pos < headers.size()) {
    std::size_t end = headers.find('\n', pos);
    if (end == std::string::npos) end = headers.size();
    // Compares at most the line's first 10 characters, the length of "Location: "; the minimum
    // keeps a short line from reaching into the next one.
    if (plat::EqualsNoCase(std::string_view(headers).substr(pos, std::min<std::size_t>(10, end - pos)), "Location: "))
      return true;
    pos = end + 1;
  }
  return false;
}

}  // namespace

CEpgDownloader::CEpgDownloader() { InitCurlOnce(); }

CEpgDownloader::~CEpgDownloader() { TearDown(); }

bool CEpgDownloader::StopRequested() const {
  // A timeout of 0 makes this a poll, cheap enough for curl's progress callback.
  return stopEvent && plat::WaitForSingleObject(stopEvent, 0) == WAIT_OBJECT_0;
}

bool CEpgDownloader::Cancelled() const { return cancel || StopRequested(); }

// Ends the session. With curl_ null, HttpGet returns 0 until the next Connect; the parsed server
// and credentials stay, as Connect overwrites them.
void CEpgDownloader::TearDown() {
  if (curl_) curl_easy_cleanup(Handle(curl_));
  curl_ = nullptr;
  requestOpen_ = false;
  received_.clear();
  headers_.clear();
}

int CEpgDownloader::Connect(const std::string& url) {
  TearDown();
  retriesLeft_ = 2;
  CURLU* u = curl_url();
  // The flag lets the parser accept schemes curl does not know; the comparison with "http" below
  // decides.
  const bool parsed = u && curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  if (parsed) {
    scheme_ = UrlPart(u, CURLUPART_SCHEME);
    server_ = UrlPart(u, CURLUPART_HOST);
    objectPath_ = UrlPart(u, CURLUPART_PATH);
    // Undoes the percent-encoding BaseUrl applied to the credential.
    user_ = UrlPart(u, CURLUPART_USER, CURLU_URLDECODE);
    password_ = UrlPart(u, CURLUPART_PASSWORD, CURLU_URLDECODE);
    port_ = std::atol(UrlPart(u, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
  }
  if (u) curl_url_cleanup(u);
  if (!parsed || !plat::EqualsNoCase(scheme_, "http") || server_.empty()) return 0;
  if (objectPath_.empty()) objectPath_ = "/";
  CURL* c = curl_easy_init();
  if (!c) return 0;
  curl_ = c;
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, as transfers run on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // Despite its name this switches the callback below on. A return of 1 from it aborts the
  // transfer, which is how a stop request reaches a running download.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(
      c, CURLOPT_XFERINFOFUNCTION, +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<CEpgDownloader*>(self)->StopRequested() ? 1 : 0;
      });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
  // Returning less than n makes curl fail with a write error. The status has arrived by then, so
  // HttpGet still returns 1 and ReadBody reports the oversized body with 0.
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t n, void* self) -> size_t {
        auto* d = static_cast<CEpgDownloader*>(self);
        // A body the file service could not take is not kept in memory either.
        if (d->received_.size() + n > kMtepgrdMaxWrite) return 0;
        d->received_.append(data, n);
        return n;
      });
  curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(
      c, CURLOPT_HEADERFUNCTION, +[](char* data, size_t, size_t n, void* self) -> size_t {
        auto* d = static_cast<CEpgDownloader*>(self);
        if (n >= 5 && std::string_view(data, 5) == "HTTP/") d->headers_.clear();  // a new answer
        d->headers_.append(data, n);
        return n;
      });
  return 1;
}

int CEpgDownloader::Perform(const std::string& relativePath, bool freshConnection) {
  CURL* c = Handle(curl_);
  received_.clear();
  headers_.clear();
  // HttpGet takes a status of 0 to mean no answer, so the previous request's status must not
  // survive.
  status_ = 0;
  const std::string url = "http://" + server_ + ":" + std::to_string(port_) + objectPath_ + relativePath;
  const std::string agent = "User-Agent: ADAMS-EPG-Loader/MORVANE/MTEPGVBI.EXE/2.1/" + HeaderSafe(mailAddress);
  curl_slist* headers = curl_slist_append(nullptr, "Accept: text/*");
  headers = curl_slist_append(headers, agent.c_str());
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, freshConnection ? 1L : 0L);
  if (!user_.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
  } else {
    // The handle keeps its options between requests, so credentials set earlier have to be cleared
    // explicitly.
    curl_easy_setopt(c, CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(c, CURLOPT_PASSWORD, nullptr);
  }
  const CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
  // The handle still points at the list, so it is detached before the list is freed.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  return rc;
}

// Sends one request, repeating it where that can help: "continue" sends it again, while "break"
// leads to TearDown and ends the session. A return of 1 means only that a final status arrived, so
// a 404 also returns 1 and is turned down later by ReadBody.
int CEpgDownloader::HttpGet(const std::string& relativePath) {
  requestOpen_ = false;
  if (!curl_) return 0;
  for (;;) {
    if (StopRequested()) break;
    int rc = Perform(relativePath, false);
    if (rc == CURLE_COULDNT_RESOLVE_HOST && retriesLeft_ > 0) {
      // Two retries per session: with the default delay of 2000 ms a name that never resolves is
      // tried three times over about four seconds. Waiting on the stop event lets a stop cut the
      // delay short.
      --retriesLeft_;
      if (stopEvent ? plat::WaitForSingleObject(stopEvent, retryDelayMs) == WAIT_OBJECT_0
                    : (std::this_thread::sleep_for(std::chrono::milliseconds(retryDelayMs)), false))
        break;
      continue;
    }
    // Once a try ends in anything but an unresolved name, the rest of the session gets no more
    // such retries.
    retriesLeft_ = 0;
    if (status_ == 0) break;  // no answer at all
    if (status_ == 401) {
      // The prompt edits user_ and password_ in place, so the repeated request and all later ones
      // of the session use the new values.
      if (passwordPrompt && passwordPrompt(user_, password_)) continue;
      break;
    }
    if (status_ == 301 || status_ == 302 || status_ == 303) {
      // The same request once more on a new connection; it must answer 200.
      if (!HasLocationHeader(headers_)) break;
      rc = Perform(relativePath, true);
      if (rc != CURLE_OK || status_ != 200) break;
    }
    readFailed_ = rc != CURLE_OK;  // the answer began but its body did not arrive whole
    requestOpen_ = true;
    return 1;
  }
  TearDown();
  return 0;
}

int CEpgDownloader::ReadBody(EpgBody& body) {
  body.bytes.clear();
  body.lines.clear();
  body.status = 0;
  if (!requestOpen_) return 0;
  requestOpen_ = false;
  // Set before the checks, so the caller can still see why there is no content.
  body.status = status_;
  if (readFailed_ || status_ < 200 || status_ > 299) {
    received_.clear();
    return 0;
  }
  body.bytes = std::move(received_);
  received_.clear();
  return 1;
}

int CEpgDownloader::Close() {
  TearDown();
  return 1;
}

}  // namespace epgdl
