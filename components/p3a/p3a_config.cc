/*
 * Builds the statistics configuration in two layers: built-in values first, then whatever the
 * command line overrides. Both constructors end in Load, which derives the endpoints from the
 * services domain, gives each cadence a neutral entry and only then applies the switches. Unusable
 * numbers and URLs are passed over in silence, leaving the earlier value in place. The resulting
 * values go to the verbose log last.
 */
#include "components/p3a/p3a_config.h"

#include <string>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "zelko_domains/service_domains.h"

namespace p3a {
namespace {

// Host prefixes of the statistics endpoints on the services domain.
constexpr char kJsonHostPrefix[] = "p3a-json";
constexpr char kCreativeHostPrefix[] = "p3a-creative";
constexpr char kP2AHostPrefix[] = "p2a-json";
// This host and the next are kept as strings without a trailing slash; the three above become
// GURLs ending in "/".
constexpr char kCollectorHostPrefix[] = "p3a-collector";
constexpr char kRandomnessHostPrefix[] = "star-randomness";

// A null `command_line` is the process's.
std::string BaseUrl(const char* prefix, const base::CommandLine* command_line) {
  std::string url = "https://" + zelko_domains::GetServicesDomain(prefix, command_line);
  // Only a broken services-domain table can make this fail.
  GURL check(url);
  // Stops the process instead of running with an unusable endpoint. The built-in URL is built and
  // checked even when a switch is about to replace it.
  CHECK(check.is_valid() && check.SchemeIsHTTPOrHTTPS()) << url;
  return url;
}

GURL RootUrl(const char* prefix, const base::CommandLine* command_line) {
  return GURL(BaseUrl(prefix, command_line) + "/");
}

// Leaves `*value` alone unless the switch holds a whole number above zero: "90" sets 90 seconds,
// while "0", "-5" and "1m" change nothing.
void ApplySecondsSwitch(const base::CommandLine& command_line, const char* name,
                        base::TimeDelta* value) {
  if (!command_line.HasSwitch(name)) {
    return;
  }
  int64_t seconds = 0;
  if (base::StringToInt64(command_line.GetSwitchValueASCII(name), &seconds) && seconds > 0) {
    *value = base::Seconds(seconds);
  }
}

// None means that no epoch is forced, which differs from "0", a real epoch. Text that is empty,
// negative or not a number counts as no switch.
std::optional<uint8_t> EpochSwitch(const base::CommandLine& command_line, const char* name) {
  if (!command_line.HasSwitch(name)) {
    return std::nullopt;
  }
  const std::string text = command_line.GetSwitchValueASCII(name);
  unsigned epoch = 0;
  if (text.empty() || text[0] == '-' || !base::StringToUint(text, &epoch)) {
    return std::nullopt;
  }
  // Epochs are 8 bits wide, so larger numbers wrap: 300 becomes 300 - 256 = 44.
  return static_cast<uint8_t>(epoch & 0xff);
}

// An invalid URL keeps the built-in one.
void ApplyUrlSwitch(const base::CommandLine& command_line, const char* name, GURL* url) {
  if (!command_line.HasSwitch(name)) {
    return;
  }
  GURL value(command_line.GetSwitchValueASCII(name));
  if (value.is_valid()) {
    *url = value;
  }
}

// With no default label, the compiler can warn when a new cadence is not handled. The typical
// cadence's switch is the one without a cadence in its text, "p3a-rotation-interval-seconds".
const char* RotationSwitch(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return kSlowRotationIntervalSwitch;
    case MetricCadence::kTypical:
      return kTypicalRotationIntervalSwitch;
    case MetricCadence::kExpress:
      return kExpressRotationIntervalSwitch;
  }
  return "";
}

const char* EpochSwitchName(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return kFakeSlowStarEpochSwitch;
    case MetricCadence::kTypical:
      return kFakeTypicalStarEpochSwitch;
    case MetricCadence::kExpress:
      return kFakeExpressStarEpochSwitch;
  }
  return "";
}

}  // namespace

P3AConfig::P3AConfig() {
  // The process's command line is asked for only once it has been set up; otherwise Load gets null
  // and skips all switches.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    Load(base::CommandLine::ForCurrentProcess());
  } else {
    Load(nullptr);
  }
}

P3AConfig::P3AConfig(const base::CommandLine& command_line) {
  Load(&command_line);
}

P3AConfig::P3AConfig(const P3AConfig&) = default;
P3AConfig& P3AConfig::operator=(const P3AConfig&) = default;
P3AConfig::~P3AConfig() = default;

// Relies on the member initialisers for the interval and the flags, so it sets those only when a
// switch asks for a change.
void P3AConfig::Load(const base::CommandLine* command_line) {
  // 1.-2.
  p3a_json_upload_url_ = RootUrl(kJsonHostPrefix, command_line);
  p3a_creative_upload_url_ = RootUrl(kCreativeHostPrefix, command_line);
  p2a_json_upload_url_ = RootUrl(kP2AHostPrefix, command_line);
  p3a_constellation_upload_host_ = BaseUrl(kCollectorHostPrefix, command_line);
  star_randomness_host_ = BaseUrl(kRandomnessHostPrefix, command_line);
  // 3.
  for (MetricCadence cadence : kAllMetricCadences) {
    // Gives each cadence an entry in both maps, so a lookup finds one even without switches. A
    // zero span stands for "no override", which is why ApplySecondsSwitch must not let a zero
    // through.
    forced_star_epochs_[cadence] = std::nullopt;
    rotation_interval_overrides_.emplace(cadence, base::TimeDelta());
  }
  if (command_line) {
    const base::CommandLine& switches = *command_line;
    // 4.-5.
    ApplySecondsSwitch(switches, kUploadIntervalSwitch, &average_upload_interval_);
    // Presence alone counts: the switch turns randomising off whatever value is attached to it.
    if (switches.HasSwitch(kDoNotRandomizeUploadIntervalSwitch)) {
      randomize_upload_interval_ = false;
    }
    // 6.-7.
    for (MetricCadence cadence : kAllMetricCadences) {
      ApplySecondsSwitch(switches, RotationSwitch(cadence),
                         &rotation_interval_overrides_[cadence]);
      // Assigned with or without the switch, as a missing or unusable one yields the same empty
      // value set above.
      forced_star_epochs_[cadence] = EpochSwitch(switches, EpochSwitchName(cadence));
    }
    // 8.
    ApplyUrlSwitch(switches, kP3AJsonUploadUrlSwitch, &p3a_json_upload_url_);
    ApplyUrlSwitch(switches, kP3ACreativeUploadUrlSwitch, &p3a_creative_upload_url_);
    ApplyUrlSwitch(switches, kP2AJsonUploadUrlSwitch, &p2a_json_upload_url_);
    // 9. Verbatim: the loaders refuse what is not http(s).
    if (switches.HasSwitch(kP3AConstellationUploadHostSwitch)) {
      // Even an empty value replaces the built-in host, since only the presence of the switch is
      // tested.
      p3a_constellation_upload_host_ =
          switches.GetSwitchValueASCII(kP3AConstellationUploadHostSwitch);
    }
    if (switches.HasSwitch(kStarRandomnessHostSwitch)) {
      star_randomness_host_ = switches.GetSwitchValueASCII(kStarRandomnessHostSwitch);
    }
    // 10.
    if (switches.HasSwitch(kDisableStarAttestationSwitch)) {
      // This flag and the next start out false and can only be turned on here; no switch value
      // turns them off.
      disable_star_attestation = true;
    }
    if (switches.HasSwitch(kIgnoreServerErrorsSwitch)) {
      ignore_server_errors_ = true;
    }
  }
  // 11.
  VLOG(2) << "P3AConfig parameters are:"
          << ", average_upload_interval_ = " << average_upload_interval_.InSeconds() << " s"
          << ", randomize_upload_interval_ = " << randomize_upload_interval_
          << ", p3a_json_upload_url_ = " << p3a_json_upload_url_.spec()
          << ", p2a_json_upload_url_ = " << p2a_json_upload_url_.spec()
          << ", p3a_creative_upload_url_ = " << p3a_creative_upload_url_.spec()
          << ", p3a_constellation_upload_host_ = " << p3a_constellation_upload_host_
          << ", star_randomness_host_ = " << star_randomness_host_
          << ", ignore_server_errors_ = " << ignore_server_errors_
          << ", disable_star_attestation = " << disable_star_attestation;
}

}  // namespace p3a
