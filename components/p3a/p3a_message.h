// The two forms in which a statistics answer leaves the browser: a JSON
// report (one small object per answer) and the layer text of a
// threshold-aggregation measurement. Both carry the installation's report
// meta.
#ifndef COMPONENTS_P3A_P3A_MESSAGE_H_
#define COMPONENTS_P3A_P3A_MESSAGE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/time/time.h"
#include "base/values.h"
#include "components/p3a/metric_cadence.h"

class PrefService;

namespace p3a {

inline constexpr char kP3AUploadType[] = "p3a";
inline constexpr char kP2AUploadType[] = "p2a";
inline constexpr char kP3ACreativeUploadType[] = "p3a_creative";

// "p2a" for names beginning "Zelko.P2A", "p3a_creative" for names beginning
// "creativeInstanceId.", "p3a" otherwise.
std::string_view UploadTypeForMetric(std::string_view histogram_name);

// The installation description carried by every report.
struct ReportMeta {
  // Fills every field; `week_of_installation` is a "YYYY-MM-DD" text or
  // empty. `local_state` may lack "zelko.country_code".
  void Fill(const PrefService& local_state, std::string channel_text,
            std::string_view week_of_installation);

  std::string platform;
  std::string version;
  std::string channel;
  base::Time install_date;
  base::Time survey_date;
  int32_t woi = 0;
  // Upper case; "other" when not on the allow-list.
  std::string country_code;
  // Never masked; empty when "zelko.country_code" is not registered.
  std::string locale_country_code;
};

// "2.0" for "2.0.37": a version of more than two dotted parts is cut to the
// first two.
std::string ShortenVersion(std::string_view version);
// The country code an allow-listed time zone reports, else "other".
std::string MaskCountryCode(std::string_view upper_case_code);

base::Value::Dict BuildJsonReport(std::string_view histogram_name, uint64_t value,
                                  MetricCadence cadence, const ReportMeta& meta,
                                  std::string_view upload_type);

std::string BuildConstellationLayers(std::string_view histogram_name, uint64_t value,
                                     const ReportMeta& meta, std::string_view upload_type);

// The two-letter region of the host's time zone, upper case; empty when the
// zone names none.
std::string CountryCodeForCurrentTimezone();

}  // namespace p3a

#endif  // COMPONENTS_P3A_P3A_MESSAGE_H_
