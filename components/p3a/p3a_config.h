// Where and how often usage statistics are sent. Production values come from
// the services domain of the environment in force; switches whose names
// begin with "p3a-" (and "p2a-") override single values for tests and
// staging runs.
#ifndef COMPONENTS_P3A_P3A_CONFIG_H_
#define COMPONENTS_P3A_P3A_CONFIG_H_

#include <cstdint>
#include <optional>

#include "base/time/time.h"
#include "url/gurl.h"

namespace base {
class CommandLine;
}

namespace p3a {

inline constexpr char kUploadIntervalSwitch[] = "p3a-upload-interval";
inline constexpr char kDoNotRandomizeUploadIntervalSwitch[] =
    "p3a-do-not-randomize-upload-interval";
inline constexpr char kP3AJsonUploadUrlSwitch[] = "p3a-json-upload-url";
inline constexpr char kP3ACreativeUploadUrlSwitch[] = "p3a-creative-upload-url";
inline constexpr char kP2AJsonUploadUrlSwitch[] = "p2a-json-upload-url";
inline constexpr char kStarRandomnessHostSwitch[] = "p3a-star-randomness-host";
inline constexpr char kDisableStarAttestationSwitch[] =
    "p3a-disable-star-attestation";
inline constexpr char kFakeStarEpochSwitch[] = "p3a-fake-star-epoch";

struct P3AConfig {
  // The production configuration for the process's command line's
  // environment (see GetServicesDomain).
  P3AConfig();
  explicit P3AConfig(const base::CommandLine& command_line);
  P3AConfig(const P3AConfig&);
  P3AConfig& operator=(const P3AConfig&);
  ~P3AConfig();

  // The process's command line applied over the production values. A switch
  // whose value is not a usable URL or number is logged and ignored.
  static P3AConfig LoadFromCommandLine();
  static P3AConfig LoadFromCommandLine(const base::CommandLine& command_line);

  // Mean time between two uploads; randomised around it unless told not to.
  base::TimeDelta average_upload_interval = base::Seconds(60);
  bool randomize_upload_interval = true;

  GURL p3a_json_upload_url;
  GURL p3a_creative_upload_url;
  GURL p2a_json_upload_url;
  GURL star_randomness_host;

  bool disable_star_attestation = false;
  // A fixed randomness epoch for test servers.
  std::optional<uint8_t> fake_star_epoch;

 private:
  explicit P3AConfig(const base::CommandLine* command_line);
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_P3A_CONFIG_H_
