/*
 * Checks NormalizeEnsName in two ways: against a fixed table of spellings and refusals, and
 * against the reference normaliser run through Node. The second test needs that package and goes
 * through SKIP_OR_FAIL_WITHOUT_TOOL when it is missing.
 */
#include "components/talvex_wallet/browser/ens_name_normalizer.h"

#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "base/test/required_tool.h"

namespace talvex_wallet {
namespace {

TEST(EnsNameNormalizerTest, SpellingsOfOneNameNormaliseAlike) {
  // The sharp s literals are split in two because a hex escape takes in all hex digits that
  // follow, and the next letter, e, is one.
  struct Case {
    const char* name;
    std::optional<std::string> normalised;
  } cases[] = {
      {"ab.eth", "ab.eth"},
      {"AB.ETH", "ab.eth"},
      {"\xEF\xBC\xA1\xEF\xBD\x82.eth", "ab.eth"},  // full-width letters
      {"a_b.eth", "a_b.eth"},
      {"-ab-.eth", "-ab-.eth"},
      {"Stra\xC3\x9F" "e.eth", "stra\xC3\x9F" "e.eth"},  // sharp s stays (non-transitional)
      {"a..eth", std::nullopt},
      {"", std::nullopt},
      {"a b.eth", std::nullopt},
      {"a/b.eth", std::nullopt},
      {"$ab.eth", "$ab.eth"},
      {"\xFF.eth", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormalizeEnsName(c.name), c.normalised);
  }
}

// The ENS reference normaliser agrees on the names both accept.
TEST(EnsNameNormalizerTest, AgreesWithTheReferenceNormaliser) {
  if (std::string missing = test::NodeReferenceMissing({"@adraffy/ens-normalize"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  // The fifth name spells its first letter as n plus a combining tilde, so composition to a single
  // code point is compared too.
  const std::vector<std::string> names{"AB.ETH", "Vitalik.eth", "\xEF\xBC\xA1\xEF\xBD\x82.eth",
                                       "t\xC3\xA9st.eth", "n\xCC\x83o.eth", "_ab.eth"};
  nlohmann::json calls = nlohmann::json::array();
  for (const std::string& name : names) calls.push_back({{"kind", "normalize"}, {"name", name}});
  nlohmann::json answers = test::RunNodeReference(
      "chain_fixture.mjs", {{"action", "query"}, {"rpc", "http://127.0.0.1:1/"},
                            {"chainId", 1}, {"ens", false}, {"calls", calls}});
  // Fatal on purpose: the loop below indexes the answers by the position of the name.
  ASSERT_TRUE(answers.is_array() && answers.size() == names.size()) << answers.dump();
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_TRUE(answers[i]["value"].is_string());
    EXPECT_EQ(NormalizeEnsName(names[i]), answers[i]["value"].get<std::string>());
  }
}

}  // namespace
}  // namespace talvex_wallet
