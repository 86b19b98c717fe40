// The swap service against loopback provider proxies answering from the
// committed replies of test/data/swap (the Jupiter transaction and fee
// account made by test/js/swap_fixture.mjs with @solana/web3.js).
#include "components/talvex_wallet/browser/swap_service.h"

#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "components/talvex_wallet/browser/swap_request_helper.h"
#include "components/talvex_wallet/browser/swap_response_parser.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using QuoteFuture = TestFuture<mojom::SwapQuoteUnionPtr, mojom::SwapFeesPtr,
                               mojom::SwapErrorUnionPtr, const std::string&>;
using TransactionFuture =
    TestFuture<mojom::SwapTransactionUnionPtr, mojom::SwapErrorUnionPtr, const std::string&>;

// A missing file fails the test but does not stop it, as the ASSERT macros cannot be used in a
// function that returns a value; the caller then goes on with empty text.
std::string Fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                         .AppendASCII("components/talvex_wallet/test/data/swap")
                                         .AppendASCII(name),
                                     &text));
  return text;
}

// Shared by the test body and the server's handler, which runs on the server's own thread. The
// lock covers the other three fields, so tests must hold it to read or change them.
struct Proxies {
  std::mutex lock;
  int status = 200;
  bool no_routes = false;
  std::vector<net::test_server::HttpRequest> seen;
};

// Plays all three providers at once: the path picks the provider, the status picks a good or a
// failing body. The settings are copied under the lock and the files are read after it is
// released.
std::unique_ptr<net::test_server::HttpResponse> Serve(Proxies* proxies,
                                                      const net::test_server::HttpRequest& request) {
  int status;
  bool no_routes;
  {
    std::lock_guard<std::mutex> hold(proxies->lock);
    // Recorded before the reply is built, so once a test has its answer, Last() and Count()
    // already include the request.
    proxies->seen.push_back(request);
    status = proxies->status;
    no_routes = proxies->no_routes;
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_code(static_cast<net::HttpStatusCode>(status));
  response->set_content_type("application/json");
  const std::string path = request.GetURL().path();
  const bool ok = status == 200;
  // The prefix covers both the quote and the price path of 0x, so the two share one fixture.
  if (path.starts_with("/swap/v1/")) {
    response->set_content(Fixture(ok ? "zeroex_quote.json" : "zeroex_error.json"));
  } else if (path == "/v6/quote") {
    response->set_content(Fixture(ok ? "jupiter_quote.json" : "jupiter_error.json"));
  } else if (path == "/v1/advanced/routes") {
    // The status is tested first, so no_routes matters only while the status is 200. Code 9999
    // stands for a code the parser does not know.
    response->set_content(!ok ? R"({"message": "failed", "code": 9999})"
                              : no_routes ? R"({"routes": []})" : Fixture("lifi_routes.json"));
  } else if (path == "/v1/advanced/stepTransaction") {
    response->set_content(ok ? Fixture("lifi_transaction.json") : R"({"message": "m"})");
  } else if (path == "/v6/swap") {
    // The fixture also holds the payer and the fee account that the test compares with; only its
    // "swap" part is a provider reply. The failing body is no JSON, which drives the service to
    // its plain parsing message.
    std::optional<base::Value::Dict> fixture = base::JSONReader::ReadDict(Fixture("jupiter.json"));
    response->set_content(ok ? *base::WriteJson(*fixture->FindDict("swap")) : "not json");
  }
  return response;
}

// The from_token is left unset, and the requests then name the chain's own coin: the 0xeeee
// address for 0x, the wrapped SOL mint for Jupiter and the zero address for LiFi. Slippage is a
// percentage, so "0.5" means half a percent.
mojom::SwapQuoteParamsPtr Params(const std::string& from_chain, const std::string& to_chain,
                                 const std::string& slippage = "0.5") {
  auto params = mojom::SwapQuoteParams::New();
  params->from_account_id = mojom::AccountId::New();
  params->to_account_id = mojom::AccountId::New();
  params->from_chain_id = from_chain;
  params->to_chain_id = to_chain;
  params->from_amount = "1000000";
  params->to_token = "0xabc";
  params->slippage_percentage = slippage;
  return params;
}

// Runs a real service over real loopback HTTP, so request building, transport, number conversion
// and parsing are tested together. The task environment is declared first because the service and
// the futures need a running sequence.
class SwapServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The handler must be registered before the server starts. It holds a raw pointer to proxies_,
    // which outlives the server's run because TearDown waits for the shutdown.
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &proxies_));
    ASSERT_TRUE(server_.Start());
    // The port is known only once the server has started, so the base URL cannot be set earlier.
    SetSwapBaseUrlForTesting(server_.base_url().spec());
    service_ = std::make_unique<SwapService>(network::NetworkURLLoaderFactory::Create());
  }
  void TearDown() override {
    // The service goes first, so no request is left running against a closing server. The base URL
    // is set outside this fixture and must be cleared, or later tests would be sent to a dead
    // port.
    service_.reset();
    SetSwapBaseUrlForTesting("");
    server_.ShutdownAndWaitUntilComplete();
  }
  // Holds for all later requests of the test until it is called again, which is why the tests put
  // their failing cases at the end.
  void Fail(int status) {
    std::lock_guard<std::mutex> hold(proxies_.lock);
    proxies_.status = status;
  }
  // Returns a copy taken under the lock, since the server may add to the list meanwhile. At least
  // one request must have been made, as back() on an empty vector is undefined.
  net::test_server::HttpRequest Last() {
    std::lock_guard<std::mutex> hold(proxies_.lock);
    return proxies_.seen.back();
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(proxies_.lock);
    return proxies_.seen.size();
  }

  base::test::TaskEnvironment task_environment_;
  Proxies proxies_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<SwapService> service_;
};

TEST_F(SwapServiceTest, ZeroExQuotesAndTransactionsComeFromTheChainsProxy) {
  QuoteFuture quote;
  service_->GetQuote(Params("0x89", "0x89"), quote.GetCallback());
  // The future's values follow the callback's order: quote, fees, error, message. Get waits for
  // the reply, and the message is printed if no quote came.
  ASSERT_TRUE(quote.Get<0>()) << quote.Get<3>();
  const mojom::ZeroExQuote& zero_ex = *quote.Get<0>()->get_zero_ex_quote();
  EXPECT_EQ(zero_ex.estimated_gas, "288095");       // a number, read as text
  EXPECT_EQ(zero_ex.buy_token_to_eth_rate, "1935.4");
  EXPECT_EQ(zero_ex.to, "");                        // quotes leave the call out
  ASSERT_EQ(zero_ex.sources.size(), 2u);
  ASSERT_TRUE(zero_ex.fees->zero_ex_fee);
  ASSERT_TRUE(quote.Get<1>());
  EXPECT_EQ(quote.Get<1>()->fee_param, "");
  EXPECT_EQ(quote.Get<1>()->fee_pct, "0");
  const GURL url = Last().GetURL();
  EXPECT_EQ(url.path(), "/swap/v1/quote");
  // 0.5 percent is sent as a fraction with six decimals: 0.5 / 100 = 0.005000.
  EXPECT_TRUE(url.query().starts_with(
      "sellAmount=1000000&buyToken=0xabc&sellToken=0xeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee&"
      "slippagePercentage=0.005000&affiliateAddress="));
  EXPECT_TRUE(url.query().ends_with("&skipValidation=true&intentOnFilling=false"));
  EXPECT_FALSE(Last().headers.contains("x-zelko-key"));  // loopback: no key

  // "abc" is no number, so the slippage parameter is left out and the request still goes out. This
  // chain is asked for a price instead of a quote, without the intentOnFilling parameter.
  QuoteFuture price;
  service_->GetQuote(Params("0x38", "0x38", "abc"), price.GetCallback());
  ASSERT_TRUE(price.Get<0>());
  EXPECT_EQ(Last().GetURL().path(), "/swap/v1/price");
  EXPECT_EQ(Last().GetURL().query().find("slippagePercentage"), std::string::npos);
  EXPECT_EQ(Last().GetURL().query().find("intentOnFilling"), std::string::npos);

  // The reply is the same fixture as for the quote above, yet `to` is now filled, which shows that
  // the service asks the parser for the call only here.
  TransactionFuture transaction;
  service_->GetTransaction(
      mojom::SwapTransactionParamsUnion::NewZeroExTransactionParams(Params("0x1", "0x1")),
      transaction.GetCallback());
  ASSERT_TRUE(transaction.Get<0>()) << transaction.Get<2>();
  EXPECT_EQ(transaction.Get<0>()->get_zero_ex_transaction()->to,
            "0xdef1c0ded9bec7f1a1670819833240f027b25eff");
  EXPECT_TRUE(Last().GetURL().query().ends_with("&intentOnFilling=true"));

  // A refusal must arrive as the structured 0x error, with neither quote nor fee record beside it.
  Fail(400);
  QuoteFuture refused;
  service_->GetQuote(Params("0x1", "0x1"), refused.GetCallback());
  EXPECT_FALSE(refused.Get<0>());
  EXPECT_FALSE(refused.Get<1>());
  ASSERT_TRUE(refused.Get<2>());
  EXPECT_TRUE(refused.Get<2>()->get_zero_ex_error()->is_insufficient_liquidity);
  EXPECT_EQ(refused.Get<2>()->get_zero_ex_error()->validation_errors[0]->code, "1001");
}

TEST_F(SwapServiceTest, JupiterQuotesAndSwapsAsTheOutsideLibraryDerivesThem) {
  QuoteFuture quote;
  // 0.29 percent is expected as slippageBps=28 in the query below: 0.29 * 100 in double arithmetic
  // is 28.999999999999996, and 28 is what remains when the fraction is cut and not rounded.
  auto params = Params("0x65", "0x65", "0.29");
  params->to_token = "";
  service_->GetQuote(std::move(params), quote.GetCallback());
  ASSERT_TRUE(quote.Get<0>()) << quote.Get<3>();
  // A copy, because this one is changed further down while the quote kept in the future is used
  // again for the last request.
  mojom::JupiterQuotePtr jupiter = quote.Get<0>()->get_jupiter_quote().Clone();
  // The 50 is the fixture's own value and has nothing to do with the 28 that was asked for.
  EXPECT_EQ(jupiter->slippage_bps, "50");
  ASSERT_TRUE(jupiter->platform_fee);
  EXPECT_EQ(jupiter->platform_fee->fee_bps, "85");
  EXPECT_EQ(Last().GetURL().query(),
            std::string("inputMint=") + kWrappedSolMint + "&outputMint=" + kWrappedSolMint +
                "&amount=1000000&swapMode=ExactIn&slippageBps=28");

  // One file supplies the payer that goes in and the transaction and fee account expected out, so
  // the three belong together.
  std::optional<base::Value::Dict> fixture = base::JSONReader::ReadDict(Fixture("jupiter.json"));
  ASSERT_TRUE(fixture);
  TransactionFuture swap;
  service_->GetTransaction(mojom::SwapTransactionParamsUnion::NewJupiterTransactionParams(
                               mojom::JupiterTransactionParams::New(
                                   jupiter.Clone(), "0x65", *fixture->FindString("payer"))),
                           swap.GetCallback());
  ASSERT_TRUE(swap.Get<0>()) << swap.Get<2>();
  EXPECT_EQ(swap.Get<0>()->get_jupiter_transaction(),
            *fixture->FindStringByDottedPath("swap.swapTransaction"));
  std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(Last().content);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body->FindString("feeAccount"), *fixture->FindString("fee_account"));
  EXPECT_EQ(*body->FindString("prioritizationFeeLamports"), "auto");
  // Numbers held as text in the records must go back to the provider as JSON numbers: "50" becomes
  // 50 and "85" becomes 85.
  EXPECT_EQ(body->FindIntByDottedPath("quoteResponse.slippageBps"), 50);
  EXPECT_EQ(body->FindIntByDottedPath("quoteResponse.platformFee.feeBps"), 85);
  EXPECT_EQ(body->FindByDottedPath("quoteResponse.routePlan")->GetList()[0].GetDict().FindInt(
                "percent"),
            100);

  // A quote whose numbers are no unsigned decimals cannot make a body: no
  // request with an empty body goes out.
  const size_t asked = Count();
  jupiter->slippage_bps = "-5";
  TransactionFuture bad;
  service_->GetTransaction(mojom::SwapTransactionParamsUnion::NewJupiterTransactionParams(
                               mojom::JupiterTransactionParams::New(jupiter.Clone(), "0x65", "x")),
                           bad.GetCallback());
  EXPECT_EQ(bad.Get<2>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  EXPECT_EQ(Count(), asked);

  Fail(400);
  QuoteFuture no_route;
  service_->GetQuote(Params("0x65", "0x65"), no_route.GetCallback());
  ASSERT_TRUE(no_route.Get<2>());
  EXPECT_TRUE(no_route.Get<2>()->get_jupiter_error()->is_insufficient_liquidity);
  // The 500 reply to the swap path is no JSON, so there is no Jupiter error to pass on and the
  // plain message must come instead. The quote used is the unchanged one, which still encodes.
  Fail(500);
  TransactionFuture broken;
  service_->GetTransaction(mojom::SwapTransactionParamsUnion::NewJupiterTransactionParams(
                               mojom::JupiterTransactionParams::New(
                                   quote.Get<0>()->get_jupiter_quote().Clone(), "0x65", "x")),
                           broken.GetCallback());
  EXPECT_EQ(broken.Get<2>(), GetWalletErrorMessage(kWalletParsingErrorMessageId));
}

// Covers the refusals that are decided from the chain ids alone.
TEST_F(SwapServiceTest, ChainsWithoutAProviderAreAskedNothing) {
  // 0x1 to 0xa4ec fails on its destination, since 0x1 does reach LiFi in the cross-chain test.
  // 0x4d2 to 0x4d2 has equal ends but matches none of the three providers.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"0x5", "0x89"}, {"0x1", "0xa4ec"}, {"0x4d2", "0x4d2"}}) {
    QuoteFuture quote;
    service_->GetQuote(Params(from, to), quote.GetCallback());
    EXPECT_EQ(quote.Get<3>(), GetWalletErrorMessage(kWalletSwapUnsupportedNetworkMessageId));
    EXPECT_FALSE(quote.Get<1>());
  }
  // Checked after the whole loop, so it proves that none of the three pairs caused a request.
  EXPECT_EQ(Count(), 0u);
  // 0xa4ec is supported here although the pair above was refused: it can swap within itself but is
  // no LiFi destination. "0X1" shows that the prefix must be in lower case.
  for (const auto& [chain, supported] : std::vector<std::pair<std::string, bool>>{
           {"0x44d", false}, {"0x65", true}, {"0xa4ec", true}, {"0X1", false}}) {
    TestFuture<bool> result;
    service_->IsSwapSupported(chain, result.GetCallback());
    EXPECT_EQ(result.Get(), supported) << chain;
  }
}

TEST_F(SwapServiceTest, LiFiRoutesAndStepsCrossChains) {
  // Both chains have a same-chain provider of their own, but as they differ the request must go to
  // LiFi.
  auto params = Params("0x1", "0x65");
  params->to_token = "";
  params->from_account_id->address = "0xa92D461a9a988A7f11ec285d39783A637Fdd6ba4";
  QuoteFuture quote;
  service_->GetQuote(std::move(params), quote.GetCallback());
  ASSERT_TRUE(quote.Get<0>()) << quote.Get<3>();
  ASSERT_TRUE(quote.Get<1>());
  const mojom::LiFiQuote& lifi = *quote.Get<0>()->get_lifi_quote();
  ASSERT_EQ(lifi.routes.size(), 1u);
  const mojom::LiFiRoute& route = *lifi.routes[0];
  EXPECT_EQ(route.from_token->contract_address, "");
  EXPECT_EQ(route.to_token->chain_id, "0x65");
  EXPECT_EQ(route.to_token->coin, mojom::CoinType::kSol);
  ASSERT_EQ(route.steps.size(), 1u);
  EXPECT_EQ(route.steps[0]->type, mojom::LiFiStepType::kLiFi);
  EXPECT_EQ(route.steps[0]->action->slippage, "0.005");
  // A duration may have a fraction. It is kept as the text "500.5" here and must come out as the
  // number 500.5 when the step is sent back below.
  EXPECT_EQ(route.steps[0]->estimate->execution_duration, "500.5");
  std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(Last().content);
  ASSERT_TRUE(body);
  // LiFi takes EVM chain ids in decimal, so 0x1 becomes "1", while Solana goes by the name "SOL".
  EXPECT_EQ(*body->FindString("fromChainId"), "1");
  EXPECT_EQ(*body->FindString("toChainId"), "SOL");
  EXPECT_EQ(*body->FindString("fromTokenAddress"), "0x0000000000000000000000000000000000000000");
  // In a route request the native coin of Solana is named by the wrapped mint, unlike that of an
  // EVM chain, which is the zero address.
  EXPECT_EQ(*body->FindString("toTokenAddress"), kWrappedSolMint);
  EXPECT_EQ(body->FindDoubleByDottedPath("options.slippage"), 0.005);
  EXPECT_EQ(*body->FindStringByDottedPath("options.integrator"), "zelko");

  // The route's step, sent back for its transaction.
  mojom::LiFiStepPtr step = route.steps[0].Clone();
  step->action->to_token->chain_id = "0x89";  // answered by the EVM fixture
  TransactionFuture transaction;
  service_->GetTransaction(mojom::SwapTransactionParamsUnion::NewLifiTransactionParams(step.Clone()),
                           transaction.GetCallback());
  ASSERT_TRUE(transaction.Get<0>()) << transaction.Get<2>();
  const mojom::LiFiEvmTransaction& evm =
      *transaction.Get<0>()->get_lifi_transaction()->get_evm_transaction();
  EXPECT_EQ(evm.chain_id, "0x89");
  EXPECT_EQ(evm.gas_limit, "0x4c4b40");
  std::optional<base::Value::Dict> step_body = base::JSONReader::ReadDict(Last().content);
  ASSERT_TRUE(step_body);
  EXPECT_EQ(*step_body->FindString("type"), "lifi");
  // 0x89 is 8 * 16 + 9 = 137.
  EXPECT_EQ(*step_body->FindStringByDottedPath("action.toToken.chainId"), "137");
  EXPECT_EQ(step_body->FindDoubleByDottedPath("estimate.executionDuration"), 500.5);
  // A step that cannot be encoded sends nothing.
  const size_t asked = Count();
  step->action->slippage = "";
  TransactionFuture refused;
  service_->GetTransaction(mojom::SwapTransactionParamsUnion::NewLifiTransactionParams(std::move(step)),
                           refused.GetCallback());
  EXPECT_EQ(refused.Get<2>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  EXPECT_EQ(Count(), asked);

  {
    // The status is still 200, so the proxy now answers with an empty but valid route list. The
    // server's thread reads this flag, hence the lock.
    std::lock_guard<std::mutex> hold(proxies_.lock);
    proxies_.no_routes = true;
  }
  QuoteFuture none;
  service_->GetQuote(Params("0x64", "0x64"), none.GetCallback());
  ASSERT_TRUE(none.Get<2>());
  EXPECT_EQ(none.Get<2>()->get_lifi_error()->code, mojom::LiFiErrorCode::kCode1003);
  EXPECT_FALSE(none.Get<1>());
  // The flag no_routes is still set, but the failing status comes first in Serve, so the reply
  // carries the unknown code 9999, expected as kDefaultError.
  Fail(400);
  QuoteFuture failed;
  service_->GetQuote(Params("0x1", "0xa"), failed.GetCallback());
  ASSERT_TRUE(failed.Get<2>());
  EXPECT_EQ(failed.Get<2>()->get_lifi_error()->code, mojom::LiFiErrorCode::kDefaultError);
}

// Calls the parsers and encoders directly, with no server or service.
TEST(SwapResponseParserTest, LiFiTransactionsAndChainIds) {
  // Converts numbers first, just as the service does, so the parsers get the input they expect.
  // The text must be valid JSON, because the converter's result is dereferenced unchecked.
  auto read = [](const char* text) {
    return base::JSONReader::Read(*ConvertSwapResponseNumbers(text)).value_or(base::Value());
  };
  // A request holding only data is read as a Solana transaction. Adding `to` makes it neither that
  // nor a complete EVM call, so it is refused.
  mojom::LiFiTransactionUnionPtr solana =
      ParseLiFiTransaction(read(R"({"transactionRequest": {"data": "AQID"}})"));
  ASSERT_TRUE(solana);
  EXPECT_EQ(solana->get_solana_transaction(), "AQID");
  EXPECT_FALSE(ParseLiFiTransaction(read(R"({"transactionRequest": {"data": "AQID", "to": "x"}})")));
  EXPECT_FALSE(ParseLiFiTransaction(read(R"({"transactionRequest": {"data": ""}})")));
  // An error without a code is still an error, marked kNone; a known code such as 1003 gets its
  // own value.
  EXPECT_EQ(ParseLiFiError(read(R"({"message": "failed"})"))->code, mojom::LiFiErrorCode::kNone);
  EXPECT_EQ(ParseLiFiError(read(R"({"message": "failed", "code": 1003})"))->code,
            mojom::LiFiErrorCode::kCode1003);
  EXPECT_EQ(ToLiFiChainId("0x4e454152"), "1313161554");
  // This is 2^64, one more than an unsigned 64-bit integer can hold, so there is no result.
  EXPECT_FALSE(ToLiFiChainId("0x10000000000000000"));
  EXPECT_EQ(FromLiFiChainId("137"), "0x89");
  // The way back reads decimal only: "137" gives 0x89, but an id already in hex is refused.
  EXPECT_FALSE(FromLiFiChainId("0x89"));
  auto native_sol = mojom::BlockchainToken::New();
  native_sol->chain_id = "0x65";
  // A token record names native SOL by the zero address, whereas the route request above uses the
  // wrapped mint.
  EXPECT_EQ(*EncodeLiFiToken(*native_sol)->FindString("chainId"), "SOL");
  EXPECT_EQ(*EncodeLiFiToken(*native_sol)->FindString("address"),
            "0x0000000000000000000000000000000000000000");
}

TEST(SwapResponseParserTest, ShapesAreStrict) {
  auto read = [](const char* text) {
    return base::JSONReader::Read(*ConvertSwapResponseNumbers(text)).value_or(base::Value());
  };
  // Tested on the converter itself, since the read helper would dereference the empty result.
  EXPECT_FALSE(ConvertSwapResponseNumbers("not json"));
  const std::string quote = Fixture("zeroex_quote.json");
  EXPECT_TRUE(ParseZeroExQuote(read(quote.c_str()), true));
  std::string no_fees = quote;
  // Cuts the text from the fees key to its end and closes both objects again. This relies on fees
  // being the last key of the fixture.
  no_fees.replace(no_fees.find("\"fees\""), std::string::npos, "\"fees\": {}}");
  EXPECT_FALSE(ParseZeroExQuote(read(no_fees.c_str()), false));
  std::string null_fee = quote;
  // An explicit null means that there is no fee and is accepted, whereas the missing key just
  // above is refused.
  null_fee.replace(null_fee.find("\"fees\""), std::string::npos, "\"fees\": {\"zeroExFee\": null}}");
  mojom::ZeroExQuotePtr without_fee = ParseZeroExQuote(read(null_fee.c_str()), false);
  ASSERT_TRUE(without_fee);
  EXPECT_FALSE(without_fee->fees->zero_ex_fee);
  std::string null_price = quote;
  // 32 is the length of the replaced text, from the key's opening quote to the closing quote of
  // 0.0001. If the fixture's spacing or value changes, find returns npos and the replace fails.
  null_price.replace(null_price.find("\"estimatedPriceImpact\": \"0.0001\""), 32,
                     "\"estimatedPriceImpact\": null");
  EXPECT_FALSE(ParseZeroExQuote(read(null_price.c_str()), false));
  std::string bare_fee = Fixture("jupiter_quote.json");
  bare_fee.replace(bare_fee.find("{\"amount\": \"93326\", \"feeBps\": 85}"), 34, "{}");
  EXPECT_FALSE(ParseJupiterQuote(read(bare_fee.c_str())));
  EXPECT_FALSE(ParseJupiterError(read(R"({"statusCode": 400, "error": "e"})")));
}

}  // namespace
}  // namespace talvex_wallet
