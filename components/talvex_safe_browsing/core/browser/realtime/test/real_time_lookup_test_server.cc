#include "components/talvex_safe_browsing/core/browser/realtime/test/real_time_lookup_test_server.h"

#include <thread>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

#ifndef TALVEX_SB_RT_FIXTURE_DIR
#error "the build supplies TALVEX_SB_RT_FIXTURE_DIR"
#endif

namespace talvex_safe_browsing {

// static
std::string RealTimeLookupTestServer::FixtureBody(const std::string& name) {
  std::string body;
  const base::FilePath path = base::FilePath(TALVEX_SB_RT_FIXTURE_DIR).Append(name + ".pb");
  if (!base::ReadFileToString(path, &body)) {
    LOG(ERROR) << "Missing fixture " << path.value();
  }
  return body;
}

RealTimeLookupTestServer::RealTimeLookupTestServer() {
  server_.RegisterRequestHandler(
      base::BindRepeating(&RealTimeLookupTestServer::Handle, base::Unretained(this)));
}

// The server's threads read the state below it: they end first.
RealTimeLookupTestServer::~RealTimeLookupTestServer() {
  (void)server_.ShutdownAndWaitUntilComplete();
}

bool RealTimeLookupTestServer::Start() {
  return server_.Start();
}

GURL RealTimeLookupTestServer::lookup_url() const {
  return server_.GetURL(kPath);
}

void RealTimeLookupTestServer::SetFailureStatus(std::optional<int> status) {
  std::lock_guard<std::mutex> hold(lock_);
  failure_status_ = status;
}

void RealTimeLookupTestServer::SetDelay(base::TimeDelta delay) {
  std::lock_guard<std::mutex> hold(lock_);
  delay_ = delay;
}

std::vector<RTLookupRequest> RealTimeLookupTestServer::requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

std::vector<std::string> RealTimeLookupTestServer::authorizations() const {
  std::lock_guard<std::mutex> hold(lock_);
  return authorizations_;
}

std::unique_ptr<net::test_server::HttpResponse> RealTimeLookupTestServer::Handle(
    const net::test_server::HttpRequest& request) {
  if (request.GetURL().path() != kPath) {
    return nullptr;
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/octet-stream");
  RTLookupRequest parsed;
  base::TimeDelta delay;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (request.method != net::test_server::METHOD_POST || !parsed.ParseFromString(request.content)) {
      response->set_code(400);
      return response;
    }
    requests_.push_back(parsed);
    auto authorization = request.headers.find("Authorization");
    authorizations_.push_back(authorization == request.headers.end() ? std::string()
                                                                     : authorization->second);
    delay = delay_;
    if (failure_status_) {
      response->set_code(*failure_status_);
      return response;
    }
  }
  if (!delay.is_zero()) {
    // The server's own thread: the client's time-out is what is tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay.InMilliseconds()));
  }
  const std::string host = GURL(parsed.url()).host();
  const char* fixture = "rt_safe";
  if (host == "rt-malware.test" || base::EndsWith(host, ".rt-malware.test")) {
    fixture = "rt_malware";
  } else if (host == "policy-warn.test") {
    fixture = "rt_policy_warn";
  } else if (host == "policy-block.test") {
    fixture = "rt_policy_block";
  }
  response->set_content(FixtureBody(fixture));
  return response;
}

}  // namespace talvex_safe_browsing
