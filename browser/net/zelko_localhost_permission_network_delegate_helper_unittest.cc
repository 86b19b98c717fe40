/*
 * Checks the localhost-access hook against a fake permission source. One test covers host matching
 * alone, one runs a table of requests through the hook, and one covers the cases where the hook
 * steps aside. A test fills a RequestContextSources and a ZelkoRequestInfo by hand and passes an
 * empty continuation, since the hook answers in its return value.
 */
#include "browser/net/zelko_localhost_permission_network_delegate_helper.h"

#include <memory>
#include <optional>
#include <vector>

#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace zelko {
namespace {

using Status = LocalhostAccessDelegate::PermissionStatus;

// Answers from fields that a test sets beforehand and records the permission requests. The
// defaults are an undecided permission and a content setting that does not allow.
class FakeLocalhostAccess : public LocalhostAccessDelegate {
 public:
  bool CanAskForPermission(const GURL& site) override {
    return site.host() == "allowed-to-ask.test";
  }
  std::optional<Status> GetTabPermissionStatus(int) override { return status; }
  bool IsAllowedByContentSetting(const GURL&) override { return content_setting_allows; }
  void RequestPermissionAndReloadOnGrant(int frame_tree_node_id) override {
    // Only records the frame: the fake neither grants anything nor reloads, so a test sees the
    // first, failing request alone.
    asked_for.push_back(frame_tree_node_id);
  }

  std::optional<Status> status = Status::kAsk;
  bool content_setting_allows = false;
  std::vector<int> asked_for;
};

TEST(ZelkoLocalhostAccessTest, LocalhostHosts) {
  for (const char* host : {"localhost", "app.localhost", "127.0.0.1", "127.8.9.10", "[::1]",
                           "0.0.0.0"}) {
    EXPECT_TRUE(IsLocalhostHost(host)) << host;
  }
  for (const char* host : {"localhost.site.test", "128.0.0.1", "127.0.0.1.site.test", "127.1",
                           "site.test", ""}) {
    EXPECT_FALSE(IsLocalhostHost(host)) << host;
  }
}

// Two rows share resource type 0 and a denied permission: the http one passes and the ws one
// fails, so the type alone does not let a request through. The content setting decides only in the
// rows without a tab status; "granted" passes although its setting is false.
TEST(ZelkoLocalhostAccessTest, Table) {
  struct {
    const char* what;
    const char* url;
    const char* initiator;
    int resource_type;
    std::optional<Status> status;
    bool content_setting_allows;
    int expected;
    bool asks;
  } cases[] = {
      {"denied", "http://localhost:8080/api", "https://site.test/", 13, Status::kDenied, false,
       net::ERR_ACCESS_DENIED, false},
      {"ask, may not ask", "http://127.0.0.1/x", "https://site.test/", 13, Status::kAsk, false,
       net::ERR_ACCESS_DENIED, false},
      {"ask, may ask", "http://127.0.0.1/x", "https://allowed-to-ask.test/", 13, Status::kAsk,
       false, net::ERR_ACCESS_DENIED, true},
      {"granted", "http://localhost/x", "https://site.test/", 13, Status::kGranted, false,
       net::OK, false},
      {"local page to local service", "http://localhost:3000/x", "http://127.0.0.1:8000/", 13,
       Status::kDenied, false, net::OK, false},
      {"top-level navigation", "http://localhost/", "https://site.test/", 0, Status::kDenied,
       false, net::OK, false},
      {"websocket from a page", "ws://localhost:9000/", "https://site.test/", 0, Status::kDenied,
       false, net::ERR_ACCESS_DENIED, false},
      {"public target", "https://other.test/", "https://site.test/", 13, Status::kDenied, false,
       net::OK, false},
      {"extension", "http://localhost/", "redoze-extension://abcdef/", 13, Status::kDenied,
       false, net::OK, false},
      {"no initiator", "http://localhost/", "", 13, Status::kDenied, false, net::OK, false},
      {"no tab, setting allows", "http://localhost/", "https://site.test/", 13, std::nullopt,
       true, net::OK, false},
      {"no tab, setting does not", "http://localhost/", "https://site.test/", 13, std::nullopt,
       false, net::ERR_ACCESS_DENIED, false},
  };
  for (const auto& c : cases) {
    // A fresh fake for each row, so a request recorded by one row cannot show up in the next.
    FakeLocalhostAccess access;
    access.status = c.status;
    access.content_setting_allows = c.content_setting_allows;
    RequestContextSources sources;
    sources.localhost_access = &access;
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    ctx->request_url = GURL(c.url);
    ctx->initiator_url = GURL(c.initiator);
    ctx->resource_type = c.resource_type;
    ctx->frame_tree_node_id = 7;
    // Context, sources and fake are linked by plain pointers, so they have to stay in scope until
    // the hook has returned.
    ctx->sources = &sources;
    EXPECT_EQ(OnBeforeURLRequest_LocalhostAccess(HookContinuation(), ctx), c.expected) << c.what;
    // Comparing the whole list proves that the user was asked exactly once, and for frame 7, or
    // not at all.
    EXPECT_EQ(access.asked_for, c.asks ? std::vector<int>{7} : std::vector<int>{}) << c.what;
  }
}

TEST(ZelkoLocalhostAccessTest, PassesWithoutTheComponentOrWhenAdBlocked) {
  FakeLocalhostAccess access;
  access.status = Status::kDenied;
  RequestContextSources sources;
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->request_url = GURL("http://localhost/x");
  ctx->initiator_url = GURL("https://site.test/");
  ctx->resource_type = 13;
  ctx->sources = &sources;
  // The request is of the kind the table's "denied" row refuses; it passes because no delegate has
  // been set yet.
  EXPECT_EQ(OnBeforeURLRequest_LocalhostAccess(HookContinuation(), ctx), net::OK);
  sources.localhost_access = &access;
  // The delegate is now set and would deny, so the second net::OK can come only from the ad-block
  // mark.
  ctx->blocked_by = BlockedBy::kAdBlocked;
  EXPECT_EQ(OnBeforeURLRequest_LocalhostAccess(HookContinuation(), ctx), net::OK);
}

}  // namespace
}  // namespace zelko
