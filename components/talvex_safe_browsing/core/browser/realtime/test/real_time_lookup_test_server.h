// A stand-in for the outside real-time URL lookup server, on the loopback
// embedded test server: it answers POST "/safebrowsing/clientreport/realtime"
// from committed fixtures encoded by `protoc --encode` at build time (the
// "rt-malware.test" answer for that host, the organisation's warn and block
// verdicts for "policy-warn.test" and "policy-block.test", an empty answer
// for any other),
// and can fail or stall on demand.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_TEST_REAL_TIME_LOOKUP_TEST_SERVER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_TEST_REAL_TIME_LOOKUP_TEST_SERVER_H_

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

class RealTimeLookupTestServer {
 public:
  static constexpr char kPath[] = "/safebrowsing/clientreport/realtime";
  // The wire bytes of a fixture ("rt_malware", "rt_safe").
  static std::string FixtureBody(const std::string& name);

  RealTimeLookupTestServer();
  ~RealTimeLookupTestServer();

  [[nodiscard]] bool Start();
  GURL lookup_url() const;

  // Answers with this status and no body while set.
  void SetFailureStatus(std::optional<int> status);
  // Waits this long before answering.
  void SetDelay(base::TimeDelta delay);

  std::vector<RTLookupRequest> requests() const;
  // The Authorization header of each request, in order ("" without one).
  std::vector<std::string> authorizations() const;

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);

  net::test_server::EmbeddedTestServer server_;
  mutable std::mutex lock_;
  std::optional<int> failure_status_;
  base::TimeDelta delay_;
  std::vector<RTLookupRequest> requests_;
  std::vector<std::string> authorizations_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_TEST_REAL_TIME_LOOKUP_TEST_SERVER_H_
