/*
 * Checks the swap reply readers on one stored quote and one stored error, then on copies with a
 * member removed or replaced. A copy differs from a sound reply in few known places, so the result
 * can be put down to them. The fee is read in a second step from the quote's raw value, and its
 * refusals are tested apart from the quote's.
 */
#include "components/talvex_wallet/browser/replies/zeroex_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::zeroex_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(ZeroExRepliesTest, QuoteAndItsFeeRead) {
  auto quote = ZeroExQuoteResponse::FromValue(LoadFixture("zeroex_quote.json"));
  ASSERT_TRUE(quote);
  // With 22 significant digits this price would lose its tail in a double; held as a text it
  // survives unchanged.
  EXPECT_EQ(quote->guaranteed_price, "1935.438234788021989386");
  // Too large for a 64-bit integer, which a text does not mind.
  EXPECT_EQ(quote->buy_amount, "1000000000000000000000");
  EXPECT_EQ(quote->allowance_target, "0xdef1c0ded9bec7f1a1670819833240f027b25eff");
  ASSERT_EQ(quote->sources.size(), 2u);
  EXPECT_EQ(quote->sources[1].name, "Curve");
  ASSERT_TRUE(quote->fees.zero_ex_fee.is_dict());
  auto fee = ZeroExFee::FromValue(quote->fees.zero_ex_fee.GetDict());
  ASSERT_TRUE(fee);
  EXPECT_EQ(fee->fee_amount, "148470027512868522");
  EXPECT_EQ(fee->billing_type, "on-chain");
}

TEST(ZeroExRepliesTest, PriceAndQuoteCases) {
  const base::Value quote = LoadFixture("zeroex_quote.json");
  // A price reply lacks the three members only a transaction needs.
  base::Value price = Mutated(quote, "guaranteedPrice", std::nullopt);
  // Mutated returns a new copy each time, so the removals build up in price while quote stays
  // whole for the cases below.
  price = Mutated(price, "to", std::nullopt);
  price = Mutated(price, "data", std::nullopt);
  auto read_price = ZeroExQuoteResponse::FromValue(price);
  ASSERT_TRUE(read_price);
  EXPECT_FALSE(read_price->to);

  // A replacement of std::nullopt removes the member and base::Value() writes null. The two cases
  // on fees.zeroExFee differ only in that: null is accepted as no fee, a missing key is refused.
  // In "sources.1.proportion" the 1 is a list index.
  const struct {
    const char* what;
    const char* path;
    std::optional<base::Value> replacement;
    bool accepted;
  } cases[] = {
      {"no allowance target", "allowanceTarget", std::nullopt, false},
      {"empty sources", "sources", base::Value(base::Value::List()), true},
      {"a source without proportion", "sources.1.proportion", std::nullopt, false},
      {"no fee", "fees.zeroExFee", base::Value(), true},
      {"fees without zeroExFee", "fees.zeroExFee", std::nullopt, false},
      {"no fees", "fees", std::nullopt, false},
      {"a number not turned into text", "gas", base::Value(111000), false},
      {"a present optional of the wrong kind", "to", base::Value(7), false},
      {"an extra member", "unexpected", base::Value("x"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // base::Value cannot be copied and the cases are const, so the replacement is cloned before it
    // is moved into Mutated.
    std::optional<base::Value> replacement;
    if (c.replacement) {
      replacement = c.replacement->Clone();
    }
    EXPECT_EQ(ZeroExQuoteResponse::FromValue(Mutated(quote, c.path, std::move(replacement)))
                  .has_value(),
              c.accepted);
  }
  // A fee block without its billing type gives no fee.
  auto without_billing = ZeroExQuoteResponse::FromValue(
      Mutated(quote, "fees.zeroExFee.billingType", std::nullopt));
  // The quote is still accepted, because it never looks inside the fee.
  ASSERT_TRUE(without_billing);
  EXPECT_FALSE(ZeroExFee::FromValue(without_billing->fees.zero_ex_fee.GetDict()));
  EXPECT_FALSE(ZeroExQuoteResponse::FromValue(base::Value(base::Value::List())));
}

TEST(ZeroExRepliesTest, ErrorReplies) {
  const base::Value error = LoadFixture("zeroex_error.json");
  auto read = ZeroExErrorResponse::FromValue(error);
  // Both optionals are tested, the reply and then its list, before the list's size is taken.
  ASSERT_TRUE(read && read->validation_errors);
  ASSERT_EQ(read->validation_errors->size(), 2u);
  EXPECT_EQ((*read->validation_errors)[1].reason, "INSUFFICIENT_ASSET_LIQUIDITY");

  auto without_list = ZeroExErrorResponse::FromValue(Mutated(error, "validationErrors", std::nullopt));
  ASSERT_TRUE(without_list);
  // A missing list stays unset, which differs from an empty one.
  EXPECT_FALSE(without_list->validation_errors);
  EXPECT_FALSE(ZeroExErrorResponse::FromValue(
      Mutated(error, "validationErrors", base::Value(base::Value::Dict()))));
  // One incomplete entry is not dropped from the list; it refuses the entire reply.
  EXPECT_FALSE(
      ZeroExErrorResponse::FromValue(Mutated(error, "validationErrors.0.field", std::nullopt)));
  EXPECT_FALSE(ZeroExErrorResponse::FromValue(Mutated(error, "code", base::Value(100))));
}

}  // namespace
}  // namespace talvex_wallet::zeroex_replies
