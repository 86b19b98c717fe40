/*
 * Checks the offer rules, the switch address and the migration of old flags. The offer tests share
 * a fixture with a mock clock, so hours pass only when a test advances them, and with a preference
 * store that both the code under test and the search-engine service use. The address and migration
 * tests need no fixture: the first works on plain strings, and the second builds a fresh local
 * state for each row of its table.
 */
#include "components/zelko_search_conversion/utils.h"

#include <string>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/prefs/testing_pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "components/zelko_search_conversion/features.h"
#include "components/zelko_search_conversion/p3a.h"
#include "gtest/gtest.h"
#include "net/base/url_util.h"

namespace search_conversion {
namespace {

// Member order matters here. The mock clock is set up before the other members, and prefs_ is
// declared before service_ because the service is given its address; destruction runs in reverse,
// so the service goes first. Features start at their defaults, which leaves the banner off until a
// test calls EnableBanner.
class SearchConversionTest : public testing::Test {
 protected:
  SearchConversionTest() {
    RegisterSearchConversionProfilePrefs(prefs_.registry());
    // The service's own preference has to be registered before Load, which looks for a stored
    // default engine.
    prefs_.registry()->RegisterDictionaryPref(TemplateURLService::kDefaultSearchProviderDataPref);
    service_.Load();
  }

  // A ScopedFeatureList can be initialized once, so a test calls this at most once and makes its
  // feature-off checks beforehand.
  void EnableBanner(const std::string& type) {
    features_.InitAndEnableFeatureWithParameters(features::kOmniboxBanner,
                                                 {{features::kBannerTypeParamName, type}});
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedFeatureList features_;
  TestingPrefServiceSimple prefs_;
  TemplateURLService service_{&prefs_};
};

// Walks the clock up to the boundary: 0 hours, 71 hours, one microsecond short of 72, then exactly
// 72.
TEST_F(SearchConversionTest, MaybeLaterHidesThePromotionForExactlyThreeDays) {
  EnableBanner("type_C");
  EXPECT_EQ(ConversionType::kBannerC, GetConversionType(&prefs_, &service_));
  SetMaybeLater(&prefs_);
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &service_));
  task_environment_.FastForwardBy(base::Hours(71));
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &service_));
  // 71 hours plus 1 hour less a microsecond is the last instant at which now is still below the
  // click time plus the period.
  task_environment_.FastForwardBy(base::Hours(1) - base::Microseconds(1));
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &service_));
  // From exactly 72 hours on it shows again.
  task_environment_.FastForwardBy(base::Microseconds(1));
  EXPECT_EQ(ConversionType::kBannerC, GetConversionType(&prefs_, &service_));
  // Dismissal is for good.
  SetDismissed(&prefs_);
  // 400 days is far beyond the 72-hour period, so the dismissed flag alone explains the kNone that
  // follows.
  task_environment_.FastForwardBy(base::Days(400));
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &service_));
}

// The mapping from parameter to kind is checked on its own first, then through GetConversionType
// with the feature off, on, and on with the promoted engine as default.
TEST_F(SearchConversionTest, TheBannerParameterAndTheDefaultEngineDecide) {
  struct Case {
    const char* param;
    ConversionType type;
  } cases[] = {
      {"type_B", ConversionType::kBannerB}, {"type_C", ConversionType::kBannerC},
      {"type_D", ConversionType::kBannerD}, {"type_b", ConversionType::kNone},
      {"", ConversionType::kNone},          {"type_E", ConversionType::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type, GetConversionTypeFromBannerTypeParam(c.param)) << c.param;
  }
  // The feature off: nothing, whatever the parameter would say.
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &service_));
  EnableBanner("type_D");
  EXPECT_EQ(ConversionType::kBannerD, GetConversionType(&prefs_, &service_));
  // The promoted engine (either of its ids) as the default: nothing to offer.
  service_.SetUserSelectedDefaultSearchProvider(
      service_.GetTemplateURLForPrepopulateId(kPromotedEnginePrepopulateId));
  // The feature is still on with "type_D", which gave a banner a moment ago, so this kNone comes
  // from the engine check.
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &service_));
  base::Value::Dict other_id;
  other_id.Set("url", "https://search.talvex.com/search?q={searchTerms}&tor=1");
  // The second id is 10001; with its lowest bit cleared it equals 10000 and counts as the promoted
  // engine too.
  other_id.Set("prepopulate_id", kPromotedEnginePrepopulateId + 1);
  prefs_.SetDict(TemplateURLService::kDefaultSearchProviderDataPref, std::move(other_id));
  // service_ was loaded before the dictionary was written, so a second service is loaded to pick
  // the engine up from the preference.
  TemplateURLService reloaded(&prefs_);
  reloaded.Load();
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, &reloaded));
  // No engine at all: nothing.
  EXPECT_EQ(ConversionType::kNone, GetConversionType(&prefs_, nullptr));
}

// The typed text is one query value of the switch address: it can neither
// add parameters nor cut the "action" one off.
TEST(SearchConversionPromoURLTest, TextIsEscapedAsOneQueryValue) {
  struct Case {
    const char16_t* text;
    const char* q;
  } cases[] = {
      {u"a b", "a+b"},
      {u"cats&action=none", "cats%26action%3Dnone"},
      {u"c#x", "c%23x"},
      {u"1+1", "1%2B1"},
      {u"100%", "100%25"},
      {u"\u00e9t\u00e9", "%C3%A9t%C3%A9"},
  };
  for (const Case& c : cases) {
    // Each text holds characters with a meaning of their own in a query: a raw "+" would read as a
    // space, and a raw "%" would start an escape.
    const GURL url = GetPromoURL(c.text);
    ASSERT_TRUE(url.is_valid());
    EXPECT_EQ("https", url.scheme());
    EXPECT_EQ(kPromotedSearchHost, url.host());
    EXPECT_EQ("/search", url.path());
    // The whole query is compared, so an extra parameter or a lost action would fail the test.
    EXPECT_EQ(std::string("q=") + c.q + "&action=makeDefault", url.query());
    // An unescaped "#", as in "c#x", would turn the rest of the address into a fragment.
    EXPECT_FALSE(url.has_ref());
  }
}

// The rows cover the four combinations of the button flags; the dictionary is expected to stay
// without the button keys just when both are false.
TEST(SearchConversionMigrationTest, OldFlagsMoveIntoTheActionStatuses) {
  struct Case {
    bool button_shown;
    bool button_triggered;
    bool written;
  } cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    TestingPrefServiceSimple local_state;
    p3a::RegisterSearchConversionLocalStatePrefs(local_state.registry());
    RegisterObsoleteSearchConversionLocalStatePrefs(local_state.registry());
    local_state.SetBoolean("zelko.zelko_search_conversion.button_shown", c.button_shown);
    local_state.SetBoolean("zelko.zelko_search_conversion.button_triggered", c.button_triggered);
    // Set in every row to show that a banner flag is cleared without causing a write, even in the
    // row where nothing is moved.
    local_state.SetBoolean("zelko.zelko_search_conversion.banner_shown", true);
    MigrateObsoleteSearchConversionLocalStatePrefs(&local_state);
    const base::Value::Dict& statuses = local_state.GetDict(p3a::kActionStatusesPref);
    EXPECT_EQ(c.written, statuses.contains("button.shown"));
    if (c.written) {
      // FindBool gives an empty optional for a missing key, which equals neither true nor false,
      // so a flag that was not stored fails here as well.
      EXPECT_EQ(c.button_shown, statuses.FindBool("button.shown"));
      EXPECT_EQ(c.button_triggered, statuses.FindBool("button.triggered"));
    }
    EXPECT_FALSE(statuses.contains("ntp.shown"));
    for (const char* old : {"zelko.zelko_search_conversion.button_shown",
                            "zelko.zelko_search_conversion.button_triggered",
                            "zelko.zelko_search_conversion.banner_shown"}) {
      // IsDefaultValue tells a cleared preference from one explicitly set to false, so this proves
      // the removal and not just the value.
      EXPECT_TRUE(local_state.FindPreference(old)->IsDefaultValue()) << old;
    }
  }
}

}  // namespace
}  // namespace search_conversion
