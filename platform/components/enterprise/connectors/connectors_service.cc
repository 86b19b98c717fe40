/*
 * Decides for one profile whether the enrolment token may be handed out and where security events
 * are reported. The token is kept here, while the reporting settings are built afresh from the
 * preference and the command line on each call. After Shutdown both getters return nothing, since
 * the token is cleared. Apart from construction, destruction and preference registration, calls
 * must stay on one sequence.
 */
#include "components/enterprise/connectors/connectors_service.h"

#include <utility>

#include "base/command_line.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace enterprise_connectors {

ReportingSettings::ReportingSettings() = default;
ReportingSettings::ReportingSettings(const ReportingSettings&) = default;
ReportingSettings& ReportingSettings::operator=(const ReportingSettings&) = default;
ReportingSettings::~ReportingSettings() = default;

ConnectorsService::ConnectorsService(PrefService* prefs, bool is_off_the_record)
    : prefs_(prefs), is_off_the_record_(is_off_the_record) {}

ConnectorsService::~ConnectorsService() = default;

// static
void ConnectorsService::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kOnSecurityEventPref);
}

void ConnectorsService::SetDMToken(std::string dm_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  dm_token_ = std::move(dm_token);
}

std::optional<std::string> ConnectorsService::GetDMTokenForRealTimeUrlCheck() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_off_the_record_ || dm_token_.empty()) {
    return std::nullopt;
  }
  return dm_token_;
}

std::optional<ReportingSettings> ConnectorsService::GetReportingSettings() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_off_the_record_ || dm_token_.empty() || !prefs_) {
    return std::nullopt;
  }
  const PrefService::Preference* pref = prefs_->FindPreference(kOnSecurityEventPref);
  // The preference may be unregistered or hold another type, so both are checked before GetList.
  if (!pref || !pref->GetValue()->is_list()) {
    return std::nullopt;
  }
  // The first entry for the provider this browser knows counts.
  for (const base::Value& entry : pref->GetValue()->GetList()) {
    const base::Value::Dict* dict = entry.GetIfDict();
    // An entry that is not a dictionary leaves provider null and is skipped.
    const std::string* provider = dict ? dict->FindString("service_provider") : nullptr;
    if (!provider || *provider != kServiceProvider) {
      continue;
    }
    ReportingSettings settings;
    settings.dm_token = dm_token_;
    settings.reporting_url = GURL(kDefaultReportingUrl);
    // ForCurrentProcess may only be used once the command line is initialised, hence the order of
    // the two tests.
    if (base::CommandLine::InitializedForCurrentProcess() &&
        base::CommandLine::ForCurrentProcess()->HasSwitch(kReportingUrlSwitch)) {
      settings.reporting_url = GURL(
          base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kReportingUrlSwitch));
    }
    // An unusable URL from the switch turns reporting off; there is no fallback to the default
    // URL.
    if (!settings.reporting_url.is_valid()) {
      return std::nullopt;
    }
    // Without a list of names the settings are still returned, with an empty set. Entries that are
    // not strings are dropped, and duplicates collapse in the set.
    if (const base::Value::List* names = dict->FindList("enabled_event_names")) {
      for (const base::Value& name : *names) {
        if (name.is_string()) {
          settings.enabled_event_names.insert(name.GetString());
        }
      }
    }
    return settings;
  }
  return std::nullopt;
}

void ConnectorsService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The preference service is not owned here and may go away after shutdown, so the pointer is
  // dropped; GetReportingSettings checks it for null.
  prefs_ = nullptr;
  dm_token_.clear();
}

}  // namespace enterprise_connectors
