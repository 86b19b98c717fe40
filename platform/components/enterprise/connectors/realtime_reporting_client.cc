/*
 * Turns a security event into a JSON POST and keeps each upload alive until it finishes.
 * ReportSecurityInterstitialEvent builds the fields of a warning-page event and hands them to
 * ReportRealtimeEvent, which checks the settings, starts the request and stores its loader in
 * `uploads_`. The outcome comes back later through OnUploaded, which removes that loader. Shutdown
 * cancels what is pending and makes later reports return false.
 */
#include "components/enterprise/connectors/realtime_reporting_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "net/base/load_flags.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace enterprise_connectors {
namespace {

constexpr net::NetworkTrafficAnnotationTag kReportingAnnotation =
    net::DefineNetworkTrafficAnnotation("enterprise_realtime_reporting", R"(
      semantics { sender: "Enterprise connectors" description: "Uploads a security event to the organisation that manages the browser." }
      policy { cookies_allowed: NO })");

}  // namespace

RealtimeReportingClient::RealtimeReportingClient(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : url_loader_factory_(std::move(url_loader_factory)) {}

RealtimeReportingClient::~RealtimeReportingClient() = default;

bool RealtimeReportingClient::ReportRealtimeEvent(const std::string& name,
                                                  const ReportingSettings& settings,
                                                  base::Value::Dict event, base::Time time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The null factory check is what refuses events after Shutdown. The token check keeps a request
  // from going out with an empty authorization.
  if (!url_loader_factory_ || !settings.reporting_url.is_valid() ||
      !settings.enabled_event_names.contains(name) || settings.dm_token.empty()) {
    return false;
  }
  base::Value::Dict wrapped;
  // base::Value integers are 32-bit and present-day milliseconds since the epoch do not fit, so
  // the time goes in as a double.
  wrapped.Set("time", time.InMillisecondsFSinceUnixEpoch());
  wrapped.Set(name, std::move(event));
  base::Value::List events;
  events.Append(std::move(wrapped));
  base::Value::Dict body;
  body.Set("events", std::move(events));
  std::string json;
  if (!base::JSONWriter::Write(body, &json)) {
    return false;
  }

  auto request = std::make_unique<network::ResourceRequest>();
  request->url = settings.reporting_url;
  request->method = "POST";
  request->load_flags = net::LOAD_DISABLE_CACHE;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request->headers.SetHeader("Authorization", "DMToken token=" + settings.dm_token);
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kReportingAnnotation);
  loader->AttachStringForUpload(json, "application/json");
  loader->SetTimeoutDuration(kUploadTimeout);
  loader->SetAllowHttpErrorResults(true);
  // The raw pointer must be taken before the move empties `loader`. It is the key by which
  // OnUploaded finds the entry; if the map did not own the loader, it would be destroyed on return
  // and the upload cancelled.
  network::SimpleURLLoader* key = loader.get();
  uploads_[key] = std::move(loader);
  key->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&RealtimeReportingClient::OnUploaded, weak_factory_.GetWeakPtr(), key),
      kMaxAnswerBytes);
  // True means the upload has started, not that the endpoint accepted it.
  return true;
}

bool RealtimeReportingClient::ReportSecurityInterstitialEvent(const ReportingSettings& settings,
                                                              const GURL& url,
                                                              const std::string& reason,
                                                              int net_error,
                                                              bool clicked_through) {
  base::Value::Dict event;
  event.Set("url", url.spec());
  event.Set("reason", reason);
  event.Set("netErrorCode", net_error);
  event.Set("clickedThrough", clicked_through);
  return ReportRealtimeEvent(kInterstitialEvent, settings, std::move(event), base::Time::Now());
}

// Runs for failures and timeouts too, with no value in `answer`, so the count covers finished
// uploads of either outcome. Erasing the entry destroys the loader, which SimpleURLLoader permits
// inside its completion callback.
void RealtimeReportingClient::OnUploaded(network::SimpleURLLoader* loader,
                                         std::optional<std::string> answer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++uploads_answered_;
  uploads_.erase(loader);
}

void RealtimeReportingClient::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Destroying a loader cancels its request, so OnUploaded does not run for these and the count
  // stays as it was.
  uploads_.clear();
  url_loader_factory_ = nullptr;
}

}  // namespace enterprise_connectors
