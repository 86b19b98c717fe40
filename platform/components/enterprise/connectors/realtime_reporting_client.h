// Uploads a profile's security events to the organisation's reporting
// endpoint, one POST per event: a JSON body {"events": [{"time": <ms since
// the Unix epoch>, <event name>: <event fields>}]}, authorized by the
// browser's DM token ("Authorization: DMToken token=..."), without cookies.
// Each upload times out after 10 s; its answer is read up to 64 KiB and
// only its status is kept. The token never appears in the body or the log.
//
// Per profile (keyed service); UI thread.
#ifndef COMPONENTS_ENTERPRISE_CONNECTORS_REALTIME_REPORTING_CLIENT_H_
#define COMPONENTS_ENTERPRISE_CONNECTORS_REALTIME_REPORTING_CLIENT_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "components/keyed_service/core/keyed_service.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace enterprise_connectors {

class RealtimeReportingClient : public KeyedService {
 public:
  static constexpr base::TimeDelta kUploadTimeout = base::Seconds(10);
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;
  // The security-interstitial events of the platform's warning pages.
  static constexpr char kInterstitialEvent[] = "interstitialEvent";

  explicit RealtimeReportingClient(
      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  RealtimeReportingClient(const RealtimeReportingClient&) = delete;
  RealtimeReportingClient& operator=(const RealtimeReportingClient&) = delete;
  ~RealtimeReportingClient() override;

  // Sends `event` as `name` when `settings` enable that name; false when
  // it is not sent (not enabled, no endpoint, shut down).
  bool ReportRealtimeEvent(const std::string& name, const ReportingSettings& settings,
                           base::Value::Dict event, base::Time time);

  // A warning page was shown for `url` (or, with `clicked_through`, the
  // user went on), for `reason` ("MALWARE", ...).
  bool ReportSecurityInterstitialEvent(const ReportingSettings& settings, const GURL& url,
                                       const std::string& reason, int net_error,
                                       bool clicked_through);

  // Uploads answered so far (any status), and the last status.
  int uploads_answered() const { return uploads_answered_; }

  // KeyedService:
  void Shutdown() override;

 private:
  void OnUploaded(network::SimpleURLLoader* loader, std::optional<std::string> answer);

  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::map<network::SimpleURLLoader*, std::unique_ptr<network::SimpleURLLoader>> uploads_;
  int uploads_answered_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<RealtimeReportingClient> weak_factory_{this};
};

}  // namespace enterprise_connectors

#endif  // COMPONENTS_ENTERPRISE_CONNECTORS_REALTIME_REPORTING_CLIENT_H_
