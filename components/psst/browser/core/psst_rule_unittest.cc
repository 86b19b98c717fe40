/*
 * Exercises the rule parser on literal JSON, then the registry on component versions written to a
 * temporary directory. The registry's file reads are asynchronous, so the fixture turns them into
 * blocking steps: Load() waits for the closure that marks a rule file as applied, and Match()
 * drains the task queues before it looks at the answer. A test therefore builds a version on disk,
 * loads it and then asks for URLs, in that order.
 */
#include "components/psst/browser/core/psst_rule.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/psst/browser/core/psst_rule_registry.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace psst {
namespace {

// Every key is optional, so an empty object is a rule, but a key that is present with the wrong
// type or a bad value costs the whole rule.
TEST(PsstRuleTest, EachKeyMustHaveItsTypeOrTheRuleIsDropped) {
  const struct {
    const char* rule;
    bool accepted;
  } cases[] = {
      {R"({})", true},
      {R"({"include": ["https://a.test/*"], "version": 3})", true},
      {R"({"include": ["*://a.test/*"], "exclude": ["https://a.test/private/*"]})", true},
      {R"({"test_script": "a/test.js", "policy_script": "policy.js"})", true},
      // http is not a scheme of these rules.
      {R"({"include": ["http://a.test/*"]})", false},
      {R"({"include": "https://a.test/*"})", false},
      {R"({"include": ["https://a.test/*", 7]})", false},
      {R"({"exclude": ["not a pattern"]})", false},
      {R"({"test_script": 1})", false},
      {R"({"version": 1.5})", false},
      {R"({"version": "1"})", false},
      // A script path must stay inside the scripts directory.
      {R"({"test_script": "../../../etc/passwd"})", false},
      {R"({"policy_script": "a/../../outside.js"})", false},
      {R"({"policy_script": "/etc/passwd"})", false},
      {R"("a string")", false},
      {R"([])", false},
  };
  for (const auto& c : cases) {
    // Names the rule text in a failure, as the cases share the same assertions.
    SCOPED_TRACE(c.rule);
    std::optional<std::vector<PsstRule>> rules =
        PsstRule::ParseRules(std::string("[") + c.rule + "]");
    // The brackets make the text a valid list whatever the rule is. A bad rule thus shows as a
    // list of size 0 and not as a failed parse.
    ASSERT_TRUE(rules);
    EXPECT_EQ(c.accepted ? 1u : 0u, rules->size());
  }
}

// Separates "no list" from "an empty list": the registry keeps its old rules on the first and
// drops them on the second.
TEST(PsstRuleTest, ABadFileIsNoListAndAGoodOneKeepsItsOrder) {
  for (const char* text : {"", "{", "{}", "\"x\"", "[1,"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PsstRule::ParseRules(text));
  }
  ASSERT_TRUE(PsstRule::ParseRules("[]"));
  EXPECT_TRUE(PsstRule::ParseRules("[]")->empty());

  std::optional<std::vector<PsstRule>> rules = PsstRule::ParseRules(R"([
    {"include": ["*://a.test/*"], "exclude": ["https://a.test/skip/*"], "version": 2,
     "test_script": "a/test.js"},
    {"include": ["https://b.test/*"], "unknown": true}])");
  ASSERT_TRUE(rules);
  ASSERT_EQ(2u, rules->size());
  const PsstRule& first = (*rules)[0];
  EXPECT_EQ(2, first.version());
  EXPECT_EQ("a/test.js", first.test_script_path().value());
  EXPECT_TRUE(first.policy_script_path().empty());
  EXPECT_TRUE(first.ShouldInsertScript(GURL("https://a.test/x")));
  // The "*" scheme of the include pattern does not cover http.
  EXPECT_FALSE(first.ShouldInsertScript(GURL("http://a.test/x")));
  EXPECT_FALSE(first.ShouldInsertScript(GURL("https://a.test/skip/x")));
  // The second rule has no "version", which reads as 0, and its unknown key does not get it
  // dropped.
  EXPECT_EQ(0, (*rules)[1].version());
}

class PsstRuleRegistryTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // A component version with `rules` and the scripts of `scripts`.
  base::FilePath Version(const std::string& name, const std::string& rules,
                         const std::vector<std::pair<std::string, std::string>>& scripts = {}) {
    const base::FilePath install = dir_.GetPath().Append(name);
    // Made even without scripts. WriteFile() does not create directories, so a script name here
    // must not contain one of its own.
    EXPECT_TRUE(base::CreateDirectory(install.Append("scripts")));
    EXPECT_TRUE(base::WriteFile(install.Append("psst.json"), rules));
    for (const auto& [path, text] : scripts) {
      EXPECT_TRUE(base::WriteFile(install.Append("scripts").Append(path), text));
    }
    return install;
  }

  // Returns once the file has been dealt with, parsed or not. The closure has to be set before
  // LoadRules(), and it is used up by one load, so each call sets a new one.
  void Load(const base::FilePath& install) {
    base::RunLoop loop;
    registry_.SetOnRulesLoadedForTesting(loop.QuitClosure());
    registry_.LoadRules(install);
    loop.Run();
  }

  // The match for `url`; none when the callback never ran.
  std::optional<MatchedRule> Match(const GURL& url) {
    std::optional<MatchedRule> answer;
    registry_.CheckIfMatch(url, base::BindOnce([](std::optional<MatchedRule>* out,
                                                  const MatchedRule& rule) { *out = rule; },
                                               &answer));
    // The callback writes through a pointer to the local `answer`, so the reply must have run, or
    // been dropped, before this function returns.
    task_environment_.RunUntilIdle();
    return answer;
  }

  // Declared first so that it is destroyed last: the registry and its pending replies need the
  // task environment while they live.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  PsstRuleRegistry registry_;
};

TEST_F(PsstRuleRegistryTest, TheFirstMatchingRuleIsAnsweredWithItsScriptsRead) {
  Load(Version("1", R"([
      {"include": ["https://*.site.test/*"], "exclude": ["https://www.site.test/no/*"],
       "test_script": "first_test.js", "policy_script": "first_policy.js", "version": 1},
      {"include": ["https://*/*"], "test_script": "missing.js", "policy_script": "p.js",
       "version": 2}])",
                   {{"first_test.js", "true"}, {"first_policy.js", "policy()"},
                    {"p.js", "second()"}}));
  // Both rules include this URL, so version 1 in the answer shows that file order decides.
  std::optional<MatchedRule> first = Match(GURL("https://www.site.test/a"));
  ASSERT_TRUE(first);
  EXPECT_EQ("true", first->test_script);
  EXPECT_EQ("policy()", first->policy_script);
  EXPECT_EQ(1, first->version);
  // Excluded from the first, so the second answers; its missing test
  // script is empty text.
  std::optional<MatchedRule> second = Match(GURL("https://www.site.test/no/x"));
  ASSERT_TRUE(second);
  EXPECT_EQ("", second->test_script);
  EXPECT_EQ("second()", second->policy_script);
  EXPECT_EQ(2, second->version);
  // Neither rule includes http, so the callback is dropped and the optional stays empty.
  EXPECT_FALSE(Match(GURL("http://www.site.test/a")));
}

TEST_F(PsstRuleRegistryTest, AFileThatDoesNotParseKeepsTheRulesInForce) {
  Load(Version("1", R"([{"include": ["https://a.test/*"]}])"));
  ASSERT_EQ(1u, registry_.rules().size());
  const char* bad_files[] = {"", "{", "{\"not\": \"a list\"}"};
  for (size_t i = 0; i < std::size(bad_files); ++i) {
    // This wait ends only because the loaded closure also runs for a file that does not parse.
    Load(Version("bad" + std::to_string(i), bad_files[i]));
    EXPECT_EQ(1u, registry_.rules().size()) << bad_files[i];
  }
  // The newest version is where scripts are read from, whatever it held.
  EXPECT_EQ(dir_.GetPath().Append("bad2"), registry_.component_path());
  // An empty list parses, so unlike the bad files it replaces the one rule with none.
  Load(Version("2", "[]"));
  EXPECT_TRUE(registry_.rules().empty());
  EXPECT_FALSE(Match(GURL("https://a.test/")));
}

}  // namespace
}  // namespace psst
