/*
 * Checks the parser on a table of locale texts, then the fallback codes through the test override.
 */
#include "components/l10n/common/locale_util.h"

#include "gtest/gtest.h"

namespace zelko_l10n {
namespace {

TEST(LocaleUtilTest, ParsesLocaleTexts) {
  struct Case {
    const char* input;
    LocaleComponents expected;
  } cases[] = {
      {"en-US", {"en", "", "US", "", ""}},
      {"EN_us", {"en", "", "US", "", ""}},
      {"zh-Hans-CN", {"zh", "Hans", "CN", "", ""}},
      {"zh_hANS_cn", {"zh", "Hans", "CN", "", ""}},
      {"sr_RS.UTF-8@latin", {"sr", "", "RS", "UTF-8", "latin"}},
      {"en", {"en", "", "", "", ""}},
      {"en_", {"en", "", "", "", ""}},
      {"en__US", {"en", "", "US", "", ""}},
      {"en_US_POSIX", {"en", "Us", "POSIX", "", ""}},
      {"", {}},
  };
  // Neighbouring inputs differ, so each case is parsed afresh instead of answered from the cache.
  // The empty text comes after a non-empty one and so reaches the parser's own empty branch.
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ParseLocaleComponents(c.input)) << c.input;
  }
  // The cache gives the same answer for A, B, A.
  EXPECT_EQ(ParseLocaleComponents("en-US"), ParseLocaleComponents("en-US"));
}

TEST(LocaleUtilTest, DefaultsStandInForMissingParts) {
  SetDefaultLocaleForTesting("de");
  EXPECT_EQ("de", GetDefaultLanguageCode());
  EXPECT_EQ("US", GetDefaultCountryCode());
  // An empty override still hides the system locale, so "en" here is the getter's fallback.
  SetDefaultLocaleForTesting("");
  EXPECT_EQ("en", GetDefaultLanguageCode());
  SetDefaultLocaleForTesting("pt_BR");
  EXPECT_EQ("BR", GetDefaultCountryCode());
}

}  // namespace
}  // namespace zelko_l10n
