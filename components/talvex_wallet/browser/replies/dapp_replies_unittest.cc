/*
 * Checks the application lists reader against its fixture and against copies with one member
 * removed or replaced.
 */
#include "components/talvex_wallet/browser/replies/dapp_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::dapp_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(DappRepliesTest, ListsReadTheirFixtureAndRefuseAnyBadChainOrDapp) {
  const base::Value file = LoadFixture("dapp-lists.json");
  auto lists = DappListsByChain::FromValue(file.GetDict());
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->ethereum.results.size(), 2u);
  // An empty results list is valid as long as the chain's object is present.
  EXPECT_TRUE(lists->aurora.results.empty());
  EXPECT_EQ(lists->fantom.results[1].dapp_id, "1015");
  // A null metric reads and stays null, while the "no uaw" case below shows that an absent one is
  // refused.
  EXPECT_TRUE(lists->solana.results[0].metrics.balance.is_none());

  struct Case {
    const char* name;
    base::Value value;
    bool ok;
  } cases[] = {
      {"no fantom", Mutated(file, "fantom", std::nullopt), false},
      {"chains holding an object",
       Mutated(file, "polygon.results.0.chains.0", base::Value(base::Value::Dict())), false},
      {"no uaw", Mutated(file, "ethereum.results.1.metrics.uaw", std::nullopt), false},
      {"metric as text", Mutated(file, "ethereum.results.1.metrics.volume", base::Value("1")),
       true},
      {"success as text", Mutated(file, "optimism.success", base::Value("true")), false},
  };
  // GetDict() needs a dictionary at the top, which holds because the cases only change members
  // below it. SCOPED_TRACE names the case that fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DappListsByChain::FromValue(c.value.GetDict()).has_value(), c.ok);
  }
}

}  // namespace
}  // namespace talvex_wallet::dapp_replies
