#include "renderer/dom/css_variables.h"

#include <map>
#include <string>

#include "gtest/gtest.h"

namespace dom {
namespace {

// Custom properties as an element would have them computed: each looked up
// value has its own references replaced with the same budget.
class CustomPropertyTable {
 public:
  explicit CustomPropertyTable(std::map<std::string, std::string> values)
      : values_(std::move(values)) {}
  std::optional<std::string> Substitute(std::string_view value) {
    return SubstituteVariables(value, lookup_, budget_);
  }
  SubstitutionBudget& budget() { return budget_; }

 private:
  std::map<std::string, std::string> values_;
  SubstitutionBudget budget_;
  CustomPropertyLookup lookup_ = [this](std::string_view name) -> std::optional<std::string> {
    auto it = values_.find(std::string(name));
    if (it == values_.end()) {
      return std::nullopt;
    }
    return SubstituteVariables(it->second, lookup_, budget_);
  };
};

constexpr char kInvalidSubstitution[] = "<invalid>";

TEST(CssVariablesTest, ReferencesAreReplacedByTheirValuesOrFallbacks) {
  const std::map<std::string, std::string> defined = {
      {"--main", "rgb(1, 2, 3)"}, {"--gap", "4px"},          {"--empty", ""},
      {"--pair", "var(--gap) var(--gap)"}, {"--Case", "upper"}, {"--bad", "var(--nothing)"}};
  const struct {
    const char* value;
    const char* substituted;
  } cases[] = {
      {"var(--main)", "rgb(1, 2, 3)"},
      {"1px solid var(--main)", "1px solid rgb(1, 2, 3)"},
      {"VAR( --gap )", "4px"},
      {"calc(var(--gap) * 2)", "calc(4px * 2)"},
      {"var(--pair)", "4px 4px"},
      // Names are case-sensitive.
      {"var(--Case)", "upper"},
      {"var(--case)", kInvalidSubstitution},
      // A fallback, its own references, and an empty one.
      {"var(--missing, 2px)", "2px"},
      {"var(--missing, var(--gap))", "4px"},
      {"var(--missing, var(--also-missing, red))", "red"},
      {"var(--missing,)", ""},
      {"var(--missing, a, b)", "a, b"},
      {"var(--missing, fn(1, 2))", "fn(1, 2)"},
      {"var(--empty)x", "x"},
      // Nothing to find and no fallback; a value that is itself invalid.
      {"var(--missing)", kInvalidSubstitution},
      {"var(--bad)", kInvalidSubstitution},
      {"var(--bad, 1px)", "1px"},
      // Not references: no custom property name first, inside a string, part of a name.
      {"var(main)", kInvalidSubstitution},
      {"var()", kInvalidSubstitution},
      {"var(--)", kInvalidSubstitution},
      {"content: \"var(--gap)\"", "content: \"var(--gap)\""},
      {"'it\\'s var(--gap)'", "'it\\'s var(--gap)'"},
      {"myvar(--gap)", "myvar(--gap)"},
      {"url(a.png) var(--gap)", "url(a.png) 4px"},
      // An unclosed reference is closed by the end of the value.
      {"var(--gap", "4px"},
      {"no references", "no references"},
  };
  for (const auto& test_case : cases) {
    CustomPropertyTable properties(defined);
    std::optional<std::string> result = properties.Substitute(test_case.value);
    EXPECT_EQ(result.value_or(kInvalidSubstitution), test_case.substituted) << test_case.value;
  }
  EXPECT_TRUE(HasVariableReference("1px var(--a)"));
  EXPECT_FALSE(HasVariableReference("\"var(--a)\""));
  EXPECT_FALSE(HasVariableReference("invar(--a)"));
}

// Each doubling of a value is a reference the page wrote once: unbounded,
// 40 of them would ask for a terabyte.
TEST(CssVariablesTest, AValueThatGrowsPastItsBoundIsInvalid) {
  std::map<std::string, std::string> defined = {{"--v0", std::string(1024, 'x')}};
  for (int i = 1; i <= 40; ++i) {
    defined["--v" + std::to_string(i)] =
        "var(--v" + std::to_string(i - 1) + ")var(--v" + std::to_string(i - 1) + ")";
  }
  CustomPropertyTable properties(defined);
  std::optional<std::string> eight = properties.Substitute("var(--v8)");
  ASSERT_TRUE(eight);
  EXPECT_EQ(eight->size(), 256u * 1024);
  EXPECT_EQ(properties.Substitute("var(--v9)"), std::nullopt);
  CustomPropertyTable again(defined);
  EXPECT_EQ(again.Substitute("var(--v40)"), std::nullopt);
}

TEST(CssVariablesTest, NestingAndTheNumberOfReferencesAreBounded) {
  // A chain of custom properties each naming the next, and fallbacks
  // inside fallbacks: past the nesting bound, invalid (never a deep stack).
  std::map<std::string, std::string> chain = {{"--c0", "end"}};
  for (int i = 1; i <= 1000; ++i) {
    chain["--c" + std::to_string(i)] = "var(--c" + std::to_string(i - 1) + ")";
  }
  CustomPropertyTable short_chain(chain);
  EXPECT_EQ(short_chain.Substitute("var(--c60)"), "end");
  CustomPropertyTable long_chain(chain);
  EXPECT_EQ(long_chain.Substitute("var(--c1000)"), std::nullopt);
  std::string nested = "red";
  for (int i = 0; i < 200; ++i) {
    nested = "var(--m, " + nested + ")";
  }
  CustomPropertyTable no_values(std::map<std::string, std::string>{});
  EXPECT_EQ(no_values.Substitute(nested), std::nullopt);
  // Many references side by side spend the budget.
  std::string many;
  for (size_t i = 0; i <= kMaxSubstitutions; ++i) {
    many += "var(--e)";
  }
  CustomPropertyTable empty(std::map<std::string, std::string>{{"--e", ""}});
  EXPECT_EQ(empty.Substitute(many), std::nullopt);
  CustomPropertyTable fits(std::map<std::string, std::string>{{"--e", "."}});
  EXPECT_EQ(fits.Substitute(many.substr(8)), std::string(kMaxSubstitutions, '.'));
  EXPECT_EQ(fits.budget().depth, 0u);
}

}  // namespace
}  // namespace dom
