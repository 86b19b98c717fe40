// Decentralised names in navigation, end to end: the real browser process,
// content browser client, profile and its JSON-RPC service, with a loopback
// node standing in for Ethereum mainnet. A name of an enabled service is
// resolved by the request hook through the wallet; one that needs an
// off-chain lookup ends on the consent page; a lookup that does not answer
// is given up within the bound.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/decentralized_dns/wallet_name_resolver.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "components/decentralized_dns/content/decentralized_dns_interstitial_pages.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_wallet/browser/eth_abi_encoder.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/sns_fixture_node.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

using talvex_wallet::ToHex;

// The resolvers of the node: one that answers content hashes directly, one
// that serves its names off chain.
constexpr char kResolver[] = "00000000000000000000000000000000000000000000000000000000000000e1";
// ServeChain recognises this resolver by the final e2 of its address and writes the same byte into
// the lookup it reverts with, so the three places must change together.
constexpr char kOffchainResolver[] =
    "00000000000000000000000000000000000000000000000000000000000000e2";
// The redirect tests expect this hash to turn into a URL with the ipfs scheme.
constexpr char kContentHash[] = "e30101701220abababababababababababababababababababababababababababababababab";

// Left-pads hex digits with zeros to one 32-byte ABI word: "1" becomes 63 zeros and a 1. The input
// must have at most 64 digits, since the subtraction is unsigned and would wrap around.
std::string Word(std::string_view digits) {
  return std::string(64 - digits.size(), '0') + std::string(digits);
}

// The result is pasted in unescaped, so it must not contain quotes or backslashes; the callers
// pass hex strings.
std::string Reply(const std::string& result) {
  return R"({"jsonrpc":"2.0","id":1,"result":")" + result + "\"}";
}

// A node that knows three names: "talvex.eth" (content hash), "consent.eth"
// (off chain) and "stall.eth" (its registry call never answers in time).
std::unique_ptr<net::test_server::HttpResponse> ServeChain(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  // The two pointers below point into this value, so it has to stay alive until the reply is
  // built. A body that does not parse leaves both null.
  std::optional<base::Value> body = base::JSONReader::Read(request.content);
  const std::string* to = nullptr;
  const std::string* data = nullptr;
  if (body && body->is_dict()) {
    if (const base::Value::List* params = body->GetDict().FindList("params");
        params && !params->empty() && (*params)[0].is_dict()) {
      to = (*params)[0].GetDict().FindString("to");
      data = (*params)[0].GetDict().FindString("data");
    }
  }
  // Ten characters are "0x" and the eight digits of a 4-byte selector. Anything shorter, or
  // without a call object as first parameter, gets an empty result instead of an error.
  if (!to || !data || data->size() < 10) {
    response->set_content(Reply("0x"));
    return response;
  }
  const std::string selector = data->substr(0, 10);
  // For calls whose only argument is a name hash, the rest of the data is that hash in lower-case
  // hex without a prefix, the form node_of produces. An upper-case digit on either side would make
  // the comparison fail.
  const std::string node = data->substr(10);
  auto node_of = [](const char* name) {
    return talvex_wallet::HexEncodeLower(talvex_wallet::Namehash(name));
  };
  if (selector == "0x0178b8bf") {
    // The sleep blocks the handler, so the reply is late, not absent. When it comes, it is the
    // zero resolver that an unknown name gets as well.
    if (node == node_of("stall.eth")) std::this_thread::sleep_for(std::chrono::seconds(2));
    const char* resolver = node == node_of("talvex.eth")    ? kResolver
                           : node == node_of("consent.eth") ? kOffchainResolver
                                                            : "0";
    response->set_content(Reply("0x" + Word(resolver)));
  } else if (selector == "0x01ffc9a7") {
    // Decided by the address asked, not by the name: only the off-chain resolver answers 1, and
    // talvex.eth's resolver answers 0.
    const bool wildcard = to->ends_with("e2");
    response->set_content(Reply("0x" + Word(wildcard ? "1" : "0")));
  } else if (selector == "0xbc1c58d1") {
    // The hash is wrapped as an ABI tuple with one dynamic bytes member, so the reply holds an
    // offset and a length before the hash itself.
    std::vector<uint8_t> encoded;
    talvex_wallet::TupleEncoder().AddBytes(*talvex_wallet::HexStringToBytes(kContentHash))
        .EncodeTo(encoded);
    response->set_content(Reply(ToHex(encoded)));
  } else if (selector == "0x9061b923") {
    // OffchainLookup(resolver, ["https://gw.example/{data}"], 0x, 0x12345678, 0x)
    std::vector<uint8_t> revert{0x55, 0x6f, 0x18, 0x30};
    // EncodeTo appends, so the four selector bytes already in the vector stay in front of the
    // encoded arguments.
    talvex_wallet::TupleEncoder()
        .AddFixedBytes(std::vector<uint8_t>(32, 0))
        .AddStringArray({"https://gw.example/{data}"})
        .AddBytes(std::vector<uint8_t>{})
        .AddFixedBytes(std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78})
        .AddBytes(std::vector<uint8_t>{})
        .EncodeTo(revert);
    // The first argument is the 32-byte word at bytes 4 to 35, added above as zeros. Index 4 + 31
    // = 35 is its last byte, which makes the address end in e2 like kOffchainResolver.
    revert[4 + 31] = 0xe2;  // the sender is the resolver
    // A revert travels as a JSON-RPC error with the encoded bytes in its data member, not as a
    // result, so Reply cannot be used here.
    response->set_content(R"({"jsonrpc":"2.0","id":1,"error":{"code":3,"message":"revert",)"
                          R"("data":")" + ToHex(revert) + "\"}}");
  } else {
    response->set_content(Reply("0x"));
  }
  return response;
}

// Keeps the outcome of the latest finished main-frame navigation of a tab, each one overwriting
// the last, and can end a run loop when loading stops. The loop is not owned: whoever sets it must
// clear it, or stop using the tab, before the loop goes away.
class Recorder : public content::WebContentsObserver {
 public:
  explicit Recorder(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    // Subframes and other frame trees finish navigations too and would overwrite the main page's
    // result.
    if (!handle->IsInPrimaryMainFrame()) return;
    redirect_chain = handle->GetRedirectChain();
    error = handle->GetNetErrorCode();
    error_page = handle->IsErrorPage();
  }
  void DidStopLoading() override {
    if (loop) loop->Quit();
  }
  std::vector<GURL> redirect_chain;
  int error = 0;
  bool error_page = false;
  base::RunLoop* loop = nullptr;
};

// Builds the browser process, clients, profile, fixture nodes and tab in the constructor, so a
// derived class can choose the lookup bound through it and still adjust the rest in SetUp. The
// destructor takes them down in an explicit order.
class DecentralizedDnsNavigationTest : public testing::Test {
 protected:
  // Lookups that answer get the production bound, so a loaded machine does
  // not give them up; the stalling test sets a short one.
  explicit DecentralizedDnsNavigationTest(
      base::TimeDelta lookup_bound = zelko::WalletNameResolver::kDefaultLookupBound) {
    // Must come before any resolver exists, because a WalletNameResolver reads the bound once,
    // when it is constructed.
    zelko::WalletNameResolver::SetLookupBoundForTesting(lookup_bound);
    // The command line is shared by the process and outlives a test, so only the first fixture to
    // run initializes it.
    if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ =
        std::make_unique<StartupData>(StartupData::CreateForUserDataDir(user_data_.GetPath()));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    base::test::TestFuture<void> built;
    // The engines report back through a callback; the set-up does not go on until it has run.
    process_->GetAdBlockService()->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // Keyed service factories have to be registered before the profile is created, or the profile
    // would be set up without them.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // The handler is registered before Start, and the port that GetURL puts into the endpoint is
    // known only after it.
    chain_.RegisterRequestHandler(base::BindRepeating(&ServeChain));
    EXPECT_TRUE(chain_.Start());
    talvex_wallet::JsonRpcService* service = zelko::GetJsonRpcServiceForContext(profile_.get());
    EXPECT_TRUE(service);
    service->SetEnsEndpointForTesting(chain_.GetURL("/mainnet"), false);
    EXPECT_TRUE(sns_node_.Start());
    service->SetSnsEndpointForTesting(sns_node_.url());
    local_state_ = process_->local_state();
    // With 3 these tests see names resolved, with 0 the opt-in page. SNS is left alone here, so
    // its test sets its own preference.
    decentralized_dns::SetEnsResolveMethodPref(local_state_, 3);
    // Nothing of these names may reach a real resolver.
    for (const char* host : {"talvex.eth", "consent.eth", "stall.eth", "dave.sol", "dave.example",
                             "alice.sol"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  }
  ~DecentralizedDnsNavigationTest() override {
    // The tab goes before the profile it was created with, and the profile before the browser
    // process. The bound is process-wide, so it is reset at the end or it would carry over into
    // the next test.
    tab_.reset();
    profile_.reset();
    chain_.ShutdownAndWaitUntilComplete();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
    zelko::WalletNameResolver::SetLookupBoundForTesting(std::nullopt);
  }

  // Navigates the shared tab and returns once it stops loading, whether the page loaded or failed.
  // The recorder is attached first so that no event is missed, and it goes on observing the tab
  // after the return.
  std::unique_ptr<Recorder> Load(const GURL& url) {
    auto recorder = std::make_unique<Recorder>(tab_.get());
    base::RunLoop loop;
    recorder->loop = &loop;
    tab_->GetController().LoadURL(url);
    loop.Run();
    // The loop dies with this call but the recorder does not: a later load in the same tab would
    // otherwise call Quit through a dangling pointer.
    recorder->loop = nullptr;
    return recorder;
  }

  // Declared first so that it is destroyed last, after the members that post tasks.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer chain_;
  talvex_wallet::test::SnsFixtureNode sns_node_;
  PrefService* local_state_ = nullptr;
  std::unique_ptr<content::WebContents> tab_;
};

// The node gives talvex.eth the e1 resolver, which denies the wildcard question and serves
// kContentHash. The size is asserted first because the checks after it index the chain.
TEST_F(DecentralizedDnsNavigationTest, AnEnabledEnsNameIsRedirectedToItsContentHash) {
  std::unique_ptr<Recorder> recorder = Load(GURL("http://talvex.eth/"));
  ASSERT_GE(recorder->redirect_chain.size(), 2u);
  EXPECT_EQ(recorder->redirect_chain[0], GURL("http://talvex.eth/"));
  EXPECT_EQ(recorder->redirect_chain[1].scheme(), "ipfs");
}

// The expected target is read from the fixture node's own table, so the test follows the fixture
// if its records change.
TEST_F(DecentralizedDnsNavigationTest, AnEnabledSnsNameIsRedirectedToItsUrlRecord) {
  decentralized_dns::SetSnsResolveMethodPref(local_state_, 3);
  std::unique_ptr<Recorder> recorder = Load(GURL("http://dave.sol/"));
  ASSERT_GE(recorder->redirect_chain.size(), 2u);
  EXPECT_EQ(recorder->redirect_chain[0], GURL("http://dave.sol/"));
  EXPECT_EQ(recorder->redirect_chain[1],
            GURL(*sns_node_.Expected("url").FindString("dave.sol")));
  // A name without a URL record is not redirected; the navigation goes on
  // and fails at the network.
  recorder = Load(GURL("http://alice.sol:1/"));
  // An unredirected navigation still has its own URL in the chain, so the last entry must be the
  // address that was loaded.
  ASSERT_FALSE(recorder->redirect_chain.empty());
  EXPECT_EQ(recorder->redirect_chain.back(), GURL("http://alice.sol:1/"));
}

// The node gives consent.eth the e2 resolver, whose answer is the off-chain revert. The test then
// refuses by sending the page's command directly, without a renderer; DecentralizedDnsPageTest
// covers the button.
TEST_F(DecentralizedDnsNavigationTest, AnOffchainNameEndsOnTheConsentPage) {
  std::unique_ptr<Recorder> recorder = Load(GURL("http://consent.eth/"));
  EXPECT_TRUE(recorder->error_page);
  auto* page = security_interstitials::SecurityInterstitialTabHelper::
      GetBlockingPageForCurrentlyCommittedNavigationForTesting(tab_.get());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->GetTypeForTesting(), decentralized_dns::EnsOffchainConsentPage::kTypeForTesting);
  // Refusing stores the choice; the reload then fails without asking.
  auto* helper = security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab_.get());
  // A second recorder with its own loop has to be in place before the command is sent, because the
  // command itself sets off the reload.
  Recorder reload(tab_.get());
  base::RunLoop loop;
  reload.loop = &loop;
  EXPECT_TRUE(helper->HandleCommand(tab_->GetPrimaryMainFrame(), "0"));
  loop.Run();
  EXPECT_EQ(decentralized_dns::GetEnsOffchainResolveMethodPref(local_state_), 1);
  EXPECT_NE(reload.error, -10004);
}

// The pages run in a real renderer with the product's renderer client, so
// the user decides with the page's own buttons.
class DecentralizedDnsPageTest : public DecentralizedDnsNavigationTest {
 protected:
  void SetUp() override {
    // Registered before the tab is created. The base constructor's tab was made without this
    // renderer, so it is replaced on the next line.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  }
  void TearDown() override {
    // renderer_client_ belongs to this class and is destroyed before the base destructor runs. The
    // tab, its remaining tasks and the factory that holds the pointer must therefore go here; the
    // base's own reset of the tab then does nothing.
    tab_.reset();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
  }
  std::string InPage(const std::string& script) {
    return RunScriptInPageForString(tab_.get(), script);
  }

  ZelkoContentRendererClient renderer_client_;
};

// Overrides the fixture's 3 with 0, so the name that resolves in the first test stops at the
// opt-in page. Clicking the primary button must bring the preference back to 3, and the same URL
// then redirects.
TEST_F(DecentralizedDnsPageTest, TheOptInPagesButtonsDecideAndEnablingResolvesTheName) {
  decentralized_dns::SetEnsResolveMethodPref(local_state_, 0);
  std::unique_ptr<Recorder> recorder = Load(GURL("http://talvex.eth/"));
  ASSERT_TRUE(recorder->error_page);
  EXPECT_EQ(recorder->error, -20);
  EXPECT_EQ(InPage("document.querySelector('h1').textContent"),
            "Open Ethereum Name Service names?");
  // The paragraph's links are links, not markup shown as text.
  EXPECT_EQ(InPage("String(document.querySelectorAll('#primary-paragraph a').length)"), "2");
  // Joining the two labels with a bar lets one comparison check both buttons and their order.
  EXPECT_EQ(InPage("document.getElementById('primary-button').textContent + '|' + "
                   "document.getElementById('dont-proceed-button').textContent"),
            "Proceed using Infura|Disable");

  // The page's own button enables ENS; the reload then resolves the name.
  Recorder reload(tab_.get());
  base::RunLoop loop;
  reload.loop = &loop;
  // The trailing 'ok' gives the script a string to return. The recorder is already listening,
  // since the click leads to the reload that ends the loop.
  InPage("document.getElementById('primary-button').dispatchEvent(new Event('click')); 'ok'");
  loop.Run();
  EXPECT_EQ(decentralized_dns::GetEnsResolveMethodPref(local_state_), 3);
  ASSERT_GE(reload.redirect_chain.size(), 2u);
  EXPECT_EQ(reload.redirect_chain[0], GURL("http://talvex.eth/"));
  EXPECT_EQ(reload.redirect_chain[1].scheme(), "ipfs");
}

// Takes the same refusal as the command "0" above, but through the page's script, so it also fails
// if the button is not wired to the command. The stored value is 1 in both tests.
TEST_F(DecentralizedDnsPageTest, TheConsentPagesRefusalButtonStoresTheRefusal) {
  std::unique_ptr<Recorder> recorder = Load(GURL("http://consent.eth/"));
  ASSERT_TRUE(recorder->error_page);
  EXPECT_EQ(InPage("document.getElementById('dont-proceed-button').textContent"),
            "Don't use off-chain lookups");
  Recorder reload(tab_.get());
  base::RunLoop loop;
  reload.loop = &loop;
  InPage("document.getElementById('dont-proceed-button').dispatchEvent(new Event('click')); 'ok'");
  loop.Run();
  EXPECT_EQ(decentralized_dns::GetEnsOffchainResolveMethodPref(local_state_), 1);
  EXPECT_NE(reload.error, -10004);
}

// The short bound is passed through the constructor because by SetUp the base has already built
// its objects with the bound it was given.
class DecentralizedDnsStallTest : public DecentralizedDnsNavigationTest {
 protected:
  DecentralizedDnsStallTest() : DecentralizedDnsNavigationTest(base::Milliseconds(300)) {}
};

TEST_F(DecentralizedDnsStallTest, ANameLookupIsGivenUpWithinTheBound) {
  // The node holds the registry call for two seconds; the request waits
  // 300 ms, then goes on to the network (here a port nothing listens on)
  // and fails there.
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Recorder> recorder = Load(GURL("http://stall.eth:1/"));
  // The limit lies between the 300 ms bound and the node's 2 s: a request that waited for the node
  // would exceed it, while a slow machine still has 1.5 s to spare.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800));
  EXPECT_EQ(recorder->error, -102);  // connection refused
  ASSERT_FALSE(recorder->redirect_chain.empty());
  EXPECT_EQ(recorder->redirect_chain.back(), GURL("http://stall.eth:1/"));
}

}  // namespace
