// What the organisation managing the browser set up for one profile: the
// device-management (DM) token the browser got when it was enrolled, and
// the security-event reporting connector ("enterprise_connectors.
// on_security_event", a policy-set list of {"service_provider",
// "enabled_event_names"}). The DM token is a credential: it is held in
// memory only, never logged, and never handed out off the record.
//
// Per profile (keyed service); UI thread.
#ifndef COMPONENTS_ENTERPRISE_CONNECTORS_CONNECTORS_SERVICE_H_
#define COMPONENTS_ENTERPRISE_CONNECTORS_CONNECTORS_SERVICE_H_

#include <optional>
#include <set>
#include <string>

#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;

namespace enterprise_connectors {

// Where and what to report.
struct ReportingSettings {
  ReportingSettings();
  ReportingSettings(const ReportingSettings&);
  ReportingSettings& operator=(const ReportingSettings&);
  ~ReportingSettings();

  GURL reporting_url;
  std::set<std::string> enabled_event_names;
  // Sent as the uploads' authorization; never logged.
  std::string dm_token;
};

class ConnectorsService : public KeyedService {
 public:
  static constexpr char kOnSecurityEventPref[] = "enterprise_connectors.on_security_event";
  // The reporting endpoint of the one service provider ("redoze"); a
  // setting so that tests and deployments can point it elsewhere.
  static constexpr char kReportingUrlSwitch[] = "enterprise-reporting-url";
  static constexpr char kDefaultReportingUrl[] = "https://reporting.redoze.app/v1/events";
  static constexpr char kServiceProvider[] = "redoze";

  ConnectorsService(PrefService* prefs, bool is_off_the_record);
  ConnectorsService(const ConnectorsService&) = delete;
  ConnectorsService& operator=(const ConnectorsService&) = delete;
  ~ConnectorsService() override;

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  // Enrolment gave the browser this token (empty: not enrolled).
  void SetDMToken(std::string dm_token);
  // The token for real-time URL checks; none when not enrolled or off the
  // record.
  std::optional<std::string> GetDMTokenForRealTimeUrlCheck() const;
  // The reporting connector's settings; none without a token, off the
  // record, without the policy, or when it names no known provider.
  std::optional<ReportingSettings> GetReportingSettings() const;

  // KeyedService:
  void Shutdown() override;

 private:
  PrefService* prefs_;
  const bool is_off_the_record_;
  std::string dm_token_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace enterprise_connectors

#endif  // COMPONENTS_ENTERPRISE_CONNECTORS_CONNECTORS_SERVICE_H_
