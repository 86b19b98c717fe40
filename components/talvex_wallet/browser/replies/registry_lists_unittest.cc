/*
 * Reads the three list fixtures, then checks that one bad value anywhere in a list makes its
 * reader return nothing. Both tests call GetDict on the fixture first, because these readers take
 * a dictionary.
 */
#include "components/talvex_wallet/browser/replies/registry_lists.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::registry_lists {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(RegistryListsTest, ListsReadTheirFixtures) {
  // The loaded fixture is a temporary that ends with this statement; the record stays valid
  // because its texts are copies.
  auto tokens = RampTokenLists::FromValue(LoadFixture("ramp-tokens.json").GetDict());
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->tokens.size(), 3u);
  EXPECT_EQ(tokens->tokens[1].decimals, 6);
  EXPECT_EQ(tokens->tokens[2].coin, 501);
  auto currencies =
      RampCurrencyLists::FromValue(LoadFixture("on-ramp-currency-lists.json").GetDict());
  ASSERT_TRUE(currencies);
  EXPECT_EQ(currencies->currencies[0].providers.size(), 3u);
  auto addresses = AddressList::FromValue(
      LoadFixture("ofac-sanctioned-digital-currency-addresses.json").GetDict());
  ASSERT_TRUE(addresses);
  EXPECT_EQ(addresses->addresses.size(), 3u);
}

TEST(RegistryListsTest, OneBadEntryRefusesTheWholeFile) {
  const base::Value tokens = LoadFixture("ramp-tokens.json");
  const base::Value currencies = LoadFixture("on-ramp-currency-lists.json");
  const base::Value addresses = LoadFixture("ofac-sanctioned-digital-currency-addresses.json");
  // Holds outcomes, not inputs: each read runs while the array is being built, so the loop only
  // compares booleans. This lets readers of three different record types share one table.
  struct Case {
    const char* name;
    // Whether the reader returned a record.
    bool read;
    // Whether it should have; the empty token list is the one case here that is expected to read.
    bool ok;
  } cases[] = {
      {"fractional decimals",
       RampTokenLists::FromValue(Mutated(tokens, "tokens.0.decimals", base::Value(18.5)).GetDict())
           .has_value(),
       false},
      {"decimals as text",
       RampTokenLists::FromValue(Mutated(tokens, "tokens.0.decimals", base::Value("18")).GetDict())
           .has_value(),
       false},
      {"no token id",
       RampTokenLists::FromValue(Mutated(tokens, "tokens.2.token_id", std::nullopt).GetDict())
           .has_value(),
       false},
      {"empty token list",
       RampTokenLists::FromValue(
           Mutated(tokens, "tokens", base::Value(base::Value::List())).GetDict())
           .has_value(),
       true},
      {"provider as a number",
       RampCurrencyLists::FromValue(
           Mutated(currencies, "currencies.1.providers.0", base::Value(1)).GetDict())
           .has_value(),
       false},
      {"null address",
       AddressList::FromValue(Mutated(addresses, "addresses.1", base::Value()).GetDict())
           .has_value(),
       false},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, which would otherwise show only two differing booleans.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read, c.ok);
  }
}

}  // namespace
}  // namespace talvex_wallet::registry_lists
