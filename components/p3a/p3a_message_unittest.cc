/*
 * Checks how a report is built from a metric name, an answer and a ReportMeta: the upload type,
 * the JSON text, the layer text and the filling of the meta itself. The builder tests use a meta
 * set by hand in MakeMeta, so their texts do not depend on preferences or the host. The Fill test
 * goes through a preference service and a scoped time zone instead.
 */
#include "components/p3a/p3a_message.h"

#include <string>

#include "base/json/json_writer.h"
#include "base/test/scoped_time_zone.h"
#include "components/l10n/common/locale_util.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

using base::test::LocalTime;

// The two country fields differ, US and BR, so an expected text shows which one a builder took.
ReportMeta MakeMeta(base::Time install, base::Time survey) {
  ReportMeta meta;
  meta.platform = "osx-kv";
  meta.version = "2.0";
  meta.channel = "release";
  meta.install_date = install;
  meta.survey_date = survey;
  meta.woi = 1;
  meta.country_code = "US";
  meta.locale_country_code = "BR";
  return meta;
}

// Dictionary keys are written in sorted order, so the expected texts list them alphabetically. A
// failed write gives an empty string, which matches no case.
std::string Json(const base::Value::Dict& dict) {
  return base::WriteJson(dict).value_or("");
}

class P3AMessageTest : public testing::Test {
 protected:
  base::test::ScopedTimeZone zone_{"America/New_York"};
};

// The match is a case-sensitive prefix, and the P2A prefix has no closing dot:
// Zelko.P2AnythingElse counts as p2a, a lower-case zelko.P2A does not.
TEST_F(P3AMessageTest, UploadTypeFollowsTheNamePrefix) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"Zelko.P2A.TotalAdImpressions", "p2a"},
      {"Zelko.P2AnythingElse", "p2a"},
      {"zelko.P2A.TotalAdImpressions", "p3a"},
      {"creativeInstanceId.1234.views", "p3a_creative"},
      {"CreativeInstanceId.1234.views", "p3a"},
      {"Zelko.Core.WeeklyUsage", "p3a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type, UploadTypeForMetric(c.name)) << c.name;
  }
}

TEST_F(P3AMessageTest, JsonReportsHaveTheFieldsOfTheirCadenceAndType) {
  // Installed Friday 3 January 2025 (its Monday is 30 December 2024);
  // surveyed Tuesday 31 December 2024 (Monday 30 December, ISO week 1).
  const ReportMeta meta = MakeMeta(LocalTime(2025, 1, 3), LocalTime(2024, 12, 31, 10));
  // The year of installation follows the Monday of its week, hence yoi 2024 for a date in January
  // 2025. The value is cut to its low 32 bits, so 2^32 + 1 is reported as 1. The slow cadence
  // carries mos in place of wos, and the creative type leaves out the cadence, the country and
  // every week and year field.
  struct Case {
    MetricCadence cadence;
    const char* upload_type;
    uint64_t value;
    const char* json;
  } cases[] = {
      {MetricCadence::kTypical, "p3a", 3,
       R"({"cadence":"typical","channel":"release","country_code":"US",)"
       R"("metric_name":"Zelko.Test","metric_value":3,"platform":"osx-kv","version":"2.0",)"
       R"("woi":1,"wos":1,"yoi":2024,"yos":2024})"},
      {MetricCadence::kExpress, "p2a", (uint64_t{1} << 32) + 1,
       R"({"cadence":"express","channel":"release","country_code":"US",)"
       R"("metric_name":"Zelko.Test","metric_value":1,"platform":"osx-kv","version":"2.0",)"
       R"("woi":1,"wos":1,"yoi":2024,"yos":2024})"},
      {MetricCadence::kSlow, "p3a", 0,
       R"({"cadence":"slow","channel":"release","country_code":"US",)"
       R"("metric_name":"Zelko.Test","metric_value":0,"mos":12,"platform":"osx-kv",)"
       R"("version":"2.0","woi":1,"yoi":2024,"yos":2024})"},
      {MetricCadence::kTypical, "p3a_creative", 5,
       R"({"channel":"release","metric_name":"Zelko.Test","metric_value":5,)"
       R"("platform":"osx-kv"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(c.json, Json(BuildJsonReport("Zelko.Test", c.value, c.cadence, meta,
                                           c.upload_type)));
  }
}

// Unlike the JSON report, the layers carry the full 64-bit value, and the same installation date
// gives yoi 2025. A creative report takes locale_country_code (BR), not country_code (US).
TEST_F(P3AMessageTest, ConstellationLayersListTheAttributesInOrder) {
  const ReportMeta meta = MakeMeta(LocalTime(2025, 1, 3), LocalTime(2024, 12, 31, 10));
  EXPECT_EQ(
      "metric_name|Zelko.Test;metric_value|4294967297;version|2.0;yoi|2025;"
      "channel|release;platform|osx-kv;country_code|US;woi|1",
      BuildConstellationLayers("Zelko.Test", (uint64_t{1} << 32) + 1, meta, "p3a"));
  EXPECT_EQ(
      "metric_name|creativeInstanceId.1.views;metric_value|2;channel|release;"
      "platform|osx-kv;country_code|BR",
      BuildConstellationLayers("creativeInstanceId.1.views", 2, meta, "p3a_creative"));
  // An empty locale country keeps its layer, with nothing after the bar.
  ReportMeta no_locale = meta;
  no_locale.locale_country_code.clear();
  EXPECT_EQ("metric_name|c;metric_value|0;channel|release;platform|osx-kv;country_code|",
            BuildConstellationLayers("c", 0, no_locale, "p3a_creative"));
}

TEST_F(P3AMessageTest, FillReadsTheInstallationAndMasksTheTimeZoneCountry) {
  struct Case {
    const char* zone;
    const char* country;
  } cases[] = {
      {"America/New_York", "US"},
      {"Europe/Zurich", "other"},
      {"Europe/Paris", "FR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Replaces the fixture's zone for this pass, so Fill and the expected LocalTime below work in
    // the same zone.
    base::test::ScopedTimeZone zone(c.zone);
    TestingPrefServiceSimple local_state;
    zelko_l10n::RegisterCountryCodePref(local_state.registry());
    local_state.SetString(zelko_l10n::kCountryCodePref, "CH");
    ReportMeta meta;
    meta.Fill(local_state, "nightly", "2024-03-04");
    EXPECT_EQ("osx-kv", meta.platform);
    EXPECT_EQ("nightly", meta.channel);
    EXPECT_EQ("2.0", meta.version);
    EXPECT_EQ(LocalTime(2024, 3, 4), meta.install_date);
    // 1 January 2024 is a Monday, so ISO week 10 starts 63 days later, on 4 March.
    EXPECT_EQ(10, meta.woi);
    EXPECT_EQ(c.country, meta.country_code);
    EXPECT_EQ("CH", meta.locale_country_code);  // Never masked.
  }
  // Without the preference the locale country stays empty; an empty
  // installation week is now.
  TestingPrefServiceSimple bare;
  ReportMeta meta;
  // Taken before the call, so the lower bound holds however long Fill takes.
  const base::Time before = base::Time::Now();
  meta.Fill(bare, "release", "");
  EXPECT_EQ("", meta.locale_country_code);
  EXPECT_GE(meta.install_date, before);
}

// Blanks around the parts are trimmed, and a version of one or two parts keeps them all.
TEST_F(P3AMessageTest, VersionsAreCutToTwoParts) {
  EXPECT_EQ("2.0", ShortenVersion("2.0.37"));
  EXPECT_EQ("2.0", ShortenVersion(" 2 . 0 .37"));
  EXPECT_EQ("2.0", ShortenVersion("2.0"));
  EXPECT_EQ("7", ShortenVersion("7"));
}

}  // namespace
}  // namespace p3a
