// Sends one staged statistics report to its collector and tells the owner
// whether the transfer worked (an HTTP error status still counts as a
// transfer; the owner judges the status). At most one upload per kind (JSON
// or threshold-aggregation) and cadence is in flight: a newer one cancels
// the older, whose result never arrives.
//
// Reports are bounded in size; uploads are sent without credentials, only to
// http(s) URLs, and time out.
//
// Lives on the UI thread.
#ifndef COMPONENTS_P3A_P3A_UPLOADER_H_
#define COMPONENTS_P3A_P3A_UPLOADER_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/p3a/metric_cadence.h"
#include "net/http/http_response_headers.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace p3a {

struct P3AConfig;

// Larger reports are refused before anything is sent.
inline constexpr size_t kMaxReportSize = 64 * 1024;

class P3AUploader {
 public:
  // (success, HTTP response code or -1, is-Constellation, cadence).
  using UploadCompleteCallback =
      base::RepeatingCallback<void(bool, int, bool, MetricCadence)>;

  // `config` must outlive the uploader.
  P3AUploader(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
              UploadCompleteCallback upload_callback, const P3AConfig* config);
  P3AUploader(const P3AUploader&) = delete;
  P3AUploader& operator=(const P3AUploader&) = delete;
  ~P3AUploader();

  // The result arrives through the callback, never synchronously.
  void UploadLog(const std::string& compressed_log_data, std::string_view upload_type,
                 bool is_constellation, MetricCadence cadence);

  size_t uploads_in_flight() const { return json_loaders_.size() + constellation_loaders_.size(); }

 private:
  void OnUploadComplete(bool is_constellation, MetricCadence cadence,
                        scoped_refptr<net::HttpResponseHeaders> headers);
  void ReportRefused(bool is_constellation, MetricCadence cadence);

  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::map<MetricCadence, std::unique_ptr<network::SimpleURLLoader>> json_loaders_;
  std::map<MetricCadence, std::unique_ptr<network::SimpleURLLoader>> constellation_loaders_;
  const P3AConfig* const config_;
  UploadCompleteCallback upload_callback_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<P3AUploader> weak_factory_{this};
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_P3A_UPLOADER_H_
