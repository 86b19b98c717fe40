/*
 * Walks a map of reported resources and fills in the response of those the HTTP cache can answer,
 * with one load in flight at a time. StartCacheCollection sets the cursor and posts OpenEntry;
 * OpenEntry starts a load, its completion passes a hit to ReadResponse, and AdvanceEntry steps on
 * and posts OpenEntry again until the cursor meets the end. The cursor is a live iterator into the
 * caller's map, so the entry it stands on must not be erased during a run.
 */
#include "components/talvex_safe_browsing/content/browser/threat_details_cache.h"

#include <openssl/evp.h>

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"

namespace talvex_safe_browsing {
namespace {

constexpr net::NetworkTrafficAnnotationTag kCacheCollectorAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_cache_collector", R"(
      semantics { sender: "Threat Details Cache Collector" description: "Reads a reported resource back from the HTTP cache; never the network." destination: OTHER }
      policy { cookies_allowed: NO setting: "Extended reporting" })");

// The cache's whole answer is read, as the report digests the whole body;
// the cache keeps no body larger than this.
constexpr size_t kMaxCachedBodyBytes = 1 << 20;

// EVP_Digest reports how many bytes it wrote, and only those are encoded: MD5's 16 bytes become 32
// lower-case hex characters. If the digest call fails, the result is an empty string.
std::string Md5Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    return std::string();
  }
  return base::ToLowerASCII(base::HexEncode(digest, length));
}

}  // namespace

ThreatDetailsCacheCollector::ThreatDetailsCacheCollector() = default;
ThreatDetailsCacheCollector::~ThreatDetailsCacheCollector() = default;

void ThreatDetailsCacheCollector::StartCacheCollection(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory, ResourceMap* resources,
    bool* result, base::OnceClosure done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  url_loader_factory_ = std::move(url_loader_factory);
  resources_ = resources;
  result_ = result;
  done_ = std::move(done);
  position_ = resources_->begin();
  started_ = true;
  // Posting the first step means that `done` cannot run inside this call, even when the map is
  // empty.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ThreatDetailsCacheCollector::OpenEntry, weak_factory_.GetWeakPtr()));
}

void ThreatDetailsCacheCollector::OpenEntry() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (position_ == resources_->end()) {
    AllDone(true);
    return;
  }
  // Tested after the end of the list, so an empty map counts as complete even with no factory.
  if (!url_loader_factory_) {
    AllDone(false);
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = GURL(position_->first);
  // The first flag turns a cache miss into an error instead of a network fetch. The second accepts
  // stale entries, which would otherwise need a revalidation that cannot happen without the
  // network.
  request->load_flags = net::LOAD_ONLY_FROM_CACHE | net::LOAD_SKIP_CACHE_VALIDATION;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  current_load_ = network::SimpleURLLoader::Create(std::move(request), kCacheCollectorAnnotation);
  current_load_->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&ThreatDetailsCacheCollector::OnURLLoaderComplete,
                     weak_factory_.GetWeakPtr()),
      kMaxCachedBodyBytes);
}

void ThreatDetailsCacheCollector::OnURLLoaderComplete(std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A miss or any other error skips the resource.
  if (current_load_->NetError() == net::OK) {
    // The lookup uses the URL the load ended on, not the cursor's key. If the entry for A
    // redirects to B, the answer goes to B's resource when the map has one, and is dropped
    // otherwise; A gets no response from it.
    auto it = resources_->find(current_load_->GetFinalURL().spec());
    if (it != resources_->end()) {
      ReadResponse(&it->second, body ? *body : std::string());
    }
  }
  AdvanceEntry();
}

void ThreatDetailsCacheCollector::ReadResponse(ClientSafeBrowsingReportRequest::Resource* resource,
                                               const std::string& body) {
  // The response part exists even without headers.
  ClientSafeBrowsingReportRequest::HTTPResponse* response = resource->mutable_response();
  const network::mojom::URLResponseHead* head = current_load_->ResponseInfo();
  if (head && head->headers) {
    response->mutable_firstline()->set_code(head->headers->response_code());
    size_t iter = 0;
    std::string name;
    std::string value;
    while (head->headers->EnumerateHeaderLines(&iter, &name, &value)) {
      if (base::EqualsCaseInsensitiveASCII(name, "set-cookie")) {
        continue;
      }
      ClientSafeBrowsingReportRequest::HTTPHeader* header = response->add_headers();
      header->set_name(name);
      header->set_value(value);
    }
    // Every answer here came directly (no proxies): its peer is the server.
    if (!head->remote_endpoint.empty()) {
      response->set_remote_ip(head->remote_endpoint);
    }
  }
  // The limit is inclusive: 1024 bytes are copied, while for 1025 only the length and digest below
  // are set.
  if (body.size() <= kMaxBodySizeBytes) {
    response->set_body(body);
  }
  // The cast cannot overflow, because the load is capped at 1 << 20 bytes.
  response->set_body_length(static_cast<int32_t>(body.size()));
  response->set_body_digest(Md5Hex(body));
}

// Runs inside the loader's own completion callback, so the loader may be destroyed here only
// because nothing reads its response info afterwards. Posting the next step, instead of calling
// it, keeps the stack flat over a long list, and the weak pointer drops that step if the collector
// is gone.
void ThreatDetailsCacheCollector::AdvanceEntry() {
  ++position_;
  current_load_.reset();
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ThreatDetailsCacheCollector::OpenEntry, weak_factory_.GetWeakPtr()));
}

// The flag is written before the callback is posted, so `done` sees the final value. The posted
// closure is not tied to the weak pointer: once posted, it runs even if the collector is destroyed
// first.
void ThreatDetailsCacheCollector::AllDone(bool success) {
  *result_ = success;
  if (done_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(done_));
  }
}

}  // namespace talvex_safe_browsing
