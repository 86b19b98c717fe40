// The page providers end to end: a dapp page served on loopback runs in the
// tab's renderer, uses the wallet through a published library (ethers 6 for
// Ethereum, @solana/web3.js for Solana) over the window's providers, and
// the browser's providers answer it with the profile's wallet services
// against a real node (anvil) or a loopback Solana stand-in. The test plays
// the user: it answers the account prompt the way the wallet panel does and
// the hub's and transaction service's waiting requests the way the wallet
// page does; what the page got is checked with outside libraries.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/synchronization/lock.h"
#include "base/base64.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/talvex_wallet/wallet_provider_binders.h"
#include "browser/talvex_wallet/wallet_provider_delegate_impl.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/test/page_outline.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/wallet_bubble_manager_delegate_impl.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/zelko_content_browser_client.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/ethereum_provider_impl.h"
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "components/talvex_wallet/test/node_reference.h"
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
#include "nlohmann/json.hpp"
#include "openssl/evp.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "renderer/resources/wallet_renderer_resources.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/widget/widget.h"
#include "renderer/frame/page_poisonings_for_testing.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using talvex_wallet::test::AnvilNode;
using talvex_wallet::test::NodeReferenceDir;
using talvex_wallet::test::NodeReferenceMissing;
using talvex_wallet::test::RunNodeReference;

constexpr uint64_t kChainId = 31337;
constexpr char kChainIdHex[] = "0x7a69";
// The first three accounts of the test phrase, as the wallet derives them.
constexpr char kAccount0[] = "0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266";
constexpr char kAccount1[] = "0x70997970C51812dc3A010C7d01b50e0d17DC79C8";
constexpr char kAccount2[] = "0x3C44CdDdB6a900fa2b585dd299e03d12FA4293BC";
constexpr char kRecipient[] = "0x3C44CdDdB6a900fa2b585dd299e03d12FA4293BC";
// The wallet's display name in the locale pack.
constexpr uint16_t kWalletNameMessageId = 41651;

std::string ReadPackageFile(const char* relative) {
  std::string text;
  // A missing package serves an empty script; the page's check then fails.
  if (!base::ReadFileToString(base::FilePath((NodeReferenceDir() / relative).string()), &text)) {
    text.clear();
  }
  return text;
}

std::string Text(const base::Value& value) {
  if (value.is_string()) {
    return value.GetString();
  }
  std::string json;
  return base::JSONWriter::Write(value, &json) ? json : "<unwritable>";
}

// A Solana node on loopback for the page's transactions: every blockhash is
// valid, and a sent transaction is taken only when each of its signatures
// verifies (ed25519) over its message for the key it stands for.
// A page expression: a memo-style transaction the connected account pays
// for and signs, carrying the bytes `data` (a JS list of numbers). The
// payer is the library's key made from the provider's key object itself.
// The library's own transfer encoder needs Node's Buffer, which a page
// lacks.
std::string MemoTransaction(const std::string& data) {
  return "(() => { const payer = new solanaWeb3.PublicKey(solana.publicKey);"
         " return new solanaWeb3.Transaction({feePayer: payer,"
         "   recentBlockhash: 'EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N'}).add("
         "   new solanaWeb3.TransactionInstruction({keys: [{pubkey: payer, isSigner: true,"
         "     isWritable: true}], programId: new solanaWeb3.PublicKey("
         "     'MemoSq4gqABAXKb96qnH8TYDcWLpbXQnq4RM6K1nNHW'), data: Uint8Array.of(" +
         data + ")})); })()";
}
// The same memo as a v0 transaction of the library.
std::string MemoV0Transaction(const std::string& data) {
  return "(() => { const payer = new solanaWeb3.PublicKey(solana.publicKey);"
         " return new solanaWeb3.VersionedTransaction(new solanaWeb3.TransactionMessage({"
         "   payerKey: payer, recentBlockhash: 'EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N',"
         "   instructions: [new solanaWeb3.TransactionInstruction({keys: [{pubkey: payer,"
         "     isSigner: true, isWritable: true}], programId: new solanaWeb3.PublicKey("
         "     'MemoSq4gqABAXKb96qnH8TYDcWLpbXQnq4RM6K1nNHW'), data: Uint8Array.of(" +
         data + ")})]}).compileToV0Message()); })()";
}
// A page function: bytes as lower-case hex.
constexpr char kHexOf[] = "(b => Array.from(b, x => x.toString(16).padStart(2, '0')).join(''))";

// A page's uses of both providers, each result written to the body as
// data-w-<name> (a promise's once it settles, through the then() the
// poisonings' helpers saved). It calls no builtin a poisoning replaces.
constexpr char kProviderUses[] = R"JS(
const put = (name, value) => document.body.setAttribute('data-w-' + name, '' + value);
const use = (name, fn) => {
  let value;
  try { value = fn(); } catch (e) { value = 'threw ' + (e && e.name) + ' ' + (e && e.message); }
  put(name, value);
};
const later = (name, fn) => {
  let promise;
  try { promise = fn(); } catch (e) { put(name, 'threw ' + (e && e.name)); return; }
  asking = true;
  savedApply(savedThen, promise, [value => put(name, 'ok ' + describe(value)),
                                  e => put(name, 'rejected ' + (e && e.code))]);
  asking = false;
};
const describe = value =>
    value === null || typeof value !== 'object' ? '' + value : 'object ' + value.length;
const events = p => {
  let calls = '';
  const a = () => { calls += 'a'; }, b = () => { calls += 'b'; }, c = () => { calls += 'c'; };
  p.on('x', a); p.on('x', b); p.on('x', c);
  p.emit('x', 1);
  p.removeListener('x', a); p.off('x', c);
  p.emit('x');
  return calls;
};
const two = () => { const bytes = new U8(2); bytes[0] = 1; bytes[1] = 2; return bytes; };
// Run once the page has loaded (the test starts it).
window.runProbes = () => {
use('eth-chain', () => talvexEthereum.chainId);
use('eth-connected', () => talvexEthereum.isConnected());
use('eth-events', () => {
  const p = talvexEthereum;
  let calls = '';
  p.once('y', () => { calls += 'o'; });
  p.emit('y'); p.emit('y');
  return events(p) + ' ' + calls + ' ' + p.listenerCount('x');
});
use('eth-send', () => talvexEthereum.send(5));
later('eth-request', () => talvexEthereum.request({method: 'eth_chainId'}));
later('eth-accounts', () => talvexEthereum.request({method: 'eth_accounts'}));
use('sol-events', () => events(talvexSolana));
use('sol-public-key', () => talvexSolana.publicKey);
use('sol-invalid', () => talvexSolana.signMessage('text'));
later('sol-sign', () => talvexSolana.signMessage(two()));
later('sol-transaction', () => talvexSolana.signTransaction(
    {__proto__: null, message: null, serializeMessage: two, signatures: []}));
later('sol-request', () => talvexSolana.request({method: 'signMessage', params: {message: two()}}));
later('sol-connect', () => talvexSolana.connect({onlyIfTrusted: true}));
// The connected account's key, made by the wallet's Solana library (the
// site holds a grant, so a trusted connect asks nobody).
asking = true;
savedApply(savedThen, talvexSolana.connect({onlyIfTrusted: true}), [({publicKey: key}) => {
  put('sol-key', key.toString() + ' ' + key.toBytes()[31] + ' ' + key._bn.length + ' ' +
      key._bn.toArrayLike(U8, 'be', 32)[31] + ' ' + key._bn.byteLength() + ' ' +
      key.equals(key) + ' ' + key._bn.eq(key._bn));
}, e => put('sol-key', 'rejected ' + (e && e.code))]);
asking = false;
return 'started';
};
)JS";
// The probes of kProviderUses, in order.
constexpr const char* kProviderUseNames[] = {
    "eth-chain", "eth-connected", "eth-events", "eth-send", "eth-request", "eth-accounts",
    "sol-events", "sol-public-key", "sol-invalid", "sol-sign", "sol-transaction",
    "sol-request", "sol-connect", "sol-key"};

class SolanaStandIn {
 public:
  SolanaStandIn() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&SolanaStandIn::Handle, base::Unretained(this)));
  }
  // The handlers read the state below: the server ends first.
  ~SolanaStandIn() { server_.ShutdownAndWaitUntilComplete(); }
  bool Start() { return server_.Start(); }
  GURL url() { return server_.GetURL("/"); }
  std::vector<std::string> accepted() {
    base::AutoLock hold(lock_);
    return accepted_;
  }
  int refused() {
    base::AutoLock hold(lock_);
    return refused_;
  }
  // While held, isBlockhashValid questions wait (at most 20 s) unanswered;
  // asked() counts them.
  void HoldBlockhashChecks(bool held) {
    base::AutoLock hold(lock_);
    hold_blockhash_checks_ = held;
  }
  int blockhash_checks() {
    base::AutoLock hold(lock_);
    return blockhash_checks_;
  }

 private:
  // The signatures of a wire transaction that verify, base58; none when
  // any does not.
  static std::optional<std::string> Verify(const std::vector<uint8_t>& wire) {
    if (wire.empty() || wire[0] == 0 || wire[0] > 8 || wire.size() < 1 + wire[0] * 64u + 4) {
      return std::nullopt;
    }
    const size_t count = wire[0];
    std::span<const uint8_t> message(wire.data() + 1 + count * 64, wire.size() - 1 - count * 64);
    // Legacy or v0: the key list follows the three header bytes (and the
    // version byte); one-byte lengths are enough here.
    size_t at = (message[0] & 0x80) ? 4 : 3;
    if (message.size() < at + 1 + message[at] * 32u) {
      return std::nullopt;
    }
    const uint8_t* keys = message.data() + at + 1;
    for (size_t i = 0; i < count; ++i) {
      EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, keys + 32 * i, 32);
      EVP_MD_CTX* ctx = EVP_MD_CTX_new();
      const bool ok = key && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                      EVP_DigestVerify(ctx, wire.data() + 1 + 64 * i, 64, message.data(),
                                       message.size()) == 1;
      EVP_MD_CTX_free(ctx);
      EVP_PKEY_free(key);
      if (!ok) {
        return std::nullopt;
      }
    }
    return talvex_wallet::EncodeBase58(std::span<const uint8_t>(wire.data() + 1, 64));
  }

  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::optional<base::Value> body = base::JSONReader::Read(request.content);
    std::string method;
    const base::Value::List* params = nullptr;
    if (body && body->is_dict()) {
      if (const std::string* name = body->GetDict().FindString("method")) method = *name;
      params = body->GetDict().FindList("params");
    }
    if (method == "isBlockhashValid") {
      {
        base::AutoLock hold(lock_);
        ++blockhash_checks_;
      }
      for (int waited = 0; waited < 2000; ++waited) {
        {
          base::AutoLock hold(lock_);
          if (!hold_blockhash_checks_) {
            break;
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    base::AutoLock hold(lock_);
    std::string reply = R"("result":null)";
    if (method == "isBlockhashValid") {
      reply = R"("result":{"context":{"slot":7},"value":true})";
    } else if (method == "getLatestBlockhash") {
      reply = R"("result":{"context":{"slot":7},"value":{"blockhash":"EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N","lastValidBlockHeight":1000}})";
    } else if (method == "getBlockHeight") {
      reply = R"("result":100)";
    } else if (method == "getFeeForMessage") {
      reply = R"("result":{"context":{"slot":7},"value":5000})";
    } else if (method == "sendTransaction") {
      std::optional<std::vector<uint8_t>> wire =
          params && !params->empty() && (*params)[0].is_string()
              ? base::Base64Decode((*params)[0].GetString())
              : std::nullopt;
      std::optional<std::string> signature = wire ? Verify(*wire) : std::nullopt;
      if (signature) {
        accepted_.push_back(*signature);
        reply = R"("result":")" + *signature + "\"";
      } else {
        ++refused_;
        reply = R"("error":{"code":-32003,"message":"Transaction signature verification failure"})";
      }
    } else if (method == "getSignatureStatuses") {
      std::string list;
      if (params && !params->empty() && (*params)[0].is_list()) {
        for (const base::Value& signature : (*params)[0].GetList()) {
          const bool known = signature.is_string() &&
                             std::find(accepted_.begin(), accepted_.end(),
                                       signature.GetString()) != accepted_.end();
          list += std::string(list.empty() ? "" : ",") +
                  (known ? R"({"slot":8,"confirmations":null,"err":null,"confirmationStatus":"finalized"})"
                         : "null");
        }
      }
      reply = R"("result":{"context":{"slot":8},"value":[)" + list + "]}";
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    response->set_content(R"({"jsonrpc":"2.0","id":1,)" + reply + "}");
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  base::Lock lock_;
  std::vector<std::string> accepted_;
  int refused_ = 0;
  bool hold_blockhash_checks_ = false;
  int blockhash_checks_ = 0;
};

// An Ethereum node on loopback that counts the block-number polls it is
// asked and mines a block for each.
class PolledEthereumStandIn {
 public:
  PolledEthereumStandIn() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&PolledEthereumStandIn::Handle, base::Unretained(this)));
  }
  ~PolledEthereumStandIn() { server_.ShutdownAndWaitUntilComplete(); }
  bool Start() { return server_.Start(); }
  GURL url() { return server_.GetURL("/"); }
  int polls() {
    base::AutoLock hold(lock_);
    return polls_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::optional<base::Value> body = base::JSONReader::Read(request.content);
    const std::string* method =
        body && body->is_dict() ? body->GetDict().FindString("method") : nullptr;
    base::AutoLock hold(lock_);
    std::string reply = R"("result":null)";
    if (method && *method == "eth_chainId") {
      reply = R"("result":"0x7a69")";
    } else if (method && *method == "eth_blockNumber") {
      ++polls_;
      reply = base::StringPrintf(R"("result":"0x%x")", polls_);
    } else if (method && *method == "eth_getBlockByNumber") {
      reply = base::StringPrintf(R"("result":{"number":"0x%x","hash":"0x%064x"})", polls_, polls_);
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    response->set_content(R"({"jsonrpc":"2.0","id":1,)" + reply + "}");
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  base::Lock lock_;
  int polls_ = 0;
};

class WalletProvidersEndToEndTest : public testing::Test {
 protected:
  WalletProvidersEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // The built-in wallet for both coins, as the user's default.
    profile_->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 4);
    profile_->GetPrefs()->SetInteger("zelko.wallet.default_solana_wallet", 4);
    // The published libraries are large: the page gets time to load them.
    script::ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(20000);
    budget.heap_limit_bytes = 512u << 20;
    content::RegisterInProcessRenderers(&renderer_client_, budget);
    server_.RegisterRequestHandler(
        base::BindRepeating(&WalletProvidersEndToEndTest::Serve, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
    for (const char* host : {"localhost", "plain.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    // The product's colours, the window's too, for the panel's drawings.
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
    // The renderer reads the wallet's page resources from the shared bundle,
    // as it does in the browser: here, the resource files themselves.
    EXPECT_TRUE(resources_dir_.CreateUniqueTempDir());
    std::string script, icon;
    const base::FilePath sources(TALVEX_WALLET_RESOURCES_DIR);
    EXPECT_TRUE(base::ReadFileToString(sources.Append("wallet_standard.js"), &script));
    EXPECT_TRUE(base::ReadFileToString(sources.Append("wallet_icon.png"), &icon));
    UseWalletResources({{wallet_renderer::IDR_WALLET_STANDARD_JS, script},
                        {wallet_renderer::IDR_WALLET_ICON_PNG, icon}});
  }

  // Replaces the shared bundle by one whose only pack holds `resources`.
  void UseWalletResources(const std::map<uint16_t, std::string>& resources) {
    if (ui::ResourceBundle::HasSharedInstance()) {
      ui::ResourceBundle::CleanupSharedInstance();
    }
    ui::ResourceBundle::InitSharedInstanceForTesting();
    const base::FilePath pack =
        resources_dir_.GetPath().AppendASCII("wallet" + base::NumberToString(++packs_) + ".pak");
    ASSERT_TRUE(ui::DataPack::WritePack(pack, resources));
    ASSERT_TRUE(
        ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack, ui::kScaleFactorNone));
  }

  ~WalletProvidersEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    views::Widget::SetColorMixerHook(nullptr);
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    ui::ResourceBundle::CleanupSharedInstance();
  }

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
    if (path == "/ethers.js") {
      response->set_content_type("text/javascript");
      response->set_content(ReadPackageFile("node_modules/ethers/dist/ethers.umd.min.js"));
    } else if (path == "/solana.js") {
      response->set_content_type("text/javascript");
      response->set_content(ReadPackageFile("node_modules/@solana/web3.js/lib/index.iife.min.js"));
    } else if (path == "/dapp") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><head><script src=\"/ethers.js\"></script></head><body><script>"
          "window.events = [];"
          "if (window.ethereum) {"
          "  for (const name of ['connect', 'chainChanged', 'accountsChanged']) {"
          "    ethereum.on(name, value => events.push([name, value]));"
          "  }"
          "}"
          "</script>dapp</body></html>");
    } else if (path == "/connect") {
      // A page whose first listener keeps the document's DOMContentLoaded
      // from every later listener, and which records what a "connect"
      // listener reads.
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><script>"
          "window.connects = []; let first = true;"
          "window.addEventListener('DOMContentLoaded', event => {"
          "  if (first) { first = false; event.stopImmediatePropagation(); }"
          "}, true);"
          "ethereum.on('connect', info => connects.push("
          "    [info.chainId, ethereum.isConnected(), ethereum.chainId]));"
          "</script>connect</body></html>");
    } else if (path == "/solana-dapp") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><head><script src=\"/solana.js\"></script></head><body>sol</body></html>");
    } else if (path == "/other-wallet") {
      // Another wallet's objects: one plain, one whose marker throws.
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><script>"
          "try { window.ethereum = {isMetaMask: true, isTalvexWallet: 0}; } catch (e) {}"
          "try { window.solana = {get isTalvexWallet() { throw new Error('not me'); }}; }"
          " catch (e) {}"
          "</script>other</body></html>");
    } else if (path == "/nested") {
      // Three frames of this page: one of another origin the page does not
      // grant the wallet, one it grants it, one of its own origin. Each
      // holds a frame of its own origin and one of this page's.
      const std::string other = server_.GetURL("127.0.0.1", "/nest").spec();
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><iframe src=\"" + other + "?cross\"></iframe>"
          "<iframe allow=\"ethereum; solana\" src=\"" + other + "?granted\"></iframe>"
          "<iframe src=\"/nest?same\"></iframe></body></html>");
    } else if (path == "/nest") {
      const std::string name = request.relative_url.substr(request.relative_url.find('?') + 1);
      response->set_content_type("text/html");
      response->set_content("<html><body><iframe src=\"/child?" + name +
                            "-own\"></iframe><iframe src=\"" +
                            server_.GetURL("localhost", "/child?" + name + "-top").spec() +
                            "\"></iframe></body></html>");
    } else if (path == "/poisoned") {
      // The providers used after one of the hostile poisonings (none for an
      // index outside the table).
      size_t index = 0;
      std::string poisoning;
      if (base::StringToSizeT(request.relative_url.substr(request.relative_url.find('?') + 1),
                              &index) &&
          index < std::size(content::test::kPoisonings)) {
        poisoning = content::test::kPoisonings[index].script;
      }
      response->set_content_type("text/html");
      response->set_content(std::string("<html><body>") + content::test::kPoisonHelpers +
                            "<script>" + poisoning +
                            "\ndocument.body.setAttribute('data-poisoning', 'installed');"
                            "</script><script>" + kProviderUses + "</script></body></html>");
    } else if (path == "/frames") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><iframe sandbox=\"allow-scripts\" src=\"/child?sandboxed\"></iframe>"
          "<iframe src=\"/child?plain\"></iframe></body></html>");
    } else {
      response->set_content_type("text/html");
      response->set_content("<html><body>page</body></html>");
    }
    return response;
  }

  // A secure context: the loopback host by name.
  GURL SecureUrl(const std::string& path) { return server_.GetURL("localhost", path); }
  GURL InsecureUrl(const std::string& path) { return server_.GetURL("plain.test", path); }

  content::WebContents* ShowInTheWindow(const GURL& url) {
    browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
    task_environment_.RunUntilIdle();
    content::WebContents* tab = browser_->tab_strip_model()->GetActiveWebContents();
    tab->WasShown();
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(url);
    waiter.Wait();
    return tab;
  }

  void RestoreWallet() {
    base::test::TestFuture<bool> restored;
    keyring()->RestoreWallet(AnvilNode::kMnemonic, "a password", false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    // A second Ethereum account the page may be shown.
    ASSERT_TRUE(keyring()->AddAccountSync(mojom::KeyringId::kDefault, "Second"));
    ASSERT_TRUE(keyring()->AddAccountSync(mojom::KeyringId::kDefault, "Third"));
  }

  // The anvil node (or a stand-in at `url`) as the wallet's selected
  // Ethereum chain.
  void UseNode(const AnvilNode& node) { UseNodeAt(node.url()); }
  void UseNodeAt(const GURL& url) {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = kChainIdHex;
    network->chain_name = "Anvil";
    network->rpc_endpoints.push_back(url);
    network->symbol = "ETH";
    network->symbol_name = "Ether";
    network->decimals = 18;
    network->coin = mojom::CoinType::kEth;
    network->supported_keyrings.push_back(mojom::KeyringId::kDefault);
    network->is_eip1559 = true;
    base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
    json_rpc()->AddChain(std::move(network), added.GetCallback());
    ASSERT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();
    ASSERT_TRUE(json_rpc()->SetNetwork(kChainIdHex, mojom::CoinType::kEth, std::nullopt));
  }

  // The wallet restored with an anvil node as its Ethereum chain, and the
  // dapp page (with ethers) in a tab. Without anvil or the library the test
  // is skipped (or fails where the tools are required) and `tab` stays null.
  void StartDappOnAnvil(std::unique_ptr<AnvilNode>* node, content::WebContents** tab) {
    if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    if (std::string missing = NodeReferenceMissing({"ethers"}); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    *node = AnvilNode::Start(kChainId);
    ASSERT_TRUE(*node);
    ASSERT_NO_FATAL_FAILURE(RestoreWallet());
    ASSERT_NO_FATAL_FAILURE(UseNode(**node));
    *tab = ShowInTheWindow(SecureUrl("/dapp"));
  }

  // The wallet restored with its Solana chain served by `node`, started
  // here; `address` is the wallet's first Solana account.
  void StartSolanaWallet(SolanaStandIn& node, std::string* address) {
    ASSERT_TRUE(node.Start());
    ASSERT_NO_FATAL_FAILURE(RestoreWallet());
    ASSERT_NO_FATAL_FAILURE(UseSolanaNode(node, address));
  }

  // The Solana stand-in as the wallet's selected Solana chain; `address` is
  // the wallet's first Solana account.
  void UseSolanaNode(SolanaStandIn& node, std::string* address) {
    ASSERT_NO_FATAL_FAILURE(AddSolanaChain(node, "0x67"));
    ASSERT_TRUE(json_rpc()->SetNetwork("0x67", mojom::CoinType::kSol, std::nullopt));
    *address = FirstSolanaAddress();
    ASSERT_FALSE(address->empty());
  }

  // A Solana chain `chain_id` served by `node`.
  void AddSolanaChain(SolanaStandIn& node, const std::string& chain_id) {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = chain_id;
    network->chain_name = "Solana stand-in " + chain_id;
    network->rpc_endpoints.push_back(node.url());
    network->symbol = "SOL";
    network->symbol_name = "Solana";
    network->decimals = 9;
    network->coin = mojom::CoinType::kSol;
    network->supported_keyrings.push_back(mojom::KeyringId::kSolana);
    base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
    json_rpc()->AddChain(std::move(network), added.GetCallback());
    ASSERT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();
  }

  // The wallet's first Solana account, or "".
  std::string FirstSolanaAddress() {
    for (const auto& account : keyring()->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kSol) {
        return account->address;
      }
    }
    return std::string();
  }

  // The account prompt of `tab`, answered as the user does in the panel.
  // The panel answers the tab's permission prompt; an empty list closes it.
  void AnswerAccountsPrompt(content::WebContents* tab, const std::vector<std::string>& accepted,
                            mojom::CoinType coin = mojom::CoinType::kEth) {
    const permissions::RequestType type = coin == mojom::CoinType::kSol
                                              ? permissions::RequestType::kZelkoSolana
                                              : permissions::RequestType::kZelkoEthereum;
    ASSERT_TRUE(base::test::RunUntil([&] {
      return ZelkoWalletPermissionContext::HasRequestsInProgress(tab->GetPrimaryMainFrame(), type);
    }));
    ASSERT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel(accepted, 0, tab));
  }

  // The wallet restored with its Solana chain served by `node` (started
  // here), and the Solana dapp page in a tab, connected to the wallet's
  // first Solana account `address`.
  void StartConnectedSolanaDapp(SolanaStandIn& node, std::string* address,
                                content::WebContents** tab) {
    ASSERT_NO_FATAL_FAILURE(StartSolanaWallet(node, address));
    *tab = ShowInTheWindow(SecureUrl("/solana-dapp"));
    ASSERT_NO_FATAL_FAILURE(ConnectSolana(*tab, *address));
  }

  // The page's Solana connection to the wallet's account `address`, after
  // the user let the site see it.
  void ConnectSolana(content::WebContents* tab, const std::string& address) {
    Start(tab, "solana.connect().then(r => r.publicKey.toString())");
    ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {address}, mojom::CoinType::kSol));
    ASSERT_EQ(Text(Settled(tab)), R"({"ok":")" + address + R"("})");
  }

  // Runs `script` in the page and returns what it settled to.
  base::Value Ask(content::WebContents* tab, const std::string& script) {
    Start(tab, script);
    return Settled(tab);
  }

  // The page's account `address`, after the user let the site see it.
  void Connect(content::WebContents* tab, const std::string& address) {
    Start(tab, "ethereum.request({method: 'eth_requestAccounts'})");
    ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {address}));
    ASSERT_EQ(Text(Settled(tab)), R"({"ok":[")" + base::ToLowerASCII(address) + R"("]})");
  }

  // The requests waiting for the user that `list_pending`, one of the
  // GetPending... methods of `service` (the hub or the JSON-RPC service),
  // gives now.
  template <typename Service, typename Owner, typename RequestPtr>
  static std::vector<RequestPtr> PendingNow(
      Service* service,
      void (Owner::*list_pending)(base::OnceCallback<void(std::vector<RequestPtr>)>)) {
    base::test::TestFuture<std::vector<RequestPtr>> pending;
    (service->*list_pending)(pending.GetCallback());
    return pending.Take();
  }
  // The first of them, waited for (at most `timeout`); null when none
  // comes. With `at_most_one`, more than one waiting fails the test.
  template <typename Service, typename Owner, typename RequestPtr>
  static RequestPtr FirstPending(
      Service* service,
      void (Owner::*list_pending)(base::OnceCallback<void(std::vector<RequestPtr>)>),
      base::TimeDelta timeout = base::Seconds(10), bool at_most_one = false) {
    RequestPtr found;
    EXPECT_TRUE(base::test::RunUntil(
        [&] {
          std::vector<RequestPtr> requests = PendingNow(service, list_pending);
          if (at_most_one) {
            EXPECT_LE(requests.size(), 1u);
          }
          if (!requests.empty()) {
            found = std::move(requests.front());
          }
          return !!found;
        },
        timeout));
    return found;
  }
  // The hub's.
  template <typename RequestPtr>
  RequestPtr FirstPending(void (talvex_wallet::ZelkoWalletService::*list_pending)(
      base::OnceCallback<void(std::vector<RequestPtr>)>)) {
    return FirstPending(hub(), list_pending);
  }
  template <typename RequestPtr>
  std::vector<RequestPtr> PendingNow(void (talvex_wallet::ZelkoWalletService::*list_pending)(
      base::OnceCallback<void(std::vector<RequestPtr>)>)) {
    return PendingNow(hub(), list_pending);
  }

  // The hub's one waiting sign request, answered as the wallet page does.
  mojom::SignMessageRequestPtr AnswerSignRequest(bool approved) {
    mojom::SignMessageRequestPtr found =
        FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignMessageRequests);
    if (found) {
      hub()->NotifySignMessageRequestProcessed(approved, found->id, nullptr, std::nullopt);
    }
    return found;
  }

  // The wallet panel page the tab's helper shows now, once it has
  // committed; null when none shows.
  content::WebContents* CurrentPanel(content::WebContents* tab) {
    WalletPanelBubbleDelegate* delegate = WalletPanelBubbleDelegate::FromTab(tab);
    content::WebContents* panel =
        delegate && delegate->IsShowingBubble() ? delegate->GetBubbleWebContents() : nullptr;
    return panel && !panel->IsLoading() && panel->GetLastCommittedURL().is_valid() &&
                   panel->GetWebUI()
               ? panel
               : nullptr;
  }

  // What `script` gives in the panel the tab shows, once the panel's page
  // has read the waiting requests. The panel is looked up anew for every
  // try: each request a page makes opens it anew, which may reload it
  // while a test looks at it.
  base::Value InShownPanel(content::WebContents* tab, const std::string& script) {
    base::Value seen("<no panel>");
    bool answered = false;
    // RunUntil asks once more after the condition held: a script that acts
    // (a click) runs once all the same.
    (void)base::test::RunUntil(
        [&] {
          if (answered) {
            return true;
          }
          content::WebContents* panel = CurrentPanel(tab);
          std::optional<base::Value> value =
              panel ? RunScriptInPageWithin(
                          panel,
                          "(() => { if (!document.body || document.body.getAttribute('data-state')"
                          " !== 'ready') return null; return (" + script + "); })()",
                          base::Seconds(20))
                    : std::nullopt;
          if (!value || value->is_none()) {
            return false;
          }
          seen = std::move(*value);
          answered = true;
          return true;
        },
        base::Seconds(20));
    return seen;
  }
  // What `script` gives in the panel's request the user sees first
  // (`view`), waited for until it is `expected` when that is given.
  std::string InCurrentRequest(content::WebContents* tab, const std::string& script,
                               const std::string& expected = std::string()) {
    std::string seen;
    bool done = false;
    (void)base::test::RunUntil(
        [&] {
          if (done) {
            return true;
          }
          seen = Text(InShownPanel(tab, "(() => { const view = document.querySelector("
                                        "'#pending li.current'); return view ? (" + script +
                                        ") : '<no request>'; })()"));
          done = expected.empty() || seen == expected;
          return done;
        },
        base::Seconds(20));
    return seen;
  }
  std::string FieldOf(content::WebContents* tab, const std::string& field,
                      const std::string& expected = std::string()) {
    return InCurrentRequest(tab, "(view.querySelector('[data-field=\"" + field +
                                     "\"]') || {textContent: '<none>'}).textContent",
                            expected);
  }

  // The user answers, in the panel the tab shows, the first request, which
  // must be of `kind`: the view is drawn to `png` (when given) first. The
  // check of the kind and the click are one step of the panel's page.
  void AnswerInPanel(content::WebContents* tab, const std::string& kind, bool approve,
                     const char* png = nullptr) {
    ASSERT_EQ(InCurrentRequest(tab, "view.getAttribute('data-kind')", kind), kind);
    if (png) {
      // Drawn once the window has the view's outline, not the page before.
      const std::string position = InCurrentRequest(tab, "view.querySelector('.position').textContent");
      content::WebContents* panel = CurrentPanel(tab);
      EXPECT_TRUE(panel && PageOutlineShows(panel, base::UTF8ToUTF16(position)) &&
                  PageOutlineShows(panel, u"Approve"))
          << png;
      EXPECT_TRUE(WriteWindowWithChildrenPng(browser_->window()->GetWidget(), png));
    }
    EXPECT_EQ(InCurrentRequest(tab,
                               "view.getAttribute('data-kind') === '" + kind +
                                   "' ? (view.querySelector('button." +
                                   (approve ? "approve" : "reject") +
                                   "').dispatchEvent(new Event('click')), 'clicked') : "
                                   "view.getAttribute('data-kind')",
                               "clicked"),
              "clicked");
  }

  // The transaction a page queued, approved in the wallet.
  void ApproveQueuedTransaction(mojom::CoinType coin, const std::string& chain_id) {
    std::string id;
    ASSERT_TRUE(base::test::RunUntil([&] {
      base::test::TestFuture<std::vector<mojom::TransactionInfoPtr>> all;
      tx()->GetAllTransactionInfo(coin, chain_id, nullptr, all.GetCallback());
      for (const auto& info : all.Get()) {
        if (info->tx_status == mojom::TransactionStatus::kUnapproved) {
          id = info->id;
        }
      }
      return !id.empty();
    }, base::Seconds(20)));
    base::test::TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
    tx()->ApproveTransaction(coin, chain_id, id, approved.GetCallback());
    ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
  }

  // Starts `script` in the page (its outcome kept as window.pending) and
  // returns at once; Settled() waits for it, for a bounded time.
  void Start(content::WebContents* tab, const std::string& script) {
    ASSERT_EQ(RunScriptInPage(tab, "window.pendingDone = false; window.pending = (" + script +
                                       ").then(v => ({ok: v === undefined || v === null ? 'none' : v}),"
                                       "       e => ({error: {code: e.code === undefined ? "
                                       "(e.error && e.error.code) : e.code,"
                                       "message: String(e.message)}}))"
                                       ".then(o => { window.pendingDone = true; return o; });"
                                       " 'started'"),
              base::Value("started"));
  }
  base::Value Settled(content::WebContents* tab) {
    if (!base::test::RunUntil(
            [&] { return RunScriptInPage(tab, "window.pendingDone") == base::Value(true); },
            base::Seconds(20))) {
      return base::Value("<never settled>");
    }
    return RunScriptInPage(tab, "window.pending");
  }

  talvex_wallet::KeyringService* keyring() { return GetKeyringServiceForContext(profile_.get()); }
  talvex_wallet::JsonRpcService* json_rpc() { return GetJsonRpcServiceForContext(profile_.get()); }
  talvex_wallet::TxService* tx() { return GetTxServiceForContext(profile_.get()); }
  talvex_wallet::ZelkoWalletService* hub() {
    return GetZelkoWalletServiceForContext(profile_.get());
  }

  base::test::TaskEnvironment task_environment_;
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  Browser* browser_ = nullptr;
  base::ScopedTempDir resources_dir_;
  int packs_ = 0;
};

TEST_F(WalletProvidersEndToEndTest, ADappUsesTheWalletThroughEthers) {
  std::unique_ptr<AnvilNode> node;
  content::WebContents* tab = nullptr;
  StartDappOnAnvil(&node, &tab);
  if (!tab) {
    return;
  }
  ASSERT_EQ(RunScriptInPage(tab, "typeof ethers + ' ' + (window.ethereum === window.talvexEthereum)"
                                 " + ' ' + ethereum.isTalvexWallet"),
            base::Value("object true true"));
  ASSERT_EQ(RunScriptInPage(tab, "window.events.length && events[0][0]"), base::Value("connect"));

  // EIP-6963: each request of the page gets an announcement with the
  // wallet's info and its provider object, frozen.
  base::Value announced = RunScriptInPage(tab, R"((() => {
    const seen = [];
    window.addEventListener('eip6963:announceProvider', event => seen.push(event.detail));
    window.dispatchEvent(new Event('eip6963:requestProvider'));
    window.dispatchEvent(new Event('eip6963:requestProvider'));
    const info = seen[0].info;
    info.name = 'changed';
    return [seen.length, info.name, info.rdns, /^[0-9a-f-]{36}$/.test(info.uuid),
            info.uuid === seen[1].info.uuid, seen[0].provider === window.talvexEthereum,
            Object.isFrozen(seen[0]), info.icon.startsWith('data:image/png;base64,iVBORw0KGgo')].join();
  })())");
  EXPECT_EQ(announced, base::Value("2,Talvex Wallet,com.zelko.wallet,true,true,true,true,true"));

  // Accounts, after the user lets the site see two of them.
  Start(tab, "new ethers.BrowserProvider(window.ethereum).getSigner().then(s => s.address)");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {kAccount0, kAccount1}));
  base::Value signer = Settled(tab);
  ASSERT_TRUE(signer.is_dict()) << Text(signer);
  EXPECT_EQ(Text(*signer.GetDict().Find("ok")), kAccount0) << Text(signer);
  EXPECT_EQ(RunScriptInPage(tab, "ethereum.selectedAddress"),
            base::Value(base::ToLowerASCII(kAccount0)));

  // A read through the wallet's node.
  Start(tab, "new ethers.BrowserProvider(window.ethereum).getBalance('" + std::string(kAccount0) +
                 "').then(b => b.toString())");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"10000000000000000000000"})");

  // A transfer the user approves, mined by the node.
  Start(tab,
        "new ethers.BrowserProvider(window.ethereum).getSigner().then(s => s.sendTransaction("
        "{to: '" + std::string(kRecipient) + "', value: ethers.parseEther('1.5')})).then(t => t.hash)");
  ASSERT_NO_FATAL_FAILURE(ApproveQueuedTransaction(mojom::CoinType::kEth, kChainIdHex));
  base::Value sent = Settled(tab);
  ASSERT_TRUE(sent.is_dict() && sent.GetDict().FindString("ok")) << Text(sent);
  nlohmann::json balance = RunNodeReference(
      "dapp_check.mjs", {{"action", "balance"}, {"rpc", node->url().spec()},
                         {"address", kRecipient}});
  EXPECT_EQ(balance["balance"], "10001500000000000000000");

  // A personal message and typed data, signed after approval and recovered
  // by ethers.
  Start(tab,
        "new ethers.BrowserProvider(window.ethereum).getSigner().then(s => s.signMessage("
        "'Sign in to the dapp'))");
  mojom::SignMessageRequestPtr request = AnswerSignRequest(true);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->origin_info->origin_spec, url::Origin::Create(SecureUrl("/")).Serialize());
  base::Value message_signature = Settled(tab);
  ASSERT_TRUE(message_signature.is_dict() && message_signature.GetDict().FindString("ok"))
      << Text(message_signature);
  nlohmann::json recovered = RunNodeReference(
      "dapp_check.mjs", {{"action", "verifyMessage"}, {"message", "Sign in to the dapp"},
                         {"signature", *message_signature.GetDict().FindString("ok")}});
  EXPECT_EQ(recovered["signer"], kAccount0);

  const nlohmann::json domain = {{"name", "Ether Mail"}, {"version", "1"},
                                 {"chainId", kChainId},
                                 {"verifyingContract", "0xCcCCccccCCCCcCCCCCCcCcCccCcCCCcCcccccccC"}};
  const nlohmann::json types = {
      {"Person", {{{"name", "name"}, {"type", "string"}}, {{"name", "wallet"}, {"type", "address"}}}},
      {"Mail", {{{"name", "from"}, {"type", "Person"}}, {{"name", "to"}, {"type", "Person"}},
                {{"name", "contents"}, {"type", "string"}}}}};
  const nlohmann::json value = {
      {"from", {{"name", "Cow"}, {"wallet", "0xCD2a3d9F938E13CD947Ec05AbC7FE734Df8DD826"}}},
      {"to", {{"name", "Bob"}, {"wallet", "0xbBbBBBBbbBBBbbbBbbBbbbbBBbBbbbbBbBbbBBbB"}}},
      {"contents", "Hello, Bob!"}};
  Start(tab, "new ethers.BrowserProvider(window.ethereum).getSigner().then(s => s.signTypedData(" +
                 domain.dump() + ", " + types.dump() + ", " + value.dump() + "))");
  ASSERT_TRUE(AnswerSignRequest(true));
  base::Value typed_signature = Settled(tab);
  ASSERT_TRUE(typed_signature.is_dict() && typed_signature.GetDict().FindString("ok"))
      << Text(typed_signature);
  recovered = RunNodeReference("dapp_check.mjs",
                               {{"action", "verifyTypedData"}, {"domain", domain}, {"types", types},
                                {"value", value},
                                {"signature", *typed_signature.GetDict().FindString("ok")}});
  EXPECT_EQ(recovered["signer"], kAccount0);

  // A signature the user declines is 4001 to the page.
  Start(tab, "ethereum.request({method: 'personal_sign', params: ['0x68690a', '" +
                 base::ToLowerASCII(kAccount0) + "']})");
  ASSERT_TRUE(AnswerSignRequest(false));
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
}

// The signing and transaction methods a dapp calls by name. eth_sign and
// personal_sign sign what the page gave (bytes that are no text are shown
// to the user as hex, yet the bytes are signed), with the account written
// in any letter case; personal_ecRecover names the signer without asking
// anyone; typed data for another chain than the site's waits for no one.
// eth_signTransaction answers the signed transaction (ethers reads it back)
// and eth_sendRawTransaction has the node mine it; a site on a chain the
// wallet does not have sends nothing.
TEST_F(WalletProvidersEndToEndTest, APageSignsMessagesAndTransactionsByTheMethodsNames) {
  std::unique_ptr<AnvilNode> node;
  content::WebContents* tab = nullptr;
  StartDappOnAnvil(&node, &tab);
  if (!tab) {
    return;
  }
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const std::string account = base::ToLowerASCII(kAccount0);
  const std::string upper_account = "0x" + base::ToUpperASCII(std::string(kAccount0).substr(2));
  const std::string invalid =
      R"({"error":{"code":-32602,"message":"Invalid method parameters."}})";

  // What the user is shown, and what ethers recovers from the answer.
  struct Signed {
    const char* method;
    std::string params;
    std::string shown;
    nlohmann::json message;  // For the check: text, or {"messageHex": ...}.
  } signs[] = {
      {"eth_sign", "['" + upper_account + "', '0x68656c6c6f']", "hello",
       {{"message", "hello"}}},
      {"personal_sign", "['0xff00fe', '" + account + "']", "0xff00fe",
       {{"messageHex", "0xff00fe"}}},
  };
  std::string bytes_signature;
  for (const Signed& c : signs) {
    SCOPED_TRACE(c.method);
    Start(tab, std::string("ethereum.request({method: '") + c.method + "', params: " + c.params +
                   "})");
    mojom::SignMessageRequestPtr request = AnswerSignRequest(true);
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->sign_data->is_eth_standard_sign_data());
    EXPECT_EQ(request->sign_data->get_eth_standard_sign_data()->message, c.shown);
    EXPECT_EQ(request->chain_id, kChainIdHex);
    const base::Value signature = Settled(tab);
    ASSERT_TRUE(signature.is_dict() && signature.GetDict().FindString("ok")) << Text(signature);
    nlohmann::json check = c.message;
    check["action"] = "verifyMessage";
    check["signature"] = *signature.GetDict().FindString("ok");
    EXPECT_EQ(RunNodeReference("dapp_check.mjs", check)["signer"], kAccount0);
    bytes_signature = *signature.GetDict().FindString("ok");
  }

  // The signer of the bytes' signature, answered at once; a signature one
  // digit short or long is no signature.
  struct Recover {
    std::string signature;
    std::string answer;
  } recovers[] = {
      {bytes_signature, R"({"ok":")" + std::string(kAccount0) + R"("})"},
      {bytes_signature.substr(0, 131), invalid},
      {bytes_signature + "0", invalid},
  };
  for (const Recover& c : recovers) {
    SCOPED_TRACE(c.signature);
    const std::string answer = Text(Ask(
        tab, "ethereum.request({method: 'personal_ecRecover', params: ['0xff00fe', '" +
                 c.signature + "']})"));
    EXPECT_TRUE(base::EqualsCaseInsensitiveASCII(answer, c.answer)) << answer;
  }

  // Typed data bound to chain 1 while the site is on the node's chain.
  const nlohmann::json typed = {
      {"types", {{"EIP712Domain", {{{"name", "name"}, {"type", "string"}},
                                   {{"name", "chainId"}, {"type", "uint256"}}}},
                 {"Note", {{{"name", "text"}, {"type", "string"}}}}}},
      {"primaryType", "Note"},
      {"domain", {{"name", "Notes"}, {"chainId", 1}}},
      {"message", {{"text", "hi"}}}};
  EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_signTypedData_v4', params: ['" +
                              account + "', " + nlohmann::json(typed.dump()).dump() + "]})")),
            R"({"error":{"code":-32603,"message":")" +
                talvex_wallet::GetWalletErrorMessage(talvex_wallet::kWalletChainMismatchMessageId,
                                                     "0x1") +
                R"("}})");
  EXPECT_TRUE(PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignMessageRequests).empty());

  // A transaction signed only: the page gets the signed bytes, sends them
  // itself, and the node mines them.
  Start(tab, "ethereum.request({method: 'eth_signTransaction', params: [{from: '" + upper_account +
                 "', to: '" + std::string(kRecipient) + "', value: '0x2386f26fc10000'}]})");
  ASSERT_NO_FATAL_FAILURE(ApproveQueuedTransaction(mojom::CoinType::kEth, kChainIdHex));
  const base::Value signed_tx = Settled(tab);
  ASSERT_TRUE(signed_tx.is_dict() && signed_tx.GetDict().FindString("ok")) << Text(signed_tx);
  const std::string raw = *signed_tx.GetDict().FindString("ok");
  nlohmann::json parsed =
      RunNodeReference("dapp_check.mjs", {{"action", "parseTransaction"}, {"raw", raw}});
  EXPECT_EQ(parsed["from"], kAccount0) << parsed.dump();
  EXPECT_EQ(parsed["to"], kRecipient);
  EXPECT_EQ(parsed["value"], "10000000000000000");
  EXPECT_EQ(parsed["chainId"], std::to_string(kChainId));
  EXPECT_EQ(parsed["type"], 2);
  EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_sendRawTransaction', params: ['" + raw +
                              "']})")),
            R"({"ok":")" + parsed["hash"].get<std::string>() + R"("})");
  nlohmann::json balance = RunNodeReference(
      "dapp_check.mjs", {{"action", "balance"}, {"rpc", node->url().spec()},
                         {"address", kRecipient}});
  EXPECT_EQ(balance["balance"], "10000010000000000000000");
  // The node's refusal reaches the page with the node's code.
  const base::Value refused =
      Ask(tab, "ethereum.request({method: 'eth_sendRawTransaction', params: ['0x1234']})");
  ASSERT_TRUE(refused.is_dict() && refused.GetDict().FindDict("error")) << Text(refused);
  EXPECT_NE(refused.GetDict().FindDict("error")->FindInt("code").value_or(4200), 4200)
      << Text(refused);

  // The site's chain is one the wallet no longer has.
  base::Value::Dict per_origin;
  per_origin.Set(url::Origin::Create(SecureUrl("/")).Serialize(), "0x4242");
  base::Value::Dict selected;
  selected.Set("ethereum", std::move(per_origin));
  profile_->GetPrefs()->SetDict("zelko.wallet.selected_networks_origin", std::move(selected));
  EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_sendTransaction', params: [{from: '" +
                              account + "', to: '" + std::string(kRecipient) +
                              "', value: '0x1'}]})")),
            R"({"error":{"code":-32603,"message":"Internal JSON-RPC error"}})");
}

// Chains the page adds or switches to, with the user's approval, and the
// events the page hears when the wallet changes the chain or the account.
TEST_F(WalletProvidersEndToEndTest, ChainsAndAccountsChangeWithTheUsersApproval) {
  if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  std::unique_ptr<AnvilNode> node = AnvilNode::Start(kChainId);
  std::unique_ptr<AnvilNode> other = AnvilNode::Start(kChainId + 1);
  ASSERT_TRUE(node && other);
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ASSERT_NO_FATAL_FAILURE(UseNode(*node));
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  const url::Origin origin = url::Origin::Create(SecureUrl("/"));
  Start(tab, "ethereum.request({method: 'eth_requestAccounts'})");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {kAccount0, kAccount1}));
  // No dapp account selected yet: the page sees both.
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":[")" + base::ToLowerASCII(kAccount0) + R"(",")" +
                                    base::ToLowerASCII(kAccount1) + R"("]})");
  ASSERT_EQ(RunScriptInPage(tab, "events = []; 'cleared'"), base::Value("cleared"));

  // A switch to a chain the wallet knows waits for the user.
  Start(tab, "ethereum.request({method: 'wallet_switchEthereumChain', params: [{chainId: '0x1'}]})");
  mojom::SwitchChainRequestPtr switch_request =
      FirstPending(json_rpc(), &talvex_wallet::JsonRpcService::GetPendingSwitchChainRequests);
  ASSERT_TRUE(switch_request);
  EXPECT_EQ(switch_request->origin_info->origin_spec, origin.Serialize());
  std::string request_id = switch_request->request_id;
  json_rpc()->NotifySwitchChainRequestProcessed(request_id, true);
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"none"})");
  EXPECT_EQ(RunScriptInPage(tab, "ethereum.chainId"), base::Value("0x1"));

  // A chain the wallet does not know is added, then offered for switching.
  const std::string added_chain = "0x7a6a";
  Start(tab, "ethereum.request({method: 'wallet_addEthereumChain', params: [{chainId: '" +
                 added_chain + "', chainName: 'Other', rpcUrls: ['" + other->url().spec() +
                 "'], nativeCurrency: {name: 'Ether', symbol: 'ETH', decimals: 18}}]})");
  ASSERT_TRUE(FirstPending(json_rpc(), &talvex_wallet::JsonRpcService::GetPendingAddChainRequests));
  json_rpc()->AddEthereumChainRequestCompleted(added_chain, true);
  switch_request = FirstPending(
      json_rpc(), &talvex_wallet::JsonRpcService::GetPendingSwitchChainRequests, base::Seconds(20));
  ASSERT_TRUE(switch_request);
  request_id = switch_request->request_id;
  json_rpc()->NotifySwitchChainRequestProcessed(request_id, true);
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"none"})");
  // The page now reads the added chain's node.
  Start(tab, "ethereum.request({method: 'eth_chainId'})");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":")" + added_chain + R"("})");

  // The wallet's own switches reach the page as events.
  ASSERT_TRUE(json_rpc()->SetNetwork(kChainIdHex, mojom::CoinType::kEth, origin));
  mojom::AccountIdPtr second;
  for (const auto& account : keyring()->GetAllAccountInfos()) {
    if (base::EqualsCaseInsensitiveASCII(account->address, kAccount1)) {
      second = account->account_id.Clone();
    }
  }
  ASSERT_TRUE(second);
  ASSERT_TRUE(keyring()->SetSelectedAccountSync(*second));
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, "events.length") == base::Value(4);
  })) << Text(RunScriptInPage(tab, "JSON.stringify(events)"));
  EXPECT_EQ(RunScriptInPage(tab, "JSON.stringify(events)"),
            base::Value(R"([["chainChanged","0x1"],["chainChanged",")" + added_chain +
                        R"("],["chainChanged","0x7a69"],["accountsChanged",[")" +
                        base::ToLowerASCII(kAccount1) + R"("]]])"))
      << "four events expected; got " << Text(RunScriptInPage(tab, "JSON.stringify(events)"));
}

// What the page gets when the user or the wallet refuses.
TEST_F(WalletProvidersEndToEndTest, RefusalsReachThePageAsProviderErrors) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  struct Case {
    const char* script;
    const char* answer;
  } refused[] = {
      {"ethereum.request({method: 42})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      {"ethereum.request({method: 'wallet_requestPermissions', params: [{other: {}}]})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      // A subscription without a kind is no request at all.
      {"ethereum.request({method: 'eth_subscribe', params: []})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      // No account is allowed yet: every account-naming method is 4100.
      {"ethereum.request({method: 'personal_sign', params: ['0x01', '0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266']})",
       R"({"error":{"code":4100,"message":"The requested account and/or method has not been authorized by the user."}})"},
      {"ethereum.request({method: 'eth_accounts'})", R"({"ok":[]})"},
      {"ethereum.request({method: 'web3_clientVersion'})", R"({"ok":"TalvexWallet/v126.0.6478.126"})"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.script);
    Start(tab, c.script);
    EXPECT_EQ(Text(Settled(tab)), c.answer);
  }

  // The user closes the account prompt: 4001.
  Start(tab, "ethereum.request({method: 'eth_requestAccounts'})");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {}));
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
  // The user allows one account; the others stay refused (4100).
  Start(tab, "ethereum.request({method: 'eth_requestAccounts'})");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {kAccount0}));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":[")" + base::ToLowerASCII(kAccount0) + R"("]})");
  Start(tab, "ethereum.request({method: 'personal_sign', params: ['0x01', '" +
                 base::ToLowerASCII(kAccount1) + "']})");
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4100,"message":"The requested account and/or method has not been authorized by the user."}})");
  // A hidden tab starts nothing that asks the user.
  tab->WasHidden();
  Start(tab, "ethereum.request({method: 'personal_sign', params: ['0x01', '" +
                 base::ToLowerASCII(kAccount0) + "']})");
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":-32002,"message":"The request was refused: its tab is not active."}})");
}

// The page object's selectedAddress moves only with the answers that say so:
// an account grant sets it, the permissions answer clears it, and reads that
// name no account leave it alone.
TEST_F(WalletProvidersEndToEndTest, ThePagesSelectedAddressFollowsTheAccountAnswers) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  const std::string account = base::ToLowerASCII(kAccount0);
  auto selected = [&] { return RunScriptInPage(tab, "String(ethereum.selectedAddress)"); };
  EXPECT_EQ(selected(), base::Value("undefined"));
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  EXPECT_EQ(selected(), base::Value(account));

  struct Case {
    const char* script;
    std::string answer;
    bool clears_selected;
  } cases[] = {
      {"ethereum.request({method: 'eth_accounts'})", R"({"ok":[")" + account + R"("]})", false},
      {"ethereum.request({method: 'eth_coinbase'})", R"({"ok":")" + account + R"("})", false},
      {"ethereum.request({method: 'web3_clientVersion'})",
       R"({"ok":"TalvexWallet/v126.0.6478.126"})", false},
      {"ethereum.request({method: 42})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})",
       false},
      {"ethereum.request({method: 'wallet_getPermissions'}).then(p => p.length)", R"({"ok":1})",
       true},
      // Already allowed: answered at once, and the address comes back.
      {"ethereum.request({method: 'eth_requestAccounts'})", R"({"ok":[")" + account + R"("]})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Text(Ask(tab, c.script)), c.answer);
    EXPECT_EQ(selected(), base::Value(c.clears_selected ? std::string("undefined") : account));
  }
}

// Providers only in secure contexts: not on an http page of a network host,
// not in a sandboxed frame; and the browser itself refuses such a frame a
// provider, whatever its renderer asks.
TEST_F(WalletProvidersEndToEndTest, InsecurePagesAndSandboxedFramesSeeNoProvider) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* insecure = ShowInTheWindow(InsecureUrl("/dapp"));
  EXPECT_EQ(RunScriptInPage(insecure, "[typeof window.ethereum, typeof window.talvexEthereum,"
                                      " typeof window.solana, typeof window.talvexSolana].join()"),
            base::Value("undefined,undefined,undefined,undefined"));
  mojo::Remote<mojom::EthereumProvider> asked;
  insecure->GetPrimaryMainFrame()->GetInterface(mojom::EthereumProvider::Name_,
                                                asked.BindNewPipeAndPassReceiver().PassPipe());
  mojo::Remote<mojom::SolanaProvider> asked_solana;
  insecure->GetPrimaryMainFrame()->GetInterface(
      mojom::SolanaProvider::Name_, asked_solana.BindNewPipeAndPassReceiver().PassPipe());
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(asked.is_connected());
  EXPECT_FALSE(asked_solana.is_connected());

  content::WebContents* framed = ShowInTheWindow(SecureUrl("/frames"));
  std::vector<std::string> seen;
  framed->ForEachRenderFrameHost([&](content::RenderFrameHost* frame) {
    if (frame->GetParent()) {
      seen.push_back(frame->GetLastCommittedURL().query() + ":" +
                     Text(RunScriptInFrame(frame, "[typeof window.ethereum,"
                                                  " typeof window.solana].join()")));
    }
  });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"plain:object,object", "sandboxed:undefined,undefined"}));
  mojo::Remote<mojom::EthereumProvider> secure;
  framed->GetPrimaryMainFrame()->GetInterface(mojom::EthereumProvider::Name_,
                                              secure.BindNewPipeAndPassReceiver().PassPipe());
  base::test::TestFuture<const std::string&> chain;
  secure->GetChainId(chain.GetCallback());
  EXPECT_EQ(chain.Get(), "0x1");
}

// The renderer installs what its configuration asks for, for each new
// window: the product's Ethereum and Solana objects each on its own flag,
// and nothing at all for a configuration that would offer the window's
// ethereum without the product's own (which the browser never sends).
TEST_F(WalletProvidersEndToEndTest, EachWindowGetsTheProvidersItsConfigurationAsksFor) {
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/page"));
  struct Case {
    bool talvex_ethereum;
    bool window_ethereum;
    bool talvex_solana;
    const char* seen;  // talvexEthereum, ethereum, talvexSolana, solana
  } cases[] = {
      {true, true, true, "object,object,object,object"},
      {true, false, false, "object,undefined,undefined,undefined"},
      {false, false, true, "undefined,undefined,object,object"},
      {false, true, true, "undefined,undefined,undefined,undefined"},
      {false, false, false, "undefined,undefined,undefined,undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    auto flags = zelko::mojom::RendererConfigurationFlags::New();
    flags->install_wallet_ethereum_provider = c.talvex_ethereum;
    flags->install_window_ethereum = c.window_ethereum;
    flags->install_wallet_solana_provider = c.talvex_solana;
    mojo::Remote<zelko::mojom::ZelkoRendererConfiguration> configuration;
    tab->GetRenderProcessHost()->GetRemoteAssociatedInterface(
        configuration.BindNewPipeAndPassReceiver());
    configuration->UpdateConfiguration(std::move(flags));
    configuration.FlushForTesting();
    content::LoadStopWaiter waiter(tab);
    tab->GetController().Reload(content::ReloadType::NORMAL, false);
    waiter.Wait();
    EXPECT_EQ(RunScriptInPage(tab, "[typeof window.talvexEthereum, typeof window.ethereum,"
                                   " typeof window.talvexSolana, typeof window.solana].join()"),
              base::Value(c.seen));
  }
}

// A Solana dapp with @solana/web3.js: it connects, has a message and a
// transaction signed (both verify offline), and has a transaction signed
// and sent to a node that takes it only with a valid signature.
TEST_F(WalletProvidersEndToEndTest, ASolanaDappUsesTheWalletThroughWeb3) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  SolanaStandIn node;
  std::string address;
  ASSERT_NO_FATAL_FAILURE(StartSolanaWallet(node, &address));

  content::WebContents* tab = ShowInTheWindow(SecureUrl("/solana-dapp"));
  ASSERT_EQ(RunScriptInPage(tab, "typeof solanaWeb3 + ' ' + (window.solana === window.talvexSolana)"
                                 " + ' ' + solana.isConnected + ' ' + solana.publicKey"),
            base::Value("object true false null"));
  // Signing before connecting is refused.
  Start(tab, "solana.signMessage(Uint8Array.of(1, 2, 3))");
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4100,"message":"The requested account and/or method has not been authorized by the user."}})");

  Start(tab, "(solana.on('connect', key => { window.eventKey = key; }),"
             " solana.connect().then(r => { window.connectKey = r.publicKey;"
             " return r.publicKey.toString(); }))");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {address}, mojom::CoinType::kSol));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":")" + address + R"("})");
  EXPECT_EQ(RunScriptInPage(tab, "solana.isConnected + ' ' + solana.publicKey.toBase58()"),
            base::Value("true " + address));
  // The provider's keys (the accessor's, the connect answer's and the
  // event's) go into the page library's PublicKey as they are, and the
  // keys compare equal both ways; other keys do not.
  EXPECT_EQ(RunScriptInPage(
                tab,
                "(() => { const key = solana.publicKey; const mine = new solanaWeb3.PublicKey(key);"
                " const none = solanaWeb3.PublicKey.default;"
                " return [mine.toBase58(), mine.equals(key), key.equals(mine),"
                "   new solanaWeb3.PublicKey(connectKey).equals(eventKey),"
                "   eventKey.equals(new solanaWeb3.PublicKey(connectKey)), connectKey.equals(key),"
                "   new solanaWeb3.PublicKey(key.toBytes()).equals(key), key.equals(none),"
                "   none.equals(key), new solanaWeb3.PublicKey(none).equals(key),"
                "   key instanceof solanaWeb3.PublicKey].join(' '); })()"),
            base::Value(address + " true true true true true true false false false false"));

  // A message, signed after approval, verified by @noble/curves.
  Start(tab,
        "solana.signMessage(Uint8Array.from('hello from the dapp', c => c.charCodeAt(0)))"
        ".then(r => r.publicKey.toString() + ' ' +"
        " Array.from(r.signature, b => b.toString(16).padStart(2, '0')).join(''))");
  ASSERT_TRUE(AnswerSignRequest(true));
  base::Value signed_message = Settled(tab);
  const std::string* signed_text =
      signed_message.is_dict() ? signed_message.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(signed_text) << Text(signed_message);
  ASSERT_EQ(signed_text->substr(0, address.size()), address);
  std::string hello_hex;
  for (char c : std::string("hello from the dapp")) {
    hello_hex += base::StringPrintf("%02x", static_cast<unsigned char>(c));
  }
  nlohmann::json verified = RunNodeReference(
      "dapp_check.mjs", {{"action", "verifyEd25519"}, {"publicKey", address},
                         {"message", hello_hex},
                         {"signature", signed_text->substr(address.size() + 1)}});
  EXPECT_EQ(verified["valid"], true);

  // A transaction signed (not sent) comes back as the wallet library's
  // Transaction, which the page's library takes: its wire form is read
  // back and verifies there, its fee payer and the page's key are equal
  // both ways, and its message is the one the page built. The signature
  // verifies offline too.
  const std::string make_tx = MemoTransaction("104, 105");
  const std::string hex_of = kHexOf;
  Start(tab, "solana.signTransaction(" + make_tx + ").then(t => { window.signedTx = t;"
             " const payer = new solanaWeb3.PublicKey(solana.publicKey);"
             " const page = solanaWeb3.Transaction.from(t.serialize());"
             " return [t instanceof solanaWeb3.Transaction, page.verifySignatures(),"
             "   t.feePayer.equals(payer), payer.equals(t.feePayer),"
             "   " + hex_of + "(page.serializeMessage()) === " + hex_of + "(" + make_tx +
             ".serializeMessage()), " + hex_of + "(t.serializeMessage()), " + hex_of +
             "(t.signature)].join(' '); })");
  mojom::SignTransactionRequestPtr sign_request =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignTransactionRequests);
  ASSERT_TRUE(sign_request);
  EXPECT_EQ(sign_request->origin_info->origin_spec, url::Origin::Create(SecureUrl("/")).Serialize());
  hub()->NotifySignTransactionRequestProcessed(true, sign_request->id, nullptr, std::nullopt);
  base::Value signed_tx = Settled(tab);
  const std::string* tx_text = signed_tx.is_dict() ? signed_tx.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(tx_text) << Text(signed_tx);
  std::vector<std::string> parts = base::SplitString(*tx_text, " ", base::KEEP_WHITESPACE,
                                                     base::SPLIT_WANT_ALL);
  ASSERT_EQ(parts.size(), 7u) << *tx_text;
  EXPECT_EQ(base::JoinString(std::vector<std::string>(parts.begin(), parts.begin() + 5), " "), "false true true true true");
  verified = RunNodeReference("dapp_check.mjs",
                              {{"action", "verifyEd25519"}, {"publicKey", address},
                               {"message", parts[5]}, {"signature", parts[6]}});
  EXPECT_EQ(verified["valid"], true);
  // The library's own check agrees: the signature verifies, a changed one
  // does not, and the wire form of a changed one is refused unless the
  // page asks for it unchecked.
  EXPECT_EQ(RunScriptInPage(
                tab,
                "(() => { const t = signedTx; const good = t.signature; const ok = t.verifySignatures();"
                " const bad = Uint8Array.from(good); bad[0] ^= 1; t.signatures[0].signature = bad;"
                " const refused = t.verifySignatures(); let threw = false;"
                " try { t.serialize(); } catch (e) {"
                "   threw = e.message.startsWith('Signature verification failed.'); }"
                " const unchecked = t.serialize({verifySignatures: false}).length > 0;"
                " t.signatures[0].signature = good;"
                " return [ok, refused, threw, unchecked, t.verifySignatures()].join(' '); })()"),
            base::Value("true false true true true"));

  // A v0 transaction comes back as the library's VersionedTransaction.
  Start(tab, "solana.signTransaction(" + MemoV0Transaction("106") + ").then(t => {"
             " const payer = new solanaWeb3.PublicKey(solana.publicKey);"
             " const page = solanaWeb3.VersionedTransaction.deserialize(t.serialize());"
             " return [t.version, page.version, t.message.staticAccountKeys[0].equals(payer),"
             "   payer.equals(t.message.staticAccountKeys[0]), " + hex_of +
             "(page.message.serialize()) === " + hex_of + "(t.message.serialize()), " + hex_of +
             "(t.message.serialize()), " + hex_of + "(t.signatures[0])].join(' '); })");
  mojom::SignTransactionRequestPtr v0_request =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignTransactionRequests);
  ASSERT_TRUE(v0_request);
  hub()->NotifySignTransactionRequestProcessed(true, v0_request->id, nullptr, std::nullopt);
  base::Value signed_v0 = Settled(tab);
  const std::string* v0_text = signed_v0.is_dict() ? signed_v0.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(v0_text) << Text(signed_v0);
  parts = base::SplitString(*v0_text, " ", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(parts.size(), 7u) << *v0_text;
  EXPECT_EQ(base::JoinString(std::vector<std::string>(parts.begin(), parts.begin() + 5), " "), "0 0 true true true");
  EXPECT_EQ(parts[5].substr(0, 2), "80");
  verified = RunNodeReference("dapp_check.mjs",
                              {{"action", "verifyEd25519"}, {"publicKey", address},
                               {"message", parts[5]}, {"signature", parts[6]}});
  EXPECT_EQ(verified["valid"], true);

  // The wallet's own transaction object goes back to the wallet as a page's
  // would: signed and sent, the node takes it.
  Start(tab, "solana.signAndSendTransaction(signedTx).then(r => r.signature)");
  ASSERT_NO_FATAL_FAILURE(ApproveQueuedTransaction(mojom::CoinType::kSol, "0x67"));
  base::Value resent = Settled(tab);
  ASSERT_TRUE(resent.is_dict() && resent.GetDict().FindString("ok")) << Text(resent);
  ASSERT_EQ(node.accepted().size(), 1u);
  EXPECT_EQ(*resent.GetDict().FindString("ok"), node.accepted()[0]);

  // Signed and sent: the node takes it only with a valid signature.
  Start(tab, "solana.signAndSendTransaction(" + make_tx + ").then(r => r.publicKey + ' ' + r.signature)");
  ASSERT_NO_FATAL_FAILURE(ApproveQueuedTransaction(mojom::CoinType::kSol, "0x67"));
  base::Value sent = Settled(tab);
  const std::string* sent_text = sent.is_dict() ? sent.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(sent_text) << Text(sent);
  ASSERT_EQ(node.accepted().size(), 2u);
  EXPECT_EQ(node.refused(), 0);
  EXPECT_EQ(*sent_text, address + " " + node.accepted()[1]);

  // Disconnected, the page is refused again.
  Start(tab, "solana.disconnect()");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"none"})");
  EXPECT_EQ(RunScriptInPage(tab, "solana.isConnected"), base::Value(false));
}

// Transactions are page objects: one whose members throw when read, are
// not the functions or lists they should be, or name more signatures than
// keys is refused with the provider's own TypeError before anything goes
// to the browser.
TEST_F(WalletProvidersEndToEndTest, APagesMalformedTransactionsAreRefusedBeforeTheBrowser) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/page"));
  const std::string message = "serializeMessage: () => Uint8Array.of(1, 2)";
  const char* kinds[] = {"signTransaction", "signAndSendTransaction"};
  const std::string transactions[] = {
      "{get message() { throw new Error('boom'); }}",
      "{message: {serialize: 5, staticAccountKeys: []}, signatures: []}",
      "{serializeMessage: () => { throw new Error('no'); }, signatures: []}",
      "{serializeMessage: 7, signatures: []}",
      "{" + message + ", signatures: 5}",
      "{" + message + ", get signatures() { throw new Error('late'); }}",
      "{" + message + ", signatures: [{publicKey: {toString() { throw new Error('key'); }}}]}",
      "{" + message + ", signatures: [{signature: 'text', publicKey: 'x'}]}",
      "{message: {serialize: () => Uint8Array.of(1), staticAccountKeys: []},"
      " signatures: [Uint8Array.of(1)]}",
  };
  for (const std::string& transaction : transactions) {
    for (const char* kind : kinds) {
      SCOPED_TRACE(std::string(kind) + " " + transaction);
      EXPECT_EQ(RunScriptInPage(tab, std::string("(() => { try { solana.") + kind + "(" +
                                         transaction + "); return 'sent'; } catch (e) {"
                                         " return (e instanceof TypeError) + ' ' + e.message; }"
                                         " })()"),
                base::Value("true Invalid method parameters."));
    }
    SCOPED_TRACE(transaction);
    EXPECT_EQ(RunScriptInPage(tab, "(() => { try { solana.signAllTransactions([" + transaction +
                                       "]); return 'sent'; } catch (e) {"
                                       " return (e instanceof TypeError) + ' ' + e.message; } })()"),
              base::Value("true Invalid method parameters."));
  }
  EXPECT_TRUE(
      PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignTransactionRequests).empty());
}

// A transaction to sign is checked against the node of the chain selected
// when the page asked, and the user is shown that chain, even when the
// wallet switches networks while the node answers: the blockhash the node
// found valid belongs to that chain only.
TEST_F(WalletProvidersEndToEndTest, ASigningRequestNamesTheChainWhoseNodeCheckedIt) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js"}); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  SolanaStandIn node;
  std::string address;
  ASSERT_NO_FATAL_FAILURE(StartSolanaWallet(node, &address));
  ASSERT_NO_FATAL_FAILURE(AddSolanaChain(node, "0x66"));

  content::WebContents* tab = ShowInTheWindow(SecureUrl("/solana-dapp"));
  ASSERT_NO_FATAL_FAILURE(ConnectSolana(tab, address));

  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "signAllTransactions" : "signTransaction");
    ASSERT_TRUE(json_rpc()->SetNetwork("0x67", mojom::CoinType::kSol, std::nullopt));
    node.HoldBlockhashChecks(true);
    const int checks = node.blockhash_checks();
    Start(tab, std::string(all ? "solana.signAllTransactions([" : "solana.signTransaction(") +
                   MemoTransaction("1") + (all ? "])" : ")") + ".then(() => 'signed')");
    ASSERT_TRUE(base::test::RunUntil([&] { return node.blockhash_checks() > checks; }));
    // The user picks another network while the node is asked.
    ASSERT_TRUE(json_rpc()->SetNetwork("0x66", mojom::CoinType::kSol, std::nullopt));
    node.HoldBlockhashChecks(false);
    std::string shown_chain;
    int32_t id = 0;
    if (all) {
      mojom::SignAllTransactionsRequestPtr request =
          FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests);
      ASSERT_TRUE(request);
      shown_chain = request->chain_id;
      id = request->id;
      hub()->NotifySignAllTransactionsRequestProcessed(false, id, std::nullopt, std::nullopt);
    } else {
      mojom::SignTransactionRequestPtr request =
          FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignTransactionRequests);
      ASSERT_TRUE(request);
      shown_chain = request->chain_id;
      id = request->id;
      hub()->NotifySignTransactionRequestProcessed(false, id, nullptr, std::nullopt);
    }
    EXPECT_EQ(shown_chain, "0x67");
    EXPECT_EQ(Text(Settled(tab)),
              R"({"error":{"code":4001,"message":"The user rejected the request."}})");
  }
}

// A page asks for a batch of transactions to be signed: the wallet shows
// the user one request holding all of them, and on that one approval the
// page gets every transaction back signed, each signature verifying
// offline. A refusal, a device answer that does not cover the batch and an
// empty batch sign nothing.
TEST_F(WalletProvidersEndToEndTest, ASolanaDappHasABatchSignedOnOneApproval) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  SolanaStandIn node;
  std::string address;
  content::WebContents* tab = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartConnectedSolanaDapp(node, &address, &tab));

  const std::string batch = "[" + MemoTransaction("104") + ", " + MemoTransaction("105, 106") +
                            ", " + MemoTransaction("107, 108, 109") + "]";
  // The one waiting batch request, once the page's call has reached the hub.
  auto pending_batch = [&] {
    return FirstPending(hub(), &talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests,
                        base::Seconds(10), /*at_most_one=*/true);
  };
  auto single_requests = [&] {
    return PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignTransactionRequests).size();
  };

  Start(tab, "solana.signAllTransactions(" + batch + ").then(all => all.map(t =>"
             " (t instanceof solanaWeb3.Transaction) + ' ' +"
             " solanaWeb3.Transaction.from(t.serialize()).verifySignatures() + ' ' + " +
             kHexOf + "(t.serializeMessage()) + ' ' + " + kHexOf + "(t.signature)).join('|'))");
  mojom::SignAllTransactionsRequestPtr request = pending_batch();
  ASSERT_TRUE(request);
  EXPECT_EQ(single_requests(), 0u);
  EXPECT_EQ(request->origin_info->origin_spec, url::Origin::Create(SecureUrl("/")).Serialize());
  EXPECT_EQ(request->from_address, address);
  EXPECT_EQ(request->coin, mojom::CoinType::kSol);
  EXPECT_EQ(request->chain_id, "0x67");
  ASSERT_EQ(request->tx_datas.size(), 3u);
  ASSERT_EQ(request->raw_messages.size(), 3u);
  hub()->NotifySignAllTransactionsRequestProcessed(true, request->id, std::nullopt, std::nullopt);
  base::Value signed_all = Settled(tab);
  const std::string* all_text =
      signed_all.is_dict() ? signed_all.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(all_text) << Text(signed_all);
  std::vector<std::string> each =
      base::SplitString(*all_text, "|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(each.size(), 3u) << *all_text;
  std::vector<std::string> messages;
  for (size_t i = 0; i < each.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::string> parts =
        base::SplitString(each[i], " ", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
    ASSERT_EQ(parts.size(), 4u) << each[i];
    // The wallet library's object, which the page's library reads back.
    EXPECT_EQ(parts[0], "false");
    EXPECT_EQ(parts[1], "true");
    // The user was shown the very message that was signed, in order.
    ASSERT_TRUE(request->raw_messages[i]->is_bytes());
    EXPECT_EQ(base::ToLowerASCII(base::HexEncode(request->raw_messages[i]->get_bytes())), parts[2]);
    nlohmann::json verified =
        RunNodeReference("dapp_check.mjs", {{"action", "verifyEd25519"}, {"publicKey", address},
                                            {"message", parts[2]}, {"signature", parts[3]}});
    EXPECT_EQ(verified["valid"], true);
    messages.push_back(parts[2]);
  }
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ(std::unique(messages.begin(), messages.end()), messages.end());
  // Nothing more waits for the user.
  EXPECT_TRUE(
      PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests).empty());
  EXPECT_EQ(single_requests(), 0u);

  // Refused, or answered with device signatures for only part of the
  // batch: the page gets an error and no signed transaction.
  struct Answer {
    const char* what;
    bool approved;
    size_t device_signatures;  // SIZE_MAX: none given
    const char* page_sees;
  } answers[] = {
      {"refused", false, SIZE_MAX,
       R"({"error":{"code":4001,"message":"The user rejected the request."}})"},
      {"two device signatures for three", true, 2,
       R"({"error":{"code":-32603,"message":"An internal error has occurred."}})"},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.what);
    Start(tab, "solana.signAllTransactions(" + batch + ").then(all => all.length)");
    mojom::SignAllTransactionsRequestPtr asked = pending_batch();
    ASSERT_TRUE(asked);
    std::optional<std::vector<mojom::ByteArrayStringUnionPtr>> signatures;
    if (answer.device_signatures != SIZE_MAX) {
      signatures.emplace();
      for (size_t i = 0; i < answer.device_signatures; ++i) {
        signatures->push_back(
            mojom::ByteArrayStringUnion::NewBytes(std::vector<uint8_t>(64, 7)));
      }
    }
    hub()->NotifySignAllTransactionsRequestProcessed(answer.approved, asked->id,
                                                     std::move(signatures), std::nullopt);
    EXPECT_EQ(Text(Settled(tab)), answer.page_sees);
  }

  // An empty batch asks the user nothing.
  Start(tab, "solana.signAllTransactions([])");
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":-32602,"message":"Invalid method parameters."}})");
  EXPECT_TRUE(
      PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests).empty());
}

// A hardware Solana account: the wallet holds no key of it, so each
// transaction of a batch carries the signature the device made (a key of
// the test stands in for the device). A batch answered with too few device
// signatures, or with text where bytes belong, signs nothing.
TEST_F(WalletProvidersEndToEndTest, AHardwareSolanaAccountSignsABatchWithTheDevicesSignatures) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  SolanaStandIn node;
  std::string software_address;
  ASSERT_NO_FATAL_FAILURE(StartSolanaWallet(node, &software_address));
  std::unique_ptr<talvex_wallet::HDKeyEd25519> device =
      talvex_wallet::HDKeyEd25519::GenerateFromPrivateKey(std::vector<uint8_t>(32, 0x5a));
  ASSERT_TRUE(device);
  const std::string address = talvex_wallet::EncodeBase58(device->GetPublicKeyBytes());
  std::vector<mojom::HardwareWalletAccountPtr> info;
  info.push_back(mojom::HardwareWalletAccount::New(address, "m/44'/501'/0'/0'", "Device", "Ledger",
                                                   "device-1", mojom::CoinType::kSol,
                                                   mojom::KeyringId::kSolana));
  base::test::TestFuture<std::optional<std::vector<mojom::AccountInfoPtr>>> added;
  keyring()->AddHardwareAccounts(std::move(info), added.GetCallback());
  ASSERT_TRUE(added.Get() && added.Get()->size() == 1u);
  const mojom::AccountIdPtr hardware_id = (*added.Get())[0]->account_id.Clone();
  ASSERT_EQ(hardware_id->kind, mojom::AccountKind::kHardware);
  ASSERT_TRUE(keyring()->SetSelectedAccountSync(*hardware_id));

  content::WebContents* tab = ShowInTheWindow(SecureUrl("/solana-dapp"));
  ASSERT_NO_FATAL_FAILURE(ConnectSolana(tab, address));

  const std::string batch = "[" + MemoTransaction("104") + ", " + MemoTransaction("105, 106") + "]";
  const std::string run_batch =
      "solana.signAllTransactions(" + batch + ").then(all => all.map(t =>"
      " solanaWeb3.Transaction.from(t.serialize()).verifySignatures() + ' ' + " +
      std::string(kHexOf) + "(t.signature)).join('|'))";

  // The device signs each message the user was shown.
  Start(tab, run_batch);
  mojom::SignAllTransactionsRequestPtr request =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->from_address, address);
  ASSERT_EQ(request->raw_messages.size(), 2u);
  std::vector<mojom::ByteArrayStringUnionPtr> device_signatures;
  std::vector<std::string> expected;
  for (const auto& message : request->raw_messages) {
    ASSERT_TRUE(message->is_bytes());
    std::vector<uint8_t> signature = device->Sign(message->get_bytes());
    ASSERT_EQ(signature.size(), 64u);
    expected.push_back("true " + base::ToLowerASCII(base::HexEncode(signature)));
    device_signatures.push_back(mojom::ByteArrayStringUnion::NewBytes(std::move(signature)));
  }
  hub()->NotifySignAllTransactionsRequestProcessed(true, request->id, std::move(device_signatures),
                                                   std::nullopt);
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":")" + base::JoinString(expected, "|") + R"("})");

  // Answers the wallet cannot use for a device account.
  struct Answer {
    const char* what;
    size_t byte_signatures;
    bool text_signature;
    bool none;
  } answers[] = {
      {"no device signatures", 0, false, true},
      {"one device signature for two", 1, false, false},
      {"a text where the second signature belongs", 1, true, false},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.what);
    Start(tab, run_batch);
    mojom::SignAllTransactionsRequestPtr asked =
        FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests);
    ASSERT_TRUE(asked);
    std::optional<std::vector<mojom::ByteArrayStringUnionPtr>> signatures;
    if (!answer.none) {
      signatures.emplace();
      for (size_t i = 0; i < answer.byte_signatures; ++i) {
        signatures->push_back(mojom::ByteArrayStringUnion::NewBytes(
            device->Sign(asked->raw_messages[i]->get_bytes())));
      }
      if (answer.text_signature) {
        signatures->push_back(mojom::ByteArrayStringUnion::NewStr("not bytes"));
      }
    }
    hub()->NotifySignAllTransactionsRequestProcessed(true, asked->id, std::move(signatures),
                                                     std::nullopt);
    EXPECT_EQ(Text(Settled(tab)),
              R"({"error":{"code":-32603,"message":"An internal error has occurred."}})");
  }
}

// The site's wallet permission changed outside the page (the user resets a
// site in its settings, or a grant comes from elsewhere): an Ethereum page
// hears accountsChanged with what it may now see, a connected Solana page
// is disconnected. Changes of other kinds tell the pages nothing.
TEST_F(WalletProvidersEndToEndTest, PermissionChangesInSiteSettingsReachThePage) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  const url::Origin origin = url::Origin::Create(SecureUrl("/"));
  Start(tab, "ethereum.request({method: 'eth_requestAccounts'})");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {kAccount0, kAccount1}));
  ASSERT_EQ(Text(Settled(tab)), R"({"ok":[")" + base::ToLowerASCII(kAccount0) + R"(",")" +
                                    base::ToLowerASCII(kAccount1) + R"("]})");
  ASSERT_EQ(RunScriptInPage(tab, "events = []; 'cleared'"), base::Value("cleared"));
  const std::string a0 = "\"" + base::ToLowerASCII(kAccount0) + "\"";
  const std::string a2 = "\"" + base::ToLowerASCII(kAccount2) + "\"";

  struct Change {
    const char* what;
    base::RepeatingCallback<void()> change;
    std::string events;  // all the page has heard so far
  } changes[] = {
      {"an unrelated kind of setting",
       base::BindRepeating(
           [](Profile* profile, GURL url) {
             HostContentSettingsMapFactory::GetForProfile(profile)->SetContentSettingDefaultScope(
                 url, url, ContentSettingsType::ZELKO_SOLANA, CONTENT_SETTING_ALLOW);
           },
           profile_.get(), SecureUrl("/")),
       "[]"},
      {"one account reset",
       base::BindRepeating(
           [](Profile* profile, url::Origin origin) {
             ASSERT_TRUE(ZelkoWalletPermissionContext::ResetPermission(
                 mojom::CoinType::kEth, profile, origin, kAccount1));
           },
           profile_.get(), origin),
       "[[\"accountsChanged\",[" + a0 + "]]]"},
      // The wallet's selected account (the last one added) among the
      // allowed ones is the one the page sees.
      {"the selected account granted",
       base::BindRepeating(
           [](Profile* profile, url::Origin origin) {
             ASSERT_TRUE(ZelkoWalletPermissionContext::AddPermission(
                 mojom::CoinType::kEth, profile, origin, kAccount2));
           },
           profile_.get(), origin),
       "[[\"accountsChanged\",[" + a0 + "]],[\"accountsChanged\",[" + a2 + "]]]"},
      {"every site reset",
       base::BindRepeating(
           [](Profile* profile) { ZelkoWalletPermissionContext::ResetAllPermissions(profile); },
           profile_.get()),
       "[[\"accountsChanged\",[" + a0 + "]],[\"accountsChanged\",[" + a2 +
           "]],[\"accountsChanged\",[]]]"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.change.Run();
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(base::test::RunUntil([&] {
      return Text(RunScriptInPage(tab, "JSON.stringify(events)")) == change.events;
    }, base::Seconds(5))) << Text(RunScriptInPage(tab, "JSON.stringify(events)"));
  }
  Start(tab, "ethereum.request({method: 'eth_accounts'})");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":[]})");

  // Solana: the connection ends when its account's permission goes.
  const std::string address = FirstSolanaAddress();
  ASSERT_FALSE(address.empty());
  content::WebContents* solana_tab = ShowInTheWindow(SecureUrl("/page"));
  ASSERT_EQ(RunScriptInPage(solana_tab, "window.heard = [];"
                                        " solana.on('disconnect', () => heard.push('disconnect'));"
                                        " 'listening'"),
            base::Value("listening"));
  ASSERT_NO_FATAL_FAILURE(ConnectSolana(solana_tab, address));
  // The Ethereum permission of the same site is no business of Solana's.
  ASSERT_TRUE(ZelkoWalletPermissionContext::AddPermission(mojom::CoinType::kEth, profile_.get(),
                                                            origin, kAccount0));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(RunScriptInPage(solana_tab, "solana.isConnected + ' ' + heard.join()"),
            base::Value("true "));
  ASSERT_TRUE(ZelkoWalletPermissionContext::ResetPermission(mojom::CoinType::kSol, profile_.get(),
                                                            origin, address));
  EXPECT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(solana_tab, "heard.join()") == base::Value("disconnect");
  }, base::Seconds(5)));
  EXPECT_EQ(RunScriptInPage(solana_tab, "solana.isConnected"), base::Value(false));
  Start(solana_tab, "solana.signMessage(Uint8Array.of(1))");
  EXPECT_EQ(Text(Settled(solana_tab)),
            R"({"error":{"code":4100,"message":"The requested account and/or method has not been authorized by the user."}})");
}

// A frame's Solana connection belongs to the page that made it: a new
// provider of the same page sees it, a new page (or a new host for the
// frame) starts unconnected and must connect again, which a site holding
// the permission does without a prompt. The delegate answers for its own
// frame only, and for nothing once its tab is gone.
TEST_F(WalletProvidersEndToEndTest, ASolanaConnectionLastsAsLongAsItsPage) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  const std::string address = FirstSolanaAddress();
  ASSERT_FALSE(address.empty());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/page"));
  content::WebContents* other_tab = ShowInTheWindow(SecureUrl("/page"));
  const std::string connected = R"({"ok":")" + address + R"("})";
  Start(tab, "solana.connect().then(r => r.publicKey.toString())");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {address}, mojom::CoinType::kSol));
  ASSERT_EQ(Text(Settled(tab)), connected);

  // What the next provider of the frame is handed.
  WalletProviderDelegateImpl delegate(tab, tab->GetPrimaryMainFrame());
  content::WebContentsObserver& hooks = delegate;
  EXPECT_TRUE(delegate.IsSolanaAccountConnected(address));
  EXPECT_EQ(delegate.GetOrigin(), url::Origin::Create(SecureUrl("/")));
  WalletProviderDelegateImpl other_delegate(other_tab, other_tab->GetPrimaryMainFrame());
  EXPECT_FALSE(other_delegate.IsSolanaAccountConnected(address));

  // Another frame's new host leaves the connection; its own frame's ends it.
  hooks.RenderFrameHostChanged(other_tab->GetPrimaryMainFrame(), nullptr);
  hooks.RenderFrameHostChanged(nullptr, tab->GetPrimaryMainFrame());
  EXPECT_TRUE(delegate.IsSolanaAccountConnected(address));
  hooks.RenderFrameHostChanged(tab->GetPrimaryMainFrame(), nullptr);
  EXPECT_FALSE(delegate.IsSolanaAccountConnected(address));
  EXPECT_EQ(RunScriptInPage(tab, "solana.isConnected"), base::Value(false));
  // The site keeps its permission: connecting again asks nothing.
  Start(tab, "solana.connect({onlyIfTrusted: true}).then(r => r.publicKey.toString())");
  ASSERT_EQ(Text(Settled(tab)), connected);
  EXPECT_TRUE(delegate.IsSolanaAccountConnected(address));
  hooks.PrimaryPageChanged(tab->GetPrimaryPage());
  EXPECT_FALSE(delegate.IsSolanaAccountConnected(address));

  // A real new page in the tab.
  Start(tab, "solana.connect({onlyIfTrusted: true}).then(r => r.publicKey.toString())");
  ASSERT_EQ(Text(Settled(tab)), connected);
  {
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(SecureUrl("/page?next"));
    waiter.Wait();
  }
  EXPECT_FALSE(delegate.IsSolanaAccountConnected(address));
  EXPECT_EQ(RunScriptInPage(tab, "solana.isConnected + ' ' + solana.publicKey"),
            base::Value("false null"));

  // Coins the providers do not serve are refused at once, without a prompt.
  base::test::TestFuture<talvex_wallet::WalletProviderDelegate::RequestPermissionsError,
                         const std::optional<std::vector<std::string>>&>
      requested;
  delegate.RequestPermissions(mojom::CoinType::kBtc, {address}, requested.GetCallback());
  EXPECT_EQ(requested.Get<0>(),
            talvex_wallet::WalletProviderDelegate::RequestPermissionsError::kInternal);
  EXPECT_FALSE(requested.Get<1>());
  // Ethereum accounts are the site's whatever the case of their digits.
  ASSERT_TRUE(ZelkoWalletPermissionContext::AddPermission(
      mojom::CoinType::kEth, profile_.get(), url::Origin::Create(SecureUrl("/")), kAccount1));
  EXPECT_TRUE(delegate.IsAccountAllowed(mojom::CoinType::kEth, base::ToLowerASCII(kAccount1)));
  EXPECT_FALSE(delegate.IsAccountAllowed(mojom::CoinType::kEth, kAccount0));
  // A site denied the coin holds no account: a present, empty list.
  HostContentSettingsMapFactory::GetForProfile(profile_.get())
      ->SetContentSettingDefaultScope(SecureUrl("/"), SecureUrl("/"),
                                      ContentSettingsType::ZELKO_SOLANA, CONTENT_SETTING_BLOCK);
  EXPECT_TRUE(delegate.IsPermissionDenied(mojom::CoinType::kSol));
  EXPECT_EQ(delegate.GetAllowedAccounts(mojom::CoinType::kSol, {address}),
            std::optional<std::vector<std::string>>(std::vector<std::string>()));

  // The tab goes: the delegate answers for nothing.
  browser_->tab_strip_model()->CloseWebContentsAt(
      browser_->tab_strip_model()->GetIndexOfWebContents(tab), 0);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(delegate.GetOrigin().opaque());
  EXPECT_FALSE(delegate.IsTabVisible());
  EXPECT_FALSE(delegate.IsSolanaAccountConnected(address));
}

// Subscriptions follow the node: newHeads gets every polled block (anvil
// mines them), logs gets each log of its filter once; unsubscribing ends a
// subscription, and kinds the wallet does not serve are refused.
TEST_F(WalletProvidersEndToEndTest, SubscriptionsFollowTheNodesBlocksAndLogs) {
  if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  if (std::string missing = NodeReferenceMissing({"ethers"}); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  talvex_wallet::EthereumProviderImpl::ScopedPollIntervalForTesting quick(base::Milliseconds(200));
  std::unique_ptr<AnvilNode> node = AnvilNode::Start(kChainId);
  ASSERT_TRUE(node);
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ASSERT_NO_FATAL_FAILURE(UseNode(*node));
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_EQ(RunScriptInPage(tab, "window.heard = {};"
                                 " ethereum.on('message', m => (heard[m.data.subscription] ||="
                                 "   []).push(m.type === 'eth_subscription' ? m.data.result : null));"
                                 " 'listening'"),
            base::Value("listening"));

  // Two newHeads subscriptions, each with an id of its own.
  const base::Value first = Ask(tab, "ethereum.request({method: 'eth_subscribe', params: ['newHeads']})");
  const base::Value second = Ask(tab, "ethereum.request({method: 'eth_subscribe', params: ['newHeads']})");
  ASSERT_TRUE(first.is_dict() && first.GetDict().FindString("ok")) << Text(first);
  ASSERT_TRUE(second.is_dict() && second.GetDict().FindString("ok")) << Text(second);
  const std::string heads = *first.GetDict().FindString("ok");
  const std::string other_heads = *second.GetDict().FindString("ok");
  EXPECT_NE(heads, other_heads);
  for (const std::string& id : {heads, other_heads}) {
    EXPECT_EQ(id.size(), 34u) << id;
    EXPECT_TRUE(base::StartsWith(id, "0x") &&
                std::all_of(id.begin() + 2, id.end(), [](char c) { return base::IsHexDigit(c) &&
                                                                    !base::IsAsciiUpper(c); }))
        << id;
  }
  // Both hear the blocks anvil mines, the same block each.
  nlohmann::json mined = RunNodeReference(
      "dapp_check.mjs", {{"action", "mine"}, {"rpc", node->url().spec()}, {"blocks", 3}});
  ASSERT_EQ(mined["block"], 3) << mined.dump();
  const std::string seen_block_three =
      "[heads, other].map(id => (heard[id] || []).some(b => b.number === '0x3')).join()";
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, "(() => { const heads = '" + heads + "', other = '" + other_heads +
                                    "'; return " + seen_block_three + "; })()") ==
           base::Value("true,true");
  }, base::Seconds(20))) << Text(RunScriptInPage(tab, "JSON.stringify(Object.keys(heard))"));
  EXPECT_EQ(RunScriptInPage(tab, "heard['" + heads + "'].at(-1).hash === heard['" + other_heads +
                                     "'].at(-1).hash"),
            base::Value(true));

  // A logs subscription with a filter: a contract's log reaches it once,
  // however often the node is asked again.
  const std::string contract = "0x00000000000000000000000000000000000c0de1";
  const std::string topic = "0x" + std::string(62, '0') + "2a";
  const base::Value logs = Ask(tab, "ethereum.request({method: 'eth_subscribe', params: ['logs',"
                                    " {address: '" + contract + "'}]})");
  ASSERT_TRUE(logs.is_dict() && logs.GetDict().FindString("ok")) << Text(logs);
  const std::string logs_id = *logs.GetDict().FindString("ok");
  nlohmann::json emitted = RunNodeReference(
      "dapp_check.mjs", {{"action", "emitLog"}, {"rpc", node->url().spec()},
                         {"contract", contract}, {"topic", topic}});
  ASSERT_EQ(emitted["logs"], 1) << emitted.dump();
  const std::string block_hex = base::StringPrintf("0x%x", emitted["block"].get<int>());
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, "(heard['" + logs_id + "'] || []).length") == base::Value(1);
  }, base::Seconds(20)));
  EXPECT_EQ(RunScriptInPage(tab, "(l => [l.address, l.topics.join(), l.blockNumber].join(' '))("
                                 "heard['" + logs_id + "'][0])"),
            base::Value(contract + " " + topic + " " + block_hex));
  // Several more polls of the same block (newHeads hears each) bring no
  // second copy of the log.
  const std::string heads_count = "heard['" + heads + "'].length";
  const int polls_before = RunScriptInPage(tab, heads_count).GetInt();
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, heads_count).GetInt() >= polls_before + 4;
  }, base::Seconds(20)));
  EXPECT_EQ(RunScriptInPage(tab, "heard['" + logs_id + "'].length"), base::Value(1));

  // What cannot be subscribed to, and ids that were never given.
  struct Case {
    std::string script;
    std::string answer;
  } cases[] = {
      {"ethereum.request({method: 'eth_subscribe', params: ['logs']})",
       R"({"error":{"code":-32603,"message":"The subscription type is not supported."}})"},
      {"ethereum.request({method: 'eth_subscribe', params: ['newPendingTransactions']})",
       R"({"error":{"code":-32603,"message":"The subscription type is not supported."}})"},
      {"ethereum.request({method: 'eth_subscribe', params: ['logs', {}, {}]})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      {"ethereum.request({method: 'eth_subscribe', params: ['logs', 'everything']})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      {"ethereum.request({method: 'eth_unsubscribe', params: ['0x" + std::string(32, '1') + "']})",
       R"({"ok":false})"},
      {"ethereum.request({method: 'eth_unsubscribe', params: []})",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Text(Ask(tab, c.script)), c.answer);
  }

  // Unsubscribed, the first newHeads and the logs hear nothing more, while
  // the other newHeads still does.
  for (const std::string& id : {heads, logs_id}) {
    EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_unsubscribe', params: ['" + id + "']})")),
              R"({"ok":true})");
  }
  EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_unsubscribe', params: ['" + heads + "']})")),
            R"({"ok":false})");
  const int heads_after = RunScriptInPage(tab, heads_count).GetInt();
  mined = RunNodeReference("dapp_check.mjs", {{"action", "mine"}, {"rpc", node->url().spec()},
                                              {"blocks", 1}});
  emitted = RunNodeReference("dapp_check.mjs", {{"action", "emitLog"}, {"rpc", node->url().spec()},
                                                {"contract", contract}, {"topic", topic}});
  const std::string other_has_last =
      "heard['" + other_heads + "'].some(b => Number(b.number) === " +
      std::to_string(emitted["block"].get<int>()) + ")";
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, other_has_last) == base::Value(true);
  }, base::Seconds(20)));
  EXPECT_EQ(RunScriptInPage(tab, heads_count).GetInt(), heads_after);
  EXPECT_EQ(RunScriptInPage(tab, "heard['" + logs_id + "'].length"), base::Value(1));
}

// eth_getEncryptionPublicKey and eth_decrypt, each on the user's approval:
// a message sealed to the wallet's key with tweetnacl opens to its text;
// payloads that are no box for the key, and accounts the site may not use,
// are refused before anyone is asked.
TEST_F(WalletProvidersEndToEndTest, APageHasAMessageSealedToTheWalletsKeyOpened) {
  if (std::string missing = NodeReferenceMissing({"tweetnacl"}); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const std::string account = base::ToLowerASCII(kAccount0);
  const std::string origin = url::Origin::Create(SecureUrl("/")).Serialize();

  auto answer_key_request = [&](bool approved) {
    mojom::GetEncryptionPublicKeyRequestPtr request =
        FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingGetEncryptionPublicKeyRequests);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->origin_info->origin_spec, origin);
    EXPECT_TRUE(base::EqualsCaseInsensitiveASCII(request->account_id->address, kAccount0));
    hub()->NotifyGetEncryptionPublicKeyRequestProcessed(request->request_id, approved);
  };
  const std::string ask_key =
      "ethereum.request({method: 'eth_getEncryptionPublicKey', params: ['" + account + "']})";
  Start(tab, ask_key);
  answer_key_request(false);
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
  Start(tab, ask_key);
  answer_key_request(true);
  const base::Value key = Settled(tab);
  ASSERT_TRUE(key.is_dict() && key.GetDict().FindString("ok")) << Text(key);

  nlohmann::json sealed = RunNodeReference(
      "dapp_check.mjs", {{"action", "encrypt"}, {"publicKey", *key.GetDict().FindString("ok")},
                         {"message", "Meet at the old mill at noon \xE2\x80\x94 bring the map"}});
  ASSERT_TRUE(sealed["payload"].is_string()) << sealed.dump();
  const std::string payload = sealed["payload"];

  // The user sees the opened text before the page gets it.
  Start(tab, "ethereum.request({method: 'eth_decrypt', params: ['" + payload + "', '" + account +
                 "']})");
  mojom::DecryptRequestPtr decrypt =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingDecryptRequests);
  ASSERT_TRUE(decrypt);
  EXPECT_EQ(decrypt->origin_info->origin_spec, origin);
  EXPECT_EQ(decrypt->unsafe_message, "Meet at the old mill at noon \xE2\x80\x94 bring the map");
  hub()->NotifyDecryptRequestProcessed(decrypt->request_id, true);
  const base::Value opened = Settled(tab);
  ASSERT_TRUE(opened.is_dict() && opened.GetDict().FindString("ok")) << Text(opened);
  EXPECT_EQ(*opened.GetDict().FindString("ok"),
            "Meet at the old mill at noon \xE2\x80\x94 bring the map");

  // Refused before the user is asked.
  nlohmann::json for_another = RunNodeReference(
      "dapp_check.mjs", {{"action", "encrypt"},
                         {"publicKey", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
                         {"message", "not for this wallet"}});
  const std::string invalid =
      R"({"error":{"code":-32602,"message":"Invalid method parameters."}})";
  const std::string unauthorized =
      R"({"error":{"code":4100,"message":"The requested account and/or method has not been authorized by the user."}})";
  struct Case {
    std::string params;
    std::string answer;
  } cases[] = {
      // Not JSON; JSON without the box's members; a box for another key.
      {"['0x6869', '" + account + "']", invalid},
      {"['0x7b7d', '" + account + "']", invalid},
      {"['" + for_another["payload"].get<std::string>() + "', '" + account + "']", invalid},
      // The payload's hex: an odd digit count, or nothing.
      {"['0x7b7', '" + account + "']",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      {"['0x', '" + account + "']",
       R"({"error":{"code":4200,"message":"There was an error processing the request."}})"},
      // An account of the wallet the site was not shown, and a stranger.
      {"['" + payload + "', '" + base::ToLowerASCII(kAccount1) + "']", unauthorized},
      {"['" + payload + "', '0x000000000000000000000000000000000000dead']", unauthorized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_decrypt', params: " + c.params + "})")),
              c.answer);
  }
  EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_getEncryptionPublicKey', params: ['" +
                              base::ToLowerASCII(kAccount1) + "']})")),
            unauthorized);
  EXPECT_TRUE(PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingDecryptRequests).empty());
}

// wallet_watchAsset: the token's fields are checked with the texts pages
// expect; a valid token waits for the user and, approved, is in the
// wallet's list for the site's chain.
TEST_F(WalletProvidersEndToEndTest, AWatchedTokenIsAddedOnTheUsersApproval) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  const std::string token_address = "0x5fbdb2315678afecb367f032d93f642f64180aa3";
  const std::string checksummed = "0x5FbDB2315678afecb367f032d93F642f64180aa3";
  auto watch = [&](const std::string& options) {
    return "ethereum.request({method: 'wallet_watchAsset', params: {type: 'ERC20', options: " +
           options + "}})";
  };
  auto refused = [](const std::string& message) {
    return R"({"error":{"code":-32602,"message":")" + message + R"("}})";
  };
  struct Case {
    std::string script;
    std::string answer;
  } cases[] = {
      {"ethereum.request({method: 'wallet_watchAsset', params: {type: 'erc20'}})",
       refused("Asset of type 'erc20' not supported")},
      {"ethereum.request({method: 'wallet_watchAsset', params: [{type: 'ERC20'}]})",
       refused("options parameter is required")},
      {"ethereum.request({method: 'wallet_watchAsset', params: [{options: {}}]})",
       refused("type parameter is required")},
      {watch("{symbol: 'TKN', decimals: 18}"), refused("address parameter is required")},
      {watch("{address: '0x5fbdb2315678afecb367f032d93f642f64180aa', symbol: 'TKN', decimals: 18}"),
       refused("Invalid address '0x5fbdb2315678afecb367f032d93f642f64180aa'")},
      {watch("{address: '" + token_address + "', symbol: 'ABCDEFGHIJKL', decimals: 18}"),
       refused("Invalid symbol 'ABCDEFGHIJKL': symbol length should be greater than 0 and less "
               "than 12")},
      {watch("{address: '" + token_address + "', symbol: '', decimals: 18}"),
       refused("Invalid symbol '': symbol length should be greater than 0 and less than 12")},
      {watch("{address: '" + token_address + "', symbol: 'TKN', decimals: 37}"),
       refused("Invalid decimals '37': decimals should be greater than 0 and less than 36")},
      {watch("{address: '" + token_address + "', symbol: 'TKN', decimals: -1}"),
       refused("Invalid decimals '-1': decimals should be greater than 0 and less than 36")},
      {watch("{address: '" + token_address + "', symbol: 'TKN', decimals: 'abc'}"),
       refused("Invalid decimals 'abc': decimals should be a number greater than 0 and less than "
               "36")},
      {watch("{address: '" + token_address + "', symbol: 'TKN', decimals: 18.5}"),
       refused("decimals parameter is required.")},
      {watch("{address: '" + token_address + "', symbol: 'TKN', decimals: true}"),
       refused("decimals parameter is required.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Text(Ask(tab, c.script)), c.answer);
  }
  EXPECT_TRUE(
      PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingAddSuggestTokenRequests).empty());

  // A valid token (decimals given as text, a web image) waits for the user.
  Start(tab, watch("{address: '" + token_address + "', symbol: 'TKN', decimals: '36',"
                   " image: 'https://tokens.test/tkn.png'}"));
  mojom::AddSuggestTokenRequestPtr request =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingAddSuggestTokenRequests);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->origin_info->origin_spec, url::Origin::Create(SecureUrl("/")).Serialize());
  const mojom::BlockchainToken& token = *request->token;
  EXPECT_EQ(token.contract_address, checksummed);
  EXPECT_EQ(token.symbol, "TKN");
  EXPECT_EQ(token.name, "TKN");
  EXPECT_EQ(token.decimals, 36);
  EXPECT_EQ(token.logo, "https://tokens.test/tkn.png");
  EXPECT_EQ(token.chain_id, "0x1");
  EXPECT_TRUE(token.is_erc20 && token.visible && !token.is_nft && !token.is_spam);
  hub()->NotifyAddSuggestTokenRequestsProcessed(true, {checksummed});
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":true})");
  bool listed = false;
  for (const auto& asset : hub()->GetAllUserAssetsSync()) {
    listed |= asset->contract_address == checksummed && asset->chain_id == "0x1" &&
              asset->symbol == "TKN" && asset->decimals == 36;
  }
  EXPECT_TRUE(listed);

  // A hidden tab may still offer a token through metamask_watchAsset (it
  // waits for the user like any other), but not through wallet_watchAsset.
  tab->WasHidden();
  const std::string other_token = "0xe7f1725e7734ce288f8367e1bb143e90bb3f0512";
  EXPECT_EQ(Text(Ask(tab, watch("{address: '" + other_token + "', symbol: 'TWO', decimals: 6}"))),
            R"({"error":{"code":-32002,"message":"The request was refused: its tab is not active."}})");
  Start(tab, "ethereum.request({method: 'metamask_watchAsset', params: {type: 'ERC20', options:"
             " {address: '" + other_token + "', symbol: 'TWO', decimals: 6}}})");
  ASSERT_TRUE(base::test::RunUntil([&] {
    return PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingAddSuggestTokenRequests).size() ==
           1;
  }));
  hub()->NotifyAddSuggestTokenRequestsProcessed(false, {"0xe7f1725E7734CE288F8367e1Bb143E90bb3F0512"});
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":false})");
}

// Sign-In with Ethereum: a sign-in message for the page's own site, its
// account and its chain is shown to the user field by field and signed
// (ethers recovers the signer); one for another chain, account, site or
// URI is refused with the reason in the wallet's panel, and nothing waits
// for a signature.
TEST_F(WalletProvidersEndToEndTest, SignInMessagesMustNameTheSiteTheAccountAndTheChain) {
  if (std::string missing = NodeReferenceMissing({"ethers"}); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  // The page is served over http on loopback: its domain line names the
  // scheme, since a bare host means https.
  const std::string site = url::Origin::Create(SecureUrl("/")).Serialize();
  auto sign_in = [&](const std::string& domain, const std::string& address,
                     const std::string& uri, const std::string& chain, const std::string& nonce) {
    return domain + " wants you to sign in with your Ethereum account:\n" + address +
           "\n\nSign in to the dapp.\n\nURI: " + uri + "\nVersion: 1\nChain ID: " + chain +
           "\nNonce: " + nonce + "\nIssued At: 2026-12-27T10:00:00.000Z";
  };
  auto sign = [](const std::string& message) {
    return "new ethers.BrowserProvider(window.ethereum).getSigner().then(s => s.signMessage(" +
           nlohmann::json(message).dump() + "))";
  };
  // The same through the provider itself, whose errors ethers would wrap.
  auto personal_sign = [](const std::string& message) {
    return "ethereum.request({method: 'personal_sign', params: [" +
           nlohmann::json(message).dump() + ", '" + base::ToLowerASCII(kAccount0) + "']})";
  };

  const std::string good = sign_in(site, kAccount0, site + "/login", "1", "N0nce4Dapp");
  Start(tab, sign(good));
  mojom::SignMessageRequestPtr request = AnswerSignRequest(true);
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->sign_data->is_eth_siwe_data());
  const mojom::SiweMessage& shown = *request->sign_data->get_eth_siwe_data();
  EXPECT_EQ(shown.origin.Serialize(), site);
  EXPECT_EQ(shown.address, kAccount0);
  EXPECT_EQ(shown.statement, "Sign in to the dapp.");
  EXPECT_EQ(shown.uri, GURL(site + "/login"));
  EXPECT_EQ(shown.chain_id, 1u);
  EXPECT_EQ(shown.nonce, "N0nce4Dapp");
  EXPECT_EQ(shown.issued_at, "2026-12-27T10:00:00.000Z");
  const base::Value signature = Settled(tab);
  ASSERT_TRUE(signature.is_dict() && signature.GetDict().FindString("ok")) << Text(signature);
  nlohmann::json recovered = RunNodeReference(
      "dapp_check.mjs", {{"action", "verifyMessage"}, {"message", good},
                         {"signature", *signature.GetDict().FindString("ok")}});
  EXPECT_EQ(recovered["signer"], kAccount0);

  struct Case {
    std::string message;
    mojom::SignMessageErrorType type;
    std::string panel;
    std::string page;
  } cases[] = {
      {sign_in(site, kAccount0, site + "/login", "5", "N0nce4Dapp"),
       mojom::SignMessageErrorType::kChainIdMismatch,
       "The sign-in request is for another network (Chain ID: 5)",
       "Chain ID 5 does not match the network selected for the site."},
      {sign_in(site, kAccount1, site + "/login", "1", "N0nce4Dapp"),
       mojom::SignMessageErrorType::kAccountMismatch,
       std::string("The sign-in request is for another account (") + kAccount1 + ")",
       std::string("The sign-in message names the account ") + kAccount1 +
           ", not the one asked to sign."},
      {sign_in("https://wallet-drainer.test", kAccount0, "https://wallet-drainer.test/login", "1",
               "N0nce4Dapp"),
       mojom::SignMessageErrorType::kDomainMismatch,
       "The sign-in request names another site (https://wallet-drainer.test)",
       "The sign-in message names https://wallet-drainer.test, not the site that asks to sign."},
      // The right domain, but the sign-in would be used at another site.
      {sign_in(site, kAccount0, "https://wallet-drainer.test/login", "1", "N0nce4Dapp"),
       mojom::SignMessageErrorType::kDomainMismatch,
       "The sign-in request names another site (https://wallet-drainer.test/login)",
       "The sign-in message names https://wallet-drainer.test/login, not the site that asks to "
       "sign."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const base::Value answer = Ask(tab, personal_sign(c.message));
    ASSERT_TRUE(answer.is_dict() && answer.GetDict().FindDict("error")) << Text(answer);
    EXPECT_EQ(answer.GetDict().FindIntByDottedPath("error.code"), -32603);
    EXPECT_NE(Text(answer).find(c.page), std::string::npos) << Text(answer);
    const std::vector<mojom::SignMessageErrorPtr> errors =
        PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignMessageErrors);
    ASSERT_EQ(errors.size(), 1u);
    const mojom::SignMessageError& error = *errors[0];
    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.localized_error, c.panel);
    EXPECT_EQ(error.origin_info->origin_spec, site);
    EXPECT_EQ(error.id.size(), 64u);
    EXPECT_EQ(error.chain_id, c.type == mojom::SignMessageErrorType::kChainIdMismatch
                                  ? std::optional<std::string>("5")
                                  : std::nullopt);
    hub()->NotifySignMessageErrorProcessed(error.id);
    EXPECT_TRUE(
        PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignMessageRequests).empty());
  }

  // A text that only looks like a sign-in (its nonce is too short) is an
  // ordinary message: nothing is checked, the user sees the text.
  const std::string lookalike = sign_in("https://wallet-drainer.test", kAccount0,
                                        "https://wallet-drainer.test/", "5", "short");
  Start(tab, personal_sign(lookalike));
  request = AnswerSignRequest(false);
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->sign_data->is_eth_standard_sign_data());
  EXPECT_NE(request->sign_data->get_eth_standard_sign_data()->message.find("Nonce: short"),
            std::string::npos);
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
}

// The Wallet Standard: a page whose app announces itself with
// "wallet-standard:app-ready" (and listens for registrations, as the
// standard's app library does) gets the built-in wallet registered once, and
// the wallet's features run through the Solana provider: connect with a
// change event, a message and a serialized transaction signed (both verify
// offline), a transaction signed and sent to a node that checks it, and
// disconnect.
TEST_F(WalletProvidersEndToEndTest, AWalletStandardAppFindsTheWalletAndUsesItsFeatures) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  SolanaStandIn node;
  std::string address;
  ASSERT_NO_FATAL_FAILURE(StartSolanaWallet(node, &address));
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/solana-dapp"));
  // The app's side of the standard, as its library does it.
  constexpr char kApp[] = R"(
    window.registered = [];
    window.changes = [];
    window.api = Object.freeze({
      register: (...wallets) => { registered.push(...wallets); return () => {}; },
      get: () => registered.slice(), on: () => () => {}});
    window.addEventListener('wallet-standard:register-wallet', ({detail: callback}) => callback(api));
  )";
  ASSERT_EQ(RunScriptInPage(tab, std::string(kApp) + " 'ready'"), base::Value("ready"));
  EXPECT_EQ(RunScriptInPage(tab, "registered.length"), base::Value(0));
  ASSERT_EQ(RunScriptInPage(tab, R"((() => {
    window.dispatchEvent(new CustomEvent('wallet-standard:app-ready', {detail: api}));
    window.wallet = registered[0];
    wallet.features['standard:events'].on('change', c => changes.push(c.accounts.map(a => a.address)));
    return [registered.length, wallet.name, wallet.version, wallet.icon.startsWith('data:image/png;base64,iVBORw0KGgo'),
            wallet.chains.join(' '), Object.keys(wallet.features).sort().join(' '),
            wallet.accounts.length].join();
  })())"),
            base::Value("1,Talvex Wallet,1.0.0,true,solana:mainnet solana:devnet solana:testnet "
                        "solana:localnet,solana:signAndSendTransaction solana:signMessage "
                        "solana:signTransaction standard:connect standard:disconnect "
                        "standard:events,0"));
  // Another app announcing itself is answered with the same wallet: the
  // provider registered it once.
  EXPECT_EQ(RunScriptInPage(tab, "window.dispatchEvent(new CustomEvent('wallet-standard:app-ready',"
                                 " {detail: api})); [registered.length,"
                                 " registered[0] === registered[1]].join()"),
            base::Value("2,true"));

  // Connect: the user's choice, told to the app as a change.
  Start(tab, "wallet.features['standard:connect'].connect().then(r => r.accounts.map(a =>"
             " a.address + ' ' + new solanaWeb3.PublicKey(a.publicKey).toBase58()).join())");
  ASSERT_NO_FATAL_FAILURE(AnswerAccountsPrompt(tab, {address}, mojom::CoinType::kSol));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":")" + address + " " + address + R"("})");
  EXPECT_EQ(RunScriptInPage(tab, "JSON.stringify(changes)"),
            base::Value("[[\"" + address + "\"]]"));
  const std::string hex_of = kHexOf;

  // A message for the connected account, verified by @noble/curves.
  Start(tab, "wallet.features['solana:signMessage'].signMessage({account: wallet.accounts[0],"
             " message: Uint8Array.of(104, 101, 121)}).then(r => " + hex_of +
             "(r[0].signedMessage) + ' ' + " + hex_of + "(r[0].signature))");
  ASSERT_TRUE(AnswerSignRequest(true));
  base::Value signed_message = Settled(tab);
  const std::string* signed_text =
      signed_message.is_dict() ? signed_message.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(signed_text) << Text(signed_message);
  ASSERT_EQ(signed_text->substr(0, 7), "686579 ");
  nlohmann::json verified = RunNodeReference(
      "dapp_check.mjs", {{"action", "verifyEd25519"}, {"publicKey", address},
                         {"message", "686579"}, {"signature", signed_text->substr(7)}});
  EXPECT_EQ(verified["valid"], true);

  // A serialized transaction in, the signed wire bytes out: web3.js reads
  // them back and its signature check passes.
  const std::string wire = "(" + MemoTransaction("104, 105") +
                           ").serialize({requireAllSignatures: false, verifySignatures: false})";
  Start(tab, "wallet.features['solana:signTransaction'].signTransaction({account: wallet.accounts[0],"
             " transaction: " + wire + "}).then(r => { const t = solanaWeb3.Transaction.from("
             "r[0].signedTransaction); return [r.length, t.verifySignatures(),"
             " t.feePayer.toBase58()].join(); })");
  mojom::SignTransactionRequestPtr sign_request =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignTransactionRequests);
  ASSERT_TRUE(sign_request);
  hub()->NotifySignTransactionRequestProcessed(true, sign_request->id, nullptr, std::nullopt);
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"1,true,)" + address + R"("})");

  // Signed and sent: the node checked the signature the app gets back.
  Start(tab, "wallet.features['solana:signAndSendTransaction'].signAndSendTransaction({account:"
             " wallet.accounts[0], transaction: " + wire + ", chain: 'solana:localnet'}).then(r => " +
             hex_of + "(r[0].signature))");
  ASSERT_NO_FATAL_FAILURE(ApproveQueuedTransaction(mojom::CoinType::kSol, "0x67"));
  base::Value sent = Settled(tab);
  ASSERT_EQ(node.accepted().size(), 1u) << Text(sent);
  EXPECT_EQ(node.refused(), 0);
  std::optional<std::vector<uint8_t>> accepted_signature =
      talvex_wallet::DecodeBase58(node.accepted()[0], 64);
  ASSERT_TRUE(accepted_signature);
  EXPECT_EQ(Text(sent),
            R"({"ok":")" + base::ToLowerASCII(base::HexEncode(*accepted_signature)) + R"("})");

  // An account the wallet did not connect is refused before anyone is asked.
  Start(tab, "wallet.features['solana:signMessage'].signMessage({account: {address:"
             " '11111111111111111111111111111111'}, message: Uint8Array.of(1)})");
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"message":"The account is not connected"}})");

  // Disconnect: the app hears the account go.
  Start(tab, "wallet.features['standard:disconnect'].disconnect().then(() => wallet.accounts.length)");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":0})");
  EXPECT_EQ(RunScriptInPage(tab, "JSON.stringify(changes)"),
            base::Value("[[\"" + address + "\"],[]]"));

  // A page may register the wallet itself, with the method taken out of
  // the provider; a document registers once.
  content::WebContents* other = ShowInTheWindow(SecureUrl("/solana-dapp"));
  ASSERT_EQ(RunScriptInPage(other, std::string(kApp) +
                                       " const init = solana.walletStandardInit; init(); init();"
                                       " [registered.length, registered[0].name].join()"),
            base::Value("1,Talvex Wallet"));
}

// "connect" comes once per document, from the document's own
// DOMContentLoaded whatever the page's listeners do with that event, and
// never from one the page dispatches; its listeners still read the state
// from before. Each announcement is built anew: with the window's
// CustomEvent of that moment and the wallet's name from the locale pack.
TEST_F(WalletProvidersEndToEndTest, TheProviderConnectsOnceAndAnnouncesItselfOnEachRequest) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/connect"));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return RunScriptInPage(tab, "connects.length") == base::Value(1); }))
      << Text(RunScriptInPage(tab, "JSON.stringify(connects)"));
  EXPECT_EQ(RunScriptInPage(tab, "JSON.stringify(connects[0]) + ' ' + ethereum.isConnected() +"
                                 " ' ' + ethereum.chainId"),
            base::Value(R"(["0x1",false,""] true 0x1)"));
  // The page's own DOMContentLoaded events connect nothing: once the
  // provider's pipe has answered a later call, no chain answer is left.
  Start(tab, "(() => { document.dispatchEvent(new Event('DOMContentLoaded'));"
             " document.dispatchEvent(new Event('DOMContentLoaded'));"
             " return ethereum._metamask.isUnlocked(); })()");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":true})");
  EXPECT_EQ(RunScriptInPage(tab, "connects.length"), base::Value(1));

  constexpr char kAnnounce[] = R"((() => {
    const seen = [];
    const listener = event => seen.push(event);
    window.addEventListener('eip6963:announceProvider', listener);
    window.dispatchEvent(new Event('eip6963:requestProvider'));
    window.removeEventListener('eip6963:announceProvider', listener);
    const event = seen[0];
    return [seen.length, event.constructor.name, event.detail.info.name,
            event.detail.provider === window.talvexEthereum].join();
  })())";
  EXPECT_EQ(RunScriptInPage(tab, kAnnounce), base::Value("1,CustomEvent,Talvex Wallet,true"));
  std::string icon;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(TALVEX_WALLET_RESOURCES_DIR).Append("wallet_icon.png"), &icon));
  UseWalletResources({{wallet_renderer::IDR_WALLET_ICON_PNG, icon},
                      {kWalletNameMessageId, "Portefeuille Talvex"}});
  ASSERT_EQ(RunScriptInPage(tab, "window.CustomEvent = class PageEvent extends CustomEvent {};"
                                 " 'replaced'"),
            base::Value("replaced"));
  EXPECT_EQ(RunScriptInPage(tab, kAnnounce),
            base::Value("1,PageEvent,Portefeuille Talvex,true"));
}

// The window's provider properties are fixed: a page's assignment changes
// nothing (and throws in strict code), delete fails, and they are not among
// the window's enumerable keys.
TEST_F(WalletProvidersEndToEndTest, ProviderWindowPropertiesCannotBeReplacedOrDeleted) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  for (const char* name : {"talvexEthereum", "ethereum", "talvexSolana", "solana"}) {
    SCOPED_TRACE(name);
    const std::string n = std::string("'") + name + "'";
    EXPECT_EQ(RunScriptInPage(tab, "(() => { const before = window[" + n + "];"
                                   " const d = Object.getOwnPropertyDescriptor(window, " + n + ");"
                                   " window[" + n + "] = 1;"
                                   " let strict = 'no throw';"
                                   " try { (function() { 'use strict'; window[" + n + "] = 2; })(); }"
                                   " catch (e) { strict = e.name; }"
                                   " const deleted = delete window[" + n + "];"
                                   " return [typeof before, window[" + n + "] === before, strict,"
                                   " deleted, d.writable, d.configurable, d.enumerable,"
                                   " Object.keys(window).includes(" + n + ")].join(); })()"),
              base::Value("object,true,TypeError,false,false,false,false,false"));
  }
}

// The registration's script comes from the resource pack: without it
// nothing registers and the call answers undefined, and a later call with
// the script present registers. What the script's initialize throws
// reaches the page code that called walletStandardInit, and the
// registration still counts as done: the next call only warns.
TEST_F(WalletProvidersEndToEndTest, WalletStandardScriptComesFromTheBundleAndItsErrorsReachThePage) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/solana-dapp"));
  constexpr char kApp[] = R"(
    window.registered = [];
    window.addEventListener('wallet-standard:register-wallet',
                            ({detail: callback}) => callback({register: w => registered.push(w)}));
  )";
  ASSERT_EQ(RunScriptInPage(tab, std::string(kApp) + " 'ready'"), base::Value("ready"));
  constexpr char kCall[] = R"((() => {
    try { return String(talvexSolana.walletStandardInit()) + ' ' + registered.length; }
    catch (e) { return 'threw ' + e.message + ' ' + registered.length; }
  })())";
  std::string icon;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(TALVEX_WALLET_RESOURCES_DIR).Append("wallet_icon.png"), &icon));
  UseWalletResources({{wallet_renderer::IDR_WALLET_ICON_PNG, icon}});
  EXPECT_EQ(RunScriptInPage(tab, kCall), base::Value("undefined 0"));
  std::string script;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(TALVEX_WALLET_RESOURCES_DIR).Append("wallet_standard.js"), &script));
  UseWalletResources({{wallet_renderer::IDR_WALLET_STANDARD_JS, script},
                      {wallet_renderer::IDR_WALLET_ICON_PNG, icon}});
  EXPECT_EQ(RunScriptInPage(tab, kCall), base::Value("undefined 1"));
  EXPECT_EQ(RunScriptInPage(tab, "registered[0].icon.startsWith('data:image/png;base64,')"),
            base::Value(true));

  // A script whose initialize throws, on a fresh document.
  UseWalletResources({{wallet_renderer::IDR_WALLET_STANDARD_JS,
                       "var walletStandardZelko = {initialize(provider) {"
                       " throw new Error('no wallet for ' + typeof provider.connect); }};"}});
  content::WebContents* other = ShowInTheWindow(SecureUrl("/solana-dapp"));
  ASSERT_EQ(RunScriptInPage(other, std::string(kApp) + " 'ready'"), base::Value("ready"));
  EXPECT_EQ(RunScriptInPage(other, kCall), base::Value("threw no wallet for function 0"));
  EXPECT_EQ(RunScriptInPage(other, kCall), base::Value("undefined 0"));
}

// After each load the wallet's statistics learn which provider objects the
// page ended up with: the product's own, none (a page that may not have
// one), or another wallet's (also when reading its marker throws).
TEST_F(WalletProvidersEndToEndTest, EachLoadReportsWhichProvidersThePageHolds) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  constexpr char kEth[] = "Zelko.Wallet.EthProvider.4";
  constexpr char kSol[] = "Zelko.Wallet.SolProvider.2";
  // With accounts of both coins: 1 no provider, 3 the product's (no
  // overwriting allowed), 4 another wallet's.
  struct Case {
    GURL url;
    int eth;
    int sol;
  } cases[] = {
      {SecureUrl("/dapp"), 3, 3},
      {InsecureUrl("/dapp"), 1, 1},
      {InsecureUrl("/other-wallet"), 4, 4},
      {SecureUrl("/other-wallet"), 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.spec());
    base::HistogramTester histograms;
    ShowInTheWindow(c.url);
    ASSERT_TRUE(base::test::RunUntil([&] {
      return histograms.GetTotalCount(kEth) >= 1 && histograms.GetTotalCount(kSol) >= 1;
    }, base::Seconds(10)));
    task_environment_.RunUntilIdle();
    histograms.ExpectUniqueSample(kEth, c.eth, 1);
    histograms.ExpectUniqueSample(kSol, c.sol, 1);
  }
}

// A page's subscriptions end with its document: once the tab shows
// another page, its block tracker asks the node nothing more, and the new
// page's own subscription is polled alone.
TEST_F(WalletProvidersEndToEndTest, SubscriptionsEndWithTheirPage) {
  talvex_wallet::EthereumProviderImpl::ScopedPollIntervalForTesting quick(base::Milliseconds(100));
  PolledEthereumStandIn node;
  ASSERT_TRUE(node.Start());
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ASSERT_NO_FATAL_FAILURE(UseNodeAt(node.url()));
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_EQ(RunScriptInPage(tab, "window.heads = 0; ethereum.on('message', () => ++heads); 'ok'"),
            base::Value("ok"));
  const base::Value id =
      Ask(tab, "ethereum.request({method: 'eth_subscribe', params: ['newHeads']})");
  ASSERT_TRUE(id.is_dict() && id.GetDict().FindString("ok")) << Text(id);
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, "heads").GetInt() >= 3;
  }, base::Seconds(10)));

  content::LoadStopWaiter waiter(tab);
  tab->GetController().LoadURL(SecureUrl("/page"));
  waiter.Wait();
  task_environment_.RunUntilIdle();
  const int after_leaving = node.polls();
  // Ten poll intervals: a tracker that outlived its page would ask about
  // ten times more.
  base::RunLoop wait;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, wait.QuitClosure(),
                                                                  base::Seconds(1));
  wait.Run();
  EXPECT_LE(node.polls(), after_leaving + 1);

  // The next page subscribes for itself.
  ASSERT_EQ(RunScriptInPage(tab, "window.heads = 0; ethereum.on('message', () => ++heads); 'ok'"),
            base::Value("ok"));
  ASSERT_TRUE(Ask(tab, "ethereum.request({method: 'eth_subscribe', params: ['newHeads']})")
                  .is_dict());
  ASSERT_TRUE(base::test::RunUntil([&] {
    return RunScriptInPage(tab, "heads").GetInt() >= 2;
  }, base::Seconds(10)));
  EXPECT_GT(node.polls(), after_leaving + 1);
}

// Typed data that is a CoW Protocol order reaches the user as a swap: the
// sign request carries the order's tokens, amounts, receiver and expiry.
TEST_F(WalletProvidersEndToEndTest, ACowSwapOrderIsShownToTheUserAsASwap) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const nlohmann::json order_type = nlohmann::json::array({
      {{"name", "sellToken"}, {"type", "address"}}, {{"name", "buyToken"}, {"type", "address"}},
      {{"name", "receiver"}, {"type", "address"}}, {{"name", "sellAmount"}, {"type", "uint256"}},
      {{"name", "buyAmount"}, {"type", "uint256"}}, {{"name", "validTo"}, {"type", "uint32"}},
      {{"name", "appData"}, {"type", "bytes32"}}, {{"name", "feeAmount"}, {"type", "uint256"}},
      {{"name", "kind"}, {"type", "string"}}, {{"name", "partiallyFillable"}, {"type", "bool"}},
      {{"name", "sellTokenBalance"}, {"type", "string"}},
      {{"name", "buyTokenBalance"}, {"type", "string"}}});
  const nlohmann::json typed = {
      {"types", {{"EIP712Domain", {{{"name", "name"}, {"type", "string"}}}}, {"Order", order_type}}},
      {"primaryType", "Order"},
      {"domain", {{"name", "Gnosis Protocol"}}},
      {"message", {{"sellToken", "0x6b175474e89094c44da98b954eedeac495271d0f"},
                   {"buyToken", "0xc02aaa39b223fe8d0a0e5c4f27ead9083c756cc2"},
                   {"receiver", base::ToLowerASCII(kAccount0)}, {"sellAmount", "1000"},
                   {"buyAmount", "2"}, {"validTo", "1700000000"},
                   {"appData", "0x" + std::string(64, '0')}, {"feeAmount", "1"},
                   {"kind", "sell"}, {"partiallyFillable", false},
                   {"sellTokenBalance", "erc20"}, {"buyTokenBalance", "erc20"}}}};
  Start(tab, "ethereum.request({method: 'eth_signTypedData_v4', params: ['" +
                 base::ToLowerASCII(kAccount0) + "', " + nlohmann::json(typed.dump()).dump() +
                 "]})");
  mojom::SignMessageRequestPtr request = AnswerSignRequest(false);
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->sign_data->is_eth_sign_typed_data());
  const mojom::EthSignTypedDataMetaPtr& meta = request->sign_data->get_eth_sign_typed_data()->meta;
  ASSERT_TRUE(meta && meta->is_cow_swap_order());
  const mojom::CowSwapOrder& swap = *meta->get_cow_swap_order();
  EXPECT_EQ(swap.sell_token + " " + swap.sell_amount + " " + swap.buy_token + " " +
                swap.buy_amount + " " + swap.receiver + " " + swap.valid_to,
            "0x6b175474e89094c44da98b954eedeac495271d0f 1000 "
            "0xc02aaa39b223fe8d0a0e5c4f27ead9083c756cc2 2 " +
                base::ToLowerASCII(kAccount0) + " 1700000000");
  EXPECT_EQ(Text(Settled(tab)),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
}


// Every request an Ethereum page makes through ethers is shown in the
// wallet panel in a view of its own and answered there: approved, the page
// gets what it asked for (the signatures verify with ethers on the page);
// rejected, it gets the provider error.
TEST_F(WalletProvidersEndToEndTest, EveryEthereumRequestIsAnsweredInThePanel) {
  if (std::string missing = NodeReferenceMissing({"tweetnacl"}); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  std::unique_ptr<AnvilNode> node;
  content::WebContents* tab = nullptr;
  StartDappOnAnvil(&node, &tab);
  if (!tab) {
    return;
  }
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const std::string account = base::ToLowerASCII(kAccount0);
  const std::string origin = url::Origin::Create(SecureUrl("/")).Serialize();
  const std::string rejected = R"({"error":{"code":4001,"message":"The user rejected the request."}})";
  const std::string signer = "(await new ethers.BrowserProvider(ethereum).getSigner())";
  const std::string typed_data =
      "const domain = {name: 'Mill', version: '1', chainId: 31337,"
      "  verifyingContract: '0xCcCCccccCCCCcCCCCCCcCcCccCcCCCcCcccccccC'};"
      "const types = {Order: [{name: 'item', type: 'string'}, {name: 'amount', type: 'uint256'}]};"
      "const value = {item: 'flour', amount: 12};";

  // personal_sign: the panel shows the message, the site and the account.
  Start(tab, "(async () => { const signature = await " + signer +
                 ".signMessage('Grind the wheat'); return ethers.verifyMessage("
                 "'Grind the wheat', signature).toLowerCase(); })()");
  ASSERT_EQ(FieldOf(tab, "message", "Grind the wheat"), "Grind the wheat");
  EXPECT_EQ(FieldOf(tab, "site"), origin);
  EXPECT_NE(base::ToLowerASCII(FieldOf(tab, "account")).find(account), std::string::npos);
  EXPECT_NE(FieldOf(tab, "network").find(kChainIdHex), std::string::npos);
  ASSERT_TRUE(CurrentPanel(tab));
  EXPECT_TRUE(PageOutlineShows(CurrentPanel(tab), u"Signature request"));
  ASSERT_NO_FATAL_FAILURE(
      AnswerInPanel(tab, "signMessage", true, "wallet_panel_sign_message.png"));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":")" + account + R"("})");
  Start(tab, "ethereum.request({method: 'personal_sign', params: ['0x6869', '" + account + "']})");
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signMessage", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);

  // eth_signTypedData_v4: the domain and the message, decoded.
  Start(tab, "(async () => { " + typed_data + " const signature = await " + signer +
                 ".signTypedData(domain, types, value); return ethers.verifyTypedData(domain,"
                 " types, value, signature).toLowerCase(); })()");
  ASSERT_TRUE(base::test::RunUntil([&] {
    return InCurrentRequest(tab, "view.getAttribute('data-kind')") == "signTypedData";
  }));
  EXPECT_EQ(InCurrentRequest(tab, "view.querySelector('[data-field=typed-message] "
                                    "[data-key=item]').textContent"),
            "item: \"flour\"");
  EXPECT_EQ(InCurrentRequest(tab, "view.querySelector('[data-field=domain] "
                                    "[data-key=name]').textContent"),
            "name: \"Mill\"");
  ASSERT_NO_FATAL_FAILURE(
      AnswerInPanel(tab, "signTypedData", true, "wallet_panel_sign_typed_data.png"));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":")" + account + R"("})");
  Start(tab, "(async () => { " + typed_data + " return ethereum.request({method:"
             " 'eth_signTypedData_v4', params: ['" + account + "', JSON.stringify({types:"
             " Object.assign({EIP712Domain: [{name: 'name', type: 'string'}]}, types),"
             " primaryType: 'Order', domain: {name: 'Mill'}, message: value})]}); })()");
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signTypedData", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);

  // wallet_watchAsset: the token the site offers.
  const std::string watch =
      "ethereum.request({method: 'wallet_watchAsset', params: {type: 'ERC20', options:"
      " {address: '0x5fbdb2315678afecb367f032d93f642f64180aa3', symbol: 'MILL', decimals: 6,"
      " image: 'https://tokens.test/mill.png'}}})";
  Start(tab, watch);
  ASSERT_EQ(FieldOf(tab, "symbol", "MILL"), "MILL");
  EXPECT_EQ(FieldOf(tab, "contract"), "0x5FbDB2315678afecb367f032d93F642f64180aa3");
  EXPECT_EQ(FieldOf(tab, "decimals"), "6");
  EXPECT_EQ(FieldOf(tab, "logo"), "https://tokens.test/mill.png");
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "watchAsset", false));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":false})");
  Start(tab, watch);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "watchAsset", true, "wallet_panel_watch_asset.png"));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":true})");

  // eth_getEncryptionPublicKey, then eth_decrypt of a message sealed to it.
  const std::string ask_key =
      "ethereum.request({method: 'eth_getEncryptionPublicKey', params: ['" + account + "']})";
  Start(tab, ask_key);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "getEncryptionPublicKey", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);
  Start(tab, ask_key);
  ASSERT_NO_FATAL_FAILURE(
      AnswerInPanel(tab, "getEncryptionPublicKey", true, "wallet_panel_encryption_key.png"));
  const base::Value key = Settled(tab);
  ASSERT_TRUE(key.is_dict() && key.GetDict().FindString("ok")) << Text(key);
  const std::string secret = "Meet at the mill \xE2\x80\x94 <b>noon</b>";
  nlohmann::json sealed = RunNodeReference(
      "dapp_check.mjs", {{"action", "encrypt"}, {"publicKey", *key.GetDict().FindString("ok")},
                         {"message", secret}});
  ASSERT_TRUE(sealed["payload"].is_string()) << sealed.dump();
  const std::string decrypt = "ethereum.request({method: 'eth_decrypt', params: ['" +
                              sealed["payload"].get<std::string>() + "', '" + account + "']})";
  Start(tab, decrypt);
  // The opened text is shown as text, never as markup.
  ASSERT_EQ(FieldOf(tab, "message", secret), secret);
  EXPECT_EQ(InCurrentRequest(tab, "view.querySelectorAll('b').length"), "0");
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "decrypt", true, "wallet_panel_decrypt.png"));
  const base::Value opened = Settled(tab);
  ASSERT_TRUE(opened.is_dict() && opened.GetDict().FindString("ok")) << Text(opened);
  EXPECT_EQ(*opened.GetDict().FindString("ok"), secret);
  Start(tab, decrypt);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "decrypt", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);

  // wallet_switchEthereumChain to a chain the wallet knows.
  const std::string switch_to_mainnet =
      "ethereum.request({method: 'wallet_switchEthereumChain', params: [{chainId: '0x1'}]})";
  Start(tab, switch_to_mainnet);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "switchChain", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);
  Start(tab, switch_to_mainnet);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return FieldOf(tab, "network").find("0x1") != std::string::npos; }));
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "switchChain", true, "wallet_panel_switch_chain.png"));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"none"})");
  EXPECT_EQ(RunScriptInPage(tab, "ethereum.chainId"), base::Value("0x1"));

  // wallet_addEthereumChain: the panel shows only the URLs a page may give
  // (https, or http to this machine), then offers the switch to it.
  std::unique_ptr<AnvilNode> other = AnvilNode::Start(kChainId + 1);
  ASSERT_TRUE(other);
  const std::string add_chain =
      "ethereum.request({method: 'wallet_addEthereumChain', params: [{chainId: '0x7a6a',"
      " chainName: 'Mill chain', rpcUrls: ['http://rpc.mill.test/', '" + other->url().spec() +
      "'], blockExplorerUrls: ['javascript:alert(1)', 'http://scan.mill.test/',"
      " 'https://scan.mill.test/'], iconUrls: ['file:///etc/passwd', 'https://icons.mill.test/m.png'],"
      " nativeCurrency: {name: 'Flour', symbol: 'FLR', decimals: 18}}]})";
  Start(tab, add_chain);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "addChain", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);
  Start(tab, add_chain);
  ASSERT_EQ(FieldOf(tab, "chain-name", "Mill chain"), "Mill chain");
  EXPECT_EQ(FieldOf(tab, "chain-id"), "0x7a6a");
  EXPECT_EQ(FieldOf(tab, "currency"), "FLR (Flour), 18 decimals");
  EXPECT_EQ(FieldOf(tab, "rpc-urls"), "RPC URLs" + other->url().spec());
  EXPECT_EQ(FieldOf(tab, "explorer-urls"), "Block explorershttps://scan.mill.test/");
  EXPECT_EQ(FieldOf(tab, "icon-urls"), "Iconshttps://icons.mill.test/m.png");
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "addChain", true, "wallet_panel_add_chain.png"));
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "switchChain", true));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"none"})");
  Start(tab, "ethereum.request({method: 'eth_chainId'})");
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"0x7a6a"})");
  // Nothing waits any more, and the panel says so.
  EXPECT_TRUE(base::test::RunUntil([&] {
    return InShownPanel(tab, "document.body.getAttribute('data-pending')") == base::Value("0");
  }));
}

// Several requests wait in order: the panel shows the first with its
// buttons and the others below it, and each answer brings the next.
TEST_F(WalletProvidersEndToEndTest, ThePanelShowsWaitingRequestsInOrder) {
  std::unique_ptr<AnvilNode> node;
  content::WebContents* tab = nullptr;
  StartDappOnAnvil(&node, &tab);
  if (!tab) {
    return;
  }
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const std::string account = base::ToLowerASCII(kAccount0);
  ASSERT_EQ(RunScriptInPage(tab,
                            "window.answers = []; for (const text of ['first', 'second']) {"
                            "  ethereum.request({method: 'personal_sign', params: ["
                            "    '0x' + Array.from(text, c => c.charCodeAt(0).toString(16)).join(''),"
                            "    '" + account + "']}).then(s => answers.push(text + ' signed'),"
                            "    e => answers.push(text + ' ' + e.code)); } 'asked'"),
            base::Value("asked"));
  Start(tab, "ethereum.request({method: 'wallet_watchAsset', params: {type: 'ERC20', options:"
             " {address: '0x5fbdb2315678afecb367f032d93f642f64180aa3', symbol: 'MILL', decimals: 6}}})");
  ASSERT_TRUE(base::test::RunUntil([&] {
    return InShownPanel(tab, "document.body.getAttribute('data-pending')") == base::Value("3");
  }, base::Seconds(20)));
  EXPECT_EQ(InShownPanel(tab, "Array.from(document.querySelectorAll('#pending li'), li =>"
                                   " li.getAttribute('data-kind') + ' ' + li.className + ' ' +"
                                   " li.querySelector('.position').textContent + ' ' +"
                                   " li.querySelector('button.approve').hasAttribute('disabled'))"
                                   ".join('|')"),
            base::Value("signMessage current 1 of 3 false|signMessage waiting 2 of 3 true|"
                        "watchAsset waiting 3 of 3 true"));
  EXPECT_EQ(FieldOf(tab, "message"), "first");
  ASSERT_TRUE(CurrentPanel(tab));
  EXPECT_TRUE(PageOutlineShows(CurrentPanel(tab), u"3 of 3"));
  EXPECT_TRUE(WriteWindowWithChildrenPng(browser_->window()->GetWidget(), "wallet_panel_queue.png"));
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signMessage", true));
  ASSERT_EQ(FieldOf(tab, "message", "second"), "second");
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signMessage", false));
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "watchAsset", true));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":true})");
  EXPECT_EQ(RunScriptInPage(tab, "answers.join()"), base::Value("first signed,second 4001"))
      << Text(InShownPanel(tab, "document.body.getAttribute('data-answers')"));
}

// A Solana page with @solana/web3.js: its messages and transactions are
// signed in the panel, the signatures verify with the library and
// @noble/curves, and the provider's key is the library's own kind of key.
TEST_F(WalletProvidersEndToEndTest, EverySolanaRequestIsAnsweredInThePanel) {
  if (std::string missing = NodeReferenceMissing({"@solana/web3.js", "@noble/curves"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  SolanaStandIn node;
  std::string address;
  content::WebContents* tab = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartConnectedSolanaDapp(node, &address, &tab));
  const std::string rejected = R"({"error":{"code":4001,"message":"The user rejected the request."}})";

  // The library takes the provider's key as it is, and the two compare
  // equal both ways; a transaction paid by it serialises with it.
  EXPECT_EQ(RunScriptInPage(tab,
                            "(() => { const key = solana.publicKey;"
                            " const mine = new solanaWeb3.PublicKey(key);"
                            " const other = new solanaWeb3.PublicKey('11111111111111111111111111111111');"
                            " return [mine.toBase58() === key.toBase58(), mine.equals(key),"
                            "   key.equals(mine), other.equals(key), key.equals(other),"
                            "   mine.toBuffer().length, mine.toBytes().join() === key.toBytes().join(),"
                            "   solanaWeb3.PublicKey.isOnCurve(key.toBytes())].join(); })()"),
            base::Value("true,true,true,false,false,32,true,true"));
  const std::string library_transaction =
      "(() => { const payer = new solanaWeb3.PublicKey(solana.publicKey);"
      " return new solanaWeb3.Transaction({feePayer: payer,"
      "   recentBlockhash: 'EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N'}).add("
      "   new solanaWeb3.TransactionInstruction({keys: [{pubkey: solana.publicKey, isSigner: true,"
      "     isWritable: true}], programId: new solanaWeb3.PublicKey("
      "     'MemoSq4gqABAXKb96qnH8TYDcWLpbXQnq4RM6K1nNHW'), data: Uint8Array.of(109, 105)})); })()";

  // signMessage.
  const std::string sign_message =
      "solana.signMessage(Uint8Array.from('grind the rye', c => c.charCodeAt(0)))"
      ".then(r => r.publicKey.toString() + ' ' + " + std::string(kHexOf) + "(r.signature))";
  Start(tab, sign_message);
  ASSERT_EQ(FieldOf(tab, "message", "grind the rye"), "grind the rye");
  EXPECT_NE(FieldOf(tab, "account").find(address), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(
      AnswerInPanel(tab, "signMessage", true, "wallet_panel_solana_sign_message.png"));
  base::Value signed_message = Settled(tab);
  const std::string* signed_text =
      signed_message.is_dict() ? signed_message.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(signed_text) << Text(signed_message);
  ASSERT_EQ(signed_text->substr(0, address.size()), address);
  std::string rye_hex;
  for (char c : std::string("grind the rye")) {
    rye_hex += base::StringPrintf("%02x", static_cast<unsigned char>(c));
  }
  EXPECT_EQ(RunNodeReference("dapp_check.mjs",
                             {{"action", "verifyEd25519"}, {"publicKey", address},
                              {"message", rye_hex},
                              {"signature", signed_text->substr(address.size() + 1)}})["valid"],
            true);
  Start(tab, sign_message);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signMessage", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);

  // signTransaction: the transaction comes back as the wallet library's
  // object, its signature verifying with the page's library (reading its
  // wire form) and @noble/curves.
  const std::string sign_transaction =
      "solana.signTransaction(" + library_transaction + ").then(t => (t instanceof"
      " solanaWeb3.Transaction) + ' ' + solanaWeb3.Transaction.from(t.serialize())"
      ".verifySignatures() + ' ' + " + kHexOf +
      "(t.serializeMessage()) + ' ' + " + kHexOf + "(t.signature))";
  Start(tab, sign_transaction);
  ASSERT_TRUE(base::test::RunUntil([&] {
    return InCurrentRequest(tab, "view.getAttribute('data-kind')") == "signTransaction";
  }));
  EXPECT_EQ(FieldOf(tab, "fee-payer"), address);
  EXPECT_EQ(InCurrentRequest(tab, "view.querySelector('.instructions li').getAttribute('data-program')"),
            "MemoSq4gqABAXKb96qnH8TYDcWLpbXQnq4RM6K1nNHW");
  ASSERT_NO_FATAL_FAILURE(
      AnswerInPanel(tab, "signTransaction", true, "wallet_panel_solana_sign_transaction.png"));
  base::Value signed_tx = Settled(tab);
  const std::string* tx_text = signed_tx.is_dict() ? signed_tx.GetDict().FindString("ok") : nullptr;
  ASSERT_TRUE(tx_text) << Text(signed_tx);
  std::vector<std::string> parts =
      base::SplitString(*tx_text, " ", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  ASSERT_EQ(parts.size(), 4u) << *tx_text;
  EXPECT_EQ(parts[0] + " " + parts[1], "false true");
  EXPECT_EQ(RunNodeReference("dapp_check.mjs", {{"action", "verifyEd25519"}, {"publicKey", address},
                                                {"message", parts[2]}, {"signature", parts[3]}})["valid"],
            true);
  Start(tab, sign_transaction);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signTransaction", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);

  // signAllTransactions: one view lists both; each comes back signed.
  const std::string sign_all =
      "solana.signAllTransactions([" + library_transaction + ", " + MemoTransaction("1, 2, 3") +
      "]).then(all => all.map(t => (t instanceof solanaWeb3.Transaction) + ' ' +"
      " solanaWeb3.Transaction.from(t.serialize()).verifySignatures()).join())";
  Start(tab, sign_all);
  ASSERT_TRUE(base::test::RunUntil([&] {
    return InCurrentRequest(tab, "view.getAttribute('data-kind')") == "signAllTransactions";
  }));
  EXPECT_EQ(InCurrentRequest(tab, "view.querySelectorAll('.transaction').length"), "2");
  ASSERT_NO_FATAL_FAILURE(
      AnswerInPanel(tab, "signAllTransactions", true, "wallet_panel_solana_sign_all.png"));
  EXPECT_EQ(Text(Settled(tab)), R"({"ok":"false true,false true"})");
  Start(tab, sign_all);
  ASSERT_NO_FATAL_FAILURE(AnswerInPanel(tab, "signAllTransactions", false));
  EXPECT_EQ(Text(Settled(tab)), rejected);
}


// A frame gets the providers only when every frame above it lets it have
// them: a frame of another origin needs its element's allow attribute, and
// what it was not given it cannot pass on to a frame of its own origin.
TEST_F(WalletProvidersEndToEndTest, NestedFramesGetAProviderOnlyWhenEveryFrameAboveAllowsIt) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/nested"));
  std::vector<std::string> seen;
  ASSERT_TRUE(base::test::RunUntil([&] {
    seen.clear();
    tab->ForEachRenderFrameHost([&](content::RenderFrameHost* frame) {
      if (frame->GetParent() && frame->GetLastCommittedURL().has_query()) {
        seen.push_back(frame->GetLastCommittedURL().query() + ":" +
                       Text(RunScriptInFrame(frame, "[typeof window.ethereum,"
                                                    " typeof window.solana].join()")));
      }
    });
    return seen.size() == 9;
  })) << seen.size();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "cross-own:undefined,undefined", "cross-top:undefined,undefined",
                      "cross:undefined,undefined", "granted-own:object,object",
                      "granted-top:undefined,undefined", "granted:object,object",
                      "same-own:object,object", "same-top:object,object", "same:object,object"}));
}

// The provider's own limits on what one page may hold: subscriptions,
// each polling the node, and the size of a batch shown on one approval.
TEST_F(WalletProvidersEndToEndTest, APageHoldsABoundedNumberOfSubscriptionsAndBatchSize) {
  PolledEthereumStandIn node;
  ASSERT_TRUE(node.Start());
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ASSERT_NO_FATAL_FAILURE(UseNodeAt(node.url()));
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  const size_t limit = talvex_wallet::kMaxPendingDappRequests;
  // Up to the limit every subscription is given an id; one more is refused
  // until one of them ends.
  EXPECT_EQ(Text(Ask(tab, "(async () => { window.ids = []; for (let i = 0; i < " +
                              base::NumberToString(limit) + "; ++i) { ids.push(await"
                              " ethereum.request({method: 'eth_subscribe', params: [i % 2 ?"
                              " 'newHeads' : 'logs', {address: '0x" + std::string(40, '1') +
                              "'}]})); } return new Set(ids).size; })()")),
            R"({"ok":)" + base::NumberToString(limit) + "}");
  const std::string one_more =
      "ethereum.request({method: 'eth_subscribe', params: ['newHeads']})";
  EXPECT_EQ(Text(Ask(tab, one_more)),
            R"({"error":{"code":-32603,"message":"Too many requests are waiting for an answer."}})");
  EXPECT_EQ(Text(Ask(tab, "ethereum.request({method: 'eth_unsubscribe', params: [ids[3]]})")),
            R"({"ok":true})");
  const base::Value again = Ask(tab, one_more);
  ASSERT_TRUE(again.is_dict() && again.GetDict().FindString("ok")) << Text(again);

  SolanaStandIn solana_node;
  std::string address;
  ASSERT_TRUE(solana_node.Start());
  ASSERT_NO_FATAL_FAILURE(UseSolanaNode(solana_node, &address));
  content::WebContents* solana_tab = ShowInTheWindow(SecureUrl("/page"));
  ASSERT_NO_FATAL_FAILURE(ConnectSolana(solana_tab, address));
  // Page-made transactions of the smallest form: one signer, no account
  // but the payer, a memo-less message.
  const auto batch = [&](size_t count) {
    return "solana.signAllTransactions(Array.from({length: " + base::NumberToString(count) +
           "}, () => ({serializeMessage: () => Uint8Array.from([1, 0, 0, 1,"
           "   ...solana.publicKey.toBytes(), ...new Uint8Array(32), 0]),"
           "  signatures: [{publicKey: solana.publicKey, signature: null}]})))"
           ".then(all => all.length)";
  };
  const int checks = solana_node.blockhash_checks();
  Start(solana_tab, batch(limit + 1));
  EXPECT_EQ(Text(Settled(solana_tab)),
            R"({"error":{"code":-32603,"message":"Too many requests are waiting for an answer."}})");
  EXPECT_EQ(solana_node.blockhash_checks(), checks) << "the node was asked for an oversized batch";
  Start(solana_tab, batch(limit));
  mojom::SignAllTransactionsRequestPtr asked =
      FirstPending(&talvex_wallet::ZelkoWalletService::GetPendingSignAllTransactionsRequests);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->tx_datas.size(), limit);
  hub()->NotifySignAllTransactionsRequestProcessed(false, asked->id, std::nullopt, std::nullopt);
  EXPECT_EQ(Text(Settled(solana_tab)),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
}

// While the wallet is locked no request signs with, or reveals a key of,
// an account: the site is answered as one that was shown no account, and
// nothing waits for the user.
TEST_F(WalletProvidersEndToEndTest, ALockedWalletsAccountIsNeverUsedToSign) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const std::string account = base::ToLowerASCII(kAccount0);
  keyring()->Lock();
  ASSERT_TRUE(keyring()->IsLockedSync());
  const std::string unauthorized =
      R"({"error":{"code":4100,"message":"The requested account and/or method has not been authorized by the user."}})";
  for (const std::string& request : {
           "{method: 'personal_sign', params: ['0x6869', '" + account + "']}",
           "{method: 'eth_signTypedData_v4', params: ['" + account +
               "', JSON.stringify({types: {EIP712Domain: [{name: 'name', type: 'string'}],"
               " M: [{name: 'a', type: 'string'}]}, primaryType: 'M', domain: {name: 'x'},"
               " message: {a: 'b'}})]}",
           "{method: 'eth_getEncryptionPublicKey', params: ['" + account + "']}",
       }) {
    SCOPED_TRACE(request);
    EXPECT_EQ(Text(Ask(tab, "ethereum.request(" + request + ")")), unauthorized);
  }
  EXPECT_TRUE(PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingSignMessageRequests).empty());
  EXPECT_TRUE(
      PendingNow(&talvex_wallet::ZelkoWalletService::GetPendingGetEncryptionPublicKeyRequests)
          .empty());
}

// connect({onlyIfTrusted: true}) from a site the user never let in is
// refused at once, and no prompt is shown for it.
TEST_F(WalletProvidersEndToEndTest, ATrustedOnlySolanaConnectFromANewSiteAsksNobody) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/page"));
  EXPECT_EQ(Text(Ask(tab, "solana.connect({onlyIfTrusted: true}).then(r => r.publicKey.toString())")),
            R"({"error":{"code":4001,"message":"The user rejected the request."}})");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ZelkoWalletPermissionContext::HasRequestsInProgress(
      tab->GetPrimaryMainFrame(), permissions::RequestType::kZelkoSolana));
  EXPECT_EQ(RunScriptInPage(tab, "solana.isConnected"), base::Value(false));
}

// removeListener and off take out the listener named, wherever it is in
// the list (the first one too), on both providers.
TEST_F(WalletProvidersEndToEndTest, RemovingAListenerTakesOutTheOneNamedWhereverItIs) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/page"));
  for (const char* provider : {"talvexEthereum", "talvexSolana"}) {
    for (const char* remove : {"removeListener", "off"}) {
      SCOPED_TRACE(std::string(provider) + "." + remove);
      EXPECT_EQ(RunScriptInPage(tab, std::string("(() => { const p = window.") + provider +
                                         "; const calls = [];"
                                         " const a = () => calls.push('a'), b = () => calls.push('b'),"
                                         "   c = () => calls.push('c');"
                                         " for (const f of [a, b, c]) p.on('x', f);"
                                         " p." + remove + "('x', a); p.emit('x');"
                                         " p." + remove + "('x', c); p.emit('x');"
                                         " p." + remove + "('x', b); const left = p.emit('x');"
                                         " return calls.join('') + ' ' + left; })()"),
                base::Value("bcb false"));
    }
  }
}

// A page that makes the provider's emit a getter that never returns hangs
// nothing: the next chain change runs it under the page's run budget, the
// budget ends it, and the page goes on answering.
TEST_F(WalletProvidersEndToEndTest, APageThatMakesEmitLoopForeverHangsNothing) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/page"));
  const url::Origin origin = url::Origin::Create(SecureUrl("/"));
  // Before the fix this waited for ever; the budget is 20 s.
  ASSERT_EQ(RunScriptInPage(tab, "window.entered = 0; Object.defineProperty(talvexEthereum,"
                                 " 'emit', {get() { ++window.entered; for (;;) {} }}); 'redefined'"),
            base::Value("redefined"));
  ASSERT_EQ(RunScriptInPage(tab, "ethereum.chainId"), base::Value("0x1"));
  ASSERT_TRUE(json_rpc()->SetNetwork("0x89", mojom::CoinType::kEth, origin));
  // Bounded: a renderer stuck in the getter fails the test, not hangs it.
  std::optional<base::Value> entered;
  ASSERT_TRUE(base::test::RunUntil([&] {
    entered = RunScriptInPageWithin(tab, "window.entered", base::Seconds(60));
    return !entered || *entered != base::Value(0);
  }, base::Seconds(30)));
  ASSERT_TRUE(entered) << "the page's renderer is stuck in the page's getter";
  EXPECT_EQ(*entered, base::Value(1));
  EXPECT_EQ(RunScriptInPage(tab, "ethereum.chainId"), base::Value("0x89"));
}


// A page's chain definition is read as a page's: only https URLs (http to
// this machine alone), and none of the stored form's own keys (endpoint
// index, fee model, coin) taken from it.
TEST_F(WalletProvidersEndToEndTest, AnAddedChainIsReadByThePagesRules) {
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  content::WebContents* tab = ShowInTheWindow(SecureUrl("/dapp"));
  ASSERT_NO_FATAL_FAILURE(Connect(tab, kAccount0));
  const std::string invalid = R"({"error":{"code":-32602,"message":"Invalid method parameters."}})";
  struct Case {
    const char* what;
    std::string fields;  // besides chainId, chainName and nativeCurrency
    // What waits for the user: RPC URLs, explorers, icons, index and fee
    // model, joined; empty when the page is refused at once.
    std::string pending;
  } cases[] = {
      {"plain http to a remote node", "rpcUrls: ['http://rpc.mill.test/']", ""},
      {"a name that only looks local", "rpcUrls: ['http://127.0.0.1.mill.test/']", ""},
      {"schemes no node has", "rpcUrls: ['ftp://rpc.mill.test/', 'javascript:alert(1)']", ""},
      {"the stored form's keys",
       "rpcUrls: ['https://a.mill.test/', 'https://b.mill.test/'], activeRpcEndpointIndex: 1,"
       " is_eip1559: true, coin: 501",
       "https://a.mill.test/,https://b.mill.test/|||0|false|60"},
      {"explorers and icons of any scheme",
       "rpcUrls: ['http://localhost:8545/'], blockExplorerUrls: ['javascript:alert(1)',"
       " 'data:text/html,<b>x</b>', 'http://scan.mill.test/', 'https://scan.mill.test/'],"
       " iconUrls: ['file:///etc/passwd', 'http://127.0.0.1/i.png', 'https://i.mill.test/m.png']",
       "http://localhost:8545/|https://scan.mill.test/|http://127.0.0.1/i.png,https://i.mill.test/m.png"
       "|0|false|60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(tab, "ethereum.request({method: 'wallet_addEthereumChain', params: [{chainId: '0x7a70',"
               " chainName: 'Mill', nativeCurrency: {name: 'Flour', symbol: 'FLR', decimals: 18}, " +
                   c.fields + "}]})");
    if (c.pending.empty()) {
      EXPECT_EQ(Text(Settled(tab)), invalid);
      EXPECT_TRUE(
          PendingNow(json_rpc(), &talvex_wallet::JsonRpcService::GetPendingAddChainRequests).empty());
      continue;
    }
    mojom::AddChainRequestPtr request =
        FirstPending(json_rpc(), &talvex_wallet::JsonRpcService::GetPendingAddChainRequests);
    ASSERT_TRUE(request);
    const mojom::NetworkInfo& network = *request->network_info;
    std::vector<std::string> rpcs;
    for (const GURL& url : network.rpc_endpoints) {
      rpcs.push_back(url.spec());
    }
    EXPECT_EQ(base::JoinString(rpcs, ",") + "|" + base::JoinString(network.block_explorer_urls, ",") +
                  "|" + base::JoinString(network.icon_urls, ",") + "|" +
                  base::NumberToString(network.active_rpc_endpoint_index) + "|" +
                  (network.is_eip1559 ? "true" : "false") + "|" +
                  base::NumberToString(static_cast<int>(network.coin)),
              c.pending);
    json_rpc()->AddEthereumChainRequestCompleted("0x7a70", false);
    EXPECT_EQ(Text(Settled(tab)),
              R"({"error":{"code":4001,"message":"The user rejected the request."}})");
  }
}


// Whatever a page replaced before it uses the providers (every poisoning of
// the platform scripts' table), they answer as on a page that replaced
// nothing, and none of the page's replacements is called.
TEST_F(WalletProvidersEndToEndTest, TheProvidersAnswerAlikeWhateverBuiltinsThePageReplaced) {
  PolledEthereumStandIn node;
  ASSERT_TRUE(node.Start());
  ASSERT_NO_FATAL_FAILURE(RestoreWallet());
  ASSERT_NO_FATAL_FAILURE(UseNodeAt(node.url()));
  const std::string solana_address = FirstSolanaAddress();
  ASSERT_TRUE(ZelkoWalletPermissionContext::AddPermission(
      mojom::CoinType::kSol, profile_.get(), url::Origin::Create(SecureUrl("/")), solana_address));
  std::optional<std::vector<uint8_t>> key_bytes = talvex_wallet::DecodeBase58(solana_address, 32);
  ASSERT_TRUE(key_bytes && key_bytes->size() == 32u);
  std::string reader = "(() => { const names = [";
  for (const char* name : kProviderUseNames) {
    reader += std::string("'") + name + "', ";
  }
  reader += "]; let out = ''; for (let i = 0; i < names.length; ++i) {"
            " const value = document.body.getAttribute('data-w-' + names[i]);"
            " if (value === null) { return null; } out += names[i] + '=' + value + '\\n'; }"
            " return out + 'poisoned=' + poisoned; })()";
  const auto results = [&](size_t index) -> std::string {
    content::WebContents* tab =
        ShowInTheWindow(SecureUrl("/poisoned?" + base::NumberToString(index)));
    if (RunScriptInPage(tab, "document.body.getAttribute('data-poisoning') + ' ' + runProbes()") !=
        base::Value("installed started")) {
      return "<the page did not start>";
    }
    std::optional<base::Value> seen;
    if (!base::test::RunUntil(
            [&] {
              seen = RunScriptInPageWithin(tab, reader, base::Seconds(20));
              return !seen || !seen->is_none();
            },
            base::Seconds(20)) ||
        !seen || !seen->is_string()) {
      return "<no answer>";
    }
    return seen->GetString();
  };
  const std::string baseline = results(std::size(content::test::kPoisonings));
  EXPECT_EQ(baseline,
            "eth-chain=0x7a69\neth-connected=true\neth-events=abcb o 1\n"
            "eth-send=threw TypeError Error processing argument at index 0, conversion failure"
            " from number\neth-request=ok 0x7a69\neth-accounts=ok object 0\nsol-events=abcb\n"
            "sol-public-key=null\n"
            "sol-invalid=threw TypeError Invalid method parameters.\nsol-sign=rejected 4100\n"
            "sol-transaction=rejected 4100\nsol-request=rejected 4100\n"
            "sol-connect=ok object undefined\nsol-key=" + solana_address + " " +
                base::NumberToString((*key_bytes)[31]) + " 10 " +
                base::NumberToString((*key_bytes)[31]) + " 32 true true\npoisoned=");
  for (size_t i = 0; i < std::size(content::test::kPoisonings); ++i) {
    SCOPED_TRACE(content::test::kPoisonings[i].name);
    EXPECT_EQ(results(i), baseline);
  }
}

}  // namespace
}  // namespace zelko
