/*
 * Drives the hook through an AdBlockService loaded with a small filter list, using a fake delegate
 * and a fake resolver to steer lookups. Most cases build a record, run the hook until the task
 * queues are idle, then compare the record, the number of continuations and what the fakes noted
 * down. Time is mocked, so the resolution time-out fires only when a test moves the clock. A
 * separate table covers the proxy rule without needing the fixture.
 */
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"

#include <map>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace zelko {
namespace {

// Answers canonical names from a table; hosts not in it never answer.
class FakeCnameResolver : public CnameResolver {
 public:
  // A known host is answered inside the call, so these tests also cover a resolve client that
  // deletes itself before ResolveCanonicalName returns.
  void ResolveCanonicalName(
      const GURL& url, const net::NetworkAnonymizationKey& key,
      base::OnceCallback<void(std::optional<std::string>)> callback) override {
    ++lookups;
    keys.push_back(key);
    auto it = names.find(url.host());
    if (it == names.end()) {
      // Keeping the callback lets a test run it later, after the time-out.
      pending.push_back(std::move(callback));  // never answered
      return;
    }
    std::move(callback).Run(it->second);
  }
  // The value picks the outcome: a name is an alias, empty text means no alias, and std::nullopt
  // means the lookup failed.
  std::map<std::string, std::optional<std::string>> names;
  std::vector<base::OnceCallback<void(std::optional<std::string>)>> pending;
  int lookups = 0;
  std::vector<net::NetworkAnonymizationKey> keys;
};

// Answers from plain fields, so a test changes the hook's surroundings by assignment. `service`
// starts null, and the hook checks nothing until it is set.
class FakeDelegate : public AdBlockHookDelegate {
 public:
  talvex_shields::AdBlockService* GetAdBlockService() override { return service; }
  CnameResolver* GetCnameResolver(const ZelkoRequestInfo&) override { return &resolver; }
  bool MayUncloak(const ZelkoRequestInfo&) override { return may_uncloak; }
  void ReportBlockedResource(const GURL& url, int) override { reported.push_back(url); }
  std::string AggressiveInitiatorDomain() override { return "video.test"; }

  talvex_shields::AdBlockService* service = nullptr;
  FakeCnameResolver resolver;
  bool may_uncloak = true;
  std::vector<GURL> reported;
};

class AdBlockHookTest : public testing::Test {
 protected:
  // Loads the lists and waits until idle, so that no test's check can run ahead of them.
  AdBlockHookTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {
    delegate_.service = &service_;
    sources_.ad_block = &delegate_;
    // Each host stands for one outcome: ads.test is a plain block, both.test a block with an
    // exception, imp.test an important rule that overrides its exception. stub.test blocks with a
    // stub and onlystub.test supplies a stub without blocking, while rw.test only loses a
    // parameter. tracker.test is reached through an alias.
    service_.SetFilterListText(talvex_shields::EngineRole::kDefault,
        "||ads.test^\n||both.test^\n@@||both.test^\n||imp.test^$important\n@@||imp.test^\n"
        "||stub.test^$redirect=noop.js\n||rw.test^$removeparam=utm\n||tracker.test^\n"
        "||onlystub.test^$redirect-rule=noop.js\n||video.test/own-ad.js\n");
    // Defines the noop.js that both redirect rules name.
    service_.SetResourcesJson(
        R"([{"name":"noop.js","aliases":[],"kind":{"mime":"application/javascript"},)"
        R"("content":"KGZ1bmN0aW9uKCl7fSkoKTs="}])");
    env_.RunUntilIdle();
  }

  // Defaults to a third-party request from site.test that passes the hook's early tests for an
  // http, https or WebSocket URL; a test then changes the one field it is about.
  std::shared_ptr<ZelkoRequestInfo> Record(const std::string& url,
                                           const std::string& method = "GET") {
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    ctx->request_url = GURL(url);
    ctx->initiator_url = GURL("https://site.test/");
    ctx->method = method;
    ctx->resource_type = 3;
    ctx->sources = &sources_;
    ctx->network_anonymization_key = net::NetworkAnonymizationKey::CreateFromTopFrameOrigin(
        url::Origin::Create(ctx->initiator_url));
    return ctx;
  }

  // Runs the hook; returns its entry result and whether the continuation ran.
  int Run(std::shared_ptr<ZelkoRequestInfo> ctx, int* continuations) {
    *continuations = 0;
    // The callback keeps the raw `continuations` pointer, so the caller's counter must outlive a
    // continuation that is still outstanding.
    int result = OnBeforeURLRequest_AdBlockPreCheck(
        base::BindRepeating([](int* count) { ++*count; }, continuations), ctx);
    // Runs posted checks and replies but does not advance the mock clock, so a lookup without an
    // answer stays open here.
    env_.RunUntilIdle();
    return result;
  }

  // Declared first because the service's constructor argument needs the thread pool this
  // environment provides; it is also destroyed last.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  talvex_shields::AdBlockService service_;
  FakeDelegate delegate_;
  RequestContextSources sources_;
};

// One check per row, without lookups. The lower-case "get" row shows that the method is compared
// case-sensitively.
TEST_F(AdBlockHookTest, CheckTable) {
  struct {
    const char* url;
    const char* method;
    bool aggressive;
    BlockedBy blocked_by;
    bool has_mock;
    std::string new_url_spec;
  } cases[] = {
      {"https://ads.test/a.js", "GET", false, BlockedBy::kAdBlocked, false, ""},
      {"https://both.test/a.js", "GET", false, BlockedBy::kNotBlocked, false, ""},
      {"https://imp.test/a.js", "GET", false, BlockedBy::kAdBlocked, false, ""},
      {"https://stub.test/a.js", "GET", false, BlockedBy::kAdBlocked, true, ""},
      {"https://onlystub.test/a.js", "GET", false, BlockedBy::kNotBlocked, true, ""},
      {"https://clean.test/a.js", "GET", false, BlockedBy::kNotBlocked, false, ""},
      // Rewrites only in aggressive mode and only for GET, HEAD and OPTIONS.
      {"https://rw.test/p?utm=1", "GET", false, BlockedBy::kNotBlocked, false, ""},
      {"https://rw.test/p?utm=1", "GET", true, BlockedBy::kNotBlocked, false,
       "https://rw.test/p"},
      {"https://rw.test/p?utm=1", "HEAD", true, BlockedBy::kNotBlocked, false,
       "https://rw.test/p"},
      {"https://rw.test/p?utm=1", "OPTIONS", true, BlockedBy::kNotBlocked, false,
       "https://rw.test/p"},
      {"https://rw.test/p?utm=1", "POST", true, BlockedBy::kNotBlocked, false, ""},
      {"https://rw.test/p?utm=1", "get", true, BlockedBy::kNotBlocked, false, ""},
  };
  // The table's hosts are unknown to the fake resolver; with lookups allowed, the unblocked rows
  // would wait for the time-out and their continuation count would be 0.
  delegate_.may_uncloak = false;
  for (const auto& c : cases) {
    auto ctx = Record(c.url, c.method);
    ctx->aggressive_blocking = c.aggressive;
    int continuations = 0;
    EXPECT_EQ(Run(ctx, &continuations), net::ERR_IO_PENDING) << c.url;
    EXPECT_EQ(continuations, 1) << c.url;
    EXPECT_EQ(ctx->blocked_by, c.blocked_by) << c.url;
    EXPECT_EQ(!ctx->mock_data_url.empty(), c.has_mock) << c.url;
    EXPECT_EQ(ctx->new_url_spec, c.new_url_spec) << c.url << " " << c.method;
  }
  // The three blocked rows are ads.test, imp.test and stub.test; a stub or a rewrite alone is not
  // reported.
  EXPECT_EQ(delegate_.reported.size(), 3u);
}

// The browser going while checks are on their way: a reply that comes once
// the delegate is gone reports nothing, looks nothing up and lets the
// request go on.
TEST_F(AdBlockHookTest, AReplyAfterTheDelegateWentOnlyLetsTheRequestGoOn) {
  // The first URL would be reported as blocked, the second would start a lookup, so both branches
  // of the reply meet a missing delegate.
  for (const char* url : {"https://ads.test/a.js", "https://metrics.cdn.test/pixel.gif"}) {
    SCOPED_TRACE(url);
    auto delegate = std::make_unique<FakeDelegate>();
    delegate->service = &service_;
    delegate->resolver.names["metrics.cdn.test"] = std::string("collect.tracker.test");
    sources_.ad_block = delegate.get();
    int continuations = 0;
    // Calls the hook directly because Run would drain the queues, and the delegate has to go
    // before the reply is handled.
    EXPECT_EQ(OnBeforeURLRequest_AdBlockPreCheck(
                  base::BindRepeating([](int* count) { ++*count; }, &continuations),
                  Record(url)),
              net::ERR_IO_PENDING);
    // The check is on the service's sequence; its reply is not yet run.
    delegate.reset();
    // Replaces the pointer to the destroyed delegate. It also sets a trap: a step that read the
    // sources again would find `delegate_`, and its report would fail the last expectation.
    sources_.ad_block = &delegate_;
    env_.RunUntilIdle();
    EXPECT_EQ(continuations, 1);
  }
  EXPECT_TRUE(delegate_.reported.empty());
}

// Most records aim at ads.test, which the list blocks, so `blocked_by` staying kNotBlocked shows
// that the check was skipped.
TEST_F(AdBlockHookTest, RequestsThatPassUnchecked) {
  auto navigation = Record("https://ads.test/");
  navigation->resource_type = 0;
  auto allowed = Record("https://ads.test/a.js");
  allowed->allow_ads = true;
  auto shields_down = Record("https://ads.test/a.js");
  shields_down->shields_up = false;
  auto no_initiator = Record("https://ads.test/a.js");
  no_initiator->initiator_url = GURL();
  auto ftp = Record("ftp://ads.test/a.js");
  auto extension = Record("https://ads.test/a.js");
  extension->initiator_url = GURL("redoze-extension://abcdef/page.html");
  // A context whose sources carry no ad-block delegate checks nothing.
  auto no_delegate = Record("https://ads.test/a.js");
  no_delegate->sources = &ZelkoRequestInfo::EmptySources();
  for (auto& ctx : {navigation, allowed, shields_down, no_initiator, ftp, extension, no_delegate}) {
    int continuations = 0;
    EXPECT_EQ(Run(ctx, &continuations), net::OK) << ctx->request_url.possibly_invalid_spec();
    // The continuation must not run as well, since net::OK already tells the caller to go on.
    EXPECT_EQ(continuations, 0);
    EXPECT_EQ(ctx->blocked_by, BlockedBy::kNotBlocked);
  }

  // A WebSocket handshake is checked whatever its resource type.
  auto websocket = Record("wss://ads.test/socket");
  websocket->resource_type = 0;
  int continuations = 0;
  EXPECT_EQ(Run(websocket, &continuations), net::ERR_IO_PENDING);
  EXPECT_EQ(websocket->blocked_by, BlockedBy::kAdBlocked);

  // Enabled only now, so that the extension record above was judged with the feature in its
  // default state.
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(zelko_shields::features::kZelkoExtensionNetworkBlocking);
  auto extension_checked = Record("https://ads.test/a.js");
  extension_checked->initiator_url = GURL("redoze-extension://abcdef/page.html");
  EXPECT_EQ(Run(extension_checked, &continuations), net::ERR_IO_PENDING);
}

// The first check finds nothing for metrics.cdn.test. The lookup yields collect.tracker.test,
// which `||tracker.test^` covers, so the second check blocks. A single lookup shows that the
// second reply does not start another.
TEST_F(AdBlockHookTest, CanonicalNameUncloaksATrackerOnce) {
  delegate_.resolver.names["metrics.cdn.test"] = std::string("collect.tracker.test");
  auto ctx = Record("https://metrics.cdn.test/pixel.gif");
  int continuations = 0;
  EXPECT_EQ(Run(ctx, &continuations), net::ERR_IO_PENDING);
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(ctx->blocked_by, BlockedBy::kAdBlocked);
  ASSERT_EQ(delegate_.reported.size(), 1u);
  // The report carries the requested URL, not the alias.
  EXPECT_EQ(delegate_.reported[0], GURL("https://metrics.cdn.test/pixel.gif"));
  EXPECT_EQ(delegate_.resolver.lookups, 1);
  // Looked up for the request's top-level site, not for no site at all.
  ASSERT_EQ(delegate_.resolver.keys.size(), 1u);
  EXPECT_EQ(delegate_.resolver.keys[0], ctx->network_anonymization_key);
}

// The three answers each end in UseCnameResult's early exit: an alias equal to the host, no alias,
// and a failed lookup. The continuation still has to run once for each.
TEST_F(AdBlockHookTest, CanonicalNameCasesWithoutASecondBlock) {
  delegate_.resolver.names["same.test"] = std::string("same.test");
  delegate_.resolver.names["noalias.test"] = std::string();
  delegate_.resolver.names["failed.test"] = std::nullopt;
  for (const char* url : {"https://same.test/a.js", "https://noalias.test/a.js",
                          "https://failed.test/a.js"}) {
    auto ctx = Record(url);
    int continuations = 0;
    EXPECT_EQ(Run(ctx, &continuations), net::ERR_IO_PENDING);
    EXPECT_EQ(continuations, 1) << url;
    EXPECT_EQ(ctx->blocked_by, BlockedBy::kNotBlocked) << url;
  }

  // First-party requests in standard mode are not uncloaked; no lookup.
  const int lookups = delegate_.resolver.lookups;
  // cdn.site.test shares its registrable domain with the initiator site.test, which clears
  // `should_uncloak` as long as default first-party blocking is off.
  auto first_party = Record("https://cdn.site.test/a.js");
  int continuations = 0;
  Run(first_party, &continuations);
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(delegate_.resolver.lookups, lookups);

  // Nor where the delegate forbids it (Tor windows, proxies).
  delegate_.may_uncloak = false;
  Run(Record("https://other.test/a.js"), &continuations);
  EXPECT_EQ(delegate_.resolver.lookups, lookups);
}

// silent.test is not in the resolver's table, so the timer alone can finish the request.
TEST_F(AdBlockHookTest, UnansweredResolutionTimesOut) {
  auto ctx = Record("https://silent.test/a.js");
  int continuations = 0;
  EXPECT_EQ(Run(ctx, &continuations), net::ERR_IO_PENDING);
  // The check has finished by now, but the request is held back by the open lookup.
  EXPECT_EQ(continuations, 0);
  env_.FastForwardBy(kCnameResolutionTimeout);
  EXPECT_EQ(continuations, 1);
  // A late answer after the time-out changes nothing.
  ASSERT_EQ(delegate_.resolver.pending.size(), 1u);
  // x.tracker.test would be blocked if it were used. The callback is bound to a weak pointer of a
  // client that has deleted itself, so running it does nothing.
  std::move(delegate_.resolver.pending[0]).Run(std::string("x.tracker.test"));
  env_.RunUntilIdle();
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(ctx->blocked_by, BlockedBy::kNotBlocked);
}

TEST_F(AdBlockHookTest, AggressiveInitiatorDomainUsesTheDefaultEngineForItsOwnRequests) {
  delegate_.may_uncloak = false;
  auto ctx = Record("https://video.test/own-ad.js");
  ctx->initiator_url = GURL("https://www.video.test/watch");
  int continuations = 0;
  Run(ctx, &continuations);
  EXPECT_EQ(ctx->blocked_by, BlockedBy::kAdBlocked);
}

}  // namespace
}  // namespace zelko

namespace zelko {
namespace {

// The pending and unset rows reuse "proxy:80", which is refused when valid, to show that
// availability is tested before the rules.
TEST(AdBlockHookProxyTest, CanonicalNamesAreLookedUpOnlyWhenNoProxyCarriesHttps) {
  using Availability = net::ProxyConfigService::ConfigAvailability;
  struct Case {
    Availability availability;
    const char* rules;
    bool allowed;
  } cases[] = {
      {Availability::CONFIG_VALID, "", true},
      {Availability::CONFIG_VALID, "proxy:80", false},
      {Availability::CONFIG_VALID, "https=s:1", false},
      {Availability::CONFIG_VALID, "http=h:1", true},
      {Availability::CONFIG_VALID, "http=h:1;ftp=f:1", true},
      {Availability::CONFIG_VALID, "http=h:1;socks=k:1", false},
      {Availability::CONFIG_PENDING, "proxy:80", true},
      {Availability::CONFIG_UNSET, "proxy:80", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rules) + " availability " +
                 std::to_string(static_cast<int>(c.availability)));
    // A fresh configuration for each row, so that no rules carry over from the row before.
    net::ProxyConfig config;
    config.proxy_rules().ParseFromString(c.rules);
    EXPECT_EQ(ProxyConfigAllowsCnameLookup(c.availability, config), c.allowed);
  }
  // Auto-detection and PAC scripts set no fixed servers.
  EXPECT_TRUE(ProxyConfigAllowsCnameLookup(Availability::CONFIG_VALID,
                                           net::ProxyConfig::CreateAutoDetect()));
}

}  // namespace
}  // namespace zelko
