// What a client asks the background download service for: one GET (or
// other method) of a URL into a file, when the scheduling allows.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_DOWNLOAD_PARAMS_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_DOWNLOAD_PARAMS_H_

#include <cstddef>
#include <string>

#include "base/functional/callback.h"
#include "net/http/http_request_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace download {

// The clients of the service. The numbers are stored: never renumber.
enum class DownloadClient {
  INVALID = 0,
  TEST = 1,
  // The embedder's own downloads.
  CUSTOM = 255,
};

struct SchedulingParams {
  enum class Priority { LOW, NORMAL, HIGH, UI };
  enum class NetworkRequirements { NONE, OPTIMISTIC, UNMETERED };
  enum class BatteryRequirements { BATTERY_INSENSITIVE, BATTERY_SENSITIVE, BATTERY_CHARGING };

  Priority priority = Priority::NORMAL;
  NetworkRequirements network_requirements = NetworkRequirements::NONE;
  BatteryRequirements battery_requirements = BatteryRequirements::BATTERY_INSENSITIVE;
};

struct RequestParams {
  static constexpr size_t kDefaultMaxBodyBytes = 64 * 1024 * 1024;

  GURL url;
  std::string method = "GET";
  net::HttpRequestHeaders request_headers;
  // Larger bodies fail the download (FailureReason::TOO_LARGE).
  size_t max_body_bytes = kDefaultMaxBodyBytes;
};

struct DownloadParams {
  enum StartResult {
    ACCEPTED = 0,
    // The service is shutting down or unavailable.
    BACKOFF = 1,
    UNEXPECTED_CLIENT = 2,
    UNEXPECTED_GUID = 3,
    // The request cannot be made (no http(s) URL).
    BAD_REQUEST = 4,
  };
  using StartCallback = base::OnceCallback<void(const std::string& guid, StartResult result)>;

  DownloadParams();
  DownloadParams(DownloadParams&&);
  DownloadParams& operator=(DownloadParams&&);
  ~DownloadParams();

  DownloadClient client = DownloadClient::INVALID;
  std::string guid;
  StartCallback callback;
  SchedulingParams scheduling_params;
  RequestParams request_params;
  net::MutableNetworkTrafficAnnotationTag traffic_annotation;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_DOWNLOAD_PARAMS_H_
