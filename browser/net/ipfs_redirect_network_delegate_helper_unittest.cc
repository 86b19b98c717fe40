/*
 * Exercises three layers of name and IPFS handling. IpfsHookTest calls the IPFS hook directly on
 * hand-built request records, and IpfsRequestSupportTest checks content-hash decoding on its own.
 * DecentralizedNameTest runs the name hook inside a real ZelkoRequestHandler, with a fake resolver
 * that keeps its callbacks until the test runs them. That lets a test look at the chain while it
 * is waiting, answer late, or destroy the request first.
 */
#include "browser/net/ipfs_redirect_network_delegate_helper.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "browser/net/decentralized_dns_network_delegate_helper.h"
#include "browser/net/ipfs_request_support.h"
#include "browser/net/zelko_net_errors.h"
#include "browser/net/zelko_request_handler.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/prefs/testing_pref_service.h"
#include "content/public/browser/browser_context.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"

namespace zelko {
namespace {

// Stands in for a profile; the IPFS hook only checks that the pointer is not null.
class FakeContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// Starts each test with IPFS allowed, so a case has to change only the one setting it is about.
class IpfsHookTest : public testing::Test {
 public:
  IpfsHookTest() {
    // 2 is IpfsResolveMethod::kLocal, which is neither "ask" (0) nor "disabled" (3), so the hook
    // gets as far as translation.
    prefs_.registry()->RegisterIntegerPref(kIpfsResolveMethodPref, 2);
    prefs_.registry()->RegisterStringPref(kIpfsPublicGatewayPref, "https://gateway.test/");
    sources_.prefs = &prefs_;
    sources_.ipfs_gateway_url = GURL("http://localhost:48080/");
  }

  // Fills in by hand the fields the hook reads. The record points at the fixture's sources_, so
  // later changes there remain visible to it, while the gateway URL is copied at this moment.
  std::shared_ptr<ZelkoRequestInfo> Record(const char* url, int resource_type,
                                           const char* initiator = "") {
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    ctx->request_url = GURL(url);
    ctx->initiator_url = GURL(initiator);
    ctx->resource_type = resource_type;
    ctx->browser_context = &context_;
    ctx->ipfs_gateway_url = sources_.ipfs_gateway_url;
    ctx->sources = &sources_;
    return ctx;
  }

  FakeContext context_;
  TestingPrefServiceSimple prefs_;
  RequestContextSources sources_;
};

// Each row trips one refusal and leaves the other conditions in order. The same settings are then
// tried on a main frame, which gets the row's error, and on an image, which gets net::OK and is
// stopped through blocked_by alone.
TEST_F(IpfsHookTest, RefusalsFailMainFramesAndBlockSubresources) {
  struct {
    const char* what;
    bool tor;
    int kind;
    int resolve_method;
    int main_frame_error;
  } cases[] = {
      {"tor window", true, 0, 2, kErrIncognitoIpfsNotAllowed},
      {"special profile", false, 1, 2, kErrIncognitoIpfsNotAllowed},
      {"switched off", false, 0, 3, kErrIpfsDisabled},
      {"not chosen yet", false, 0, 0, kErrIpfsResolveMethodNotSelected},
  };
  for (const auto& c : cases) {
    sources_.is_tor = c.tor;
    sources_.profile_kind = c.kind;
    prefs_.SetInteger(kIpfsResolveMethodPref, c.resolve_method);
    auto main_frame = Record("ipfs://bafyabc/index.html", 0);
    EXPECT_EQ(OnBeforeURLRequest_Ipfs(HookContinuation(), main_frame), c.main_frame_error)
        << c.what;
    EXPECT_EQ(main_frame->blocked_by, BlockedBy::kOtherBlocked) << c.what;
    // Any type other than 0 counts as a subresource for the hook.
    auto image = Record("ipfs://bafyabc/cat.png", 6, "https://site.test/");
    EXPECT_EQ(OnBeforeURLRequest_Ipfs(HookContinuation(), image), net::OK) << c.what;
    EXPECT_EQ(image->blocked_by, BlockedBy::kOtherBlocked) << c.what;
    EXPECT_TRUE(image->new_url_spec.empty()) << c.what;
  }
}

// Covers URLs that get past the refusals. In the first row the host becomes the first segment
// after /ipfs/, and path, query and fragment follow unchanged. In the third, target and initiator
// are both local gateway URLs, so the image is redirected; in the fourth the initiator is a public
// site, so the same image is blocked.
TEST_F(IpfsHookTest, GatewayTranslation) {
  struct {
    const char* url;
    int resource_type;
    const char* initiator;
    const char* expected;  // Empty: blocked.
  } cases[] = {
      {"ipfs://bafyabc/wiki/a?x=1#f", 0, "", "http://localhost:48080/ipfs/bafyabc/wiki/a?x=1#f"},
      {"ipns://docs.site.test/", 0, "", "http://localhost:48080/ipns/docs.site.test/"},
      // Local gateway pages may load from the local gateway.
      {"ipfs://bafyabc/cat.png", 6, "http://bafyother.ipfs.localhost:48080/",
       "http://localhost:48080/ipfs/bafyabc/cat.png"},
      // Public pages may not.
      {"ipfs://bafyabc/cat.png", 6, "https://site.test/", ""},
      // Not a CID.
      {"ipfs://not_a-cid/", 0, "", ""},
  };
  for (const auto& c : cases) {
    auto ctx = Record(c.url, c.resource_type, c.initiator);
    EXPECT_EQ(OnBeforeURLRequest_Ipfs(HookContinuation(), ctx), net::OK) << c.url;
    // A blocked request must leave new_url_spec empty, so one column describes both outcomes.
    EXPECT_EQ(ctx->new_url_spec, c.expected) << c.url;
    EXPECT_EQ(ctx->blocked_by,
              *c.expected ? BlockedBy::kNotBlocked : BlockedBy::kOtherBlocked)
        << c.url;
  }

  // Other schemes pass untouched; without a profile IPFS requests are blocked.
  auto page = Record("https://site.test/", 0);
  EXPECT_EQ(OnBeforeURLRequest_Ipfs(HookContinuation(), page), net::OK);
  EXPECT_EQ(page->blocked_by, BlockedBy::kNotBlocked);
  EXPECT_TRUE(page->new_url_spec.empty());
  // Even a main frame gets net::OK here rather than an error code: the missing-profile check comes
  // before the refusals and reports through blocked_by.
  auto no_profile = Record("ipfs://bafyabc/", 0);
  no_profile->browser_context = nullptr;
  EXPECT_EQ(OnBeforeURLRequest_Ipfs(HookContinuation(), no_profile), net::OK);
  EXPECT_EQ(no_profile->blocked_by, BlockedBy::kOtherBlocked);
}

// The v0 bytes go straight from the namespace to the hash, while v1 has 01 70 in between. Both
// must give the same URL, so the older form has to be brought up to version 1 before it is
// encoded.
TEST(IpfsRequestSupportTest, ContentHashes) {
  std::vector<uint8_t> v0 = {0xe3, 0x01, 0x12, 0x20};
  for (int i = 0; i < 32; ++i) v0.push_back(static_cast<uint8_t>(i));
  // The same content named by a version-1 CID.
  std::vector<uint8_t> v1 = {0xe3, 0x01, 0x01, 0x70, 0x12, 0x20};
  for (int i = 0; i < 32; ++i) v1.push_back(static_cast<uint8_t>(i));
  const IpfsRequestSupport& ipfs = IpfsRequestSupport::Default();
  const GURL from_v0 = ipfs.ContentHashToIpfsUrl(v0);
  ASSERT_TRUE(from_v0.is_valid());
  EXPECT_EQ(from_v0.scheme(), "ipfs");
  // Multibase "b" and base32 of 01 70 12 20 00 01 02 ...
  EXPECT_EQ(from_v0.host(), "bafybeiaaaebagbafaydqqcikbmga2dqpcaireeyuculbogazdinryhi6d4");
  EXPECT_EQ(from_v0, ipfs.ContentHashToIpfsUrl(v1));

  std::vector<uint8_t> ipns = v1;
  // Changing the first namespace byte alone turns the same content into an ipns URL.
  ipns[0] = 0xe5;
  EXPECT_EQ(ipfs.ContentHashToIpfsUrl(ipns).scheme(), "ipns");
  // Swarm namespace, truncated varint, empty.
  EXPECT_FALSE(ipfs.ContentHashToIpfsUrl(std::vector<uint8_t>{0xe4, 0x01, 0x01}).is_valid());
  // The high bit of 0xe3 announces another varint byte, and none follows.
  EXPECT_FALSE(ipfs.ContentHashToIpfsUrl(std::vector<uint8_t>{0xe3}).is_valid());
  EXPECT_FALSE(ipfs.ContentHashToIpfsUrl(std::vector<uint8_t>{}).is_valid());
}

// A wallet that answers when told to.
class FakeResolver : public DecentralizedNameResolver {
 public:
  bool IsWalletAllowed() override { return allowed; }
  void ResolveUnstoppableDomain(const std::string& host, UrlCallback callback) override {
    // The prefix records which service was asked, so tests can check the routing as well as the
    // host.
    asked.push_back("ud:" + host);
    url_callback = std::move(callback);
  }
  void GetEnsContentHash(const std::string& host, ContentHashCallback callback) override {
    asked.push_back("ens:" + host);
    hash_callback = std::move(callback);
  }
  void ResolveSnsHost(const std::string& host, UrlCallback callback) override {
    asked.push_back("sns:" + host);
    url_callback = std::move(callback);
  }

  bool allowed = true;
  std::vector<std::string> asked;
  // Shared by Unstoppable Domains and SNS lookups: a new question replaces a callback that has not
  // been run.
  UrlCallback url_callback;
  ContentHashCallback hash_callback;
};

// Builds a chain with the name hook as its first step and all three name services enabled. Tests
// change sources_, preferences or the resolver before calling Start.
class DecentralizedNameTest : public testing::Test {
 public:
  DecentralizedNameTest() {
    for (const char* pref :
         {kUnstoppableDomainsResolveMethodPref, kEnsResolveMethodPref, kSnsResolveMethodPref}) {
      local_state_.registry()->RegisterIntegerPref(pref, kResolveMethodEnabled);
    }
    sources_.local_state = &local_state_;
    sources_.name_resolver = &resolver_;
    handler_.AppendBeforeURLRequestHook(
        base::BindRepeating(&OnBeforeURLRequest_DecentralizedDnsPreRedirectWork));
  }

  // Runs the chain; answers nothing yet.
  std::shared_ptr<ZelkoRequestInfo> Start(const char* url, std::optional<int>* result,
                                          GURL* new_url) {
    network::ResourceRequest request;
    request.url = GURL(url);
    // Each request gets a fresh id, so a test can start several on one handler.
    auto ctx = ZelkoRequestInfo::FromRequest(request, 0, ++id_, &context_, nullptr, sources_);
    // The completion writes through the caller's pointer, so result and new_url must outlive the
    // request.
    handler_.OnBeforeURLRequest(
        ctx, base::BindOnce([](std::optional<int>* out, int r) { *out = r; }, result), new_url);
    // Lets posted work finish: on return result is set, unless the chain is waiting for the
    // resolver.
    env_.RunUntilIdle();
    return ctx;
  }

  // Declared first, so it exists before the other members and is destroyed after them.
  base::test::TaskEnvironment env_;
  FakeContext context_;
  TestingPrefServiceSimple local_state_;
  FakeResolver resolver_;
  RequestContextSources sources_;
  ZelkoRequestHandler handler_;
  uint64_t id_ = 0;
};

TEST_F(DecentralizedNameTest, ResolvedNamesRedirect) {
  std::optional<int> result;
  GURL new_url;
  Start("https://brad.crypto/page", &result, &new_url);
  // Only the host is sent to the resolver; the path /page is left out.
  EXPECT_EQ(resolver_.asked, std::vector<std::string>{"ud:brad.crypto"});
  EXPECT_FALSE(result) << "the chain waits for the wallet";
  std::move(resolver_.url_callback).Run(GURL("https://resolved.test/x"), 0, "");
  env_.RunUntilIdle();
  EXPECT_EQ(result, net::OK);
  EXPECT_EQ(new_url, GURL("https://resolved.test/x"));

  // A failed resolution leaves the request alone.
  result.reset();
  // Cleared like result, since values left from the first request would hide a wrong outcome in
  // the second.
  new_url = GURL();
  Start("https://name.sol/", &result, &new_url);
  // The URL is valid on purpose: the non-zero error alone must keep it from being followed.
  std::move(resolver_.url_callback).Run(GURL("https://resolved.test/y"), 5, "failed");
  env_.RunUntilIdle();
  EXPECT_EQ(result, net::OK);
  EXPECT_TRUE(new_url.is_empty());
}

// Turning off one service must not send its names to another: brad.crypto goes to nobody and
// finishes at once, while vitalik.eth still reaches ENS.
TEST_F(DecentralizedNameTest, MethodsAndSuffixesDecideWhatIsAsked) {
  local_state_.SetInteger(kUnstoppableDomainsResolveMethodPref, 1);
  std::optional<int> result;
  GURL new_url;
  // Not sent to Unstoppable Domains now; no other suffix fits: unchanged.
  Start("https://brad.crypto/", &result, &new_url);
  EXPECT_TRUE(resolver_.asked.empty());
  EXPECT_EQ(result, net::OK);
  result.reset();
  Start("https://vitalik.eth/", &result, &new_url);
  EXPECT_EQ(resolver_.asked, std::vector<std::string>{"ens:vitalik.eth"});
  std::vector<uint8_t> hash = {0xe3, 0x01, 0x01, 0x70, 0x12, 0x20};
  // Six leading bytes plus 32 hash bytes, each 7, make the full length of 38.
  hash.resize(38, 7);
  std::move(resolver_.hash_callback).Run(hash, false, 0, "");
  env_.RunUntilIdle();
  EXPECT_EQ(result, net::OK);
  EXPECT_EQ(new_url.scheme(), "ipfs");
}

// The second callback argument, true, says that the name needs an offchain lookup. The chain must
// then end with the ENS error instead of continuing, which the counting hook behind it would
// reveal.
TEST_F(DecentralizedNameTest, OffchainConsentEndsTheChain) {
  int later_hooks = 0;
  handler_.AppendBeforeURLRequestHook(base::BindRepeating(
      [](int* count, const HookContinuation&, std::shared_ptr<ZelkoRequestInfo>) {
        ++*count;
        return static_cast<int>(net::OK);
      },
      &later_hooks));
  std::optional<int> result;
  GURL new_url;
  Start("https://offchain.eth/", &result, &new_url);
  std::move(resolver_.hash_callback).Run({}, true, 0, "");
  env_.RunUntilIdle();
  EXPECT_EQ(result, decentralized_dns::ERR_ENS_OFFCHAIN_LOOKUP_NOT_SELECTED);
  EXPECT_EQ(later_hooks, 0);
}

TEST_F(DecentralizedNameTest, NothingWithoutTheWalletOrInPrivateWindows) {
  for (int variant = 0; variant < 3; ++variant) {
    // Each pass breaks one condition and restores the others: 0 is a private window, 1 a wallet
    // that is not allowed, 2 missing local state. The request must finish with net::OK without
    // asking the resolver.
    sources_.off_the_record = variant == 0;
    resolver_.allowed = variant != 1;
    sources_.local_state = variant == 2 ? nullptr : &local_state_;
    std::optional<int> result;
    GURL new_url;
    Start("https://brad.crypto/", &result, &new_url);
    EXPECT_TRUE(resolver_.asked.empty()) << variant;
    EXPECT_EQ(result, net::OK) << variant;
  }
}

TEST_F(DecentralizedNameTest, AnswerAfterTheRequestIsGoneDoesNothing) {
  std::optional<int> result;
  GURL new_url;
  auto ctx = Start("https://brad.crypto/", &result, &new_url);
  // Destroying the request while the resolver still holds the callback is the case under test. The
  // late answer must neither run the completion nor write to new_url, whose owner may no longer
  // exist in real use.
  handler_.OnURLRequestDestroyed(ctx);
  std::move(resolver_.url_callback).Run(GURL("https://resolved.test/"), 0, "");
  env_.RunUntilIdle();
  EXPECT_FALSE(result);
  EXPECT_TRUE(new_url.is_empty());
}

}  // namespace
}  // namespace zelko
