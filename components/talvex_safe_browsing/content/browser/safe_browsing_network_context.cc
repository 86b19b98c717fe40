#include "components/talvex_safe_browsing/content/browser/safe_browsing_network_context.h"

#include <utility>

#include "services/network/public/cpp/resource_request.h"

namespace talvex_safe_browsing {
namespace {

// Sends every request without credentials.
class NoCredentialsURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  explicit NoCredentialsURLLoaderFactory(scoped_refptr<network::SharedURLLoaderFactory> next)
      : next_(std::move(next)) {}

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override {
    network::ResourceRequest without = request;
    without.credentials_mode = network::mojom::CredentialsMode::kOmit;
    without.headers.RemoveHeader("Cookie");
    return next_->CreateLoaderAndStart(without, traffic_annotation, client);
  }

 private:
  ~NoCredentialsURLLoaderFactory() override = default;
  const scoped_refptr<network::SharedURLLoaderFactory> next_;
};

}  // namespace

SafeBrowsingNetworkContext::SafeBrowsingNetworkContext(
    scoped_refptr<network::SharedURLLoaderFactory> network)
    : factory_(base::MakeRefCounted<NoCredentialsURLLoaderFactory>(std::move(network))) {}

SafeBrowsingNetworkContext::~SafeBrowsingNetworkContext() = default;

}  // namespace talvex_safe_browsing
