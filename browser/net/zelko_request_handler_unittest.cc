/*
 * Drives the three hook chains through the handler's entry points with small test hooks and checks
 * the running order, what stops a chain, and which result reaches the completion. Hooks append
 * their names to a log; the task environment runs the posted completions, so a test enters a
 * chain, spins the environment, then compares log and result. A paused chain is played by a hook
 * that saves its continuation and returns net::ERR_IO_PENDING, and the test resumes it by hand.
 * The last test builds the product's chains under different feature sets and compares their hook
 * names.
 */
#include "browser/net/zelko_request_handler.h"

#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/net/talvex_ad_block_csp_network_delegate_helper.h"
#include "browser/net/zelko_network_features.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"

namespace zelko {
namespace {

// The fixture's handler starts with empty chains, as BuildHookChains is not called on it: a test
// runs exactly the hooks it appends.
class ZelkoRequestHandlerTest : public testing::Test {
 protected:
  // Without a previous record or sources the record has no tab origin. The handler tracks requests
  // by `id`, so two requests followed separately in one test need different ids.
  std::shared_ptr<ZelkoRequestInfo> MakeRecord(const std::string& url, uint64_t id = 1) {
    network::ResourceRequest request;
    request.url = GURL(url);
    return ZelkoRequestInfo::FromRequest(request, 0, id, nullptr, nullptr);
  }

  // A before-URL-request hook that logs its name and returns `result`.
  OnBeforeURLRequestHook Logging(std::string name, int result = net::OK) {
    // The first three lambda parameters are bound here; the continuation and the record come from
    // the chain at each run. The hook ignores both, so it answers at once and leaves no decision
    // in the record.
    return base::BindRepeating(
        [](std::vector<std::string>* log, std::string name, int result,
           const HookContinuation&, std::shared_ptr<ZelkoRequestInfo>) -> int {
          log->push_back(name);
          return result;
        },
        &log_, std::move(name), result);
  }

  // Enters the before-URL-request chain and returns the delivered result.
  std::optional<int> RunBeforeURLRequest(std::shared_ptr<ZelkoRequestInfo> ctx,
                                         GURL* new_url, int* entry_result = nullptr) {
    // Stays empty unless the completion runs, which tells a paused or skipped chain apart from one
    // that delivered net::OK.
    std::optional<int> delivered;
    int entry = handler_.OnBeforeURLRequest(
        ctx, base::BindOnce([](std::optional<int>* out, int r) { *out = r; }, &delivered),
        new_url);
    if (entry_result) {
      *entry_result = entry;
    }
    // Has to come before the loop is spun: until then even a chain whose hooks all answered at
    // once has only posted its completion.
    EXPECT_FALSE(delivered) << "the completion never runs inside the entry point";
    env_.RunUntilIdle();
    return delivered;
  }

  // Declared ahead of the handler so that it is constructed first and destroyed after it; the
  // handler's completions are posted as tasks and need this environment.
  base::test::TaskEnvironment env_;
  ZelkoRequestHandler handler_;
  std::vector<std::string> log_;
};

TEST_F(ZelkoRequestHandlerTest, HooksRunInOrderAndAllOkDeliversOkLater) {
  handler_.AppendBeforeURLRequestHook(Logging("first"));
  handler_.AppendBeforeURLRequestHook(Logging("second"));
  handler_.AppendBeforeURLRequestHook(Logging("third"));
  GURL new_url;
  int entry = 0;
  EXPECT_EQ(RunBeforeURLRequest(MakeRecord("https://a.test/"), &new_url, &entry), net::OK);
  // Pending although all three hooks returned net::OK synchronously: this value says only that the
  // chain ran, and the outcome comes through the completion.
  EXPECT_EQ(entry, net::ERR_IO_PENDING);
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(new_url.is_empty());
}

TEST_F(ZelkoRequestHandlerTest, AnErrorStopsTheChain) {
  handler_.AppendBeforeURLRequestHook(Logging("first"));
  // A hook's own error code is delivered unchanged, whereas a blocked_by decision in the record
  // becomes net::ERR_BLOCKED_BY_CLIENT.
  handler_.AppendBeforeURLRequestHook(Logging("blocker", net::ERR_ACCESS_DENIED));
  handler_.AppendBeforeURLRequestHook(Logging("never"));
  GURL new_url;
  EXPECT_EQ(RunBeforeURLRequest(MakeRecord("https://a.test/"), &new_url),
            net::ERR_ACCESS_DENIED);
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "blocker"}));
}

// How the record's decisions fold into the before-URL-request result.
TEST_F(ZelkoRequestHandlerTest, ResultTable) {
  // Each row holds what a hook leaves in the record, then what the caller gets. A mock data URL
  // rescues only an ad block: with it kAdBlocked gives net::OK, while kOtherBlocked still gives
  // net::ERR_BLOCKED_BY_CLIENT. A redirect keeps the result at net::OK and is reported through
  // `new_url`.
  struct Case {
    BlockedBy blocked_by;
    std::string mock_data_url;
    std::string new_url_spec;
    int expected_result;
    std::string expected_new_url;
  } cases[] = {
      {BlockedBy::kNotBlocked, "", "", net::OK, ""},
      {BlockedBy::kAdBlocked, "", "", net::ERR_BLOCKED_BY_CLIENT, ""},
      {BlockedBy::kAdBlocked, "data:text/plain,", "", net::OK, ""},
      {BlockedBy::kOtherBlocked, "", "", net::ERR_BLOCKED_BY_CLIENT, ""},
      {BlockedBy::kOtherBlocked, "data:text/plain,", "", net::ERR_BLOCKED_BY_CLIENT, ""},
      {BlockedBy::kNotBlocked, "", "https://b.test/", net::OK, "https://b.test/"},
      // The request's own URL is no redirect.
      {BlockedBy::kNotBlocked, "", "https://a.test/", net::OK, ""},
  };
  for (const Case& c : cases) {
    // One handler per row, because hooks can only be appended: on a shared one the hooks of
    // earlier rows would run too.
    ZelkoRequestHandler handler;
    handler.AppendBeforeURLRequestHook(base::BindRepeating(
        [](const Case* c, const HookContinuation&, std::shared_ptr<ZelkoRequestInfo> ctx) -> int {
          ctx->blocked_by = c->blocked_by;
          ctx->mock_data_url = c->mock_data_url;
          ctx->new_url_spec = c->new_url_spec;
          return net::OK;
        },
        &c));
    GURL new_url;
    std::optional<int> delivered;
    ASSERT_EQ(handler.OnBeforeURLRequest(
                  MakeRecord("https://a.test/"),
                  base::BindOnce([](std::optional<int>* out, int r) { *out = r; }, &delivered),
                  &new_url),
              net::ERR_IO_PENDING);
    env_.RunUntilIdle();
    EXPECT_EQ(delivered, c.expected_result) << c.new_url_spec << " " << c.mock_data_url;
    // Where no redirect is expected this is still an empty, invalid GURL; the accessor reads its
    // text without requiring validity.
    EXPECT_EQ(new_url.possibly_invalid_spec(), c.expected_new_url);
  }
}

TEST_F(ZelkoRequestHandlerTest, AsynchronousHookResumesWithTheNextHook) {
  HookContinuation saved;
  handler_.AppendBeforeURLRequestHook(Logging("first"));
  handler_.AppendBeforeURLRequestHook(base::BindRepeating(
      [](std::vector<std::string>* log, HookContinuation* saved, const HookContinuation& next,
         std::shared_ptr<ZelkoRequestInfo> ctx) -> int {
        log->push_back("async");
        // Unlike an error returned by a hook, a block noted in the record does not end the chain:
        // "last" still runs after the resume.
        ctx->blocked_by = BlockedBy::kAdBlocked;
        *saved = next;
        return net::ERR_IO_PENDING;
      },
      &log_, &saved));
  handler_.AppendBeforeURLRequestHook(Logging("last"));
  GURL new_url;
  EXPECT_EQ(RunBeforeURLRequest(MakeRecord("https://a.test/"), &new_url), std::nullopt);
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "async"}));

  ASSERT_TRUE(handler_.IsRequestPendingForTesting(1));
  // The rest of the chain runs inside this call, so the log can be checked without spinning the
  // environment.
  saved.Run();
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "async", "last"}));
  // The request stops being pending once its chain has finished, before the posted completion has
  // had a chance to run.
  EXPECT_FALSE(handler_.IsRequestPendingForTesting(1));
}

TEST_F(ZelkoRequestHandlerTest, ContinuationAfterDestroyOrPendingErrorStops) {
  HookContinuation saved;
  handler_.AppendBeforeURLRequestHook(base::BindRepeating(
      [](HookContinuation* saved, const HookContinuation& next,
         std::shared_ptr<ZelkoRequestInfo>) -> int {
        *saved = next;
        return net::ERR_IO_PENDING;
      },
      &saved));
  handler_.AppendBeforeURLRequestHook(Logging("after"));

  // Destroyed meanwhile: nothing runs, nothing is delivered.
  auto gone = MakeRecord("https://a.test/", 1);
  GURL new_url;
  EXPECT_EQ(RunBeforeURLRequest(gone, &new_url), std::nullopt);
  // Forgets the request while its hook is still paused. The saved continuation outlives it, and
  // running it must not reach "after".
  handler_.OnURLRequestDestroyed(gone);
  saved.Run();
  env_.RunUntilIdle();
  EXPECT_TRUE(log_.empty());

  // A pending error ends the chain when it resumes, without further hooks.
  auto failing = MakeRecord("https://a.test/", 2);
  // Kept in the test and not in the helper, because this result arrives only after the resume
  // below.
  std::optional<int> delivered;
  handler_.OnBeforeURLRequest(
      failing, base::BindOnce([](std::optional<int>* out, int r) { *out = r; }, &delivered),
      &new_url);
  // Set while the chain is paused, as an asynchronous hook can do before it resumes. The error is
  // looked at before another hook runs, so "after" is not reached.
  failing->pending_error = net::ERR_UNSAFE_REDIRECT;
  saved.Run();
  env_.RunUntilIdle();
  EXPECT_EQ(delivered, net::ERR_UNSAFE_REDIRECT);
  EXPECT_TRUE(log_.empty());

  // A second resume of a finished chain delivers nothing more.
  delivered.reset();
  // The second pause overwrote `saved`, so this resumes request 2 again. Its completion is a once
  // callback that the first delivery has used up.
  saved.Run();
  env_.RunUntilIdle();
  EXPECT_EQ(delivered, std::nullopt);
}

TEST_F(ZelkoRequestHandlerTest, ContinuationOutlivingTheHandlerDoesNothing) {
  HookContinuation saved;
  auto handler = std::make_unique<ZelkoRequestHandler>();
  handler->AppendBeforeURLRequestHook(base::BindRepeating(
      [](HookContinuation* saved, const HookContinuation& next,
         std::shared_ptr<ZelkoRequestInfo>) -> int {
        *saved = next;
        return net::ERR_IO_PENDING;
      },
      &saved));
  GURL new_url;
  handler->OnBeforeURLRequest(MakeRecord("https://a.test/"), base::BindOnce([](int) {
                                FAIL() << "no completion after the handler is gone";
                              }),
                              &new_url);
  // Destroys the waiting completion unrun, together with the handler. The test still holds the
  // continuation, so running it next must not touch the dead handler.
  handler.reset();
  saved.Run();
  env_.RunUntilIdle();
}

TEST_F(ZelkoRequestHandlerTest, InternalSchemesSkipTheRequestChainsOnly) {
  handler_.AppendBeforeURLRequestHook(Logging("url"));
  handler_.AppendBeforeStartTransactionHook(base::BindRepeating(
      [](std::vector<std::string>* log, net::HttpRequestHeaders*, const HookContinuation&,
         std::shared_ptr<ZelkoRequestInfo>) -> int {
        log->push_back("headers");
        return net::OK;
      },
      &log_));
  handler_.AppendHeadersReceivedHook(base::BindRepeating(
      [](std::vector<std::string>* log, const net::HttpResponseHeaders*,
         scoped_refptr<net::HttpResponseHeaders>*, GURL*, const HookContinuation&,
         std::shared_ptr<ZelkoRequestInfo>) -> int {
        log->push_back("response");
        return net::OK;
      },
      &log_));
  // Both addresses skip the two request chains but still go through the response chain. The log is
  // cleared for each because the hooks stay attached.
  for (const char* url : {"redoze-extension://abc/page.html", "redoze://settings/"}) {
    log_.clear();
    auto ctx = MakeRecord(url);
    GURL new_url;
    net::HttpRequestHeaders headers;
    // net::OK from the entry point is the only sign of a skipped chain; a caller that waited for
    // the completion would wait forever.
    auto ignored = base::BindOnce([](int) { FAIL() << "skipped chains never complete"; });
    EXPECT_EQ(handler_.OnBeforeURLRequest(ctx, std::move(ignored), &new_url), net::OK);
    EXPECT_EQ(handler_.OnBeforeStartTransaction(
                  ctx, base::BindOnce([](int) { FAIL(); }), &headers),
              net::OK);
    auto response = base::MakeRefCounted<net::HttpResponseHeaders>("HTTP/1.1 200 OK\r\n\r\n");
    scoped_refptr<net::HttpResponseHeaders> override_headers;
    GURL redirect;
    std::optional<int> delivered;
    EXPECT_EQ(handler_.OnHeadersReceived(
                  ctx, base::BindOnce([](std::optional<int>* o, int r) { *o = r; }, &delivered),
                  response.get(), &override_headers, &redirect),
              net::ERR_IO_PENDING);
    env_.RunUntilIdle();
    EXPECT_EQ(delivered, net::OK);
    EXPECT_EQ(log_, (std::vector<std::string>{"response"}));
  }
}

TEST_F(ZelkoRequestHandlerTest, EmptyResponseChainStillRunsForRedozePages) {
  auto response = base::MakeRefCounted<net::HttpResponseHeaders>("HTTP/1.1 200 OK\r\n\r\n");
  scoped_refptr<net::HttpResponseHeaders> override_headers;
  GURL redirect;
  EXPECT_EQ(handler_.OnHeadersReceived(MakeRecord("https://a.test/"),
                                       base::BindOnce([](int) { FAIL(); }), response.get(),
                                       &override_headers, &redirect),
            net::OK);
  std::optional<int> delivered;
  EXPECT_EQ(handler_.OnHeadersReceived(
                MakeRecord("redoze://newtab/"),
                base::BindOnce([](std::optional<int>* o, int r) { *o = r; }, &delivered),
                response.get(), &override_headers, &redirect),
            net::ERR_IO_PENDING);
  env_.RunUntilIdle();
  EXPECT_EQ(delivered, net::OK);
}

TEST_F(ZelkoRequestHandlerTest, StartTransactionHooksSeeTheCallersHeaders) {
  handler_.AppendBeforeStartTransactionHook(base::BindRepeating(
      [](net::HttpRequestHeaders* headers, const HookContinuation&,
         std::shared_ptr<ZelkoRequestInfo> ctx) -> int {
        // The caller's pointer is in the record before the hooks run, so the argument and
        // ctx->headers are one object and a header set through either reaches the caller.
        EXPECT_EQ(headers, ctx->headers);
        headers->SetHeader("X-Hook", "1");
        ctx->set_headers.insert("X-Hook");
        return net::OK;
      }));
  net::HttpRequestHeaders headers;
  auto ctx = MakeRecord("https://a.test/");
  std::optional<int> delivered;
  EXPECT_EQ(handler_.OnBeforeStartTransaction(
                ctx, base::BindOnce([](std::optional<int>* o, int r) { *o = r; }, &delivered),
                &headers),
            net::ERR_IO_PENDING);
  env_.RunUntilIdle();
  EXPECT_EQ(delivered, net::OK);
  EXPECT_EQ(headers.GetHeader("X-Hook"), "1");
  EXPECT_EQ(ctx->stage, RequestStage::kBeforeStartTransaction);
}

TEST_F(ZelkoRequestHandlerTest, CrossSiteResponsesLoseTrackableSecurityHeaders) {
  const char kRaw[] =
      "HTTP/1.1 200 OK\r\nStrict-Transport-Security: max-age=1\r\nExpect-CT: x\r\n"
      "Public-Key-Pins: p\r\nPublic-Key-Pins-Report-Only: q\r\nX-Keep: 1\r\n\r\n";
  // Stripping needs a known tab and a request to another site. Sites are compared by registrable
  // domain, so cdn.site.test belongs to site.test, and an empty tab origin strips nothing.
  struct Case {
    const char* request_url;
    const char* tab_origin;
    bool stripped;
  } cases[] = {
      {"https://tracker.test/pixel", "https://site.test/", true},
      {"https://cdn.site.test/a.js", "https://site.test/", false},
      {"https://tracker.test/pixel", "", false},
  };
  for (const Case& c : cases) {
    auto ctx = MakeRecord(c.request_url);
    ctx->tab_origin = GURL(c.tab_origin);
    auto response = base::MakeRefCounted<net::HttpResponseHeaders>(kRaw);
    scoped_refptr<net::HttpResponseHeaders> override_headers;
    GURL redirect;
    // No hook is attached and the environment is not spun: the entry point itself writes the
    // override, even when it then skips the chain.
    handler_.OnHeadersReceived(ctx, base::BindOnce([](int) {}), response.get(),
                               &override_headers, &redirect);
    // Asserted rather than expected, since the override is dereferenced below when stripping is
    // due.
    ASSERT_EQ(override_headers != nullptr, c.stripped) << c.request_url << c.tab_origin;
    EXPECT_TRUE(response->HasHeader("Strict-Transport-Security"));
    if (c.stripped) {
      for (const char* name : {"Strict-Transport-Security", "Expect-CT", "Public-Key-Pins",
                               "Public-Key-Pins-Report-Only"}) {
        EXPECT_FALSE(override_headers->HasHeader(name)) << name;
      }
      EXPECT_TRUE(override_headers->HasHeader("X-Keep"));
    }
  }
}

}  // namespace
}  // namespace zelko

namespace zelko {
namespace {

TEST(ZelkoRequestHandlerChainsTest, ChainOrderAndGates) {
  using Names = std::vector<std::string>;
  // The rows spell out whole chains, so a hook added, moved or gated in BuildHookChains needs a
  // change here too. Localhost access is the one gate that is off by default, which is why the
  // second row enables nothing else: it puts "LocalhostAccess" between
  // "DecentralizedDnsPreRedirectWork" and "Ipfs".
  struct {
    const char* what;
    std::vector<base::FeatureRef> enabled;
    std::vector<base::FeatureRef> disabled;
    Names before_url_request;
    Names before_start_transaction;
    Names headers_received;
  } cases[] = {
      {"defaults",
       {},
       {},
       {"ReferrerAndQueryFilter", "AdBlockPreCheck", "StaticRedirect",
        "DecentralizedDnsPreRedirectWork", "Ipfs"},
       {"CapReferrer", "GlobalPrivacyControl", "ServicesKey", "ReduceLanguage"},
       {"AdBlockCspWork"}},
      {"every gate on",
       {kZelkoLocalhostAccessPermission},
       {},
       {"ReferrerAndQueryFilter", "AdBlockPreCheck", "StaticRedirect",
        "DecentralizedDnsPreRedirectWork", "LocalhostAccess", "Ipfs"},
       {"CapReferrer", "GlobalPrivacyControl", "ServicesKey", "ReduceLanguage"},
       {"AdBlockCspWork"}},
      {"every gate off",
       {},
       {kIpfs, kZelkoGlobalPrivacyControl, kZelkoReduceLanguage, kZelkoAdblockCspRules},
       {"ReferrerAndQueryFilter", "AdBlockPreCheck", "StaticRedirect",
        "DecentralizedDnsPreRedirectWork"},
       {"CapReferrer", "ServicesKey"},
       {}},
  };
  for (const auto& c : cases) {
    base::test::TaskEnvironment env;
    base::test::ScopedFeatureList features;
    // Must precede BuildHookChains, which reads the features once; a later change would neither
    // add nor remove hooks.
    features.InitWithFeatures(c.enabled, c.disabled);
    ZelkoRequestHandler handler;
    handler.BuildHookChains();
    EXPECT_EQ(handler.HookNamesForTesting(RequestStage::kBeforeURLRequest), c.before_url_request)
        << c.what;
    EXPECT_EQ(handler.HookNamesForTesting(RequestStage::kBeforeStartTransaction),
              c.before_start_transaction)
        << c.what;
    EXPECT_EQ(handler.HookNamesForTesting(RequestStage::kHeadersReceived), c.headers_received)
        << c.what;
  }
}

}  // namespace
}  // namespace zelko
