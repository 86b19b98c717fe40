/*
 * Turns one histogram value into the report that is uploaded, either as a JSON dictionary or as a
 * single string of named layers. ReportMeta::Fill first collects what reports share, such as
 * version, dates and country, and both builders then read it without changing it. The upload type,
 * derived from the histogram's name prefix, decides which fields a report carries; creative
 * reports get a much shorter set. Dates are reduced to years, months and weeks, and the time
 * zone's country is masked, before anything goes into a report.
 */
#include "components/p3a/p3a_message.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/l10n/common/locale_util.h"
#include "components/p3a/metric_names.h"
#include "components/p3a/report_dates.h"
#include "components/prefs/pref_service.h"

#ifndef TALVEX_VERSION
#error "TALVEX_VERSION is set by the build"
#endif

namespace p3a {
namespace {

constexpr char kPlatform[] = "osx-kv";

BASE_FEATURE(kFetchResourcesByCountryCode, "FetchResourcesByCountryCode",
             base::FEATURE_ENABLED_BY_DEFAULT);

constexpr std::array<std::string_view, 19> kCountryAllowList = {
    "US", "FR", "PH", "GB", "IN", "DE", "BR", "CA", "IT", "ES",
    "NL", "MX", "AU", "RU", "JP", "PL", "ID", "KR", "AR"};

// The product version without the platform's major number.
std::string_view ProductVersion() {
  constexpr std::string_view full = TALVEX_VERSION;
  const size_t dot = full.find('.');
  return dot == std::string_view::npos ? full : full.substr(dot + 1);
}

// Uses the local calendar, not UTC: in Berlin, 23:30 UTC on 31 December already belongs to the
// next year.
int LocalYear(base::Time time) {
  base::Time::Exploded exploded;
  time.LocalExplode(&exploded);
  return exploded.year;
}

int LocalMonth(base::Time time) {
  base::Time::Exploded exploded;
  time.LocalExplode(&exploded);
  return exploded.month;
}

}  // namespace

// Any name with neither prefix falls through to the general type, so a new prefix needs its own
// test above the last return.
std::string_view UploadTypeForMetric(std::string_view histogram_name) {
  if (histogram_name.starts_with(kP2AMetricPrefix)) {
    return kP2AUploadType;
  }
  if (histogram_name.starts_with(kCreativeMetricPrefix)) {
    return kP3ACreativeUploadType;
  }
  return kP3AUploadType;
}

// Keeps the first two parts, so 2.0.5 becomes 2.0; a version of one or two parts is returned
// unchanged.
std::string ShortenVersion(std::string_view version) {
  std::vector<std::string> parts =
      base::SplitString(version, ".", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  if (parts.size() > 2) {
    return parts[0] + "." + parts[1];
  }
  return std::string(version);
}

std::string MaskCountryCode(std::string_view upper_case_code) {
  // binary_search needs sorted input and the allow list is not in order, so a sorted copy is built
  // once, on the first call. The views stay valid because they point at string literals.
  static const std::vector<std::string_view> allowed = [] {
    std::vector<std::string_view> sorted(kCountryAllowList.begin(), kCountryAllowList.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  // The comparison is case-sensitive: DE passes, but de would become other. Fill upper-cases the
  // code first.
  if (std::binary_search(allowed.begin(), allowed.end(), upper_case_code)) {
    return std::string(upper_case_code);
  }
  return "other";
}

std::string CountryCodeForCurrentTimezone() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (!zone) {
    return "";
  }
  icu::UnicodeString id;
  zone->getID(id);
  char region[8] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = icu::TimeZone::getRegion(id, region, sizeof(region), status);
  // ICU also knows regions that are not countries, such as the three-digit 001 for the world; the
  // length check rejects them.
  if (U_FAILURE(status) || length != 2) {
    return "";
  }
  return std::string(region, 2);
}

void ReportMeta::Fill(const PrefService& local_state, std::string channel_text,
                      std::string_view week_of_installation) {
  // 1.-3.
  platform = kPlatform;
  channel = std::move(channel_text);
  version = ShortenVersion(ProductVersion());
  // 4.-5.
  install_date = week_of_installation.empty() ? base::Time::Now()
                                              : DateFromYmd(week_of_installation);
  woi = IsoWeekOfYear(install_date);
  // 6.
  country_code = base::ToUpperASCII(CountryCodeForCurrentTimezone());
  // 7.
  locale_country_code.clear();
  // The preference is looked up first because a local state need not have it registered; the
  // locale code then stays empty. Unlike country_code, this code is not masked.
  if (local_state.FindPreference(zelko_l10n::kCountryCodePref)) {
    locale_country_code = base::FeatureList::IsEnabled(kFetchResourcesByCountryCode)
                              ? local_state.GetString(zelko_l10n::kCountryCodePref)
                              : zelko_l10n::GetDefaultCountryCode();
  }
  // 8.
  country_code = MaskCountryCode(country_code);
  // 9.-10.
  survey_date = base::Time::Now();
  VLOG(2) << "Message meta: " << platform << " " << channel << " " << version << " " << woi
          << " " << country_code << " " << locale_country_code;
}

base::Value::Dict BuildJsonReport(std::string_view histogram_name, uint64_t value,
                                  MetricCadence cadence, const ReportMeta& meta,
                                  std::string_view upload_type) {
  base::Value::Dict report;
  report.Set("platform", meta.platform);
  report.Set("channel", meta.channel);
  report.Set("metric_name", std::string(histogram_name));
  // A dictionary integer is a signed 32-bit int, so only the low 32 bits survive: 4294967295 is
  // reported as -1 and 4294967296 as 0.
  report.Set("metric_value", static_cast<int>(static_cast<int32_t>(value & 0xffffffffu)));
  if (upload_type == kP3ACreativeUploadType) {
    return report;
  }
  const base::Time survey_monday = MostRecentMonday(meta.survey_date);
  const bool slow = cadence == MetricCadence::kSlow;
  // The year has to match the period reported beside it. For a survey on Friday 1 January 2027 the
  // Monday is 28 December 2026, so a weekly or daily report says yos 2026 with wos 53, while a
  // slow one says yos 2027 with mos 1.
  report.Set("yos", LocalYear(slow ? meta.survey_date : survey_monday));
  report.Set("yoi", LocalYear(MostRecentMonday(meta.install_date)));
  report.Set("country_code", meta.country_code);
  report.Set("version", meta.version);
  report.Set("woi", meta.woi);
  if (slow) {
    report.Set("mos", LocalMonth(meta.survey_date));
  } else {
    report.Set("wos", IsoWeekOfYear(survey_monday));
  }
  report.Set("cadence", std::string(MetricCadenceName(cadence)));
  return report;
}

std::string BuildConstellationLayers(std::string_view histogram_name, uint64_t value,
                                     const ReportMeta& meta, std::string_view upload_type) {
  // A vector keeps the layers in the order they are added, whereas a dictionary would sort them by
  // key; moving a line here changes the resulting text.
  std::vector<std::pair<std::string_view, std::string>> layers;
  layers.emplace_back("metric_name", std::string(histogram_name));
  // Written as decimal text, so the full 64-bit value is kept, unlike in the JSON report.
  layers.emplace_back("metric_value", base::NumberToString(value));
  if (upload_type == kP3ACreativeUploadType) {
    layers.emplace_back("channel", meta.channel);
    layers.emplace_back("platform", meta.platform);
    layers.emplace_back("country_code", meta.locale_country_code);
  } else {
    layers.emplace_back("version", meta.version);
    // The year of the install date itself, where the JSON report takes the year of that week's
    // Monday.
    layers.emplace_back("yoi", base::NumberToString(LocalYear(meta.install_date)));
    layers.emplace_back("channel", meta.channel);
    layers.emplace_back("platform", meta.platform);
    layers.emplace_back("country_code", meta.country_code);
    layers.emplace_back("woi", base::NumberToString(meta.woi));
  }
  std::string text;
  for (const auto& [name, layer_value] : layers) {
    // The separator goes before every layer but the first, giving
    // metric_name|Zelko.Core.WeeklyUsage;metric_value|3 and so on, with none at the end.
    if (!text.empty()) {
      text += ';';
    }
    text += name;
    text += '|';
    text += layer_value;
  }
  return text;
}

}  // namespace p3a
