/*
 * Feeds hand-written JSON bodies to the reply readers and the number-to-text conversions and
 * checks what each accepts, refuses or leaves unchanged. Json parses a literal and Reply wraps a
 * result in a valid envelope, so most tests vary the result alone. The readers take a parsed
 * value, while the conversions take raw text, because digits have to be rescued before parsing.
 * Refusals are tested next to accepted neighbours, which shows that a reader says no because of
 * the one detail that differs.
 */
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"

#include <limits>

#include "base/json/json_reader.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The CHECK stops the run on a malformed literal. Without it, a typing error in test data could
// look like a reader correctly refusing a reply.
base::Value Json(std::string_view text) {
  std::optional<base::Value> value = base::JSONReader::Read(text);
  CHECK(value) << text;
  return std::move(*value);
}

// The text is pasted in as raw JSON, so a string result needs its own quotes: Reply("\"0x1\"")
// carries a text, while Reply("1") carries a number.
base::Value Reply(std::string_view result) {
  return Json(std::string(R"({"jsonrpc":"2.0","id":1,"result":)") + std::string(result) + "}");
}

constexpr char kWord1[] = "\"0x0000000000000000000000000000000000000000000000000000000000000001\"";

TEST(JsonRpcResponseParserTest, EveryReaderNeedsAnEnvelope) {
  // In turn: no "jsonrpc", no "id", an "error" that is a text instead of an object, and two bodies
  // that are not objects. The first three hold a usable result, so only the envelope check can
  // refuse them.
  for (const char* body :
       {R"({"id":1,"result":"0x1"})", R"({"jsonrpc":"2.0","result":"0x1"})",
        R"({"jsonrpc":"2.0","id":1,"result":"0x1","error":"bad"})", R"(["0x1"])", R"("0x1")"}) {
    SCOPED_TRACE(body);
    const base::Value value = Json(body);
    EXPECT_FALSE(ParseSingleStringResult(value));
    EXPECT_FALSE(ParseResult(value));
    EXPECT_FALSE(ParseUint64Result(value));
  }
  // The same result inside a complete envelope is read, which proves that the refusals above do
  // not come from the result.
  EXPECT_EQ(ParseSingleStringResult(Reply("\"0x1\"")), "0x1");
}

TEST(JsonRpcResponseParserTest, ShapedReaders) {
  // A null result is still a result: the optional is filled and holds a null value. The text
  // reader below refuses the same reply.
  EXPECT_TRUE(ParseResult(Reply("null"))->is_none());
  EXPECT_FALSE(ParseSingleStringResult(Reply("null")));
  EXPECT_TRUE(ParseResultValue(Reply("{}")));
  EXPECT_FALSE(ParseResultValue(Reply("[]")));
  EXPECT_TRUE(ParseResultList(Reply("[]")));
  EXPECT_EQ(ParseDecodedBytesResult(Reply("\"0x0102\"")), (std::vector<uint8_t>{1, 2}));
  // The same digits as above without the "0x" prefix are refused.
  EXPECT_FALSE(ParseDecodedBytesResult(Reply("\"0102\"")));

  EXPECT_EQ(ParseBoolResult(Reply(kWord1)), true);
  EXPECT_EQ(ParseBoolResult(Reply(
                "\"0x0000000000000000000000000000000000000000000000000000000000000000\"")),
            false);
  // A full word whose value is 2 is not rounded to true.
  EXPECT_FALSE(ParseBoolResult(
      Reply("\"0x0000000000000000000000000000000000000000000000000000000000000002\"")));
  // The value is 1 again, but the word lacks its full 64 digits, so the width counts as well as
  // the value.
  EXPECT_FALSE(ParseBoolResult(
      Reply("\"0x000000000000000000000000000000000000000000000000000000000000001\"")));
  EXPECT_FALSE(ParseBoolResult(Reply("\"0x\"")));

  // The largest 64-bit value still fits. The list below starts its overflow case one higher, at
  // 18446744073709551616.
  EXPECT_EQ(ParseUint64Result(Reply("\"18446744073709551615\"")),
            std::numeric_limits<uint64_t>::max());
  // Empty, signed, one past the maximum, trailing letter, and finally a JSON number where a text
  // is required.
  for (const char* bad : {"\"\"", "\"-1\"", "\"18446744073709551616\"", "\"1x\"", "1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseUint64Result(Reply(bad)));
  }
}

TEST(JsonRpcResponseParserTest, AddressWordsAndTokenUris) {
  // The upper twelve bytes may hold anything.
  EXPECT_EQ(ParseAddressResult(Reply(
                "\"0xffffffffffffffffffffffffd8da6bf26964af9d7eed9e03e53415d37aa96045\"")),
            "0xd8dA6BF26964aF9D7eEd9e03E53415D37aA96045");
  // A bare 20-byte address is refused, since the reader wants the whole 32-byte word around it.
  EXPECT_FALSE(ParseAddressResult(Reply("\"0xd8da6bf26964af9d7eed9e03e53415d37aa96045\"")));

  // offset 0x20, length 0x13, "https://nft.test/7"
  const std::string uri_reply =
      "\"0x0000000000000000000000000000000000000000000000000000000000000020"
      "0000000000000000000000000000000000000000000000000000000000000012"
      "68747470733a2f2f6e66742e746573742f370000000000000000000000000000\"";
  EXPECT_EQ(ParseTokenUri(Reply(uri_reply)), GURL("https://nft.test/7"));
  // A string that is not a URL, and a length past the end.
  EXPECT_FALSE(ParseTokenUri(Reply(
      "\"0x0000000000000000000000000000000000000000000000000000000000000020"
      "0000000000000000000000000000000000000000000000000000000000000003"
      "6e6f740000000000000000000000000000000000000000000000000000000000\"")));
  // The length word claims 255 bytes and nothing follows it.
  EXPECT_FALSE(ParseTokenUri(Reply(
      "\"0x0000000000000000000000000000000000000000000000000000000000000020"
      "00000000000000000000000000000000000000000000000000000000000000ff\"")));
}

TEST(JsonRpcResponseParserTest, DictNumbersAndDataUris) {
  // One member for each case: a decimal text, a null, a JSON number and an empty text.
  base::Value::Dict dict = Json(R"({"n":"42","z":null,"i":7,"e":""})").TakeDict();
  EXPECT_EQ(GetUint64FromDictValue(dict, "n", false), 42u);
  EXPECT_EQ(GetUint64FromDictValue(dict, "z", true), 0u);
  EXPECT_FALSE(GetUint64FromDictValue(dict, "z", false));
  // The member is the number 7, not the text "7", and only texts are read.
  EXPECT_FALSE(GetUint64FromDictValue(dict, "i", false));
  EXPECT_FALSE(GetUint64FromDictValue(dict, "e", false));
  // The nullable flag excuses a member that is null, not one that is absent.
  EXPECT_FALSE(GetUint64FromDictValue(dict, "missing", true));

  EXPECT_EQ(ExtractJsonFromDataUri(GURL("data:application/json,{\"a\":1}")), "{\"a\":1}");
  EXPECT_FALSE(ExtractJsonFromDataUri(GURL("data:text/plain,{}")));
  EXPECT_FALSE(ExtractJsonFromDataUri(GURL("data:application/json,")));
}

TEST(JsonRpcResponseParserTest, ConversionsKeepEveryDigit) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; parsed as a double
  // it would end in 2 instead of 3.
  EXPECT_EQ(ConvertUint64ToString("/result/Height", R"({"result":{"Height":9007199254740993}})"),
            R"({"result":{"Height":"9007199254740993"}})");
  // An error reply has no "/result", so the text passes through and the error can still be read
  // from it.
  EXPECT_EQ(ConvertUint64ToString("/result", R"({"error":{"code":1}})"), R"({"error":{"code":1}})");
  // A value that is already a text is a failure, unlike a missing path.
  EXPECT_FALSE(ConvertUint64ToString("/result", R"({"result":"1"})"));
  EXPECT_FALSE(ConvertUint64ToString("/result", "not json"));
  EXPECT_EQ(ConvertInt64ToString("/r", R"({"r":-9007199254740993})"), R"({"r":"-9007199254740993"})");
  EXPECT_FALSE(ConvertMultiUint64ToString({}, R"({"a":1})"));
  EXPECT_EQ(ConvertMultiUint64ToString({"/a", "/b"}, R"({"a":1,"b":2})"), R"({"a":"1","b":"2"})");
  // Only numbers below the path change, at any depth and with fractions included; the "id" beside
  // it stays a number.
  EXPECT_EQ(ConvertAllNumbersUnderPathToString("/result", R"({"id":1,"result":{"x":[1,0.5]}})"),
            R"({"id":1,"result":{"x":["1","0.5"]}})");
}

TEST(JsonRpcResponseParserTest, ObjectArrayConversionsRewriteEveryKeyOfEveryElement) {
  // Token accounts: two members of an object inside each element; a null
  // element and a missing member are left alone.
  const std::string accounts =
      R"({"result":{"value":[{"account":{"lamports":18446744073709551615,"rentEpoch":7}},)"
      R"(null,{"account":{"lamports":1}}]}})";
  // 18446744073709551615 is the largest unsigned 64-bit value, so this also covers the top of the
  // range.
  EXPECT_EQ(
      ConvertMultiUint64InObjectArrayToString("/result/value", "/account",
                                              {"lamports", "rentEpoch"}, accounts),
      R"({"result":{"value":[{"account":{"lamports":"18446744073709551615","rentEpoch":"7"}},)"
      R"(null,{"account":{"lamports":"1"}}]}})");
  // Signature statuses: members of the elements themselves (written back
  // in key order).
  EXPECT_EQ(ConvertMultiUint64InObjectArrayToString(
                "/result/value", "", {"slot", "confirmations"},
                R"({"result":{"value":[{"slot":9007199254740993,"confirmations":null}]}})"),
            R"({"result":{"value":[{"confirmations":null,"slot":"9007199254740993"}]}})");
  // An error reply has no list: unchanged.
  EXPECT_EQ(ConvertMultiUint64InObjectArrayToString("/result/value", "", {"slot"},
                                                    R"({"error":{"code":-32602}})"),
            R"({"error":{"code":-32602}})");
  // The first rows use an empty list, so the refusal must come from the arguments and not from an
  // element. In the last row "slot" could be converted but 0.5 could not, and the result is
  // nothing instead of a half-converted text.
  struct Refused {
    const char* why;
    std::string list_path;
    std::vector<std::string> keys;
    std::string json;
  } refused[] = {
      {"no list path", "", {"slot"}, R"({"result":{"value":[]}})"},
      {"no keys", "/result/value", {}, R"({"result":{"value":[]}})"},
      {"an empty key", "/result/value", {"slot", ""}, R"({"result":{"value":[]}})"},
      {"no text", "/result/value", {"slot"}, ""},
      {"a negative number", "/result/value", {"slot"}, R"({"result":{"value":[{"slot":-1}]}})"},
      {"a text number", "/result/value", {"slot"}, R"({"result":{"value":[{"slot":"1"}]}})"},
      {"the second key fails",
       "/result/value",
       {"slot", "confirmations"},
       R"({"result":{"value":[{"slot":1,"confirmations":0.5}]}})"},
  };
  // The object path is empty for each row, so the keys are looked up in the list elements
  // themselves.
  for (const Refused& c : refused) {
    EXPECT_FALSE(ConvertMultiUint64InObjectArrayToString(c.list_path, "", c.keys, c.json)) << c.why;
  }
}

TEST(JsonRpcResponseParserTest, FeeHistory) {
  // The ratios are texts here because the reader expects a body whose numbers have already been
  // rewritten as texts.
  auto history = ParseEthGetFeeHistory(Reply(
      R"({"baseFeePerGas":["0x1",null],"gasUsedRatio":["0.5","0"],"oldestBlock":"0x9",
          "reward":[["0x1","0x2"],[]]})"));
  ASSERT_TRUE(history);
  EXPECT_EQ(history->base_fee_per_gas, (std::vector<std::string>{"0x1", "0x0"}));
  EXPECT_EQ(history->gas_used_ratio, (std::vector<double>{0.5, 0}));
  EXPECT_EQ(history->oldest_block, "0x9");
  EXPECT_EQ(history->reward.size(), 2u);
  // A null reward gives an empty list, not a failure.
  EXPECT_TRUE(ParseEthGetFeeHistory(Reply(
      R"({"baseFeePerGas":[],"gasUsedRatio":[],"oldestBlock":"0x9","reward":null})"))->reward.empty());
  // In turn: a base fee that is a number, a ratio that is a JSON number, a ratio text that is no
  // number, a reward entry that is not a list, and a missing oldest block.
  for (const char* bad : {
           R"({"baseFeePerGas":[1],"gasUsedRatio":[],"oldestBlock":"0x9"})",
           R"({"baseFeePerGas":[],"gasUsedRatio":[0.5],"oldestBlock":"0x9"})",
           R"({"baseFeePerGas":[],"gasUsedRatio":["x"],"oldestBlock":"0x9"})",
           R"({"baseFeePerGas":[],"gasUsedRatio":[],"oldestBlock":"0x9","reward":["0x1"]})",
           R"({"baseFeePerGas":[],"gasUsedRatio":[]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseEthGetFeeHistory(Reply(bad)));
  }
}

TEST(JsonRpcResponseParserTest, ReceiptsAndLogs) {
  const std::string receipt =
      R"({"transactionHash":"0xh","transactionIndex":"0x1","blockNumber":"0x10",
          "blockHash":"0xb","cumulativeGasUsed":"0x5208","gasUsed":"0x5208",
          "contractAddress":null,"logsBloom":"0x00","status":"STATUS"})";
  // Replaces the six letters of the STATUS marker. The search is case-sensitive, so the "status"
  // member name before it is not hit.
  auto with_status = [&](const char* status) {
    std::string text = receipt;
    text.replace(text.find("STATUS"), 6, status);
    return ParseEthGetTransactionReceipt(Reply(text));
  };
  ASSERT_TRUE(with_status("0x1"));
  EXPECT_TRUE(with_status("0x1")->status);
  EXPECT_EQ(with_status("0x1")->block_number, Uint256(16));
  EXPECT_TRUE(with_status("0x1")->contract_address.empty());
  EXPECT_FALSE(with_status("0x0")->status);
  // A readable status other than 1 gives a receipt marked as failed, while "zz" below is not hex
  // and fails the whole receipt.
  EXPECT_FALSE(with_status("0x2")->status);
  EXPECT_FALSE(with_status("zz"));

  const char* log =
      R"({"address":"0xa","blockHash":"0xb","blockNumber":"0x10","data":"0x","logIndex":"0x2",
          "removed":false,"transactionHash":"0xt","transactionIndex":"0x3","topics":["0x1"]})";
  auto logs = ParseEthGetLogs(Reply(std::string("[") + log + "]"));
  ASSERT_TRUE(logs);
  ASSERT_EQ(logs->size(), 1u);
  EXPECT_EQ((*logs)[0].log_index, 2u);
  EXPECT_EQ((*logs)[0].transaction_index, 3u);
  EXPECT_TRUE(ParseEthGetLogs(Reply("[]"))->empty());
  // Turns the boolean into a text of the same spelling. The good entry placed before it in the
  // list does not survive on its own.
  std::string removed_as_text = log;
  removed_as_text.replace(removed_as_text.find("false"), 5, "\"false\"");
  EXPECT_FALSE(ParseEthGetLogs(Reply(std::string("[") + log + "," + removed_as_text + "]")));
}

}  // namespace
}  // namespace talvex_wallet
