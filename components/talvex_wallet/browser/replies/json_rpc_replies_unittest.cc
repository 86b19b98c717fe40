/*
 * Checks the JSON-RPC envelope with inline JSON and the Ethereum results with fixtures. The inline
 * rows go through Json, which parses them, and then through the envelope reader; the fixtures have
 * their "result" taken out by hand and given straight to the matching reader. The last test
 * changes one member at a time to separate required members from optional ones.
 */
#include "components/talvex_wallet/browser/replies/json_rpc_replies.h"

#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::json_rpc_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

// Expects text that parses: value() needs a filled optional. Rows meant to be refused must
// therefore still be well-formed JSON, wrong only in shape.
base::Value Json(std::string_view text) {
  return base::JSONReader::Read(text).value();
}

TEST(JsonRpcRepliesTest, EnvelopeReadsResultErrorAndLeavesTheRestToTheCaller) {
  // Refused rows leave out the last two flags, which then default to false and are not looked at.
  struct Case {
    const char* json;
    bool ok;
    bool has_result;
    bool has_error;
  } cases[] = {
      {R"({"jsonrpc": "2.0", "id": 1, "result": "0x1"})", true, true, false},
      {R"({"jsonrpc": "2.0", "id": "a", "result": null})", true, true, false},
      {R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32000}})", true, false, true},
      {R"({"jsonrpc": "2.0", "id": 1, "result": 1, "error": {"code": 3, "message": "m"}})",
       true, true, true},
      {R"({"jsonrpc": "2.0", "id": 1})", true, false, false},
      {R"({"jsonrpc": "2.0", "result": "0x1"})", false},
      {R"({"id": 1, "result": "0x1"})", false},
      {R"({"jsonrpc": "2.0", "id": 1, "error": {"code": 1.5}})", false},
      {R"({"jsonrpc": "2.0", "id": 1, "error": {"code": 1, "message": 5}})", false},
      {R"({"jsonrpc": "2.0", "id": 1, "error": "bad"})", false},
      {R"({"jsonrpc": "2.0", "id": 1, "error": {"message": "no code"}})", false},
      {R"(["jsonrpc"])", false},
      {R"("text")", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto envelope = JsonRpcResponse::FromValue(Json(c.json));
    // Has to be an ASSERT: the next lines dereference the envelope whenever a row expects success.
    ASSERT_EQ(envelope.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(envelope->result.has_value(), c.has_result);
      EXPECT_EQ(envelope->error.has_value(), c.has_error);
    }
  }
  // The table shows only that a null result counts as present; this shows that its value is none,
  // so callers can tell null from absent.
  auto null_result =
      JsonRpcResponse::FromValue(Json(R"({"jsonrpc": "2.0", "id": 1, "result": null})"));
  EXPECT_TRUE(null_result->result->is_none());
}

TEST(JsonRpcRepliesTest, EthereumResultsReadTheirFixtures) {
  auto fees = FeeHistory::FromValue(LoadFixture("eth_fee_history.json").GetDict()
                                        .FindDict("result")
                                        ->Clone());
  ASSERT_TRUE(fees);
  EXPECT_EQ(fees->base_fee_per_gas.size(), 6u);
  // The ratio is compared as text, so all its digits must survive the read.
  EXPECT_EQ(fees->gas_used_ratio.front(), "0.5290747666666666");
  EXPECT_EQ(fees->oldest_block, "0xfab8ac");
  ASSERT_TRUE(fees->reward);

  // Kept in a named variable because FindDict returns a pointer into it, which is dereferenced in
  // the next statement.
  const base::Value receipt_reply = LoadFixture("eth_transaction_receipt.json");
  auto receipt = TransactionReceipt::FromValue(*receipt_reply.GetDict().FindDict("result"));
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->gas_used, "0xb4c8");
  EXPECT_TRUE(receipt->contract_address.is_none());
  EXPECT_EQ(receipt->status, "0x1");

  const base::Value logs_reply = LoadFixture("eth_get_logs.json");
  const base::Value& log_value = logs_reply.GetDict().FindList("result")->front();
  auto log = Log::FromValue(log_value);
  ASSERT_TRUE(log);
  EXPECT_EQ(log->topics.size(), 3u);
  EXPECT_FALSE(log->removed);
}

TEST(JsonRpcRepliesTest, MalformedEthereumResultsAreRefused) {
  // The fixture is a temporary that dies at the end of the statement, so the inner dictionary is
  // cloned out of it. The same holds for the receipt and the log below.
  const base::Value fees = base::Value(LoadFixture("eth_fee_history.json").GetDict().FindDict("result")->Clone());
  const base::Value receipt =
      base::Value(LoadFixture("eth_transaction_receipt.json").GetDict().FindDict("result")->Clone());
  const base::Value log = LoadFixture("eth_get_logs.json").GetDict().FindList("result")->front().Clone();
  struct Case {
    const char* name;
    base::Value value;
    bool ok;
  } cases[] = {
      {"ratios still numbers", Mutated(fees, "gasUsedRatio.0", base::Value(0.5)), false},
      {"no reward", Mutated(fees, "reward", std::nullopt), true},
      {"no oldest block", Mutated(fees, "oldestBlock", std::nullopt), false},
      {"receipt without contract address", Mutated(receipt, "contractAddress", std::nullopt),
       false},
      {"receipt status as a number", Mutated(receipt, "status", base::Value(1)), false},
      {"log removed as text", Mutated(log, "removed", base::Value("true")), false},
      {"log without topics", Mutated(log, "topics", base::Value(base::Value::List())), true},
      {"log topic not text", Mutated(log, "topics.1", base::Value(7)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The start of a row's name chooses its reader: "log" selects Log, "receipt" selects
    // TransactionReceipt, and other names go to FeeHistory. "no reward", for example, is read as a
    // fee history, so a new log or receipt row must be named accordingly.
    const std::string name = c.name;
    bool read = false;
    if (name.starts_with("log")) {
      read = Log::FromValue(c.value).has_value();
    } else if (name.starts_with("receipt")) {
      read = TransactionReceipt::FromValue(c.value.GetDict()).has_value();
    } else {
      read = FeeHistory::FromValue(c.value.GetDict()).has_value();
    }
    EXPECT_EQ(read, c.ok);
  }
}

}  // namespace
}  // namespace talvex_wallet::json_rpc_replies
