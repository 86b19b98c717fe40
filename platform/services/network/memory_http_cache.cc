/*
 * Stores successful GET answers by URL and plays them back through the same client events a
 * network load gives. An answer enters through CacheWritingLoader, which copies head and body
 * while passing the events on and calls Put at the end. It leaves through Get, as a copy that
 * CacheOnlyLoader hands to its client in posted steps. MaybeCreateFreshLoader lets an entry out
 * only after checking request, partition and age; CreateCacheOnlyLoader skips those checks. A URL
 * has one entry, whichever partition stored it last, and Put and Get reach the shared state under
 * one lock.
 */
#include "services/network/memory_http_cache.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_completion_status.h"

namespace network {
namespace {

// Longer lifetimes count as this long (a year): a server's number stays
// within what a time can hold.
constexpr int64_t kMaxFreshSeconds = 365 * 24 * 60 * 60;

// The seconds of "max-age=<n>" in a Cache-Control value, when given, at
// most kMaxFreshSeconds.
std::optional<int64_t> MaxAgeOf(std::string_view cache_control) {
  for (std::string_view directive :
       base::SplitStringPiece(cache_control, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (!base::StartsWith(directive, "max-age=", base::CompareCase::INSENSITIVE_ASCII)) {
      continue;
    }
    int64_t seconds = 0;
    // The 8 skips "max-age=". Text, an empty value, a negative or a number too big for 64 bits
    // means no max-age at all, and later directives are not tried. "public, max-age=600" gives
    // 600; 9223372036854775807 still parses and is cut to 31536000.
    if (base::StringToInt64(directive.substr(8), &seconds) && seconds >= 0) {
      return std::min(seconds, kMaxFreshSeconds);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool HasDirective(std::string_view cache_control, std::string_view name) {
  for (std::string_view directive :
       base::SplitStringPiece(cache_control, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (base::EqualsCaseInsensitiveASCII(directive, name)) {
      return true;
    }
  }
  return false;
}

// Whether the request lets a stored answer stand in for the server's.
bool RequestAllowsFreshAnswer(const ResourceRequest& request) {
  // An entry does not record the headers of the request that stored it. A request with its own
  // credentials may be due a different answer, and one with a Range wants a part where the entry
  // holds a whole 200 body.
  if (request.method != net::HttpRequestHeaders::kGetMethod ||
      (request.load_flags & (net::LOAD_BYPASS_CACHE | net::LOAD_VALIDATE_CACHE |
                             net::LOAD_DISABLE_CACHE)) ||
      request.headers.HasHeader("Authorization") || request.headers.HasHeader("Range")) {
    return false;
  }
  if (std::optional<std::string> pragma = request.headers.GetHeader("Pragma");
      pragma && HasDirective(*pragma, "no-cache")) {
    return false;
  }
  if (std::optional<std::string> control = request.headers.GetHeader("Cache-Control")) {
    // An absent or unreadable max-age is nullopt and forbids nothing; only an explicit 0 does.
    const std::optional<int64_t> max_age = MaxAgeOf(*control);
    if (HasDirective(*control, "no-cache") || HasDirective(*control, "no-store") ||
        (max_age && *max_age == 0)) {
      return false;
    }
  }
  return true;
}

// Whether `entry` may still answer without the server, at `now`.
bool IsFresh(const MemoryHttpCache::Entry& entry, base::Time now) {
  const net::HttpResponseHeaders* headers = entry.head.headers.get();
  // Which request headers the stored answer depended on cannot be compared later, so any Vary
  // rules the entry out.
  if (!headers || headers->HasHeader("Vary")) {
    return false;
  }
  // Repeated header lines are joined with commas, so a no-cache on a second Cache-Control line is
  // seen too.
  const std::optional<std::string> control = headers->GetNormalizedHeader("Cache-Control");
  if (!control || HasDirective(*control, "no-cache")) {
    return false;
  }
  const std::optional<int64_t> max_age = MaxAgeOf(*control);
  if (!max_age) {
    return false;
  }
  // No Age header leaves 0; one that does not parse makes the entry stale rather than new.
  int64_t age = 0;
  if (std::optional<std::string> age_header = headers->GetNormalizedHeader("Age");
      age_header && (!base::StringToInt64(*age_header, &age) || age < 0)) {
    return false;
  }
  // With max-age 600 and Age 100 the entry is fresh while held less than 500 seconds. A negative
  // time means the clock was set back, and counts as stale. Testing age first keeps the
  // subtraction above zero.
  const base::TimeDelta stored_for = now - entry.stored_at;
  return stored_for >= base::TimeDelta() && age < *max_age &&
         stored_for < base::Seconds(*max_age - age);
}

// Answers from a cache entry (or with a miss), one posted step at a time:
// the client may destroy the loader in any of them.
class CacheOnlyLoader : public URLLoader {
 public:
  CacheOnlyLoader(std::optional<MemoryHttpCache::Entry> entry, URLLoaderClient* client)
      : entry_(std::move(entry)), client_(client) {
    // Posted, not called, so that the creator holds the loader before the client hears anything.
    Post(&CacheOnlyLoader::SendHead);
  }

  // URLLoader: the body is in memory, nothing to pause.
  void PauseReadingBodyFromNet() override {}
  void ResumeReadingBodyFromNet() override {}

 private:
  void Post(void (CacheOnlyLoader::*step)()) {
    // The weak pointer drops a waiting step once the loader is destroyed, and the default runner
    // keeps every step on the sequence that created it.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(step, weak_factory_.GetWeakPtr()));
  }
  void SendHead() {
    if (!entry_) {
      client_->OnComplete(URLLoaderCompletionStatus(net::ERR_CACHE_MISS));
      return;
    }
    // Posted before the client is called, since `this` may be gone afterwards; the step still runs
    // later, so head, body and completion keep their order.
    Post(&CacheOnlyLoader::SendBody);
    auto head = std::make_unique<mojom::URLResponseHead>(entry_->head);
    head->was_fetched_via_cache = true;
    head->network_accessed = false;
    client_->OnReceiveResponse(std::move(head));
  }
  void SendBody() {
    Post(&CacheOnlyLoader::SendComplete);
    client_->OnReceiveData(entry_->body);
  }
  void SendComplete() {
    URLLoaderCompletionStatus status(net::OK);
    status.exists_in_cache = true;
    status.decoded_body_length = static_cast<int64_t>(entry_->body.size());
    client_->OnComplete(status);
  }

  std::optional<MemoryHttpCache::Entry> entry_;
  URLLoaderClient* const client_;
  base::WeakPtrFactory<CacheOnlyLoader> weak_factory_{this};
};

// Stands between a network load and its client, keeping a copy of a
// successful answer for the cache. Every event goes on to the client last:
// the client may destroy this loader.
class CacheWritingLoader : public URLLoader, public URLLoaderClient {
 public:
  CacheWritingLoader(MemoryHttpCache* cache, const GURL& url, std::string partition,
                     URLLoaderClient* client)
      : cache_(cache), url_(url), partition_(std::move(partition)), client_(client) {}

  // Must run before the client pauses or resumes, as both calls use inner_ without a null check.
  void set_inner(std::unique_ptr<URLLoader> inner) { inner_ = std::move(inner); }

  // URLLoader:
  void PauseReadingBodyFromNet() override { inner_->PauseReadingBodyFromNet(); }
  void ResumeReadingBodyFromNet() override { inner_->ResumeReadingBodyFromNet(); }

  // URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         mojom::URLResponseHeadPtr head) override {
    // The answer is kept under the URL that gave it: if /a redirects to /b, the entry is for /b
    // and /a gets none.
    url_ = redirect_info.new_url;
    client_->OnReceiveRedirect(redirect_info, std::move(head));
  }
  void OnReceiveResponse(mojom::URLResponseHeadPtr head) override {
    // Copied before the head is moved to the client. Any status but 200 leaves head_ empty, and
    // the loader then only forwards.
    if (head && head->headers && head->headers->response_code() == 200 &&
        !head->headers->HasHeaderValue("cache-control", "no-store")) {
      head_ = *head;
    }
    client_->OnReceiveResponse(std::move(head));
  }
  void OnReceiveData(std::string_view data) override {
    if (head_) {
      // A body of exactly kMaxBodyBytes is kept. One byte more clears head_, so later chunks are
      // neither gathered nor stored.
      if (body_.size() + data.size() > MemoryHttpCache::kMaxBodyBytes) {
        head_.reset();  // Too large to keep.
        body_.clear();
      } else {
        body_.append(data);
      }
    }
    client_->OnReceiveData(data);
  }
  void OnComplete(const URLLoaderCompletionStatus& status) override {
    // A load that failed midway holds only part of a body, so it is not stored.
    if (status.error_code == net::OK && head_) {
      cache_->Put(url_, *head_, std::move(body_), partition_);
    }
    client_->OnComplete(status);
  }

 private:
  // Not owned: the cache must outlive its writing loaders.
  MemoryHttpCache* const cache_;
  GURL url_;
  const std::string partition_;
  URLLoaderClient* const client_;
  std::unique_ptr<URLLoader> inner_;
  // Set only while the answer is still a candidate for the cache.
  std::optional<mojom::URLResponseHead> head_;
  std::string body_;
};

}  // namespace

MemoryHttpCache::MemoryHttpCache() = default;
MemoryHttpCache::~MemoryHttpCache() = default;

// static
bool MemoryHttpCache::IsCacheable(const ResourceRequest& request) {
  return request.method == net::HttpRequestHeaders::kGetMethod &&
         !(request.load_flags & (net::LOAD_DISABLE_CACHE | net::LOAD_ONLY_FROM_CACHE)) &&
         request.url.SchemeIsHTTPOrHTTPS();
}

// static
std::string MemoryHttpCache::PartitionOf(const ResourceRequest& request) {
  if (!request.trusted_params || !request.trusted_params->isolation_info.top_frame_origin()) {
    return std::string();
  }
  const url::Origin& top = *request.trusted_params->isolation_info.top_frame_origin();
  // An opaque origin serializes to "null", which would put unrelated pages in one partition, so it
  // gets the empty one. Otherwise the key is the whole origin: two subdomains have different
  // partitions.
  return top.opaque() ? std::string() : top.Serialize();
}

void MemoryHttpCache::Put(const GURL& url, const mojom::URLResponseHead& head, std::string body,
                          std::string partition) {
  if (body.size() > kMaxBodyBytes) {
    return;
  }
  // A copy of its own, without the cookies the answer set: a stored answer
  // sets none again.
  mojom::URLResponseHead kept = head;
  if (head.headers) {
    // Copying the head shares its reference-counted headers, so removing a cookie there would also
    // change what the caller holds.
    kept.headers = base::MakeRefCounted<net::HttpResponseHeaders>(head.headers->ToString());
    kept.headers->RemoveHeader("Set-Cookie");
  }
  std::lock_guard<std::mutex> hold(lock_);
  const std::string key = url.spec();
  // entries_ and order_ must hold the same keys, once each. A replaced URL gives back its bytes
  // and moves to the newest end.
  if (auto it = entries_.find(key); it != entries_.end()) {
    total_bytes_ -= it->second.body.size();
    entries_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), key));
  }
  // Counted before the body is moved away below.
  total_bytes_ += body.size();
  entries_[key] = Entry{std::move(kept), std::move(body), std::move(partition), base::Time::Now()};
  order_.push_back(key);
  // One body is at most 1 MiB and the total 16 MiB, so the loop stops before it reaches the entry
  // just added.
  while (!order_.empty() && (total_bytes_ > kMaxTotalBytes || entries_.size() > kMaxEntries)) {
    auto oldest = entries_.find(order_.front());
    total_bytes_ -= oldest->second.body.size();
    entries_.erase(oldest);
    order_.pop_front();
  }
}

std::optional<MemoryHttpCache::Entry> MemoryHttpCache::Get(const GURL& url) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = entries_.find(url.spec());
  if (it == entries_.end()) {
    return std::nullopt;
  }
  // A copy, so a later Put can evict or replace the entry while a loader is still sending it.
  return it->second;
}

std::unique_ptr<URLLoader> MemoryHttpCache::CreateCacheOnlyLoader(const GURL& url,
                                                                  URLLoaderClient* client) {
  return std::make_unique<CacheOnlyLoader>(Get(url), client);
}

std::unique_ptr<URLLoader> MemoryHttpCache::MaybeCreateFreshLoader(const ResourceRequest& request,
                                                                   URLLoaderClient* client) {
  const std::string partition = PartitionOf(request);
  // The empty partition is refused here, or loads without a top frame would match each other's
  // entries.
  if (partition.empty() || !request.url.SchemeIsHTTPOrHTTPS() ||
      !RequestAllowsFreshAnswer(request)) {
    return nullptr;
  }
  std::optional<Entry> entry = Get(request.url);
  if (!entry || entry->partition != partition || !IsFresh(*entry, base::Time::Now())) {
    return nullptr;
  }
  return std::make_unique<CacheOnlyLoader>(std::move(entry), client);
}

std::unique_ptr<URLLoader> MemoryHttpCache::CreateCacheWritingLoader(
    const ResourceRequest& request, URLLoaderClient* client,
    base::OnceCallback<std::unique_ptr<URLLoader>(URLLoaderClient*)> start) {
  // The wrapper has to exist first, because `start` needs it as the client of the network loader
  // it creates.
  auto loader =
      std::make_unique<CacheWritingLoader>(this, request.url, PartitionOf(request), client);
  loader->set_inner(std::move(start).Run(loader.get()));
  return loader;
}

}  // namespace network
