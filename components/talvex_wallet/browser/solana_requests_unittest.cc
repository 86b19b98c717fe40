/*
 * Checks the request builders against exact JSON texts in a single table. The builders run while
 * the table is initialised, and the loop afterwards only compares the stored bodies. Comparing
 * whole texts also pins the member order and the form of numbers, which a comparison of parsed
 * JSON would miss.
 */
#include "components/talvex_wallet/browser/solana_requests.h"

#include <limits>

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Every body byte for byte: the envelope's members first in their fixed
// order, nested members sorted, no whitespace, the retry count a number.
TEST(SolanaRequestsTest, BodiesAreWrittenByteForByte) {
  // Options with nothing set must give the same body as no options at all.
  SolanaSendOptions none_set;
  SolanaSendOptions all_set;
  // 18446744073709551615 fits neither an int nor, exactly, a double, which would round it to
  // 18446744073709551616. The expected digits therefore show that the count never passed through
  // either.
  all_set.max_retries = std::numeric_limits<uint64_t>::max();
  all_set.preflight_commitment = "confirmed";
  // False rather than true, so that the case tells a set option from an unset one:
  // "skipPreflight":false must appear in the body.
  all_set.skip_preflight = false;
  SolanaSendOptions skip_only;
  // Without a retry count the conversion path matches nothing, and the body must still come back
  // whole.
  skip_only.skip_preflight = true;
  SolanaSendOptions retries_only;
  // A small count must lose its quotes as well, giving "maxRetries":3.
  retries_only.max_retries = 3;
  // `body` owns the built text while `expected` points at a literal; comparing a std::string with
  // it goes by content, not by address.
  struct Case {
    std::string body;
    const char* expected;
  } cases[] = {
      {MakeSendTransactionRequest("TX", std::nullopt),
       R"({"id":1,"jsonrpc":"2.0","method":"sendTransaction","params":["TX",{"encoding":"base64"}]})"},
      {MakeSendTransactionRequest("TX", none_set),
       R"({"id":1,"jsonrpc":"2.0","method":"sendTransaction","params":["TX",{"encoding":"base64"}]})"},
      {MakeSendTransactionRequest("TX", all_set),
       R"({"id":1,"jsonrpc":"2.0","method":"sendTransaction","params":["TX",{"encoding":"base64",)"
       R"("maxRetries":18446744073709551615,"preflightCommitment":"confirmed","skipPreflight":false}]})"},
      {MakeSendTransactionRequest("TX", skip_only),
       R"({"id":1,"jsonrpc":"2.0","method":"sendTransaction","params":["TX",{"encoding":"base64","skipPreflight":true}]})"},
      {MakeSendTransactionRequest("TX", retries_only),
       R"({"id":1,"jsonrpc":"2.0","method":"sendTransaction","params":["TX",{"encoding":"base64","maxRetries":3}]})"},
      // Texts are escaped as JSON, never spliced in.
      {MakeSendTransactionRequest("a\"b", std::nullopt),
       R"({"id":1,"jsonrpc":"2.0","method":"sendTransaction","params":["a\"b",{"encoding":"base64"}]})"},
      {MakeGetLatestBlockhashRequest(),
       R"({"id":1,"jsonrpc":"2.0","method":"getLatestBlockhash","params":[]})"},
      {MakeGetBlockHeightRequest(), R"({"id":1,"jsonrpc":"2.0","method":"getBlockHeight","params":[]})"},
      {MakeGetSignatureStatusesRequest({"s1", "s2"}),
       R"({"id":1,"jsonrpc":"2.0","method":"getSignatureStatuses","params":[["s1","s2"],{"searchTransactionHistory":true}]})"},
      {MakeGetSignatureStatusesRequest({}),
       R"({"id":1,"jsonrpc":"2.0","method":"getSignatureStatuses","params":[[],{"searchTransactionHistory":true}]})"},
      {MakeGetAccountInfoRequest("Acc"),
       R"({"id":1,"jsonrpc":"2.0","method":"getAccountInfo","params":["Acc",{"encoding":"base64"}]})"},
      {MakeGetTokenAccountsByOwnerRequest("Own", "base64"),
       R"({"id":1,"jsonrpc":"2.0","method":"getTokenAccountsByOwner","params":["Own",)"
       R"({"programId":"TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA"},{"encoding":"base64"}]})"},
      {MakeGetTokenAccountsByOwnerRequest("Own", "jsonParsed",
                                          "TokenzQdBNbLqP5VEhdkAS6EPFLC1PHnBqCXEpPxuEb"),
       R"({"id":1,"jsonrpc":"2.0","method":"getTokenAccountsByOwner","params":["Own",)"
       R"({"programId":"TokenzQdBNbLqP5VEhdkAS6EPFLC1PHnBqCXEpPxuEb"},{"encoding":"jsonParsed"}]})"},
      {MakeIsBlockhashValidRequest("Hash", std::nullopt),
       R"({"id":1,"jsonrpc":"2.0","method":"isBlockhashValid","params":["Hash",{"commitment":"processed"}]})"},
      {MakeIsBlockhashValidRequest("Hash", "finalized"),
       R"({"id":1,"jsonrpc":"2.0","method":"isBlockhashValid","params":["Hash",{"commitment":"finalized"}]})"},
  };
  for (const Case& c : cases) {
    // A mismatch does not stop the loop, so one run reports every differing body, and the method
    // name inside the text tells which case it was.
    EXPECT_EQ(c.body, c.expected);
  }
}

}  // namespace
}  // namespace talvex_wallet
