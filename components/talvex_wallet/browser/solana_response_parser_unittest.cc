/*
 * Feeds small JSON replies to the readers and checks both the returned success and what the
 * outputs hold afterwards. Reply supplies the envelope, so most cases spell out only the result,
 * with 64-bit numbers already written as texts. The last test starts from whole bodies with bare
 * numbers instead and runs ConvertMultiUint64ToString before parsing, which ties the path lists to
 * the readers that depend on them.
 */
#include "components/talvex_wallet/browser/solana_response_parser.h"

#include <limits>

#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// `result` is pasted in as raw JSON, so a text result must bring its own quotes. Malformed JSON
// records a failure and gives an empty value, so the test goes on without reading an unset
// optional.
base::Value Reply(const std::string& result) {
  std::optional<base::Value> value =
      base::JSONReader::Read(R"({"jsonrpc":"2.0","id":1,"result":)" + result + "}");
  EXPECT_TRUE(value) << result;
  return value ? std::move(*value) : base::Value();
}

// Each reply goes through both the balance and the fee reader, since the two should disagree only
// on null.
TEST(SolanaResponseParserTest, NumbersAreReadOnlyAsTheirRewrittenTexts) {
  struct Case {
    const char* label;
    const char* result;
    std::optional<uint64_t> balance;  // none: the parse fails
    std::optional<uint64_t> fee;
  } cases[] = {
      {"text", R"({"context":{"slot":1},"value":"18446744073709551615"})",
       std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max()},
      // A fee of null is no fee; a balance of null is no answer.
      {"null", R"({"context":{"slot":1},"value":null})", std::nullopt, 0},
      // A number no conversion covered would have lost digits.
      {"number", R"({"context":{"slot":1},"value":5})", std::nullopt, std::nullopt},
      {"negative", R"({"value":"-1"})", std::nullopt, std::nullopt},
      {"past 64 bits", R"({"value":"18446744073709551616"})", std::nullopt, std::nullopt},
      {"empty", R"({"value":""})", std::nullopt, std::nullopt},
      {"no value", R"({"context":{}})", std::nullopt, std::nullopt},
      {"result not an object", R"("5")", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const base::Value reply = Reply(c.result);
    // 7 is the expected value of no case, so a reader that reports success without writing its
    // output is caught.
    uint64_t balance = 7;
    uint64_t fee = 7;
    EXPECT_EQ(ParseGetBalance(reply, &balance), c.balance.has_value());
    if (c.balance) {
      EXPECT_EQ(balance, *c.balance);
    }
    EXPECT_EQ(ParseGetFeeForMessage(reply, &fee), c.fee.has_value());
    if (c.fee) {
      EXPECT_EQ(fee, *c.fee);
    }
  }
  uint64_t height = 0;
  EXPECT_TRUE(ParseGetBlockHeight(Reply(R"("18446744073709551614")"), &height));
  EXPECT_EQ(height, 18446744073709551614u);
  // The same digits without quotes are refused: as a JSON number they would become a double, and
  // the nearest one is 18446744073709551616.
  EXPECT_FALSE(ParseGetBlockHeight(Reply("18446744073709551614"), &height));
  // An object with no "result" member at all.
  EXPECT_FALSE(ParseGetBlockHeight(base::Value(base::Value::Dict()), &height));
  // An error reply has no result.
  std::optional<base::Value> error = base::JSONReader::Read(
      R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"bad"}})");
  ASSERT_TRUE(error);
  // `height` only serves as a place for the output here; the return value is what counts.
  EXPECT_FALSE(ParseGetBalance(*error, &height));

  std::string blockhash;
  uint64_t last_valid = 0;
  EXPECT_TRUE(ParseGetLatestBlockhash(
      Reply(R"({"value":{"blockhash":"Hash","lastValidBlockHeight":"9007199254740993"}})"),
      &blockhash, &last_valid));
  EXPECT_EQ(blockhash, "Hash");
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a detour through
  // one would give 9007199254740992.
  EXPECT_EQ(last_valid, 9007199254740993u);
  EXPECT_FALSE(ParseGetLatestBlockhash(
      Reply(R"({"value":{"blockhash":"","lastValidBlockHeight":"1"}})"), &blockhash,
      &last_valid));
  // Unlike a fee, a null height is not read as 0.
  EXPECT_FALSE(ParseGetLatestBlockhash(
      Reply(R"({"value":{"blockhash":"Hash","lastValidBlockHeight":null}})"), &blockhash,
      &last_valid));
}

// One entry per element, in order, so that the caller can match them to the
// signatures it asked by position; a bad element is an empty entry.
TEST(SolanaResponseParserTest, SignatureStatusesKeepOneEntryPerElement) {
  // Elements 1 and 2 are well formed. The others are, in order: 0 null, 3 an error given as text,
  // 4 without "confirmationStatus", 5 with a bare number as slot, 6 without "confirmations", 7
  // without "err", 8 with a number as its status.
  const base::Value reply = Reply(
      R"({"context":{"slot":1},"value":[)"
      R"(null,)"
      R"({"slot":"5","confirmations":null,"err":null,"confirmationStatus":"finalized"},)"
      R"({"slot":"6","confirmations":"2","err":{"b":[1],"a":"x"},"confirmationStatus":null},)"
      R"({"slot":"7","confirmations":"2","err":"text","confirmationStatus":"confirmed"},)"
      R"({"slot":"8","confirmations":"2","err":null},)"
      R"({"slot":8,"confirmations":"2","err":null,"confirmationStatus":"confirmed"},)"
      R"({"slot":"9","err":null,"confirmationStatus":"confirmed"},)"
      R"({"slot":"9","confirmations":"2","confirmationStatus":"confirmed"},)"
      R"({"slot":"9","confirmations":"2","err":null,"confirmationStatus":3})"
      R"(]})");
  // Starts with a stale entry: a size of 9 rather than 10 below shows that the list was cleared
  // first.
  std::vector<std::optional<SolanaSignatureStatus>> statuses = {SolanaSignatureStatus()};
  ASSERT_TRUE(ParseGetSignatureStatuses(reply, &statuses));
  ASSERT_EQ(statuses.size(), 9u);
  EXPECT_FALSE(statuses[0]);
  ASSERT_TRUE(statuses[1]);
  // The null confirmations read as 0 and the null error as an empty text.
  EXPECT_EQ(*statuses[1], (SolanaSignatureStatus{5, 0, "", "finalized"}));
  ASSERT_TRUE(statuses[2]);
  // The chain's error object as compact JSON, its members sorted.
  EXPECT_EQ(*statuses[2], (SolanaSignatureStatus{6, 2, R"({"a":"x","b":[1]})", ""}));
  // Each of these elements has a single fault, so each one exercises its own check.
  for (size_t i = 3; i < statuses.size(); ++i) EXPECT_FALSE(statuses[i]) << i;

  // Not a list: a failure, and the list the caller passed is emptied.
  statuses = {SolanaSignatureStatus()};
  EXPECT_FALSE(ParseGetSignatureStatuses(Reply(R"({"value":{}})"), &statuses));
  EXPECT_TRUE(statuses.empty());
}

TEST(SolanaResponseParserTest, TokenAccountsFailAsAWholeOnOneBadElement) {
  // The amount is put between quotes, but `decimals` is pasted in bare, which lets the cases below
  // pass numbers out of range.
  auto parsed = [](const char* mint, const char* amount, const char* decimals) {
    return std::string(R"({"pubkey":"P","account":{"data":{"parsed":{"info":{"mint":")") + mint +
           R"(","tokenAmount":{"amount":")" + amount + R"(","decimals":)" + decimals +
           R"(,"uiAmountString":"u"}}}}}})";
  };
  // "0" and "" are empty accounts; "00" is left as the chain wrote it.
  std::optional<std::vector<zelko_wallet::mojom::SPLTokenAmountPtr>> balances =
      ParseGetTokenAccountsByOwner(Reply(R"({"value":[)" + parsed("M0", "0", "6") + "," +
                                         parsed("M1", "15", "6") + "," + parsed("M2", "", "0") +
                                         "," + parsed("M3", "00", "255") + "]}"));
  ASSERT_TRUE(balances);
  // Of the four accounts M1 and M3 remain, in the order of the reply; M0 with "0" and M2 with ""
  // are left out.
  ASSERT_EQ(balances->size(), 2u);
  EXPECT_EQ((*balances)[0]->mint, "M1");
  EXPECT_EQ((*balances)[0]->amount, "15");
  EXPECT_EQ((*balances)[0]->decimals, 6);
  EXPECT_EQ((*balances)[0]->ui_amount, "u");
  EXPECT_EQ((*balances)[1]->mint, "M3");
  // 255 is the largest count of decimals accepted; 300 is refused below.
  EXPECT_EQ((*balances)[1]->decimals, 255);
  // An owner without token accounts is a success with an empty list, not a failure.
  EXPECT_TRUE(ParseGetTokenAccountsByOwner(Reply(R"({"value":[]})"))->empty());
  // Every bad element follows a good one, so a reader that returned what it had gathered so far
  // would be caught. The faults are decimals above and below the range, an account without data,
  // and an element that is not an object.
  for (const std::string& bad : {parsed("M", "1", "300"), parsed("M", "1", "-1"),
                                 std::string(R"({"account":{}})"), std::string("7")}) {
    EXPECT_FALSE(ParseGetTokenAccountsByOwner(
        Reply(R"({"value":[)" + parsed("M1", "15", "6") + "," + bad + "]}")))
        << bad;
  }

  std::string amount;
  uint8_t decimals = 0;
  std::string ui_amount;
  EXPECT_TRUE(ParseGetTokenAccountBalance(
      Reply(R"({"value":{"amount":"9","decimals":2,"uiAmountString":"0.09"}})"), &amount,
      &decimals, &ui_amount));
  EXPECT_EQ(amount, "9");
  EXPECT_EQ(decimals, 2);
  EXPECT_EQ(ui_amount, "0.09");
  // The amount must be text; a bare 9 is refused although it would fit.
  EXPECT_FALSE(ParseGetTokenAccountBalance(
      Reply(R"({"value":{"amount":9,"decimals":2,"uiAmountString":"0.09"}})"), &amount,
      &decimals, &ui_amount));

  // Used twice: alone for the successful read, then as the good element ahead of each bad one.
  const std::string account =
      R"({"data":["AAAA","base64"],"executable":false,"lamports":"18446744073709551615",)"
      R"("owner":"O","rentEpoch":"3"})";
  std::vector<SolanaAccountInfo> accounts;
  ASSERT_TRUE(ParseGetTokenAccountsByOwnerBase64(
      Reply(R"({"value":[{"pubkey":"P","account":)" + account + "}]}"), &accounts));
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].lamports, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(accounts[0].data, "AAAA");
  EXPECT_EQ(accounts[0].rent_epoch, 3u);
  // An "account" of null, a data list not ending in "base64", data that is
  // not base64: the whole reply fails and the caller's list is untouched.
  for (const char* bad :
       {R"({"account":null})",
        R"({"account":{"data":["AAAA","base58"],"executable":false,"lamports":"1","owner":"O","rentEpoch":"3"}})",
        R"({"account":{"data":["A*AA","base64"],"executable":false,"lamports":"1","owner":"O","rentEpoch":"3"}})"}) {
    EXPECT_FALSE(ParseGetTokenAccountsByOwnerBase64(
        Reply(R"({"value":[{"account":)" + account + "}," + bad + "]}"), &accounts))
        << bad;
    // The one entry is that of the successful read above; a reader that appended straight to the
    // caller's list would make it two.
    EXPECT_EQ(accounts.size(), 1u);
  }
}

// The account readers take numbers only after the rewrite at their paths.
TEST(SolanaResponseParserTest, AccountsParseOnceTheirNumbersAreRewritten) {
  // Both numbers are bare here, as a node sends them.
  const std::string body =
      R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":{"data":["","base64"],)"
      R"("executable":true,"lamports":1,"owner":"O","rentEpoch":18446744073709551615}}})";
  std::optional<SolanaAccountInfo> info;
  // Refused without the rewrite; even a "lamports" of 1, which would lose no digits, has to arrive
  // as text.
  EXPECT_FALSE(ParseSolanaGetAccountInfo(*base::JSONReader::Read(body), &info));
  // The rewrite works on the body's text and has to come before JSONReader, which would already
  // have rounded "rentEpoch".
  std::optional<std::string> rewritten = ConvertMultiUint64ToString(AccountInfoNumberPaths(), body);
  ASSERT_TRUE(rewritten);
  ASSERT_TRUE(ParseSolanaGetAccountInfo(*base::JSONReader::Read(*rewritten), &info));
  ASSERT_TRUE(info);
  // The largest 64-bit value arrives with all its digits, and the account's empty data did not
  // make it invalid.
  EXPECT_EQ(info->rent_epoch, std::numeric_limits<uint64_t>::max());
  EXPECT_TRUE(info->executable);
  // No account is a success with nothing.
  EXPECT_TRUE(ParseSolanaGetAccountInfo(Reply(R"({"value":null})"), &info));
  // `info` still held the account read above, so this shows that it is reset.
  EXPECT_FALSE(info);
  // A "value" that is neither null nor an object is a failure, not a missing account.
  EXPECT_FALSE(ParseSolanaGetAccountInfo(Reply(R"({"value":[]})"), &info));

  const std::string program_accounts =
      R"({"jsonrpc":"2.0","id":1,"result":[{"account":{"lamports":18446744073709551615,)"
      R"("rentEpoch":2},"pubkey":"P"}]})";
  rewritten = ConvertMultiUint64ToString(ProgramAccountNumberPaths(), program_accounts);
  ASSERT_TRUE(rewritten);
  // The rewritten text is searched directly: the digits are unchanged and now stand in quotes.
  EXPECT_NE(rewritten->find(R"("lamports":"18446744073709551615")"), std::string::npos);
  EXPECT_NE(rewritten->find(R"("rentEpoch":"2")"), std::string::npos);
  // A negative number has no unsigned 64-bit form, and the caller gets no text at all rather than
  // the body unchanged.
  EXPECT_FALSE(ConvertMultiUint64ToString(ProgramAccountNumberPaths(),
                                          R"({"result":[{"account":{"lamports":-1}}]})"));
}

}  // namespace
}  // namespace talvex_wallet
