#include "browser/ipfs/ipfs_host_resolver.h"

#include <utility>

#include "base/logging.h"
#include "base/strings/string_split.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "net/base/net_errors.h"
#include "services/network/network_context.h"

namespace ipfs {

std::optional<std::string> FindDnsLinkValue(const std::vector<std::string>& text_results) {
  for (const std::string& record : text_results) {
    // Whitespace and empty pieces are kept: " dnslink=" and "DNSLink=" are
    // not DNSLink records.
    std::vector<std::string> pieces =
        base::SplitString(record, "=", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
    if (pieces.size() > 1 && pieces.front() == "dnslink") {
      return pieces.back();
    }
  }
  return std::nullopt;
}

IpfsHostResolver::IpfsHostResolver(content::BrowserContext* context, std::string prefix)
    : context_(context), prefix_(std::move(prefix)) {}

IpfsHostResolver::~IpfsHostResolver() = default;

void IpfsHostResolver::Resolve(const net::HostPortPair& host,
                               const net::NetworkAnonymizationKey& network_anonymization_key,
                               network::mojom::DnsQueryType dns_query_type,
                               HostTextResultsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!callback) {
    return;
  }
  // 2. The same host: the kept answer (none while its lookup still runs).
  if (host.host() == resolving_host_) {
    std::move(callback).Run(resolving_host_, dnslink_);
    return;
  }
  // 3. A new host abandons the lookup in flight and its callback.
  auto parameters = network::mojom::ResolveHostParameters::New();
  parameters->dns_query_type = dns_query_type;
  receiver_.reset();
  pending_callback_ = std::move(callback);
  dnslink_.reset();
  resolving_host_ = host.host();
  const net::HostPortPair prefixed(prefix_ + host.host(), host.port());
  content::StoragePartition* partition = context_ ? context_->GetDefaultStoragePartition() : nullptr;
  network::NetworkContext* network_context = partition ? partition->GetNetworkContext() : nullptr;
  if (!network_context) {
    // Nothing can look the name up: the caller hears "no record" now rather
    // than waiting for ever, and the host is not kept, so a later request
    // tries again.
    VLOG(1) << "DNS resolving error: no network context for host: " << prefixed.host();
    const std::string asked = std::move(resolving_host_);
    resolving_host_.clear();
    std::move(pending_callback_).Run(asked, std::nullopt);
    return;
  }
  network_context->ResolveHost(prefixed, network_anonymization_key, std::move(parameters),
                               receiver_.BindNewPipeAndPassRemote());
}

void IpfsHostResolver::OnComplete(int32_t result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The records came through OnTextResults.
  if (result == net::OK) {
    return;
  }
  VLOG(1) << "DNS resolving error:net::" << net::ErrorToShortString(result)
          << " for host: " << prefix_ << resolving_host_;
  if (pending_callback_) {
    std::move(pending_callback_).Run(resolving_host_, std::nullopt);
  }
}

void IpfsHostResolver::OnTextResults(const std::vector<std::string>& text_results) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(2) << text_results.size() << " TXT records resolved for host: " << prefix_
          << resolving_host_;
  dnslink_ = FindDnsLinkValue(text_results);
  if (pending_callback_) {
    std::move(pending_callback_).Run(resolving_host_, dnslink_);
  }
}

}  // namespace ipfs
