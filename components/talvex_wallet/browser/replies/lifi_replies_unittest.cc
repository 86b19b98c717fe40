/*
 * Reads saved LiFi replies through the typed records, then changes one value at a time to pin down
 * which members a reply may lack and which refuse it. The loaded fixture stays constant, and each
 * case reads its own changed value, so cases can't affect one another. One test skips FromValue
 * and hands a hand-built list to PopulateStepList, to reach a deeper nesting of steps.
 */
#include "components/talvex_wallet/browser/replies/lifi_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::lifi_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

// Dotted paths into the fixture, where a number picks a list element: this one is the first step
// of the first route.
constexpr char kStep[] = "routes.0.steps.0";
// The first step inside that step, used to show that a fault one level down still refuses the
// whole reply.
constexpr char kIncluded[] = "routes.0.steps.0.includedSteps.0";

// Joins two paths with a dot: At(kStep, "integrator") gives "routes.0.steps.0.integrator".
std::string At(std::string_view prefix, std::string_view rest) {
  return std::string(prefix) + "." + std::string(rest);
}

TEST(LiFiRepliesTest, RoutesRead) {
  auto reply = LiFiQuoteResponse::FromValue(LoadFixture("lifi_routes.json"));
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->routes.size(), 1u);
  const LiFiRouteRecord& route = reply->routes[0];
  EXPECT_FALSE(route.contains_switch_chain);
  // An empty optional never equals a text, so this also proves that the member was present.
  EXPECT_EQ(route.from_token.coin_key, "USDC");
  EXPECT_FALSE(route.to_token.logo_uri);
  EXPECT_EQ(route.tags, (std::vector<std::string>{"RECOMMENDED", "CHEAPEST"}));
  EXPECT_EQ(route.insurance.state, "NOT_INSURABLE");
  ASSERT_EQ(route.steps.size(), 1u);
  const LiFiStepRecord& step = route.steps[0];
  EXPECT_EQ(step.integrator, "talvex");
  ASSERT_TRUE(step.estimate.fee_costs);
  EXPECT_TRUE((*step.estimate.fee_costs)[0].included);
  // Limits are texts, so the comparison is with "370500" and not with a number.
  EXPECT_EQ(step.estimate.gas_costs[0].limit, "370500");
  ASSERT_TRUE(step.included_steps);
  ASSERT_EQ(step.included_steps->size(), 1u);
  // The inner step covers the other side of the optional members: integrator, included steps, fee
  // costs and sender are all absent, and it still reads. Its gas costs are an empty list, which
  // differs from an absent one: the table below expects a missing "gasCosts" to be refused.
  const LiFiStepRecord& inner = (*step.included_steps)[0];
  EXPECT_FALSE(inner.integrator);
  EXPECT_FALSE(inner.included_steps);
  EXPECT_FALSE(inner.estimate.fee_costs);
  EXPECT_TRUE(inner.estimate.gas_costs.empty());
  EXPECT_FALSE(inner.action.from_address);
}

TEST(LiFiRepliesTest, RefusalsReachTheWholeReply) {
  const base::Value routes = LoadFixture("lifi_routes.json");
  const struct {
    std::string what;
    std::string path;
    // Empty means the member is removed, while base::Value() puts a JSON null in its place. The
    // two differ for optional members: a missing coinKey is accepted, a null logoURI is refused.
    std::optional<base::Value> replacement;
    bool accepted;
  } cases[] = {
      {"no insurance", "routes.0.insurance", std::nullopt, false},
      {"no tags", "routes.0.tags", std::nullopt, false},
      {"a tag that is a number", "routes.0.tags.1", base::Value(1), false},
      {"a step without integrator", At(kStep, "integrator"), std::nullopt, true},
      {"a step without included steps", At(kStep, "includedSteps"), std::nullopt, true},
      {"an included step without estimate", At(kIncluded, "estimate"), std::nullopt, false},
      {"included steps that are not a list", At(kStep, "includedSteps"),
       base::Value(base::Value::Dict()), false},
      {"an estimate without fee costs", At(kStep, "estimate.feeCosts"), std::nullopt, true},
      {"an estimate without gas costs", At(kStep, "estimate.gasCosts"), std::nullopt, false},
      {"a fee cost included as 1", At(kStep, "estimate.feeCosts.0.included"), base::Value(1),
       false},
      {"a fee cost included as text", At(kStep, "estimate.feeCosts.0.included"),
       base::Value("true"), false},
      {"a token without coin key", "routes.0.fromToken.coinKey", std::nullopt, true},
      {"a token whose logo is null", "routes.0.fromToken.logoURI", base::Value(), false},
      {"a switch-chain flag as text", "routes.0.containsSwitchChain", base::Value("false"),
       false},
      {"steps that are not a list", "routes.0.steps", base::Value("x"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // base::Value can't be copied and the cases are const, so the replacement is cloned into a
    // local that can be moved into Mutated.
    std::optional<base::Value> replacement;
    if (c.replacement) {
      replacement = c.replacement->Clone();
    }
    EXPECT_EQ(LiFiQuoteResponse::FromValue(Mutated(routes, c.path, std::move(replacement)))
                  .has_value(),
              c.accepted);
  }
}

// Steps made of steps are read to every depth (and freed with the reply).
TEST(LiFiRepliesTest, StepsNestedThreeLevelsDeep) {
  const base::Value routes = LoadFixture("lifi_routes.json");
  // A reference into the fixture, which therefore has to outlive it; the clones below are
  // independent of both.
  const base::Value& outer =
      *routes.GetDict().FindList("routes")->front().GetDict().FindList("steps")->begin();
  // Built from the innermost step outwards, because each Append moves the finished child into its
  // parent. The innermost clone must drop the fixture's own included steps, or a fourth level
  // would follow and the last check on nesting would fail.
  base::Value level3 = outer.Clone();
  level3.GetDict().Remove("includedSteps");
  level3.GetDict().Set("id", "level-3");
  base::Value level2 = outer.Clone();
  level2.GetDict().Set("id", "level-2");
  level2.GetDict().Set("includedSteps", base::Value::List().Append(std::move(level3)));
  base::Value level1 = outer.Clone();
  level1.GetDict().Set("includedSteps", base::Value::List().Append(std::move(level2)));
  base::Value::List steps;
  steps.Append(std::move(level1));

  std::vector<LiFiStepRecord> read;
  ASSERT_TRUE(PopulateStepList(steps, read));
  ASSERT_EQ(read.size(), 1u);
  const LiFiStepRecord& second = read[0].included_steps->at(0);
  EXPECT_EQ(second.id, "level-2");
  EXPECT_EQ(second.included_steps->at(0).id, "level-3");
  EXPECT_FALSE(second.included_steps->at(0).included_steps);

  // One bad step at the bottom refuses every step above it.
  steps[0].GetDict().FindList("includedSteps")->front().GetDict().FindList(
      "includedSteps")->front().GetDict().Remove("tool");
  EXPECT_FALSE(PopulateStepList(steps, read));
}

TEST(LiFiRepliesTest, TransactionAndErrorReplies) {
  const base::Value transaction = LoadFixture("lifi_step_transaction.json");
  auto read = LiFiTransactionResponse::FromValue(transaction);
  ASSERT_TRUE(read);
  // The hexadecimal text is kept as written, not converted to a number.
  EXPECT_EQ(read->transaction_request.gas_limit, "0x5a7b4");
  EXPECT_EQ(read->transaction_request.chain_id, "1");

  // Only the data text is needed for a transaction to read.
  base::Value only_data(base::Value::Dict().Set(
      "transactionRequest", base::Value::Dict().Set("data", "0x")));
  auto minimal = LiFiTransactionResponse::FromValue(only_data);
  ASSERT_TRUE(minimal);
  EXPECT_FALSE(minimal->transaction_request.to);
  EXPECT_FALSE(LiFiTransactionResponse::FromValue(
      Mutated(transaction, "transactionRequest.data", std::nullopt)));

  const base::Value error = LoadFixture("lifi_error.json");
  ASSERT_TRUE(LiFiErrorResponse::FromValue(error));
  EXPECT_EQ(LiFiErrorResponse::FromValue(error)->code, "1002");
  auto without_code = LiFiErrorResponse::FromValue(Mutated(error, "code", std::nullopt));
  ASSERT_TRUE(without_code);
  EXPECT_FALSE(without_code->code);
  // The code may be absent, but when present it must be a text: a dictionary there refuses the
  // whole error reply.
  EXPECT_FALSE(
      LiFiErrorResponse::FromValue(Mutated(error, "code", base::Value(base::Value::Dict()))));
}

}  // namespace
}  // namespace talvex_wallet::lifi_replies
