/*
 * Serves list updates and full-hash answers from fixture files and records what was asked.
 * Handle() takes each request through the same steps: note the query, apply a forced failure
 * status, decode the "$req" parameter, then choose fixtures by path. It runs on the embedded
 * server's own thread while a test reads the records from another, so one mutex guards the records
 * and the failure status, and the accessors return copies. What a client should hold after its
 * updates comes from separate text files in the source directory.
 */
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"

#include <algorithm>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

#ifndef TALVEX_SB_FIXTURE_DIR
#error "the build supplies TALVEX_SB_FIXTURE_DIR"
#endif
#ifndef TALVEX_SB_FIXTURE_SOURCE_DIR
#error "the build supplies TALVEX_SB_FIXTURE_SOURCE_DIR"
#endif

namespace talvex_safe_browsing {

namespace {

// Ties the platform, entry and threat types that identify a list in a request to the store name
// its fixture files are named after.
struct ListName {
  const char* store;
  PlatformType platform;
  ThreatEntryType entry;
  ThreatType threat;
};

// The type triples are all different, so a requested list matches at most one row.
constexpr ListName kLists[] = {
    {"TalvexUrlSoceng", OSX, URL, SOCIAL_ENGINEERING_URLS},
    {"TalvexUrlMalware", OSX, URL, MALWARE},
    {"TalvexUrlUws", OSX, URL, UNWANTED_SOFTWARE},
    {"TalvexUrlMalBin", OSX, URL, MALICIOUS_BINARY},
    {"TalvexRedozeExtMalware", REDOZE, REDOZE_EXTENSION, MALWARE},
    {"TalvexUrlBilling", OSX, URL, BILLING},
    {"TalvexUrlCsdDownloadAllowlist", OSX, URL, CSD_DOWNLOAD_ALLOWLIST},
    {"TalvexUrlScamWeb3", ALL_PLATFORMS, URL, SCAM_WEB3},
};

// Restores the standard alphabet and the padding that URLs leave out, since the decoder expects
// both: "QQ" becomes "QQ==". Text that still does not decode gives nullopt.
std::optional<std::string> DecodeBase64Url(std::string text) {
  std::replace(text.begin(), text.end(), '-', '+');
  std::replace(text.begin(), text.end(), '_', '/');
  while (text.size() % 4) text.push_back('=');
  std::string out;
  if (!base::Base64Decode(text, &out)) return std::nullopt;
  return out;
}

// Returns the raw value of the first pair with this key, without percent-decoding. Only the first
// '=' separates, so "$req=QQ==" gives "QQ==". A missing key and an empty value look the same to
// the caller.
std::string QueryValue(const std::string& query, const std::string& key) {
  for (const std::string& pair :
       base::SplitString(query, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == key) return pair.substr(eq + 1);
  }
  return std::string();
}

}  // namespace

// static
const std::vector<std::string>& V4TestServer::StoreNames() {
  // Built once, on first use, and left allocated so that no destructor runs at exit.
  static const std::vector<std::string>* names = [] {
    auto* v = new std::vector<std::string>();
    for (const ListName& list : kLists) v->push_back(list.store);
    return v;
  }();
  return *names;
}

// static
std::string V4TestServer::FixtureBody(const std::string& name) {
  std::string body;
  const base::FilePath path = base::FilePath(TALVEX_SB_FIXTURE_DIR).Append(name + ".pb");
  if (!base::ReadFileToString(path, &body)) {
    // The body stays empty, and Handle() would send it as an ordinary successful answer; this log
    // line is what tells the two apart.
    LOG(ERROR) << "Missing fixture " << path.value();
  }
  return body;
}

// static
V4TestServer::ExpectedList V4TestServer::ExpectedAfterPartial(const std::string& store_name) {
  std::string text;
  ExpectedList expected;
  if (!base::ReadFileToString(
          base::FilePath(TALVEX_SB_FIXTURE_SOURCE_DIR).Append(store_name + "_expected.txt"),
          &text)) {
    return expected;
  }
  std::vector<std::string> lines =
      base::SplitString(text, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  if (lines.empty()) return expected;
  // The first line is the state and each further line one hex prefix. Blank lines were dropped by
  // the split, and an unreadable or blank file gives an empty ExpectedList.
  expected.state = lines[0];
  expected.hex_prefixes.assign(lines.begin() + 1, lines.end());
  return expected;
}

V4TestServer::V4TestServer() {
  // Handlers must be registered before the server starts. Unretained holds because the destructor
  // stops the server before this object goes.
  server_.RegisterRequestHandler(
      base::BindRepeating(&V4TestServer::Handle, base::Unretained(this)));
}

// Members are destroyed in reverse order, so `server_` would outlive the mutex and the records.
// Stopping it here keeps a late request from reaching them.
V4TestServer::~V4TestServer() {
  (void)server_.ShutdownAndWaitUntilComplete();
}

bool V4TestServer::Start() {
  return server_.Start();
}

std::string V4TestServer::v4_base_url() const {
  // The port is known only once the server runs, so call this after Start().
  std::string url = server_.GetURL("/v4").spec();
  return url;
}

void V4TestServer::SetFailureStatus(std::optional<int> status) {
  std::lock_guard<std::mutex> hold(lock_);
  failure_status_ = status;
}

std::vector<FetchThreatListUpdatesRequest> V4TestServer::update_requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return update_requests_;
}

std::vector<FindFullHashesRequest> V4TestServer::full_hash_requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return full_hash_requests_;
}

std::vector<std::string> V4TestServer::request_queries() const {
  std::lock_guard<std::mutex> hold(lock_);
  return queries_;
}

// static
std::optional<FindFullHashesRequest> V4TestServer::DecodeFullHashRequest(const GURL& url) {
  // Decodes just as Handle() does, so a test can inspect a URL that was never sent here. Bad
  // base64 and an unparsable message both give nullopt.
  const std::optional<std::string> body = DecodeBase64Url(QueryValue(url.query(), "$req"));
  FindFullHashesRequest parsed;
  if (!body || !parsed.ParseFromString(*body)) return std::nullopt;
  return parsed;
}

std::unique_ptr<net::test_server::HttpResponse> V4TestServer::Handle(
    const net::test_server::HttpRequest& request) {
  const GURL url = request.GetURL();
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/x-protobuf");
  std::lock_guard<std::mutex> hold(lock_);
  // Recorded ahead of the failure check: a refused request shows up in request_queries() but not
  // among the decoded requests.
  queries_.push_back(url.query());
  if (failure_status_) {
    response->set_code(*failure_status_);
    return response;
  }
  const std::optional<std::string> body = DecodeBase64Url(QueryValue(url.query(), "$req"));
  if (!body) {
    response->set_code(400);
    return response;
  }
  if (url.path() == "/v4/threatListUpdates:fetch") {
    FetchThreatListUpdatesRequest parsed;
    if (!parsed.ParseFromString(*body)) {
      response->set_code(400);
      return response;
    }
    update_requests_.push_back(parsed);
    // Each fixture is a whole answer naming one list; answers concatenate.
    std::string answer;
    for (const auto& list : parsed.list_update_requests()) {
      for (const ListName& name : kLists) {
        if (name.platform != list.platform_type() || name.entry != list.threat_entry_type() ||
            name.threat != list.threat_type()) {
          continue;
        }
        // For TalvexUrlMalware, an empty state gets "TalvexUrlMalware_full" and the state
        // "TalvexUrlMalware-1" gets "TalvexUrlMalware_partial". Appending the bytes works because
        // parsing joined protobuf messages merges their repeated fields into one response.
        if (list.state().empty()) {
          answer += FixtureBody(std::string(name.store) + "_full");
        } else if (list.state() == std::string(name.store) + "-1") {
          answer += FixtureBody(std::string(name.store) + "_partial");
        }
      }
    }
    response->set_content(answer);
    return response;
  }
  if (url.path() == "/v4/fullHashes:find") {
    FindFullHashesRequest parsed;
    if (!parsed.ParseFromString(*body)) {
      response->set_code(400);
      return response;
    }
    full_hash_requests_.push_back(parsed);
    // The same answer goes out whatever prefixes were asked for; picking the relevant hashes is
    // left to the client.
    response->set_content(FixtureBody("full_hashes"));
    return response;
  }
  response->set_code(404);
  return response;
}

}  // namespace talvex_safe_browsing
