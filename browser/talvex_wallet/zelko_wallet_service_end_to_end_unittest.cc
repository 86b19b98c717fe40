// The wallet hub end to end: a profile's hub made by its factory over the
// profile's keyring, JSON-RPC and transaction services, reached from the
// wallet page through the frame's interface broker, answering for the tab
// a window shows a loopback site in.
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "base/strings/string_split.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/test/page_outline.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/test/window_drawing.h"
#include "ui/views/widget/widget.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "components/talvex_wallet/test/wallet_account_test_server.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "redoze/browser/signin/identity_manager.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/session_storage_namespace.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_store.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;

// Fixture that sets up a browser process, a profile, renderers inside the test process, a window,
// and two local servers: one for wallet accounts and one for a site under the name dapp.test.
// Tests reach the wallet's services in two ways, through a Mojo remote asked for by a page's
// frame, as a real page would, or directly through keyring() and hub(); both lead to the services
// of the same profile. The constructor and destructor work through process-wide state, so their
// order matters.
class ZelkoWalletServiceEndToEndTest : public testing::Test {
 protected:
  ZelkoWalletServiceEndToEndTest() {
    // The command line belongs to the whole process, and another test may have set it up already.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // The account stand-in is the profile's identity provider.
    EXPECT_TRUE(accounts_.Start());
    // The token URL exists only once the account server runs, and the switch must be in place
    // before the profile's services look for it.
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        signin::IdentityManager::kTokenUrlSwitch, accounts_.token_url().spec());
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    // The browser process gets a raw pointer to this, so the member is declared ahead of process_
    // and outlives it.
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    // Both setters keep pointers to members of this fixture; the destructor has to take them back.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // The service factories come before the profile, so that they are there when it is built.
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    // Every path gets the same small page, since the tests care about the site's origin and not
    // its content. The handler has to be registered before the server starts.
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      response->set_content("<html><body>dapp</body></html>");
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(server_.Start());
    // Gives the local server a host name of its own, so the tests have a site with a proper domain
    // rather than a bare address.
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("dapp.test", "127.0.0.1");
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
  }

  ~ZelkoWalletServiceEndToEndTest() override {
    // Pages belong to the profile and must be gone before it is. The windows, with their tabs,
    // follow for the same reason.
    pages_.clear();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    // Closing windows can post tasks that still need the profile, so they run before it is
    // destroyed.
    task_environment_.RunUntilIdle();
    // An empty factory replaces the one that works with renderer_client_, a member about to be
    // destroyed.
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    // The global client pointers must not outlast the members they point to.
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    // Runs what the teardown itself posted, while the task environment still exists.
    task_environment_.RunUntilIdle();
    // The switch would otherwise stay for the next test in this process, whose account server has
    // an address of its own.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(signin::IdentityManager::kTokenUrlSwitch);
  }

  // The server picks its port when it starts, so the URL is worked out on each call.
  GURL DappUrl() const { return server_.GetURL("dapp.test", "/"); }

  void ShowDappInTheWindow() {
    // An index of -1 puts the tab at the end of the strip; in the foreground it becomes the active
    // tab, the one the hub is asked about.
    browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
    task_environment_.RunUntilIdle();
    content::WebContents* tab = browser_->tab_strip_model()->GetActiveWebContents();
    // Made before the load starts, so that the end of a quick load cannot be missed.
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(DappUrl());
    waiter.Wait();
  }

  // A document that commits `url` in a tab of its own asks its frame's
  // broker for the hub.
  mojo::Remote<mojom::ZelkoWalletService> OpenHubFrom(const GURL& url) {
    auto contents =
        content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    // Commits the URL directly, without a load: the tests need only the frame's address, which
    // also allows wallet pages to be opened here.
    contents->GetPrimaryMainFrame()->DidCommitNavigation(url);
    mojo::Remote<mojom::ZelkoWalletService> hub;
    // A refusal does not show here. The remote starts out connected and notices a closed pipe only
    // once tasks have run.
    contents->GetPrimaryMainFrame()->GetInterface(
        mojom::ZelkoWalletService::Name_, hub.BindNewPipeAndPassReceiver().PassPipe());
    // The page has to stay open as long as the remote is used, since the interface was asked for
    // through its frame.
    pages_.push_back(std::move(contents));
    return hub;
  }

  // Restores from a fixed phrase, so the accounts are the same in every run. A failed ASSERT
  // leaves just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void RestoreWallet() {
    base::test::TestFuture<bool> restored;
    keyring()->RestoreWallet(talvex_wallet::test::AnvilNode::kMnemonic, "a password", false,
                             restored.GetCallback());
    ASSERT_TRUE(restored.Get());
  }

  talvex_wallet::KeyringService* keyring() { return GetKeyringServiceForContext(profile_.get()); }
  talvex_wallet::ZelkoWalletService* hub() {
    return GetZelkoWalletServiceForContext(profile_.get());
  }

  // Null when the keyring has no account of this coin, for example before RestoreWallet. The id is
  // cloned because the list it sits in is gone after the loop.
  mojom::AccountIdPtr FirstAccount(mojom::CoinType coin) {
    for (const auto& account : keyring()->GetAllAccountInfos()) {
      if (account->account_id->coin == coin) {
        return account->account_id.Clone();
      }
    }
    return nullptr;
  }

  // Declared first, so the account server is destroyed last and outlives every member that might
  // still ask it something.
  talvex_wallet::test::WalletAccountTestServer accounts_{talvex_wallet::kWalletAccountScope};
  base::test::TaskEnvironment task_environment_;
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  // Not owned: the destructor closes the window through the browser list.
  Browser* browser_ = nullptr;
  std::vector<std::unique_ptr<content::WebContents>> pages_;
};

// Opens the hub from a site and from the wallet page at the same time, so the only difference
// between the two is the address of the page that asks.
TEST_F(ZelkoWalletServiceEndToEndTest, OnlyTheWalletPagesReachTheHub) {
  mojo::Remote<mojom::ZelkoWalletService> from_site = OpenHubFrom(DappUrl());
  mojo::Remote<mojom::ZelkoWalletService> from_wallet = OpenHubFrom(GURL("redoze://wallet/"));
  // The refusal arrives as a closed pipe, and the remote learns of it in a task.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(from_site.is_connected());
  // An assertion, because the call below would wait for an answer that a closed pipe never brings.
  ASSERT_TRUE(from_wallet.is_connected());
  base::test::TestFuture<bool> is_private;
  from_wallet->IsPrivateWindow(is_private.GetCallback());
  EXPECT_FALSE(is_private.Get());
  // Private windows get a hub of their own only while the user lets the
  // wallet into them.
  EXPECT_FALSE(GetZelkoWalletServiceForContext(profile_->GetPrimaryOTRProfile(true)));
}

// The regular profile's hub never learns what a private window shows.
TEST_F(ZelkoWalletServiceEndToEndTest, APrivateWindowIsNotTheRegularProfilesActiveTab) {
  // The regular window shows the site first, so the regular hub has a right answer to give once
  // the private window is in front.
  ShowDappInTheWindow();
  Profile* incognito = profile_->GetPrimaryOTRProfile(true);
  Browser* private_window = Browser::Create(Browser::CreateParams(incognito, true));
  private_window->window()->Show();
  private_window->AddTabAt(GURL(), -1, /*foreground=*/true);
  task_environment_.RunUntilIdle();
  content::WebContents* tab = private_window->tab_strip_model()->GetActiveWebContents();
  // An address different from the regular tab's, so a mix-up of the windows would show in the
  // origin returned.
  tab->GetPrimaryMainFrame()->DidCommitNavigation(GURL("https://private.test/"));
  // Makes the private window the last active one. A hub that followed the last active window of
  // any profile would now answer with private.test.
  BrowserList::GetInstance()->SetLastActive(private_window);

  mojo::Remote<mojom::ZelkoWalletService> page = OpenHubFrom(GURL("redoze://wallet/"));
  base::test::TestFuture<mojom::OriginInfoPtr> origin;
  page->GetActiveOrigin(origin.GetCallback());
  // The page was opened in the regular profile, so it must still hear of the regular window's tab.
  EXPECT_EQ(origin.Get()->origin_spec, url::Origin::Create(DappUrl()).Serialize());
}

// A page's wallet provider reports what it found under the page's
// ethereum object to the profile's usage statistics.
TEST_F(ZelkoWalletServiceEndToEndTest, APageReportsItsProviderToTheUsageStatistics) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  // Counts only what is recorded after it is made, so it has to exist before the report is sent.
  base::HistogramTester histograms;
  auto contents =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // Committed as an ordinary site: unlike the hub, this interface has to be open to the pages that
  // report.
  contents->GetPrimaryMainFrame()->DidCommitNavigation(DappUrl());
  mojo::Remote<mojom::ZelkoWalletP3A> p3a;
  contents->GetPrimaryMainFrame()->GetInterface(mojom::ZelkoWalletP3A::Name_,
                                                p3a.BindNewPipeAndPassReceiver().PassPipe());
  p3a->ReportJSProvider(mojom::JSProviderType::kThirdParty, mojom::CoinType::kEth, true);
  // The report has no reply to wait for; the flush returns once the other end has received it.
  p3a.FlushForTesting();
  // Fails on a second sample as well as on a different value, so the one report must be counted
  // exactly once.
  histograms.ExpectUniqueSample("Zelko.Wallet.EthProvider.4", 5, 1);
}

// The wallet page's gateways are the profile's.
TEST_F(ZelkoWalletServiceEndToEndTest, TheWalletPageSetsTheProfilesNftGateway) {
  auto contents =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  contents->GetPrimaryMainFrame()->DidCommitNavigation(GURL("redoze://wallet/nfts"));
  mojo::Remote<mojom::IpfsService> ipfs;
  contents->GetPrimaryMainFrame()->GetInterface(mojom::IpfsService::Name_,
                                                ipfs.BindNewPipeAndPassReceiver().PassPipe());
  base::test::TestFuture<bool> set;
  ipfs->SetNFTGateway("https://nft.gateway.test/", set.GetCallback());
  // Checked first, so that a refused gateway is not mistaken for one stored in the wrong place.
  ASSERT_TRUE(set.Get());
  // Reads the profile's own preference, not the service, which shows where the gateway was kept.
  EXPECT_EQ(profile_->GetPrefs()->GetString("zelko.ipfs.public_nft_gateway_address"),
            "https://nft.gateway.test/");
}

// The wallet page asks about the tab the window shows: its origin, the
// accounts the site may see, and the network selected for it.
TEST_F(ZelkoWalletServiceEndToEndTest, TheWalletPageAsksAboutTheActiveTab) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ShowDappInTheWindow();
  mojo::Remote<mojom::ZelkoWalletService> page = OpenHubFrom(GURL("redoze://wallet/"));
  // Includes the server's port: the origin the hub reports has to match in scheme, host and port.
  const url::Origin dapp = url::Origin::Create(DappUrl());

  base::test::TestFuture<mojom::OriginInfoPtr> origin;
  page->GetActiveOrigin(origin.GetCallback());
  EXPECT_EQ(origin.Get()->origin_spec, dapp.Serialize());

  mojom::AccountIdPtr eth = FirstAccount(mojom::CoinType::kEth);
  mojom::AccountIdPtr sol = FirstAccount(mojom::CoinType::kSol);
  // Both are dereferenced or cloned below, so a missing account has to stop the test here.
  ASSERT_TRUE(eth && sol);
  // The page grants the site its Ethereum account; a Bitcoin account has
  // no site permission to grant.
  std::vector<mojom::AccountIdPtr> to_grant;
  // A clone goes into the request, because eth is still needed for the comparisons that follow.
  to_grant.push_back(eth.Clone());
  to_grant.push_back(mojom::AccountId::New(mojom::CoinType::kBtc, mojom::KeyringId::kBitcoin84,
                                           mojom::AccountKind::kDerived, "bc1qaddress", 0,
                                           "bc1qaddress"));
  base::test::TestFuture<bool, std::vector<mojom::AccountIdPtr>> added;
  page->AddPermissions(std::move(to_grant), added.GetCallback());
  // The call succeeds although one of the two accounts could not be granted; the list beside the
  // flag tells which ones were.
  ASSERT_TRUE(added.Get<0>());
  ASSERT_EQ(added.Get<1>().size(), 1u);
  EXPECT_EQ(*added.Get<1>()[0], *eth);
  std::vector<mojom::AccountIdPtr> asked;
  asked.push_back(eth.Clone());
  // The Solana account was never granted. Asking for it as well shows that the answer is narrowed
  // to the granted accounts and does not echo the question.
  asked.push_back(sol.Clone());
  base::test::TestFuture<bool, std::vector<mojom::AccountIdPtr>> granted;
  page->HasPermission(std::move(asked), granted.GetCallback());
  ASSERT_TRUE(granted.Get<0>());
  ASSERT_EQ(granted.Get<1>().size(), 1u);
  EXPECT_EQ(*granted.Get<1>()[0], *eth);

  base::test::TestFuture<bool> reset;
  page->ResetPermission(eth.Clone(), reset.GetCallback());
  ASSERT_TRUE(reset.Get());
  // Starts as true, so the false expected below can only have been written by HasPermission.
  bool has_permission = true;
  // Asserted separately, since a false return would mean the permission could not be checked at
  // all.
  ASSERT_TRUE(ZelkoWalletPermissionContext::HasPermission(
      mojom::CoinType::kEth, profile_.get(), dapp, eth->address, &has_permission));
  EXPECT_FALSE(has_permission);

  // The network selected for the site, changed for it alone, for an
  // Ethereum account the hub selects first.
  base::test::TestFuture<mojom::AccountIdPtr> selected;
  // Selecting comes first: the network calls below work on the selected account, and with an
  // Ethereum one selected they concern the Ethereum network.
  page->EnsureSelectedAccountForChain(mojom::CoinType::kEth, "0x1", selected.GetCallback());
  ASSERT_TRUE(selected.Get());
  EXPECT_EQ(*selected.Get(), *eth);
  base::test::TestFuture<mojom::NetworkInfoPtr> network;
  page->GetNetworkForSelectedAccountOnActiveOrigin(network.GetCallback());
  ASSERT_TRUE(network.Get());
  // The site has no network of its own yet, so it gets the wallet's starting Ethereum network.
  EXPECT_EQ(network.Get()->chain_id, "0x1");
  base::test::TestFuture<bool> set;
  page->SetNetworkForSelectedAccountOnActiveOrigin("0x89", set.GetCallback());
  ASSERT_TRUE(set.Get());
  talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(profile_.get());
  // The two lookups differ only in the origin: with the site's it is now 0x89, and with none, the
  // wallet-wide choice, it is still 0x1.
  EXPECT_EQ(json_rpc->GetNetworkSync(mojom::CoinType::kEth, dapp)->chain_id, "0x89");
  EXPECT_EQ(json_rpc->GetNetworkSync(mojom::CoinType::kEth, std::nullopt)->chain_id, "0x1");
  base::test::TestFuture<bool> not_for_this_account;
  // In the wallet's defaults 0x65 is the selected Solana network, so it cannot be set for the
  // selected Ethereum account and the call reports false.
  page->SetNetworkForSelectedAccountOnActiveOrigin("0x65", not_for_this_account.GetCallback());
  EXPECT_FALSE(not_for_this_account.Get());
}

// A page provider's request waits in the profile's hub until the wallet
// page answers it.
TEST_F(ZelkoWalletServiceEndToEndTest, ARequestWaitsUntilTheWalletPageAnswersIt) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  mojo::Remote<mojom::ZelkoWalletService> page = OpenHubFrom(GURL("redoze://wallet/"));
  const url::Origin dapp = url::Origin::Create(DappUrl());
  // The five values are, in order, the request's id, the response, whether it was rejected, the
  // account, and an update flag.
  base::test::TestFuture<base::Value, base::Value, bool, const std::string&, bool> answer;
  // Asked of the hub directly, as a provider in the browser process would, while the answer below
  // comes over the page's pipe. That both meet shows they share one hub. The lambda only passes
  // the values on to the future.
  hub()->AddGetEncryptionPublicKeyRequest(
      *FirstAccount(mojom::CoinType::kEth), dapp,
      base::BindOnce([](base::OnceCallback<void(base::Value, base::Value, bool,
                                                const std::string&, bool)> done,
                        base::Value id, base::Value response, bool reject,
                        const std::string& account,
                        bool update) { std::move(done).Run(std::move(id), std::move(response),
                                                           reject, account, update); },
                     answer.GetCallback()),
      base::Value(9));
  // Gives the hub every chance to answer too early before the check that it has not.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answer.IsReady());

  base::test::TestFuture<std::vector<mojom::GetEncryptionPublicKeyRequestPtr>> pending;
  page->GetPendingGetEncryptionPublicKeyRequests(pending.GetCallback());
  // Exactly one, which also makes the index used below valid.
  ASSERT_EQ(pending.Get().size(), 1u);
  EXPECT_EQ(pending.Get()[0]->origin_info->origin_spec, dapp.Serialize());
  // The answer names the request by the id the hub listed it under, not by the caller's own value
  // of 9.
  page->NotifyGetEncryptionPublicKeyRequestProcessed(pending.Get()[0]->request_id, true);
  ASSERT_TRUE(answer.Wait());
  // The caller's id comes back unchanged, so a caller with several requests open can tell which
  // one was answered.
  EXPECT_EQ(answer.Get<0>(), base::Value(9));
  // The page passed true for approved, which has to arrive as not rejected.
  EXPECT_FALSE(answer.Get<2>());
  // The keyring's x25519 key of the account, as base64 text.
  ASSERT_TRUE(answer.Get<1>().is_string());
  EXPECT_EQ(answer.Get<1>().GetString(),
            *keyring()->GetEncryptionPublicKeyByDefaultKeyring(*FirstAccount(mojom::CoinType::kEth)));
}

}  // namespace
}  // namespace zelko

namespace zelko {
namespace {

// A value of `value`'s type that differs from it.
base::Value OtherValueLike(const base::Value& value) {
  // Keeps the type, because a preference accepts only values of the type it was registered with.
  // Examples: false becomes true, 3 becomes 10, "USD" becomes "USD7", and an empty dictionary gets
  // one entry.
  switch (value.type()) {
    case base::Value::Type::BOOLEAN:
      return base::Value(!value.GetBool());
    case base::Value::Type::INTEGER:
      return base::Value(value.GetInt() + 7);
    case base::Value::Type::DOUBLE:
      return base::Value(value.GetDouble() + 7);
    case base::Value::Type::STRING:
      return base::Value(value.GetString() + "7");
    case base::Value::Type::DICT:
      return base::Value(value.GetDict().Clone().Set("left-over", 7));
    case base::Value::Type::LIST: {
      // The old elements are left out, so the result is [7] whatever the list held before.
      base::Value::List list;
      list.Append(7);
      return base::Value(std::move(list));
    }
    default:
      return base::Value();
  }
}

// A reset leaves no wallet data behind: every wallet preference of the
// profile written, then the wallet page resets, and only the browser-wide
// choices the user made outside the wallet keep their values.
TEST_F(ZelkoWalletServiceEndToEndTest, AResetClearsEveryWalletStoreAndPreference) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ShowDappInTheWindow();
  mojo::Remote<mojom::ZelkoWalletService> page = OpenHubFrom(GURL("redoze://wallet/"));
  const url::Origin dapp = url::Origin::Create(DappUrl());
  // Copied now, because after the reset the keyring has no account left to read the address from.
  const std::string account = FirstAccount(mojom::CoinType::kEth)->address;
  // The grant lives in the content settings, outside the preferences collected below, so it needs
  // its own check after the reset.
  ASSERT_TRUE(ZelkoWalletPermissionContext::AddPermission(mojom::CoinType::kEth,
                                                            profile_.get(), dapp, account));
  const url::Origin wallet_origin = url::Origin::Create(GURL("redoze://wallet"));
  content::LocalStorageControl* storage =
      profile_->GetDefaultStoragePartition()->GetLocalStorageControl();
  // Puts an entry into the wallet page's local storage, so that its removal can be seen
  // afterwards.
  ASSERT_TRUE(storage
                  ->BindStorageArea(content::StorageKey::CreateFirstParty(wallet_origin))
                  ->Put("persist:root", "{}"));
  // The pages' session storage in an open tab, and a cookie of each page
  // beside one of a site.
  content::SessionStorageNamespace tab_session;
  // The partition is given a pointer to a local variable, so the namespace has to be removed again
  // before the test ends.
  profile_->GetDefaultStoragePartition()->AddSessionStorageNamespace(&tab_session);
  ASSERT_TRUE(tab_session.BindStorageArea(wallet_origin)->Put("draft", "1"));
  // The panel has an origin of its own beside the wallet page's, so clearing just one of them
  // would leave data behind.
  const url::Origin panel_origin = url::Origin::Create(GURL("redoze://wallet-panel.top-redoze"));
  ASSERT_TRUE(tab_session.BindStorageArea(panel_origin)->Put("draft", "2"));
  // The site's area is the control: the reset must leave it alone.
  ASSERT_TRUE(tab_session.BindStorageArea(dapp)->Put("kept", "3"));
  content::CookieManager* cookies = profile_->GetDefaultStoragePartition()->GetCookieManager();
  // The word DAPP is swapped for the site's URL, whose port is not known until the server runs.
  for (const char* url : {"redoze://wallet/", "redoze://wallet-panel.top-redoze/", "DAPP"}) {
    const GURL where = std::string(url) == "DAPP" ? DappUrl() : GURL(url);
    std::optional<net::CanonicalCookie> cookie =
        net::CanonicalCookie::Create(where, "c=v", base::Time::Now(), std::nullopt);
    // A scheme that keeps no cookies has none to clear.
    if (!cookie) {
      // The site must get its cookie, or the later count of one could not show that the reset
      // spared it.
      ASSERT_NE(std::string(url), "DAPP");
      continue;
    }
    cookies->GetJar(content::CookieJarKey::Default())->SetCanonicalCookie(std::move(*cookie));
  }

  PrefService* prefs = profile_->GetPrefs();
  std::vector<std::string> wallet_keys;
  // The keys come from the registry, not from a list written here. A newly registered wallet
  // preference is covered at once: the reset must clear it, or it must be added to kept below.
  for (const auto& [key, default_value] : prefs->registry()->defaults()) {
    if (key.starts_with("zelko.wallet.") || key.starts_with("talvex.wallet.")) {
      wallet_keys.push_back(key);
    }
  }
  // Guards the test against passing for lack of keys, for instance if the prefixes changed.
  ASSERT_GT(wallet_keys.size(), 40u);
  for (const std::string& key : wallet_keys) {
    const PrefService::Preference* pref = prefs->FindPreference(key);
    // A value that is managed cannot be overwritten by the user, so it is left as it is.
    if (pref->IsUserModifiable()) {
      // Writing a value unlike the current one gives every such key a user setting, which the
      // checks after the reset look for.
      prefs->Set(key, OtherValueLike(*pref->GetValue()));
    }
  }

  page->Reset();
  // Reset has no reply. The flush makes sure the hub has received it, and running the tasks lets
  // the clearing it started finish.
  page.FlushForTesting();
  task_environment_.RunUntilIdle();

  const std::set<std::string> kept = {
      // Choices about the browser rather than the wallet's data.
      "zelko.wallet.default_wallet2", "zelko.wallet.default_solana_wallet",
      "zelko.wallet.private_windows_enabled", "zelko.wallet.show_wallet_icon_on_toolbar",
      // An administrator's setting.
      "zelko.wallet.disabled_by_policy",
      // Entries filed under other product accounts: the account's unlink
      // removes them, not a reset of this wallet.
      "talvex.wallet.keyrings",
      // Markers of formats the stores are in: a new wallet is written in
      // the current ones.
      "zelko.wallet.pref_version", "zelko.wallet.keyring_encryption_keys_migrated",
      "talvex.wallet.account_metas_migrated", "zelko.wallet.transactions_db_format_migrated",
      "zelko.wallet.user.assets.default_hidden_networks_version"};
  std::vector<std::string> left;
  for (const std::string& key : wallet_keys) {
    // Asks whether a user value is stored, not what it is, so a key written back to its default by
    // hand still counts as left over.
    if (!kept.contains(key) && prefs->FindPreference(key)->HasUserSetting()) {
      left.push_back(key);
    }
  }
  // Comparing whole lists makes a failure print the names of the keys left behind.
  EXPECT_EQ(left, std::vector<std::string>());
  // The other direction: a reset that cleared too much fails here. A listed key must also be
  // registered, as the result is dereferenced.
  for (const std::string& key : kept) {
    EXPECT_TRUE(prefs->FindPreference(key)->HasUserSetting()) << key;
  }
  EXPECT_FALSE(keyring()->IsWalletCreatedSync());
  // Starts as true again, so that the expected false must come from the lookup.
  bool has_permission = true;
  ASSERT_TRUE(ZelkoWalletPermissionContext::HasPermission(mojom::CoinType::kEth, profile_.get(),
                                                          dapp, account, &has_permission));
  EXPECT_FALSE(has_permission);
  // The whole storage area must be gone, not merely emptied.
  EXPECT_FALSE(storage->FindStorageArea(content::StorageKey::CreateFirstParty(wallet_origin)));
  EXPECT_TRUE(cookies->GetCookieList(GURL("redoze://wallet/"), content::CookieJarKey::Default())
                  .empty());
  EXPECT_TRUE(cookies->GetCookieList(GURL("redoze://wallet-panel.top-redoze/"),
                                     content::CookieJarKey::Default())
                  .empty());
  // The site's cookie survives, so the reset did not simply clear the jar.
  EXPECT_EQ(1u, cookies->GetCookieList(DappUrl(), content::CookieJarKey::Default()).size());
  // Of the three areas written, the wallet page's and the panel's are gone and the site's is left.
  EXPECT_EQ(1u, tab_session.area_count());
  // Must happen before tab_session goes out of scope, as the partition would keep a dangling
  // pointer.
  profile_->GetDefaultStoragePartition()->RemoveSessionStorageNamespace(&tab_session);

  // The site can be granted its account again after the reset.
  std::vector<mojom::AccountIdPtr> again;
  // Put together by hand from the saved address, because the keyring is empty and FirstAccount
  // would return null.
  again.push_back(mojom::AccountId::New(mojom::CoinType::kEth, mojom::KeyringId::kDefault,
                                        mojom::AccountKind::kDerived, account, 0, account));
  base::test::TestFuture<bool, std::vector<mojom::AccountIdPtr>> readded;
  page->AddPermissions(std::move(again), readded.GetCallback());
  ASSERT_TRUE(readded.Get<0>());
  EXPECT_EQ(readded.Get<1>().size(), 1u);
  ASSERT_TRUE(ZelkoWalletPermissionContext::HasPermission(mojom::CoinType::kEth, profile_.get(),
                                                          dapp, account, &has_permission));
  // Shows that the reset took the site back to undecided: a block left in its place would make
  // HasPermission answer false even after the new grant.
  EXPECT_TRUE(has_permission);
}

// The wallet's sign-in, as the user meets it: the wallet opens the sign-in
// page in the window, the user signs in there with an address and its
// password (the account stand-in checks them), and the
// wallet is then that account's: locked until the account's password opens
// it, its keyrings filed under the account, created once its seed phrases
// are synced. Signing out on the page leaves the account's wallet behind.
TEST_F(ZelkoWalletServiceEndToEndTest, TheSignInPageSignsTheWalletsAccountInAndOut) {
  // Counted before the call, so the test does not depend on how many tabs the window starts with.
  const int tabs = browser_->tab_strip_model()->count();
  keyring()->ShowSignIn();
  ASSERT_EQ(browser_->tab_strip_model()->count(), tabs + 1);
  content::WebContents* page = browser_->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(page);
  const auto state = [&] {
    // The body can be missing while the page loads; an empty string then keeps the polling below
    // going.
    return RunScriptInPage(page, "document.body ? document.body.getAttribute('data-state') : ''");
  };
  // The page reaches its state in its own time, so the test polls for it instead of reading once.
  ASSERT_TRUE(base::test::RunUntil([&] { return state() == base::Value("signed-out"); }));
  EXPECT_EQ(page->GetLastCommittedURL().host(), "signin");
  accounts_.identity().AddAccount("sub-ada", "ada@example.test", "ada's password");
  // Fills in the form and clicks; true means only that the script ran, not that anyone is signed
  // in, so callers wait for the state or the error text. The address goes into single quotes and
  // the password into double ones, because the password has an apostrophe in it. A test address
  // must therefore hold no single quote and a test password no double one.
  const auto sign_in = [&](const std::string& email, const std::string& password = "ada's password") {
    return RunScriptInPage(page, "document.getElementById('email').value = '" + email +
                                     "'; document.getElementById('password').value = \"" +
                                     password +
                                     "\"; document.getElementById('sign-in').dispatchEvent("
                                     "new Event('click')); 'clicked'") == base::Value("clicked");
  };
  const auto error = [&] {
    return RunScriptInPage(page, "document.getElementById('error').textContent");
  };
  // A future takes one result, so every call makes its own; Take moves the status out, as it
  // cannot be copied.
  const auto auth_state = [&] {
    base::test::TestFuture<mojom::AuthInfoStatusPtr> status;
    keyring()->GetAuthInfoStatus(status.GetCallback());
    return status.Take();
  };

  // Addresses the page refuses, a missing password, the wrong password
  // and an account the server does not know leave everyone signed out, each
  // saying why.
  const struct {
    const char* email;
    const char* password;
    const char* error;
  } kRefused[] = {
      {"", "ada's password", "Enter an e-mail address such as name@example.com."},
      {"no-at-sign", "ada's password", "Enter an e-mail address such as name@example.com."},
      {"two@@example.test", "ada's password", "Enter an e-mail address such as name@example.com."},
      {"@example.test", "ada's password", "Enter an e-mail address such as name@example.com."},
      {"name@nodot", "ada's password", "Enter an e-mail address such as name@example.com."},
      {"spa ce@example.test", "ada's password", "Enter an e-mail address such as name@example.com."},
      {"ada@example.test", "", "Enter your password."},
      {"ada@example.test", "Ada's password", "The e-mail address or the password is wrong."},
      {"eve@example.test", "ada's password", "The e-mail address or the password is wrong."},
  };
  // Taken before the tries, so requests made earlier do not count.
  const size_t asked = accounts_.identity().requests().size();
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(std::string(refused.email) + " / " + refused.password);
    ASSERT_TRUE(sign_in(refused.email, refused.password));
    // Waits for any message at all and compares afterwards, so a wrong text shows up as a mismatch
    // and not as a timeout.
    ASSERT_TRUE(base::test::RunUntil([&] { return error() != base::Value(""); }));
    EXPECT_EQ(error(), base::Value(refused.error));
    EXPECT_EQ(state(), base::Value("signed-out"));
    EXPECT_FALSE(auth_state()->is_signed_in);
    // Without this the next wait would end at once on the previous try's message. The trailing 1
    // gives the script a number to return, which proves it ran.
    ASSERT_TRUE(RunScriptInPage(page, "document.getElementById('error').textContent = ''; 1")
                    .is_int());
  }
  // Only the two well-formed tries reached the server.
  EXPECT_EQ(asked + 2, accounts_.identity().requests().size());

  ASSERT_TRUE(sign_in("ada@example.test"));
  ASSERT_TRUE(base::test::RunUntil([&] { return state() == base::Value("signed-in"); }));
  EXPECT_EQ(RunScriptInPage(page, "document.getElementById('account').textContent"),
            base::Value("Signed in as ada@example.test"));
  // Drawn once the window has the page's outline.
  EXPECT_TRUE(PageOutlineShows(page, u"Signed in as ada@example.test"));
  // Saves a picture of the window with the signed-in page; the check is just that the file could
  // be written.
  EXPECT_TRUE(
      WriteWindowWithChildrenPng(browser_->window()->GetWidget(), "wallet_sign_in_page.png"));
  mojom::AuthInfoStatusPtr signed_in = auth_state();
  EXPECT_TRUE(signed_in->is_signed_in);
  // The address is the account's key, the same one its entry is found under in the preferences
  // further down.
  EXPECT_EQ(signed_in->user_key, "ada@example.test");
  // Signing in alone syncs nothing: this turns true only after SaveSeedPhrases below.
  EXPECT_FALSE(signed_in->is_synced);
  // The account's wallet does not exist yet, and is locked until the
  // account's password opens it.
  EXPECT_FALSE(keyring()->IsWalletCreatedSync());
  // Signing in does not open the wallet. The password that protects it, set below, is a different
  // one from the sign-in password.
  EXPECT_TRUE(keyring()->IsLockedSync());

  // The wallet page creates the account's secret under the password,
  // syncs the account's seed phrase and restores the wallet from it.
  base::test::TestFuture<const std::string&> secret;
  keyring()->UnlockAuthInfo("a password", secret.GetCallback());
  // The secret is itself a phrase; a count of twelve words is checked, since the words are not
  // known in advance.
  EXPECT_EQ(base::SplitString(secret.Get(), " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)
                .size(),
            12u);
  base::test::TestFuture<const std::string&> synced;
  // Uses the password the secret was just created under, and the same phrase RestoreWallet
  // restores from.
  keyring()->SaveSeedPhrases({talvex_wallet::test::AnvilNode::kMnemonic}, "a password",
                             synced.GetCallback());
  // The reply is the phrase itself, so an empty or altered text would show that the sync did not
  // work.
  EXPECT_EQ(synced.Get(), talvex_wallet::test::AnvilNode::kMnemonic);
  EXPECT_TRUE(auth_state()->is_synced);
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  EXPECT_TRUE(keyring()->IsWalletCreatedSync());
  EXPECT_FALSE(keyring()->IsLockedSync());
  ASSERT_TRUE(FirstAccount(mojom::CoinType::kEth));
  const base::Value::Dict& accounts = profile_->GetPrefs()->GetDict("talvex.wallet.keyrings");
  // Filed under the account's address, which keeps the wallets of different accounts in one
  // profile apart.
  EXPECT_TRUE(accounts.FindDict("ada@example.test"));

  // Locked, a wrong password does not open it; the account's does.
  keyring()->Lock();
  EXPECT_TRUE(keyring()->IsLockedSync());
  base::test::TestFuture<bool> wrong;
  // Tried before the right password, so that the wallet is known to be locked when it is refused.
  keyring()->Unlock("not the password", wrong.GetCallback());
  EXPECT_FALSE(wrong.Get());
  // A refusal must also leave the state unchanged, not only report false.
  EXPECT_TRUE(keyring()->IsLockedSync());
  base::test::TestFuture<bool> right;
  keyring()->Unlock("a password", right.GetCallback());
  EXPECT_TRUE(right.Get());
  EXPECT_FALSE(keyring()->IsLockedSync());

  // Signed out on the page: nobody's wallet is open, the account's entry
  // stays for its next sign-in.
  ASSERT_EQ(RunScriptInPage(page, "document.getElementById('sign-out').dispatchEvent("
                                  "new Event('click')); 'clicked'"),
            base::Value("clicked"));
  ASSERT_TRUE(base::test::RunUntil([&] { return state() == base::Value("signed-out"); }));
  EXPECT_FALSE(auth_state()->is_signed_in);
  // The keyring now answers for nobody signed in, so no wallet exists from its point of view,
  // although the account's entry is still stored.
  EXPECT_FALSE(keyring()->IsWalletCreatedSync());
  // Read from the preferences afresh, because the reference taken before signing out may no longer
  // be valid.
  EXPECT_TRUE(
      profile_->GetPrefs()->GetDict("talvex.wallet.keyrings").FindDict("ada@example.test"));
}

// A fresh profile and a fresh local state hold every wallet key the wallet
// services read, at the value the wallet starts from.
TEST_F(ZelkoWalletServiceEndToEndTest, EveryWalletPreferenceStartsAtItsDefault) {
  // Builds the services that register their own keys (keyring, networks,
  // assets, transactions) with the profile.
  ASSERT_TRUE(hub());
  // Values are written as JSON, so booleans, numbers, strings and dictionaries fit in one table.
  // The quotes matter: R"("0")" is a string and "0" is a number.
  struct KeyDefault {
    const char* key;
    const char* json;
  };
  // Each key of `defaults` is registered with `store` at its value.
  auto expect_defaults = [](PrefService* store, std::span<const KeyDefault> defaults) {
    for (const KeyDefault& entry : defaults) {
      SCOPED_TRACE(entry.key);
      const PrefService::Preference* pref = store->FindPreference(entry.key);
      // An expectation and not an assertion: a missing key is reported and the rest of the table
      // is still checked.
      EXPECT_TRUE(pref);
      if (pref) {
        // Compares type as well as value. JSON that does not parse turns into an empty Value, so a
        // slip in the table shows up as a mismatch.
        EXPECT_EQ(*pref->GetValue(), base::JSONReader::Read(entry.json).value_or(base::Value()));
      }
    }
  };
  const KeyDefault kProfileDefaults[] = {
      {"zelko.wallet.disabled_by_policy", "false"},
      {"zelko.wallet.default_wallet2", "3"},
      {"zelko.wallet.default_solana_wallet", "3"},
      {"zelko.wallet.default_base_currency", R"("USD")"},
      {"zelko.wallet.default_base_cryptocurrency", R"("BTC")"},
      {"zelko.wallet.show_wallet_icon_on_toolbar", "true"},
      {"zelko.wallet.wallet_p3a_active_wallets", "{}"},
      {"zelko.wallet.keyrings", "{}"},
      {"zelko.wallet.keyring_encryption_keys_migrated", "false"},
      {"zelko.wallet.custom_networks", "{}"},
      {"zelko.wallet.hidden_networks",
       R"({"ethereum":["0x5","0xaa36a7","0x539","0x4cb2f"],"filecoin":["t","0x539"],)"
       R"("solana":["0x67","0x66","0x539"],"bitcoin":["bitcoin_testnet"],)"
       R"("zcash":["zcash_testnet"]})"},
      {"zelko.wallet.selected_networks",
       R"({"ethereum":"0x1","solana":"0x65","filecoin":"f","bitcoin":"bitcoin_mainnet",)"
       R"("zcash":"zcash_mainnet"})"},
      {"zelko.wallet.selected_networks_origin",
       R"({"ethereum":{},"solana":{},"filecoin":{},"bitcoin":{},"zcash":{}})"},
      {"zelko.wallet.unused_auto_lock_minutes", "10"},
      {"zelko.wallet.eth_allowances_cache", "{}"},
      {"zelko.wallet.support_eip1559_on_localhost_chain", "false"},
      {"zelko.wallet.last_transaction_sent_time_dict", "{}"},
      {"zelko.wallet.last_discovered_assets_at", R"("0")"},
      {"zelko.wallet.user_pin_data", "{}"},
      {"zelko.wallet.auto_pin_enabled", "false"},
      {"zelko.wallet.should_show_wallet_suggestion_badge", "true"},
      {"zelko.wallet.nft_discovery_enabled", "false"},
      {"zelko.wallet.private_windows_enabled", "false"},
      {"zelko.wallet.selected_wallet_account", R"("")"},
      {"zelko.wallet.selected_eth_dapp_account", R"("")"},
      {"zelko.wallet.selected_sol_dapp_account", R"("")"},
      {"zelko.wallet.transaction_simulation_opt_in_status", "1"},
      {"zelko.wallet.auto_lock_minutes", "30"},
      {"talvex.wallet.keyrings", "{}"},
      // Kept so the migrations can read and clear what older versions wrote.
      {"zelko.wallet.user.assets.default_hidden_networks_version", "0"},
      {"zelko.wallet.custom_networks.fantom_mainnet_migrated", "false"},
      {"zelko.wallet.wallet_user_assets", "{}"},
      {"zelko.wallet.selected_coin", "60"},
      {"zelko.wallet.p3a_first_unlock_time", R"("0")"},
      {"zelko.wallet.p3a_last_unlock_time", R"("0")"},
      {"zelko.wallet.p3a_used_second_day", "false"},
      {"zelko.wallet.wallet_last_unlock_time_v2", R"("0")"},
      {"zelko.wallet.wallet_p3a_weekly_storage", "[]"},
  };
  PrefService* prefs = profile_->GetPrefs();
  // Nothing has been restored or changed in this test, so the values found are the ones the keys
  // were registered with or the services started them at.
  expect_defaults(prefs, kProfileDefaults);
  // The user's asset list starts with the built-in networks' native assets.
  EXPECT_FALSE(prefs->GetList("zelko.wallet.wallet_user_assets_list").empty());

  // Some keys, such as the unlock times, are in both tables: the profile and the browser process
  // each keep their own, and one being right says nothing about the other.
  const KeyDefault kLocalStateDefaults[] = {
      {"zelko.wallet.wallet_last_unlock_time_v2", R"("0")"},
      {"zelko.wallet.p3a_first_unlock_time", R"("0")"},
      {"zelko.wallet.p3a_last_unlock_time", R"("0")"},
      {"zelko.wallet.p3a_used_second_day", "false"},
      {"zelko.wallet.p3a_new_user_balance_reported", "false"},
      {"zelko.wallet.p3a_last_onboarding_step", "0"},
      {"zelko.wallet.wallet_p3a_nft_gallery_used", "false"},
      {"zelko.wallet.wallet_p3a_last_report_time", R"("0")"},
      {"zelko.wallet.wallet_p3a_first_report_time", R"("0")"},
      {"zelko.wallet.wallet_p3a_weekly_storage", "[]"},
  };
  // Comes from the browser process, so it is shared by all its profiles.
  PrefService* local_state = process_->local_state();
  ASSERT_TRUE(local_state);
  expect_defaults(local_state, kLocalStateDefaults);
}

// An administrator's policy that turns the wallet off takes it away from
// the profile; a user's own value of the key does not.
TEST_F(ZelkoWalletServiceEndToEndTest, APolicyTurnsTheWalletOffAndTheUserCannot) {
  // The starting point: without this, a wallet that was off from the start would look like the
  // work of the policy.
  ASSERT_TRUE(IsWalletAllowedForContext(profile_.get()));
  profile_->GetPrefs()->SetBoolean("zelko.wallet.disabled_by_policy", true);
  // The value now reads true but was set by the user, so it must have no effect; the check has to
  // ask who set the value as well as what it is.
  EXPECT_TRUE(IsWalletAllowedForContext(profile_.get()));
  // The same key and the same value, this time as a managed preference, which ranks above the
  // user's.
  profile_->GetTestingPrefService()->SetManagedPref("zelko.wallet.disabled_by_policy",
                                                    base::Value(true));
  EXPECT_FALSE(IsWalletAllowedForContext(profile_.get()));
  profile_->GetTestingPrefService()->SetManagedPref("zelko.wallet.disabled_by_policy",
                                                    base::Value(false));
  // The user's true from above is still stored. The managed false covers it, and the wallet is
  // allowed again.
  EXPECT_TRUE(IsWalletAllowedForContext(profile_.get()));
}

}  // namespace
}  // namespace zelko
