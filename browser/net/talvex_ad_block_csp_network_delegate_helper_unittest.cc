/*
 * Runs the headers-received hook against a real AdBlockService loaded with one $csp rule for
 * csp.test. The fixture's Run builds the request record, calls the hook, drains the task
 * environment and hands back the replacement headers. A separate test destroys the service between
 * the hook's return and its queued check.
 */
#include "browser/net/talvex_ad_block_csp_network_delegate_helper.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"

namespace zelko {
namespace {

// Supplies only the service, since the CSP hook asks for nothing else; the other overrides are
// inert. The service is not owned and must outlive the delegate's use.
class Delegate : public AdBlockHookDelegate {
 public:
  explicit Delegate(talvex_shields::AdBlockService* service) : service_(service) {}
  talvex_shields::AdBlockService* GetAdBlockService() override { return service_; }
  CnameResolver* GetCnameResolver(const ZelkoRequestInfo&) override { return nullptr; }
  bool MayUncloak(const ZelkoRequestInfo&) override { return false; }
  void ReportBlockedResource(const GURL&, int) override {}

 private:
  talvex_shields::AdBlockService* service_;
};

class AdBlockCspHookTest : public testing::Test {
 protected:
  AdBlockCspHookTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})),
        delegate_(&service_) {
    sources_.ad_block = &delegate_;
    service_.SetFilterListText(talvex_shields::EngineRole::kDefault,
                               "||csp.test^$csp=script-src 'none'\n");
    // Lets the filter list finish loading, so that the rule is in force before a test starts.
    env_.RunUntilIdle();
  }

  // Runs the hook; returns the replacement headers (null when none).
  scoped_refptr<net::HttpResponseHeaders> Run(const char* url, const char* raw,
                                              int resource_type = 0, bool shields_up = true,
                                              int* entry = nullptr) {
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    ctx->request_url = GURL(url);
    ctx->resource_type = resource_type;
    ctx->shields_up = shields_up;
    ctx->sources = &sources_;
    auto network = base::MakeRefCounted<net::HttpResponseHeaders>(raw);
    scoped_refptr<net::HttpResponseHeaders> replacement;
    GURL redirect;
    int continuations = 0;
    int result = OnHeadersReceived_AdBlockCspWork(
        network.get(), &replacement, &redirect,
        base::BindRepeating([](int* count) { ++*count; }, &continuations), ctx);
    env_.RunUntilIdle();
    if (entry) *entry = result;
    // The two ways to finish exclude each other: a pending result promises exactly one
    // continuation, and a synchronous one must not run it at all.
    EXPECT_EQ(continuations, result == net::ERR_IO_PENDING ? 1 : 0);
    EXPECT_TRUE(redirect.is_empty());
    return replacement;
  }

  // Comes first because the service's task runner is created in the thread pool this environment
  // provides.
  base::test::TaskEnvironment env_;
  talvex_shields::AdBlockService service_;
  Delegate delegate_;
  RequestContextSources sources_;
};

// The browser going with a response's check queued: the check holds the
// service's checker, answers from the engines that are still there, and the
// response goes on.
TEST(AdBlockCspHookShutdownTest, ACheckQueuedWhenTheServiceGoesStillAnswers) {
  // In QUEUED mode pool tasks wait until the environment is run, which keeps the check pending
  // while the service is destroyed.
  base::test::TaskEnvironment env(base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
  auto service = std::make_unique<talvex_shields::AdBlockService>(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  service->SetFilterListText(talvex_shields::EngineRole::kDefault,
                             "||csp.test^$csp=script-src 'none'\n");
  // The rule must be loaded before the hook runs; otherwise the check would find no directives,
  // whatever happened to the service.
  env.RunUntilIdle();
  Delegate delegate(service.get());
  RequestContextSources sources;
  sources.ad_block = &delegate;
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->request_url = GURL("https://csp.test/");
  ctx->resource_type = 0;
  ctx->sources = &sources;
  auto network = base::MakeRefCounted<net::HttpResponseHeaders>(
      "HTTP/1.1 200 OK\r\nContent-Security-Policy: img-src *\r\n\r\n");
  scoped_refptr<net::HttpResponseHeaders> replacement;
  GURL redirect;
  int continuations = 0;
  ASSERT_EQ(OnHeadersReceived_AdBlockCspWork(
                network.get(), &replacement, &redirect,
                base::BindRepeating([](int* count) { ++*count; }, &continuations), ctx),
            net::ERR_IO_PENDING);
  // The check has been posted but has not run. It must now manage with the checker and record
  // bound into the task.
  service.reset();
  env.RunUntilIdle();
  EXPECT_EQ(continuations, 1);
  ASSERT_TRUE(replacement);
  // Both parts are needed: the page's policy shows that the removed header was put back, and the
  // list's directive that the engine still answered.
  EXPECT_EQ(replacement->GetNormalizedHeader("Content-Security-Policy"),
            "img-src *, script-src 'none'");
}

// Two policy lines from the page and one list directive must end as a single line, with the page's
// values first and in their order. X-Other shows that unrelated headers survive the copy.
TEST_F(AdBlockCspHookTest, PagePolicyAndListDirectivesBecomeOneHeader) {
  auto headers = Run("https://csp.test/",
                     "HTTP/1.1 200 OK\r\nContent-Security-Policy: default-src 'self'\r\n"
                     "Content-Security-Policy: img-src *\r\nX-Other: 1\r\n\r\n");
  ASSERT_TRUE(headers);
  size_t iter = 0;
  int lines = 0;
  std::string name, value;
  while (headers->EnumerateHeaderLines(&iter, &name, &value)) {
    // Counts lines, because GetNormalizedHeader would join several into one value and hide a
    // duplicate.
    lines += name == "Content-Security-Policy";
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(headers->GetNormalizedHeader("Content-Security-Policy"),
            "default-src 'self', img-src *, script-src 'none'");
  EXPECT_TRUE(headers->HasHeader("X-Other"));
}

// A script (type 3) and a page with shields down each fail one precondition. The hook then returns
// net::OK before making a copy, so the replacement stays null.
TEST_F(AdBlockCspHookTest, NotApplicableResponsesStayUntouched) {
  const char kRaw[] = "HTTP/1.1 200 OK\r\nContent-Security-Policy: a\r\n\r\n";
  int entry = 0;
  EXPECT_FALSE(Run("https://csp.test/a.js", kRaw, 3, true, &entry));
  EXPECT_EQ(entry, net::OK);
  EXPECT_FALSE(Run("https://csp.test/", kRaw, 0, false, &entry));
  EXPECT_EQ(entry, net::OK);
}

// The hook copies the headers before it knows whether there is any policy, so a replacement exists
// here too. With nothing to add it must equal the input, and no empty policy header may appear.
// Type 1 also covers subframes.
TEST_F(AdBlockCspHookTest, NoPolicyAnywhereCopiesTheHeaders) {
  const char kRaw[] = "HTTP/1.1 200 OK\r\nX-Other: 1\r\n\r\n";
  auto headers = Run("https://plain.test/", kRaw, 1);
  ASSERT_TRUE(headers);
  EXPECT_EQ(headers->ToString(), base::MakeRefCounted<net::HttpResponseHeaders>(kRaw)->ToString());
}

}  // namespace
}  // namespace zelko
