// NFT pinning end to end: ERC-721 tokens minted on anvil (contracts deployed
// by the reference script) whose URIs name documents stored in the IPFS
// test node (a real child process); the metadata comes through the
// JSON-RPC service's fetcher and the media type through the node's gateway,
// set as the user's NFT gateway; the local pin service pins and validates on
// the node.
#include "components/talvex_wallet/browser/wallet_pin_service.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/json/values_util.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/pin/ipfs_local_pin_service.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/nft_media_type_checker.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::TokenPinStatusCode;
using mojom::WalletPinServiceErrorCode;
using test::AnvilNode;

// Two spellings of one number: 0x7a69 is 7*4096 + 10*256 + 6*16 + 9 = 31337. The integer goes to
// anvil and the fixture script, the hex string to the wallet's network entry and tokens, so they
// have to change together.
constexpr uint64_t kChainId = 31337;
constexpr char kChainIdHex[] = "0x7a69";
// The leading bytes of a PNG file, which the gateway recognises.
constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR test image";

using PinFuture = TestFuture<bool, mojom::PinErrorPtr>;

// Writes down the pin service's notifications in the order they arrive. They come over a message
// pipe and not as direct calls, so the tests flush remote_ before they compare the lists.
class StatusRecorder : public mojom::ZelkoWalletPinServiceObserver {
 public:
  void OnTokenPinStateChanged(const std::optional<std::string>& service,
                              mojom::BlockchainTokenPtr token,
                              mojom::TokenPinStatusPtr status) override {
    codes.push_back(status ? status->code : TokenPinStatusCode::kStatusNotPinned);
  }
  void OnLocalNodeStatusChanged(bool running) override { node_running.push_back(running); }

  std::vector<TokenPinStatusCode> codes;
  std::vector<bool> node_running;
  mojo::Receiver<mojom::ZelkoWalletPinServiceObserver> receiver{this};
};

// One anvil process and one contract deployment serve the whole suite, while the IPFS node, the
// preferences and the services are built anew for each test. Minted tokens therefore outlive a
// test, and each test needs token ids of its own: 40 in the first, 41 to 49 in the second. An
// ERC-721 test stores documents with AddContent(), names them on the chain with Mint(), then calls
// the pin service through remote_ and checks its answer against the stored record.
class WalletPinServiceAnvilTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    // Returns quietly when a tool is missing, with both pointers still null. SetUp() repeats these
    // checks for each test and reports the tool before it reads either pointer.
    if (!AnvilNode::Missing().empty() || !test::NodeReferenceMissing({"ethers", "solc"}).empty()) {
      return;
    }
    node_ = AnvilNode::Start(kChainId).release();
    if (!node_) return;
    fixture_ = new nlohmann::json(test::RunNodeReference(
        "chain_fixture.mjs", {{"rpc", node_->url().spec()},
                              {"chainId", kChainId},
                              {"action", "deploy"},
                              {"gateway", "http://127.0.0.1:9/{sender}/{data}.json"}}));
  }
  static void TearDownTestSuite() {
    delete node_;
    node_ = nullptr;
    delete fixture_;
    fixture_ = nullptr;
  }

 protected:
  void SetUp() override {
    if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    if (std::string missing = test::NodeReferenceMissing({"ethers", "solc"}); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    // A fatal failure in SetUp() makes gtest skip the test body, which uses node_ and fixture_
    // without checking them. TearDown() still runs; resetting an empty smart pointer does nothing.
    ASSERT_TRUE(node_) << "anvil did not start";
    ASSERT_TRUE(fixture_ && fixture_->is_object()) << "the contracts were not deployed";
    ASSERT_TRUE(program_.IsValid());
    // Set for the whole process, replacing any earlier value, before the environment that starts
    // the node is built. TearDown() unsets it so that later tests in the binary do not see it.
    setenv("TEST_NODE_START_DELAY_MS", "200", 1);
    ipfs_ = std::make_unique<ipfs::test::IpfsServiceTestEnvironment>(program_, "Default");
    PrefRegistrySimple* registry = ipfs_->prefs().registry();
    RegisterNetworkPrefs(registry);
    RegisterUserAssetPrefs(registry);
    RegisterZelkoWalletServiceProfilePrefs(registry);
    // The node's own gateway is the user's NFT gateway.
    ipfs_->prefs().SetString(ipfs::kIpfsPublicNFTGatewayPref, ipfs_->service().gateway().spec());
    local_pins_ = std::make_unique<ipfs::IpfsLocalPinService>(&ipfs_->prefs(), &ipfs_->service());
    // The task environment has no mock clock, so these delays pass in real time. The first test
    // allows 500 ms for the collection after an unpin; much longer delays here would call for a
    // longer wait there.
    local_pins_->SetDelaysForTesting(base::Milliseconds(20), base::Milliseconds(50));
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 &ipfs_->prefs(), nullptr);
    // Tokens carry just a chain id. This entry ties "0x7a69" to anvil's endpoint and has to be in
    // place before a token's URI can be read.
    auto network = mojom::NetworkInfo::New();
    network->chain_id = kChainIdHex;
    network->chain_name = "Anvil";
    network->rpc_endpoints.push_back(node_->url());
    network->active_rpc_endpoint_index = 0;
    network->symbol = "ETH";
    network->decimals = 18;
    network->coin = mojom::CoinType::kEth;
    TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
    json_rpc_->AddChain(std::move(network), added.GetCallback());
    ASSERT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();
    pins_ = std::make_unique<WalletPinService>(
        &ipfs_->prefs(), json_rpc_.get(), local_pins_.get(), &ipfs_->service(),
        std::make_unique<NftMediaTypeChecker>(&ipfs_->prefs(),
                                              network::NetworkURLLoaderFactory::Create()));
    pins_->Bind(remote_.BindNewPipeAndPassReceiver());
    remote_->AddObserver(recorder_.receiver.BindNewPipeAndPassRemote());
    // Waits until the service has handled AddObserver(). Without it a test could start the node
    // before the recorder is registered and miss the launch notification it expects.
    remote_.FlushForTesting();
  }
  void TearDown() override {
    // Goes in the reverse order of SetUp(): the pipe, the pin service, then the services it points
    // to. ipfs_ is last because the others use its preferences and its IPFS service.
    remote_.reset();
    pins_.reset();
    json_rpc_.reset();
    local_pins_.reset();
    ipfs_.reset();
    unsetenv("TEST_NODE_START_DELAY_MS");
  }

  // Stores `content` in the node without pinning it; its CID.
  std::string AddContent(const std::string& name, const std::string& content) {
    // The node adds the content from a file, so it must be running. An empty result stands for
    // failure: no answer, or one of an unexpected shape.
    const base::FilePath file = program_.root().Append(name);
    EXPECT_TRUE(base::WriteFile(file, content));
    TestFuture<std::optional<std::string>> added;
    // Without --pin=false the add command would pin the content itself, and NodePins() could not
    // tell the pin service's work from the test's.
    ipfs_->service().ExecuteNodeCommand({"add", "--pin=false", file.value()}, added.GetCallback());
    if (!added.Get()) return "";
    std::vector<std::string> words = base::SplitString(*added.Get(), " ", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY);
    // The answer reads like "added CID name", so three words are expected and the middle one is
    // the CID. A file name with a space would give four words and an empty result.
    return words.size() == 3 ? words[1] : "";
  }
  void Mint(int token_id, const std::string& uri) {
    // Sends a single call, so answers[0] is its result; an "error" entry there fails the mint and
    // prints the whole reply.
    nlohmann::json answers = test::RunNodeReference(
        "chain_fixture.mjs",
        {{"rpc", node_->url().spec()},
         {"chainId", kChainId},
         {"action", "query"},
         {"calls",
          {{{"kind", "mint_nft"}, {"contract", Contract()}, {"token_id", token_id}, {"uri", uri}}}}});
    ASSERT_TRUE(answers.is_array() && !answers.empty() && !answers[0].contains("error"))
        << answers.dump();
  }
  static std::string Contract() { return fixture_->value("erc721", std::string()); }
  static mojom::BlockchainTokenPtr Token(int token_id) {
    auto token = mojom::BlockchainToken::New();
    token->contract_address = Contract();
    token->token_id = base::StringPrintf("0x%x", token_id);
    token->chain_id = kChainIdHex;
    token->coin = mojom::CoinType::kEth;
    token->is_erc721 = true;
    token->is_nft = true;
    return token;
  }
  // Looks up the local record by the path the service itself builds: for token 40 that is
  // nft.local.60.0x7a69, the contract and 0x28, joined by dots. Null means no path or no record.
  // The pointer leads into the preference's own value, so fetch it again after a step that may
  // rewrite the record.
  const base::Value::Dict* Record(int token_id) {
    std::optional<std::string> path = WalletPinService::PinPathOf(std::nullopt, *Token(token_id));
    return path ? ipfs_->prefs().GetDict(kPinnedNftsPref).FindDictByDottedPath(*path) : nullptr;
  }
  ipfs::GetPinsResult NodePins() {
    TestFuture<std::optional<ipfs::GetPinsResult>> pins;
    ipfs_->service().GetPins(std::nullopt, "recursive", true, pins.GetCallback());
    return pins.Get().value_or(ipfs::GetPinsResult{{"failed", "failed"}});
  }

  base::test::TaskEnvironment task_environment_;
  ipfs::test::TestNodeProgram program_;
  std::unique_ptr<ipfs::test::IpfsServiceTestEnvironment> ipfs_;
  std::unique_ptr<ipfs::IpfsLocalPinService> local_pins_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<WalletPinService> pins_;
  mojo::Remote<mojom::WalletPinService> remote_;
  StatusRecorder recorder_;

  static inline AnvilNode* node_ = nullptr;
  static inline nlohmann::json* fixture_ = nullptr;
};

TEST_F(WalletPinServiceAnvilTest, AnIpfsNftIsPinnedValidatedAndUnpinnedOnTheNode) {
  ASSERT_TRUE(ipfs_->LaunchAndWaitUntilItAnswers());
  remote_.FlushForTesting();
  // The array contains zero bytes, so its length is given explicitly: built from the pointer
  // alone, the string would end after the 8 signature bytes. The - 1 drops the literal's
  // terminator.
  const std::string image = AddContent("image.png", std::string(kPng, sizeof(kPng) - 1));
  ASSERT_FALSE(image.empty());
  const std::string metadata =
      AddContent("meta.json", R"({"name": "Pinned", "image": "ipfs://)" + image + "\"}");
  ASSERT_FALSE(metadata.empty());
  Mint(40, "ipfs://" + metadata);

  TestFuture<bool> running;
  remote_->IsLocalNodeRunning(running.GetCallback());
  EXPECT_TRUE(running.Get());
  // The launch was announced.
  EXPECT_EQ(recorder_.node_running, std::vector<bool>{true});

  PinFuture pinned;
  remote_->AddPin(Token(40), std::nullopt, pinned.GetCallback());
  ASSERT_TRUE(pinned.Get<0>()) << (pinned.Get<1>() ? pinned.Get<1>()->message : "");
  EXPECT_FALSE(pinned.Get<1>());
  remote_.FlushForTesting();
  EXPECT_EQ(recorder_.codes, (std::vector<TokenPinStatusCode>{
                                 TokenPinStatusCode::kStatusPinningInProgress,
                                 TokenPinStatusCode::kStatusPinned}));
  // The record, and both contents pinned on the node.
  const base::Value::Dict* record = Record(40);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record->FindString("status"), "pinned");
  base::Value::List urls;
  urls.Append("ipfs://" + metadata);
  urls.Append("ipfs://" + image);
  // The comparison minds the order: the metadata document first, then the image it names.
  EXPECT_EQ(*record->FindList("urls"), urls);
  // ValueToTime() gives nothing for a missing value or one that does not parse, so this asks for a
  // readable stamp and not just for the key.
  EXPECT_TRUE(base::ValueToTime(record->Find("validate_timestamp")));
  EXPECT_FALSE(record->Find("error"));
  ipfs::GetPinsResult node_pins = NodePins();
  EXPECT_TRUE(node_pins.contains(metadata) && node_pins.contains(image));
  EXPECT_EQ(pins_->CountPinnedTokens(), 1u);

  TestFuture<mojom::PinValidationResult> valid;
  remote_->Validate(Token(40), std::nullopt, valid.GetCallback());
  EXPECT_EQ(valid.Get(), mojom::PinValidationResult::kValid);
  // A repeat answers true together with an error: the token is pinned, and kErrAlreadyPinned tells
  // that it was so before. A non-null error alone is thus no sign of failure.
  PinFuture again;
  remote_->AddPin(Token(40), std::nullopt, again.GetCallback());
  EXPECT_TRUE(again.Get<0>());
  ASSERT_TRUE(again.Get<1>());
  EXPECT_EQ(again.Get<1>()->error_code, WalletPinServiceErrorCode::kErrAlreadyPinned);

  // Unpinning the only record leaves the preference empty.
  recorder_.codes.clear();
  TestFuture<bool, mojom::PinErrorPtr> unpinned;
  remote_->RemovePin(Token(40), std::nullopt, unpinned.GetCallback());
  EXPECT_TRUE(unpinned.Get<0>());
  remote_.FlushForTesting();
  EXPECT_EQ(recorder_.codes, (std::vector<TokenPinStatusCode>{
                                 TokenPinStatusCode::kStatusUnpinningInProgress,
                                 TokenPinStatusCode::kStatusNotPinned}));
  // Removing just the last level would leave its emptied parents behind, from "nft" down, and the
  // preference would not be empty. They have to go with the record.
  EXPECT_TRUE(ipfs_->prefs().GetDict(kPinnedNftsPref).empty());
  TestFuture<mojom::PinValidationResult> not_pinned;
  remote_->Validate(Token(40), std::nullopt, not_pinned.GetCallback());
  EXPECT_EQ(not_pinned.Get(), mojom::PinValidationResult::kNotPinned);
  // The collection after the removal takes the content off the node.
  ipfs::test::RunLoopFor(base::Milliseconds(500));
  node_pins = NodePins();
  EXPECT_FALSE(node_pins.contains(metadata) || node_pins.contains(image));

  // The node stopping is announced.
  TestFuture<bool> down;
  ipfs_->service().ShutdownDaemon(down.GetCallback());
  ASSERT_TRUE(down.Get());
  remote_.FlushForTesting();
  ASSERT_FALSE(recorder_.node_running.empty());
  EXPECT_FALSE(recorder_.node_running.back());
}

// Runs a table of tokens through AddPin() and compares both the answer to the caller and the
// record kept. The later steps build on tokens 41 and 42, the two that end up pinned.
TEST_F(WalletPinServiceAnvilTest, ContentThatIsNotOnIpfsOrNotAnImageIsRefused) {
  ASSERT_TRUE(ipfs_->LaunchAndWaitUntilItAnswers());
  const std::string image = AddContent("image.png", std::string(kPng, sizeof(kPng) - 1));
  const std::string page = AddContent("page.html", "<html><body>no image</body></html>");
  const std::string svg = AddContent("logo.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
  // The table below calls this while it is being initialised, so the node has to be running by
  // then.
  auto document = [&](const std::string& name, const std::string& json) {
    return "ipfs://" + AddContent(name, json);
  };
  // Answer and record are listed apart because they can differ: token 45 answers
  // kErrMediaTypeUnsupported, while its record is marked as failed without an "error" entry.
  struct Case {
    int token_id;
    std::string uri;
    bool result;
    std::optional<WalletPinServiceErrorCode> error;
    std::string stored_status;  // empty: no record
    bool stored_error;
  } cases[] = {
      // A path-form gateway URL is stored in its ipfs form.
      {41, document("gw.json", R"({"image": "https://ipfs.io/ipfs/)" + image + "\"}"), true,
       std::nullopt, "pinned", false},
      {42, document("svg.json", R"({"image": "ipfs://)" + svg + "\"}"), true, std::nullopt,
       "pinned", false},
      {43, document("web.json", R"({"image": "https://images.test/a.png"})"), false,
       WalletPinServiceErrorCode::kErrNonIpfsTokenUrl, "pinning_failed", true},
      {44, document("array.json", "[1, 2]"), false,
       WalletPinServiceErrorCode::kErrWrongMetadataFormat, "pinning_failed", true},
      {45, document("html.json", R"({"image": "ipfs://)" + page + "\"}"), false,
       WalletPinServiceErrorCode::kErrMediaTypeUnsupported, "pinning_failed", false},
      {46, document("noimage.json", R"({"name": "no image"})"), false,
       WalletPinServiceErrorCode::kErrNonIpfsTokenUrl, "pinning_failed", true},
      // A document the contract carries itself is not on IPFS.
      {47, "data:application/json;base64," + base::Base64Encode(R"({"image":"ipfs://)" + image + "\"}"),
       false, WalletPinServiceErrorCode::kErrNonIpfsTokenUrl, "pinning_failed", true},
      // The fetcher reads no ipns document.
      {48, "ipns://nft.test/meta.json", false, WalletPinServiceErrorCode::kErrFetchMetadataFailed,
       "pinning_failed", true},
      // Content the node does not hold: found nowhere on the gateway.
      {49, "ipfs://bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", false,
       WalletPinServiceErrorCode::kErrFetchMetadataFailed, "pinning_failed", true},
  };
  for (const Case& c : cases) Mint(c.token_id, c.uri);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token_id);
    PinFuture pinned;
    remote_->AddPin(Token(c.token_id), std::nullopt, pinned.GetCallback());
    EXPECT_EQ(pinned.Get<0>(), c.result);
    EXPECT_EQ(pinned.Get<1>() ? std::optional(pinned.Get<1>()->error_code) : std::nullopt, c.error);
    const base::Value::Dict* record = Record(c.token_id);
    // A token refused for its content still has a record, marked "pinning_failed". Tokens of an
    // unsupported kind, further down, leave none.
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->FindString("status"), c.stored_status);
    EXPECT_EQ(!!record->FindDict("error"), c.stored_error);
  }
  // A CID is derived from the content, so adding the same bytes again yields the CID that token 41
  // names.
  base::Value::List gateway_urls;
  gateway_urls.Append("ipfs://" + AddContent("gw.json", R"({"image": "https://ipfs.io/ipfs/)" + image + "\"}"));
  gateway_urls.Append("ipfs://" + image);
  EXPECT_EQ(*Record(41)->FindList("urls"), gateway_urls);

  // Tokens that cannot be pinned leave no record.
  auto erc1155 = Token(50);
  erc1155->is_erc721 = false;
  erc1155->is_erc1155 = true;
  auto solana_fungible = Token(51);
  solana_fungible->is_erc721 = false;
  solana_fungible->is_nft = false;
  solana_fungible->coin = mojom::CoinType::kSol;
  for (auto* token : {&erc1155, &solana_fungible}) {
    PinFuture refused;
    remote_->AddPin(token->Clone(), std::nullopt, refused.GetCallback());
    EXPECT_FALSE(refused.Get<0>());
    EXPECT_EQ(refused.Get<1>()->error_code, WalletPinServiceErrorCode::kErrWrongToken);
    TestFuture<bool> supported;
    remote_->IsTokenSupported(token->Clone(), supported.GetCallback());
    EXPECT_FALSE(supported.Get());
  }
  // These are tokens 41 and 42; the seven failed rows have records but do not count as pinned.
  EXPECT_EQ(pins_->CountPinnedTokens(), 2u);

  // A named service gets its own record and no pinning.
  // A service name with a dot would spill into the path: no record.
  PinFuture dotted;
  // Dots separate the parts of a path, so "remote.test" would become two parts and the record
  // would land under "remote", the name that ListPinPaths() is asked for below.
  remote_->AddPin(Token(41), "remote.test", dotted.GetCallback());
  EXPECT_FALSE(dotted.Get<0>());
  ASSERT_TRUE(dotted.Get<1>());
  EXPECT_EQ(dotted.Get<1>()->message, "Wrong token data");
  EXPECT_TRUE(pins_->ListPinPaths("remote").empty());
  PinFuture named;
  // Token 41 is already pinned locally, yet this is no repeat, since the service name is part of
  // the path. False with a null error means neither pinned nor failed: the record stays in
  // progress.
  remote_->AddPin(Token(41), "pinata", named.GetCallback());
  EXPECT_FALSE(named.Get<0>());
  EXPECT_FALSE(named.Get<1>());
  EXPECT_EQ(pins_->GetPinStatus("pinata", Token(41))->code,
            TokenPinStatusCode::kStatusPinningInProgress);
  EXPECT_EQ(pins_->ListPinPaths("pinata").size(), 1u);
  EXPECT_EQ(pins_->CountPinnedTokens(), 2u);

  // The reset drops every pin and record.
  TestFuture<bool> down;
  ipfs_->service().ShutdownDaemon(down.GetCallback());
  ASSERT_TRUE(down.Get());
  TestFuture<bool> reset;
  // Runs with the node stopped and still has to succeed. The preference being empty covers the
  // named service's record as well as the local ones.
  pins_->ResetPins(reset.GetCallback());
  EXPECT_TRUE(reset.Get());
  EXPECT_TRUE(ipfs_->prefs().GetDict(kPinnedNftsPref).empty());
}

// A Solana NFT: its mint's metadata account (served by a loopback Solana
// node) names a document on the IPFS test node.
TEST_F(WalletPinServiceAnvilTest, ASolanaNftIsPinnedFromItsMintsMetadataAccount) {
  ASSERT_TRUE(ipfs_->LaunchAndWaitUntilItAnswers());
  const std::string image = AddContent("image.png", std::string(kPng, sizeof(kPng) - 1));
  const std::string metadata =
      AddContent("sol.json", R"({"name": "Sol", "image": "ipfs://)" + image + "\"}");
  ASSERT_FALSE(image.empty() || metadata.empty());
  constexpr char kMint[] = "AKnL4NNf3DGWZJS6cPknBuEGnVsV4A4m5tgebLHaRSZ9";
  // The loopback node returns data for this derived address alone, so the pin can succeed only if
  // the service looks up the same account for the mint.
  const std::optional<std::string> account = GetTokenMetadataAccount(kMint);
  ASSERT_TRUE(account);
  // Key, update authority, mint, then the length-prefixed name, symbol
  // and URI of the token metadata program's layout, and more after them.
  std::string data(1, '\x04');
  // Filler for two 32-byte keys. With the leading byte that makes 65, so the name's length sits at
  // byte 65, the symbol's at 65 + 4 + 3 = 72 and the URI's at 72 + 4 + 3 = 79.
  data += std::string(64, '\x07');
  for (const std::string& text : {std::string("Sol"), std::string("SOL"), "ipfs://" + metadata}) {
    const uint32_t length = static_cast<uint32_t>(text.size());
    data.append(reinterpret_cast<const char*>(&length), 4);
    data += text;
  }
  // What follows the URI in the layout (royalties and more).
  data += std::string("\x01\x00\x00", 3);
  net::test_server::EmbeddedTestServer solana_node;
  // Handlers have to be registered before Start(). This one runs on the server's own thread, so
  // the address and the data are bound as copies and it touches no state of the test.
  solana_node.RegisterRequestHandler(base::BindRepeating(
      [](std::string account, std::string data, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("application/json");
        // Picks the request by text search instead of parsing the JSON. Other requests get a null
        // value, which is how a Solana node says that an account does not exist.
        const bool ours = request.content.find("getAccountInfo") != std::string::npos &&
                          request.content.find(account) != std::string::npos;
        response->set_content(
            ours ? R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":{"data":[")" +
                       base::Base64Encode(data) +
                       R"(","base64"],"executable":false,"lamports":1,"owner":")"
                       R"(metaqbxxUerdq28cj1RbAWkYQm3ybzjb6a8bt518x1s","rentEpoch":0,"space":1}}})"
                 : R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":null}})");
        return response;
      },
      *account, data));
  ASSERT_TRUE(solana_node.Start());
  auto network = mojom::NetworkInfo::New();
  network->chain_id = "0x67";
  network->chain_name = "Solana loopback";
  network->rpc_endpoints.push_back(solana_node.base_url());
  network->active_rpc_endpoint_index = 0;
  network->symbol = "SOL";
  network->decimals = 9;
  network->coin = mojom::CoinType::kSol;
  TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
  json_rpc_->AddChain(std::move(network), added.GetCallback());
  ASSERT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();

  // No token id is set: the mint address alone names this NFT, and the empty id becomes the "*" at
  // the end of the record's path.
  auto token = mojom::BlockchainToken::New();
  token->contract_address = kMint;
  token->chain_id = "0x67";
  token->coin = mojom::CoinType::kSol;
  token->is_nft = true;
  PinFuture pinned;
  remote_->AddPin(token.Clone(), std::nullopt, pinned.GetCallback());
  ASSERT_TRUE(pinned.Get<0>()) << (pinned.Get<1>() ? pinned.Get<1>()->message : "");
  // Record() builds ERC-721 tokens on the anvil chain, so the path is spelled out here, with 501
  // where Ethereum tokens have 60.
  const base::Value::Dict* record = ipfs_->prefs().GetDict(kPinnedNftsPref).FindDictByDottedPath(
      std::string("nft.local.501.0x67.") + kMint + ".*");
  ASSERT_TRUE(record);
  EXPECT_EQ(*record->FindString("status"), "pinned");
  ipfs::GetPinsResult node_pins = NodePins();
  EXPECT_TRUE(node_pins.contains(metadata) && node_pins.contains(image));
}

}  // namespace
}  // namespace talvex_wallet
