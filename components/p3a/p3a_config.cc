#include "components/p3a/p3a_config.h"

#include <string>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "zelko_domains/service_domains.h"

namespace p3a {
namespace {

// A null `command_line` is the process's.
GURL ServiceUrl(const char* prefix, const base::CommandLine* command_line,
                bool with_slash) {
  return GURL("https://" + zelko_domains::GetServicesDomain(prefix, command_line) +
              (with_slash ? "/" : ""));
}

// Only http(s) addresses are taken: anything else would send the statistics
// somewhere a URL loader cannot go, or nowhere at all.
void MaybeOverrideUrl(const base::CommandLine& command_line, const char* name,
                      GURL* url) {
  if (!command_line.HasSwitch(name)) {
    return;
  }
  GURL value(command_line.GetSwitchValueASCII(name));
  if (!value.is_valid() || !(value.SchemeIs("https") || value.SchemeIs("http"))) {
    LOG(ERROR) << "P3A: ignoring --" << name << ": not an http(s) URL";
    return;
  }
  *url = value;
}

}  // namespace

P3AConfig::P3AConfig() : P3AConfig(nullptr) {}

P3AConfig::P3AConfig(const base::CommandLine& command_line)
    : P3AConfig(&command_line) {}

P3AConfig::P3AConfig(const base::CommandLine* command_line)
    : p3a_json_upload_url(ServiceUrl("p3a-json", command_line, true)),
      p3a_creative_upload_url(ServiceUrl("p3a-creative", command_line, true)),
      p2a_json_upload_url(ServiceUrl("p2a-json", command_line, true)),
      star_randomness_host(ServiceUrl("star-randomness", command_line, false)) {}

P3AConfig::P3AConfig(const P3AConfig&) = default;
P3AConfig& P3AConfig::operator=(const P3AConfig&) = default;
P3AConfig::~P3AConfig() = default;

// static
P3AConfig P3AConfig::LoadFromCommandLine() {
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return P3AConfig();
  }
  return LoadFromCommandLine(*base::CommandLine::ForCurrentProcess());
}

// static
P3AConfig P3AConfig::LoadFromCommandLine(const base::CommandLine& command_line) {
  P3AConfig config(command_line);
  if (command_line.HasSwitch(kUploadIntervalSwitch)) {
    int seconds = 0;
    if (base::StringToInt(command_line.GetSwitchValueASCII(kUploadIntervalSwitch),
                          &seconds) &&
        seconds > 0) {
      config.average_upload_interval = base::Seconds(seconds);
    } else {
      LOG(ERROR) << "P3A: ignoring --" << kUploadIntervalSwitch
                 << ": not a positive number of seconds";
    }
  }
  if (command_line.HasSwitch(kDoNotRandomizeUploadIntervalSwitch)) {
    config.randomize_upload_interval = false;
  }
  MaybeOverrideUrl(command_line, kP3AJsonUploadUrlSwitch, &config.p3a_json_upload_url);
  MaybeOverrideUrl(command_line, kP3ACreativeUploadUrlSwitch,
                   &config.p3a_creative_upload_url);
  MaybeOverrideUrl(command_line, kP2AJsonUploadUrlSwitch, &config.p2a_json_upload_url);
  MaybeOverrideUrl(command_line, kStarRandomnessHostSwitch,
                   &config.star_randomness_host);
  if (command_line.HasSwitch(kDisableStarAttestationSwitch)) {
    config.disable_star_attestation = true;
  }
  if (command_line.HasSwitch(kFakeStarEpochSwitch)) {
    int epoch = 0;
    if (base::StringToInt(command_line.GetSwitchValueASCII(kFakeStarEpochSwitch),
                          &epoch) &&
        epoch >= 0 && epoch <= 255) {
      config.fake_star_epoch = static_cast<uint8_t>(epoch);
    } else {
      LOG(ERROR) << "P3A: ignoring --" << kFakeStarEpochSwitch
                 << ": not an epoch from 0 to 255";
    }
  }
  return config;
}

}  // namespace p3a
