/*
 * Checks the Jupiter readers with one fixture each for the quote, the swap transaction and the
 * error. The first test reads them unchanged; the others remove or replace one member at a time,
 * so each refusal has a single cause.
 */
#include "components/talvex_wallet/browser/replies/jupiter_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::jupiter_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(JupiterRepliesTest, FixturesRead) {
  auto quote = JupiterQuoteResponse::FromValue(LoadFixture("jupiter_quote.json"));
  ASSERT_TRUE(quote);
  EXPECT_EQ(quote->out_amount, "2129547");
  EXPECT_EQ(quote->slippage_bps, "100");
  ASSERT_EQ(quote->route_plan.size(), 1u);
  EXPECT_EQ(quote->route_plan[0].swap_info.label, "Whirlpool");
  EXPECT_EQ(quote->route_plan[0].percent, "100");
  // GetDict requires a dictionary and the fee may be null, so the type is asserted before the
  // second read.
  ASSERT_TRUE(quote->platform_fee.is_dict());
  auto fee = JupiterPlatformFee::FromValue(quote->platform_fee.GetDict());
  ASSERT_TRUE(fee);
  EXPECT_EQ(fee->fee_bps, "85");

  auto swap = JupiterSwapTransactionResponse::FromValue(
      LoadFixture("jupiter_swap_transaction.json"));
  ASSERT_TRUE(swap);
  EXPECT_TRUE(swap->swap_transaction.starts_with("AQAAAA"));

  auto error = JupiterErrorResponse::FromValue(LoadFixture("jupiter_error.json"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->status_code, "400");
  EXPECT_NE(error->message.find("No routes found"), std::string::npos);
}

TEST(JupiterRepliesTest, QuoteCases) {
  const base::Value quote = LoadFixture("jupiter_quote.json");
  // In `replacement`, std::nullopt removes the member while base::Value() sets it to null. The
  // first two rows rest on that difference: a null platform fee is accepted, a missing one is
  // refused.
  const struct {
    const char* what;
    const char* path;
    std::optional<base::Value> replacement;
    bool accepted;
  } cases[] = {
      {"a null platform fee", "platformFee", base::Value(), true},
      {"no platform fee", "platformFee", std::nullopt, false},
      {"an empty route plan", "routePlan", base::Value(base::Value::List()), true},
      {"a hop without its fee mint", "routePlan.0.swapInfo.feeMint", std::nullopt, false},
      {"a hop without percent", "routePlan.0.percent", std::nullopt, false},
      {"basis points not turned into text", "slippageBps", base::Value(100), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is const and base::Value is move-only, so the replacement is cloned into a local
    // that can be moved. An empty optional stays empty and still means removal.
    std::optional<base::Value> replacement;
    if (c.replacement) {
      replacement = c.replacement->Clone();
    }
    EXPECT_EQ(JupiterQuoteResponse::FromValue(Mutated(quote, c.path, std::move(replacement)))
                  .has_value(),
              c.accepted);
  }
}

TEST(JupiterRepliesTest, SwapAndErrorRefusals) {
  const base::Value swap = LoadFixture("jupiter_swap_transaction.json");
  EXPECT_FALSE(
      JupiterSwapTransactionResponse::FromValue(Mutated(swap, "swapTransaction", std::nullopt)));
  EXPECT_FALSE(JupiterSwapTransactionResponse::FromValue(
      Mutated(swap, "swapTransaction", base::Value(base::Value::List()))));
  // Wraps a valid reply in a list: the reader refuses it for its outer type and does not look
  // inside for a dictionary.
  base::Value::List as_list;
  as_list.Append(swap.Clone());
  EXPECT_FALSE(JupiterSwapTransactionResponse::FromValue(base::Value(std::move(as_list))));
  EXPECT_FALSE(JupiterErrorResponse::FromValue(
      Mutated(LoadFixture("jupiter_error.json"), "statusCode", std::nullopt)));
}

}  // namespace
}  // namespace talvex_wallet::jupiter_replies
