// Sends a profile's safe-browsing reports to the provider's report
// endpoint: threat reports (a POST of the serialised report to
// "clientreport/malware") and hit reports (the query of one request to
// "report"). Every report is cleaned of credentials first, and goes out
// only while the user's consent holds (extended reporting, outside private
// profiles); answers are size-capped and not used.
//
// Per profile; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_PING_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_PING_MANAGER_H_

#include <map>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {
class SimpleURLLoader;
}

namespace talvex_safe_browsing {

class SafeBrowsingAccessTokenFetcher;

struct HitReport {
  GURL malicious_url;
  GURL page_url;
  GURL referrer_url;
  bool is_subresource = false;
  SBThreatType threat_type = SB_THREAT_TYPE_SAFE;
  ThreatSource threat_source = ThreatSource::UNKNOWN;
  std::string population_id;
  int extended_reporting_level = 0;
  bool is_enhanced_protection = false;
  bool is_metrics_reporting_active = false;
};

// Launches the warning-page survey with the data of a report.
class WarningSurveyDelegate {
 public:
  virtual ~WarningSurveyDelegate() = default;
  virtual void LaunchWarningSurvey(const std::map<std::string, std::string>& string_data) = 0;
};

class PingDiagnostics;

class PingManager : public KeyedService {
 public:
  enum class ThreatReportResult {
    kSent = 0,
    kSerializationError = 1,
    kEmpty = 2,
    // The user's consent does not allow it.
    kNotAllowed = 3,
  };

  // Answers are read up to this size and then dropped.
  static constexpr size_t kMaxResponseBytes = 64 * 1024;

  using ConsentCallback = base::RepeatingCallback<bool()>;
  using ShouldFetchTokenCallback = base::RepeatingCallback<bool()>;
  using UserPopulationCallback = base::RepeatingCallback<RedozeUserPopulation()>;
  using PageLoadTokenCallback =
      base::RepeatingCallback<RedozeUserPopulation::PageLoadToken(const GURL&)>;

  PingManager(const V4ProtocolConfig& config,
              scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
              std::unique_ptr<SafeBrowsingAccessTokenFetcher> token_fetcher,
              ShouldFetchTokenCallback should_fetch_token, ConsentCallback consent,
              UserPopulationCallback user_population, PageLoadTokenCallback page_load_token);
  PingManager(const PingManager&) = delete;
  PingManager& operator=(const PingManager&) = delete;
  ~PingManager() override;

  ThreatReportResult ReportThreatDetails(std::unique_ptr<ClientSafeBrowsingReportRequest> report,
                                         bool attach_default_data);
  // False when the consent does not allow it.
  bool ReportSafeBrowsingHit(const HitReport& hit_report);

  // Offers the warning survey with `report` (a URL-warning report) as its
  // data; nothing without a survey delegate.
  void LaunchWarningSurvey(std::unique_ptr<ClientSafeBrowsingReportRequest> report);
  // Whether a warning of `threat_type` the user did (not) proceed through
  // may get the survey: its word must be in the comma-separated
  // `threat_type_filter`, and "TRUE"/"FALSE" in `did_proceed_filter`.
  static bool IsEligibleForWarningSurvey(SBThreatType threat_type, bool did_proceed,
                                         const std::string& threat_type_filter,
                                         const std::string& did_proceed_filter);
  // Told of every report sent (a diagnostics page's recorder); not owned.
  void set_diagnostics(PingDiagnostics* diagnostics) { diagnostics_ = diagnostics; }
  void set_warning_survey_delegate(std::unique_ptr<WarningSurveyDelegate> delegate) {
    survey_delegate_ = std::move(delegate);
  }

  // The hit report's request URL.
  GURL SafeBrowsingHitUrl(const HitReport& hit_report) const;
  static void SanitizeReportUrls(ClientSafeBrowsingReportRequest* report);

  size_t reports_in_flight() const { return loaders_.size(); }
  base::WeakPtr<PingManager> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  void SendThreatReport(const std::string& serialized, const std::string& access_token);
  void Send(std::unique_ptr<network::ResourceRequest> request, const std::string& upload,
            const std::string& histogram_name);
  void OnReportSent(network::SimpleURLLoader* loader, std::string histogram_name,
                    std::optional<std::string> body);

  const V4ProtocolConfig config_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::unique_ptr<SafeBrowsingAccessTokenFetcher> token_fetcher_;
  const ShouldFetchTokenCallback should_fetch_token_;
  const ConsentCallback consent_;
  const UserPopulationCallback user_population_;
  const PageLoadTokenCallback page_load_token_;
  std::unique_ptr<WarningSurveyDelegate> survey_delegate_;
  PingDiagnostics* diagnostics_ = nullptr;
  std::map<network::SimpleURLLoader*, std::unique_ptr<network::SimpleURLLoader>> loaders_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PingManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_PING_MANAGER_H_
