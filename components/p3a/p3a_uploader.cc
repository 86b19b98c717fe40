/*
 * Turns one finished report into an HTTP POST and hands the outcome to the owner's callback.
 * UploadLog derives the URL, marker header, content type and traffic annotation from the upload
 * type and the constellation flag, then keeps the loader in one of two maps keyed by cadence. The
 * reply's headers come back to OnUploadComplete, which frees the loader and runs the callback; a
 * refused report reaches the same callback through a posted ReportRefused. Both routes hold weak
 * pointers, so no result arrives once the uploader is gone.
 */
#include "components/p3a/p3a_uploader.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/p3a_message.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/gurl.h"

namespace p3a {
namespace {

// Bounds the whole transfer: a stalled server ends as a net error after 30 seconds, which frees
// the loader's slot in its map.
constexpr base::TimeDelta kUploadTimeout = base::Seconds(30);

// Used for every upload type except P2A, so creative reports are sent under it too.
constexpr net::NetworkTrafficAnnotationTag kP3AAnnotation =
    net::DefineNetworkTrafficAnnotation("p3a", R"(
      semantics {
        sender: "Zelko Privacy-Preserving Product Analytics Uploader"
        description: "Reports anonymous answers about the browser's use."
        trigger: "Sent automatically at intervals while the browser runs."
        data: "One answer with the platform, version, channel, country and "
              "installation week."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Users can enable or disable it in zelko://settings/privacy"
        policy_exception_justification: "Not implemented."
      })");

constexpr net::NetworkTrafficAnnotationTag kP2AAnnotation =
    net::DefineNetworkTrafficAnnotation("p2a", R"(
      semantics {
        sender: "Zelko Privacy-Preserving Ad Analytics Uploader"
        description: "Reports anonymous, perturbed answers about ad events."
        trigger: "Sent automatically at intervals while the browser runs."
        data: "One randomised answer with the platform and version."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Users can enable or disable it in zelko://settings/privacy"
        policy_exception_justification: "Not implemented."
      })");

}  // namespace

// `config_` stays a pointer and its URLs are read on each upload, so a changed URL applies from
// the next UploadLog call.
P3AUploader::P3AUploader(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                         UploadCompleteCallback upload_callback, const P3AConfig* config)
    : url_loader_factory_(std::move(url_loader_factory)),
      config_(config),
      upload_callback_(std::move(upload_callback)) {}

P3AUploader::~P3AUploader() = default;

void P3AUploader::UploadLog(const std::string& compressed_log_data,
                            std::string_view upload_type, bool is_constellation,
                            MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The slot is emptied before the new report is checked, so even a report that is then refused
  // cancels the older upload.
  auto& loaders = is_constellation ? constellation_loaders_ : json_loaders_;
  // A newer upload of the same kind and cadence replaces the older.
  loaders.erase(cadence);

  // 1.
  auto request = std::make_unique<network::ResourceRequest>();
  const char* marker = "X-Zelko-P3A";
  // The P2A URL ignores the constellation flag, but the flag still picks the map and the content
  // type.
  if (upload_type == kP2AUploadType) {
    request->url = config_->p2a_json_upload_url_;
    marker = "X-Zelko-P2A";
  } else if (upload_type == kP3ACreativeUploadType) {
    request->url = is_constellation
                       ? GURL(config_->p3a_constellation_upload_host_ + "/creative")
                       : config_->p3a_creative_upload_url_;
  } else {
    // The cadence name becomes the path, for example /typical, while creative reports go to
    // /creative whatever their cadence.
    request->url = is_constellation
                       ? GURL(config_->p3a_constellation_upload_host_ + "/" +
                              std::string(MetricCadenceName(cadence)))
                       : config_->p3a_json_upload_url_;
  }
  // 5. Nothing goes where a loader should not; an oversized report is a
  // store's fault and is not sent either.
  if (!request->url.is_valid() || !request->url.SchemeIsHTTPOrHTTPS() ||
      compressed_log_data.size() > kMaxReportSize) {
    // The size limit itself passes: 65536 bytes are sent, 65537 are refused. The URL may be
    // invalid here, which spec() does not allow.
    LOG(ERROR) << "P3AUploader: refusing to upload " << compressed_log_data.size()
               << " bytes to " << request->url.possibly_invalid_spec();
    // Posted, not called, so that no result arrives inside UploadLog and an owner that uploads
    // again from its callback does not recurse.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&P3AUploader::ReportRefused, weak_factory_.GetWeakPtr(),
                                  is_constellation, cadence));
    return;
  }
  // 2.-4.
  if (is_constellation && upload_type != kP2AUploadType) {
    request->headers.SetHeader("Zelko-P3A-Version", "3");
  }
  request->headers.SetHeader(marker, "?1");
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request->method = "POST";

  // 6.-8.
  auto loader = network::SimpleURLLoader::Create(
      std::move(request), upload_type == kP2AUploadType ? kP2AAnnotation : kP3AAnnotation);
  // Without this a 404 or 500 would come back as a net error, and success would be false although
  // the server answered.
  loader->SetAllowHttpErrorResults(true);
  loader->SetTimeoutDuration(kUploadTimeout);
  loader->AttachStringForUpload(compressed_log_data,
                                is_constellation ? "text/plain" : "application/json");
  // 9.
  network::SimpleURLLoader* raw = loader.get();
  loaders[cadence] = std::move(loader);
  raw->DownloadHeadersOnly(
      url_loader_factory_.get(),
      base::BindOnce(&P3AUploader::OnUploadComplete, weak_factory_.GetWeakPtr(),
                     is_constellation, cadence));
}

void P3AUploader::OnUploadComplete(bool is_constellation, MetricCadence cadence,
                                   scoped_refptr<net::HttpResponseHeaders> headers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto& loaders = is_constellation ? constellation_loaders_ : json_loaders_;
  auto it = loaders.find(cadence);
  if (it == loaders.end()) {
    return;
  }
  // 1.-2.
  const int response_code = headers ? headers->response_code() : -1;
  // Read before the erase, which destroys the loader. The erase in turn precedes the callback, so
  // that a new upload started there for the same slot is not removed.
  const int net_error = it->second->NetError();
  loaders.erase(it);
  // 3.
  upload_callback_.Run(net_error == net::OK, response_code, is_constellation, cadence);
}

// The owner sees the same false and -1 as for a transfer that failed before any headers came.
void P3AUploader::ReportRefused(bool is_constellation, MetricCadence cadence) {
  upload_callback_.Run(false, -1, is_constellation, cadence);
}

}  // namespace p3a
