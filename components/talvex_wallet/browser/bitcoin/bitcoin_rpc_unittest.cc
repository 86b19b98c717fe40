/*
 * Checks how BitcoinRpc turns an explorer's HTTP replies into typed values or one of two wallet
 * error texts. The first test feeds a static text wrapper directly; the table test sends real
 * requests to a local server whose handler plays the explorer. For each row it scripts a reply,
 * lets Ask run the named operation and wait for its callback, and compares the flattened answer
 * with the expected text. The rows share one server and one BitcoinRpc, so scripts have to be
 * cleared between them.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_rpc.h"

#include <optional>
#include <string>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_explorer_fixture.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

TEST(BitcoinRpcTest, TextRepliesComeBackWholeOrNotAtAll) {
  // The fuzzer's find: invalid UTF-8 after a number.
  std::string not_utf8;
  // ASSERT rather than EXPECT: if the decoding failed, the check below would run on something
  // other than the intended bytes.
  ASSERT_TRUE(base::Base64Decode(
      "PTQwMDAwMDAwMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
      "AAAAAACdnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2d"
      "nZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ2dnZ0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
      "AAAAAAAAMA==",
      &not_utf8));
  EXPECT_FALSE(BitcoinRpc::WrapTextAsJsonList(not_utf8));
  // 0xC3 opens a two-byte UTF-8 sequence and needs a continuation byte from 0x80 to 0xBF; 0x28 is
  // a plain "(", so the pair is invalid.
  EXPECT_FALSE(BitcoinRpc::WrapTextAsJsonList("\xc3\x28"));

  // The explicit length 3 keeps the NUL inside "a\0b"; without it the string would end after "a".
  // The empty text must still give a list of one empty string, not an empty list, and the quote,
  // backslash and newline must be escaped to survive.
  for (const std::string& text : {std::string("871234"), std::string(""), std::string("a\0b", 3),
                                  std::string("\"quoted\" \\ text\n"), std::string("h\xc3\xa9")}) {
    std::optional<std::string> wrapped = BitcoinRpc::WrapTextAsJsonList(text);
    ASSERT_TRUE(wrapped) << text;
    // Reading the result back with the JSON parser leaves the wrapper free to choose its escapes;
    // only the text that comes out has to match.
    std::optional<base::Value> value = base::JSONReader::Read(*wrapped);
    ASSERT_TRUE(value && value->is_list() && value->GetList().size() == 1u);
    EXPECT_EQ(value->GetList()[0].GetString(), text);
  }
}

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using Reply = test::ExplorerFixture::ScriptedReply;

constexpr char kChainId[] = "bitcoin_mainnet";
constexpr char kAddress[] = "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu";
// 64 hexadecimal digits. The table also cuts one off to get a 63-digit text that must not pass as
// a txid.
constexpr char kTxid[] = "8a1f7c1b2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c";

class BitcoinRpcExplorerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Handlers have to be registered before the server starts. Unretained holds because explorer_
    // is declared before server_ and so is destroyed after it.
    server_.RegisterRequestHandler(
        base::BindRepeating(&test::ExplorerFixture::Serve, base::Unretained(&explorer_)));
    ASSERT_TRUE(server_.Start());
    // The prefs are registered before UseExplorer receives the service, and the server is already
    // running because GetURL needs its port.
    RegisterNetworkPrefs(prefs_.registry());
    test::UseExplorer(&prefs_, server_.GetURL("/api/"));
    rpc_ = std::make_unique<BitcoinRpc>(&prefs_, network::NetworkURLLoaderFactory::Create());
  }
  void TearDown() override {
    // The client goes first, then the tasks its destruction may have posted run, and only then
    // does the server stop, so no request is still being made while it shuts down.
    rpc_.reset();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
  }

  // The answer of `operation` as one text: "error:<message>" or what the
  // value says.
  std::string Ask(const std::string& operation) {
    // Shared by the operations: the error is looked at first, so `describe` runs only on a result
    // that holds a value.
    auto text = [](const auto& result, auto describe) -> std::string {
      if (!result.has_value()) return "error:" + result.error();
      return describe(result.value());
    };
    if (operation == "height") {
      TestFuture<ValueOrErrorText<uint32_t>> reply;
      // The callback fills the future, and Get() below runs the message loop until that has
      // happened, so the asynchronous call reads like a plain one.
      rpc_->GetChainHeight(kChainId, reply.GetCallback());
      return text(reply.Get(), [](uint32_t height) { return std::to_string(height); });
    }
    if (operation == "fees") {
      TestFuture<ValueOrErrorText<BitcoinRpc::FeeEstimates>> reply;
      rpc_->GetFeeEstimates(kChainId, reply.GetCallback());
      return text(reply.Get(), [](const BitcoinRpc::FeeEstimates& fees) {
        std::string out;
        for (const auto& [target, rate] : fees) {
          // Each pair ends with a blank, the last one too, which is why the table expects "1=20
          // 6=12.5 " with a trailing blank.
          out += std::to_string(target) + "=" + base::NumberToString(rate) + " ";
        }
        return out;
      });
    }
    if (operation == "tx") {
      TestFuture<ValueOrErrorText<BitcoinRpc::RpcTransaction>> reply;
      rpc_->GetTransaction(kChainId, kTxid, reply.GetCallback());
      return text(reply.Get(), [](const BitcoinRpc::RpcTransaction& tx) {
        return tx.txid.substr(0, 4) + (tx.status.confirmed ? " confirmed" : " unconfirmed");
      });
    }
    if (operation == "stats") {
      TestFuture<ValueOrErrorText<BitcoinRpc::RpcAddressStats>> reply;
      rpc_->GetAddressStats(kChainId, kAddress, reply.GetCallback());
      return text(reply.Get(), [](const BitcoinRpc::RpcAddressStats& stats) {
        // The counts are texts and are joined, not added: two confirmed and two mempool
        // transactions read "txs 2+2".
        return "txs " + stats.chain_stats.tx_count + "+" + stats.mempool_stats.tx_count;
      });
    }
    if (operation == "utxo") {
      TestFuture<ValueOrErrorText<BitcoinRpc::UnspentOutputs>> reply;
      rpc_->GetUtxoList(kChainId, kAddress, reply.GetCallback());
      return text(reply.Get(), [](const BitcoinRpc::UnspentOutputs& outputs) {
        std::string out = std::to_string(outputs.size()) + " outputs";
        for (const auto& output : outputs) out += " " + output.vout + ":" + output.value;
        return out;
      });
    }
    // Reached for every name not matched above; the table uses "post". The two bytes are no real
    // transaction, since the scripted reply alone decides the outcome.
    TestFuture<ValueOrErrorText<std::string>> reply;
    rpc_->PostTransaction(kChainId, {0x01, 0x02}, reply.GetCallback());
    return text(reply.Get(), [](const std::string& txid) { return txid; });
  }

  // The IO main thread type lets this thread wait on sockets. Members are destroyed in reverse
  // order, so the client, which is handed a pointer to prefs_, has to stay declared after it.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  test::ExplorerFixture explorer_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<BitcoinRpc> rpc_;
};

// Each operation over the explorer's possible replies: what it delivers,
// or which of the two errors. A failing explorer (an error status, a body
// that is not JSON where numbers are rewritten) is the internal error; a
// reply of the wrong shape the parsing error; never a made-up value.
TEST_F(BitcoinRpcExplorerTest, EachOperationReadsTheExplorersReplies) {
  // Looked up instead of spelled out, so a change of wording does not break the rows.
  const std::string internal = "error:" + GetWalletErrorMessage(kWalletInternalErrorMessageId);
  const std::string parsing = "error:" + GetWalletErrorMessage(kWalletParsingErrorMessageId);
  const std::string txid_upper = base::ToUpperASCII(std::string(kTxid));
  const std::string utxo_path = std::string("address/") + kAddress + "/utxo";
  const std::string stats_path = std::string("address/") + kAddress;
  const std::string tx_path = std::string("tx/") + kTxid;
  // A complete unspent output. One utxo row appends a second output without "status" and expects
  // the whole list to be refused, not shortened to the good entry.
  const std::string output =
      R"({"txid":"aa","vout":1,"value":5000,"status":{"confirmed":true}})";
  const std::string stats =
      R"({"tx_count":2,"funded_txo_sum":10,"spent_txo_sum":0})";
  // Rows worth knowing: 4294967296 is 2^32, one past the largest uint32_t height. A 503 with the
  // valid body "840000" is still the internal error, so the status outweighs the body. Two equal
  // unspent outputs are both delivered, not merged. A posted txid comes back in the letter case
  // the explorer used.
  struct Case {
    const char* operation;
    std::string path;  // the path scripted; empty: the explorer's own answer
    Reply reply;
    std::string expected;
  } cases[] = {
      {"height", "blocks/tip/height", {200, "840000"}, "840000"},
      {"height", "blocks/tip/height", {200, "4294967296"}, parsing},
      {"height", "blocks/tip/height", {200, "-1"}, parsing},
      {"height", "blocks/tip/height", {200, ""}, parsing},
      {"height", "blocks/tip/height", {503, "840000"}, internal},
      {"fees", "fee-estimates", {200, R"({"1":20,"6":12.5})"}, "1=20 6=12.5 "},
      {"fees", "fee-estimates", {200, "{}"}, parsing},
      {"fees", "fee-estimates", {200, R"({"x":3})"}, parsing},
      {"fees", "fee-estimates", {200, R"({"2":"3"})"}, parsing},
      {"fees", "fee-estimates", {429, R"({"1":20})"}, internal},
      {"tx", "", {}, "8a1f confirmed"},
      {"tx", tx_path, {200, std::string(R"({"txid":")") + kTxid + R"(","status":{"confirmed":false}})"},
       "8a1f unconfirmed"},
      {"tx", tx_path, {200, std::string(R"({"txid":")") + kTxid + R"(","status":{}})"}, parsing},
      {"tx", tx_path, {200, std::string(R"({"txid":")") + kTxid + R"("})"}, parsing},
      {"tx", tx_path, {200, std::string(R"({"txid":")") + kTxid + R"(","status":{"confirmed":1}})"},
       parsing},
      {"tx", tx_path, {404, "Transaction not found"}, internal},
      {"stats", stats_path,
       {200, std::string(R"({"address":"a","chain_stats":)") + stats + R"(,"mempool_stats":)" +
                 stats + "}"},
       "txs 2+2"},
      {"stats", stats_path, {200, R"({"address":"a","chain_stats":{}})"}, parsing},
      {"stats", stats_path, {200, "not json"}, internal},
      {"stats", stats_path, {500, "{}"}, internal},
      {"utxo", utxo_path, {200, "[]"}, "0 outputs"},
      {"utxo", utxo_path, {200, "[" + output + "," + output + "]"}, "2 outputs 1:5000 1:5000"},
      {"utxo", utxo_path, {200, "[" + output + R"(,{"txid":"bb","vout":0,"value":1})" + "]"},
       parsing},
      {"utxo", utxo_path, {200, "{}"}, parsing},
      {"utxo", utxo_path, {200, "<html>"}, internal},
      {"post", "tx", {200, kTxid}, kTxid},
      {"post", "tx", {200, txid_upper}, txid_upper},
      {"post", "tx", {200, std::string(kTxid).substr(1)}, parsing},
      {"post", "tx", {200, "sendrawtransaction RPC error: bad-txns-inputs-missingorspent"}, parsing},
      {"post", "tx", {400, "sendrawtransaction RPC error"}, internal},
  };
  for (const Case& each : cases) {
    // Names the row in a failure message, as every row fails at the same EXPECT_EQ.
    SCOPED_TRACE(std::string(each.operation) + " answered " +
                 std::to_string(each.reply.code) + " " + each.reply.body);
    // A reply scripted for an earlier row must not answer this one; the "tx" row with an empty
    // path depends on the explorer's own answer.
    explorer_.ClearScripts();
    if (!each.path.empty()) explorer_.Script(each.path, each.reply);
    EXPECT_EQ(Ask(each.operation), each.expected);
  }
}

}  // namespace
}  // namespace talvex_wallet
