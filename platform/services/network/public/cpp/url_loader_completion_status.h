// How a load ended.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_

#include <cstdint>

#include "base/time/time.h"

namespace network {

struct URLLoaderCompletionStatus {
  URLLoaderCompletionStatus() = default;
  explicit URLLoaderCompletionStatus(int error_code) : error_code(error_code) {}

  // A net::Error; net::OK when the whole body arrived.
  int error_code = 0;
  bool exists_in_cache = false;
  base::TimeTicks completion_time;
  int64_t encoded_data_length = 0;
  int64_t encoded_body_length = 0;
  int64_t decoded_body_length = 0;
  // The load was blocked by a content blocker: the page may collapse the
  // element that asked for it.
  bool should_collapse_initiator = false;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_
