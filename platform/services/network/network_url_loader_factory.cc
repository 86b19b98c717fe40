#include "services/network/network_url_loader_factory.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_util.h"
#include "base/task/internal/task_queue_registry.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time_override.h"
#include "net/base/ip_address_space.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/http/http_util.h"
#include "net/url_request/redirect_info.h"
#include "services/network/dns_request_counter.h"
#include "services/network/memory_http_cache.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/upload_body_reader.h"
#include "url/gurl.h"
#include "url/url_constants.h"
#include "url/origin.h"
#include "url/url_util.h"

namespace network {

namespace {
class CurlURLLoader;
}

namespace internal {

// One transfer, owned by the worker thread from Start until it ends.
struct Transfer {
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (header_list) curl_slist_free_all(header_list);
    if (resolve_list) curl_slist_free_all(resolve_list);
    if (easy) curl_easy_cleanup(easy);
  }

  uint64_t id = 0;
  ResourceRequest request;
  std::string method;
  GURL url;
  // The body, read from its start at every send of the current hop.
  std::unique_ptr<UploadBodyReader> upload;
  // Why the body could not be read (a file gone or changed).
  int upload_error = net::OK;
  int redirects = 0;

  scoped_refptr<base::SequencedTaskRunner> runner;
  base::WeakPtr<CurlURLLoader> loader;

  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  curl_slist* resolve_list = nullptr;

  // The response being received.
  std::vector<std::string> header_lines;
  bool headers_complete = false;
  bool follow_redirect = false;
  scoped_refptr<net::HttpResponseHeaders> headers;
  int64_t body_bytes = 0;
  bool loopback_only = true;
  bool refused_by_policy = false;
  // Held to public addresses, and refused a socket for another.
  bool public_only = false;
  bool refused_by_address_space = false;
  bool paused = false;

  // Scheduling: where the transfer queues for a connection, and whether it
  // holds one of its group's slots (its easy handle is in the multi).
  net::RequestPriority priority = net::MEDIUM;
  uint64_t order = 0;  // Start order, kept across redirects and retries.
  std::string group;   // "scheme://host:port" of the current URL.
  bool active = false;
  // Times the current hop's request went out, curl's own re-sends on a
  // kept-alive connection found closed included.
  int sends = 0;
  base::TimeTicks last_byte_time;
};

class CurlWorker {
 public:
  explicit CurlWorker(const NetworkURLLoaderFactory::Options& options);
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;
  ~CurlWorker();

  uint64_t NextId() { return next_id_.fetch_add(1) + 1; }
  uint64_t max_upload_size() const { return options_.max_upload_size; }

  void Start(std::unique_ptr<Transfer> transfer);
  void Cancel(uint64_t id);
  void Pause(uint64_t id);
  void Resume(uint64_t id);

  // Returns net::OK when `url` may be loaded under the connection policy,
  // and fills in the names to resolve without DNS.
  int CheckPolicy(const GURL& url, ResourceRequest::AddressSpacePolicy address_space,
                  curl_slist** resolve_list) const;

 private:
  enum class CommandType { kStart, kCancel, kPause, kResume };
  struct Command {
    CommandType type;
    uint64_t id = 0;
    std::unique_ptr<Transfer> transfer;
  };

  // Pending transfers by priority (highest first), then start order.
  using QueueKey = std::tuple<int, uint64_t, uint64_t>;  // (-priority, order, id)

  void Post(Command command);
  void Run();
  void RunCommand(Command& command);
  bool Configure(Transfer& transfer);
  // Puts `transfer` in the queue for a connection of its URL's group.
  void Enqueue(Transfer& transfer);
  // Gives free connection slots to queued transfers, best first.
  void StartQueued();
  void Activate(Transfer& transfer);
  void Deactivate(Transfer& transfer);
  // Fails transfers that got no byte for the stall timeout.
  void FailStalled();
  // Whether a transfer heard from its peer lately (or, active, began lately).
  bool HasLiveWork() const;
  // Holds the process busy for the task queues while `live`. Under lock_.
  void SetHoldingProcess(bool live);
  // Sends `transfer` again after its connection was reset; false when it
  // may not be.
  bool MaybeRetry(Transfer& transfer, CURLcode result);
  void OnTransferDone(Transfer& transfer, CURLcode result);
  void Finish(uint64_t id, int error);
  void RemoveTransfer(uint64_t id);

  static size_t OnHeaderLine(char* buffer, size_t size, size_t count, void* data);
  static size_t OnBody(char* buffer, size_t size, size_t count, void* data);
  static size_t OnReadUpload(char* buffer, size_t size, size_t count, void* data);
  static int OnSeekUpload(void* data, curl_off_t offset, int origin);
  static curl_socket_t OnOpenSocket(void* data, curlsocktype purpose, curl_sockaddr* address);
  static int OnBeforeSend(void* data, char* primary_ip, char* local_ip, int primary_port,
                          int local_port);

  const NetworkURLLoaderFactory::Options options_;
  CURLM* multi_ = nullptr;
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;  // worker thread only
  std::set<QueueKey> queue_;                                 // worker thread only
  std::map<std::string, int> active_per_group_;              // worker thread only
  int active_total_ = 0;                                     // worker thread only

  std::mutex lock_;
  std::deque<Command> commands_;  // guarded by lock_
  // The worker thread's batch taken from `commands_`: a member, so the
  // thread reuses its storage and it always belongs to the worker.
  std::deque<Command> running_commands_;
  bool stop_ = false;             // guarded by lock_
  bool holding_process_ = false;  // guarded by lock_

  std::atomic<uint64_t> next_id_{0};
  std::thread thread_;
};

}  // namespace internal

namespace {

using internal::CurlWorker;
using internal::Transfer;

// The stall clock reads real time: the wire does not run on a test's mock
// clock, which leaps ahead whenever the test's own thread is idle and
// would fail live transfers as stalled.
base::TimeTicks WireNow() {
  return base::subtle::TimeTicksNowIgnoringOverride();
}

bool IsLoopbackAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) return in6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

bool IsLoopbackLiteral(std::string_view ip) {
  sockaddr_in in{};
  if (inet_pton(AF_INET, std::string(ip).c_str(), &in.sin_addr) == 1) {
    in.sin_family = AF_INET;
    return IsLoopbackAddress(reinterpret_cast<sockaddr*>(&in));
  }
  sockaddr_in6 in6{};
  if (inet_pton(AF_INET6, std::string(ip).c_str(), &in6.sin6_addr) == 1) {
    in6.sin6_family = AF_INET6;
    return IsLoopbackAddress(reinterpret_cast<sockaddr*>(&in6));
  }
  return false;
}

// Methods that mean the same when sent twice.
bool IsIdempotent(std::string_view method) {
  for (std::string_view m : {"GET", "HEAD", "OPTIONS", "PUT", "DELETE", "TRACE"}) {
    if (method == m) return true;
  }
  return false;
}

// A request's place in the queue when its caller gave none.
net::RequestPriority DefaultPriority(int resource_type) {
  switch (resource_type) {
    case 0:   // main frame
    case 1:   // sub frame
    case 2:   // style sheet
    case 5:   // font
      return net::HIGHEST;
    case 3:   // script
    case 13:  // XHR and fetch
      return net::MEDIUM;
    case 4:   // image
    case 12:  // favicon
    case 14:  // ping
      return net::LOWEST;
    case 11:  // prefetch
      return net::IDLE;
    default:
      return net::LOW;
  }
}

std::string GroupOf(const GURL& url) {
  return url.scheme() + "://" + url.HostNoBrackets() + ":" + std::to_string(url.EffectiveIntPort());
}

int NetErrorFromCurl(CURLcode code) {
  switch (code) {
    case CURLE_OK: return net::OK;
    case CURLE_UNSUPPORTED_PROTOCOL: return net::ERR_UNKNOWN_URL_SCHEME;
    case CURLE_URL_MALFORMAT: return net::ERR_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_PROXY: return net::ERR_PROXY_CONNECTION_FAILED;
    case CURLE_COULDNT_RESOLVE_HOST: return net::ERR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return net::ERR_CONNECTION_REFUSED;
    case CURLE_WEIRD_SERVER_REPLY: return net::ERR_INVALID_HTTP_RESPONSE;
    case CURLE_HTTP2: case CURLE_HTTP2_STREAM: return net::ERR_HTTP2_PROTOCOL_ERROR;
    case CURLE_PARTIAL_FILE: return net::ERR_CONTENT_LENGTH_MISMATCH;
    // No overall timeout is set: curl times out only connects.
    case CURLE_OPERATION_TIMEDOUT: return net::ERR_CONNECTION_TIMED_OUT;
    case CURLE_SSL_CONNECT_ERROR: return net::ERR_SSL_PROTOCOL_ERROR;
    case CURLE_TOO_MANY_REDIRECTS: return net::ERR_TOO_MANY_REDIRECTS;
    case CURLE_GOT_NOTHING: return net::ERR_EMPTY_RESPONSE;
    case CURLE_SEND_ERROR: case CURLE_RECV_ERROR: return net::ERR_CONNECTION_RESET;
    case CURLE_PEER_FAILED_VERIFICATION: return net::ERR_CERT_AUTHORITY_INVALID;
    case CURLE_BAD_CONTENT_ENCODING: return net::ERR_CONTENT_DECODING_FAILED;
    case CURLE_OUT_OF_MEMORY: return net::ERR_OUT_OF_MEMORY;
    case CURLE_ABORTED_BY_CALLBACK: return net::ERR_ABORTED;
    default: return net::ERR_FAILED;
  }
}

// The client-side handle of one transfer. Lives on the sequence that
// started the load; the worker posts every event here.
class CurlURLLoader : public URLLoader {
 public:
  CurlURLLoader(std::shared_ptr<CurlWorker> worker, URLLoaderClient* client)
      : worker_(std::move(worker)), client_(client) {}

  ~CurlURLLoader() override {
    if (id_) worker_->Cancel(id_);
  }

  void Start(const ResourceRequest& request, curl_slist* resolve_list) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id_ = worker_->NextId();
    transfer->request = request;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->priority = request.priority.value_or(DefaultPriority(request.resource_type));
    if (request.request_body && request.request_body->size() > 0) {
      transfer->upload = std::make_unique<UploadBodyReader>(request.request_body);
    }
    transfer->resolve_list = resolve_list;
    transfer->runner = base::SequencedTaskRunner::GetCurrentDefault();
    transfer->loader = weak_factory_.GetWeakPtr();
    worker_->Start(std::move(transfer));
  }

  void FailSoon(int error) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&CurlURLLoader::OnComplete, weak_factory_.GetWeakPtr(),
                                  URLLoaderCompletionStatus(error)));
  }

  // URLLoader:
  void PauseReadingBodyFromNet() override {
    if (id_) worker_->Pause(id_);
  }
  void ResumeReadingBodyFromNet() override {
    if (id_) worker_->Resume(id_);
  }

  // Events from the worker. Each calls the client last: the client may
  // destroy this loader.
  void OnRedirect(const net::RedirectInfo& info, mojom::URLResponseHeadPtr head) {
    client_->OnReceiveRedirect(info, std::move(head));
  }
  void OnResponse(mojom::URLResponseHeadPtr head) { client_->OnReceiveResponse(std::move(head)); }
  void OnData(const std::string& data) { client_->OnReceiveData(data); }
  void OnComplete(const URLLoaderCompletionStatus& status) {
    id_ = 0;
    client_->OnComplete(status);
  }

 private:
  std::shared_ptr<CurlWorker> worker_;
  URLLoaderClient* client_;
  uint64_t id_ = 0;
  base::WeakPtrFactory<CurlURLLoader> weak_factory_{this};
};

// The leaf certificate of `easy`'s TLS connection, DER; empty when there is
// none (plain http, or a backend other than OpenSSL).
std::string PeerCertificateDer(CURL* easy) {
  curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
      info->backend != CURLSSLBACKEND_OPENSSL || !info->internals) {
    return "";
  }
  X509* cert = SSL_get1_peer_certificate(static_cast<SSL*>(info->internals));
  if (!cert) return "";
  unsigned char* der = nullptr;
  const int length = i2d_X509(cert, &der);
  std::string result;
  if (length > 0) result.assign(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
  OPENSSL_free(der);
  X509_free(cert);
  return result;
}

mojom::URLResponseHeadPtr MakeHead(const scoped_refptr<net::HttpResponseHeaders>& headers,
                                   Transfer& transfer) {
  auto head = std::make_unique<mojom::URLResponseHead>();
  if (transfer.request.send_ssl_info && transfer.url.SchemeIs("https")) {
    head->ssl_info = net::SSLInfo{PeerCertificateDer(transfer.easy)};
  }
  head->headers = headers;
  head->network_accessed = true;
  headers->GetMimeTypeAndCharset(&head->mime_type, &head->charset);
  head->content_length = headers->GetContentLength();
  head->response_time = base::Time::Now();
  // The peer the answer came from (direct: there are no proxies here).
  char* ip = nullptr;
  long port = 0;
  if (transfer.easy && curl_easy_getinfo(transfer.easy, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK &&
      ip && *ip && curl_easy_getinfo(transfer.easy, CURLINFO_PRIMARY_PORT, &port) == CURLE_OK) {
    const std::string address(ip);
    head->remote_endpoint = (address.find(':') != std::string::npos ? "[" + address + "]" : address) +
                            ":" + std::to_string(port);
  }
  return head;
}

}  // namespace

namespace internal {

CurlWorker::CurlWorker(const NetworkURLLoaderFactory::Options& options) : options_(options) {
  static std::once_flag global_init;
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // curl's own caps hold the sockets to the same limits, closing an idle
  // connection elsewhere when a new one is needed.
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS,
                    static_cast<long>(options_.max_connections_per_host));
  curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS,
                    static_cast<long>(options_.max_connections_total));
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(options_.max_connections_total));
  thread_ = std::thread(&CurlWorker::Run, this);
}

CurlWorker::~CurlWorker() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
}

void CurlWorker::Post(Command command) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    commands_.push_back(std::move(command));
    SetHoldingProcess(true);
  }
  curl_multi_wakeup(multi_);
}

void CurlWorker::Start(std::unique_ptr<Transfer> transfer) {
  Post({CommandType::kStart, transfer->id, std::move(transfer)});
}
void CurlWorker::Cancel(uint64_t id) { Post({CommandType::kCancel, id, nullptr}); }
void CurlWorker::Pause(uint64_t id) { Post({CommandType::kPause, id, nullptr}); }
void CurlWorker::Resume(uint64_t id) { Post({CommandType::kResume, id, nullptr}); }

int CurlWorker::CheckPolicy(const GURL& url, ResourceRequest::AddressSpacePolicy address_space,
                            curl_slist** resolve_list) const {
  if (!url.is_valid()) return net::ERR_INVALID_URL;
  if (!url.SchemeIsHTTPOrHTTPS()) return net::ERR_UNKNOWN_URL_SCHEME;
  const std::string host = url.HostNoBrackets();
  const std::string port = std::to_string(url.EffectiveIntPort());
  std::string pinned_ip;
  if (auto rule = options_.host_resolver_rules.find(host);
      rule != options_.host_resolver_rules.end()) {
    pinned_ip = rule->second;
  } else if (!options_.allow_non_loopback && !url.HostIsIPAddress()) {
    // Names other than localhost would need DNS, which leaves the machine.
    if (host == "localhost" || base::EndsWith(host, ".localhost")) {
      pinned_ip = "127.0.0.1";
    } else {
      return net::ERR_NETWORK_ACCESS_DENIED;
    }
  }
  // Where the address is known now (a literal or a rule), a request held to
  // public addresses is refused before anything is sent; otherwise the
  // socket it would open is checked.
  if (address_space == ResourceRequest::AddressSpacePolicy::kPublicOnly) {
    const std::optional<net::IPAddressSpace> space =
        net::IPAddressSpaceOfLiteral(pinned_ip.empty() ? host : pinned_ip);
    if (space && *space != net::IPAddressSpace::kPublic) {
      return net::ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS;
    }
  }
  if (!options_.allow_non_loopback) {
    const std::string ip = pinned_ip.empty() ? host : pinned_ip;
    if (!IsLoopbackLiteral(ip)) return net::ERR_NETWORK_ACCESS_DENIED;
  }
  if (!url.HostIsIPAddress()) {
    DnsRequestCounter::GetInstance()->RecordResolution(/*over_https=*/false);
  }
  if (!pinned_ip.empty()) {
    const std::string entry = host + ":" + port + ":" + pinned_ip;
    *resolve_list = curl_slist_append(*resolve_list, entry.c_str());
  }
  return net::OK;
}

void CurlWorker::Run() {
  // Often enough to notice a stall soon after it passes the timeout.
  const int64_t poll_ms = std::clamp<int64_t>(options_.stall_timeout.InMilliseconds() / 4, 5, 1000);
  while (true) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stop_) break;
      running_commands_.swap(commands_);
    }
    for (Command& command : running_commands_) RunCommand(command);
    running_commands_.clear();

    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer) OnTransferDone(*transfer, message->data.result);
    }
    FailStalled();
    StartQueued();
    {
      std::lock_guard<std::mutex> hold(lock_);
      SetHoldingProcess(!commands_.empty() || HasLiveWork());
    }
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(poll_ms), nullptr);
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    SetHoldingProcess(false);
  }
  // Shutting down: transfers end without telling their clients, whose
  // loaders are gone or about to be.
  for (auto& [id, transfer] : transfers_) {
    if (transfer->active) curl_multi_remove_handle(multi_, transfer->easy);
  }
  transfers_.clear();
  queue_.clear();
}

void CurlWorker::Enqueue(Transfer& t) {
  t.group = GroupOf(t.url);
  queue_.insert({-static_cast<int>(t.priority), t.order, t.id});
}

void CurlWorker::StartQueued() {
  for (auto it = queue_.begin(); it != queue_.end() && active_total_ < options_.max_connections_total;) {
    auto found = transfers_.find(std::get<2>(*it));
    if (found == transfers_.end()) {
      it = queue_.erase(it);
      continue;
    }
    Transfer& t = *found->second;
    if (active_per_group_[t.group] >= options_.max_connections_per_host) {
      ++it;
      continue;
    }
    it = queue_.erase(it);
    if (!Configure(t)) {
      Finish(t.id, net::ERR_FAILED);
      continue;
    }
    Activate(t);
  }
}

void CurlWorker::Activate(Transfer& t) {
  t.active = true;
  ++active_per_group_[t.group];
  ++active_total_;
  t.last_byte_time = WireNow();
  curl_multi_add_handle(multi_, t.easy);
  // A reader that paused while the load waited stays paused.
  if (t.paused) curl_easy_pause(t.easy, CURLPAUSE_RECV);
}

void CurlWorker::Deactivate(Transfer& t) {
  if (!t.active) {
    queue_.erase({-static_cast<int>(t.priority), t.order, t.id});
    return;
  }
  t.active = false;
  curl_multi_remove_handle(multi_, t.easy);
  --active_total_;
  if (auto it = active_per_group_.find(t.group); it != active_per_group_.end() && --it->second == 0) {
    active_per_group_.erase(it);
  }
}

// How long a transfer counts as live after its last byte. The worker polls
// at least once a second, so a quiet peer (a test's server that never
// answers) lets the process go idle within about this much real time.
constexpr base::TimeDelta kLiveTransferWindow = base::Seconds(3);

bool CurlWorker::HasLiveWork() const {
  const base::TimeTicks now = WireNow();
  for (const auto& [id, t] : transfers_) {
    if (t->active && !t->paused && now - t->last_byte_time < kLiveTransferWindow) {
      return true;
    }
  }
  return false;
}

void CurlWorker::SetHoldingProcess(bool live) {
  if (live == holding_process_) {
    return;
  }
  holding_process_ = live;
  base::internal::TaskQueueRegistry& registry = base::internal::TaskQueueRegistry::Get();
  if (live) {
    registry.HoldOutsideWork();
  } else {
    registry.ReleaseOutsideWork();
  }
}

void CurlWorker::FailStalled() {
  const base::TimeTicks now = WireNow();
  std::vector<uint64_t> stalled;
  for (const auto& [id, t] : transfers_) {
    if (t->active && !t->paused && now - t->last_byte_time >= options_.stall_timeout) {
      stalled.push_back(id);
    }
  }
  for (uint64_t id : stalled) Finish(id, net::ERR_TIMED_OUT);
}

bool CurlWorker::MaybeRetry(Transfer& t, CURLcode result) {
  const bool reset = result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR ||
                     result == CURLE_GOT_NOTHING;
  // Once an answer has begun, the client has seen it: no second try. A
  // request curl already sent twice has had its second try.
  if (!reset || t.sends != 1 || t.headers_complete || !IsIdempotent(t.method)) return false;
  Deactivate(t);
  Enqueue(t);
  return true;
}

void CurlWorker::RunCommand(Command& command) {
  switch (command.type) {
    case CommandType::kStart: {
      Transfer& transfer = *command.transfer;
      const uint64_t id = transfer.id;
      transfer.loopback_only = !options_.allow_non_loopback;
      transfer.order = id;
      transfers_[id] = std::move(command.transfer);
      // Its easy handle is made when a connection is free for it: a page
      // of thousands of images queues thousands of loads, and the handle
      // is most of what a queued load would hold.
      Enqueue(transfer);
      return;
    }
    case CommandType::kCancel:
      RemoveTransfer(command.id);
      return;
    case CommandType::kPause:
    case CommandType::kResume: {
      auto it = transfers_.find(command.id);
      if (it == transfers_.end()) return;
      it->second->paused = command.type == CommandType::kPause;
      // A paused reader is not a stalled server.
      it->second->last_byte_time = WireNow();
      // A load still waiting for a connection pauses once it has one.
      if (it->second->active) {
        curl_easy_pause(it->second->easy, it->second->paused ? CURLPAUSE_RECV : CURLPAUSE_CONT);
      }
      return;
    }
  }
}

bool CurlWorker::Configure(Transfer& t) {
  if (!t.easy) t.easy = curl_easy_init();
  if (!t.easy) return false;
  CURL* easy = t.easy;
  curl_easy_reset(easy);
  if (t.header_list) {
    curl_slist_free_all(t.header_list);
    t.header_list = nullptr;
  }
  t.header_lines.clear();
  t.headers_complete = false;
  t.follow_redirect = false;
  t.headers = nullptr;

  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_URL, t.url.spec().c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::max<int64_t>(1, options_.connect_timeout.InMilliseconds())));
  // HTTP/1.1: the connection limits count one request per connection.
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // A request that must not be sent twice gets a connection of its own:
  // curl re-sends on a kept-alive connection that turns out closed.
  // So does one held to public addresses: a kept-alive connection may lead
  // anywhere, and only a new one passes the socket check.
  t.public_only = t.request.address_space_policy == ResourceRequest::AddressSpacePolicy::kPublicOnly;
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, IsIdempotent(t.method) && !t.public_only ? 0L : 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  if (!options_.root_certificates_pem.empty()) {
    curl_blob roots{const_cast<char*>(options_.root_certificates_pem.data()),
                    options_.root_certificates_pem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &roots);
  }
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // No proxy from the environment: requests go where their URL says.
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlWorker::OnHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlWorker::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlWorker::OnOpenSocket);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &t);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlWorker::OnBeforeSend);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
  if (t.resolve_list) curl_easy_setopt(easy, CURLOPT_RESOLVE, t.resolve_list);

  // Method and body.
  if (t.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (t.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (t.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    if (t.upload || t.method == "POST") {
      // The body is read as it is sent, so file ranges never sit in memory
      // whole; its length is known, so it goes with a Content-Length.
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(t.upload ? t.upload->size() : 0));
      if (t.upload) {
        t.upload->Rewind();
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlWorker::OnReadUpload);
        curl_easy_setopt(easy, CURLOPT_READDATA, &t);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &CurlWorker::OnSeekUpload);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, &t);
      }
    }
  }

  // Headers: the caller's, without a Cookie header when credentials are
  // omitted, and without curl's own defaults where the caller set one.
  bool has_user_agent = false;
  bool has_content_type = false;
  bool has_referer = false;
  for (const auto& header : t.request.headers.GetHeaderVector()) {
    if (base::EqualsCaseInsensitiveASCII(header.key, "Referer")) has_referer = true;
    if (base::EqualsCaseInsensitiveASCII(header.key, "Cookie") &&
        t.request.credentials_mode == mojom::CredentialsMode::kOmit) {
      continue;
    }
    if (base::EqualsCaseInsensitiveASCII(header.key, "User-Agent")) has_user_agent = true;
    if (base::EqualsCaseInsensitiveASCII(header.key, "Content-Type")) has_content_type = true;
    const std::string line =
        header.value.empty() ? header.key + ";" : header.key + ": " + header.value;
    t.header_list = curl_slist_append(t.header_list, line.c_str());
  }
  // The request's referrer, as its loaders have already cut it, unless the
  // caller wrote the header itself.
  if (!has_referer && t.request.referrer.is_valid() &&
      t.request.referrer.SchemeIsHTTPOrHTTPS()) {
    const std::string line = "Referer: " + t.request.referrer.spec();
    t.header_list = curl_slist_append(t.header_list, line.c_str());
  }
  if (!has_user_agent && !options_.user_agent.empty()) {
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.user_agent.c_str());
  }
  if (!has_content_type && (t.method == "POST" || t.upload)) {
    // curl would otherwise claim a form body.
    t.header_list = curl_slist_append(t.header_list, "Content-Type:");
  }
  t.header_list = curl_slist_append(t.header_list, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.header_list);
  return true;
}

curl_socket_t CurlWorker::OnOpenSocket(void* data, curlsocktype purpose, curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(data);
  // The address actually dialled is checked too, whatever name led to it.
  if (t->loopback_only && !IsLoopbackAddress(&address->addr)) {
    t->refused_by_policy = true;
    return CURL_SOCKET_BAD;
  }
  if (t->public_only && net::IPAddressSpaceOf(&address->addr) != net::IPAddressSpace::kPublic) {
    t->refused_by_address_space = true;
    return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype, address->protocol);
}

int CurlWorker::OnBeforeSend(void* data, char*, char*, int, int) {
  auto* t = static_cast<Transfer*>(data);
  ++t->sends;
  // Never a second copy of a request that may change the server's state.
  if (t->sends > 1 && !IsIdempotent(t->method)) return CURL_PREREQFUNC_ABORT;
  return CURL_PREREQFUNC_OK;
}

size_t CurlWorker::OnHeaderLine(char* buffer, size_t size, size_t count, void* data) {
  auto* t = static_cast<Transfer*>(data);
  t->last_byte_time = WireNow();
  std::string line(buffer, size * count);
  if (base::StartsWith(line, "HTTP/")) {
    t->header_lines.clear();
    t->headers_complete = false;
  }
  if (line == "\r\n" || line == "\n") {
    std::string raw;
    for (const std::string& l : t->header_lines) raw += l;
    auto headers = base::MakeRefCounted<net::HttpResponseHeaders>(raw);
    const int code = headers->response_code();
    t->header_lines.clear();
    // Interim responses (100 Continue and the like) are skipped.
    if (code >= 100 && code < 200) return size * count;
    t->headers = std::move(headers);
    t->headers_complete = true;
    std::string location;
    if (t->headers->IsRedirect(&location) &&
        t->request.redirect_mode == mojom::RedirectMode::kFollow) {
      t->follow_redirect = true;
    } else {
      t->runner->PostTask(FROM_HERE, base::BindOnce(&CurlURLLoader::OnResponse, t->loader,
                                                    MakeHead(t->headers, *t)));
    }
    return size * count;
  }
  t->header_lines.push_back(std::move(line));
  return size * count;
}

size_t CurlWorker::OnReadUpload(char* buffer, size_t size, size_t count, void* data) {
  auto* t = static_cast<Transfer*>(data);
  // Sending counts as progress: a long upload is not a stalled server.
  t->last_byte_time = WireNow();
  const int64_t read = t->upload->Read(buffer, size * count);
  if (read < 0) {
    t->upload_error = static_cast<int>(read);
    return CURL_READFUNC_ABORT;
  }
  return static_cast<size_t>(read);
}

int CurlWorker::OnSeekUpload(void* data, curl_off_t offset, int origin) {
  auto* t = static_cast<Transfer*>(data);
  // curl seeks only to send the body again from its start.
  if (origin != SEEK_SET || offset != 0) return CURL_SEEKFUNC_CANTSEEK;
  t->upload->Rewind();
  return CURL_SEEKFUNC_OK;
}

size_t CurlWorker::OnBody(char* buffer, size_t size, size_t count, void* data) {
  auto* t = static_cast<Transfer*>(data);
  const size_t length = size * count;
  t->last_byte_time = WireNow();
  if (t->follow_redirect || !t->headers_complete) return length;
  t->body_bytes += static_cast<int64_t>(length);
  t->runner->PostTask(FROM_HERE, base::BindOnce(&CurlURLLoader::OnData, t->loader,
                                                std::string(buffer, length)));
  return length;
}

void CurlWorker::OnTransferDone(Transfer& t, CURLcode result) {
  const uint64_t id = t.id;
  if (result != CURLE_OK && MaybeRetry(t, result)) return;
  if (result != CURLE_OK) {
    Finish(id, t.refused_by_address_space ? net::ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS
               : t.refused_by_policy          ? net::ERR_NETWORK_ACCESS_DENIED
               : t.upload_error != net::OK    ? t.upload_error
                                              : NetErrorFromCurl(result));
    return;
  }
  if (!t.headers_complete || !t.headers) {
    Finish(id, net::ERR_EMPTY_RESPONSE);
    return;
  }
  if (!t.follow_redirect) {
    Finish(id, net::OK);
    return;
  }

  // Follow the redirect ourselves, so that every hop passes the policy.
  std::string location;
  t.headers->IsRedirect(&location);
  net::RedirectInfo info = net::RedirectInfo::ComputeRedirectInfo(
      t.method, t.url, t.headers->response_code(), location);
  if (++t.redirects > options_.max_redirects) {
    Finish(id, net::ERR_TOO_MANY_REDIRECTS);
    return;
  }
  if (!info.new_url.is_valid() || !info.new_url.SchemeIsHTTPOrHTTPS()) {
    Finish(id, net::ERR_UNSAFE_REDIRECT);
    return;
  }
  if (t.request.redirect_check && !t.request.redirect_check->MayFollow(info.new_url)) {
    Finish(id, net::ERR_BLOCKED_BY_CSP);
    return;
  }
  curl_slist* resolve_list = nullptr;
  const int policy = CheckPolicy(info.new_url, t.request.address_space_policy, &resolve_list);
  if (policy != net::OK) {
    if (resolve_list) curl_slist_free_all(resolve_list);
    Finish(id, policy);
    return;
  }
  if (t.resolve_list) curl_slist_free_all(t.resolve_list);
  t.resolve_list = resolve_list;
  t.runner->PostTask(FROM_HERE, base::BindOnce(&CurlURLLoader::OnRedirect, t.loader, info,
                                               MakeHead(t.headers, t)));
  if (info.new_method != t.method && info.new_method == "GET") {
    t.upload.reset();
    t.request.headers.RemoveHeader("Content-Type");
    t.request.headers.RemoveHeader("Content-Length");
  }
  if (!url::Origin::Create(t.url).IsSameOriginWith(url::Origin::Create(info.new_url))) {
    // Credentials written for one origin never follow a redirect to another.
    t.request.headers.RemoveHeader("Authorization");
  }
  t.method = info.new_method;
  t.url = info.new_url;
  t.request.url = info.new_url;
  t.sends = 0;
  // The next hop queues for a connection of its own host, ahead of later
  // requests of its priority (configured anew once it has one).
  Deactivate(t);
  Enqueue(t);
}

void CurlWorker::Finish(uint64_t id, int error) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Transfer& t = *it->second;
  URLLoaderCompletionStatus status(error);
  status.decoded_body_length = t.body_bytes;
  status.completion_time = base::TimeTicks::Now();
  t.runner->PostTask(FROM_HERE, base::BindOnce(&CurlURLLoader::OnComplete, t.loader, status));
  RemoveTransfer(id);
}

void CurlWorker::RemoveTransfer(uint64_t id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Deactivate(*it->second);
  transfers_.erase(it);
}

}  // namespace internal

NetworkURLLoaderFactory::Options::Options() = default;
NetworkURLLoaderFactory::Options::Options(const Options&) = default;
NetworkURLLoaderFactory::Options& NetworkURLLoaderFactory::Options::operator=(const Options&) =
    default;
NetworkURLLoaderFactory::Options::~Options() = default;

scoped_refptr<NetworkURLLoaderFactory> NetworkURLLoaderFactory::Create(const Options& options) {
  return base::WrapRefCounted(new NetworkURLLoaderFactory(options));
}

NetworkURLLoaderFactory::NetworkURLLoaderFactory(const Options& options)
    : worker_(std::make_shared<internal::CurlWorker>(options)),
      cache_(options.http_cache_enabled ? std::make_unique<MemoryHttpCache>() : nullptr) {}

NetworkURLLoaderFactory::~NetworkURLLoaderFactory() = default;

std::unique_ptr<URLLoader> NetworkURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    URLLoaderClient* client) {
  if (!cache_) {
    return request.load_flags & net::LOAD_ONLY_FROM_CACHE
               ? CreateFailingURLLoader(client, net::ERR_CACHE_MISS)
               : StartNetworkLoad(request, client);
  }
  if (request.load_flags & net::LOAD_ONLY_FROM_CACHE) {
    return cache_->CreateCacheOnlyLoader(request.url, client);
  }
  if (std::unique_ptr<URLLoader> fresh = cache_->MaybeCreateFreshLoader(request, client)) {
    return fresh;
  }
  if (MemoryHttpCache::IsCacheable(request)) {
    return cache_->CreateCacheWritingLoader(
        request, client,
        base::BindOnce(&NetworkURLLoaderFactory::StartNetworkLoad, base::Unretained(this),
                       request));
  }
  return StartNetworkLoad(request, client);
}

std::unique_ptr<URLLoader> NetworkURLLoaderFactory::StartNetworkLoad(
    const ResourceRequest& request, URLLoaderClient* client) {
  auto loader = std::make_unique<CurlURLLoader>(worker_, client);
  curl_slist* resolve_list = nullptr;
  int error = worker_->CheckPolicy(request.url, request.address_space_policy, &resolve_list);
  if (error == net::OK && !net::HttpUtil::IsValidMethod(request.method)) {
    error = net::ERR_METHOD_NOT_SUPPORTED;
  }
  if (error == net::OK && request.request_body &&
      request.request_body->size() > worker_->max_upload_size()) {
    error = net::ERR_FILE_TOO_BIG;
  }
  if (error != net::OK) {
    if (resolve_list) curl_slist_free_all(resolve_list);
    loader->FailSoon(error);
    return loader;
  }
  loader->Start(request, resolve_list);
  return loader;
}

}  // namespace network
