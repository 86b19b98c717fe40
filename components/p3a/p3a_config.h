// Where and how often usage statistics are sent, and the test overrides in
// force. Built once at browser start from the built-in endpoints (on the
// services domain of the environment in force) and the command line's
// "p3a-" and "p2a-" switches; immutable and copied into the service.
#ifndef COMPONENTS_P3A_P3A_CONFIG_H_
#define COMPONENTS_P3A_P3A_CONFIG_H_

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/time/time.h"
#include "components/p3a/metric_cadence.h"
#include "url/gurl.h"

namespace base {
class CommandLine;
}

namespace p3a {

inline constexpr char kUploadIntervalSwitch[] = "p3a-upload-interval-seconds";
inline constexpr char kDoNotRandomizeUploadIntervalSwitch[] =
    "p3a-do-not-randomize-upload-interval";
inline constexpr char kSlowRotationIntervalSwitch[] = "p3a-slow-rotation-interval-seconds";
inline constexpr char kTypicalRotationIntervalSwitch[] = "p3a-rotation-interval-seconds";
inline constexpr char kExpressRotationIntervalSwitch[] =
    "p3a-express-rotation-interval-seconds";
inline constexpr char kFakeSlowStarEpochSwitch[] = "p3a-fake-slow-star-epoch";
inline constexpr char kFakeTypicalStarEpochSwitch[] = "p3a-fake-typical-star-epoch";
inline constexpr char kFakeExpressStarEpochSwitch[] = "p3a-fake-express-star-epoch";
inline constexpr char kP3AJsonUploadUrlSwitch[] = "p3a-json-upload-url";
inline constexpr char kP3ACreativeUploadUrlSwitch[] = "p3a-creative-upload-url";
inline constexpr char kP2AJsonUploadUrlSwitch[] = "p2a-json-upload-url";
inline constexpr char kP3AConstellationUploadHostSwitch[] = "p3a-constellation-upload-host";
inline constexpr char kStarRandomnessHostSwitch[] = "p3a-star-randomness-host";
inline constexpr char kDisableStarAttestationSwitch[] = "p3a-disable-star-attestation";
inline constexpr char kIgnoreServerErrorsSwitch[] = "p3a-ignore-server-errors";

struct P3AConfig {
  // Reads the current process's command line (none set up: no switches).
  P3AConfig();
  explicit P3AConfig(const base::CommandLine& command_line);
  P3AConfig(const P3AConfig&);
  P3AConfig& operator=(const P3AConfig&);
  ~P3AConfig();

  static P3AConfig LoadFromCommandLine() { return P3AConfig(); }

  // Mean delay between two uploads when randomised, the fixed delay
  // otherwise.
  base::TimeDelta average_upload_interval_ = base::Seconds(60);
  bool randomize_upload_interval_ = true;
  // Per cadence; a non-zero span replaces the calendar's rotation period.
  std::map<MetricCadence, base::TimeDelta> rotation_interval_overrides_;
  // Per cadence; a present epoch is used as the randomness server's.
  std::map<MetricCadence, std::optional<uint8_t>> forced_star_epochs_;

  GURL p3a_json_upload_url_;
  GURL p3a_creative_upload_url_;
  GURL p2a_json_upload_url_;
  // Base URLs without a trailing slash, taken verbatim from their switches.
  std::string p3a_constellation_upload_host_;
  std::string star_randomness_host_;

  bool disable_star_attestation = false;
  bool ignore_server_errors_ = false;
  // The enclave root attestation accepts in place of the vendor's; set only
  // by tests (no switch reaches it).
  std::optional<std::array<uint8_t, 32>> attestation_root_for_testing_;

 private:
  void Load(const base::CommandLine* command_line);
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_P3A_CONFIG_H_
