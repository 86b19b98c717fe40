// The wallet page end to end: "redoze://wallet/" in a tab of a window, its
// script running in the tab's renderer and reaching the profile's wallet
// services only through the internal pages' bridge (the page's controller
// hands each service its end of a pipe), against a real node (anvil) with
// a token contract that outside libraries deployed, and against a Bitcoin
// block explorer and a Zcash light-wallet server on loopback. The test
// plays the user on the page's own controls and checks what the node mined
// and the bytes the servers were sent.
#include <memory>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "base/values.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/ui/test/view_clicks.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "base/command_line.h"
#include "base/synchronization/lock.h"
#include "components/talvex_wallet/browser/asset_ratio_service.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/test_data_util.h"
#include "base/run_loop.h"
#include "browser/keyed_services/simulation_service_factory.h"
#include "browser/keyed_services/wallet_pin_service_factories.h"
#include "components/talvex_wallet/browser/wallet_pin_service.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/blockchain_list_parser.h"
#include "components/decentralized_dns/core/utils.h"
#include "base/process/process.h"
#include "components/talvex_wallet/browser/simulation_service.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/solana_instruction_builder.h"
#include "components/talvex_wallet/browser/swap_request_helper.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "browser/resources/talvex_wallet/wallet_localized_strings.h"
#include "browser/resources/talvex_wallet/wallet_page_resources.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ui/shell_dialogs/select_file_dialog.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/test/page_outline.h"
#include "browser/test/run_script_in_page.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/navigation_handle.h"
#include "net/base/net_errors.h"
#include <functional>
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/talvex_wallet/badged_toolbar_icon_image_source.h"
#include "browser/ui/views/talvex_wallet/wallet_badge_state_source.h"
#include "browser/ui/views/talvex_wallet/wallet_button_context_menu.h"
#include "browser/ui/views/talvex_wallet/wallet_button_highlight_path.h"
#include "browser/ui/views/talvex_wallet/wallet_webui_bubble_dialog_view.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/ui/webui/talvex_wallet/wallet_untrusted_ui.h"
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"
#include "browser/ui/tabs/tab_colors.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "browser/ui/views/talvex_wallet/panel_deactivation_guard.h"
#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"
#include "browser/talvex_wallet/wallet_service_desktop_delegate.h"
#include "browser/ui/wallet_bubble_manager_delegate_impl.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "redoze/browser/ui/signin_view_controller.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "browser/ui/webui/talvex_wallet/wallet_panel_ui.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "ui/views/widget/widget.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/webui/talvex_wallet/wallet_page_ui.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/prefs/pref_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_explorer_fixture.h"
#include "components/talvex_wallet/browser/filecoin_node_fixture.h"
#include "components/talvex_wallet/browser/solana_node_fixture.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/zcash/light_wallet_test_server.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "content/public/browser/service_process_host.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "components/talvex_wallet/test/wallet_account_test_server.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/webui_config.h"
#include "content/public/common/resource_type.h"
#include "services/network/test/test_url_loader_client.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "redoze/browser/prefs/browser_prefs.h"
#include "base/json/json_reader.h"
#include "browser/talvex_wallet/external_wallets_importer.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/value_store/value_store.h"
#include "redoze/browser/extensions/api/storage/storage_frontend.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "utility/zelko_content_utility_client.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using talvex_wallet::test::AnvilNode;
using talvex_wallet::test::NodeReferenceMissing;
using talvex_wallet::test::RunNodeReference;

constexpr uint64_t kChainId = 31337;
constexpr char kChainIdHex[] = "0x7a69";
constexpr char kPassword[] = "a wallet password";
// Anvil's third account: it holds no tokens of the fixture.
constexpr char kRecipient[] = "0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc";
// Anvil's first account: it holds the fixture's tokens and pays them on.
constexpr char kTokenHolder[] = "0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266";

std::string Hex64(uint64_t value) {
  std::string digits = base::ToLowerASCII(base::HexEncode(&value, sizeof(value)));
  // HexEncode writes the bytes in memory order: little-endian.
  std::string big;
  for (size_t i = digits.size(); i >= 2; i -= 2) big += digits.substr(i - 2, 2);
  return std::string(48, '0') + big;
}

class WalletPageEndToEndTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    // The account stand-in: the browser's identity provider and the
    // wallet's account API are its.
    accounts_ = new talvex_wallet::test::WalletAccountTestServer(talvex_wallet::kWalletAccountScope);
    CHECK(accounts_->Start());
    if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    command_line->AppendSwitchASCII(signin::IdentityManager::kTokenUrlSwitch,
                                    accounts_->token_url().spec());
    command_line->AppendSwitchASCII(talvex_wallet::kAccountApiUrlSwitch,
                                    accounts_->account_api_url().spec());
    command_line->AppendSwitchASCII(talvex_wallet::kWalletsApiUrlSwitch,
                                    accounts_->wallets_url().spec());
    if (!AnvilNode::Missing().empty() || !NodeReferenceMissing({"ethers", "solc"}).empty()) return;
    node_ = AnvilNode::Start(kChainId).release();
    if (!node_) return;
    fixture_ = new nlohmann::json(RunNodeReference(
        "chain_fixture.mjs", {{"rpc", node_->url().spec()}, {"chainId", kChainId},
                              {"action", "deploy"}}));
  }
  static void TearDownTestSuite() {
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    command_line->RemoveSwitch(signin::IdentityManager::kTokenUrlSwitch);
    command_line->RemoveSwitch(talvex_wallet::kAccountApiUrlSwitch);
    command_line->RemoveSwitch(talvex_wallet::kWalletsApiUrlSwitch);
    delete accounts_;
    accounts_ = nullptr;
    delete node_;
    node_ = nullptr;
    delete fixture_;
    fixture_ = nullptr;
    delete mainnet_;
    mainnet_ = nullptr;
    delete mainnet_fixture_;
    mainnet_fixture_ = nullptr;
  }

 protected:
  WalletPageEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    EXPECT_TRUE(base::CreateDirectory(user_data_.GetPath().AppendASCII("Default")));
    profile_ = TestingProfile::Builder().SetPath(user_data_.GetPath().AppendASCII("Default")).Build();
    profile_->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 4);
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("<html><body>web</body></html>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    // The product's colours for every widget, the window's too: a window
    // made before the hook paints the product's colour ids as placeholders.
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
  }

  ~WalletPageEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    views::Widget::SetColorMixerHook(nullptr);
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  void SetUp() override {
    if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    if (std::string missing = NodeReferenceMissing({"ethers", "solc"}); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    ASSERT_TRUE(node_) << "anvil did not start";
    ASSERT_TRUE(fixture_ && fixture_->is_object()) << "the contracts were not deployed";
  }

  static nlohmann::json Rpc(const std::string& method, nlohmann::json params) {
    return RpcAt(node_, kChainId, method, std::move(params));
  }
  static nlohmann::json RpcAt(AnvilNode* node, uint64_t chain_id, const std::string& method,
                              nlohmann::json params) {
    nlohmann::json reply = RunNodeReference(
        "chain_fixture.mjs",
        {{"rpc", node->url().spec()},
         {"chainId", chain_id},
         {"action", "query"},
         {"calls", {{{"kind", "rpc"}, {"method", method}, {"params", params}}}}});
    return reply.is_array() && !reply.empty() ? reply[0].value("value", nlohmann::json())
                                              : nlohmann::json();
  }
  static std::string Token() { return base::ToLowerASCII(fixture_->value("erc20", std::string())); }
  static std::string BalanceOf(const std::string& address) {
    nlohmann::json value = Rpc("eth_getBalance", {address, "latest"});
    return value.is_string() ? value.get<std::string>() : std::string();
  }
  static std::string TokenBalanceOf(const std::string& address) {
    nlohmann::json value = Rpc(
        "eth_call",
        {{{"to", Token()}, {"data", "0x70a08231" + std::string(24, '0') + address.substr(2)}},
         "latest"});
    return value.is_string() ? value.get<std::string>() : std::string();
  }
  // Decimal text of a hex quantity that fits 64 bits.
  static std::string Decimal(const std::string& hex) {
    uint64_t value = 0;
    std::string digits = hex.substr(hex.rfind("0x") == 0 ? 2 : 0);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return "0";
    return base::HexStringToUInt64(digits, &value) ? base::NumberToString(value) : "<too big>";
  }

  // The anvil node as the wallet's Ethereum network, as the user picks it
  // in the settings.
  void UseNode() {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = kChainIdHex;
    network->chain_name = "Anvil";
    network->rpc_endpoints.push_back(node_->url());
    network->symbol = "ETH";
    network->symbol_name = "Ether";
    network->decimals = 18;
    network->coin = mojom::CoinType::kEth;
    network->supported_keyrings.push_back(mojom::KeyringId::kDefault);
    network->is_eip1559 = true;
    talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(profile_.get());
    base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
    json_rpc->AddChain(std::move(network), added.GetCallback());
    ASSERT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();
    ASSERT_TRUE(json_rpc->SetNetwork(kChainIdHex, mojom::CoinType::kEth, std::nullopt));
  }

  // A second node that calls itself Ethereum's main network (chain 1), with
  // the same contracts and a swap venue: the network the swap and the
  // scanning services serve. Started by the first test that needs it; the
  // wallet's network 0x1 is pointed at it as the user would.
  void UseMainnetNode() {
    if (!mainnet_) {
      mainnet_ = AnvilNode::Start(1).release();
      ASSERT_TRUE(mainnet_) << "the second anvil did not start";
      mainnet_fixture_ = new nlohmann::json(RunNodeReference(
          "chain_fixture.mjs", {{"rpc", mainnet_->url().spec()}, {"chainId", 1},
                                {"action", "deploy"}}));
    }
    ASSERT_TRUE(mainnet_fixture_->is_object()) << mainnet_fixture_->dump();
    auto network = mojom::NetworkInfo::New();
    network->chain_id = "0x1";
    network->chain_name = "Anvil Mainnet";
    network->rpc_endpoints.push_back(mainnet_->url());
    network->symbol = "ETH";
    network->symbol_name = "Ether";
    network->decimals = 18;
    network->coin = mojom::CoinType::kEth;
    network->supported_keyrings.push_back(mojom::KeyringId::kDefault);
    network->is_eip1559 = true;
    talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(profile_.get());
    base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
    json_rpc->AddChain(std::move(network), added.GetCallback());
    ASSERT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();
    ASSERT_TRUE(json_rpc->SetNetwork("0x1", mojom::CoinType::kEth, std::nullopt));
  }
  static nlohmann::json MainnetRpc(const std::string& method, nlohmann::json params) {
    return RpcAt(mainnet_, 1, method, std::move(params));
  }
  static std::string MainnetFixture(const std::string& name) {
    return base::ToLowerASCII(mainnet_fixture_->value(name, std::string()));
  }
  // A 64-bit quantity of a node's hex reply (0 when it does not fit).
  static uint64_t Quantity(const nlohmann::json& value) {
    uint64_t number = 0;
    if (!value.is_string()) return 0;
    std::string digits = value.get<std::string>().substr(2);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits.empty() || base::HexStringToUInt64(digits, &number) ? number : 0;
  }

  // Counts the tab's load stops, so that a wait for one can give up.
  class StopCounter : public content::WebContentsObserver {
   public:
    explicit StopCounter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
    void DidStopLoading() override { ++stops; }
    int stops = 0;
  };

  content::WebContents* Open(const GURL& url) {
    browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
    task_environment_.RunUntilIdle();
    content::WebContents* tab = browser_->tab_strip_model()->GetActiveWebContents();
    tab->WasShown();
    StopCounter counter(tab);
    tab->GetController().LoadURL(url);
    // Bounded: a page that never finishes fails the test instead of hanging it.
    EXPECT_TRUE(base::test::RunUntil([&] { return counter.stops > 0; }, base::Seconds(30)))
        << url << " never finished loading";
    return tab;
  }

  // Runs `script` in the tab's page and waits for its value, at most 30
  // seconds (a script that never answers fails the test, not hangs it).
  static base::Value RunBounded(content::WebContents* tab, const std::string& script) {
    mojo::Remote<script_injector::mojom::ScriptInjector> injector;
    tab->GetPrimaryMainFrame()->GetRemoteAssociatedInterface(injector.BindNewPipeAndPassReceiver());
    base::test::TestFuture<base::Value> result;
    injector->RequestAsyncExecuteScript(0, base::UTF8ToUTF16(script), 0, 0, result.GetCallback());
    if (!base::test::RunUntil([&] { return result.IsReady(); }, base::Seconds(30))) {
      ADD_FAILURE() << "no answer from the page to: " << script;
      return base::Value();
    }
    return result.Take();
  }

  static std::string Eval(content::WebContents* tab, const std::string& script) {
    base::Value value = RunBounded(tab, script);
    if (value.is_string()) return value.GetString();
    if (value.is_int()) return base::NumberToString(value.GetInt());
    if (value.is_bool()) return value.GetBool() ? "true" : "false";
    return "<" + std::string(base::Value::GetTypeName(value.type())) + ">";
  }
  static std::string Attribute(content::WebContents* tab, const std::string& name) {
    return Eval(tab, "document.body.getAttribute('" + name + "') || ''");
  }
  // Types `value` into the page's field `id`.
  static void Type(content::WebContents* tab, const std::string& id, const std::string& value) {
    Eval(tab, "document.getElementById('" + id + "').value = '" + value + "'; 'typed'");
  }
  static void Click(content::WebContents* tab, const std::string& selector) {
    EXPECT_EQ("clicked", Eval(tab, "document.querySelector('" + selector +
                                       "').dispatchEvent(new Event('click')); 'clicked'"));
  }
  // Waits until `script` gives `expected` in the page.
  static std::string WaitFor(content::WebContents* tab, const std::string& script,
                             const std::string& expected) {
    std::string seen;
    (void)base::test::RunUntil([&] { return (seen = Eval(tab, script)) == expected; },
                               base::Seconds(30));
    return seen;
  }
  static std::string State(content::WebContents* tab) { return Attribute(tab, "data-state"); }
  static std::string Message(content::WebContents* tab) {
    return Eval(tab, "document.getElementById('message').textContent");
  }
  static std::string ShownBalance(content::WebContents* tab, const std::string& address,
                                  const std::string& token = "") {
    return Eval(tab, "(() => { for (const li of document.getElementById('accounts').children) {"
                     " if (li.getAttribute('data-address') === '" + address + "' &&"
                     " (li.getAttribute('data-token') || '') === '" + token + "')"
                     " return li.getAttribute('data-balance'); } return 'none'; })()");
  }
  static std::string LastTransaction(content::WebContents* tab, const std::string& attribute) {
    return Eval(tab, "(() => { const list = document.getElementById('transactions').children;"
                     " return list.length ? list[list.length - 1].getAttribute('" + attribute +
                     "') : 'none'; })()");
  }
  // The user confirms the newest transaction on the page; answers its hash
  // once the wallet has sent it.
  std::string ConfirmLast(content::WebContents* tab) {
    EXPECT_EQ("unapproved", WaitFor(tab, "(() => { const list = document.getElementById('transactions').children;"
                                         " return list.length ? list[list.length - 1].getAttribute('data-status') : 'none'; })()",
                                    "unapproved"));
    Click(tab, "#transactions li:last-child button.confirm");
    EXPECT_TRUE(base::test::RunUntil(
        [&] {
          const std::string status = LastTransaction(tab, "data-status");
          return status == "submitted" || status == "confirmed";
        },
        base::Seconds(30)))
        << Message(tab);
    return LastTransaction(tab, "data-hash");
  }
  // The user sends `amount` of `coin` to `to` from the page's form and
  // confirms it in the list; answers the hash the wallet sent it under.
  std::string SendFromForm(content::WebContents* tab, const std::string& coin,
                           const std::string& to, const std::string& amount) {
    Type(tab, "send-coin", coin);
    Type(tab, "send-to", to);
    Type(tab, "send-amount", amount);
    Click(tab, "#send");
    EXPECT_TRUE(base::test::RunUntil([&] { return LastTransaction(tab, "data-coin") == coin; }))
        << Message(tab);
    return ConfirmLast(tab);
  }
  // The wallet page of a fresh profile, where the user has made a wallet;
  // null (and a failure) when the page did not get there.
  content::WebContents* OpenNewWallet() {
    content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
    if (WaitFor(page, "document.body.getAttribute('data-state')", "onboarding") != "onboarding") {
      ADD_FAILURE() << "no onboarding: " << Message(page);
      return nullptr;
    }
    Type(page, "create-password", kPassword);
    Click(page, "#create");
    if (WaitFor(page, "document.body.getAttribute('data-state')", "unlocked") != "unlocked") {
      ADD_FAILURE() << "not unlocked: " << Message(page);
      return nullptr;
    }
    return page;
  }
  std::string WalletAddress() {
    for (const auto& account : GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) {
        return base::ToLowerASCII(account->address);
      }
    }
    return std::string();
  }

  static talvex_wallet::test::WalletAccountTestServer* accounts_;
  static AnvilNode* node_;
  static nlohmann::json* fixture_;
  static AnvilNode* mainnet_;
  static nlohmann::json* mainnet_fixture_;

  base::test::TaskEnvironment task_environment_;
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  ZelkoContentRendererClient renderer_client_;
  // The browser's user-data directory: the profile's, and the wallet data
  // component's beside it.
  base::ScopedTempDir user_data_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  Browser* browser_ = nullptr;
};

talvex_wallet::test::WalletAccountTestServer* WalletPageEndToEndTest::accounts_ = nullptr;
AnvilNode* WalletPageEndToEndTest::node_ = nullptr;
nlohmann::json* WalletPageEndToEndTest::fixture_ = nullptr;
AnvilNode* WalletPageEndToEndTest::mainnet_ = nullptr;
nlohmann::json* WalletPageEndToEndTest::mainnet_fixture_ = nullptr;

TEST_F(WalletPageEndToEndTest, ThePageCreatesUnlocksShowsBalancesAndSendsEthAndTokens) {
  UseNode();
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  ASSERT_TRUE(page->GetWebUI());
  auto* controller = static_cast<WalletPageUI*>(page->GetWebUI()->GetController());
  ASSERT_TRUE(controller);
  // 1. A fresh profile: the page asks for a password to make a wallet, and
  // has asked for its handlers once.
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  EXPECT_EQ(1, controller->handler_creations());
  ASSERT_TRUE(controller->page_handler());
  ASSERT_TRUE(controller->wallet_handler());

  // 2. The user makes a wallet: the page shows a 12-word phrase and the
  // keyring behind it is unlocked.
  Type(page, "create-password", kPassword);
  Click(page, "#create");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  EXPECT_EQ("12", Eval(page, "String(document.getElementById('phrase').textContent.split(' ').length)"));
  const std::string address = WalletAddress();
  ASSERT_EQ(42u, address.size());
  EXPECT_FALSE(GetKeyringServiceForContext(profile_.get())->IsLockedSync());

  // 3. Funds arrive on the node (ether, and tokens from the fixture's
  // holder); the page shows what the node holds.
  Rpc("anvil_setBalance", {address, "0x8ac7230489e80000"});  // 10 ether
  const std::string transfer_in = "0xa9059cbb" + std::string(24, '0') + address.substr(2) +
                                  Hex64(5000);
  nlohmann::json funded = Rpc("eth_sendTransaction",
                              {{{"from", kTokenHolder}, {"to", Token()}, {"data", transfer_in}}});
  ASSERT_TRUE(funded.is_string()) << funded.dump();
  Type(page, "watch-token", Token());
  Click(page, "#watch");
  EXPECT_EQ("10000000000000000000", WaitFor(page, "(() => { for (const li of document.getElementById('accounts').children) if (li.getAttribute('data-address') === '" + address + "' && !li.getAttribute('data-token')) return li.getAttribute('data-balance'); return 'none'; })()", "10000000000000000000"));
  EXPECT_EQ(Decimal(BalanceOf(address)), ShownBalance(page, address));
  // The token's row comes with the refresh the watch asked for, which may
  // follow one already under way.
  EXPECT_EQ("5000", WaitFor(page, "(() => { for (const li of document.getElementById('accounts').children)"
                                  " if (li.getAttribute('data-token') === '" + Token() + "')"
                                  " return li.getAttribute('data-balance'); return 'none'; })()",
                            "5000"));

  // 4. Lock from the page; a wrong password keeps it locked, the right one
  // opens it.
  Click(page, "#lock");
  EXPECT_EQ("locked", WaitFor(page, "document.body.getAttribute('data-state')", "locked"));
  EXPECT_TRUE(GetKeyringServiceForContext(profile_.get())->IsLockedSync());
  Type(page, "unlock-password", "not the password");
  Click(page, "#unlock");
  EXPECT_EQ("The password is wrong",
            WaitFor(page, "document.getElementById('message').textContent", "The password is wrong"));
  EXPECT_EQ("locked", State(page));
  Type(page, "unlock-password", kPassword);
  Click(page, "#unlock");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"));

  // 5. Ether to the recipient: queued by the page, confirmed by the user
  // there, mined by the node.
  const std::string recipient_before = BalanceOf(kRecipient);
  Type(page, "send-to", kRecipient);
  Type(page, "send-amount", "1234567890123");
  Type(page, "send-token", "");
  Click(page, "#send");
  const std::string eth_hash = ConfirmLast(page);
  ASSERT_EQ(66u, eth_hash.size()) << eth_hash;
  nlohmann::json receipt = Rpc("eth_getTransactionReceipt", {eth_hash});
  ASSERT_TRUE(receipt.is_object()) << receipt.dump();
  EXPECT_EQ("0x1", receipt.value("status", ""));
  EXPECT_EQ(address, base::ToLowerASCII(receipt.value("from", "")));
  uint64_t before = 0, after = 0;
  const std::string recipient_after = BalanceOf(kRecipient);
  // Anvil's accounts hold 10,000 ether: more than 64 bits of wei, so the
  // difference is read from the low 15 hex digits.
  ASSERT_GE(recipient_after.size(), 17u);
  ASSERT_TRUE(base::HexStringToUInt64(recipient_before.substr(recipient_before.size() - 15), &before));
  ASSERT_TRUE(base::HexStringToUInt64(recipient_after.substr(recipient_after.size() - 15), &after));
  EXPECT_EQ(1234567890123u, (after - before) & ((uint64_t{1} << 60) - 1));

  // 6. Tokens to the recipient, the same way: the node's token balances
  // move and the page shows the wallet's new one.
  Type(page, "send-to", kRecipient);
  Type(page, "send-amount", "1200");
  Type(page, "send-token", Token());
  Click(page, "#send");
  const std::string token_hash = ConfirmLast(page);
  ASSERT_EQ(66u, token_hash.size()) << token_hash;
  nlohmann::json token_receipt = Rpc("eth_getTransactionReceipt", {token_hash});
  ASSERT_TRUE(token_receipt.is_object()) << token_receipt.dump();
  EXPECT_EQ("0x1", token_receipt.value("status", ""));
  EXPECT_EQ(Token(), base::ToLowerASCII(token_receipt.value("to", "")));
  EXPECT_EQ("1200", Decimal(TokenBalanceOf(kRecipient)));
  EXPECT_EQ("3800", Decimal(TokenBalanceOf(address)));
  Eval(page, "talvexWallet.refresh(); 'refreshing'");
  EXPECT_EQ("3800", WaitFor(page, "(() => { for (const li of document.getElementById('accounts').children) if (li.getAttribute('data-token') === '" + Token() + "') return li.getAttribute('data-balance'); return 'none'; })()", "3800"));
}

// The user imports an account from a keystore file: the page's button
// opens the window's file chooser (only after the user's act), the page
// reads the one file the user picked and the keyring holds its key.
TEST_F(WalletPageEndToEndTest, ThePageImportsAKeystoreFileTheUserPicks) {
  // The published version-3 key file (pbkdf2) of this address, password
  // "testpassword".
  constexpr char kKeystore[] = R"({"crypto":{"cipher":"aes-128-ctr",
    "cipherparams":{"iv":"6087dab2f9fdbbfaddc31a909735c1e6"},
    "ciphertext":"5318b4d5bcd28de64ee5559e671353e16f075ecae9f99c7a79a38af5f869aa46",
    "kdf":"pbkdf2","kdfparams":{"c":262144,"dklen":32,"prf":"hmac-sha256",
    "salt":"ae3cd4e7013836a3df6bd7241b12db061dbe2c6785853cce422d148a624ce0bd"},
    "mac":"517ead924a9d0dc3124507e3393d175ce3ff7c1e96529c6c555ce9e51205e9b2"},
    "id":"3198bc9c-6672-5ab3-d995-4942343ae5b6","version":3})";
  constexpr char kAddress[] = "0x008aeeda4d805471df9b2a5b0f38a0c3bcba786b";
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath keystore = dir.GetPath().Append("UTC--imported.json");
  ASSERT_TRUE(base::WriteFile(keystore, kKeystore));
  ui::SelectFileDialog::SetAnswersForTesting({keystore});

  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  // The page's network icon is one of its content-hashed assets.
  const std::string icon = Eval(page, "document.getElementById('network-icon').getAttribute('src')");
  EXPECT_EQ(icon.size(), 36u) << icon;
  EXPECT_TRUE(base::EndsWith(icon, ".svg")) << icon;
  EXPECT_EQ(icon.find_first_not_of("0123456789abcdef"), 32u) << icon;
  Type(page, "import-password", "testpassword");

  // The page's own click, without the user: no chooser, nothing read.
  EXPECT_EQ("", Eval(page, "document.getElementById('import-choose').click(); "
                           "document.getElementById('import-file').files.length ? 'picked' : ''"));
  EXPECT_FALSE(ui::SelectFileDialog::GetLastRequestForTesting());

  // The user clicks the button: the chooser asks for key files, the page
  // reads the pick and the keyring imports it.
  page->GetPrimaryMainFrame()->NotifyUserActivation();
  EXPECT_EQ(kAddress,
            WaitFor(page,
                    "document.getElementById('import-choose').click(); "
                    "document.body.getAttribute('data-imported') || ''",
                    kAddress))
      << Message(page);
  std::optional<ui::SelectFileDialog::Request> request =
      ui::SelectFileDialog::GetLastRequestForTesting();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->type, ui::SelectFileDialog::SELECT_OPEN_FILE);
  ASSERT_EQ(request->extensions.size(), 1u);
  EXPECT_EQ(request->extensions[0], (std::vector<std::string>{"json"}));
  bool imported = false;
  for (const auto& account : GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
    imported = imported || base::ToLowerASCII(account->address) == kAddress;
  }
  EXPECT_TRUE(imported);
  ui::SelectFileDialog::ClearAnswerForTesting();
}

TEST_F(WalletPageEndToEndTest, TheBridgeChecksEveryValueAndOnlyInternalPagesHaveIt) {
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  // A table of calls a page might make wrongly: each throws a TypeError
  // naming what was wrong, and sends nothing.
  const struct {
    const char* call;
    const char* error;
  } kRefused[] = {
      {"k.unlock(5)", "'password' must be a string"},
      {"k.unlock()", "'password' is required"},
      {"k.addAccount(61, 0, 'x')", "'coin' is not a value of zelko_wallet.mojom.CoinType"},
      {"k.addAccount(60.5, 0, 'x')", "'coin' is not an enum value"},
      {"k.restoreWallet('a', 'b', 'yes')", "'isLegacySeed' must be a boolean"},
      {"j.getBalance('a', 60)", "'chainId' is required"},
      {"t.addUnapprovedTransaction({}, '0x1', null)", "'txDataUnion' sets no field of zelko_wallet.mojom.TxDataUnion"},
      {"t.addUnapprovedTransaction({ethTxData: {}, filTxData: {}}, '0x1', null)",
       "'txDataUnion' sets more than one field of zelko_wallet.mojom.TxDataUnion"},
      {"t.addUnapprovedTransaction({ethTxData: {nonce: '', gasPrice: '', gasLimit: '', to: '', value: '', data: [1, 256], signOnly: false}}, '0x1', null)",
       "'txDataUnion.ethTxData.data[1]' is not an integer in the range of uint8"},
      {"t.addObserver(mojoBridge.newReceiver('zelko_wallet.mojom.KeyringServiceObserver', {}))",
       "'observer' is a pending remote of zelko_wallet.mojom.KeyringServiceObserver, not a pending remote of zelko_wallet.mojom.TxServiceObserver"},
      {"t.addObserver({})",
       "'observer' must be a pending remote of zelko_wallet.mojom.TxServiceObserver not yet handed over"},
      {"mojoBridge.getInterface('zelko_wallet.mojom.NoSuchThing')",
       "No interface named 'zelko_wallet.mojom.NoSuchThing' is described"},
      {"k.unlock.call({}, 'x')", "Illegal invocation"},
  };
  for (const auto& refused : kRefused) {
    const std::string script =
        std::string("(() => { const k = mojoBridge.newPipe('zelko_wallet.mojom.KeyringService').remote;"
                    " const j = mojoBridge.newPipe('zelko_wallet.mojom.JsonRpcService').remote;"
                    " const t = mojoBridge.newPipe('zelko_wallet.mojom.TxService').remote;"
                    " try { ") +
        refused.call + "; return 'no error'; } catch (e) { return (e instanceof TypeError ? '' : 'not a TypeError: ') + e.message; } })()";
    EXPECT_EQ(refused.error, Eval(page, script)) << refused.call;
  }
  // An endpoint goes once: handing it over a second time is refused.
  EXPECT_EQ("'observer' must be a pending remote of zelko_wallet.mojom.TxServiceObserver not yet handed over",
            Eval(page, "(() => { const t = mojoBridge.newPipe('zelko_wallet.mojom.TxService').remote;"
                       " const o = mojoBridge.newReceiver('zelko_wallet.mojom.TxServiceObserver', {});"
                       " t.addObserver(o); try { t.addObserver(o); return 'no error'; }"
                       " catch (e) { return e.message; } })()"));
  // An interface the page's controller did not offer is not bound: the
  // call's promise is rejected when the browser drops the pipe.
  EXPECT_EQ("The interface connection closed before the reply",
            Eval(page, "mojoBridge.getInterface('zelko_wallet.mojom.KeyringService').isLocked()"
                       ".then(() => 'answered', e => e.message)"));
  // The page's own connections still work after all that.
  EXPECT_EQ("true", Eval(page, "(() => { const f = mojoBridge.getInterface('zelko_wallet.mojom.PageHandlerFactory');"
                               " return typeof f.createPageHandler === 'function'; })()"));

  // A web page has no bridge.
  content::WebContents* web = Open(server_.GetURL("/"));
  EXPECT_EQ("undefined", Eval(web, "typeof mojoBridge"));
}

// The active tab of the last active window: the tab whose panel the
// wallet button opens and closes.
content::WebContents* ActiveTab() {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  return browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
}

// The panel bubble `tab`'s wallet helper holds now, and whether it shows.
WalletPanelBubbleManager* PanelOf(content::WebContents* tab) {
  WalletPanelBubbleDelegate* delegate = WalletPanelBubbleDelegate::FromTab(tab);
  return delegate ? delegate->manager() : nullptr;
}

bool PanelShows(content::WebContents* tab) {
  WalletTabHelper* helper = tab ? WalletTabHelper::FromWebContents(tab) : nullptr;
  return helper && helper->IsShowingBubble();
}

// The tab the panel page acts for.
content::WebContents* TabOfPanel(WalletPanelBubbleManager* manager) {
  WalletPanelUI* panel = manager && manager->contents_wrapper()
                             ? manager->contents_wrapper()->GetWebUIController()
                             : nullptr;
  return panel ? panel->active_web_contents() : nullptr;
}

// Whether the panel page asked its bubble to stay open when deactivated:
// what the guard holds back while the focus is outside the page, else the
// bubble's own setting.
bool PageKeepsPanelOpen(WalletPanelBubbleManager* manager) {
  WalletWebUIBubbleDialogView* bubble = manager ? manager->bubble_view() : nullptr;
  if (!bubble) {
    return false;
  }
  PanelDeactivationGuard* guard = manager->deactivation_guard();
  if (guard && guard->saved_close_on_deactivate()) {
    return !*guard->saved_close_on_deactivate();
  }
  return !bubble->close_on_deactivate();
}

// A press and release of the left button on `button`, as the window
// system delivers them to its window.
void PressButton(views::View* button) {
  ClickViewThroughItsWindow(button);
}

void DrawWindow(Browser* browser, const std::string& name) {
  std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(browser->window()->GetWidget());
  ASSERT_TRUE(canvas);
  // Every colour the window draws has its value: none is the placeholder
  // of a colour id no mixer set.
  int placeholders = 0;
  for (int y = 0; y < canvas->pixel_size().height(); ++y) {
    for (int x = 0; x < canvas->pixel_size().width(); ++x) {
      placeholders += canvas->GetPixel(x, y) == ui::ColorProvider::kPlaceholderColor;
    }
  }
  EXPECT_EQ(0, placeholders) << name;
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
}

// Another wallet extension of the profile (MetaMask) holds a wallet: the
// onboarding screen offers to import it, a wrong password leaves the
// wallet unmade, and the right one makes the vault's accounts this
// wallet's, under the new password the user gave. The vault is written by
// an outside implementation (test/js/wallet_vault_fixture.mjs).
TEST_F(WalletPageEndToEndTest, TheOnboardingScreenImportsAnotherWalletExtensionsWallet) {
  if (std::string missing = NodeReferenceMissing({"@noble/hashes"}); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  constexpr char kOtherPassword[] = "the other wallets password";
  const nlohmann::json keyrings = nlohmann::json::array(
      {{{"type", "Simple Key Pair"}, {"data", nlohmann::json::array()}},
       {{"type", "HD Key Tree"},
        {"data", {{"mnemonic", AnvilNode::kMnemonic}, {"numberOfAccounts", 2}}}}});
  const nlohmann::json written = RunNodeReference(
      "wallet_vault_fixture.mjs",
      {{"password", kOtherPassword}, {"keyrings", keyrings}, {"iterations", 600000}});
  ASSERT_TRUE(written.is_object()) << written.dump();
  std::optional<base::Value::Dict> storage = base::JSONReader::ReadDict(written.dump());
  ASSERT_TRUE(storage);
  // The extension, installed, with its vault in its local storage area.
  std::string error;
  base::Value::Dict manifest;
  manifest.Set("name", "Another wallet");
  scoped_refptr<const extensions::Extension> extension = extensions::Extension::Create(
      kMetaMaskExtensionId, extensions::Extension::Location::kInternal, std::move(manifest),
      &error, profile_->GetPath().AppendASCII("Extensions").AppendASCII(kMetaMaskExtensionId));
  ASSERT_TRUE(extension) << error;
  extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())->AddExtension(extension);
  extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get())
      ->UpdateExtensionPref(kMetaMaskExtensionId, "state", base::Value(1));
  base::test::TestFuture<bool> stored;
  extensions::StorageFrontend::Get(profile_.get())
      ->RunWithStorage(extension, extensions::settings_namespace::Namespace::kLocal,
                       base::BindOnce(
                           [](base::Value::Dict storage, base::OnceCallback<void(bool)> done,
                              value_store::ValueStore* store) {
                             bool ok = store != nullptr;
                             for (auto [key, value] : storage) ok = ok && store->Set(key, value.Clone());
                             std::move(done).Run(ok);
                           },
                           storage->Clone(), stored.GetSequenceBoundCallback()));
  ASSERT_TRUE(stored.Get());

  // Questions asked while an import reads the vault each get their answer,
  // and so does the import: a later question never drops the work of one
  // asked before it (the page asks again whenever it refreshes).
  {
    zelko::WalletServiceDesktopDelegate delegate(profile_.get());
    constexpr mojom::ExternalWalletType kOther = mojom::ExternalWalletType::kMetaMask;
    base::test::TestFuture<bool> first;
    base::test::TestFuture<bool> second;
    std::optional<bool> imported;
    delegate.IsExternalWalletInitialized(kOther, first.GetCallback());
    delegate.GetImportInfoFromExternalWallet(
        kOther, kOtherPassword,
        base::BindOnce(
            [](std::optional<bool>* imported, bool success, talvex_wallet::ImportInfo info,
               talvex_wallet::ImportFailure) { *imported = success && !info.mnemonic.empty(); },
            &imported));
    delegate.IsExternalWalletInitialized(kOther, second.GetCallback());
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return first.IsReady() && second.IsReady() && imported.has_value(); },
        base::Seconds(60)));
    EXPECT_TRUE(first.Get());
    EXPECT_TRUE(second.Get());
    EXPECT_TRUE(*imported);
  }

  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  EXPECT_EQ("metamask", WaitFor(page, "document.getElementById('import-wallet').getAttribute('data-wallet') || ''",
                                "metamask"));
  EXPECT_EQ("false", Eval(page, "String(document.getElementById('import-wallet').hidden)"));
  EXPECT_TRUE(PageOutlineShows(page, u"MetaMask holds a wallet"));
  DrawWindow(browser_, "wallet_page_import_wallet.png");
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  Type(page, "import-wallet-password", "not the password");
  Type(page, "import-wallet-new-password", kPassword);
  Click(page, "#import-wallet-button");
  const std::string refused = talvex_wallet::GetWalletErrorMessage(
      talvex_wallet::kWalletImportPasswordErrorMessageId);
  EXPECT_EQ(refused, WaitFor(page, "document.getElementById('message').textContent", refused));
  EXPECT_EQ("onboarding", State(page));
  EXPECT_FALSE(keyring->IsWalletCreatedSync());

  Type(page, "import-wallet-password", kOtherPassword);
  Click(page, "#import-wallet-button");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  EXPECT_EQ(kTokenHolder, WalletAddress());
  size_t eth_accounts = 0;
  for (const auto& account : keyring->GetAllAccountInfos()) {
    eth_accounts += account->account_id->coin == mojom::CoinType::kEth;
  }
  EXPECT_EQ(2u, eth_accounts);
  // The imported wallet opens with the new password.
  keyring->Lock();
  base::test::TestFuture<bool> unlocked;
  keyring->Unlock(kPassword, unlocked.GetCallback());
  EXPECT_TRUE(unlocked.Get());
}

// The portfolio from the price service, served by a loopback stand-in of the
// price proxy: the wallet's ether is valued at the live price, the day's
// history is read, and a proxy that fails leaves the value unknown rather
// than zero.
TEST_F(WalletPageEndToEndTest, ThePortfolioValuesTheWalletAtThePriceServicesPrice) {
  struct PriceProxy {
    std::unique_ptr<net::test_server::HttpResponse> Serve(
        const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("application/json");
      base::AutoLock hold(lock);
      seen.push_back(request.relative_url);
      if (failing) {
        response->set_code(net::HTTP_SERVICE_UNAVAILABLE);
      } else if (request.relative_url == "/v2/relative/provider/coingecko/eth/usd/live") {
        response->set_content(R"({"payload":{"eth":{"usd":2000.5,"usd_timeframe_change":-1.25}}})");
      } else if (request.relative_url == "/v2/history/coingecko/eth/usd/1d" ||
                 request.relative_url == "/v2/history/coingecko/eth/eur/1d") {
        response->set_content(R"({"payload":{"prices":[[1700000000000,1990],[1700003600000,2000.5]]}})");
      } else if (request.relative_url == "/v2/relative/provider/coingecko/eth/eur/live") {
        response->set_content(R"({"payload":{"eth":{"eur":1800,"eur_timeframe_change":0.5}}})");
      } else if (request.relative_url == "/v2/market/provider/coingecko?vsCurrency=usd&limit=10" ||
                 request.relative_url == "/v2/market/provider/coingecko?vsCurrency=eur&limit=10") {
        const bool eur = request.relative_url.find("eur") != std::string::npos;
        response->set_content(base::StringPrintf(
            R"({"payload":[{"id":"bitcoin","symbol":"btc","name":"Bitcoin","image":"",)"
            R"("market_cap":1000,"market_cap_rank":1,"current_price":%s,"price_change_24h":1,)"
            R"("price_change_percentage_24h":2.5,"total_volume":10},)"
            R"({"id":"ethereum","symbol":"eth","name":"Ethereum","image":"","market_cap":500,)"
            R"("market_cap_rank":2,"current_price":%s,"price_change_24h":-3,)"
            R"("price_change_percentage_24h":-0.5,"total_volume":5}]})",
            eur ? "39000" : "42000", eur ? "1800" : "2000.5"));
      } else {
        response->set_code(net::HTTP_NOT_FOUND);
      }
      return response;
    }
    base::Lock lock;
    bool failing = false;
    std::vector<std::string> seen;
  } proxy;
  net::test_server::EmbeddedTestServer proxy_server;
  proxy_server.RegisterRequestHandler(
      base::BindRepeating(&PriceProxy::Serve, base::Unretained(&proxy)));
  ASSERT_TRUE(proxy_server.Start());
  if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
  const std::string base = proxy_server.base_url().spec();
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
      talvex_wallet::kAssetRatioDevUrlSwitch, base.substr(0, base.size() - 1));

  UseNode();
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  Rpc("anvil_setBalance", {WalletAddress(), "0x29a2241af62c0000"});  // 3 ether
  Eval(page, "talvexWallet.refresh(); 'refreshing'");
  const std::string value = "document.getElementById('portfolio').getAttribute('data-value') || ''";
  EXPECT_EQ("6001.50", WaitFor(page, value, "6001.50")) << Message(page);
  EXPECT_EQ("-1.25", Eval(page, "document.querySelector('#portfolio-assets li').getAttribute('data-change')"));
  EXPECT_EQ("2", Eval(page, "document.querySelector('#portfolio-assets li').getAttribute('data-points')"));
  // The largest coin markets, priced in the same currency.
  const std::string markets = "[...document.querySelectorAll('#markets li')]"
                              ".map(li => li.getAttribute('data-id') + ' ' + li.getAttribute('data-price')).join(', ')";
  EXPECT_EQ("bitcoin 42000, ethereum 2000.5", WaitFor(page, markets, "bitcoin 42000, ethereum 2000.5"));
  DrawWindow(browser_, "wallet_page_portfolio.png");
  {
    base::AutoLock hold(proxy.lock);
    const std::set<std::string> seen(proxy.seen.begin(), proxy.seen.end());
    EXPECT_TRUE(seen.count("/v2/relative/provider/coingecko/eth/usd/live"));
    EXPECT_TRUE(seen.count("/v2/history/coingecko/eth/usd/1d"));
  }
  // The user shows values in euros (on the settings screen): the portfolio
  // and the markets are priced in euros from then on.
  Click(page, "#nav-settings");
  Type(page, "base-currency", "eur");
  Type(page, "base-cryptocurrency", "eth");
  Click(page, "#currencies-set");
  EXPECT_EQ("5400.00", WaitFor(page, value, "5400.00")) << Message(page);
  EXPECT_EQ("EUR", profile_->GetPrefs()->GetString("zelko.wallet.default_base_currency"));
  EXPECT_EQ("ETH", profile_->GetPrefs()->GetString("zelko.wallet.default_base_cryptocurrency"));
  EXPECT_EQ("EUR", Eval(page, "document.getElementById('portfolio').getAttribute('data-currency')"));
  EXPECT_EQ("bitcoin 39000, ethereum 1800", WaitFor(page, markets, "bitcoin 39000, ethereum 1800"));
  // Text that names no currency changes nothing.
  Type(page, "base-currency", "euros!");
  Click(page, "#currencies-set");
  EXPECT_EQ("Not a currency", WaitFor(page, "document.getElementById('message').textContent", "Not a currency"));
  EXPECT_EQ("EUR", profile_->GetPrefs()->GetString("zelko.wallet.default_base_currency"));
  {
    base::AutoLock hold(proxy.lock);
    proxy.failing = true;
  }
  Eval(page, "talvexWallet.refresh(); 'refreshing'");
  EXPECT_EQ("unknown", WaitFor(page, value, "unknown")) << Message(page);
  EXPECT_EQ("failed", WaitFor(page, "document.getElementById('markets').getAttribute('data-state')", "failed"));
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(talvex_wallet::kAssetRatioDevUrlSwitch);
  proxy_server.ShutdownAndWaitUntilComplete();
}

// The transaction details screen on the node: a pending send is sped up
// and another cancelled (the node mines each replacement in place of the
// original), an unapproved one is edited (nonce, fees and limit, data) and,
// once the node refused its reused nonce, retried as a new record that the
// node mines with the edits.
TEST_F(WalletPageEndToEndTest, TheDetailsScreenSpeedsUpCancelsEditsAndRetriesTransactions) {
  UseNode();
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  const std::string address = WalletAddress();
  Rpc("anvil_setBalance", {address, "0x8ac7230489e80000"});
  const std::string details_status = "document.getElementById('tx-details').getAttribute('data-status') || ''";
  // The details screen in the window, for its drawing.
  const auto ShowDetails = [](content::WebContents* tab) {
    Eval(tab, "document.getElementById('tx-details').scrollIntoView(); 'shown'");
  };
  auto shown = [&](const char* id) {
    return Eval(page, std::string("document.getElementById('") + id + "').hidden ? 'hidden' : 'shown'");
  };

  // 1. Speed-up and cancel of a send the node holds unmined.
  Rpc("evm_setAutomine", {false});
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "speed-up");
    const std::string original = SendFromForm(page, "eth", kRecipient, "1000");
    ASSERT_EQ(66u, original.size()) << Message(page);
    Click(page, "#transactions li:last-child button.details");
    ASSERT_EQ("submitted", WaitFor(page, details_status, "submitted"));
    EXPECT_EQ("shown", shown("tx-speedup"));
    EXPECT_EQ("hidden", shown("tx-edits"));
    EXPECT_EQ("hidden", shown("tx-retry"));
    Click(page, cancel ? "#tx-cancel" : "#tx-speedup");
    ASSERT_EQ("unapproved", WaitFor(page, details_status, "unapproved")) << Message(page);
    if (!cancel) ShowDetails(page);
    if (!cancel) DrawWindow(browser_, "wallet_page_tx_details_speedup.png");
    const std::string replacement = ConfirmLast(page);
    ASSERT_EQ(66u, replacement.size()) << Message(page);
    ASSERT_NE(replacement, original);
    Rpc("evm_mine", nlohmann::json::array());
    nlohmann::json receipt = Rpc("eth_getTransactionReceipt", {replacement});
    ASSERT_TRUE(receipt.is_object()) << receipt.dump();
    EXPECT_EQ("0x1", receipt.value("status", ""));
    EXPECT_EQ(cancel ? address : std::string(kRecipient),
              base::ToLowerASCII(receipt.value("to", "")));
    EXPECT_TRUE(Rpc("eth_getTransactionReceipt", {original}).is_null());
  }
  Rpc("evm_setAutomine", {true});

  // 2. Edits of an unapproved send: a nonce already used, fees and limit,
  // data. The node refuses the nonce and the record fails.
  Type(page, "send-coin", "eth");
  Type(page, "send-to", kRecipient);
  Type(page, "send-amount", "777");
  Click(page, "#send");
  ASSERT_EQ("unapproved", WaitFor(page, "(() => { const list = document.getElementById('transactions').children;"
                                        " return list.length ? list[list.length - 1].getAttribute('data-status') : 'none'; })()",
                                  "unapproved"));
  Click(page, "#transactions li:last-child button.details");
  ASSERT_EQ("unapproved", WaitFor(page, details_status, "unapproved"));
  EXPECT_EQ("shown", shown("tx-edits"));
  EXPECT_EQ("hidden", shown("tx-speedup"));
  const auto edit = [&](std::vector<std::pair<const char*, const char*>> fields, const char* button,
                        const std::string& expected) {
    for (const auto& [id, value] : fields) Type(page, id, value);
    Eval(page, "document.getElementById('message').textContent = ''; 'cleared'");
    Click(page, button);
    EXPECT_EQ(expected, WaitFor(page, "document.getElementById('message').textContent", expected));
  };
  edit({{"edit-nonce", "0"}}, "#edit-nonce-set", "edited nonce");
  edit({{"edit-priority-fee", "1000000001"}, {"edit-max-fee", "2000000001"},
        {"edit-fee-limit", "22000"}},
       "#edit-fees", "edited fees");
  edit({{"edit-data", "beef"}}, "#edit-data-set", "edited data");
  edit({{"edit-data", "not hex"}}, "#edit-data-set", "failed: not hexadecimal bytes");
  EXPECT_NE(std::string::npos, Eval(page, "document.getElementById('tx-summary').textContent")
                                   .find("fees 0x3b9aca01/0x77359401"));
  ShowDetails(page);
  DrawWindow(browser_, "wallet_page_tx_details_edits.png");
  Click(page, "#transactions li:last-child button.confirm");
  ASSERT_EQ("error", WaitFor(page, details_status, "error")) << Message(page);
  EXPECT_EQ("shown", shown("tx-retry"));

  // 3. The retry: a new record with the edits; its nonce left to the
  // wallet, the node mines it.
  Click(page, "#tx-retry");
  ASSERT_EQ("unapproved", WaitFor(page, details_status, "unapproved")) << Message(page);
  edit({{"edit-nonce", ""}}, "#edit-nonce-set", "edited nonce");
  const std::string retried = ConfirmLast(page);
  ASSERT_EQ(66u, retried.size()) << Message(page);
  nlohmann::json mined = Rpc("eth_getTransactionByHash", {retried});
  ASSERT_TRUE(mined.is_object()) << mined.dump();
  EXPECT_EQ("0xbeef", mined.value("input", ""));
  EXPECT_EQ("0x77359401", mined.value("maxFeePerGas", ""));
  EXPECT_EQ("0x3b9aca01", mined.value("maxPriorityFeePerGas", ""));
  EXPECT_EQ("0x55f0", mined.value("gas", ""));
  EXPECT_EQ("0x309", mined.value("value", ""));
  ShowDetails(page);
  DrawWindow(browser_, "wallet_page_tx_details_retried.png");
}

// The toolbar's wallet button opens the panel bubble for the active tab;
// the panel page, in its own renderer, lists the transaction a site queued
// and the user approves it there; the node mines it.
TEST_F(WalletPageEndToEndTest, TheButtonOpensThePanelWhichApprovesAPendingTransaction) {
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  UseNode();
  base::test::TestFuture<bool> restored;
  GetKeyringServiceForContext(profile_.get())
      ->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  const std::string address = WalletAddress();
  ASSERT_EQ(kTokenHolder, address);
  content::WebContents* site = Open(server_.GetURL("/"));
  ASSERT_EQ(site, browser_->tab_strip_model()->GetActiveWebContents());

  // A site's request, waiting for the user.
  talvex_wallet::TxService* tx = GetTxServiceForContext(profile_.get());
  auto base_data = mojom::TxData::New();
  base_data->to = kRecipient;
  base_data->value = "0x3039";  // 12345 wei
  auto data = mojom::TxData1559::New();
  data->base_data = std::move(base_data);
  data->chain_id = kChainIdHex;
  mojom::AccountIdPtr from;
  for (const auto& account : GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kEth) from = account->account_id.Clone();
  }
  ASSERT_TRUE(from);
  base::test::TestFuture<bool, const std::string&, const std::string&> added;
  tx->AddUnapprovedTransaction(mojom::TxDataUnion::NewEthTxData1559(std::move(data)), kChainIdHex,
                               std::move(from), added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  const std::string id = added.Get<1>();

  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->GetVisible());
  PressButton(button);
  ASSERT_TRUE(PanelShows(ActiveTab()));
  WalletPanelBubbleManager* manager = PanelOf(ActiveTab());
  content::WebContents* panel = manager->contents();
  ASSERT_TRUE(panel);
  EXPECT_EQ(site, TabOfPanel(manager));
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !panel->IsLoading() && panel->GetLastCommittedURL().is_valid(); }));
  ASSERT_TRUE(panel->GetWebUI());
  EXPECT_TRUE(dynamic_cast<WalletPanelUI*>(panel->GetWebUI()->GetController()));
  EXPECT_EQ("1", WaitFor(panel, "document.body.getAttribute('data-pending')", "1"));
  EXPECT_EQ(id, Eval(panel, "document.querySelector('#pending li').getAttribute('data-id')"));
  // The window draws the panel's page as its renderer outlined it.
  EXPECT_TRUE(PageOutlineShows(panel, u"Talvex Wallet"));
  EXPECT_TRUE(PageOutlineShows(panel, u"Keep open"));
  DrawWindow(browser_, "wallet_panel_pending.png");

  // The user approves in the panel: the wallet signs and sends, the node
  // mines it, and nothing waits any more.
  Click(panel, "#pending li button.approve");
  EXPECT_EQ(id, WaitFor(panel, "document.body.getAttribute('data-approved') || ''", id))
      << Message(panel);
  EXPECT_EQ("0", WaitFor(panel, "document.body.getAttribute('data-pending')", "0"));
  base::test::TestFuture<mojom::TransactionInfoPtr> info;
  tx->GetTransactionInfo(mojom::CoinType::kEth, kChainIdHex, id, info.GetCallback());
  ASSERT_TRUE(info.Get());
  const std::string hash = info.Get()->tx_hash;
  nlohmann::json receipt = Rpc("eth_getTransactionReceipt", {hash});
  ASSERT_TRUE(receipt.is_object()) << receipt.dump();
  EXPECT_EQ("0x1", receipt.value("status", ""));
  EXPECT_EQ(kRecipient, base::ToLowerASCII(receipt.value("to", "")));
  EXPECT_TRUE(PageOutlineShows(panel, u"Nothing waits for your approval"));
  DrawWindow(browser_, "wallet_panel_approved.png");

  // A second press closes the panel; the page's own close does too.
  PressButton(button);
  EXPECT_FALSE(PanelShows(ActiveTab()));
  PressButton(button);
  ASSERT_TRUE(PanelShows(ActiveTab()));
  content::WebContents* second = PanelOf(ActiveTab())->contents();
  EXPECT_EQ("ready", WaitFor(second, "document.body.getAttribute('data-state')", "ready"));
  Click(second, "#close");
  EXPECT_TRUE(base::test::RunUntil([&] { return !PanelShows(ActiveTab()); }));

  // What the wallet page's approval request and the providers open: the
  // panel at its approval view for the active tab, never for a tab in the
  // background, and an open approval panel stays as it is; a provider's
  // request opens the panel anew.
  WalletTabHelper* helper = WalletTabHelper::FromWebContents(site);
  ASSERT_TRUE(helper);
  content::WebContents* wallet_page = Open(GURL(WalletPageUI::kPageUrl));
  WalletTabHelper::FromWebContents(site)->ShowApproveWalletBubble();
  EXPECT_FALSE(PanelShows(ActiveTab()));
  EXPECT_FALSE(PanelShows(site));
  ASSERT_TRUE(PanelOf(site)) << "the background tab's delegate is replaced all the same";
  EXPECT_EQ("approveTransaction", PanelOf(site)->webui_url().ref());
  EXPECT_EQ("unlocked", WaitFor(wallet_page, "document.body.getAttribute('data-state')", "unlocked"));
  browser_->tab_strip_model()->ActivateTabAt(0);
  ASSERT_EQ(site, browser_->tab_strip_model()->GetActiveWebContents());
  helper->ShowApproveWalletBubble();
  ASSERT_TRUE(PanelShows(ActiveTab()));
  content::WebContents* approval = PanelOf(ActiveTab())->contents();
  EXPECT_EQ("approveTransaction", approval->GetVisibleURL().ref());
  helper->ShowApproveWalletBubble();
  EXPECT_EQ(approval, PanelOf(ActiveTab())->contents());
  helper->ShowPanel();
  ASSERT_TRUE(PanelShows(site));
  EXPECT_EQ(GURL(WalletPanelBubbleManager::kPanelUrl), PanelOf(site)->contents()->GetVisibleURL());
  helper->CloseWalletPanelBubble();
  EXPECT_FALSE(PanelShows(site));
  views::Widget::SetColorMixerHook(nullptr);
}

// The panel over a site: it shows the site the hub sees under it, which of
// the wallet's accounts the site may use (the user connects one and
// disconnects it again there, and the wallet's permission follows) and the
// network the site is on, which the user changes for that site alone.
TEST_F(WalletPageEndToEndTest, ThePanelConnectsTheSiteUnderItAndPicksItsNetwork) {
  UseNode();
  base::test::TestFuture<bool> restored;
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  keyring->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  std::string address;
  for (const auto& account : keyring->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kEth) address = account->address;
  }
  ASSERT_FALSE(address.empty());
  content::WebContents* site = Open(server_.GetURL("/"));
  ASSERT_EQ(site, browser_->tab_strip_model()->GetActiveWebContents());
  const url::Origin origin = url::Origin::Create(server_.GetURL("/"));

  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button);
  PressButton(button);
  ASSERT_TRUE(PanelShows(ActiveTab()));
  content::WebContents* panel = PanelOf(ActiveTab())->contents();
  ASSERT_TRUE(panel);
  const auto site_attribute = [](const std::string& name) {
    return "document.getElementById('active-site').getAttribute('data-" + name + "') || ''";
  };
  EXPECT_EQ(origin.Serialize(), WaitFor(panel, site_attribute("origin"), origin.Serialize()))
      << Message(panel);
  EXPECT_EQ("0", Eval(panel, site_attribute("connected")));
  // The network of the selected account's coin on the site: where the
  // wallet is, until the site gets one of its own.
  talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(profile_.get());
  const std::string coin = Eval(panel, site_attribute("coin"));
  ASSERT_TRUE(coin == "60" || coin == "501") << coin;
  EXPECT_EQ(json_rpc->GetNetworkSync(coin == "60" ? mojom::CoinType::kEth : mojom::CoinType::kSol,
                                     std::nullopt)
                ->chain_id,
            Eval(panel, site_attribute("chain-id")));

  // 1. Connect: the site may use the account.
  const std::string row = "#active-accounts li[data-address=\"" + address + "\"]";
  Click(panel, row + " button.connect");
  EXPECT_EQ("1", WaitFor(panel, site_attribute("connected"), "1")) << Message(panel);
  bool permitted = false;
  ASSERT_TRUE(ZelkoWalletPermissionContext::HasPermission(mojom::CoinType::kEth, profile_.get(),
                                                          origin, address, &permitted));
  EXPECT_TRUE(permitted);
  EXPECT_EQ("true", WaitFor(panel, "document.querySelector('" + row + "').getAttribute('data-connected')",
                            "true"));
  EXPECT_TRUE(PageOutlineShows(panel, u"Disconnect"));
  DrawWindow(browser_, "wallet_panel_site.png");

  // 2. The site's network, for it alone: the wallet's own stays.
  Eval(panel, "(() => { const select = document.getElementById('site-network'); select.value = '60:0x1';"
              " select.dispatchEvent(new Event('change')); return 'chosen'; })()");
  EXPECT_EQ("0x1", WaitFor(panel, site_attribute("chain-id"), "0x1")) << Message(panel);
  EXPECT_EQ("60", Eval(panel, site_attribute("coin")));
  EXPECT_EQ("0x1", json_rpc->GetNetworkSync(mojom::CoinType::kEth, origin)->chain_id);
  EXPECT_EQ(kChainIdHex, json_rpc->GetNetworkSync(mojom::CoinType::kEth, std::nullopt)->chain_id);

  // 3. Disconnect: the permission goes.
  Click(panel, row + " button.disconnect");
  EXPECT_EQ("0", WaitFor(panel, site_attribute("connected"), "0")) << Message(panel);
  ASSERT_TRUE(ZelkoWalletPermissionContext::HasPermission(mojom::CoinType::kEth, profile_.get(),
                                                          origin, address, &permitted));
  EXPECT_FALSE(permitted);
}

// The panel closes when the user goes back to the window or to another
// one, unless its page asked to stay; while the focus is outside the page
// (a file chooser, another native window) it stays, and the page's own
// setting returns when the page has the focus again, or applies at once
// when the user clicks into the window. Windows the page opened close with
// the panel; one the user closed already is skipped.
// The panel's bubble runs the window's file chooser for its page (the
// platform's page bubble picks nothing): a file input in the panel page,
// clicked with the user's act, gets the file the user picked.
TEST_F(WalletPageEndToEndTest, ThePanelsBubbleRunsTheFileChooserForItsPage) {
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath picked = dir.GetPath().Append("keys.json");
  ASSERT_TRUE(base::WriteFile(picked, "{\"version\":3}"));
  ui::SelectFileDialog::SetAnswersForTesting({picked});
  Open(server_.GetURL("/"));
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button);
  PressButton(button);
  ASSERT_TRUE(PanelShows(ActiveTab()));
  content::WebContents* panel = PanelOf(ActiveTab())->contents();
  ASSERT_EQ("ready", WaitFor(panel, "document.body.getAttribute('data-state')", "ready"));
  EXPECT_TRUE(PanelOf(ActiveTab())->bubble_view());
  EXPECT_EQ("added", Eval(panel, "const input = document.createElement('input'); "
                                 "input.type = 'file'; input.id = 'keystore'; "
                                 "document.body.appendChild(input); 'added'"));
  panel->GetPrimaryMainFrame()->NotifyUserActivation();
  EXPECT_EQ("keys.json 13",
            WaitFor(panel,
                    "(() => { const input = document.getElementById('keystore'); input.click(); "
                    "const file = input.files[0]; return file ? file.name + ' ' + file.size : ''; })()",
                    "keys.json 13"));
  EXPECT_EQ("{\"version\":3}",
            WaitFor(panel, "(() => { window.read = window.read || ''; "
                           "document.getElementById('keystore').files[0].text()"
                           ".then((t) => { window.read = t; }); return window.read; })()",
                    "{\"version\":3}"));
  ui::SelectFileDialog::ClearAnswerForTesting();
}

// The panel page asks for the keyboard focus as it opens: its own page
// takes it in the bubble. The wallet button looks pressed exactly while
// its panel shows.
TEST_F(WalletPageEndToEndTest, ThePanelTakesTheKeyboardFocusAndItsButtonLooksPressedWhileItShows) {
  content::WebContents* site = Open(server_.GetURL("/"));
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button && button->GetVisible());
  EXPECT_FALSE(button->activated());
  PressButton(button);
  ASSERT_TRUE(PanelShows(site));
  WalletPanelBubbleManager* manager = PanelOf(site);
  content::WebContents* panel = manager->contents();
  WalletWebUIBubbleDialogView* bubble = manager->bubble_view();
  ASSERT_TRUE(panel && bubble && bubble->web_view());
  EXPECT_EQ(bubble->web_view(), panel->GetFocusHost());
  EXPECT_TRUE(base::test::RunUntil([&] { return bubble->web_view()->HasFocus(); }));
  // The focus moved away comes back when the panel asks for it: through its
  // handler, and from the page itself as it loads again.
  views::FocusManager* focus = bubble->GetWidget()->GetFocusManager();
  const auto panel_ui = [&]() -> WalletPanelUI* {
    return panel->GetWebUI() ? dynamic_cast<WalletPanelUI*>(panel->GetWebUI()->GetController())
                             : nullptr;
  };
  ASSERT_TRUE(base::test::RunUntil([&] {
    return !panel->IsLoading() && panel_ui() && panel_ui()->panel_handler();
  }));
  focus->ClearFocus();
  ASSERT_FALSE(bubble->web_view()->HasFocus());
  panel_ui()->panel_handler()->FocusPanel();
  EXPECT_TRUE(bubble->web_view()->HasFocus());
  focus->ClearFocus();
  panel->GetController().Reload(content::ReloadType::NORMAL, false);
  EXPECT_TRUE(base::test::RunUntil([&] { return bubble->web_view()->HasFocus(); }))
      << "the panel page's focus request left the focus where it was";
  EXPECT_EQ(button, bubble->highlighted_button());
  EXPECT_TRUE(base::test::RunUntil([&] { return button->activated(); }));
  const std::optional<ToolbarButton::IconImage>& pressed =
      button->GetImage(ToolbarButton::ButtonState::kNormal);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(button->GetColor(kColorActivatedToolbarIcon, kBrandAccentFallback), pressed->color);
  DrawWindow(browser_, "wallet_button_activated.png");

  WalletTabHelper::FromWebContents(site)->CloseWalletPanelBubble();
  EXPECT_FALSE(PanelShows(site));
  EXPECT_TRUE(base::test::RunUntil([&] { return !button->activated(); }));
  const std::optional<ToolbarButton::IconImage>& released =
      button->GetImage(ToolbarButton::ButtonState::kNormal);
  ASSERT_TRUE(released);
  EXPECT_EQ(button->GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY), released->color);
}

TEST_F(WalletPageEndToEndTest, ThePanelClosesOnDeactivationUnlessHeldAndTakesItsPopupsAlong) {
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  // The panel is this tab's, also while a window the page opened is the
  // last active one.
  content::WebContents* site = Open(server_.GetURL("/"));
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button && button->GetVisible());
  auto open_panel = [&]() -> content::WebContents* {
    PressButton(button);
    EXPECT_TRUE(PanelShows(site));
    content::WebContents* panel = PanelOf(site)->contents();
    EXPECT_EQ("ready", WaitFor(panel, "document.body.getAttribute('data-state')", "ready"));
    return panel;
  };

  // 1. What takes the activation from the panel closes it.
  struct Taker {
    const char* name;
    std::function<void()> take;
  };
  Browser* other = nullptr;
  const Taker takers[] = {
      {"the user clicks into the window", [&] { view->GetWidget()->Activate(); }},
      {"another browser window opens",
       [&] {
         other = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
         other->window()->Show();
       }},
  };
  for (const Taker& taker : takers) {
    SCOPED_TRACE(taker.name);
    open_panel();
    views::Widget* bubble = PanelOf(site)->bubble_widget();
    ASSERT_TRUE(bubble && bubble->IsActive());
    taker.take();
    EXPECT_FALSE(PanelShows(site));
    EXPECT_TRUE(bubble->IsClosed());
    EXPECT_EQ(views::Widget::ClosedReason::kLostFocus, bubble->closed_reason());
    browser_->window()->Activate();
  }
  ASSERT_TRUE(other);
  EXPECT_FALSE(view->GetWidget()->IsActive() && other->window()->GetWidget()->IsActive());

  // 2. The page asks to stay open: the window taking the activation keeps it.
  content::WebContents* panel = open_panel();
  EXPECT_EQ("kept", Eval(panel, "(() => { const box = document.getElementById('keep-open');"
                                " box.checked = true; box.dispatchEvent(new Event('change'));"
                                " return 'kept'; })()"));
  WalletPanelBubbleManager* manager = PanelOf(site);
  EXPECT_TRUE(base::test::RunUntil([&] { return PageKeepsPanelOpen(manager); }));
  view->GetWidget()->Activate();
  EXPECT_TRUE(PanelShows(site));
  manager->CloseBubble();

  // 3. The focus leaves the page (as to a file chooser): deactivation keeps
  // the panel; the page's focus brings its setting back.
  open_panel();
  manager = PanelOf(site);
  WalletWebUIBubbleDialogView* bubble_view = manager->bubble_view();
  ASSERT_TRUE(bubble_view && manager->deactivation_guard());
  views::View* page_view = bubble_view->web_view();
  ASSERT_TRUE(page_view->HasFocus());
  bubble_view->GetWidget()->GetFocusManager()->ClearFocus();
  EXPECT_EQ(std::optional<bool>(true), manager->deactivation_guard()->saved_close_on_deactivate());
  bubble_view->GetWidget()->Deactivate();
  ASSERT_TRUE(PanelShows(site)) << "the panel closed while the focus was outside it";
  bubble_view->GetWidget()->Activate();
  page_view->RequestFocus();
  EXPECT_FALSE(manager->deactivation_guard()->saved_close_on_deactivate());
  EXPECT_TRUE(bubble_view->ShouldCloseOnDeactivate());
  //    Out of the page again, then the user clicks a view of the window:
  //    the panel closes as it would have on deactivation.
  bubble_view->GetWidget()->GetFocusManager()->ClearFocus();
  view->GetWidget()->GetFocusManager()->SetFocusedView(button);
  EXPECT_FALSE(PanelShows(site));

  //    The page turns closing off while the guard holds the setting back:
  //    refocusing the page keeps it off.
  panel = open_panel();
  manager = PanelOf(site);
  bubble_view = manager->bubble_view();
  bubble_view->GetWidget()->GetFocusManager()->ClearFocus();
  Eval(panel, "(() => { const box = document.getElementById('keep-open');"
              " box.checked = true; box.dispatchEvent(new Event('change')); return 'kept'; })()");
  EXPECT_TRUE(base::test::RunUntil([&] { return PageKeepsPanelOpen(manager); }));
  bubble_view->web_view()->RequestFocus();
  EXPECT_FALSE(bubble_view->ShouldCloseOnDeactivate());
  manager->CloseBubble();

  // 4. Windows the page opens go into this window's profile and close with
  // the panel; the one the user closed first is skipped.
  auto open_window = [&](content::WebContents* page, const char* path) {
    EXPECT_EQ("opened", Eval(page, "window.open('" + server_.GetURL(path).spec() +
                                       "', '_blank', 'popup,width=300,height=200') ? 'opened'"
                                       " : 'refused'"));
  };
  const size_t windows_before = BrowserList::GetInstance()->size();
  panel = open_panel();
  manager = PanelOf(site);
  Eval(panel, "(() => { const box = document.getElementById('keep-open');"
              " box.checked = true; box.dispatchEvent(new Event('change')); return 'kept'; })()");
  ASSERT_TRUE(base::test::RunUntil([&] { return PageKeepsPanelOpen(manager); }));
  open_window(panel, "/first");
  open_window(panel, "/second");
  ASSERT_TRUE(base::test::RunUntil([&] { return manager->GetPopups().size() == 2u; }))
      << manager->GetPopups().size();
  ASSERT_TRUE(PanelShows(site)) << "the page asked to stay open";
  std::vector<Browser*> windows;
  for (content::WebContents* popup : manager->GetPopups()) {
    windows.push_back(FindBrowserWithTab(popup));
    ASSERT_TRUE(windows.back());
    EXPECT_EQ(Browser::TYPE_POPUP, windows.back()->type());
    EXPECT_EQ(profile_.get(), windows.back()->profile());
  }
  EXPECT_EQ(windows_before + 2, BrowserList::GetInstance()->size());
  windows[0]->window()->Close();
  EXPECT_TRUE(base::test::RunUntil([&] { return manager->GetPopups().size() == 1u; }));
  manager->CloseBubble();
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return BrowserList::GetInstance()->size() == windows_before; }))
      << BrowserList::GetInstance()->size();
  EXPECT_TRUE(manager->GetPopups().empty());
  //    Without that request, the new window takes the activation: the panel
  //    closes, and the window it just opened with it.
  browser_->window()->Activate();
  panel = open_panel();
  open_window(panel, "/third");
  EXPECT_TRUE(base::test::RunUntil([&] { return !PanelShows(site); }));
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return BrowserList::GetInstance()->size() == windows_before; }))
      << BrowserList::GetInstance()->size();
  views::Widget::SetColorMixerHook(nullptr);
}

// Each tab has a panel of its own, held by the tab's wallet helper: the
// button opens the active tab's; showing it again keeps the one bubble;
// the page reaches its bubble only through its controller (the embedder,
// which shows and closes it, and the deactivation callback given to the
// page's handler); closing the tab closes its panel.
TEST_F(WalletPageEndToEndTest, EachTabHoldsItsOwnPanelWhichGoesWithTheTab) {
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  content::WebContents* first = Open(server_.GetURL("/"));
  content::WebContents* second = Open(server_.GetURL("/"));
  ASSERT_EQ(second, ActiveTab());
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button && button->GetVisible());

  PressButton(button);
  ASSERT_TRUE(PanelShows(second));
  EXPECT_FALSE(PanelOf(first)) << "only the active tab's helper was asked";
  WalletPanelBubbleDelegate* delegate = WalletPanelBubbleDelegate::FromTab(second);
  ASSERT_TRUE(delegate);
  EXPECT_FALSE(delegate->IsBubbleClosed());
  WalletPanelBubbleManager* manager = delegate->manager();
  EXPECT_EQ(button, manager->anchor_view());
  views::Widget* widget = manager->bubble_widget();
  delegate->ShowBubble();
  EXPECT_EQ(widget, manager->bubble_widget()) << "a second bubble for one showing panel";
  EXPECT_EQ(delegate, WalletPanelBubbleDelegate::FromTab(second));

  content::WebContents* panel = delegate->GetBubbleWebContents();
  ASSERT_EQ(panel, manager->contents());
  ASSERT_EQ("ready", WaitFor(panel, "document.body.getAttribute('data-state')", "ready"));
  WalletPanelUI* controller = manager->contents_wrapper()->GetWebUIController();
  ASSERT_TRUE(controller);
  EXPECT_EQ(static_cast<TopRedozeWebUIController::Embedder*>(manager->bubble_view()),
            controller->embedder().get());
  EXPECT_EQ(second, controller->active_web_contents());
  // The page's choice reaches the bubble through the callback its handler
  // holds; the delegate's own setter does the same.
  EXPECT_EQ("kept", Eval(panel, "(() => { const box = document.getElementById('keep-open');"
                                " box.checked = true; box.dispatchEvent(new Event('change'));"
                                " return 'kept'; })()"));
  EXPECT_TRUE(base::test::RunUntil([&] { return PageKeepsPanelOpen(manager); }));
  delegate->SetCloseOnDeactivate(true);
  EXPECT_FALSE(PageKeepsPanelOpen(manager));
  // The page's close goes through its embedder.
  Click(panel, "#close");
  EXPECT_TRUE(base::test::RunUntil([&] { return delegate->IsBubbleClosed(); }));
  EXPECT_FALSE(PanelShows(second));

  // The other tab: its own delegate, its own page, the same button.
  browser_->tab_strip_model()->ActivateTabAt(browser_->tab_strip_model()->GetIndexOfWebContents(first));
  ASSERT_EQ(first, ActiveTab());
  PressButton(button);
  ASSERT_TRUE(PanelShows(first));
  EXPECT_NE(static_cast<void*>(WalletPanelBubbleDelegate::FromTab(first)),
            static_cast<void*>(WalletPanelBubbleDelegate::FromTab(second)));
  content::WebContents* first_panel = PanelOf(first)->contents();
  ASSERT_EQ("ready", WaitFor(first_panel, "document.body.getAttribute('data-state')", "ready"));
  EXPECT_EQ(first, PanelOf(first)->contents_wrapper()->GetWebUIController()->active_web_contents());

  // The tab goes: its panel goes with it.
  base::WeakPtr<WebUIBubbleDialogView> bubble = PanelOf(first)->bubble_view()->GetWeakPtr();
  browser_->tab_strip_model()->CloseWebContentsAt(
      browser_->tab_strip_model()->GetIndexOfWebContents(first), TabStripModel::CLOSE_NONE);
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !bubble || !bubble->GetWidget() || bubble->GetWidget()->IsClosed(); }));
  views::Widget::SetColorMixerHook(nullptr);
}

// The product's wallet account: its sign-in and sign-out reach an open
// wallet page, and a sign-out resets the wallet.
TEST_F(WalletPageEndToEndTest, SigningOutOfTheWalletAccountResetsTheWalletAndTellsThePage) {
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  base::test::TestFuture<bool> restored;
  keyring->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  talvex_wallet::TalvexWalletAuthService* account =
      GetTalvexWalletAuthServiceForContext(profile_.get());
  ASSERT_TRUE(account);
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"));
  // A sign-in reaches the page and leaves the wallet's accounts.
  signin::IdentityManager* identity = IdentityManagerFactory::GetForBrowserContext(profile_.get());
  identity->SetPrimaryAccount({"account-1", "rozido-1", "user@example.test"});
  EXPECT_EQ("signed in user@example.test",
            WaitFor(page, "document.getElementById('account-state').textContent",
                    "signed in user@example.test"));
  EXPECT_FALSE(keyring->GetAllAccountInfos().empty());
  // A record without an account id is nobody signed in: the wallet goes.
  identity->SetPrimaryAccount({"", "", "nobody@example.test"});
  EXPECT_EQ("signed out", WaitFor(page, "document.getElementById('account-state').textContent",
                                  "signed out"));
  EXPECT_TRUE(keyring->GetAllAccountInfos().empty());
  EXPECT_FALSE(keyring->IsWalletCreatedSync());
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
}

// The wallet of the account signed in to the browser, from the wallet
// page, against the account stand-in (identity provider and account API on
// loopback): the user signs in on the sign-in page the wallet page opens (a
// wrong password first), keeps a recovery phrase with the account there,
// registers the wallet's addresses with the account, keeps a recovery share
// with the account's e-mail, has it mailed and takes it back; an expired
// token is renewed, revoked credentials ask for a new sign-in, and signing
// out and in as another account resets the wallet while the first
// account's wallet stays kept for it.
TEST_F(WalletPageEndToEndTest, ThePageKeepsTheSignedInAccountsWalletWithTheAccountServer) {
  constexpr char kAda[] = "ada@example.test";
  constexpr char kAdaPassword[] = "ada's account password";
  accounts_->identity().AddAccount("sub-ada", kAda, kAdaPassword);
  accounts_->identity().AddAccount("sub-bob", "bob@example.test", "bob's account password");
  UseNode();
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  EXPECT_EQ("true", Eval(page, "String(document.getElementById('account').hidden)"));
  const int tabs = browser_->tab_strip_model()->count();
  Click(page, "#sign-in");
  ASSERT_TRUE(base::test::RunUntil([&] { return browser_->tab_strip_model()->count() == tabs + 1; }));
  content::WebContents* sign_in = browser_->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(sign_in);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return sign_in->GetWebUI() != nullptr && !sign_in->IsLoading(); }));
  const std::string sign_in_state = "document.body ? document.body.getAttribute('data-state') || '' : ''";
  EXPECT_EQ("signed-out", WaitFor(sign_in, sign_in_state, "signed-out"));
  const auto sign_in_as = [&](const std::string& email, const std::string& password) {
    Eval(sign_in, "document.getElementById('email').value = '" + email + "';"
                  " document.getElementById('password').value = \"" + password + "\";"
                  " document.getElementById('sign-in').dispatchEvent(new Event('click')); 'clicked'");
  };
  const std::string sign_in_error = "document.getElementById('error').textContent";
  signin::IdentityManager* identity = IdentityManagerFactory::GetForBrowserContext(profile_.get());

  // 1. A wrong password: the server refuses, nobody is signed in.
  sign_in_as(kAda, "not ada's password");
  EXPECT_EQ("The e-mail address or the password is wrong.",
            WaitFor(sign_in, sign_in_error, "The e-mail address or the password is wrong."));
  EXPECT_EQ("signed-out", Eval(sign_in, sign_in_state));
  EXPECT_FALSE(identity->HasPrimaryAccount());
  // The password field is emptied once sent.
  EXPECT_EQ("", Eval(sign_in, "document.getElementById('password').value"));
  EXPECT_TRUE(PageOutlineShows(sign_in, u"The e-mail address or the password is wrong."));
  DrawWindow(browser_, "signin_page_refused.png");

  // 2. The right one: the account the server names is signed in, with the
  // credentials it handed out; neither password went into an address.
  sign_in_as(kAda, kAdaPassword);
  EXPECT_EQ("signed-in", WaitFor(sign_in, sign_in_state, "signed-in"));
  EXPECT_EQ("Signed in as ada@example.test",
            Eval(sign_in, "document.getElementById('account').textContent"));
  EXPECT_EQ("sub-ada", identity->GetPrimaryAccountInfo().account_id);
  EXPECT_TRUE(identity->HasAccountWithRefreshToken("sub-ada"));
  for (const auto& seen : accounts_->identity().requests()) {
    EXPECT_EQ("", seen.query);
  }
  EXPECT_TRUE(PageOutlineShows(sign_in, u"Signed in as ada@example.test"));
  DrawWindow(browser_, "signin_page_signed_in.png");

  // The wallet page hears of the account and reaches the account server.
  const auto account = [](const std::string& name) {
    return "document.getElementById('account').getAttribute('data-" + name + "') || ''";
  };
  EXPECT_EQ(kAda, WaitFor(page, account("user"), kAda)) << Message(page);
  EXPECT_EQ("false", Eval(page, account("synced")));
  EXPECT_EQ("valid", WaitFor(page, account("session"), "valid")) << Message(page);
  EXPECT_EQ("false", Eval(page, "String(document.getElementById('account').hidden)"));
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  EXPECT_FALSE(keyring->IsWalletCreatedSync());

  // 3. A password without a phrase keeps nothing.
  browser_->tab_strip_model()->ActivateTabAt(browser_->tab_strip_model()->GetIndexOfWebContents(page));
  Type(page, "account-password", kPassword);
  Click(page, "#account-setup");
  EXPECT_EQ("A recovery phrase and a password are needed",
            WaitFor(page, "document.getElementById('message').textContent",
                    "A recovery phrase and a password are needed"));
  EXPECT_EQ("false", Eval(page, account("synced")));

  // 4. The phrase kept with the account becomes the wallet.
  Type(page, "account-phrase", AnvilNode::kMnemonic);
  Click(page, "#account-setup");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  EXPECT_EQ("true", WaitFor(page, account("synced"), "true")) << Message(page);
  EXPECT_EQ(kTokenHolder, WalletAddress());
  EXPECT_TRUE(profile_->GetPrefs()->GetDict("talvex.wallet.keyrings").FindDict(kAda));
  EXPECT_TRUE(PageOutlineShows(page, u"its wallet is kept with the account"));

  // 5. The addresses go to the account server, with the account's token.
  Click(page, "#account-register");
  EXPECT_EQ("true", WaitFor(page, account("registered"), "true")) << Message(page);
  std::vector<std::pair<int, std::string>> registered = accounts_->WalletsOf(kAda);
  const auto holds = [&](int coin, const std::string& address) {
    return std::any_of(registered.begin(), registered.end(), [&](const auto& entry) {
      return entry.first == coin && base::ToLowerASCII(entry.second) == address;
    });
  };
  EXPECT_TRUE(holds(60, kTokenHolder)) << registered.size();
  for (const auto& entry : registered) EXPECT_FALSE(entry.second.empty()) << entry.first;

  // 6. A recovery share kept with the account's e-mail.
  const std::string meta_id = std::string("wallet:") + kTokenHolder;
  const auto email_share = [&]() {
    base::test::TestFuture<const std::string&> share;
    keyring->GetEmailShare(kPassword, share.GetCallback());
    return share.Take();
  };
  Type(page, "account-password", kPassword);
  Click(page, "#account-share-keep");
  EXPECT_EQ("kept", WaitFor(page, account("share"), "kept")) << Message(page);
  const std::string share = accounts_->ShareOf(kAda, meta_id);
  EXPECT_EQ(64u, share.size());
  EXPECT_EQ(share, email_share());
  Eval(page, "document.getElementById('account').removeAttribute('data-share'); 'reset'");
  Click(page, "#account-share-check");
  EXPECT_EQ("kept", WaitFor(page, account("share"), "kept")) << Message(page);
  EXPECT_TRUE(PageOutlineShows(page, u"The recovery share is kept with your e-mail"));
  DrawWindow(browser_, "wallet_page_account.png");

  // 7. Mailed to the account's address: this device's copy goes.
  Click(page, "#account-share-mail");
  EXPECT_EQ("mailed", WaitFor(page, account("share"), "mailed")) << Message(page);
  ASSERT_EQ(1u, accounts_->outbox().size());
  EXPECT_EQ(kAda, accounts_->outbox()[0].to);
  EXPECT_EQ(share, accounts_->outbox()[0].share);
  EXPECT_EQ("", email_share());

  // 8. Taken back from the mail (nothing typed first), and read back.
  Type(page, "account-share-text", " ");
  Click(page, "#account-share-restore");
  EXPECT_EQ("not-restored", WaitFor(page, account("share"), "not-restored")) << Message(page);
  Type(page, "account-share-text", accounts_->outbox()[0].share);
  Click(page, "#account-share-restore");
  EXPECT_EQ("restored", WaitFor(page, account("share"), "restored")) << Message(page);
  EXPECT_EQ(share, email_share());

  // 9. The server stops taking the token: the browser gets a new one and
  // the registration goes through.
  const int refusals = accounts_->refusals();
  const int minted = accounts_->identity().access_tokens_minted();
  accounts_->identity().ExpireAccessTokens();
  Eval(page, "document.getElementById('account').removeAttribute('data-registered'); 'reset'");
  Click(page, "#account-register");
  EXPECT_EQ("true", WaitFor(page, account("registered"), "true")) << Message(page);
  EXPECT_EQ(refusals + 1, accounts_->refusals());
  EXPECT_EQ(minted + 1, accounts_->identity().access_tokens_minted());

  // 10. The account's credentials are revoked: the page says to sign in again.
  accounts_->identity().RevokeAccount(kAda, /*password_too=*/false);
  Click(page, "#account-register");
  EXPECT_EQ("false", WaitFor(page, account("registered"), "false")) << Message(page);
  EXPECT_EQ("refused", WaitFor(page, account("session"), "refused")) << Message(page);
  EXPECT_TRUE(PageOutlineShows(page, u"sign in again"));
  DrawWindow(browser_, "wallet_page_account_sign_in_again.png");
  // Signing in again mends it.
  browser_->tab_strip_model()->ActivateTabAt(browser_->tab_strip_model()->GetIndexOfWebContents(sign_in));
  Eval(sign_in, "document.getElementById('sign-out').dispatchEvent(new Event('click')); 'clicked'");
  EXPECT_EQ("signed-out", WaitFor(sign_in, sign_in_state, "signed-out"));
  EXPECT_FALSE(identity->HasAccountWithRefreshToken("sub-ada"));
  // Signed out, the wallet page shows no account and no wallet.
  EXPECT_EQ("true", WaitFor(page, "String(document.getElementById('account').hidden)", "true"));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  sign_in_as(kAda, kAdaPassword);
  EXPECT_EQ("signed-in", WaitFor(sign_in, sign_in_state, "signed-in"));
  EXPECT_EQ("valid", WaitFor(page, account("session"), "valid")) << Message(page);
  // The same account again: its wallet is kept, locked (the sign-out reset
  // the wallet's keys), and opens with its password.
  EXPECT_EQ("locked", WaitFor(page, "document.body.getAttribute('data-state')", "locked"))
      << Message(page);
  Type(page, "unlock-password", kPassword);
  Click(page, "#unlock");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  EXPECT_EQ(kTokenHolder, WalletAddress());

  // 11. Another account signs in: the wallet's keyrings reset; the first
  // account's wallet stays kept for it.
  Eval(sign_in, "document.getElementById('sign-out').dispatchEvent(new Event('click')); 'clicked'");
  EXPECT_EQ("signed-out", WaitFor(sign_in, sign_in_state, "signed-out"));
  sign_in_as("bob@example.test", "bob's account password");
  EXPECT_EQ("signed-in", WaitFor(sign_in, sign_in_state, "signed-in"));
  EXPECT_EQ("bob@example.test", WaitFor(page, account("user"), "bob@example.test"));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  EXPECT_EQ("false", Eval(page, account("synced")));
  EXPECT_TRUE(keyring->GetAllAccountInfos().empty());
  EXPECT_TRUE(profile_->GetPrefs()->GetDict("talvex.wallet.keyrings").FindDict(kAda));

  // 12. Back as the first account: its wallet, locked, opens with its password.
  Eval(sign_in, "document.getElementById('sign-out').dispatchEvent(new Event('click')); 'clicked'");
  EXPECT_EQ("signed-out", WaitFor(sign_in, sign_in_state, "signed-out"));
  sign_in_as(kAda, kAdaPassword);
  EXPECT_EQ("signed-in", WaitFor(sign_in, sign_in_state, "signed-in"));
  EXPECT_EQ("locked", WaitFor(page, "document.body.getAttribute('data-state')", "locked"))
      << Message(page);
  Type(page, "unlock-password", kPassword);
  Click(page, "#unlock");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  EXPECT_EQ(kTokenHolder, WalletAddress());

  // 13. Forgetting the account's wallet leaves the page to make one again.
  Click(page, "#account-forget");
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"))
      << Message(page);
  EXPECT_FALSE(keyring->IsWalletCreatedSync());
  EXPECT_FALSE(profile_->GetPrefs()->GetDict("talvex.wallet.keyrings").FindDict(kAda));
}

// The page's sign-in button opens the browser's sign-in page in a tab of
// the profile's last active tabbed window, telling it the wallet asked;
// from a window without a tab strip, with no tabbed window open, a tabbed
// window is made for it first.
TEST_F(WalletPageEndToEndTest, ThePagesSignInButtonOpensTheSignInPageInATabbedWindow) {
  const GURL sign_in("redoze://signin/?access_point=3&promo_action=3");
  auto expect_sign_in_tab = [&](Browser* window) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->signin_view_controller()->last_request());
    const SigninViewController::Request& request =
        *window->signin_view_controller()->last_request();
    EXPECT_EQ(3, static_cast<int>(request.access_point));
    EXPECT_EQ(3, static_cast<int>(request.promo_action));
    EXPECT_EQ("", request.email_hint);
    content::WebContents* tab = window->tab_strip_model()->GetActiveWebContents();
    ASSERT_TRUE(tab);
    EXPECT_EQ(sign_in, tab->GetVisibleURL());
    // The platform serves the page.
    EXPECT_TRUE(base::test::RunUntil([&] { return tab->GetWebUI() != nullptr; }));
  };

  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  // Another profile's window came last: it is not the one.
  std::unique_ptr<TestingProfile> other = TestingProfile::Builder().Build();
  Browser* others = Browser::Create(Browser::CreateParams(other.get(), /*user_gesture=*/true));
  others->window()->Show();
  const int tabs = browser_->tab_strip_model()->count();
  Click(page, "#sign-in");
  EXPECT_TRUE(base::test::RunUntil([&] { return browser_->tab_strip_model()->count() == tabs + 1; }));
  expect_sign_in_tab(browser_);
  EXPECT_FALSE(others->signin_view_controller()->last_request());
  EXPECT_EQ(0, others->tab_strip_model()->count());
  others->CloseWindow();

  // The page in an app window, and no tabbed window of the profile left.
  Browser* app = Browser::Create(
      Browser::CreateParams(Browser::TYPE_APP, profile_.get(), /*user_gesture=*/true));
  app->window()->Show();
  content::WebContents* app_page = app->AddTabAt(GURL(WalletPageUI::kPageUrl), -1, true);
  app_page->WasShown();
  browser_->CloseWindow();
  browser_ = nullptr;
  task_environment_.RunUntilIdle();
  ASSERT_EQ(nullptr, FindLastActiveTabbedBrowser(profile_.get()));
  EXPECT_EQ("onboarding",
            WaitFor(app_page, "document.body.getAttribute('data-state')", "onboarding"));
  Click(app_page, "#sign-in");
  EXPECT_TRUE(base::test::RunUntil([&] { return FindLastActiveTabbedBrowser(profile_.get()) != nullptr; }));
  Browser* made = FindLastActiveTabbedBrowser(profile_.get());
  ASSERT_NE(app, made);
  EXPECT_EQ(1, made->tab_strip_model()->count());
  expect_sign_in_tab(made);
  EXPECT_FALSE(app->signin_view_controller()->last_request());

  // In process, with no window of the profile open at all, the same.
  BrowserList::GetInstance()->CloseAllBrowsersNow();
  task_environment_.RunUntilIdle();
  GetKeyringServiceForContext(profile_.get())->ShowSignIn();
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  expect_sign_in_tab(FindLastActiveTabbedBrowser(profile_.get()));
  BrowserList::GetInstance()->CloseAllBrowsersNow();
  task_environment_.RunUntilIdle();
}

// Choosing a Filecoin account in the wallet switches the Filecoin network
// to the account's; choosing it again changes nothing.
TEST_F(WalletPageEndToEndTest, ChoosingAFilecoinAccountSwitchesTheFilecoinNetwork) {
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  base::test::TestFuture<bool> restored;
  keyring->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  // The hub the wallet page binds follows the keyring's choices.
  ASSERT_TRUE(GetZelkoWalletServiceForContext(profile_.get()));
  talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(profile_.get());
  mojom::AccountInfoPtr testnet = keyring->AddAccountSync(mojom::KeyringId::kFilecoinTestnet, "Fil t");
  mojom::AccountInfoPtr mainnet = keyring->AddAccountSync(mojom::KeyringId::kFilecoin, "Fil f");
  ASSERT_TRUE(testnet && mainnet);
  const struct {
    const mojom::AccountInfoPtr* account;
    const char* network;
  } kChoices[] = {{&testnet, "t"}, {&mainnet, "f"}, {&testnet, "t"}};
  for (const auto& choice : kChoices) {
    ASSERT_TRUE(keyring->SetSelectedAccountSync(*(*choice.account)->account_id));
    const std::string network = choice.network;
    EXPECT_TRUE(base::test::RunUntil([&] {
      return json_rpc->GetNetworkSync(mojom::CoinType::kFil, std::nullopt)->chain_id == network;
    })) << network;
  }
}

// The wallet's untrusted frames: each is served on its own origin in a
// frame of a wallet page, with no bindings, and answers that page by frame
// messages; the page draws its balances in the chart frame. Anywhere else
// (a web page's frame, a tab's top) they are refused, and each has the
// policy its content calls for.
TEST_F(WalletPageEndToEndTest, TheUntrustedFramesTalkOnlyToTheWalletPagesByMessages) {
  // Every navigation's outcome, frames included.
  class Navigations : public content::WebContentsObserver {
   public:
    using content::WebContentsObserver::Observe;
    void DidFinishNavigation(content::NavigationHandle* handle) override {
      errors[handle->GetURL()] = handle->GetNetErrorCode();
    }
    std::map<GURL, int> errors;
  };
  // Known from start-up, for every context (off the record too); a
  // frame's source is set up when the frame is first asked for.
  EXPECT_EQ(talvex_wallet::WalletUntrustedHosts(),
            content::WebUIConfigMap::GetInstance().GetUntrustedHosts());
  for (const std::string& host : talvex_wallet::WalletUntrustedHosts()) {
    const GURL frame("redoze-untrusted://" + host + "/");
    EXPECT_TRUE(content::WebUIConfigMap::GetInstance().GetConfig(profile_.get(), frame)) << host;
    EXPECT_TRUE(content::WebUIConfigMap::GetInstance().GetConfig(
        profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true), frame))
        << host;
    EXPECT_FALSE(content::WebUIDataSource::Find(profile_.get(), frame.spec())) << host;
  }
  base::test::TestFuture<bool> restored;
  GetKeyringServiceForContext(profile_.get())
      ->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  UseNode();
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"));
  // The page's own use: its balances, drawn in the chart frame (the rows
  // whose balance is known: the default Solana account's network is not
  // reachable here).
  const std::string rows = Eval(
      page, "String(Array.from(document.getElementById('accounts').children).filter("
            "(li) => Number.isFinite(Number(li.getAttribute('data-balance')))).length)");
  EXPECT_NE("0", rows);
  EXPECT_EQ("drawn " + rows, WaitFor(page, "document.body.getAttribute('data-chart') || ''",
                                     "drawn " + rows));

  // Each frame, embedded by the page, says it is ready (without bindings)
  // and answers its kind of request with its bridge's address.
  const std::string talk = R"js(new Promise((resolve) => {
    const asks = {
      'ledger-bridge': {type: 'ping'}, 'trezor-bridge': {type: 'ping'},
      'line-chart-display': {type: 'points', points: [1, 2, 3]},
      'market-display': {type: 'coins', coins: [{symbol: 'ETH', price: 1}, {symbol: 'BTC', price: 2}]},
      'nft-display': {type: 'nfts', nfts: [{name: 'one'}]},
    };
    const heard = {};
    const frames = {};
    window.addEventListener('message', (event) => {
      const data = event.data || {};
      const host = data.host;
      if (!frames[host] || event.source !== frames[host].contentWindow ||
          event.origin !== 'redoze-untrusted://' + host) return;
      if (data.type === 'ready') {
        frames[host].contentWindow.postMessage(asks[host], event.origin);
        return;
      }
      heard[host] = data.type + ' ' + (data.count === undefined ? '' : data.count + ' ') +
                    data.bridgeUrl + ' ' + data.bindings;
      if (Object.keys(heard).length === 5) resolve(JSON.stringify(heard));
    });
    for (const host of Object.keys(asks)) {
      const frame = document.createElement('iframe');
      frame.src = 'redoze-untrusted://' + host + '/';
      frames[host] = frame;
      document.body.appendChild(frame);
    }
  }))js";
  nlohmann::json heard = nlohmann::json::parse(Eval(page, talk), nullptr, false);
  ASSERT_TRUE(heard.is_object()) << heard.dump();
  const std::map<std::string, std::string> expected = {
      {"ledger-bridge", "pong redoze-untrusted://ledger-bridge/ undefined"},
      {"trezor-bridge", "pong redoze-untrusted://trezor-bridge/ undefined"},
      {"line-chart-display", "drawn 3 redoze-untrusted://line-chart-display/ undefined"},
      {"market-display", "shown 2 redoze-untrusted://market-display/ undefined"},
      {"nft-display", "shown 1 redoze-untrusted://nft-display/ undefined"},
  };
  for (const auto& [host, answer] : expected) {
    EXPECT_EQ(answer, heard.value(host, "")) << host;
  }

  // A web page's frame, and a tab's top, never show them.
  Navigations navigations;
  content::WebContents* web = Open(server_.GetURL("/"));
  navigations.Observe(web);
  EXPECT_EQ("embedded", Eval(web, "(() => { const f = document.createElement('iframe');"
                                  " f.src = 'redoze-untrusted://ledger-bridge/';"
                                  " document.body.appendChild(f); return 'embedded'; })()"));
  const GURL ledger("redoze-untrusted://ledger-bridge/");
  ASSERT_TRUE(base::test::RunUntil([&] { return navigations.errors.count(ledger) > 0; }));
  EXPECT_EQ(net::ERR_BLOCKED_BY_RESPONSE, navigations.errors[ledger]);
  navigations.errors.clear();
  web->GetController().LoadURL(ledger);
  ASSERT_TRUE(base::test::RunUntil([&] { return navigations.errors.count(ledger) > 0; }));
  EXPECT_EQ(net::ERR_BLOCKED_BY_RESPONSE, navigations.errors[ledger]);

  // Their policies, directive by directive.
  const struct {
    const char* host;
    std::vector<std::string> directives;
  } policies[] = {
      {"ledger-bridge", {"style-src 'unsafe-inline';"}},
      {"trezor-bridge",
       {"script-src redoze://resources/js/ 'self' https://connect.trezor.io/9/;",
        "frame-src https://connect.trezor.io/9/;", "style-src 'unsafe-inline';"}},
      {"line-chart-display",
       {"script-src 'self' redoze-untrusted://resources redoze-untrusted://zelko-resources;",
        "style-src 'self' 'unsafe-inline' redoze-untrusted://resources;",
        "font-src 'self' data: redoze-untrusted://resources;", "img-src 'self' data:;"}},
      {"market-display",
       {"script-src 'self' redoze-untrusted://resources;",
        "style-src 'self' 'unsafe-inline' redoze-untrusted://resources;",
        "font-src 'self' data: redoze-untrusted://resources;",
        "img-src 'self' https://assets.talvex-services.com redoze-untrusted://resources;"}},
      {"nft-display",
       {"script-src 'self' redoze-untrusted://resources;", "style-src 'self' 'unsafe-inline';",
        "font-src 'self' data:;", "img-src 'self' https: data:;"}},
  };
  for (const auto& policy : policies) {
    const content::WebUIDataSource* source = content::WebUIDataSource::Find(
        profile_.get(), std::string("redoze-untrusted://") + policy.host + "/");
    ASSERT_TRUE(source) << policy.host;
    const std::string text = source->GetContentSecurityPolicy();
    for (const std::string& directive : policy.directives) {
      EXPECT_NE(std::string::npos, text.find(directive)) << policy.host << ": " << text;
    }
    EXPECT_EQ(2u, source->frame_ancestors().size()) << policy.host;
  }
}

// The wallet hub hears which site the user looks at: on every change of a
// tab strip of the profile's windows and every change of the active tab
// itself (its origin again included), never for a background tab's change
// or for another profile's window; with no tab it hears the opaque origin.
TEST_F(WalletPageEndToEndTest, TheHubHearsTheActiveTabsOriginFromTheProfilesWindows) {
  class Origins : public talvex_wallet::ZelkoWalletServiceDelegate::Observer {
   public:
    void OnActiveOriginChanged(const mojom::OriginInfoPtr& info) override {
      heard.push_back(info->origin_spec + " " + info->e_tld_plus_one);
    }
    std::vector<std::string> heard;
  };
  talvex_wallet::ZelkoWalletService* hub = GetZelkoWalletServiceForContext(profile_.get());
  ASSERT_TRUE(hub && hub->delegate());
  Origins origins;
  hub->delegate()->AddObserver(&origins);
  const std::string first_origin = url::Origin::Create(server_.GetURL("/")).Serialize();
  content::WebContents* first = Open(server_.GetURL("/"));
  content::WebContents* second = Open(GURL(WalletPageUI::kPageUrl));
  TabStripModel* strip = browser_->tab_strip_model();
  ASSERT_EQ(second, strip->GetActiveWebContents());

  // Switching tabs tells the new tab's origin.
  origins.heard.clear();
  strip->ActivateTabAt(strip->GetIndexOfWebContents(first));
  ASSERT_FALSE(origins.heard.empty());
  EXPECT_EQ(first_origin + " ", origins.heard.back());
  // The active tab's own change tells again, with the same origin; a
  // background tab's says nothing.
  origins.heard.clear();
  strip->UpdateWebContentsStateAt(strip->GetIndexOfWebContents(first), TabChangeType::kAll);
  EXPECT_EQ(std::vector<std::string>{first_origin + " "}, origins.heard);
  origins.heard.clear();
  strip->UpdateWebContentsStateAt(strip->GetIndexOfWebContents(second), TabChangeType::kLoadingOnly);
  EXPECT_TRUE(origins.heard.empty());

  // Another profile's window, even the last active, tells this hub nothing,
  // and its site is never reported here.
  std::unique_ptr<TestingProfile> other = TestingProfile::Builder().Build();
  Browser* elsewhere = Browser::Create(Browser::CreateParams(other.get(), /*user_gesture=*/true));
  elsewhere->window()->Show();
  elsewhere->AddTabAt(server_.GetURL("/"), -1, /*foreground=*/true);
  task_environment_.RunUntilIdle();
  for (const std::string& heard : origins.heard) {
    EXPECT_EQ(first_origin + " ", heard);
  }
  elsewhere->window()->Close();
  task_environment_.RunUntilIdle();

  // With no tab left, the opaque origin.
  origins.heard.clear();
  while (strip->count() > 0) {
    strip->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  }
  task_environment_.RunUntilIdle();
  ASSERT_FALSE(origins.heard.empty());
  EXPECT_EQ("null ", origins.heard.back());
  hub->delegate()->RemoveObserver(&origins);
  other.reset();
}

// Where "redoze://wallet/" is the wallet page. Tor windows never get it:
// the wallet's own gate refuses them whatever the private-window setting
// says, so a Tor window's page is not a wallet page even with it on.
TEST_F(WalletPageEndToEndTest, ThePageIsServedWhereTheWalletIsAllowedAndNeverInTorWindows) {
  Profile* incognito = profile_->GetPrimaryOTRProfile(true);
  Profile* tor = profile_->GetOffTheRecordProfile(GetTorProfileID(), true);
  ASSERT_TRUE(IsTorProfile(tor));
  EXPECT_TRUE(WalletPageUI::ServesContext(profile_.get()));
  EXPECT_FALSE(WalletPageUI::ServesContext(incognito));
  EXPECT_FALSE(WalletPageUI::ServesContext(tor));
  profile_->GetPrefs()->SetBoolean(kWalletPrivateWindowsEnabled, true);
  EXPECT_TRUE(WalletPageUI::ServesContext(incognito));
  EXPECT_FALSE(WalletPageUI::ServesContext(tor));
  // The former extension's wallet as the user's default: not this page.
  profile_->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 2);
  EXPECT_FALSE(WalletPageUI::ServesContext(profile_.get()));
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_FALSE(page->GetWebUI() &&
               dynamic_cast<WalletPageUI*>(page->GetWebUI()->GetController()));
}


// The wallet button's badge follows the profile's services: the
// suggestion mark on a fresh profile until a wallet is made, then the count
// of transactions waiting for approval over every coin, "99+" past 99, and
// nothing once none waits. Its context menu takes it off the toolbar, and
// the panel then hangs from the button's fallback anchor.
TEST_F(WalletPageEndToEndTest, TheButtonsBadgeCountsWaitingTransactionsAndItsMenuHidesIt) {
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  UseNode();
  const struct {
    uint32_t count;
    const char* text;
  } kTexts[] = {{0, ""}, {1, "1"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "99+"},
                {4294967295u, "99+"}};
  for (const auto& each : kTexts) {
    EXPECT_EQ(each.text, WalletButton::BadgeTextFor(each.count)) << each.count;
  }

  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button && button->GetVisible());
  PrefService* prefs = profile_->GetPrefs();
  // 1. A fresh profile: no wallet, so the recovery data is not synced and
  // the mark is due, in the badge colour, in the image's top-right corner.
  EXPECT_TRUE(button->show_suggestion_badge());
  EXPECT_EQ(0u, button->pending_count());
  ASSERT_TRUE(button->badge_image());
  EXPECT_EQ(gfx::Size(32, 22), button->badge_image()->size());
  EXPECT_EQ(gfx::Point(6, 3), button->badge_image()->IconOrigin());
  EXPECT_EQ(gfx::Rect(16, 2, 12, 12), button->badge_image()->SuggestionMarkRect());
  const std::unique_ptr<gfx::Canvas> marked = button->badge_image()->Paint();
  EXPECT_EQ(0xFFFB542Bu, marked->GetPixel(22, 8));
  DrawWindow(browser_, "wallet_button_suggestion.png");

  // 2. A restored wallet uses the suggestion up for good.
  base::test::TestFuture<bool> restored;
  GetKeyringServiceForContext(profile_.get())
      ->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  EXPECT_TRUE(base::test::RunUntil([&] { return !button->show_suggestion_badge(); }));
  EXPECT_FALSE(prefs->GetBoolean(WalletBadgeStateSource::kSuggestionBadgePref));
  EXPECT_FALSE(button->badge_image());
  EXPECT_EQ(views::HighlightPath({gfx::Rect(0, 0, 32, 32), 8}),
            views::HighlightPathGenerator::GetHighlightPath(button));

  // 3. Requests wait: the count, drawn, and the shape narrowed for it.
  talvex_wallet::TxService* tx = GetTxServiceForContext(profile_.get());
  mojom::AccountIdPtr from;
  for (const auto& account : GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kEth) from = account->account_id.Clone();
  }
  ASSERT_TRUE(from);
  auto add = [&] {
    auto base_data = mojom::TxData::New();
    base_data->to = kRecipient;
    base_data->value = "0x1";
    auto data = mojom::TxData1559::New();
    data->base_data = std::move(base_data);
    data->chain_id = kChainIdHex;
    base::test::TestFuture<bool, const std::string&, const std::string&> added;
    tx->AddUnapprovedTransaction(mojom::TxDataUnion::NewEthTxData1559(std::move(data)),
                                 kChainIdHex, from.Clone(), added.GetCallback());
    EXPECT_TRUE(added.Get<0>()) << added.Get<2>();
    return added.Get<1>();
  };
  const std::string first = add();
  const std::string second = add();
  EXPECT_TRUE(base::test::RunUntil([&] { return button->pending_count() == 2u; }));
  ASSERT_TRUE(button->badge_image());
  ASSERT_TRUE(button->badge_image()->badge());
  EXPECT_EQ("2", button->badge_image()->badge()->text);
  EXPECT_EQ(0xFFFB542Bu, button->badge_image()->badge()->background_color);
  EXPECT_TRUE(button->badge_image()->SuggestionMarkRect().IsEmpty());
  EXPECT_EQ(views::HighlightPath({gfx::Rect(0, 0, 29, 32), 8}),
            views::HighlightPathGenerator::GetHighlightPath(button));
  DrawWindow(browser_, "wallet_button_badge.png");

  // 4. A rejected one and an approved one leave none waiting: the plain
  // icon and the full shape again.
  base::test::TestFuture<bool> rejected;
  tx->RejectTransaction(mojom::CoinType::kEth, kChainIdHex, first, rejected.GetCallback());
  ASSERT_TRUE(rejected.Get());
  EXPECT_TRUE(base::test::RunUntil([&] { return button->pending_count() == 1u; }));
  base::test::TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  tx->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, second, approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
  EXPECT_TRUE(base::test::RunUntil([&] { return button->pending_count() == 0u; }));
  EXPECT_FALSE(button->badge_image());
  EXPECT_EQ(views::HighlightPath({gfx::Rect(0, 0, 32, 32), 8}),
            views::HighlightPathGenerator::GetHighlightPath(button));

  // 5. A right click opens the button's menu; its one item hides the
  // button, and the panel then opens under the fallback anchor.
  button->GetWidget()->LayoutRootViewIfNecessary();
  const gfx::Point center = button->GetBoundsInRootView().CenterPoint();
  ui::MouseEvent right_press(ui::EventType::kMousePressed, center, ui::EF_RIGHT_MOUSE_BUTTON);
  button->GetWidget()->OnMouseEvent(&right_press);
  ui::MouseEvent right_release(ui::EventType::kMouseReleased, center, ui::EF_RIGHT_MOUSE_BUTTON);
  button->GetWidget()->OnMouseEvent(&right_release);
  ASSERT_TRUE(button->context_menu_runner() && button->context_menu_runner()->IsRunning());
  EXPECT_FALSE(PanelShows(ActiveTab()));
  views::MenuView* menu = button->context_menu_runner()->GetMenuViewAt(0);
  ASSERT_TRUE(menu);
  ASSERT_EQ(1u, menu->GetItems().size());
  EXPECT_EQ(WalletButtonContextMenu::kHideWalletButtonLabel,
            button->context_menu_model()->GetLabelAt(0));
  DrawWindow(browser_, "wallet_button_menu.png");
  menu->delegate()->OnMenuItemChosen(menu, 0, 0);
  EXPECT_FALSE(prefs->GetBoolean("zelko.wallet.show_wallet_icon_on_toolbar"));
  EXPECT_FALSE(button->GetVisible());
  content::WebContents* site = Open(server_.GetURL("/"));
  WalletTabHelper::FromWebContents(site)->ShowWalletPanelBubble();
  ASSERT_TRUE(PanelShows(site));
  EXPECT_EQ(button->fallback_anchor(), PanelOf(site)->anchor_view());
  //    Back on the toolbar, the button anchors it again.
  prefs->SetBoolean("zelko.wallet.show_wallet_icon_on_toolbar", true);
  WalletTabHelper::FromWebContents(site)->ShowWalletPanelBubble();
  ASSERT_TRUE(PanelShows(site));
  EXPECT_EQ(button, PanelOf(site)->anchor_view());
  WalletTabHelper::FromWebContents(site)->CloseWalletPanelBubble();
  EXPECT_FALSE(PanelShows(site));
  views::Widget::SetColorMixerHook(nullptr);
}

// A popup window has no wallet button: a site's request in it opens the
// panel under the window's toolbar, for its active tab only, and once.
TEST_F(WalletPageEndToEndTest, InAWindowWithoutATabStripThePanelHangsFromItsToolbar) {
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  Browser* popup = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, profile_.get(), /*user_gesture=*/true));
  popup->window()->Show();
  popup->AddTabAt(GURL(), -1, /*foreground=*/true);
  task_environment_.RunUntilIdle();
  content::WebContents* tab = popup->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(tab);
  StopCounter counter(tab);
  tab->GetController().LoadURL(server_.GetURL("/"));
  ASSERT_TRUE(base::test::RunUntil([&] { return counter.stops > 0; }, base::Seconds(30)));
  ASSERT_EQ(popup, BrowserList::GetInstance()->GetLastActive());
  ZelkoBrowserView* view = ZelkoBrowserView::From(popup->window());
  ASSERT_TRUE(view && view->toolbar());
  EXPECT_FALSE(static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button());

  WalletTabHelper* helper = WalletTabHelper::FromWebContents(tab);
  ASSERT_TRUE(helper);
  helper->ShowApproveWalletBubble();
  WalletPanelBubbleManager* panel = PanelOf(tab);
  ASSERT_TRUE(panel && panel->bubble_widget());
  EXPECT_EQ(view->toolbar(), panel->anchor_view());
  EXPECT_EQ(tab, TabOfPanel(panel));
  ASSERT_TRUE(panel->contents());
  EXPECT_TRUE(base::test::RunUntil([&] { return !panel->contents()->IsLoading(); }));
  EXPECT_TRUE(panel->contents()->GetWebUI() &&
              dynamic_cast<WalletPanelUI*>(panel->contents()->GetWebUI()->GetController()));
  EXPECT_EQ("approveTransaction", panel->contents()->GetVisibleURL().ref());
  // A site's request opens it anew there, at the plain panel page.
  helper->ShowWalletPanelBubble();
  panel = PanelOf(tab);
  ASSERT_TRUE(panel && panel->bubble_widget());
  EXPECT_EQ(view->toolbar(), panel->anchor_view());
  EXPECT_EQ(GURL(WalletPanelBubbleManager::kPanelUrl), panel->webui_url());
  panel->CloseBubble();
  EXPECT_FALSE(panel->bubble_widget());
  EXPECT_FALSE(PanelShows(tab));
  views::Widget::SetColorMixerHook(nullptr);
}

// Both wallet pages publish the wallet's whole string table to their
// scripts: every key, each with its text from the locale pack the browser
// ships (the texts live in the pack, not in the code).
TEST_F(WalletPageEndToEndTest, BothPagesPublishTheWholeStringTable) {
  base::ScopedTempDir packs;
  ASSERT_TRUE(packs.CreateUniqueTempDir());
  ScopedProductResourcesForTesting resources(packs.GetPath());
  ASSERT_TRUE(resources.loaded());
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  const auto table = talvex_wallet_resources::WalletLocalizedStrings();
  std::set<std::string> keys;
  std::set<int> ids;
  std::string list = "[";
  for (const auto& entry : table) {
    keys.insert(entry.key);
    ids.insert(entry.message_id);
    list += std::string(list.size() > 1 ? "," : "") + "'" + entry.key + "'";
    const auto text = shipped.find(static_cast<uint16_t>(entry.message_id));
    EXPECT_TRUE(text != shipped.end() && !text->second.empty())
        << entry.key << ": message " << entry.message_id << " has no text in the locale pack";
  }
  list += "]";
  EXPECT_EQ(933u, keys.size());
  EXPECT_EQ(table.size(), ids.size());
  EXPECT_TRUE(keys.count("zelkoWallectConnectHardwareDescription"));
  for (const char* url : {WalletPageUI::kPageUrl, "redoze://wallet-panel.top-redoze/"}) {
    content::WebContents* page = Open(GURL(url));
    ASSERT_TRUE(page->GetWebUI()) << url;
    EXPECT_EQ("0", Eval(page, "String(" + list +
                                  ".filter(k => typeof loadTimeData.getString(k) !== 'string' ||"
                                  " !loadTimeData.getString(k).length).length)"))
        << url;
    // Each key with its own message's text.
    for (const auto& entry : table) {
      const std::string key = entry.key;
      if (key != "zelkoWalletMarketDataPriceColumn" && key != "zelkoSwapV2Privacy" &&
          key != "zelkoNftsTab" && key != "zelkoWallet") {
        continue;
      }
      EXPECT_EQ(shipped.at(static_cast<uint16_t>(entry.message_id)),
                Eval(page, "loadTimeData.getString('" + key + "')"))
          << url << " " << key;
    }
    // The scripts' own texts too, from the pack: none is left to the
    // script's English.
    for (const auto& entry : talvex_wallet_resources::WalletPageScriptStrings()) {
      const auto text = shipped.find(static_cast<uint16_t>(entry.message_id));
      ASSERT_TRUE(text != shipped.end() && !text->second.empty()) << entry.key;
      EXPECT_EQ(text->second, Eval(page, std::string("loadTimeData.getString('") + entry.key + "')"))
          << url << " " << entry.key;
    }
  }
  // Every text the page's script looks up is published by one table, and
  // its buttons show the pack's texts.
  std::set<std::string> published = keys;
  for (const auto& entry : talvex_wallet_resources::WalletPageScriptStrings()) {
    EXPECT_TRUE(published.insert(entry.key).second) << entry.key << " is in both tables";
  }
  const std::string script = talvex_wallet_resources::WalletPageScript();
  int lookups = 0;
  for (size_t at = script.find("text('zelko"); at != std::string::npos;
       at = script.find("text('zelko", at + 1), ++lookups) {
    const size_t start = at + 6;
    const std::string key = script.substr(start, script.find('\'', start) - start);
    EXPECT_TRUE(published.count(key)) << key << " is looked up but never published";
  }
  EXPECT_GE(lookups, 5);
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  const std::pair<const char*, const char*> labels[] = {
      {"send", "zelkoWalletSend"},
      {"unlock", "zelkoWalletLockScreenButton"},
      {"edit-data-set", "zelkoWalletEditData"}};
  for (const auto& [id, key] : labels) {
    EXPECT_EQ(Eval(page, std::string("loadTimeData.getString('") + key + "')"),
              Eval(page, std::string("document.getElementById('") + id + "').textContent"))
        << id;
  }
}

// Token logos come from the images of the wallet data version installed in
// this run, beside the profiles: the page shows one it ships, and one it
// does not ship, or any before a version is ready, fails to load.
TEST_F(WalletPageEndToEndTest, ThePagesShowTokenLogosOfTheInstalledWalletData) {
  const base::FilePath images =
      user_data_.GetPath().AppendASCII("TalvexWallet").AppendASCII("3.1.4").AppendASCII("images");
  ASSERT_TRUE(base::CreateDirectory(images.AppendASCII("sub")));
  ASSERT_TRUE(base::WriteFile(images.AppendASCII("eth.png"), "\x89PNG logo"));
  ASSERT_TRUE(base::WriteFile(images.AppendASCII("sub").AppendASCII("bat.svg"), "<svg/>"));
  // A logo as the page's document loads it: through its frame's loader of
  // internal pages, as an image the page asked for; the bytes, or the net
  // error.
  const auto logo = [&](content::WebContents* page, const std::string& path) -> std::string {
    auto factory = base::MakeRefCounted<content::WebUIURLLoaderFactory>(
        page->GetPrimaryMainFrame()->GetFrameTreeNodeId(), nullptr);
    network::ResourceRequest request;
    request.url = GURL("redoze://erc-token-images/" + path);
    request.request_initiator = url::Origin::Create(page->GetLastCommittedURL());
    request.resource_type = static_cast<int>(content::ResourceType::kImage);
    network::TestURLLoaderClient client;
    std::unique_ptr<network::URLLoader> loader =
        factory->CreateLoaderAndStart(request, net::MutableNetworkTrafficAnnotationTag(), &client);
    const int error = client.WaitForCompletion();
    return error == net::OK ? client.body() : "error " + base::NumberToString(error);
  };
  talvex_wallet::SetLastWalletDataVersionForTesting(std::nullopt);
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  ASSERT_TRUE(page->GetWebUI());
  EXPECT_EQ("error " + base::NumberToString(net::ERR_FILE_NOT_FOUND), logo(page, "eth.png"))
      << "served before any version was ready";

  talvex_wallet::SetLastWalletDataVersionForTesting(base::Version("3.1.4"));
  for (const char* url : {WalletPageUI::kPageUrl, "redoze://wallet-panel.top-redoze/"}) {
    SCOPED_TRACE(url);
    content::WebContents* shown = Open(GURL(url));
    ASSERT_TRUE(shown->GetWebUI());
    EXPECT_EQ("\x89PNG logo", logo(shown, "eth.png"));
    EXPECT_EQ("<svg/>", logo(shown, "sub/bat.svg"));
    EXPECT_EQ("error " + base::NumberToString(net::ERR_FILE_NOT_FOUND), logo(shown, "missing.png"));
  }
  talvex_wallet::SetLastWalletDataVersionForTesting(std::nullopt);
}

// The wallet pages' policy: their own scripts run, but a script or a frame
// from anywhere else is never even fetched; the same insertions on a web
// page load.
TEST_F(WalletPageEndToEndTest, ThePagesPolicyRefusesOutsideScriptsAndFrames) {
  std::atomic<int> fetched{0};
  net::test_server::EmbeddedTestServer outside;
  outside.RegisterRequestHandler(base::BindRepeating(
      [](std::atomic<int>* count, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        ++*count;
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        const bool script = request.relative_url.starts_with("/x.js");
        response->set_content_type(script ? "text/javascript" : "text/html");
        response->set_content(script ? "window.outsideRan = true;" : "<p>frame</p>");
        return response;
      },
      base::Unretained(&fetched)));
  ASSERT_TRUE(outside.Start());
  const std::string insert =
      "(() => { const s = document.createElement('script'); s.src = '" +
      outside.GetURL("/x.js").spec() +
      "'; document.body.appendChild(s); const f = document.createElement('iframe'); f.src = '" +
      outside.GetURL("/frame").spec() + "'; document.body.appendChild(f); return 'inserted'; })()";

  for (const char* url : {WalletPageUI::kPageUrl, "redoze://wallet-panel.top-redoze/"}) {
    content::WebContents* page = Open(GURL(url));
    EXPECT_TRUE(base::test::RunUntil([&] { return State(page) != "starting"; }))
        << url << ": the page's own scripts did not run";
    const content::WebUIDataSource* source = content::WebUIDataSource::Find(
        profile_.get(), GURL(url).host());
    ASSERT_TRUE(source);
    const std::string policy = source->GetContentSecurityPolicy();
    EXPECT_TRUE(policy.starts_with("script-src redoze://resources redoze://webui-test 'self'; "))
        << policy;
    EXPECT_NE(std::string::npos, policy.find(" frame-src redoze-untrusted://nft-display/ ")) << policy;
    EXPECT_EQ("inserted", Eval(page, insert));
    task_environment_.RunUntilIdle();
    for (int i = 0; i < 20; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      task_environment_.RunUntilIdle();
    }
    EXPECT_EQ(0, fetched.load()) << url;
    EXPECT_EQ("undefined", Eval(page, "typeof window.outsideRan")) << url;
  }
  // A web page has no such policy: both load.
  content::WebContents* web = Open(server_.GetURL("/"));
  EXPECT_EQ("inserted", Eval(web, insert));
  EXPECT_TRUE(base::test::RunUntil([&] { return fetched.load() >= 2; }));
  EXPECT_EQ("true", WaitFor(web, "String(window.outsideRan === true)", "true"));
}

// The wallet page's images and connections: an image from anywhere but
// its own list (img, input type=image, a picture's source) and a fetch,
// XMLHttpRequest, WebSocket or event stream to anywhere but its own list
// are refused in the page and never reach the server; the page's own
// image loads. A web page has no such policy: the same all arrive.
TEST_F(WalletPageEndToEndTest, ThePagesPolicyRefusesOutsideImagesAndConnections) {
  std::mutex lock;
  std::set<std::string> seen;
  net::test_server::EmbeddedTestServer outside;
  outside.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::set<std::string>* seen,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        {
          std::lock_guard<std::mutex> hold(*lock);
          seen->insert(request.GetURL().path());
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        if (request.GetURL().path().ends_with(".png")) {
          // A picture the renderer reads (text is a broken image).
          static constexpr unsigned char kOnePixelGif[] = {
              'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
              ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
          response->set_content_type("image/gif");
          response->set_content(std::string(reinterpret_cast<const char*>(kOnePixelGif),
                                            sizeof(kOnePixelGif)));
          return response;
        }
        response->set_content_type("text/plain");
        response->set_content("x");
        return response;
      },
      base::Unretained(&lock), base::Unretained(&seen)));
  ASSERT_TRUE(outside.Start());
  auto seen_paths = [&] {
    std::lock_guard<std::mutex> hold(lock);
    std::string all;
    for (const std::string& path : seen) all += path + " ";
    return all;
  };
  const std::string http = outside.GetURL("/").spec();
  const std::string ws = "ws://" + outside.GetURL("/").host() + ":" + outside.GetURL("/").port() + "/";
  const std::string insert =
      "(() => { const out = '" + http + "', ws = '" + ws +
      "'; window.results = {}; const note = (k, v) => { window.results[k] = v; };"
      "const img = document.createElement('img');"
      "img.onload = () => note('img', 'load'); img.onerror = () => note('img', 'error');"
      "img.src = out + 'img.png'; document.body.appendChild(img);"
      "const own = document.createElement('img');"
      "own.onload = () => note('own', 'load'); own.onerror = () => note('own', 'error');"
      // One of the page's own pictures (an SVG asset; its paths are content-hashed).
      "own.src = window.loadTimeData ? Object.entries(JSON.parse(loadTimeData.getString("
      "'walletAssets'))).find(([name]) => name.endsWith('.svg'))[1] : 'own.svg';"
      " document.body.appendChild(own);"
      "const div = document.createElement('div');"
      "div.innerHTML = '<picture><source srcset=\"' + out + 'picture.png\"><img></picture>'"
      " + '<input type=image src=\"' + out + 'input.png\">'; document.body.appendChild(div);"
      "fetch(out + 'fetch').then(() => note('fetch', 'resolved'),"
      " (e) => note('fetch', e instanceof TypeError ? 'TypeError' : String(e)));"
      "const x = new XMLHttpRequest(); x.open('GET', out + 'xhr');"
      "x.onload = () => note('xhr', 'load'); x.onerror = () => note('xhr', 'error'); x.send();"
      "const s = new WebSocket(ws + 'socket'); s.onerror = () => note('ws', 'error');"
      "const e = new EventSource(out + 'stream');"
      "e.onerror = () => { note('es', 'error'); e.close(); };"
      "return 'inserted'; })()";
  auto result = [](const char* key) {
    return std::string("String(window.results && window.results['") + key + "'])";
  };

  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_TRUE(base::test::RunUntil([&] { return State(page) != "starting"; }));
  EXPECT_EQ("inserted", Eval(page, insert));
  EXPECT_EQ("error", WaitFor(page, result("img"), "error"));
  EXPECT_EQ("load", WaitFor(page, result("own"), "load"));
  EXPECT_EQ("TypeError", WaitFor(page, result("fetch"), "TypeError"));
  EXPECT_EQ("error", WaitFor(page, result("xhr"), "error"));
  EXPECT_EQ("error", WaitFor(page, result("ws"), "error"));
  EXPECT_EQ("error", WaitFor(page, result("es"), "error"));
  for (int i = 0; i < 20; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    task_environment_.RunUntilIdle();
  }
  EXPECT_EQ("", seen_paths());

  content::WebContents* web = Open(server_.GetURL("/"));
  EXPECT_EQ("inserted", Eval(web, insert));
  EXPECT_EQ("load", WaitFor(web, result("img"), "load"));
  EXPECT_EQ("resolved", WaitFor(web, result("fetch"), "resolved"));
  EXPECT_EQ("load", WaitFor(web, result("xhr"), "load"));
  EXPECT_TRUE(base::test::RunUntil([&] {
    return seen_paths() == "/fetch /img.png /input.png /picture.png /socket /stream /xhr ";
  })) << seen_paths();
}

// The explorer's and light-wallet server's account: the first of the
// all-zero-entropy phrase.
constexpr char kFixtureMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";
constexpr char kBtcRecipient[] = "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4";
constexpr char kZecRecipient[] = "t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs";
constexpr uint64_t kZcashTip = 2800000;

// A network of `coin` named `chain_id` served at `url`, in place of the
// built-in one.
void UseLoopbackNetwork(PrefService* prefs, mojom::CoinType coin, const std::string& chain_id,
                        const GURL& url, const std::string& symbol) {
  auto network = mojom::NetworkInfo::New();
  network->chain_id = chain_id;
  network->chain_name = symbol + " on loopback";
  network->rpc_endpoints.push_back(url);
  network->active_rpc_endpoint_index = 0;
  network->symbol = symbol;
  network->decimals = 8;
  network->coin = coin;
  talvex_wallet::AddCustomNetwork(prefs, *network);
}

// Bitcoin and Zcash from the page: the user restores the phrase, adds an
// account of each coin, sees what the servers hold, sends, and confirms;
// what the servers were posted is checked byte for byte against outside
// implementations that build and sign the same transactions.
TEST_F(WalletPageEndToEndTest, ThePageSendsBitcoinAndZcashToLoopbackServers) {
  const std::string missing =
      NodeReferenceMissing({"bitcoinjs-lib", "@scure/bip32", "@noble/hashes", "@noble/curves"});
  if (!missing.empty()) SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  // Zcash replies are decoded in a utility context, run by the product's
  // utility client.
  // made once and kept: a context may outlive the test.
  static ZelkoContentUtilityClient* const utility_client = new ZelkoContentUtilityClient();
  struct ScopedUtilityClient {
    explicit ScopedUtilityClient(content::ContentUtilityClient* client)
        : old(content::SetUtilityClientForTesting(client)) {}
    ~ScopedUtilityClient() { content::SetUtilityClientForTesting(old); }
    content::ContentUtilityClient* old;
  } scoped_utility_client(utility_client);
  talvex_wallet::test::ExplorerFixture explorer;
  net::test_server::EmbeddedTestServer explorer_server;
  explorer_server.RegisterRequestHandler(base::BindRepeating(
      &talvex_wallet::test::ExplorerFixture::Serve, base::Unretained(&explorer)));
  ASSERT_TRUE(explorer_server.Start());
  talvex_wallet::test::LightWalletServer light_wallet;
  light_wallet.SetTip(kZcashTip);
  net::test_server::EmbeddedTestServer light_wallet_server;
  light_wallet_server.RegisterRequestHandler(base::BindRepeating(
      &talvex_wallet::test::LightWalletServer::Serve, base::Unretained(&light_wallet)));
  ASSERT_TRUE(light_wallet_server.Start());
  // The servers stop before the fixtures their handlers read go.
  struct StopServers {
    ~StopServers() {
      for (net::test_server::EmbeddedTestServer* server : servers) {
        server->ShutdownAndWaitUntilComplete();
      }
    }
    std::vector<net::test_server::EmbeddedTestServer*> servers;
  } stop_servers{{&explorer_server, &light_wallet_server}};
  PrefService* prefs = profile_->GetPrefs();
  UseLoopbackNetwork(prefs, mojom::CoinType::kBtc, "bitcoin_mainnet",
                     explorer_server.GetURL("/api/"), "BTC");
  UseLoopbackNetwork(prefs, mojom::CoinType::kZec, "zcash_mainnet",
                     light_wallet_server.GetURL("/lw/"), "ZEC");
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());

  // 1. The user restores the phrase on the page and adds a Bitcoin and a
  // Zcash account there.
  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  Type(page, "restore-phrase", std::string("  ") + kFixtureMnemonic + " ");
  Type(page, "restore-password", kPassword);
  Click(page, "#restore");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  mojom::AccountIdPtr btc;
  mojom::AccountIdPtr zec;
  for (const char* coin : {"btc", "zec"}) {
    Type(page, "add-account-coin", coin);
    Click(page, "#add-account");
    const mojom::CoinType type = std::string(coin) == "btc" ? mojom::CoinType::kBtc
                                                            : mojom::CoinType::kZec;
    EXPECT_TRUE(base::test::RunUntil([&] {
      for (const auto& account : keyring->GetAllAccountInfos()) {
        if (account->account_id->coin == type) {
          (type == mojom::CoinType::kBtc ? btc : zec) = account->account_id.Clone();
          return true;
        }
      }
      return false;
    })) << coin << ": " << Message(page);
  }
  ASSERT_TRUE(btc && zec);
  EXPECT_EQ(mojom::KeyringId::kBitcoin84, btc->keyring_id);
  EXPECT_EQ(mojom::KeyringId::kZCashMainnet, zec->keyring_id);

  // 2. The Zcash server holds two outputs for the first receive address;
  // the explorer's fixture holds the Bitcoin account's. The page shows both
  // balances, the Bitcoin one after finding the addresses used.
  auto zec_address = keyring->GetZCashAddress(*zec, mojom::ZCashKeyId(0, 0, 0));
  ASSERT_TRUE(zec_address && *zec_address);
  const std::string zec_from = (*zec_address)->address_string;
  const std::vector<uint8_t> zec_script = talvex_wallet::ZCashAddressToScriptPubkey(zec_from, false);
  std::vector<uint8_t> txid(32, 0x11);
  light_wallet.AddUtxo(zec_from, {txid, 0, zec_script, 100000, kZcashTip - 10});
  txid[0] = 0x22;
  light_wallet.AddUtxo(zec_from, {txid, 3, zec_script, 200000, kZcashTip - 5});
  Eval(page, "talvexWallet.refresh(); 'refreshing'");
  const std::string coin_balance =
      "(() => { for (const li of document.getElementById('accounts').children)"
      " if (li.getAttribute('data-coin') === '%s') return li.getAttribute('data-balance');"
      " return 'none'; })()";
  auto balance_of = [&](const std::string& coin) {
    std::string script = coin_balance;
    script.replace(script.find("%s"), 2, coin);
    return script;
  };
  EXPECT_EQ("215000", WaitFor(page, balance_of("btc"), "215000")) << Message(page);
  EXPECT_EQ("300000", WaitFor(page, balance_of("zec"), "300000")) << Message(page);

  // Each account hands out a fresh address to receive on, found past the
  // addresses the explorer and the light-wallet server say were used.
  const std::string receive_address =
      "(() => { const li = [...document.getElementById('accounts').children]"
      ".find(li => li.getAttribute('data-coin') === '%s');"
      " return li ? li.getAttribute('data-receive-address') || '' : 'none'; })()";
  for (const char* coin : {"btc", "zec"}) {
    std::string script = receive_address;
    script.replace(script.find("%s"), 2, coin);
    Click(page, std::string("#accounts li[data-coin=\"") + coin + "\"] button.receive");
    std::string shown;
    EXPECT_TRUE(base::test::RunUntil([&] { return !(shown = Eval(page, script)).empty(); },
                                     base::Seconds(30)))
        << coin << ": " << Message(page);
    if (std::string(coin) == "btc") {
      EXPECT_EQ(0u, shown.find("bc1q")) << shown;
      auto known = keyring->GetBitcoinAddresses(*btc);
      ASSERT_TRUE(known);
      EXPECT_TRUE(std::any_of(known->begin(), known->end(), [&](const auto& address) {
        return address->address_string == shown && address->key_id->change == 0;
      })) << shown;
    } else {
      EXPECT_EQ(0u, shown.find("t1")) << shown;
      bool ours = false;
      for (uint32_t index = 0; index < 20 && !ours; ++index) {
        auto derived = keyring->GetZCashAddress(*zec, mojom::ZCashKeyId(0, 0, index));
        ours = derived && *derived && (*derived)->address_string == shown;
      }
      EXPECT_TRUE(ours) << shown;
    }
  }

  // 3. A Bitcoin send: queued from the page's form, confirmed in its list,
  // posted to the explorer.
  const std::string btc_hash = SendFromForm(page, "btc", kBtcRecipient, "100000");
  EXPECT_EQ(talvex_wallet::test::ExplorerFixture::kPostedTxid, btc_hash);
  ASSERT_EQ(1u, explorer.Posted().size());

  // The posted bytes are the transaction an outside library builds and
  // signs from the same inputs, outputs and keys.
  talvex_wallet::TxService* tx = GetTxServiceForContext(profile_.get());
  base::test::TestFuture<std::vector<mojom::TransactionInfoPtr>> btc_infos;
  tx->GetAllTransactionInfo(mojom::CoinType::kBtc, "bitcoin_mainnet", nullptr,
                            btc_infos.GetCallback());
  ASSERT_EQ(1u, btc_infos.Get().size());
  const auto& btc_data = btc_infos.Get()[0]->tx_data_union->get_btc_tx_data();
  EXPECT_EQ(kBtcRecipient, btc_data->to);
  EXPECT_EQ(100000u, btc_data->amount);
  std::map<std::string, std::pair<uint32_t, uint32_t>> key_ids;
  auto addresses = keyring->GetBitcoinAddresses(*btc);
  ASSERT_TRUE(addresses);
  for (const auto& address : *addresses) {
    key_ids[address->address_string] = {address->key_id->change, address->key_id->index};
  }
  nlohmann::json inputs = nlohmann::json::array();
  for (const auto& input : btc_data->inputs) {
    ASSERT_TRUE(key_ids.count(input->address)) << input->address;
    inputs.push_back({{"txid", base::ToLowerASCII(input->txid)}, {"vout", input->index}, {"value", input->value},
                      {"change", key_ids[input->address].first},
                      {"index", key_ids[input->address].second}});
  }
  nlohmann::json outputs = nlohmann::json::array();
  for (const auto& output : btc_data->outputs) {
    outputs.push_back({{"address", output->address}, {"amount", output->amount}});
  }
  // The recipient's output among them (the wallet may shuffle the order).
  EXPECT_EQ(1, std::count(outputs.begin(), outputs.end(),
                          nlohmann::json{{"address", kBtcRecipient}, {"amount", 100000u}}));
  // The wallet locks a send to the explorer's tip height.
  unsigned tip_height = 0;
  ASSERT_TRUE(base::StringToUint(explorer.fixture()["tip_height"].get<std::string>(), &tip_height));
  const nlohmann::json bitcoin_reference = RunNodeReference(
      "bitcoin_tx_cross_check.mjs",
      {{"mnemonic", kFixtureMnemonic}, {"testnet", false}, {"account", 0},
       {"locktime", tip_height},
       {"inputs", inputs}, {"outputs", outputs}});
  ASSERT_TRUE(bitcoin_reference.is_object()) << bitcoin_reference.dump();
  EXPECT_EQ(bitcoin_reference.value("hex", ""), base::ToLowerASCII(explorer.Posted()[0]));

  // 4. A Zcash send of 250000: both outputs are spent, the change goes to
  // the first change address, and the server is sent a version 5
  // transaction whose id and signatures a second ZIP-244 implementation
  // over outside primitives agrees with.
  const std::string zec_hash = SendFromForm(page, "zec", kZecRecipient, "250000");
  ASSERT_EQ(1u, light_wallet.Sent().size());
  const std::vector<uint8_t> raw = talvex_wallet::test::UnescapeProtoBytes(light_wallet.Sent()[0]);
  ASSERT_GE(raw.size(), 12u);
  EXPECT_EQ("050000800A27A7265510E7C8", base::HexEncode(std::span(raw).first(12u)));
  const std::string script_hex = base::ToLowerASCII(base::HexEncode(zec_script));
  const nlohmann::json zcash_reference = RunNodeReference(
      "zip244_cross_check.mjs",
      {{"raw", base::ToLowerASCII(base::HexEncode(raw))},
       {"coins",
        {{{"value", 100000}, {"script_pub_key", script_hex}},
         {{"value", 200000}, {"script_pub_key", script_hex}}}}});
  ASSERT_TRUE(zcash_reference.is_object()) << zcash_reference.dump();
  EXPECT_EQ(zcash_reference.value("txid", ""), zec_hash);
  EXPECT_EQ(nlohmann::json::array({true, true}), zcash_reference["signatures"]);

  // 5. An amount that is not a whole number of the coin's smallest unit,
  // or none, is refused on the page and nothing is queued.
  for (const char* amount : {"1.5", "", "-3", "18446744073709551616"}) {
    Type(page, "send-amount", amount);
    Click(page, "#send");
    EXPECT_EQ("bad amount", WaitFor(page, "document.getElementById('message').textContent",
                                    "bad amount"))
        << amount;
    Type(page, "send-amount", "1");
    EXPECT_EQ("1", Eval(page, "document.getElementById('send-amount').value"));
    Eval(page, "document.getElementById('message').textContent = ''; 'cleared'");
  }
  EXPECT_EQ(1u, light_wallet.Sent().size());
  EXPECT_EQ(1u, explorer.Posted().size());
}

// SOL and FIL from the page: the user adds an account of each coin, sees
// the nodes' balances, sends from the form (the SOL transfer is built by
// the Solana transaction proxy, the FIL message priced by the node) and
// confirms; an outside Solana library reads back and verifies what the
// Solana node was sent, and the Filecoin node holds the signed message.
TEST_F(WalletPageEndToEndTest, ThePageSendsSolAndFilToLoopbackNodes) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves", "ethers"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  talvex_wallet::test::FinalizingSolanaNode solana;
  ASSERT_TRUE(solana.Start());
  talvex_wallet::test::FilecoinNode filecoin;
  ASSERT_TRUE(filecoin.Start());
  PrefService* prefs = profile_->GetPrefs();
  UseLoopbackNetwork(prefs, mojom::CoinType::kSol, "0x65", solana.url(), "SOL");
  UseLoopbackNetwork(prefs, mojom::CoinType::kFil, "f", filecoin.url(), "FIL");
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());

  content::WebContents* page = Open(GURL(WalletPageUI::kPageUrl));
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"));
  Type(page, "restore-phrase", kFixtureMnemonic);
  Type(page, "restore-password", kPassword);
  Click(page, "#restore");
  EXPECT_EQ("unlocked", WaitFor(page, "document.body.getAttribute('data-state')", "unlocked"))
      << Message(page);
  std::map<mojom::CoinType, mojom::AccountInfoPtr> accounts;
  for (const auto& entry : {std::pair{"sol", mojom::CoinType::kSol},
                            std::pair{"fil", mojom::CoinType::kFil}}) {
    // Named copies: clang does not let a lambda capture a structured binding.
    const char* const coin = entry.first;
    const mojom::CoinType type = entry.second;
    Type(page, "add-account-coin", coin);
    Click(page, "#add-account");
    EXPECT_TRUE(base::test::RunUntil([&] {
      for (const auto& account : keyring->GetAllAccountInfos()) {
        if (account->account_id->coin == type) {
          accounts[type] = account.Clone();
          return true;
        }
      }
      return false;
    })) << coin << ": " << Message(page);
  }
  ASSERT_TRUE(accounts[mojom::CoinType::kSol] && accounts[mojom::CoinType::kFil]);
  EXPECT_EQ(mojom::KeyringId::kFilecoin, accounts[mojom::CoinType::kFil]->account_id->keyring_id);

  // The nodes' balances are shown on the page.
  Eval(page, "talvexWallet.refresh(); 'refreshing'");
  auto balance_of = [](const std::string& coin) {
    return "(() => { for (const li of document.getElementById('accounts').children)"
           " if (li.getAttribute('data-coin') === '" + coin +
           "') return li.getAttribute('data-balance'); return 'none'; })()";
  };
  const std::string sol_balance =
      std::to_string(talvex_wallet::test::FinalizingSolanaNode::kBalance);
  EXPECT_EQ(sol_balance, WaitFor(page, balance_of("sol"), sol_balance)) << Message(page);
  EXPECT_EQ("1000000000000000000", WaitFor(page, balance_of("fil"), "1000000000000000000"))
      << Message(page);


  // A Solana recipient that is no key is refused on the page; nothing is
  // queued or sent.
  Type(page, "send-coin", "sol");
  Type(page, "send-to", "0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc");
  Type(page, "send-amount", "5");
  Click(page, "#send");
  EXPECT_EQ("Not a Solana address",
            WaitFor(page, "document.getElementById('message').textContent", "Not a Solana address"));
  EXPECT_EQ("none", LastTransaction(page, "data-coin"));
  EXPECT_TRUE(solana.sent().empty());

  // SOL: a system transfer of 12345 lamports, signed by the account.
  constexpr char kSolRecipient[] = "9xQeWvG816bUx9EPjHmaT23yvVM2ZWbrrpZb9PusVFin";
  const std::string sol_hash = SendFromForm(page, "sol", kSolRecipient, "12345");
  ASSERT_EQ(1u, solana.sent().size());
  // The wallet keeps the transaction's signature as its hash.
  std::optional<std::vector<uint8_t>> wire = base::Base64Decode(solana.sent()[0]);
  ASSERT_TRUE(wire && wire->size() > 65u);
  EXPECT_EQ(sol_hash, talvex_wallet::EncodeBase58(std::span<const uint8_t>(*wire).subspan(1, 64)));
  const nlohmann::json read = RunNodeReference(
      "solana_cross_check.mjs", {{"verify", nlohmann::json::array({solana.sent()[0]})}});
  ASSERT_TRUE(read.is_array() && read.size() == 1u) << read.dump();
  EXPECT_EQ(read[0]["signers"], nlohmann::json::array({accounts[mojom::CoinType::kSol]->address}));
  EXPECT_EQ(read[0]["signed"], nlohmann::json::array({true}));
  EXPECT_EQ(read[0]["blockhash"], talvex_wallet::test::FinalizingSolanaNode::kBlockhash);
  ASSERT_EQ(read[0]["instructions"].size(), 1u) << read.dump();
  EXPECT_EQ(read[0]["instructions"][0]["programId"], "11111111111111111111111111111111");
  // Transfer (2) of 12345 (0x3039) lamports, little-endian.
  EXPECT_EQ(read[0]["instructions"][0]["data"], "020000003930000000000000");

  // FIL: the node's nonce and gas estimate, the keyring's signature.
  constexpr char kFilRecipient[] = "f1h4n7rphclbmwyjcp6jrdiwlfcuwbroxy3jvg33q";
  EXPECT_EQ("bafy2bzacebtest", SendFromForm(page, "fil", kFilRecipient, "1000"));
  const nlohmann::json pushed = nlohmann::json::parse(filecoin.pushed(), nullptr, false);
  ASSERT_TRUE(pushed.is_object() && pushed["params"].is_array()) << filecoin.pushed();
  const nlohmann::json& message = pushed["params"][0]["Message"];
  EXPECT_EQ(message["From"], accounts[mojom::CoinType::kFil]->address);
  EXPECT_EQ(message["To"], kFilRecipient);
  EXPECT_EQ(message["Value"], "1000");
  EXPECT_EQ(message["Nonce"], 4);
  EXPECT_EQ(message["GasLimit"], 1500000);
  EXPECT_EQ(pushed["params"][0]["Signature"]["Type"], 1);
  EXPECT_TRUE(pushed["params"][0]["Signature"]["Data"].is_string());

  // FIL to an Ethereum-form address goes to that account's delegated
  // Filecoin address (f4, namespace 10, with its blake2b checksum).
  Type(page, "send-coin", "fil");
  Type(page, "send-to", "0xd388ab098ed3e84c0d808776440b48f685198498");
  Type(page, "send-amount", "7");
  Click(page, "#send");
  EXPECT_EQ("f410f2oekwcmo2pueydmaq53eic2i62crtbeyuzx2gmy",
            WaitFor(page, "document.getElementById('send-form').getAttribute('data-filecoin-recipient') || ''",
                    "f410f2oekwcmo2pueydmaq53eic2i62crtbeyuzx2gmy"))
      << Message(page);
  EXPECT_EQ("unapproved", WaitFor(page, "(() => { const list = document.getElementById('transactions').children;"
                                        " const last = list[list.length - 1];"
                                        " return last && last.getAttribute('data-coin') === 'fil' ?"
                                        " last.getAttribute('data-status') : 'none'; })()",
                                  "unapproved"))
      << Message(page);
  base::test::TestFuture<std::vector<mojom::TransactionInfoPtr>> fil_infos;
  GetTxServiceForContext(profile_.get())
      ->GetAllTransactionInfo(mojom::CoinType::kFil, "f", nullptr, fil_infos.GetCallback());
  bool queued_to_f4 = false;
  for (const auto& info : fil_infos.Get()) {
    queued_to_f4 |= info->tx_status == mojom::TransactionStatus::kUnapproved &&
                    info->tx_data_union->get_fil_tx_data()->to ==
                        "f410f2oekwcmo2pueydmaq53eic2i62crtbeyuzx2gmy";
  }
  EXPECT_TRUE(queued_to_f4);

  // An amount that is no whole number of the smallest unit queues nothing.
  Type(page, "send-coin", "sol");
  Type(page, "send-amount", "1.5");
  Click(page, "#send");
  EXPECT_EQ("bad amount",
            WaitFor(page, "document.getElementById('message').textContent", "bad amount"));
  EXPECT_EQ(1u, solana.sent().size());
}

// The query of a loopback request as a map (its values are plain: hex
// addresses, numbers).
std::map<std::string, std::string> QueryOf(const net::test_server::HttpRequest& request) {
  std::map<std::string, std::string> query;
  for (const std::string& pair : base::SplitString(request.GetURL().query(), "&",
                                                   base::KEEP_WHITESPACE,
                                                   base::SPLIT_WANT_NONEMPTY)) {
    const size_t equals = pair.find('=');
    query[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
  }
  return query;
}

// The swap screen against a loopback stand-in of the 0x proxy, on a node
// that is chain 1: the user asks for a quote of a token sale, sees its
// route, allows the swap's spender the amount (an approve the node mines)
// and sends the swap the proxy built (the node's swap venue takes the
// tokens and pays ether back). A quote the proxy refuses says why.
TEST_F(WalletPageEndToEndTest, TheSwapScreenQuotesApprovesAndSwapsATokenOnTheNode) {
  ASSERT_NO_FATAL_FAILURE(UseMainnetNode());
  const std::string token = MainnetFixture("erc20");
  const std::string router = MainnetFixture("swap_router");
  ASSERT_EQ(42u, router.size()) << mainnet_fixture_->dump();
  // The 0x proxy: a price of 1000 wei a token unit through the venue, and
  // an insufficient-liquidity refusal for amounts over 4000.
  struct ZeroExProxy {
    std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("application/json");
      std::map<std::string, std::string> query = QueryOf(request);
      {
        base::AutoLock hold(lock);
        seen.push_back(query);
        paths.push_back(request.GetURL().path());
      }
      uint64_t amount = 0;
      if (request.GetURL().path() != "/swap/v1/quote" ||
          !base::StringToUint64(query["sellAmount"], &amount)) {
        response->set_code(net::HTTP_NOT_FOUND);
        return response;
      }
      if (amount > 4000) {
        response->set_code(net::HTTP_BAD_REQUEST);
        response->set_content(R"({"code":"100","reason":"Validation Failed","validationErrors":)"
                              R"([{"field":"sellAmount","code":"1004","reason":"INSUFFICIENT_ASSET_LIQUIDITY"}]})");
        return response;
      }
      const std::string paid = base::NumberToString(amount * 1000);
      const std::string data = talvex_wallet::KeccakHash("sellTokenForEth(address,uint256,uint256)")
                                   .substr(0, 10) +
                               std::string(24, '0') + query["sellToken"].substr(2) + Hex64(amount) +
                               Hex64(amount * 990);
      nlohmann::json quote = {
          {"price", "1000"}, {"guaranteedPrice", "990"}, {"to", router}, {"data", data},
          {"value", "0"}, {"gas", "200000"}, {"estimatedGas", "120000"},
          {"gasPrice", "1000000000"}, {"protocolFee", "0"}, {"minimumProtocolFee", "0"},
          {"buyTokenAddress", query["buyToken"]}, {"sellTokenAddress", query["sellToken"]},
          {"buyAmount", paid}, {"sellAmount", query["sellAmount"]}, {"allowanceTarget", router},
          {"sellTokenToEthRate", "1000"}, {"buyTokenToEthRate", "1"},
          {"estimatedPriceImpact", "0"},
          {"sources", {{{"name", "Talvex_Test_Venue"}, {"proportion", "1"}},
                       {{"name", "Uniswap_V3"}, {"proportion", "0"}}}},
          {"fees", {{"zeroExFee", nullptr}}}};
      response->set_content(quote.dump());
      return response;
    }
    std::string router;
    base::Lock lock;
    std::vector<std::map<std::string, std::string>> seen;
    std::vector<std::string> paths;
  } proxy;
  proxy.router = router;
  net::test_server::EmbeddedTestServer proxy_server;
  proxy_server.RegisterRequestHandler(
      base::BindRepeating(&ZeroExProxy::Serve, base::Unretained(&proxy)));
  ASSERT_TRUE(proxy_server.Start());
  talvex_wallet::SetSwapBaseUrlForTesting(proxy_server.base_url().spec());

  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  const std::string address = WalletAddress();
  MainnetRpc("anvil_setBalance", {address, "0x8ac7230489e80000"});  // 10 ether
  nlohmann::json funded = MainnetRpc(
      "eth_sendTransaction",
      {{{"from", kTokenHolder}, {"to", token},
        {"data", "0xa9059cbb" + std::string(24, '0') + address.substr(2) + Hex64(5000)}}});
  ASSERT_TRUE(funded.is_string()) << funded.dump();
  const auto swap = [&](const std::string& name) {
    return Eval(page, "document.getElementById('swap').getAttribute('" + name + "') || ''");
  };
  const auto route = [&] {
    return Eval(page, "[...document.querySelectorAll('#swap-route li')].map(li =>"
                      " li.getAttribute('data-source') + ':' + li.getAttribute('data-share')).join(',')");
  };

  // 1. A quote of 3000 token units for ether at 1% slippage: the route is
  // the venue alone (a source of no share is not shown), and the venue may
  // not spend the tokens yet.
  Click(page, "#nav-swap");
  Type(page, "swap-from-token", token);
  Type(page, "swap-to-token", "");
  Type(page, "swap-amount", "3000");
  Type(page, "swap-slippage", "1");
  Click(page, "#swap-quote");
  ASSERT_EQ("needs approval", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')",
                                      "needs approval"))
      << Message(page) << " " << Eval(page, "document.getElementById('swap-summary').textContent");
  EXPECT_EQ("needed", swap("data-allowance"));
  EXPECT_EQ("3000000", swap("data-buy-amount"));
  EXPECT_EQ("zeroEx", swap("data-provider"));
  EXPECT_EQ("Talvex_Test_Venue:1", route());
  EXPECT_EQ("shown", Eval(page, "document.getElementById('swap-approve').hidden ? 'hidden' : 'shown'"));
  EXPECT_EQ("hidden", Eval(page, "document.getElementById('swap-send').hidden ? 'hidden' : 'shown'"));
  {
    base::AutoLock hold(proxy.lock);
    ASSERT_FALSE(proxy.seen.empty());
    std::map<std::string, std::string>& asked = proxy.seen.back();
    EXPECT_EQ("/swap/v1/quote", proxy.paths.back());
    EXPECT_EQ(address, base::ToLowerASCII(asked["takerAddress"]));
    EXPECT_EQ(token, base::ToLowerASCII(asked["sellToken"]));
    EXPECT_EQ("0xeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", asked["buyToken"]);
    EXPECT_EQ("3000", asked["sellAmount"]);
    EXPECT_EQ("0.010000", asked["slippagePercentage"]);
  }

  // 2. The user allows the spend: an approve of exactly the amount to the
  // venue, confirmed in the list and mined; the screen then offers the swap.
  Click(page, "#swap-approve");
  const std::string approve_hash = ConfirmLast(page);
  ASSERT_EQ(66u, approve_hash.size()) << Message(page);
  nlohmann::json approve_receipt = MainnetRpc("eth_getTransactionReceipt", {approve_hash});
  ASSERT_TRUE(approve_receipt.is_object()) << approve_receipt.dump();
  EXPECT_EQ("0x1", approve_receipt.value("status", ""));
  EXPECT_EQ(token, base::ToLowerASCII(approve_receipt.value("to", "")));
  nlohmann::json allowance = MainnetRpc(
      "eth_call", {{{"to", token},
                    {"data", "0xdd62ed3e" + std::string(24, '0') + address.substr(2) +
                                 std::string(24, '0') + router.substr(2)}},
                   "latest"});
  EXPECT_EQ(3000u, Quantity(allowance)) << allowance.dump();
  ASSERT_EQ("ready", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "ready"))
      << Message(page);
  EXPECT_EQ("enough", swap("data-allowance"));
  EXPECT_TRUE(PageOutlineShows(page, u"Talvex_Test_Venue"));
  DrawWindow(browser_, "wallet_page_swap.png");

  // 3. The swap: the proxy's transaction to the venue, confirmed and mined;
  // the tokens went to the venue and its ether came back.
  const uint64_t ether_before = Quantity(MainnetRpc("eth_getBalance", {address, "latest"}));
  Click(page, "#swap-send");
  const std::string swap_hash = ConfirmLast(page);
  ASSERT_EQ(66u, swap_hash.size()) << Message(page);
  // Sent once: the screen no longer offers the same swap.
  EXPECT_EQ("sent", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "sent"));
  EXPECT_EQ("hidden", Eval(page, "document.getElementById('swap-send').hidden ? 'hidden' : 'shown'"));
  nlohmann::json receipt = MainnetRpc("eth_getTransactionReceipt", {swap_hash});
  ASSERT_TRUE(receipt.is_object()) << receipt.dump();
  EXPECT_EQ("0x1", receipt.value("status", ""));
  EXPECT_EQ(router, base::ToLowerASCII(receipt.value("to", "")));
  const auto token_balance = [&](const std::string& owner) {
    return Quantity(MainnetRpc("eth_call", {{{"to", token},
                                             {"data", "0x70a08231" + std::string(24, '0') +
                                                          owner.substr(2)}},
                                            "latest"}));
  };
  EXPECT_EQ(2000u, token_balance(address));
  EXPECT_EQ(3000u, token_balance(router));
  const uint64_t fee = Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]);
  EXPECT_EQ(ether_before - fee + 3000000u,
            Quantity(MainnetRpc("eth_getBalance", {address, "latest"})));

  // 4. More than the venue holds: the proxy's refusal, in words, and no
  // swap is offered.
  Type(page, "swap-amount", "5000");
  Click(page, "#swap-quote");
  EXPECT_EQ("refused", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "refused"));
  const std::string refusal = Eval(page, "document.getElementById('swap-summary').textContent");
  EXPECT_NE(std::string::npos, refusal.find("nsufficient liquidity")) << refusal;
  EXPECT_EQ("hidden", Eval(page, "document.getElementById('swap-send').hidden ? 'hidden' : 'shown'"));
  talvex_wallet::SetSwapBaseUrlForTesting("");
  proxy_server.ShutdownAndWaitUntilComplete();
}

// The simulation in the panel, where a site's transaction waits for the
// user, against a loopback stand-in of the scanning proxy: with the feature
// on, a transaction on chain 1 shows the scan's advice, expected changes and
// warnings beside the approve button; a scan the proxy refuses says so and
// approving stays open; with the feature off nothing is scanned.
TEST_F(WalletPageEndToEndTest, ThePanelShowsTheSimulatedChangesBeforeApproval) {
  std::string evm_scan;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .AppendASCII("components/talvex_wallet/test/data/simulation/evm_scan.json"),
      &evm_scan));
  struct ScanProxy {
    std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("application/json");
      base::AutoLock hold(lock);
      requests.push_back(request);
      if (failing) {
        response->set_code(net::HTTP_BAD_REQUEST);
        response->set_content(R"({"error":"The scan was refused"})");
      } else {
        response->set_content(reply);
      }
      return response;
    }
    base::Lock lock;
    std::string reply;
    bool failing = false;
    std::vector<net::test_server::HttpRequest> requests;
  } proxy;
  // The committed reply names the changes of its own account; the proxy
  // answers for the wallet's.
  base::ReplaceSubstringsAfterOffset(&evm_scan, 0, "0xd8da6bf26964af9d7eed9e03e53415d37aa96045",
                                     kTokenHolder);
  proxy.reply = evm_scan;
  net::test_server::EmbeddedTestServer proxy_server;
  proxy_server.RegisterRequestHandler(
      base::BindRepeating(&ScanProxy::Serve, base::Unretained(&proxy)));
  ASSERT_TRUE(proxy_server.Start());
  auto scoped_features = std::make_unique<base::test::ScopedFeatureList>();
  scoped_features->InitAndEnableFeature(
      talvex_wallet::features::kZelkoWalletTransactionSimulationsFeature);
  talvex_wallet::SimulationService* simulation = GetSimulationServiceForContext(profile_.get());
  ASSERT_TRUE(simulation);
  const std::string base = proxy_server.base_url().spec();
  simulation->SetScanBaseUrlForTesting(base.substr(0, base.size() - 1));

  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  ASSERT_NO_FATAL_FAILURE(UseMainnetNode());
  base::test::TestFuture<bool> restored;
  GetKeyringServiceForContext(profile_.get())
      ->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  ASSERT_EQ(kTokenHolder, WalletAddress());
  Open(server_.GetURL("/"));
  // A site's send of `wei` to the recipient, waiting for the user.
  talvex_wallet::TxService* tx = GetTxServiceForContext(profile_.get());
  const auto site_sends = [&](const char* wei) {
    auto base_data = mojom::TxData::New();
    base_data->to = kRecipient;
    base_data->value = wei;
    auto data = mojom::TxData1559::New();
    data->base_data = std::move(base_data);
    data->chain_id = "0x1";
    mojom::AccountIdPtr from;
    for (const auto& account : GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) from = account->account_id.Clone();
    }
    base::test::TestFuture<bool, const std::string&, const std::string&> added;
    tx->AddUnapprovedTransaction(mojom::TxDataUnion::NewEthTxData1559(std::move(data)), "0x1",
                                 std::move(from), added.GetCallback());
    EXPECT_TRUE(added.Get<0>()) << added.Get<2>();
    return added.Get<1>();
  };
  const std::string first = site_sends("0x1092");  // 4242 wei
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button);
  PressButton(button);
  ASSERT_TRUE(PanelShows(ActiveTab()));
  content::WebContents* panel = PanelOf(ActiveTab())->contents();
  ASSERT_TRUE(panel);
  const std::string action =
      "(() => { const box = document.querySelector('#pending li.current .simulation');"
      " return box ? box.getAttribute('data-action') || (box.hidden ? 'hidden' : '') : 'none'; })()";
  const auto list = [&](const std::string& which, const std::string& attribute) {
    return Eval(panel, "[...document.querySelectorAll('#pending li.current .simulation ." + which +
                           " li')].map(li => li.getAttribute('" + attribute +
                           "') + ':' + li.textContent).join('|')");
  };
  const auto approve = [&](const std::string& id) {
    Click(panel, "#pending li.current button.approve");
    EXPECT_EQ(id, WaitFor(panel, "document.body.getAttribute('data-approved') || ''", id))
        << Message(panel);
    base::test::TestFuture<mojom::TransactionInfoPtr> info;
    tx->GetTransactionInfo(mojom::CoinType::kEth, "0x1", id, info.GetCallback());
    ASSERT_TRUE(info.Get());
    nlohmann::json receipt = MainnetRpc("eth_getTransactionReceipt", {info.Get()->tx_hash});
    ASSERT_TRUE(receipt.is_object()) << receipt.dump();
    EXPECT_EQ("0x1", receipt.value("status", ""));
  };

  // 1. The scan of the send: the proxy's advice, changes and warnings,
  // beside the approve button.
  ASSERT_EQ("warn", WaitFor(panel, action, "warn"))
      << Message(panel) << " " << Eval(panel, "document.querySelector('#pending li.current .simulation').textContent");
  EXPECT_EQ(first, Eval(panel, "document.querySelector('#pending li.current').getAttribute('data-id')"));
  const std::string changes = list("changes", "data-kind");
  EXPECT_NE(std::string::npos, changes.find("0:Receive 1530.81307 DAI")) << changes;
  EXPECT_EQ("1:You are allowing this website to withdraw funds from your account in the future|"
            "0:Flagged by an outside feed",
            list("warnings", "data-severity"));
  // The window draws the panel once its renderer outlined the scan.
  EXPECT_TRUE(PageOutlineShows(panel, u"Flagged by an outside feed"));
  DrawWindow(browser_, "wallet_panel_tx_simulation.png");
  {
    base::AutoLock hold(proxy.lock);
    ASSERT_EQ(1u, proxy.requests.size());
    const net::test_server::HttpRequest& scan = proxy.requests[0];
    EXPECT_EQ("/ethereum/v0/mainnet/scan/transactions", scan.GetURL().path());
    EXPECT_EQ(net::test_server::METHOD_POST, scan.method);
    const nlohmann::json body = nlohmann::json::parse(scan.content, nullptr, false);
    ASSERT_TRUE(body.is_object()) << scan.content;
    EXPECT_EQ(kTokenHolder, base::ToLowerASCII(body.value("userAccount", ""))) << scan.content;
    ASSERT_TRUE(body["txObjects"].is_array() && body["txObjects"].size() == 1u) << scan.content;
    EXPECT_EQ(kRecipient, base::ToLowerASCII(body["txObjects"][0].value("to", "")));
    EXPECT_EQ("0x1092", body["txObjects"][0].value("value", ""));
    proxy.failing = true;
  }
  // Approving after the scan sends as before.
  ASSERT_NO_FATAL_FAILURE(approve(first));

  // 2. The proxy refuses the next scan: its own words, and the send is
  // still approved.
  const std::string second = site_sends("0x10f7");
  ASSERT_EQ("failed", WaitFor(panel, action, "failed")) << Message(panel);
  EXPECT_EQ("The scan was refused",
            Eval(panel, "document.querySelector('#pending li.current .simulation .summary').textContent"));
  ASSERT_NO_FATAL_FAILURE(approve(second));

  // 3. With the feature off no scan is asked for and none is shown.
  scoped_features.reset();
  const std::string third = site_sends("0x115c");
  ASSERT_EQ(third, WaitFor(panel, "(() => { const li = document.querySelector('#pending li.current');"
                                  " return li ? li.getAttribute('data-id') : ''; })()",
                           third));
  EXPECT_EQ("hidden", Eval(panel, action));
  ASSERT_NO_FATAL_FAILURE(approve(third));
  {
    base::AutoLock hold(proxy.lock);
    EXPECT_EQ(2u, proxy.requests.size());
  }

  // 4. A site's Solana request on Solana's main network, scanned too: the
  // proxy's advice, the changes to the account and the warnings.
  scoped_features = std::make_unique<base::test::ScopedFeatureList>();
  scoped_features->InitAndEnableFeature(
      talvex_wallet::features::kZelkoWalletTransactionSimulationsFeature);
  std::string solana_scan;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .AppendASCII("components/talvex_wallet/test/data/simulation/solana_scan.json"),
      &solana_scan));
  {
    base::AutoLock hold(proxy.lock);
    proxy.reply = solana_scan;
    proxy.failing = false;
  }
  constexpr char kSolanaAccount[] = "8eekKfUAGSJbq3CdA2TmHb8tKuyzd5gtEas3MYAZXzrT";
  std::optional<talvex_wallet::SolanaInstruction> transfer = talvex_wallet::MakeSystemTransferInstruction(
      kSolanaAccount, "9xQeWvG816bUx9EPjHmaT23yvVM2ZWbrrpZb9PusVFin", 2000000000);
  ASSERT_TRUE(transfer);
  std::optional<talvex_wallet::SolanaMessage> message = talvex_wallet::SolanaMessage::BuildLegacy(
      "EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N", 0, kSolanaAccount, {*transfer});
  ASSERT_TRUE(message);
  auto sign = mojom::SignTransactionRequest::New();
  sign->origin_info = mojom::OriginInfo::New(url::Origin::Create(server_.GetURL("/")).Serialize(), "");
  sign->id = 77;
  sign->from_account_id = mojom::AccountId::New();
  sign->from_address = kSolanaAccount;
  sign->tx_data = mojom::TxDataUnion::NewSolanaTxData(message->ToSolanaTxData());
  sign->raw_message = mojom::ByteArrayStringUnion::NewStr("");
  sign->coin = mojom::CoinType::kSol;
  sign->chain_id = "0x65";
  base::test::TestFuture<bool, mojom::ByteArrayStringUnionPtr, const std::optional<std::string>&>
      signed_answer;
  GetZelkoWalletServiceForContext(profile_.get())
      ->AddSignTransactionRequest(std::move(sign), signed_answer.GetCallback());
  ASSERT_EQ("block", WaitFor(panel, action, "block")) << Message(panel);
  EXPECT_EQ("signTransaction", Eval(panel, "document.querySelector('#pending li.current').getAttribute('data-kind')"));
  const std::string solana_changes = list("changes", "data-kind");
  EXPECT_NE(std::string::npos, solana_changes.find(":Send 2 SOL")) << solana_changes;
  EXPECT_NE(std::string::npos, solana_changes.find(":Receive 5 USDC")) << solana_changes;
  EXPECT_NE(std::string::npos, list("warnings", "data-severity").find("0:This transaction transfers more SOL than you hold"));
  EXPECT_NE(std::string::npos,
            Eval(panel, "document.querySelector('#pending li.current .simulation .summary').textContent")
                .find("Error processing instruction 0"));
  // Drawn once the window has the panel's outline of the scan.
  EXPECT_TRUE(PageOutlineShows(panel, u"Send 2 SOL"));
  DrawWindow(browser_, "wallet_panel_solana_simulation.png");
  {
    base::AutoLock hold(proxy.lock);
    ASSERT_EQ(3u, proxy.requests.size());
    EXPECT_EQ("/solana/v0/mainnet/scan/transactions", proxy.requests.back().GetURL().path());
    const nlohmann::json body = nlohmann::json::parse(proxy.requests.back().content, nullptr, false);
    ASSERT_TRUE(body.is_object()) << proxy.requests.back().content;
    EXPECT_EQ(kSolanaAccount, body.value("userAccount", ""));
    ASSERT_TRUE(body["transactions"].is_array() && body["transactions"].size() == 1u);
  }
  // The user's refusal answers the site.
  Click(panel, "#pending li.current button.reject");
  EXPECT_FALSE(signed_answer.Get<0>());
  views::Widget::SetColorMixerHook(nullptr);
  proxy_server.ShutdownAndWaitUntilComplete();
}

// The blockchain registry's lists on the page, from the wallet data files
// the registry read: the network's tokens with their market-data ids, what
// the on-ramps sell (with Ramp's link where Ramp sells it) and the off-ramp
// buys, the currencies, the networks to add and the network's top dapps.
TEST_F(WalletPageEndToEndTest, ThePageShowsTheRegistrysListsForItsNetwork) {
  auto* registry = talvex_wallet::BlockchainRegistry::GetInstance();
  base::RunLoop parsed;
  registry->ParseLists(base::FilePath(base::test::SourceRoot())
                           .AppendASCII("components/talvex_wallet/test/data/wallet_data_component"),
                       parsed.QuitClosure());
  parsed.Run();
  ASSERT_NO_FATAL_FAILURE(UseMainnetNode());
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  EXPECT_EQ("0x1", WaitFor(page, "document.getElementById('registry').getAttribute('data-chain-id') || ''",
                           "0x1"));
  const auto list = [&](const std::string& id, const std::string& attribute) {
    return Eval(page, "[...document.querySelectorAll('#" + id + " li')].map(li =>"
                          " li.getAttribute('" + attribute + "')).join(',')");
  };
  EXPECT_EQ("USDC", list("registry-tokens", "data-symbol"));
  EXPECT_EQ("0xA0b86991c6218b36c1d19D4a2e9Eb0cE3606eB48", list("registry-tokens", "data-address"));
  EXPECT_EQ("none", list("registry-tokens", "data-coingecko-id"));
  // Ramp and Coinbase Pay both sell ether here: listed once, with Ramp's
  // link to the wallet's account.
  EXPECT_EQ("ETH", list("registry-buy", "data-symbol"));
  const std::string buy_links = list("registry-buy", "data-url");
  EXPECT_EQ(0u, buy_links.find("https://app.ramp.network")) << buy_links;
  EXPECT_NE(std::string::npos, base::ToLowerASCII(buy_links).find(WalletAddress())) << buy_links;
  EXPECT_EQ("ETH", list("registry-sell", "data-symbol"));
  EXPECT_EQ(0u, list("registry-sell", "data-url").find("https://app.ramp.network"));
  EXPECT_EQ("USD,EUR", list("registry-currencies", "data-code"));
  EXPECT_EQ("0x89,0x4e454152", list("registry-networks", "data-chain-id"));
  EXPECT_EQ("Uniswap,Aave", list("registry-dapps", "data-name"));
  Click(page, "#nav-registry");
  EXPECT_TRUE(PageOutlineShows(page, u"Uniswap"));
  DrawWindow(browser_, "wallet_page_registry.png");
  // The watch field finds a listed token by its symbol, or by its address,
  // and the token joins the user's list for the network.
  Click(page, "#nav-portfolio");
  for (const char* typed : {"usdc", "0xA0b86991c6218b36c1d19D4a2e9Eb0cE3606eB48"}) {
    Eval(page, "document.getElementById('watch').removeAttribute('data-found'); 'cleared'");
    Type(page, "watch-token", typed);
    Click(page, "#watch");
    EXPECT_EQ("registry", WaitFor(page, "document.getElementById('watch').getAttribute('data-found') || ''",
                                  "registry"))
        << typed << ": " << Message(page);
  }
  EXPECT_EQ("1", WaitFor(page, "String(document.querySelectorAll('#accounts li[data-token="
                               "\"0xa0b86991c6218b36c1d19d4a2e9eb0ce3606eb48\"]').length)",
                         "1"))
      << Message(page);
  // Swaps are offered on this network.
  EXPECT_EQ("true", WaitFor(page, "document.getElementById('swap').getAttribute('data-supported') || ''", "true"));
  registry->UpdateParsedLists(talvex_wallet::ParsedLists());
}

// The settings screen over the wallet hub: the wallet that serves pages'
// providers, the currencies, the discovery and private-window switches and
// the simulation opt-in are the hub's settings (a change made elsewhere
// shows too); the tokens of the user's list are hidden, marked as spam and
// removed on their rows; swaps are not offered on a network the swap
// service does not serve; and the reset, asked twice, forgets the wallet.
TEST_F(WalletPageEndToEndTest, TheSettingsScreenKeepsTheHubsSettingsAndResetsTheWallet) {
  UseNode();
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  PrefService* prefs = profile_->GetPrefs();
  Click(page, "#nav-settings");
  const auto setting = [](const std::string& name) {
    return "document.getElementById('settings').getAttribute('data-" + name + "') || ''";
  };
  EXPECT_EQ("4", WaitFor(page, setting("eth-wallet"), "4"))
      << Message(page) << " " << Eval(page, setting("error"));
  EXPECT_EQ("3", Eval(page, setting("sol-wallet")));
  EXPECT_EQ("USD", Eval(page, setting("currency")));
  EXPECT_EQ("BTC", Eval(page, setting("cryptocurrency")));
  EXPECT_EQ("1", Eval(page, setting("simulation-opt-in")));
  EXPECT_EQ("false", Eval(page, setting("private")));
  EXPECT_EQ("0", Eval(page, setting("sites")));
  EXPECT_NE(std::string::npos,
            Eval(page, "document.getElementById('discovery-chains').textContent").find("0x1"));

  // 1. What the user picks is stored in the profile...
  const auto choose = [&](const char* id, const char* value) {
    Eval(page, std::string("(() => { const select = document.getElementById('") + id +
                   "'); select.value = '" + value +
                   "'; select.dispatchEvent(new Event('change')); return 'chosen'; })()");
  };
  choose("default-sol-wallet", "1");
  EXPECT_EQ("1", WaitFor(page, setting("sol-wallet"), "1"));
  EXPECT_EQ(1, prefs->GetInteger("zelko.wallet.default_solana_wallet"));
  choose("simulation-opt-in", "2");
  EXPECT_EQ("2", WaitFor(page, setting("simulation-opt-in"), "2"));
  EXPECT_EQ(2, prefs->GetInteger("zelko.wallet.transaction_simulation_opt_in_status"));
  const std::pair<const char*, const char*> switches[] = {
      {"nft-discovery", "zelko.wallet.nft_discovery_enabled"},
      {"private-windows", "zelko.wallet.private_windows_enabled"}};
  for (const auto& entry : switches) {
    const char* const box = entry.first;
    const char* const pref = entry.second;
    const bool before = prefs->GetBoolean(pref);
    Eval(page, std::string("(() => { const box = document.getElementById('") + box + "'); box.checked = " +
                   (before ? "false" : "true") +
                   "; box.dispatchEvent(new Event('change')); return 'switched'; })()");
    EXPECT_TRUE(base::test::RunUntil([&] { return prefs->GetBoolean(pref) != before; })) << box;
    EXPECT_EQ(before ? "false" : "true", WaitFor(page, setting(box), before ? "false" : "true"))
        << box;
  }
  // ...and a change made elsewhere (the settings page) shows on the screen.
  prefs->SetInteger("zelko.wallet.default_wallet2", 3);
  EXPECT_EQ("3", WaitFor(page, setting("eth-wallet"), "3"));
  EXPECT_EQ("3", Eval(page, "document.getElementById('default-eth-wallet').value"));
  prefs->SetString("zelko.wallet.default_base_cryptocurrency", "SOL");
  EXPECT_EQ("SOL", WaitFor(page, setting("cryptocurrency"), "SOL"));
  choose("default-eth-wallet", "4");
  EXPECT_TRUE(base::test::RunUntil([&] { return prefs->GetInteger("zelko.wallet.default_wallet2") == 4; }));

  // 2. Asset discovery, asked from the screen, starts and ends (no network
  // it searches answers here, so it finds nothing).
  Click(page, "#discover-assets");
  EXPECT_EQ("done 0", WaitFor(page, setting("discovery"), "done 0")) << Message(page);
  EXPECT_TRUE(PageOutlineShows(page, u"Show values in these currencies"));
  DrawWindow(browser_, "wallet_page_settings.png");

  // 3. A token the user watches joins the list; its row hides it, shows it
  // again, marks it as spam (which hides it) and back, and removes it.
  const std::string address = WalletAddress();
  const std::string transfer_in = "0xa9059cbb" + std::string(24, '0') + address.substr(2) +
                                  Hex64(5000);
  ASSERT_TRUE(Rpc("eth_sendTransaction",
                  {{{"from", kTokenHolder}, {"to", Token()}, {"data", transfer_in}}})
                  .is_string());
  Click(page, "#nav-portfolio");
  Type(page, "watch-token", Token());
  Click(page, "#watch");
  const std::string row = "#accounts li[data-token=\"" + Token() + "\"]";
  const auto row_attribute = [&](const std::string& name) {
    return "(() => { const li = document.querySelector('" + row + "');"
           " return li ? li.getAttribute('" + name + "') : 'none'; })()";
  };
  EXPECT_EQ("5000", WaitFor(page, row_attribute("data-balance"), "5000")) << Message(page);
  EXPECT_EQ("contract", Eval(page, "document.getElementById('watch').getAttribute('data-found')"));
  Click(page, row + " button.visibility");
  EXPECT_EQ("hidden", WaitFor(page, row_attribute("data-balance"), "hidden")) << Message(page);
  EXPECT_EQ("false", Eval(page, row_attribute("data-visible")));
  Click(page, row + " button.visibility");
  EXPECT_EQ("5000", WaitFor(page, row_attribute("data-balance"), "5000")) << Message(page);
  Click(page, row + " button.spam");
  EXPECT_EQ("true", WaitFor(page, row_attribute("data-spam"), "true")) << Message(page);
  EXPECT_EQ("hidden", Eval(page, row_attribute("data-balance")));
  Click(page, row + " button.spam");
  EXPECT_EQ("false", WaitFor(page, row_attribute("data-spam"), "false")) << Message(page);
  EXPECT_EQ("5000", WaitFor(page, row_attribute("data-balance"), "5000"));
  Click(page, row + " button.remove");
  EXPECT_EQ("none", WaitFor(page, row_attribute("data-balance"), "none")) << Message(page);
  // A symbol none of the network's lists knows adds nothing.
  Type(page, "watch-token", "NOPE");
  Click(page, "#watch");
  EXPECT_EQ("No such token", WaitFor(page, "document.getElementById('message').textContent", "No such token"));
  EXPECT_EQ("none", Eval(page, "document.getElementById('watch').getAttribute('data-found')"));

  // 4. The node's network is no network the swap service serves: the swap
  // screen says so and asks for no quote.
  Click(page, "#nav-swap");
  EXPECT_EQ("false", WaitFor(page, "document.getElementById('swap').getAttribute('data-supported') || ''", "false"));
  Type(page, "swap-amount", "1");
  Click(page, "#swap-quote");
  EXPECT_EQ("unsupported", WaitFor(page, "document.getElementById('swap').getAttribute('data-state') || ''", "unsupported"));

  // 5. The reset asks once more before it forgets the wallet.
  Click(page, "#nav-settings");
  Click(page, "#reset-wallet");
  EXPECT_EQ("asked", Eval(page, "document.getElementById('reset-wallet').getAttribute('data-confirm')"));
  EXPECT_TRUE(GetKeyringServiceForContext(profile_.get())->IsWalletCreatedSync());
  Click(page, "#reset-wallet");
  EXPECT_EQ("onboarding", WaitFor(page, "document.body.getAttribute('data-state')", "onboarding"))
      << Message(page);
  EXPECT_FALSE(GetKeyringServiceForContext(profile_.get())->IsWalletCreatedSync());
}

// Hardware signing from the details screen: the user adds an account whose
// key only the device holds (a test signer with anvil's first key), sends
// from it, and the screen hands the device the unsigned message with the
// nonce fixed; the device's v, r and s go back and the node mines the
// transaction from that account. A signature by another key is refused
// before anything is sent.
TEST_F(WalletPageEndToEndTest, TheDetailsScreenSendsATransactionTheDeviceSigned) {
  constexpr char kHolderKey[] = "0xac0974bec39a17e36ba4a6b4d238ff944bacb478cbed5efcae784d7bf4f2ff80";
  constexpr char kOtherKey[] = "0x59c6995e998f97a5a0044966f0945389dc9e86dae88c7a8412f4603b6b78690d";
  UseNode();
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  Type(page, "hardware-address", kTokenHolder);
  Type(page, "hardware-name", "Device");
  Click(page, "#hardware-add");
  ASSERT_TRUE(base::test::RunUntil([&] {
    for (const auto& account : GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
      if (base::ToLowerASCII(account->address) == kTokenHolder && account->hardware) return true;
    }
    return false;
  })) << Message(page);
  // The page lists the account once it has read it.
  ASSERT_EQ(kTokenHolder, WaitFor(page, "(() => { for (const li of document.getElementById('accounts').children)"
                                        " if (li.getAttribute('data-address') === '" + std::string(kTokenHolder) +
                                        "') return li.getAttribute('data-address'); return 'none'; })()",
                                  kTokenHolder));
  const std::string hardware = "document.getElementById('tx-hardware')";
  for (const char* key : {kOtherKey, kHolderKey}) {
    const bool own = key == std::string(kHolderKey);
    SCOPED_TRACE(own ? "the device's key" : "another key");
    const int sent_before = Quantity(Rpc("eth_getTransactionCount", {kTokenHolder, "latest"}));
    Type(page, "send-coin", "eth");
    Type(page, "send-from", kTokenHolder);
    Type(page, "send-to", kRecipient);
    Type(page, "send-amount", own ? "5151" : "5150");
    Type(page, "send-token", "");
    Click(page, "#send");
    ASSERT_EQ("unapproved", WaitFor(page, "(() => { const list = document.getElementById('transactions').children;"
                                          " return list.length ? list[list.length - 1].getAttribute('data-status') : 'none'; })()",
                                    "unapproved"));
    // No confirm button: only the device can sign.
    EXPECT_EQ("0", Eval(page, "String(document.querySelectorAll('#transactions li:last-child button.confirm').length)"));
    Click(page, "#transactions li:last-child button.details");
    const std::string id = LastTransaction(page, "data-id");
    ASSERT_EQ(id, WaitFor(page, hardware + ".getAttribute('data-id') || ''", id)) << Message(page);
    EXPECT_EQ("shown", Eval(page, hardware + ".hidden ? 'hidden' : 'shown'"));
    EXPECT_EQ(base::StringPrintf("0x%x", sent_before), Eval(page, hardware + ".getAttribute('data-nonce')"));
    EXPECT_EQ("", Eval(page, "document.getElementById('hardware-r').value"));
    const std::string message = Eval(page, hardware + ".getAttribute('data-message')");
    ASSERT_EQ(0u, message.find("0x02")) << message;  // an EIP-1559 payload
    if (own) DrawWindow(browser_, "wallet_page_hardware_signing.png");
    nlohmann::json signature = RunNodeReference(
        "chain_fixture.mjs", {{"action", "query"}, {"rpc", node_->url().spec()}, {"chainId", kChainId},
                              {"calls", {{{"kind", "sign"}, {"key", key}, {"message", message}}}}});
    ASSERT_TRUE(signature.is_array() && signature[0]["value"].is_object()) << signature.dump();
    Type(page, "hardware-v", signature[0]["value"]["v"]);
    Type(page, "hardware-r", signature[0]["value"]["r"]);
    Type(page, "hardware-s", signature[0]["value"]["s"]);
    Click(page, "#hardware-sign");
    if (!own) {
      EXPECT_EQ("error", WaitFor(page, "(() => { const list = document.getElementById('transactions').children;"
                                       " return list[list.length - 1].getAttribute('data-status'); })()",
                                 "error"));
      EXPECT_EQ(0u, Message(page).find("not approved: ")) << Message(page);
      EXPECT_EQ(sent_before, Quantity(Rpc("eth_getTransactionCount", {kTokenHolder, "latest"})));
      continue;
    }
    ASSERT_TRUE(base::test::RunUntil([&] {
      const std::string status = LastTransaction(page, "data-status");
      return status == "submitted" || status == "confirmed";
    }, base::Seconds(30))) << Message(page);
    nlohmann::json mined = Rpc("eth_getTransactionByHash", {LastTransaction(page, "data-hash")});
    ASSERT_TRUE(mined.is_object()) << mined.dump();
    EXPECT_EQ(kTokenHolder, base::ToLowerASCII(mined.value("from", "")));
    EXPECT_EQ(static_cast<uint64_t>(sent_before), Quantity(mined["nonce"]));
    EXPECT_EQ(5151u, Quantity(mined["value"]));
  }
}

// The NFTs' pinning state on the page, as the pin service reports it to
// the page's observer: the user shows an NFT of the node's contract, asks
// to pin it, and sees the attempt fail with the service's reason (its
// metadata cannot be read from where the token points); a state the
// service sets without the page asking (automatic pinning queuing the
// token) shows too.
TEST_F(WalletPageEndToEndTest, TheNftsScreenShowsEachPinStateThePinServiceReports) {
  UseNode();
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  const std::string nft = base::ToLowerASCII(fixture_->value("erc721", std::string()));
  EXPECT_EQ("false", WaitFor(page, "document.getElementById('pin-node').getAttribute('data-running') || ''",
                             "false"));
  Click(page, "#nav-nfts");
  Type(page, "nft-contract", nft);
  Type(page, "nft-token-id", "7");
  Click(page, "#nft-add");
  const std::string pin_state = "(() => { const li = document.querySelector('#nft-list li');"
                                " return li ? li.getAttribute('data-pin') : 'none'; })()";
  ASSERT_EQ("not pinned", WaitFor(page, pin_state, "not pinned")) << Message(page);
  EXPECT_EQ("true", Eval(page, "document.querySelector('#nft-list li').getAttribute('data-supported')"));

  // 1. A pin the service cannot make: it reports the failure, with why.
  Click(page, "#nft-list li button.pin");
  EXPECT_EQ("pinning failed", WaitFor(page, pin_state, "pinning failed")) << Message(page);
  const std::string shown = Eval(page, "document.querySelector('#nft-list li .pin-state').textContent");
  EXPECT_NE(std::string::npos, shown.find("(")) << shown;

  // 2. The service queues the token on its own: the page hears it.
  auto token = mojom::BlockchainToken::New();
  token->contract_address = nft;
  token->is_erc721 = true;
  token->is_nft = true;
  token->token_id = "0x7";
  token->chain_id = kChainIdHex;
  token->coin = mojom::CoinType::kEth;
  talvex_wallet::WalletPinService* pins = GetWalletPinServiceForContext(profile_.get());
  ASSERT_TRUE(pins);
  pins->MarkPendingPin(token, std::nullopt);
  EXPECT_EQ("pinning pending", WaitFor(page, pin_state, "pinning pending"));
  EXPECT_TRUE(PageOutlineShows(page, u"pinning pending"));
  DrawWindow(browser_, "wallet_page_nft_pins.png");

  // 3. A contract that owns no such token (the ERC-20 one) adds nothing.
  Type(page, "nft-contract", Token());
  Type(page, "nft-token-id", "1");
  Click(page, "#nft-add");
  EXPECT_TRUE(base::test::RunUntil([&] { return Message(page).find("no such NFT") == 0; }))
      << Message(page);
  EXPECT_EQ("1", Eval(page, "String(document.querySelectorAll('#nft-list li').length)"));

  // 4. An NFT whose document is on IPFS is shown at its address on the
  // user's NFT gateway, which the user changes on the screen.
  constexpr char kCid[] = "bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";
  nlohmann::json minted = RunNodeReference(
      "chain_fixture.mjs",
      {{"action", "query"}, {"rpc", node_->url().spec()}, {"chainId", kChainId},
       {"calls", {{{"kind", "mint_nft"}, {"contract", nft}, {"token_id", 9},
                   {"uri", std::string("ipfs://") + kCid + "/9.json"}}}}});
  ASSERT_TRUE(minted.is_array() && minted[0].value("value", false)) << minted.dump();
  Type(page, "nft-gateway", "http://127.0.0.1:9/");
  Click(page, "#nft-gateway-set");
  EXPECT_EQ("gateway set", WaitFor(page, "document.getElementById('message').textContent", "gateway set"));
  EXPECT_EQ("http://127.0.0.1:9/", profile_->GetPrefs()->GetString("zelko.ipfs.public_nft_gateway_address"));
  Type(page, "nft-contract", nft);
  Type(page, "nft-token-id", "9");
  Click(page, "#nft-add");
  const std::string on_gateway = "(() => { const li = [...document.querySelectorAll('#nft-list li')]"
                                 ".find(li => li.getAttribute('data-key').endsWith(' 0x9'));"
                                 " return li ? li.getAttribute('data-gateway-url') : 'none'; })()";
  const std::string shown_at = WaitFor(page, on_gateway, "http://127.0.0.1:9/ipfs/" + std::string(kCid) + "/9.json");
  EXPECT_EQ(0u, shown_at.find("http://127.0.0.1:9/")) << shown_at;
  EXPECT_NE(std::string::npos, shown_at.find(kCid)) << shown_at;
  // An NFT whose document sits on a public gateway is the same IPFS
  // document: shown on the user's NFT gateway and on the general gateway,
  // which the user sets on the settings screen.
  minted = RunNodeReference(
      "chain_fixture.mjs",
      {{"action", "query"}, {"rpc", node_->url().spec()}, {"chainId", kChainId},
       {"calls", {{{"kind", "mint_nft"}, {"contract", nft}, {"token_id", 10},
                   {"uri", std::string("https://ipfs.io/ipfs/") + kCid + "/10.json"}}}}});
  ASSERT_TRUE(minted.is_array() && minted[0].value("value", false)) << minted.dump();
  Click(page, "#nav-settings");
  Type(page, "ipfs-gateway", "http://127.0.0.1:8/");
  Click(page, "#ipfs-gateway-set");
  // The service answers a loopback gateway by the name its subdomain
  // addresses need.
  EXPECT_EQ("http://localhost:8/",
            WaitFor(page, "document.getElementById('settings').getAttribute('data-gateway')", "http://localhost:8/"));
  EXPECT_EQ("http://127.0.0.1:8/", profile_->GetPrefs()->GetString(ipfs::kIpfsPublicGatewayPref));
  Click(page, "#nav-nfts");
  Type(page, "nft-contract", nft);
  Type(page, "nft-token-id", "10");
  Click(page, "#nft-add");
  auto of_ten = [](const char* attribute) {
    return std::string("(() => { const li = [...document.querySelectorAll('#nft-list li')]"
                       ".find(li => li.getAttribute('data-key').endsWith(' 0xa'));"
                       " return li ? li.getAttribute('") + attribute + "') : 'none'; })()";
  };
  EXPECT_EQ(std::string("ipfs://") + kCid + "/10.json",
            WaitFor(page, of_ten("data-ipfs-url"), std::string("ipfs://") + kCid + "/10.json"))
      << Message(page);
  EXPECT_EQ(std::string("http://127.0.0.1:9/ipfs/") + kCid + "/10.json", Eval(page, of_ten("data-gateway-url")));
  EXPECT_EQ(std::string("http://localhost:8/ipfs/") + kCid + "/10.json", Eval(page, of_ten("data-public-url")));
  // A text that is no address leaves either gateway as it was.
  Click(page, "#nav-settings");
  Type(page, "ipfs-gateway", "not a gateway");
  Click(page, "#ipfs-gateway-set");
  EXPECT_EQ("not a gateway address",
            WaitFor(page, "document.getElementById('message').textContent", "not a gateway address"));
  EXPECT_EQ("http://127.0.0.1:8/", profile_->GetPrefs()->GetString(ipfs::kIpfsPublicGatewayPref));
  Eval(page, "document.getElementById('message').textContent = ''; 'cleared'");
  Click(page, "#nav-nfts");
  Type(page, "nft-gateway", "not a gateway");
  Click(page, "#nft-gateway-set");
  EXPECT_EQ("not a gateway address",
            WaitFor(page, "document.getElementById('message').textContent", "not a gateway address"));
  EXPECT_EQ("http://127.0.0.1:9/", profile_->GetPrefs()->GetString("zelko.ipfs.public_nft_gateway_address"));

  // 5. Automatic pinning: the user's switch sets it, and a change made
  // elsewhere (the settings) shows on the screen.
  Eval(page, "const box = document.getElementById('auto-pin'); box.checked = true;"
             " box.dispatchEvent(new Event('change')); 'switched'");
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return profile_->GetPrefs()->GetBoolean(talvex_wallet::kAutoPinEnabledPref); }));
  profile_->GetPrefs()->SetBoolean(talvex_wallet::kAutoPinEnabledPref, false);
  EXPECT_EQ("false", WaitFor(page, "document.getElementById('nfts').getAttribute('data-auto-pin')", "false"));
  EXPECT_EQ("false", Eval(page, "String(document.getElementById('auto-pin').checked)"));
}

// The NFTs the NFT indexing service marks as spam, from a loopback
// stand-in of its proxy on Ethereum's main network: nothing is asked while
// NFT discovery is off; with it on, the spam NFTs of the wallet's account
// come a page at a time (the service's cursor asks for the next page).
TEST_F(WalletPageEndToEndTest, TheNftsScreenListsTheSpamNftsOfTheIndexingService) {
  struct Indexer {
    std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("application/json");
      base::AutoLock hold(lock);
      requests.push_back(request.relative_url);
      const auto nft = [](const char* contract, const char* id, int spam_score) {
        return base::StringPrintf(
            R"({"chain":"ethereum","contract_address":"%s","name":"Junk %s","image_url":"",)"
            R"("contract":{"type":"ERC721","symbol":"JNK"},"collection":{"spam_score":%d},)"
            R"("token_id":"%s"})",
            contract, id, spam_score, id);
      };
      const bool second = request.relative_url.find("cursor=page2") != std::string::npos;
      response->set_content(
          second ? R"({"next_cursor":null,"nfts":[)" +
                       nft("0x6B175474E89094C44Da98b954EedeAC495271d0F", "4", 100) + "]}"
                 : R"({"next_cursor":"page2","nfts":[)" +
                       nft("0x06012c8cf97BEaD5deAe237070F9587f8E7A266d", "1", 100) + "," +
                       nft("0x06012c8cf97BEaD5deAe237070F9587f8E7A266d", "2", 0) + "]}");
      return response;
    }
    base::Lock lock;
    std::vector<std::string> requests;
  } indexer;
  net::test_server::EmbeddedTestServer indexer_server;
  indexer_server.RegisterRequestHandler(
      base::BindRepeating(&Indexer::Serve, base::Unretained(&indexer)));
  ASSERT_TRUE(indexer_server.Start());
  ASSERT_NO_FATAL_FAILURE(UseMainnetNode());
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  talvex_wallet::ZelkoWalletService* hub = GetZelkoWalletServiceForContext(profile_.get());
  ASSERT_TRUE(hub && hub->simple_hash_client());
  hub->simple_hash_client()->SetBaseUrlForTesting(indexer_server.GetURL("/"));
  Click(page, "#nav-nfts");
  const std::string shown = "document.getElementById('nfts').getAttribute('data-spam') || ''";

  // 1. Discovery off: the page asks, the service is not asked.
  Click(page, "#spam-nfts-show");
  EXPECT_EQ("0", WaitFor(page, shown, "0")) << Message(page);
  {
    base::AutoLock hold(indexer.lock);
    EXPECT_TRUE(indexer.requests.empty());
  }

  // 2. Discovery on: the spam NFTs, a page at a time.
  profile_->GetPrefs()->SetBoolean(talvex_wallet::kNftDiscoveryEnabled, true);
  Eval(page, "document.getElementById('nfts').removeAttribute('data-spam'); 'cleared'");
  Click(page, "#spam-nfts-show");
  EXPECT_EQ("1", WaitFor(page, shown, "1")) << Message(page);
  EXPECT_EQ("false", Eval(page, "String(document.getElementById('spam-nfts-more').hidden)"));
  Click(page, "#spam-nfts-more");
  EXPECT_EQ("2", WaitFor(page, shown, "2")) << Message(page);
  EXPECT_EQ("true", Eval(page, "String(document.getElementById('spam-nfts-more').hidden)"));
  const std::string keys =
      Eval(page, "[...document.querySelectorAll('#spam-nfts li')].map(li => li.getAttribute('data-key')).join(',')");
  EXPECT_EQ(0u, keys.find("0x1 0x06012c8cf97bead5deae237070f9587f8e7a266d ")) << keys;
  EXPECT_NE(std::string::npos, keys.find(",0x1 0x6b175474e89094c44da98b954eedeac495271d0f ")) << keys;
  EXPECT_TRUE(PageOutlineShows(page, u"Junk 4"));
  DrawWindow(browser_, "wallet_page_spam_nfts.png");
  {
    // The switch also starts the wallet's own NFT discovery, which asks
    // the same service: the page's two asks are among the requests.
    base::AutoLock hold(indexer.lock);
    const std::string first =
        "/api/v0/nfts/owners?chains=ethereum&wallet_addresses=" + WalletAddress();
    int pages = 0;
    for (const std::string& sent : indexer.requests) {
      EXPECT_EQ(0u, sent.find("/api/v0/nfts/owners?")) << sent;
      if (base::ToLowerASCII(sent).find(first) == 0) ++pages;
    }
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(std::any_of(indexer.requests.begin(), indexer.requests.end(), [&](const std::string& sent) {
      return base::ToLowerASCII(sent).find(first) == 0 && sent.find("&cursor=page2") != std::string::npos;
    }));
  }
  // Every asset of every network is counted on the settings screen.
  Click(page, "#nav-settings");
  const std::string assets = "document.getElementById('settings').getAttribute('data-assets') || ''";
  EXPECT_TRUE(base::test::RunUntil([&] { return !Eval(page, assets).empty(); }));
  EXPECT_NE("0", Eval(page, assets));
  indexer_server.ShutdownAndWaitUntilComplete();
}

// A swap across networks on the same screen: a LiFi route (ether on chain 1
// to another network) from a loopback stand-in of the LiFi proxy, shown step
// by step; ether needs no allowance, and the route's step transaction the
// proxy builds (a deposit into the node's bridge contract) is sent through
// the transaction service and mined.
TEST_F(WalletPageEndToEndTest, TheSwapScreenSendsALiFiRouteAcrossNetworks) {
  ASSERT_NO_FATAL_FAILURE(UseMainnetNode());
  const std::string router = MainnetFixture("swap_router");
  std::string routes;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                         .AppendASCII("components/talvex_wallet/test/data/swap/lifi_routes.json"),
                                     &routes));
  // The committed route goes to Solana; this one to Polygon (137), paid
  // into the node's contract.
  base::ReplaceSubstringsAfterOffset(&routes, 0, "1151111081099710", "137");
  base::ReplaceSubstringsAfterOffset(&routes, 0, "So11111111111111111111111111111111111111112",
                                     "0x0000000000000000000000000000000000001010");
  base::ReplaceSubstringsAfterOffset(&routes, 0, "0x1231DEB6f5749EF6cE6943a275A1D3E7486F4EaE", router);
  struct LiFiProxy {
    std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("application/json");
      base::AutoLock hold(lock);
      bodies[request.GetURL().path()] = request.content;
      if (request.GetURL().path() == "/v1/advanced/routes") {
        response->set_content(routes);
      } else if (request.GetURL().path() == "/v1/advanced/stepTransaction") {
        const nlohmann::json step = nlohmann::json::parse(request.content, nullptr, false);
        const std::string from = step.is_object() && step["action"].is_object()
                                     ? step["action"].value("fromAddress", "")
                                     : "";
        response->set_content(nlohmann::json({{"transactionRequest",
                                               {{"data", talvex_wallet::KeccakHash("deposit(uint256)").substr(0, 10) + Hex64(137)},
                                                {"from", from}, {"to", router}, {"chainId", 1},
                                                {"value", "0xf4240"}, {"gasPrice", "0x3b9aca00"},
                                                {"gasLimit", "0x30d40"}}}})
                                  .dump());
      } else {
        response->set_code(net::HTTP_NOT_FOUND);
      }
      return response;
    }
    std::string routes;
    std::string router;
    base::Lock lock;
    std::map<std::string, std::string> bodies;
  } proxy;
  proxy.routes = routes;
  proxy.router = router;
  net::test_server::EmbeddedTestServer proxy_server;
  proxy_server.RegisterRequestHandler(base::BindRepeating(&LiFiProxy::Serve, base::Unretained(&proxy)));
  ASSERT_TRUE(proxy_server.Start());
  talvex_wallet::SetSwapBaseUrlForTesting(proxy_server.base_url().spec());

  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  const std::string address = WalletAddress();
  MainnetRpc("anvil_setBalance", {address, "0x8ac7230489e80000"});
  Click(page, "#nav-swap");
  Type(page, "swap-from-token", "");
  Type(page, "swap-to-token", "");
  Type(page, "swap-to-chain", "0x89");
  Type(page, "swap-amount", "1000000");
  Type(page, "swap-slippage", "0.5");
  Click(page, "#swap-quote");
  ASSERT_EQ("ready", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "ready"))
      << Message(page) << " " << Eval(page, "document.getElementById('swap-summary').textContent");
  EXPECT_EQ("lifi", Eval(page, "document.getElementById('swap').getAttribute('data-provider')"));
  EXPECT_EQ("none needed", Eval(page, "document.getElementById('swap').getAttribute('data-allowance')"));
  EXPECT_EQ("2500", Eval(page, "document.getElementById('swap').getAttribute('data-buy-amount')"));
  EXPECT_EQ("Allbridge:lifi", Eval(page, "[...document.querySelectorAll('#swap-route li')].map(li =>"
                                      " li.getAttribute('data-source') + ':' + li.getAttribute('data-share')).join(',')"));
  {
    base::AutoLock hold(proxy.lock);
    const nlohmann::json asked = nlohmann::json::parse(proxy.bodies["/v1/advanced/routes"], nullptr, false);
    ASSERT_TRUE(asked.is_object()) << proxy.bodies["/v1/advanced/routes"];
    EXPECT_EQ(address, base::ToLowerASCII(asked.value("fromAddress", "")));
    EXPECT_EQ(address, base::ToLowerASCII(asked.value("toAddress", "")));
    EXPECT_EQ("1000000", asked.value("fromAmount", ""));
    EXPECT_EQ("1", asked.value("fromChainId", "")) << asked.dump();
    EXPECT_EQ("137", asked.value("toChainId", "")) << asked.dump();
  }

  Click(page, "#swap-send");
  const std::string hash = ConfirmLast(page);
  ASSERT_EQ(66u, hash.size()) << Message(page);
  nlohmann::json receipt = MainnetRpc("eth_getTransactionReceipt", {hash});
  ASSERT_TRUE(receipt.is_object()) << receipt.dump();
  EXPECT_EQ("0x1", receipt.value("status", ""));
  EXPECT_EQ(router, base::ToLowerASCII(receipt.value("to", "")));
  ASSERT_EQ(1u, receipt["logs"].size()) << receipt.dump();
  EXPECT_EQ(1000000u, Quantity(receipt["logs"][0]["data"]));
  {
    base::AutoLock hold(proxy.lock);
    const nlohmann::json step =
        nlohmann::json::parse(proxy.bodies["/v1/advanced/stepTransaction"], nullptr, false);
    ASSERT_TRUE(step.is_object()) << proxy.bodies["/v1/advanced/stepTransaction"];
    EXPECT_EQ("step-1", step.value("id", ""));
    EXPECT_EQ("allbridge", step.value("tool", ""));
  }
  talvex_wallet::SetSwapBaseUrlForTesting("");
  proxy_server.ShutdownAndWaitUntilComplete();
}

// The allowances screen over the hub's scan of the chains' Approval logs:
// approvals the wallet's account granted on the node (chain 1) for a token
// of the registry's list are listed with their spender and amount, a later
// approval overriding an earlier one and another account's not listed; a
// revoke from the screen is an approve of nothing that the node mines, and
// the next scan, which reads only the blocks after the last one it read,
// drops it.
TEST_F(WalletPageEndToEndTest, TheAllowancesScreenListsAndRevokesTheAccountsApprovals) {
  ASSERT_NO_FATAL_FAILURE(UseMainnetNode());
  const std::string token = MainnetFixture("erc20");
  const std::string router = MainnetFixture("swap_router");
  auto* registry = talvex_wallet::BlockchainRegistry::GetInstance();
  {
    talvex_wallet::ParsedLists lists;
    auto listed = mojom::BlockchainToken::New();
    listed->contract_address = token;
    listed->name = "Talvex Test Token";
    listed->symbol = "TTT";
    listed->decimals = 18;
    listed->is_erc20 = true;
    listed->visible = true;
    listed->chain_id = "0x1";
    listed->coin = mojom::CoinType::kEth;
    lists.token_lists[talvex_wallet::GetTokenListKey(mojom::CoinType::kEth, "0x1")].push_back(
        std::move(listed));
    registry->UpdateParsedLists(std::move(lists));
  }
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  const std::string address = WalletAddress();
  MainnetRpc("anvil_setBalance", {address, "0x8ac7230489e80000"});
  // The account approves as a site would have had it do: the node signs
  // for it.
  MainnetRpc("anvil_impersonateAccount", {address});
  const auto approve = [&](const std::string& spender, const std::string& word) {
    nlohmann::json sent = MainnetRpc(
        "eth_sendTransaction",
        {{{"from", address}, {"to", token},
          {"data", "0x095ea7b3" + std::string(24, '0') + spender.substr(2) + word}}});
    EXPECT_TRUE(sent.is_string()) << sent.dump();
  };
  approve(kRecipient, Hex64(5000));
  approve(router, std::string(64, 'f'));
  approve(kRecipient, Hex64(6000));
  MainnetRpc("anvil_stopImpersonatingAccount", {address});

  const auto find = [&] {
    Eval(page, "document.getElementById('allowances').removeAttribute('data-state'); 'reset'");
    Click(page, "#allowances-find");
    return WaitFor(page, "document.getElementById('allowances').getAttribute('data-state') || ''",
                   "found");
  };
  const auto rows = [&] {
    return Eval(page, "[...document.querySelectorAll('#allowance-list li[data-spender]')].map(li =>"
                      " ['data-chain-id', 'data-contract', 'data-approver', 'data-spender',"
                      " 'data-amount'].map(a => li.getAttribute(a)).join(' ')).sort().join(',')");
  };
  const std::string unlimited =
      "115792089237316195423570985008687907853269984665640564039457584007913129639935";
  Click(page, "#nav-allowances");
  ASSERT_EQ("found", find()) << Message(page);
  std::vector<std::string> expected = {
      "0x1 " + token + " " + address + " " + kRecipient + " 6000",
      "0x1 " + token + " " + address + " " + router + " " + unlimited};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected[0] + "," + expected[1], rows());
  EXPECT_TRUE(PageOutlineShows(page, u"TTT Unlimited"));
  DrawWindow(browser_, "wallet_page_allowances.png");

  // The revoke: an approve of zero to the same spender, from the account
  // that granted it, confirmed in the list and mined.
  Click(page, std::string("#allowance-list li[data-spender=\"") + kRecipient + "\"] button.revoke");
  const std::string hash = ConfirmLast(page);
  ASSERT_EQ(66u, hash.size()) << Message(page);
  nlohmann::json receipt = MainnetRpc("eth_getTransactionReceipt", {hash});
  ASSERT_TRUE(receipt.is_object()) << receipt.dump();
  EXPECT_EQ("0x1", receipt.value("status", ""));
  EXPECT_EQ(token, base::ToLowerASCII(receipt.value("to", "")));
  EXPECT_EQ(address, base::ToLowerASCII(receipt.value("from", "")));
  nlohmann::json left = MainnetRpc(
      "eth_call", {{{"to", token},
                    {"data", "0xdd62ed3e" + std::string(24, '0') + address.substr(2) +
                                 std::string(24, '0') + std::string(kRecipient).substr(2)}},
                   "latest"});
  EXPECT_EQ(0u, Quantity(left)) << left.dump();
  ASSERT_EQ("found", find()) << Message(page);
  EXPECT_EQ("0x1 " + token + " " + address + " " + router + " " + unlimited, rows());
  EXPECT_EQ("1", Eval(page, "document.getElementById('allowances').getAttribute('data-count')"));
  registry->UpdateParsedLists(talvex_wallet::ParsedLists());
}

// A Solana swap through Jupiter, against loopback stand-ins of its API and
// of a Solana node that checks every signature with an outside library:
// the user asks for a quote of SOL for USDC on Solana's network, sees its
// route and sends the swap. Jupiter's transaction (built for the wallet's
// account by @solana/web3.js, its signature left empty) is signed by the
// wallet's Solana keyring and sent; the node verifies it and reports it
// finalized, and the swap screen shows it confirmed. An amount Jupiter has
// no route for is refused in its words.
TEST_F(WalletPageEndToEndTest, TheSwapScreenSignsAndSendsAJupiterSwap) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves", "ethers"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  constexpr char kUsdc[] = "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v";
  std::atomic<int> refused{0};
  talvex_wallet::test::FinalizingSolanaNode solana;
  solana.SetSignatureCheck(base::BindRepeating(
      [](std::atomic<int>* refused, const std::string& wire) {
        const nlohmann::json read = RunNodeReference(
            "solana_cross_check.mjs", {{"verify", nlohmann::json::array({wire})}});
        bool verified = read.is_array() && read.size() == 1u && read[0].is_object() &&
                        read[0]["signed"].is_array() && !read[0]["signed"].empty();
        for (const nlohmann::json& one : verified ? read[0]["signed"] : nlohmann::json::array()) {
          verified = verified && one.is_boolean() && one.get<bool>();
        }
        if (!verified) ++*refused;
        return verified;
      },
      &refused));
  ASSERT_TRUE(solana.Start());
  UseLoopbackNetwork(profile_->GetPrefs(), mojom::CoinType::kSol, "0x65", solana.url(), "SOL");
  UseNode();

  std::string quote;
  std::string no_route;
  const base::FilePath swap_data = base::FilePath(base::test::SourceRoot())
                                       .AppendASCII("components/talvex_wallet/test/data/swap");
  ASSERT_TRUE(base::ReadFileToString(swap_data.AppendASCII("jupiter_quote.json"), &quote));
  ASSERT_TRUE(base::ReadFileToString(swap_data.AppendASCII("jupiter_error.json"), &no_route));
  // Jupiter's API: its quote, a refusal for an amount of 999, and for a
  // swap the transaction for the account the body names.
  struct JupiterApi {
    std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("application/json");
      const std::string path = request.GetURL().path();
      base::AutoLock hold(lock);
      if (path == "/v6/quote") {
        queries.push_back(QueryOf(request));
        if (queries.back()["amount"] == "999") {
          response->set_code(net::HTTP_BAD_REQUEST);
          response->set_content(no_route);
        } else {
          response->set_content(quote);
        }
      } else if (path == "/v6/swap") {
        swap_body = request.content;
        const nlohmann::json body = nlohmann::json::parse(request.content, nullptr, false);
        const std::string payer = !other_payer.empty()  ? other_payer
                                  : body.is_object() ? body.value("userPublicKey", "")
                                                     : "";
        const nlohmann::json built = RunNodeReference(
            "solana_cross_check.mjs",
            {{"unsigned", {{"payer", payer},
                           {"blockhash", talvex_wallet::test::FinalizingSolanaNode::kBlockhash},
                           {"to", "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v"},
                           {"lamports", 1000},
                           {"units", 300000}}}});
        transaction = built.is_object() ? built.value("transaction", "") : "";
        response->set_content(nlohmann::json({{"swapTransaction", transaction},
                                              {"lastValidBlockHeight", 500}})
                                  .dump());
      } else {
        response->set_code(net::HTTP_NOT_FOUND);
      }
      return response;
    }
    std::string quote;
    std::string no_route;
    base::Lock lock;
    std::vector<std::map<std::string, std::string>> queries;
    std::string swap_body;
    std::string transaction;
    // When set, the swap's transaction is this key's, not the asker's.
    std::string other_payer;
  } api;
  api.quote = quote;
  api.no_route = no_route;
  net::test_server::EmbeddedTestServer api_server;
  api_server.RegisterRequestHandler(base::BindRepeating(&JupiterApi::Serve, base::Unretained(&api)));
  ASSERT_TRUE(api_server.Start());
  talvex_wallet::SetSwapBaseUrlForTesting(api_server.base_url().spec());

  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  // The swap is the wallet's first Solana account's.
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  const auto first_sol_account = [&] {
    for (const auto& account : keyring->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kSol) return account->address;
    }
    return std::string();
  };
  if (first_sol_account().empty()) {
    Type(page, "add-account-coin", "sol");
    Click(page, "#add-account");
  }
  std::string sol_address;
  EXPECT_TRUE(base::test::RunUntil([&] { return !(sol_address = first_sol_account()).empty(); }))
      << Message(page);
  ASSERT_FALSE(sol_address.empty());
  Eval(page, "talvexWallet.refresh(); 'refreshing'");
  const auto swap = [&](const std::string& name) {
    return Eval(page, "document.getElementById('swap').getAttribute('" + name + "') || ''");
  };

  // 1. The quote: 0.1 SOL for USDC at 0.5%, through one venue.
  Click(page, "#nav-swap");
  Type(page, "swap-from-chain", "0x65");
  Type(page, "swap-from-token", "");
  Type(page, "swap-to-token", kUsdc);
  Type(page, "swap-amount", "100000000");
  Type(page, "swap-slippage", "0.5");
  Click(page, "#swap-quote");
  ASSERT_EQ("ready", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "ready"))
      << Message(page) << " " << Eval(page, "document.getElementById('swap-summary').textContent");
  EXPECT_EQ("jupiter", swap("data-provider"));
  EXPECT_EQ("none needed", swap("data-allowance"));
  EXPECT_EQ("10886298", swap("data-buy-amount"));
  EXPECT_EQ("Raydium CLMM:100",
            Eval(page, "[...document.querySelectorAll('#swap-route li')].map(li =>"
                       " li.getAttribute('data-source') + ':' + li.getAttribute('data-share')).join(',')"));
  {
    base::AutoLock hold(api.lock);
    ASSERT_EQ(1u, api.queries.size());
    EXPECT_EQ("So11111111111111111111111111111111111111112", api.queries[0]["inputMint"]);
    EXPECT_EQ(kUsdc, api.queries[0]["outputMint"]);
    EXPECT_EQ("100000000", api.queries[0]["amount"]);
    EXPECT_EQ("50", api.queries[0]["slippageBps"]);
  }

  // 2. The swap: Jupiter's transaction for the account, confirmed in the
  // list, signed and sent; the node verified its signature.
  Click(page, "#swap-send");
  EXPECT_EQ("sent", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "sent"))
      << Message(page) << " " << Eval(page, "document.getElementById('swap-summary').textContent");
  const std::string hash = ConfirmLast(page);
  ASSERT_FALSE(hash.empty()) << Message(page);
  EXPECT_EQ(0, refused.load());
  ASSERT_EQ(1u, solana.sent().size());
  {
    base::AutoLock hold(api.lock);
    const nlohmann::json body = nlohmann::json::parse(api.swap_body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << api.swap_body;
    EXPECT_EQ(sol_address, body.value("userPublicKey", ""));
    ASSERT_TRUE(body["quoteResponse"].is_object()) << api.swap_body;
    EXPECT_EQ("100000000", body["quoteResponse"].value("inAmount", ""));
    ASSERT_FALSE(api.transaction.empty());
    // What the node got is Jupiter's message, signed: the same message bytes
    // after the signature.
    std::optional<std::vector<uint8_t>> unsigned_wire = base::Base64Decode(api.transaction);
    std::optional<std::vector<uint8_t>> signed_wire = base::Base64Decode(solana.sent()[0]);
    ASSERT_TRUE(unsigned_wire && signed_wire && signed_wire->size() == unsigned_wire->size());
    EXPECT_TRUE(std::equal(unsigned_wire->begin() + 65, unsigned_wire->end(), signed_wire->begin() + 65));
    EXPECT_EQ(hash, talvex_wallet::EncodeBase58(std::span<const uint8_t>(*signed_wire).subspan(1, 64)));
  }
  const nlohmann::json read = RunNodeReference(
      "solana_cross_check.mjs", {{"verify", nlohmann::json::array({solana.sent()[0]})}});
  ASSERT_TRUE(read.is_array() && read.size() == 1u) << read.dump();
  EXPECT_EQ(read[0]["signers"], nlohmann::json::array({sol_address}));
  EXPECT_EQ(read[0]["signed"], nlohmann::json::array({true}));
  EXPECT_EQ(read[0]["blockhash"], talvex_wallet::test::FinalizingSolanaNode::kBlockhash);
  ASSERT_EQ(2u, read[0]["instructions"].size()) << read.dump();
  EXPECT_EQ(read[0]["instructions"][0]["programId"], "ComputeBudget111111111111111111111111111111");
  EXPECT_EQ(read[0]["instructions"][1]["programId"], "11111111111111111111111111111111");
  // 3. The screen follows the swap to its confirmation.
  EXPECT_EQ("confirmed", WaitFor(page, "document.getElementById('swap').getAttribute('data-sent-status') || ''",
                                 "confirmed"))
      << Message(page);
  EXPECT_EQ(hash, swap("data-sent-hash"));
  // Sent once: the screen no longer offers it, also after the status
  // changes that came since.
  EXPECT_EQ("hidden", Eval(page, "document.getElementById('swap-send').hidden ? 'hidden' : 'shown'"));
  EXPECT_EQ("sent", swap("data-state"));
  // The window draws the confirmed line (the page's own words when the
  // locale pack is not loaded).
  EXPECT_TRUE(PageOutlineShows(page, u"Solana swap · confirmed · " + base::UTF8ToUTF16(hash)));
  DrawWindow(browser_, "wallet_page_jupiter_sent.png");

  // 4. No route: Jupiter's refusal in its words; nothing more is sent.
  Type(page, "swap-amount", "999");
  Click(page, "#swap-quote");
  EXPECT_EQ("refused", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "refused"));
  const std::string refusal = Eval(page, "document.getElementById('swap-summary').textContent");
  EXPECT_NE(std::string::npos, refusal.find("No routes found")) << refusal;
  EXPECT_EQ("hidden", Eval(page, "document.getElementById('swap-send').hidden ? 'hidden' : 'shown'"));
  EXPECT_EQ(1u, solana.sent().size());

  // 5. A transaction another key pays for is not the account's swap: it is
  // refused on the screen and never queued or signed.
  {
    base::AutoLock hold(api.lock);
    api.other_payer = "9xQeWvG816bUx9EPjHmaT23yvVM2ZWbrrpZb9PusVFin";
  }
  const std::string transactions = Attribute(page, "data-transactions");
  Type(page, "swap-amount", "100000000");
  Click(page, "#swap-quote");
  ASSERT_EQ("ready", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "ready"))
      << Message(page);
  Click(page, "#swap-send");
  EXPECT_EQ("refused", WaitFor(page, "document.getElementById('swap').getAttribute('data-state')", "refused"))
      << Message(page);
  EXPECT_EQ(transactions, Attribute(page, "data-transactions"));
  EXPECT_EQ(1u, solana.sent().size());
  talvex_wallet::SetSwapBaseUrlForTesting("");
  api_server.ShutdownAndWaitUntilComplete();
}

// What the multiformats library (components/ipfs/test/js) reads in each
// content hash: its ipfs:// or ipns:// address, or empty.
std::vector<std::string> ReferenceContentAddresses(const std::vector<std::string>& hashes) {
  const base::FilePath dir =
      base::FilePath(base::test::SourceRoot()).Append("components/ipfs/test/js");
  base::ScopedTempDir temp;
  if (!temp.CreateUniqueTempDir()) return {};
  const base::FilePath request = temp.GetPath().AppendASCII("hashes.json");
  if (!base::WriteFile(request, nlohmann::json({{"hashes", hashes}}).dump())) return {};
  std::optional<base::AppOutput> output = base::GetAppOutputWithTimeout(
      {"/usr/bin/node", dir.Append("content_hash_cross_check.mjs").value(), request.value()},
      base::LaunchOptions(), base::Seconds(60), 1024 * 1024);
  if (!output || output->exit_code != 0) return {};
  const nlohmann::json read = nlohmann::json::parse(output->output, nullptr, false);
  std::vector<std::string> addresses;
  for (const nlohmann::json& one : read.is_array() ? read : nlohmann::json::array()) {
    addresses.push_back(one.is_object() && one["url"].is_string() ? one["url"].get<std::string>() : "");
  }
  return addresses;
}

// A name's IPFS content, on the node's ENS registry and resolver (chain
// fixture contracts at the registry's fixed address): a tab opened at
// "site.eth" is sent to the ipfs:// address of the name's content hash and
// on to the user's gateway (a loopback stand-in that serves the page whose
// bytes the content id names), and an IPNS name to its ipns:// address; a
// Swarm hash is no IPFS content, so its name is not redirected, and a name
// served off chain ends on the consent page. The wallet page's name field
// finds the same address through the wallet's IPFS service and links it
// on the gateway.
TEST_F(WalletPageEndToEndTest, ANamesIpfsContentOpensInATabAndOnTheWalletPage) {
  if (!base::PathExists(base::FilePath(base::test::SourceRoot())
                            .Append("components/ipfs/test/js/node_modules/multiformats"))) {
    SKIP_OR_FAIL_WITHOUT_TOOL("npm package multiformats: run `npm ci` in components/ipfs/test/js");
  }
  const std::string page_text = fixture_->value("site_page", std::string());
  const std::vector<std::string> addresses = ReferenceContentAddresses(
      {fixture_->value("site_contenthash", std::string()),
       fixture_->value("pages_contenthash", std::string()),
       fixture_->value("swarm_contenthash", std::string())});
  ASSERT_EQ(3u, addresses.size()) << fixture_->dump();
  const std::string site = addresses[0];
  const std::string pages = addresses[1];
  ASSERT_EQ(0u, site.find("ipfs://b")) << site;
  ASSERT_EQ(0u, pages.find("ipns://b")) << pages;
  EXPECT_EQ("", addresses[2]);
  // The gateway: the page under its content id, a page for the IPNS name.
  struct Gateway {
    std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      const std::string path = request.GetURL().path();
      base::AutoLock hold(lock);
      paths.push_back(path);
      if (path == "/ipfs/" + site_id || path == "/ipfs/" + site_id + "/") {
        response->set_content(page);
      } else if (path == "/ipns/" + pages_name || path == "/ipns/" + pages_name + "/") {
        response->set_content("<html><body>pages by name</body></html>");
      } else {
        response->set_code(net::HTTP_NOT_FOUND);
      }
      return response;
    }
    std::string site_id;
    std::string pages_name;
    std::string page;
    base::Lock lock;
    std::vector<std::string> paths;
  } gateway;
  gateway.site_id = site.substr(strlen("ipfs://"));
  gateway.pages_name = pages.substr(strlen("ipns://"));
  gateway.page = page_text;
  net::test_server::EmbeddedTestServer gateway_server;
  gateway_server.RegisterRequestHandler(base::BindRepeating(&Gateway::Serve, base::Unretained(&gateway)));
  ASSERT_TRUE(gateway_server.Start());

  UseNode();
  PrefService* prefs = profile_->GetPrefs();
  prefs->SetInteger(ipfs::kIpfsResolveMethodPref, 1);  // through the gateway
  prefs->SetString(ipfs::kIpfsPublicGatewayPref, gateway_server.base_url().spec());
  // The node stands in for Ethereum's main network, where names live.
  GetJsonRpcServiceForContext(profile_.get())->SetEnsEndpointForTesting(node_->url(), false);
  decentralized_dns::SetEnsResolveMethodPref(browser_process_->local_state(), 3);
  // Nothing of these names may reach a real resolver.
  for (const char* host : {"site.eth", "pages.eth", "swarm.eth", "offchain.eth"}) {
    profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
  }

  struct Redirects : content::WebContentsObserver {
    explicit Redirects(content::WebContents* tab) : content::WebContentsObserver(tab) {}
    void DidFinishNavigation(content::NavigationHandle* handle) override {
      if (handle->IsInPrimaryMainFrame()) chain = handle->GetRedirectChain();
    }
    std::vector<GURL> chain;
  };
  const auto open = [&](const std::string& url, std::vector<GURL>* chain) {
    browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
    task_environment_.RunUntilIdle();
    content::WebContents* tab = browser_->tab_strip_model()->GetActiveWebContents();
    Redirects redirects(tab);
    StopCounter counter(tab);
    tab->GetController().LoadURL(GURL(url));
    EXPECT_TRUE(base::test::RunUntil([&] { return counter.stops > 0; }, base::Seconds(30))) << url;
    *chain = redirects.chain;
    return tab;
  };
  const auto spec_of = [](const std::vector<GURL>& chain) {
    std::string text;
    for (const GURL& url : chain) text += url.spec() + " ";
    return text;
  };

  // The name's content, through its ipfs:// address, on the gateway.
  std::vector<GURL> chain;
  content::WebContents* tab = open("http://site.eth/", &chain);
  const GURL on_gateway = gateway_server.GetURL("/ipfs/" + gateway.site_id);
  ASSERT_GE(chain.size(), 3u) << spec_of(chain);
  EXPECT_EQ(GURL("http://site.eth/"), chain[0]);
  EXPECT_EQ(GURL(site), chain[1]) << spec_of(chain);
  EXPECT_EQ(on_gateway.path(), chain.back().path()) << spec_of(chain);
  EXPECT_EQ("Talvex on IPFS", WaitFor(tab, "document.querySelector('h1') ? document.querySelector('h1').textContent : ''",
                                      "Talvex on IPFS"));
  DrawWindow(browser_, "ens_name_ipfs_content.png");

  // The IPNS name's address.
  content::WebContents* by_name = open("http://pages.eth/", &chain);
  ASSERT_GE(chain.size(), 2u) << spec_of(chain);
  EXPECT_EQ(GURL(pages), chain[1]) << spec_of(chain);
  EXPECT_EQ("pages by name", WaitFor(by_name, "document.body ? document.body.textContent : ''", "pages by name"));

  // A Swarm hash: the name goes to the network as it is (a port nothing
  // listens on).
  open("http://swarm.eth:1/", &chain);
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(GURL("http://swarm.eth:1/"), chain.back()) << spec_of(chain);

  // A name served off chain asks first.
  content::WebContents* consent = open("http://offchain.eth/", &chain);
  EXPECT_EQ("Don't use off-chain lookups",
            WaitFor(consent, "(document.getElementById('dont-proceed-button') || {}).textContent || ''",
                    "Don't use off-chain lookups"));
  {
    base::AutoLock hold(gateway.lock);
    EXPECT_EQ(2u, gateway.paths.size());
  }

  // The wallet page's name field: the same address, linked on the gateway;
  // a Swarm name has no IPFS content, an off-chain one waits for consent.
  content::WebContents* page = OpenNewWallet();
  ASSERT_TRUE(page);
  Click(page, "#nav-settings");
  const auto find = [&](const std::string& name) {
    Eval(page, "document.getElementById('name-form').removeAttribute('data-state'); 'reset'");
    Type(page, "name-lookup", name);
    Click(page, "#name-find");
    std::string state;
    (void)base::test::RunUntil([&] {
      state = Eval(page, "document.getElementById('name-form').getAttribute('data-state') || ''");
      return !state.empty() && state != "finding";
    }, base::Seconds(30));
    return state;
  };
  ASSERT_EQ("found", find("site.eth")) << Message(page);
  EXPECT_EQ(site, Eval(page, "document.getElementById('name-content').textContent"));
  EXPECT_EQ(on_gateway.path(), GURL(Eval(page, "document.getElementById('name-content').href")).path());
  DrawWindow(browser_, "wallet_page_name_content.png");
  EXPECT_EQ("found", find("pages.eth")) << Message(page);
  EXPECT_EQ(pages, Eval(page, "document.getElementById('name-content').textContent"));
  EXPECT_EQ("not ipfs", find("swarm.eth")) << Message(page);
  EXPECT_EQ("", Eval(page, "document.getElementById('name-content').getAttribute('href') || ''"));
  EXPECT_EQ("needs consent", find("offchain.eth")) << Message(page);
  gateway_server.ShutdownAndWaitUntilComplete();
}

}  // namespace
}  // namespace zelko
