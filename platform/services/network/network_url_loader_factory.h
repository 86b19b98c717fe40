// The URL loader factory of the in-process network service: real HTTP over
// libcurl.
//
// Transfers run on one worker thread per factory; every client event is
// posted back to the sequence that started the load, and dropped once its
// URLLoader is destroyed. There is no cookie store and no HTTP
// authentication: requests carry only the headers their callers set (minus
// "Cookie" when credentials are omitted). Successful GET answers are kept
// in the factory's memory cache, which only "only from cache" loads read
// (see memory_http_cache.h).
//
// By default the factory connects only to the loopback interface
// (127.0.0.0/8 and ::1) and resolves no names other than "localhost" and
// the host resolver rules: tests and tools cannot reach the outside network
// by accident. The browser turns on `allow_non_loopback` for its own
// factories.
//
// Connections: at most `max_connections_per_host` open to one (scheme, host,
// port) and `max_connections_total` in all. Requests beyond that wait, by
// priority (ResourceRequest::priority) and then in the order they started,
// and take an idle kept-alive connection when one is free. A request whose
// connection is reset before any answer arrives is sent once more when its
// method is idempotent (GET, HEAD, OPTIONS, PUT, DELETE, TRACE); others get
// a connection of their own and are never sent twice.
//
// Timeouts: a connection not made within `connect_timeout` fails with
// ERR_CONNECTION_TIMED_OUT; a request that gets no byte for `stall_timeout`
// (while its reader is not paused, and sending none of its body) fails with
// ERR_TIMED_OUT.
//
// Request bodies are read while they are sent (upload_body_reader.h): file
// ranges stream from their files, up to `max_upload_size` in all.
#ifndef SERVICES_NETWORK_NETWORK_URL_LOADER_FACTORY_H_
#define SERVICES_NETWORK_NETWORK_URL_LOADER_FACTORY_H_

#include <map>
#include <memory>
#include <string>

#include "base/time/time.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {

namespace internal {
class CurlWorker;
}

class MemoryHttpCache;

class NetworkURLLoaderFactory : public SharedURLLoaderFactory {
 public:
  struct Options {
    Options();
    Options(const Options&);
    Options& operator=(const Options&);
    ~Options();

    // Connections outside the loopback interface are refused unless set.
    bool allow_non_loopback = false;
    // Host name -> IP literal, used instead of name resolution
    // (e.g. "api.test" -> "127.0.0.1").
    std::map<std::string, std::string> host_resolver_rules;
    // Sent when the request sets no User-Agent.
    std::string user_agent;
    // Redirects followed before a load fails with ERR_TOO_MANY_REDIRECTS.
    int max_redirects = 20;
    // PEM certificates that https servers must chain to, in place of the
    // system's roots (tests' own roots); empty for the system's.
    std::string root_certificates_pem;
    // Connection limits (HTTP/1.1: one request at a time per connection).
    int max_connections_per_host = 6;
    int max_connections_total = 256;
    base::TimeDelta connect_timeout = base::Seconds(30);
    base::TimeDelta stall_timeout = base::Seconds(30);
    // Larger request bodies fail at once with ERR_FILE_TOO_BIG.
    uint64_t max_upload_size = uint64_t{8} * 1024 * 1024 * 1024;
    // Without it no answer is kept: loads only from the cache fail with
    // ERR_CACHE_MISS and every other load goes to the network.
    bool http_cache_enabled = true;
  };

  static scoped_refptr<NetworkURLLoaderFactory> Create(const Options& options = Options());

  NetworkURLLoaderFactory(const NetworkURLLoaderFactory&) = delete;
  NetworkURLLoaderFactory& operator=(const NetworkURLLoaderFactory&) = delete;

  std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      URLLoaderClient* client) override;

 private:
  explicit NetworkURLLoaderFactory(const Options& options);
  ~NetworkURLLoaderFactory() override;

  std::unique_ptr<URLLoader> StartNetworkLoad(const ResourceRequest& request,
                                              URLLoaderClient* client);

  std::shared_ptr<internal::CurlWorker> worker_;
  const std::unique_ptr<MemoryHttpCache> cache_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_NETWORK_URL_LOADER_FACTORY_H_
