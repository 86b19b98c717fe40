// Receives a response body piece by piece from SimpleURLLoader::
// DownloadAsStream.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_STREAM_CONSUMER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_STREAM_CONSUMER_H_

#include <string_view>

#include "base/functional/callback_forward.h"

namespace network {

class SimpleURLLoaderStreamConsumer {
 public:
  // One piece of the body, in order. No further piece comes until `resume`
  // runs (it may run at once, or later).
  virtual void OnDataReceived(std::string_view string_piece, base::OnceClosure resume) = 0;
  // The load ended; `success` is false on any failure (see NetError()). The
  // consumer may destroy the loader here.
  virtual void OnComplete(bool success) = 0;
  // The load failed and will start over once `start_retry` runs; everything
  // received so far is to be dropped.
  virtual void OnRetry(base::OnceClosure start_retry) = 0;

 protected:
  virtual ~SimpleURLLoaderStreamConsumer() = default;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_STREAM_CONSUMER_H_
