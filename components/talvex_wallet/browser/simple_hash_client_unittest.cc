// The NFT indexing client against a loopback service that answers from the
// replies written here, and the JSON-RPC service's NFT queries over it.
#include "components/talvex_wallet/browser/simple_hash_client.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/required_tool.h"
#include "base/test/run_command.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

// Answers by request path and query; records every request.
struct Service {
  // Serve runs on the embedded server's own thread while the test body reads and resets this
  // struct from its thread, so both vectors are touched only with this lock held.
  std::mutex lock;
  // (status, body) per page: the n-th request of a path prefix gets the
  // n-th answer, the last one repeating.
  std::vector<std::pair<int, std::string>> answers;
  // Its length also picks the next answer, so clearing it restarts the script at the first answer.
  std::vector<net::test_server::HttpRequest> requests;
};

// The answer index is the number of requests seen since the last Answer(), counted over all paths
// together. The request is recorded before any reply is built, so one that gets a 404 still
// counts.
std::unique_ptr<net::test_server::HttpResponse> Serve(Service* service,
                                                      const net::test_server::HttpRequest& request) {
  std::lock_guard<std::mutex> hold(service->lock);
  const size_t n = service->requests.size();
  service->requests.push_back(request);
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  // With no script there is nothing to index, and size() - 1 below would wrap around on an empty
  // vector.
  if (service->answers.empty()) {
    response->set_code(net::HTTP_NOT_FOUND);
    return response;
  }
  // With three answers, the first request takes index 0 and the fifth (n = 4) is held at index 2.
  const auto& answer = service->answers[std::min(n, service->answers.size() - 1)];
  response->set_code(static_cast<net::HttpStatusCode>(answer.first));
  response->set_content_type("application/json");
  response->set_content(answer.second);
  return response;
}

// token_id and spam_score are pasted in as raw JSON, so a caller chooses the type: R"("16")" gives
// a string and "16" a number. An empty token_id leaves the member out, and an empty spam_score
// leaves the collection object empty. A non-empty extra has to start with its own comma.
std::string Nft(const std::string& chain, const std::string& contract, const std::string& type,
                const std::string& token_id, const std::string& spam_score,
                const std::string& extra = "") {
  std::string entry = R"({"chain":")" + chain + R"(","contract_address":")" + contract +
                      R"(","name":"N )" + contract + R"(","image_url":"https://img.test/)" +
                      contract + R"(.png","contract":{"type":")" + type +
                      R"(","symbol":"SYM"},"collection":{)" +
                      (spam_score.empty() ? "" : R"("spam_score":)" + spam_score) + "}";
  if (!token_id.empty()) entry += R"(,"token_id":)" + token_id;
  // Since extra goes last, it may repeat an earlier member such as "collection". The metadata test
  // does so and expects the later one to count.
  return entry + extra + "}";
}

// next_cursor is raw JSON too: a cursor needs its own quotes, as in R"("c1")", and the bare word
// null marks the last page.
std::string Page(const std::vector<std::string>& nfts, const std::string& next_cursor) {
  std::string list;
  for (const std::string& nft : nfts) list += (list.empty() ? "" : ",") + nft;
  return R"({"next_cursor":)" + next_cursor + R"(,"nfts":[)" + list + "]}";
}

// Mixed case on purpose: tests lower-case these to see where letter case is ignored or restored,
// and Describe() compares them exactly.
constexpr char kContractA[] = "0x06012c8cf97BEaD5deAe237070F9587f8E7A266d";
constexpr char kContractB[] = "0x6B175474E89094C44Da98b954EedeAC495271d0F";

class SimpleHashClientTest : public testing::Test {
 protected:
  // The handler is registered before Start(), so the first request already finds it. It holds a
  // bare pointer to service_, which therefore has to outlive the running server.
  void SetUp() override {
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &service_));
    ASSERT_TRUE(server_.Start());
    client_ = std::make_unique<SimpleHashClient>(network::NetworkURLLoaderFactory::Create());
    client_->SetBaseUrlForTesting(server_.GetURL("/"));
  }
  // The client goes first, while the task environment still exists. Waiting for the server to
  // finish then means no Serve call can still be using service_ when the members are destroyed.
  void TearDown() override {
    client_.reset();
    server_.ShutdownAndWaitUntilComplete();
  }
  // Answers and request history change under one hold of the lock, so no request can meet the new
  // script with the old count. Call it before each exchange whose requests are to be counted from
  // zero.
  void Answer(std::vector<std::pair<int, std::string>> answers) {
    std::lock_guard<std::mutex> hold(service_.lock);
    service_.answers = std::move(answers);
    service_.requests.clear();
  }
  // Returns a copy, so a test can go through it without the lock. It is a snapshot: wait for the
  // client's callback first, or a request may not be in it yet.
  std::vector<net::test_server::HttpRequest> Requests() {
    std::lock_guard<std::mutex> hold(service_.lock);
    return service_.requests;
  }
  // Folds each token into one "chain/contract/token" string, so a single comparison checks content
  // and order together.
  static std::vector<std::string> Describe(const SimpleHashClient::Tokens& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) out.push_back(t->chain_id + "/" + t->contract_address + "/" + t->token_id);
    return out;
  }
  static mojom::NftIdentifierPtr Id(const std::string& chain, const std::string& contract,
                                    const std::string& token) {
    return mojom::NftIdentifier::New(chain, contract, token);
  }

  // Members are destroyed in reverse order, so the order here matters: the task environment
  // outlives the client, and service_ outlives the server whose handler points at it.
  base::test::TaskEnvironment task_environment_;
  Service service_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<SimpleHashClient> client_;
};

// Of the seven entries on the first page two survive: token "1", whose lower-case type is
// accepted, and token "0", whose score of -3 is not above zero. The second page adds only "255".
// Each other entry breaks the one rule named beside it.
TEST_F(SimpleHashClientTest, TheOwnerWalkGathersEveryPageAndLeavesSpamOut) {
  Answer({{200, Page({Nft("ethereum", kContractA, "erc721", R"("1")", "0"),
                      Nft("ethereum", kContractA, "ERC721", R"("255")", ""),     // no score: spam
                      Nft("polygon", kContractB, "Erc721", R"("0")", "-3"),
                      Nft("ethereum", kContractB, "ERC1155", R"("2")", "0"),     // not ERC-721
                      Nft("ethereum", kContractB, "ERC721", R"("0x10")", "0"),   // hex id
                      Nft("ethereum", kContractB, "ERC721", "16", "0"),          // number id
                      Nft("mars", kContractB, "ERC721", R"("3")", "0")},
                     R"("c1")")},
          {200, Page({Nft("ethereum", kContractB, "ERC721", R"("4")", "1"),        // spam
                      Nft("polygon", kContractA, "ERC721", R"("255")", "0")},
                     "null")}});
  TestFuture<SimpleHashClient::Tokens> all;
  // 0x4d2 has no service name, so it drops out of the chains parameter seen below while the other
  // two are still asked.
  client_->FetchAllOwnedNfts("0xowner", {"0x1", "0x4d2", "0x89"}, mojom::CoinType::kEth,
                             all.GetCallback());
  // Tokens keep page order and the order within a page. Decimal ids come back as hex: "255"
  // becomes 0xff and "0" becomes 0x0.
  EXPECT_EQ((std::vector<std::string>{std::string("0x1/") + kContractA + "/0x1",
                                      std::string("0x89/") + kContractB + "/0x0",
                                      std::string("0x89/") + kContractA + "/0xff"}),
            Describe(all.Get()));
  EXPECT_TRUE(all.Get()[0]->is_erc721 && all.Get()[0]->is_nft && all.Get()[0]->visible);
  EXPECT_FALSE(all.Get()[0]->is_spam);
  EXPECT_EQ(all.Get()[0]->symbol, "SYM");
  EXPECT_EQ(all.Get()[0]->spl_token_program, mojom::SPLTokenProgram::kUnsupported);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].GetURL().path(), "/api/v0/nfts/owners");
  EXPECT_EQ(requests[0].GetURL().query(), "chains=ethereum%2Cpolygon&wallet_addresses=0xowner");
  // The second request is the first one plus the cursor the first page named; chains and owner are
  // sent again.
  EXPECT_EQ(requests[1].GetURL().query(),
            "chains=ethereum%2Cpolygon&wallet_addresses=0xowner&cursor=c1");
  // A loopback service is no product proxy: it never sees the key.
  EXPECT_FALSE(requests[0].headers.contains("x-zelko-key"));

  // A failed second page leaves the first page's tokens.
  Answer({{200, Page({Nft("ethereum", kContractA, "ERC721", R"("1")", "0")}, R"("c1")")},
          {500, "{}"}});
  TestFuture<SimpleHashClient::Tokens> partial;
  // The walk reports no error of its own: a caller gets one token here and cannot tell it from a
  // complete answer.
  client_->FetchAllOwnedNfts("0xowner", {"0x1"}, mojom::CoinType::kEth, partial.GetCallback());
  EXPECT_EQ(partial.Get().size(), 1u);
}

// The product's proxy host gets the build's services key over https,
// whatever the environment says; over plain http the same host gets none.
// The proxy's name resolves to loopback servers of both kinds.
TEST_F(SimpleHashClientTest, AProxyHostGetsTheBuildsKeyOnlyOverHttps) {
  constexpr char kProxyHost[] = "nft.wallet.talvex-services.com";
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string cert = dir.GetPath().AppendASCII("cert.pem").value();
  const std::string key = dir.GetPath().AppendASCII("key.pem").value();
  // The certificate is made at run time and is self-signed. The host goes into subjectAltName as
  // well as the subject because host name checks use that field.
  if (!base::test::RunShellCommand(
          std::string("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes") +
          " -days 2 -subj /CN=" + kProxyHost + " -addext subjectAltName=DNS:" + kProxyHost +
          " -keyout " + base::test::ShellQuote(key) + " -out " + base::test::ShellQuote(cert) +
          " 2>/dev/null")) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl is missing");
  }
  net::test_server::EmbeddedTestServer https(net::test_server::EmbeddedTestServer::TYPE_HTTPS);
  // The certificate and the handler have to be in place before Start(), since a TLS server needs
  // its key pair from the first handshake.
  https.SetCertificateFiles(cert, key);
  https.RegisterRequestHandler(base::BindRepeating(&Serve, &service_));
  ASSERT_TRUE(https.Start());
  network::NetworkURLLoaderFactory::Options options;
  // The certificate is its own issuer, so it is handed to the loader as a root; without that the
  // handshake would fail and no request would reach Serve.
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(cert), &options.root_certificates_pem));
  // Only name resolution is redirected. The URL keeps the proxy's host name, which the client goes
  // by when it decides about the key.
  options.host_resolver_rules[kProxyHost] = "127.0.0.1";
  // A separate client, because the fixture's loader factory has neither the extra root nor the
  // resolver rule.
  SimpleHashClient client(network::NetworkURLLoaderFactory::Create(options));
  // Read before the loop changes ZELKO_SERVICES_KEY, so the value compared against cannot be the
  // second case's key.
  const std::string built_in = MakeZelkoServicesKeyHeaders().at("x-zelko-key");

  // The first two cases differ only in the environment and the last only in scheme and port, so a
  // failure points at one cause. The https and http servers share service_, which lets Requests()
  // serve all three.
  struct Case {
    const char* name;
    GURL base;
    const char* environment;  // ZELKO_SERVICES_KEY, null: unset
    bool gets_key;
  } cases[] = {
      {"https", GURL(std::string("https://") + kProxyHost + ":" +
                     base::NumberToString(https.port()) + "/"),
       nullptr, true},
      {"https with a key in the environment",
       GURL(std::string("https://") + kProxyHost + ":" + base::NumberToString(https.port()) +
            "/"),
       "key-from-the-environment", true},
      {"plain http", GURL(std::string("http://") + kProxyHost + ":" +
                          base::NumberToString(server_.port()) + "/"),
       nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The variable belongs to the whole process, so each case sets or clears it explicitly and the
    // test clears it again at the end.
    if (c.environment) {
      setenv("ZELKO_SERVICES_KEY", c.environment, 1);
    } else {
      unsetenv("ZELKO_SERVICES_KEY");
    }
    client.SetBaseUrlForTesting(c.base);
    // Also empties the history, so requests[0] below is this case's own request.
    Answer({{200, Page({}, "null")}});
    TestFuture<SimpleHashClient::Tokens> all;
    client.FetchAllOwnedNfts("0xowner", {"0x1"}, mojom::CoinType::kEth, all.GetCallback());
    // The token list is empty by design; waiting only makes sure the request has been made and
    // recorded before it is inspected.
    ASSERT_TRUE(all.Wait());
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].headers.contains("x-zelko-key"), c.gets_key);
    if (c.gets_key) {
      EXPECT_EQ(requests[0].headers.at("x-zelko-key"), built_in);
    }
  }
  unsetenv("ZELKO_SERVICES_KEY");
  // This server is local to the test, so TearDown does not stop it. It has to finish here because
  // its handler uses service_.
  https.ShutdownAndWaitUntilComplete();
}

TEST_F(SimpleHashClientTest, AWalkEndsOnARepeatedCursorAndAtThePageCap) {
  // The cursors run a, b, a. The third page is fetched with b and its token kept; only its cursor,
  // already seen, ends the walk. That makes three requests and three tokens.
  Answer({{200, Page({Nft("ethereum", kContractA, "ERC721", R"("1")", "0")}, R"("a")")},
          {200, Page({Nft("ethereum", kContractA, "ERC721", R"("2")", "0")}, R"("b")")},
          {200, Page({Nft("ethereum", kContractA, "ERC721", R"("3")", "0")}, R"("a")")}});
  TestFuture<SimpleHashClient::Tokens> repeated;
  client_->FetchAllOwnedNfts("0xowner", {"0x1"}, mojom::CoinType::kEth, repeated.GetCallback());
  EXPECT_EQ(repeated.Get().size(), 3u);
  EXPECT_EQ(Requests().size(), 3u);

  // Every page names a new cursor: the walk stops at the cap.
  std::vector<std::pair<int, std::string>> endless;
  // Five answers more than the cap, 105 with cursors "0" to "104", so no cursor repeats within
  // reach and the cap alone can end the walk.
  for (size_t i = 0; i < SimpleHashClient::kMaxOwnedNftPages + 5; ++i) {
    endless.push_back({200, Page({}, "\"" + base::NumberToString(i) + "\"")});
  }
  Answer(std::move(endless));
  TestFuture<SimpleHashClient::Tokens> capped;
  client_->FetchAllOwnedNfts("0xowner", {"0x1"}, mojom::CoinType::kEth, capped.GetCallback());
  EXPECT_TRUE(capped.Get().empty());
  EXPECT_EQ(Requests().size(), SimpleHashClient::kMaxOwnedNftPages);
}

TEST_F(SimpleHashClientTest, PagesFollowTheirSpamModeAndSolanaKinds) {
  // The compressed flag counts only as a JSON boolean: MintA with true is marked compressed, while
  // MintB with the text "true" is not.
  const std::string compressed = R"(,"extra_metadata":{"compression":{"compressed":true}})";
  const std::string text_true = R"(,"extra_metadata":{"compression":{"compressed":"true"}})";
  // This single answer serves every request in the test, so what differs between the calls below
  // comes from their arguments.
  Answer({{200, Page({Nft("solana", "MintA", "nonfungibleedition", "", "0", compressed),
                      Nft("solana", "MintB", "ProgrammableNonFungible", "", "0", text_true),
                      Nft("solana", "MintC", "Fungible", "", "0"),
                      Nft("solana", "MintD", "NonFungible", "", "5")},
                     R"("next")")}});
  TestFuture<SimpleHashClient::Tokens, std::optional<std::string>> page;
  // Skipping spam leaves MintA and MintB: MintC is of a fungible kind and MintD scores 5. Kinds
  // match whatever their letter case.
  client_->FetchOwnedNftsPage("owner", {"0x65"}, mojom::CoinType::kSol, std::nullopt, true, false,
                              page.GetCallback());
  ASSERT_EQ(page.Get<0>().size(), 2u);
  EXPECT_TRUE(page.Get<0>()[0]->is_compressed);
  EXPECT_FALSE(page.Get<0>()[1]->is_compressed);
  EXPECT_FALSE(page.Get<0>()[0]->is_erc721);
  EXPECT_EQ(page.Get<0>()[0]->spl_token_program, mojom::SPLTokenProgram::kUnknown);
  EXPECT_EQ(page.Get<0>()[0]->coin, mojom::CoinType::kSol);
  // A page call hands the cursor to its caller and does not follow it; only FetchAllOwnedNfts goes
  // on by itself.
  EXPECT_EQ(page.Get<1>(), "next");

  TestFuture<SimpleHashClient::Tokens, std::optional<std::string>> spam;
  // The opposite mode keeps only MintD. An empty cursor is still sent, as "cursor=", whereas
  // nullopt leaves the parameter out.
  client_->FetchOwnedNftsPage("owner", {"0x65"}, mojom::CoinType::kSol, "", false, true,
                              spam.GetCallback());
  ASSERT_EQ(spam.Get<0>().size(), 1u);
  EXPECT_EQ(spam.Get<0>()[0]->contract_address, "MintD");
  // The mode selects by score but does not set this field on the token.
  EXPECT_FALSE(spam.Get<0>()[0]->is_spam);
  EXPECT_EQ(Requests().back().GetURL().query(),
            "chains=solana&wallet_addresses=owner&cursor=");

  // Both modes at once, another coin, or no known chain: nothing, and no
  // request for the last two.
  TestFuture<SimpleHashClient::Tokens, std::optional<std::string>> both;
  // The served page names "next", yet no cursor comes back either, so a caller following cursors
  // stops here.
  client_->FetchOwnedNftsPage("owner", {"0x65"}, mojom::CoinType::kSol, std::nullopt, true, true,
                              both.GetCallback());
  EXPECT_TRUE(both.Get<0>().empty());
  EXPECT_FALSE(both.Get<1>());
  // Taken after the contradictory call has finished, so the comparison at the end covers only the
  // two calls below.
  const size_t sent = Requests().size();
  TestFuture<SimpleHashClient::Tokens, std::optional<std::string>> bitcoin, unknown;
  client_->FetchOwnedNftsPage("owner", {"0x1"}, mojom::CoinType::kBtc, std::nullopt, true, false,
                              bitcoin.GetCallback());
  // Chain ids match exactly: "0X1" and "0x01" are not read as "0x1", which leaves no chain to ask
  // about.
  client_->FetchOwnedNftsPage("owner", {"0X1", "0x01"}, mojom::CoinType::kEth, std::nullopt, true,
                              false, unknown.GetCallback());
  EXPECT_TRUE(bitcoin.Get<0>().empty());
  EXPECT_TRUE(unknown.Get<0>().empty());
  EXPECT_EQ(Requests().size(), sent);
}

TEST_F(SimpleHashClientTest, LookupsByIdentifierBatchMatchAndKeepExactNumbers) {
  // Tokens: 51 identifiers take two requests.
  std::vector<mojom::NftIdentifierPtr> many;
  // Ids 0 to 49 fill the first request, at kMaxIdentifiers, and id 50 goes alone into the second.
  for (int i = 0; i < 51; ++i) many.push_back(Id("0x89", kContractA, base::NumberToString(i)));
  Answer({{200, Page({Nft("polygon", kContractA, "ERC721", R"("1")", "0")}, "null")},
          {200, Page({Nft("polygon", kContractA, "ERC721", R"("50")", "0")}, "null")}});
  TestFuture<SimpleHashClient::Tokens> tokens;
  client_->FetchNftsByIds(mojom::CoinType::kEth, std::move(many), tokens.GetCallback());
  // One token from each reply: the tokens of the first batch are carried along until the last
  // batch has answered.
  EXPECT_EQ(tokens.Get().size(), 2u);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].GetURL().query(),
            std::string("nft_ids=polygon.") + kContractA + ".50");

  // Balances: one number per identifier, in order; 64-bit quantities whole.
  const std::string owners =
      R"(,"owners":[{"owner_address":"0xme","quantity":3},{"owner_address":"0xyou","quantity":1},)"
      R"({"owner_address":"0xneg","quantity":-1}])";
  // This is 2^64 - 1. A double would round it up to 2^64 and a signed 64-bit integer cannot hold
  // it, so the quantity must get through parsing without either.
  const std::string big = R"(,"owners":[{"owner_address":"0xme","quantity":18446744073709551615}])";
  // Contract B is served in lower case but asked for in mixed case, so the match has to ignore
  // case. The negative quantity belongs to another owner and does not disturb the count of 3 for
  // 0xme.
  Answer({{200, Page({Nft("polygon", base::ToLowerASCII(kContractB), "ERC721", R"("2")", "0", owners),
                      Nft("ethereum", kContractA, "ERC721", R"("9")", "0", big)},
                     "null")}});
  std::vector<mojom::NftIdentifierPtr> ids;
  ids.push_back(Id("0x89", kContractA, "1"));
  ids.push_back(Id("0x89", kContractB, "2"));
  ids.push_back(Id("0x1", kContractA, "9"));
  TestFuture<std::vector<uint64_t>> balances;
  client_->FetchNftBalances("0xme", std::move(ids), mojom::CoinType::kEth, balances.GetCallback());
  // The result lines up with the identifiers, not with the reply: the first was not in the reply
  // and gives 0 instead of being left out.
  EXPECT_EQ((std::vector<uint64_t>{0, 3, 18446744073709551615u}), balances.Get());
  std::vector<mojom::NftIdentifierPtr> too_many;
  // One above kMaxIdentifiers. Unlike FetchNftsByIds, a balance lookup does not split the list: it
  // answers empty and sends nothing.
  for (int i = 0; i < 51; ++i) too_many.push_back(Id("0x1", kContractA, "1"));
  const size_t sent = Requests().size();
  TestFuture<std::vector<uint64_t>> refused;
  client_->FetchNftBalances("0xme", std::move(too_many), mojom::CoinType::kEth,
                            refused.GetCallback());
  EXPECT_TRUE(refused.Get().empty());
  EXPECT_EQ(Requests().size(), sent);

  // Metadata: the identifiers the service knows, in request order, images
  // on the image host.
  const std::string extra =
      R"(,"description":"D","external_url":"https://x.test","background_color":"fff",)"
      R"("extra_metadata":{"attributes":[{"trait_type":"eyes","value":"blue"},{"trait_type":"n","value":7},3]},)"
      R"("collection":{"spam_score":0,"name":"Kitties"})";
  // The reply lists contract B before A and lacks token "2", so both the reordering and the gap
  // are exercised.
  Answer({{200, R"({"nfts":[)" + Nft("ethereum", kContractB, "ERC721", R"("3")", "0", extra) + "," +
                    Nft("ethereum", kContractA, "ERC721", R"("1")", "0") + "]}"}});
  std::vector<mojom::NftIdentifierPtr> three;
  three.push_back(Id("0x1", kContractA, "1"));
  three.push_back(Id("0x1", kContractA, "2"));
  three.push_back(Id("0x1", kContractB, "3"));
  TestFuture<std::vector<mojom::NftMetadataPtr>> metadata;
  client_->FetchNftMetadata(mojom::CoinType::kEth, std::move(three), metadata.GetCallback());
  // Two entries for three identifiers: an unknown one is dropped, so positions do not match the
  // request. Entry 1 here belongs to the third identifier.
  ASSERT_EQ(metadata.Get().size(), 2u);
  EXPECT_EQ(metadata.Get()[0]->name, std::string("N ") + kContractA);
  // Only the host changes; the path of the service's img.test URL is kept.
  EXPECT_EQ(metadata.Get()[0]->image_url,
            "https://" + GetNftImageCdnHost() + "/" + kContractA + ".png");
  EXPECT_EQ(metadata.Get()[1]->description, "D");
  EXPECT_EQ(metadata.Get()[1]->collection_name, "Kitties");
  // The bare 3 is not an object and is dropped. The entry whose value is the number 7 stays, but
  // with an empty value, since only text is taken.
  ASSERT_EQ(metadata.Get()[1]->attributes.size(), 2u);
  EXPECT_EQ(metadata.Get()[1]->attributes[0]->value, "blue");
  EXPECT_EQ(metadata.Get()[1]->attributes[1]->value, "");
}

TEST_F(SimpleHashClientTest, ProofsNeedEveryMemberInRange) {
  const std::string good =
      R"({"root":"r","data_hash":"d","creator_hash":"c","leaf_index":7,"owner":"o",)"
      R"("merkle_tree":"m","canopy_depth":3,"proof":["p1",{"x":1},true,42]})";
  Answer({{200, good}});
  TestFuture<std::optional<SolCompressedNftProofData>> proof;
  client_->FetchCompressedNftProof("Mint", proof.GetCallback());
  ASSERT_TRUE(proof.Get());
  // Strings and numbers in the proof array become text, while the object and the boolean are
  // skipped without failing the whole proof.
  EXPECT_EQ(proof.Get()->proof, (std::vector<std::string>{"p1", "42"}));
  // The reply has no delegate; that member may be missing and then reads as empty.
  EXPECT_EQ(proof.Get()->delegate, "");
  EXPECT_EQ(proof.Get()->leaf_index, 7u);
  EXPECT_EQ(Requests().back().GetURL().path(), "/api/v0/nfts/proof/solana/Mint");

  std::string out_of_range = good;
  // 4294967296 is 2^32, one more than leaf_index can hold. The whole proof is refused, because a
  // wrapped value would name leaf 0. The 14 is the length of the text being replaced.
  out_of_range.replace(out_of_range.find("\"leaf_index\":7"), 14, "\"leaf_index\":4294967296");
  Answer({{200, out_of_range}});
  TestFuture<std::optional<SolCompressedNftProofData>> refused;
  client_->FetchCompressedNftProof("Mint", refused.GetCallback());
  EXPECT_FALSE(refused.Get());

  // A flood is no answer.
  client_->SetLimitsForTesting(base::Seconds(5), 1024);
  Answer({{200, R"({"nfts":[)" + std::string(4096, ' ') + "]}"}});
  TestFuture<SimpleHashClient::Tokens, std::optional<std::string>> flooded;
  client_->FetchOwnedNftsPage("owner", {"0x1"}, mojom::CoinType::kEth, std::nullopt, true, false,
                              flooded.GetCallback());
  EXPECT_TRUE(flooded.Get<0>().empty());
}

TEST_F(SimpleHashClientTest, TheJsonRpcServiceChecksIdentifiersBeforeAsking) {
  // Declared before the service, so it is still alive when the service is destroyed. The prefs are
  // registered first because a pref service only answers for registered names.
  TestingPrefServiceSimple prefs;
  RegisterNetworkPrefs(prefs.registry());
  JsonRpcService service(network::NetworkURLLoaderFactory::Create(), &prefs, nullptr);
  // The JSON-RPC service has its own client, separate from client_, so that one must be pointed at
  // the loopback server too.
  service.simple_hash_client()->SetBaseUrlForTesting(server_.GetURL("/"));
  Answer({{200, R"({"nfts":[]})"}});

  std::vector<mojom::NftIdentifierPtr> lower;
  // The address goes in as lower case and appears in the query with kContractA's mixed case, so
  // the service rewrites it to checksum form before asking.
  lower.push_back(Id("0x1", base::ToLowerASCII(kContractA), "1"));
  TestFuture<std::vector<mojom::NftMetadataPtr>, const std::string&> none;
  service.GetNftMetadatas(mojom::CoinType::kEth, std::move(lower), none.GetCallback());
  // For metadata, an empty list from the client is reported as an internal error; the balance
  // lookup at the end treats finding nothing differently.
  EXPECT_EQ(none.Get<1>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  EXPECT_EQ(Requests().back().GetURL().query(), std::string("nft_ids=ethereum.") + kContractA + ".1");

  // The counts lie just outside the accepted 1 to 50, and the last case has a valid count but an
  // address that does not parse. Each must fail before a request goes out.
  struct Case {
    const char* what;
    size_t count;
    const char* contract;
  } refused[] = {{"empty", 0, kContractA}, {"51", 51, kContractA}, {"not hex", 1, "0xzz"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const size_t sent = Requests().size();
    std::vector<mojom::NftIdentifierPtr> ids;
    for (size_t i = 0; i < c.count; ++i) ids.push_back(Id("0x1", c.contract, "1"));
    TestFuture<const std::vector<uint64_t>&, const std::string&> balances;
    service.GetNftBalances("0xme", std::move(ids), mojom::CoinType::kEth, balances.GetCallback());
    // Get() waits for the callback, so the request count below is compared only once the call has
    // finished.
    EXPECT_EQ(balances.Get<1>(), GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    EXPECT_EQ(Requests().size(), sent);
  }
  // A balance lookup that finds nothing is no error; Solana mints go as given.
  std::vector<mojom::NftIdentifierPtr> mint;
  // With an empty token id the query names just chain and mint, with no trailing dot. The address
  // keeps its spelling, as the checksum rewrite is not applied to it.
  mint.push_back(Id("0x65", "mintaddress", ""));
  TestFuture<const std::vector<uint64_t>&, const std::string&> zero;
  service.GetNftBalances("owner", std::move(mint), mojom::CoinType::kSol, zero.GetCallback());
  EXPECT_EQ(zero.Get<1>(), "");
  // One identifier gives one number, so a mint the service does not know reads as a balance of 0.
  EXPECT_EQ(zero.Get<0>(), std::vector<uint64_t>{0});
  EXPECT_EQ(Requests().back().GetURL().query(), "nft_ids=solana.mintaddress");
}

}  // namespace
}  // namespace talvex_wallet
