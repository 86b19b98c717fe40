// Solana account and SPL token queries of JsonRpcService against a loopback
// node that answers by method (and token program).
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::SolanaProviderError;

// These addresses do double duty. The tests pass kWallet and kMint as arguments, while the two
// token program ids serve as Serve's lookup keys, as account owners in replies and as text to
// search for in recorded requests.
constexpr char kWallet[] = "8qbHbw2BbbTHBW1sbeqakYXVKRQM8Ne7pLK7m6CVfeR";
constexpr char kMint[] = "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v";
constexpr char kClassic[] = "TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA";
constexpr char kToken2022[] = "TokenzQdBNbLqP5VEhdkAS6EPFLC1PHnBqCXEpPxuEb";

// Answers: a request whose body holds a key gets its (status, body).
struct Node {
  // The embedded server runs Serve on its own thread while the test body calls Answer and Bodies
  // on the main one, so both vectors are touched only while holding this lock.
  std::mutex lock;
  // A vector, not a map, because a key matches anywhere in the body and the first match in
  // registration order wins. A second answer under the same key would never be reached.
  std::vector<std::pair<std::string, std::pair<int, std::string>>> answers;
  std::vector<std::string> bodies;
};

// Request handler for the loopback node. The server keeps the raw node pointer through the bound
// callback, so the Node has to outlive the server's thread.
std::unique_ptr<net::test_server::HttpResponse> Serve(Node* node,
                                                      const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  std::lock_guard<std::mutex> hold(node->lock);
  // Recorded before the search for an answer, so requests that end in 404 are counted by Bodies()
  // as well.
  node->bodies.push_back(request.content);
  for (const auto& [key, answer] : node->answers) {
    if (request.content.find(key) != std::string::npos) {
      response->set_code(static_cast<net::HttpStatusCode>(answer.first));
      response->set_content(answer.second);
      return response;
    }
  }
  // A request that no key matches gets a plain 404 with no body, so a test has to register an
  // answer for each call it expects to succeed.
  response->set_code(net::HTTP_NOT_FOUND);
  return response;
}

// Wraps account entries in the reply of a token account listing. The caller supplies the commas
// between entries; an empty string yields "value":[], a wallet with no accounts.
std::string Accounts(const std::string& entries) {
  return R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":[)" + entries + "]}}";
}
// One token account in jsonParsed form. Only mint and amount vary: decimals stays 6 and
// uiAmountString stays "1.5", which agrees with the amount only for "1500000" (1500000 / 10^6).
std::string Parsed(const std::string& mint, const std::string& amount) {
  return R"({"pubkey":"x","account":{"data":{"parsed":{"info":{"mint":")" + mint +
         R"(","tokenAmount":{"amount":")" + amount +
         R"(","decimals":6,"uiAmountString":"1.5"}}}}}})";
}
// Account info reply in which the owner field tells which token program the mint belongs to.
// Lamports and rentEpoch are 2^64 - 1, a value that neither a signed 64-bit integer nor a double
// can hold exactly.
std::string MintAccount(const std::string& owner) {
  return R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":{"data":["AAAA","base64"],)"
         R"("executable":false,"lamports":18446744073709551615,"owner":")" +
         owner + R"(","rentEpoch":18446744073709551615,"space":82}}})";
}

class JsonRpcServiceSplTest : public testing::Test {
 protected:
  void SetUp() override {
    // Handlers have to be registered before Start(), since the server thread reads them from then
    // on.
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &node_));
    ASSERT_TRUE(server_.Start());
    // The preferences must be registered before the service receives them and before
    // AddCustomNetwork writes the test chain into them.
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    service_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                &prefs_, nullptr);
    // Runs after Start() because GetURL needs the port that the server was given.
    SetNetworkEndpoint();
    // The registry is a singleton shared by the tests in the process. Empty lists keep tokens
    // listed elsewhere from answering a mint lookup here.
    BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
  }
  void TearDown() override {
    BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
    // The service goes first, while the preferences and the server it talks to still exist.
    // Shutting the server down then waits for its thread, after which Serve can no longer touch
    // node_.
    service_.reset();
    server_.ShutdownAndWaitUntilComplete();
  }
  // Registers chain 0x9999, the id the tests pass to the service, as a Solana network whose single
  // endpoint is the loopback node. Index 0 selects that endpoint.
  void SetNetworkEndpoint() {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = "0x9999";
    network->chain_name = "Local Solana";
    network->rpc_endpoints.push_back(server_.GetURL("/rpc"));
    network->active_rpc_endpoint_index = 0;
    network->symbol = "SOL";
    network->decimals = 9;
    network->coin = mojom::CoinType::kSol;
    AddCustomNetwork(&prefs_, *network);
  }
  // Makes the node answer requests whose body contains key. The key may be a method name, a
  // program id or an account address, whichever tells the expected requests apart.
  void Answer(std::string key, int status, std::string body) {
    std::lock_guard<std::mutex> hold(node_.lock);
    node_.answers.push_back({std::move(key), {status, std::move(body)}});
  }
  // Returns a copy made under the lock, so a test can inspect it while the server thread goes on
  // recording. Each call takes a new snapshot.
  std::vector<std::string> Bodies() {
    std::lock_guard<std::mutex> hold(node_.lock);
    return node_.bodies;
  }

  // Declared first so that it is there before the other members and outlives them. The IO type
  // gives the main thread a message pump that can watch sockets.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  // Declared before server_, so it is destroyed after it and the handler's pointer stays valid.
  Node node_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  // Held by pointer because it can only be built in SetUp, once the preferences are registered.
  std::unique_ptr<JsonRpcService> service_;
};

TEST_F(JsonRpcServiceSplTest, BalancesOfBothTokenProgramsAreMergedWithoutEmptyAccounts) {
  // Both requests use the same method, so the program id in the body is what separates them. The
  // classic program has no accounts; Token-2022 has one funded and one with amount "0", which has
  // to be dropped.
  Answer(kClassic, 200, Accounts(""));
  Answer(kToken2022, 200, Accounts(Parsed(kMint, "1500000") + "," + Parsed("other", "0")));
  TestFuture<std::vector<mojom::SPLTokenAmountPtr>, SolanaProviderError, const std::string&>
      balances;
  service_->GetSPLTokenBalances(kWallet, "0x9999", balances.GetCallback());
  // Get() runs the message loop until the callback arrives. The size is asserted, not just
  // expected, because the next lines index element 0.
  ASSERT_EQ(balances.Get<0>().size(), 1u);
  EXPECT_EQ(balances.Get<0>()[0]->mint, kMint);
  EXPECT_EQ(balances.Get<0>()[0]->amount, "1500000");
  EXPECT_EQ(balances.Get<0>()[0]->decimals, 6);
  EXPECT_EQ(balances.Get<1>(), SolanaProviderError::kSuccess);
  // One request for each token program, even though the classic one has nothing to report.
  EXPECT_EQ(Bodies().size(), 2u);
}

TEST_F(JsonRpcServiceSplTest, AFailingTokenProgramFailsTheBalances) {
  Answer(kClassic, 500, "{}");
  // The amount is nonzero, so this entry is not filtered out as empty and may appear in the
  // partial list that comes with the error.
  Answer(kToken2022, 200, Accounts(Parsed(kMint, "7")));
  TestFuture<std::vector<mojom::SPLTokenAmountPtr>, SolanaProviderError, const std::string&>
      balances;
  service_->GetSPLTokenBalances(kWallet, "0x9999", balances.GetCallback());
  EXPECT_EQ(balances.Get<1>(), SolanaProviderError::kInternalError);
  EXPECT_EQ(balances.Get<2>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  EXPECT_LE(balances.Get<0>().size(), 1u);  // only when Token-2022 answered first
}

TEST_F(JsonRpcServiceSplTest, TheMintsProgramComesFromTheUserListOrTheChain) {
  // The lists are empty after SetUp, so the answer has to come from the owner of the mint's
  // account on the chain.
  Answer("getAccountInfo", 200, MintAccount(kToken2022));
  TestFuture<mojom::SPLTokenProgram, SolanaProviderError, const std::string&> program;
  service_->GetSPLTokenProgramByMint("0x9999", kMint, program.GetCallback());
  EXPECT_EQ(program.Get<0>(), mojom::SPLTokenProgram::kToken2022);
  EXPECT_EQ(program.Get<1>(), SolanaProviderError::kSuccess);
  TestFuture<mojom::SPLTokenProgram, SolanaProviderError, const std::string&> refused;
  service_->GetSPLTokenProgramByMint("0x9999", "", refused.GetCallback());
  EXPECT_EQ(refused.Get<0>(), mojom::SPLTokenProgram::kUnknown);
  EXPECT_EQ(refused.Get<1>(), SolanaProviderError::kInvalidParams);
  // Still the single request of the first lookup: the empty mint was refused before anything was
  // sent.
  EXPECT_EQ(Bodies().size(), 1u);
}

TEST_F(JsonRpcServiceSplTest, AMintOfTheDataListsNeedsNoChainLookup) {
  ParsedLists lists;
  // Lists kMint under chain 0x9999 as a Solana token. The leading std::string is needed because
  // two character arrays cannot be joined with +.
  ASSERT_TRUE(ParseTokenList(std::string(R"({")") + kMint +
                                 R"(": {"name": "USD Coin", "symbol": "USDC", "decimals": 6,
                                        "chainId": "0x9999"}})",
                             lists.token_lists, mojom::CoinType::kSol));
  BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));
  // The node would say Token-2022, so a result of kToken below can only have come from the list.
  Answer("getAccountInfo", 200, MintAccount(kToken2022));
  TestFuture<mojom::SPLTokenProgram, SolanaProviderError, const std::string&> listed;
  service_->GetSPLTokenProgramByMint("0x9999", kMint, listed.GetCallback());
  EXPECT_EQ(listed.Get<0>(), mojom::SPLTokenProgram::kToken);
  EXPECT_TRUE(Bodies().empty());
  // Another chain's list does not answer for this one.
  TestFuture<mojom::SPLTokenProgram, SolanaProviderError, const std::string&> unlisted;
  // kWallet serves here as a mint that the list lacks, on the same chain. The lookup falls through
  // to the node, whose owner field gives Token-2022, and the request count goes from 0 to 1.
  service_->GetSPLTokenProgramByMint("0x9999", kWallet, unlisted.GetCallback());
  EXPECT_EQ(unlisted.Get<0>(), mojom::SPLTokenProgram::kToken2022);
  EXPECT_EQ(Bodies().size(), 1u);
}

TEST_F(JsonRpcServiceSplTest, AnAccountInfoKeepsEvery64BitDigit) {
  Answer("getAccountInfo", 200, MintAccount(kClassic));
  TestFuture<const std::optional<SolanaAccountInfo>&, SolanaProviderError, const std::string&>
      info;
  service_->GetSolanaAccountInfo("0x9999", kMint, info.GetCallback());
  ASSERT_TRUE(info.Get<0>());
  // 2^64 - 1 must survive parsing. Going through a double would round it to 2^64, and a signed
  // 64-bit integer would overflow.
  EXPECT_EQ(info.Get<0>()->lamports, 18446744073709551615u);
  EXPECT_EQ(info.Get<0>()->rent_epoch, 18446744073709551615u);
  EXPECT_EQ(info.Get<0>()->owner, kClassic);
}

TEST_F(JsonRpcServiceSplTest, ATokenBalanceOfANeverHeldTokenIsZero) {
  Answer("getAccountInfo", 200, MintAccount(kToken2022));
  // The node reports a missing token account as a JSON-RPC error inside an HTTP 200 reply. The
  // service has to turn this particular error into a zero balance with kSuccess.
  Answer("getTokenAccountBalance", 200,
         R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,)"
         R"("message":"Invalid param: could not find account"}})");
  TestFuture<const std::string&, uint8_t, const std::string&, SolanaProviderError,
             const std::string&>
      balance;
  service_->GetSPLTokenAccountBalance(kWallet, kMint, "0x9999", balance.GetCallback());
  EXPECT_EQ(balance.Get<0>(), "0");
  EXPECT_EQ(balance.Get<2>(), "0");
  EXPECT_EQ(balance.Get<3>(), SolanaProviderError::kSuccess);
  // The associated account under the mint's own program was asked for.
  const std::vector<std::string> bodies = Bodies();
  // Two requests in a fixed order: the mint's account first, to learn its program, then the
  // balance. The token program is part of the associated address derivation, so the classic
  // program would have given a different address.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[1].find(*GetAssociatedTokenAccount(kMint, kWallet,
                                                      SolanaTokenProgram::kSplToken2022)),
            std::string::npos);
}

// Metadata accounts derived and laid out by test/js/nft_metadata_fixture.mjs
// (@solana/web3.js), their documents read through the NFT gateway.
TEST_F(JsonRpcServiceSplTest, SolanaNftMetadataComesFromTheMintsMetadataAccount) {
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .AppendASCII("components/talvex_wallet/test/data/sol_nft_metadata.json"),
      &text));
  std::optional<base::Value::Dict> fixture = base::JSONReader::ReadDict(text);
  ASSERT_TRUE(fixture);
  for (const auto [label, entry] : *fixture) {
    const std::string* account = entry.GetDict().FindString("metadata_account");
    // May be null: an entry without data is answered with "value":null, which is how a node
    // reports an account that does not exist.
    const std::string* data = entry.GetDict().FindString("data");
    ASSERT_TRUE(account);
    // Keyed by the metadata account's address, so an entry is only served if the service derives
    // that same address from the mint.
    Answer(*account, 200,
           data ? R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":{"data":[")" +
                      *data +
                      R"(","base64"],"executable":false,"lamports":1,"owner":")" +
                      "metaqbxxUerdq28cj1RbAWkYQm3ybzjb6a8bt518x1s" +
                      R"(","rentEpoch":0,"space":1}}})"
                : R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":null}})");
  }
  net::test_server::EmbeddedTestServer gateway;
  gateway.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        // Only the exact CID and path get the document. Returning nullptr leaves the request
        // unhandled, and the server then replies 404.
        if (request.GetURL().path() !=
            "/ipfs/bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/sol.json") {
          return nullptr;
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("application/json");
        response->set_content(R"({"symbol": "TNFT", "name": "Talvex NFT"})");
        return response;
      }));
  ASSERT_TRUE(gateway.Start());
  // The gateway's address becomes the default value of the preference, so nothing has to be set.
  // It is known only after Start() and must be in place before the first metadata query.
  prefs_.registry()->RegisterStringPref(ipfs::kIpfsPublicNFTGatewayPref,
                                        gateway.base_url().spec());

  struct Case {
    const char* label;
    SolanaProviderError error;
    // Null means the URL is an inline data: URL, of which only the prefix is checked. An empty
    // string means that no URL may be returned.
    const char* token_url;
    // The document as the service writes it back: keys sorted and spaces dropped. The gateway
    // serves symbol before name, yet the expected text has name first.
    const char* metadata;
  } cases[] = {
      {"ipfs", SolanaProviderError::kSuccess,
       "ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/sol.json",
       R"({"name":"Talvex NFT","symbol":"TNFT"})"},
      {"data", SolanaProviderError::kSuccess, nullptr, R"({"a":1,"name":"Inline"})"},
      {"uri_at_end", SolanaProviderError::kParseError, "", ""},
      {"short", SolanaProviderError::kParseError, "", ""},
      {"huge_length", SolanaProviderError::kParseError, "", ""},
      {"missing", SolanaProviderError::kSuccess, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The pointers are dereferenced unchecked, so each label in the table needs an entry with a
    // mint in the fixture file.
    const std::string mint = *fixture->FindDict(c.label)->FindString("mint");
    TestFuture<const std::string&, const std::string&, SolanaProviderError, const std::string&>
        metadata;
    service_->GetSolTokenMetadata("0x9999", mint, metadata.GetCallback());
    EXPECT_EQ(metadata.Get<2>(), c.error) << metadata.Get<3>();
    if (c.token_url) {
      EXPECT_EQ(metadata.Get<0>(), c.token_url);
    } else {
      EXPECT_TRUE(base::StartsWith(metadata.Get<0>(), "data:application/json;base64,"));
    }
    EXPECT_EQ(metadata.Get<1>(), c.metadata);
  }
  // A mint that is not base58: no account can be derived.
  TestFuture<const std::string&, const std::string&, SolanaProviderError, const std::string&>
      bad_mint;
  service_->GetSolTokenMetadata("0x9999", "0OIl", bad_mint.GetCallback());
  EXPECT_EQ(bad_mint.Get<2>(), SolanaProviderError::kInternalError);
}

// The chain queries the Solana transaction manager and asset discovery use:
// the request each sends and every digit of the node's numbers.
TEST_F(JsonRpcServiceSplTest, SolanaChainQueriesSendTheNodesFormsAndKeepEveryDigit) {
  Answer("sendTransaction", 200, R"({"jsonrpc":"2.0","id":1,"result":"5sig"})");
  Answer("getLatestBlockhash", 200,
         R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":{)"
         R"("blockhash":"EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N",)"
         R"("lastValidBlockHeight":18446744073709551615}}})");
  // Three statuses in request order: finalized, unknown (null) and failed with an error object.
  // Slot 9007199254740993 is 2^53 + 1, the first integer a double cannot hold; it would become
  // 9007199254740992.
  Answer("getSignatureStatuses", 200,
         R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":[)"
         R"({"slot":9007199254740993,"confirmations":null,"err":null,)"
         R"("confirmationStatus":"finalized"},null,)"
         R"({"slot":5,"confirmations":10,"err":{"InstructionError":[0,"Custom"]},)"
         R"("confirmationStatus":"confirmed"}]}})");
  Answer("getFeeForMessage", 200,
         R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":9007199254740993}})");
  // 2^64 - 2, one less than the largest value, so a result clamped to the maximum would also be
  // noticed.
  Answer("getBlockHeight", 200, R"({"jsonrpc":"2.0","id":1,"result":18446744073709551614})");
  Answer("getTokenAccountsByOwner", 200,
         R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":[{"pubkey":"P",)"
         R"("account":{"data":["AAAA","base64"],"executable":false,)"
         R"("lamports":18446744073709551615,"owner":")" +
             std::string(kClassic) + R"(","rentEpoch":9007199254740993,"space":165}}]}})");

  JsonRpcService::SolanaSendOptions options;
  // Tests the outgoing direction: the request has to carry 2^53 + 1 digit for digit, not as a
  // rounded or exponent form.
  options.max_retries = 9007199254740993u;
  options.preflight_commitment = "confirmed";
  options.skip_preflight = true;
  TestFuture<const std::string&, SolanaProviderError, const std::string&> sent;
  service_->SendSolanaTransaction("0x9999", "AQID", options, sent.GetCallback());
  EXPECT_EQ(sent.Get<0>(), "5sig");
  // Get() above has already waited for the reply, so the last recorded body is the one for this
  // call.
  EXPECT_NE(Bodies().back().find(R"("maxRetries":9007199254740993)"), std::string::npos);
  EXPECT_NE(Bodies().back().find(R"("skipPreflight":true)"), std::string::npos);
  TestFuture<const std::string&, SolanaProviderError, const std::string&> empty;
  service_->SendSolanaTransaction("0x9999", "", std::nullopt, empty.GetCallback());
  EXPECT_EQ(empty.Get<1>(), SolanaProviderError::kInvalidParams);

  TestFuture<const std::string&, uint64_t, SolanaProviderError, const std::string&> blockhash;
  service_->GetSolanaLatestBlockhash("0x9999", blockhash.GetCallback());
  EXPECT_EQ(blockhash.Get<0>(), "EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N");
  EXPECT_EQ(blockhash.Get<1>(), 18446744073709551615u);

  using Statuses = std::vector<std::optional<JsonRpcService::SolanaSignatureStatus>>;
  TestFuture<const Statuses&, SolanaProviderError, const std::string&> statuses;
  service_->GetSolanaSignatureStatuses("0x9999", {"a", "b", "c"}, statuses.GetCallback());
  ASSERT_EQ(statuses.Get<1>(), SolanaProviderError::kSuccess) << statuses.Get<2>();
  ASSERT_EQ(statuses.Get<0>().size(), 3u);
  // A status the node does not know becomes an empty optional at its own position, so results
  // still line up with the signatures "a", "b" and "c".
  ASSERT_TRUE(statuses.Get<0>()[0]);
  EXPECT_EQ(statuses.Get<0>()[0]->slot, 9007199254740993u);
  EXPECT_EQ(statuses.Get<0>()[0]->confirmation_status, "finalized");
  EXPECT_FALSE(statuses.Get<0>()[1]);
  EXPECT_EQ(statuses.Get<0>()[2]->confirmations, 10u);
  // The err object is handed on as text, so the test looks for the error's name inside it.
  EXPECT_NE(statuses.Get<0>()[2]->err.find("InstructionError"), std::string::npos);
  EXPECT_NE(Bodies().back().find(R"("searchTransactionHistory":true)"), std::string::npos);

  TestFuture<uint64_t, SolanaProviderError, const std::string&> fee;
  service_->GetSolanaFeeForMessage("0x9999", "AQID", fee.GetCallback());
  EXPECT_EQ(fee.Get<0>(), 9007199254740993u);
  TestFuture<uint64_t, SolanaProviderError, const std::string&> bad_message;
  // The space and the exclamation mark are outside the base64 alphabet, so the message is rejected
  // as a bad parameter. "AQID" above is valid and decodes to the bytes 1, 2, 3.
  service_->GetSolanaFeeForMessage("0x9999", "not base64!", bad_message.GetCallback());
  EXPECT_EQ(bad_message.Get<1>(), SolanaProviderError::kInvalidParams);

  TestFuture<uint64_t, SolanaProviderError, const std::string&> height;
  service_->GetSolanaBlockHeight("0x9999", height.GetCallback());
  EXPECT_EQ(height.Get<0>(), 18446744073709551614u);

  TestFuture<const std::vector<SolanaAccountInfo>&, SolanaProviderError, const std::string&>
      accounts;
  // The owner is passed as 32 raw key bytes here, not as base58 text like kWallet in the balance
  // queries.
  service_->GetSolanaTokenAccountsByOwner(std::vector<uint8_t>(32, 1), "0x9999",
                                          accounts.GetCallback());
  ASSERT_EQ(accounts.Get<0>().size(), 1u);
  EXPECT_EQ(accounts.Get<0>()[0].lamports, 18446744073709551615u);
  EXPECT_EQ(accounts.Get<0>()[0].rent_epoch, 9007199254740993u);
  EXPECT_NE(Bodies().back().find(kClassic), std::string::npos);

  // A chain the wallet does not know is asked nothing.
  const size_t asked = Bodies().size();
  TestFuture<uint64_t, SolanaProviderError, const std::string&> unknown_chain;
  service_->GetSolanaBlockHeight("0x1234", unknown_chain.GetCallback());
  // Only the absence of success is checked, not a particular error code. The unchanged request
  // count shows that the node was not contacted.
  EXPECT_NE(unknown_chain.Get<1>(), SolanaProviderError::kSuccess);
  EXPECT_EQ(Bodies().size(), asked);
}

}  // namespace
}  // namespace talvex_wallet
