/*
 * Builds Filecoin request bodies and reads sample answers, to prove that 64-bit numbers survive
 * both directions without rounding. The builder tests search the finished body for unquoted
 * numbers, while the reader tests parse a literal answer through Json, with its numbers already
 * quoted, and compare the typed result. The tests share no state, so they can run in any order.
 */
#include "components/talvex_wallet/browser/fil_requests.h"

#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Addresses of the Filecoin address tests: a secp256k1 and a delegated one.
constexpr char kF1[] = "f1lzoyhvkyacd6zbqhxx4ue5nblhr6qfu4xkd3xsy";
constexpr char kF410[] = "f410fd5inuhnaxnx4pqrpq2kqdahy6wuopzd3zzx4w3i";

// The read result is dereferenced unchecked, so the text must be valid JSON.
base::Value Json(std::string_view text) { return *base::JSONReader::Read(text); }

TEST(FilRequestsTest, EstimatesCarryTheirNumbersAsNumbers) {
  // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so a detour
  // through floating point shows here.
  const std::string to_f1 =
      MakeFilEstimateGasRequest(kF1, kF1, "", "", 9007199254740993, 7, "", "1");
  EXPECT_NE(to_f1.find(R"("GasLimit":9007199254740993)"), std::string::npos) << to_f1;
  EXPECT_NE(to_f1.find(R"("Nonce":7)"), std::string::npos);
  EXPECT_NE(to_f1.find(R"("Method":0)"), std::string::npos);
  EXPECT_NE(to_f1.find(R"("GasPremium":"0")"), std::string::npos);
  EXPECT_NE(to_f1.find(R"({"MaxFee":"0"},[])"), std::string::npos);
  EXPECT_NE(to_f1.find(R"("Value":"1")"), std::string::npos);
  // The delegated recipient switches the method from 0 to the contract call number.
  const std::string to_f410 = MakeFilEstimateGasRequest(kF1, kF410, "1", "2", 1, 0, "3", "1");
  EXPECT_NE(to_f410.find(R"("Method":3844450837)"), std::string::npos) << to_f410;
  EXPECT_EQ(MakeFilStateSearchMsgLimitedRequest("bafy", 5),
            R"({"id":1,"jsonrpc":"2.0","method":"Filecoin.StateSearchMsgLimited","params":[{"/":"bafy"},5]})");
}

TEST(FilRequestsTest, PushKeepsTheSignedMessagesNumbers) {
  auto push = MakeFilMpoolPushRequest(
      R"({"Message":{"To":"f1","GasLimit":9007199254740993,"Nonce":18446744073709551615,"Method":0},"Signature":{"Type":1,"Data":"x"}})");
  ASSERT_TRUE(push);
  EXPECT_NE(push->find(R"("GasLimit":9007199254740993)"), std::string::npos) << *push;
  // The nonce is 2^64 - 1, the largest unsigned value; read as signed it would not fit.
  EXPECT_NE(push->find(R"("Nonce":18446744073709551615)"), std::string::npos);
  EXPECT_FALSE(MakeFilMpoolPushRequest("[1,2]"));
  EXPECT_FALSE(MakeFilMpoolPushRequest("not json"));
}

TEST(FilRequestsTest, Readers) {
  auto estimate = ParseFilEstimateGas(Json(
      R"({"jsonrpc":"2.0","id":1,"result":{"GasLimit":"9007199254740993","GasPremium":"1","GasFeeCap":"2"}})"));
  ASSERT_TRUE(estimate);
  EXPECT_EQ(estimate->gas_limit, 9007199254740993);
  EXPECT_FALSE(ParseFilEstimateGas(Json(
      R"({"jsonrpc":"2.0","id":1,"result":{"GasLimit":"x","GasPremium":"1","GasFeeCap":"2"}})")));
  EXPECT_EQ(ParseFilGetChainHead(
                Json(R"({"jsonrpc":"2.0","id":1,"result":{"Height":"18446744073709551615"}})")),
            18446744073709551615u);
  const base::Value search = Json(
      R"({"jsonrpc":"2.0","id":1,"result":{"Message":{"/":"bafy"},"Receipt":{"ExitCode":"0"}}})");
  EXPECT_EQ(ParseFilStateSearchMsgLimited(search, "bafy"), 0);
  // An answer about another message gives none, so its exit code is not taken for the asked one.
  EXPECT_FALSE(ParseFilStateSearchMsgLimited(search, "bafz"));
  EXPECT_FALSE(
      ParseFilStateSearchMsgLimited(Json(R"({"jsonrpc":"2.0","id":1,"result":null})"), "bafy"));
  EXPECT_EQ(ParseFilMpoolPushResult(Json(R"({"jsonrpc":"2.0","id":1,"result":{"/":"bafy"}})")),
            "bafy");
}

}  // namespace
}  // namespace talvex_wallet
