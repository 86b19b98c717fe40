/*
 * Loads URLs and answers TXT lookups for one network context. A load enters through
 * NetworkContextURLLoaderFactory, which holds the context weakly, and goes on to StartLoad, which
 * puts a ContextURLLoader between the real loader and the caller's client. The context keeps raw
 * pointers to its loaders, so a loader removes itself when it is deleted and is disconnected when
 * the context goes first. Lookups and cookie file writes run on the thread pool, while the
 * context's own members are used on one sequence.
 */
#include "services/network/network_context.h"

#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "net/base/net_errors.h"
#include "net/cookies/cookie_store.h"
#include "net/http/http_response_headers.h"
#include "services/network/cookie_database_file.h"
#include "services/network/dns_txt_lookup.h"
#include "services/network/public/cpp/resource_request.h"

namespace network {

// One load of a context: adds the jar's cookies to a request that includes
// credentials and stores what its answers set, then passes every event on.
// Owned by whoever started the load; the context fails it when it goes.
class ContextURLLoader : public URLLoader, public URLLoaderClient {
 public:
  ContextURLLoader(NetworkContext* context, URLLoaderClient* client, bool keeps_cookies,
                   GURL url)
      : context_(context->GetWeakPtr()),
        client_(client),
        keeps_cookies_(keeps_cookies),
        url_(std::move(url)) {
    context->AddLoader(this);
  }
  // After Disconnect context_ is null, so a loader that outlives its context does not reach into
  // the context's set.
  ~ContextURLLoader() override {
    if (context_) context_->RemoveLoader(this);
  }

  void Start(std::unique_ptr<URLLoader> inner) { inner_ = std::move(inner); }

  // The context is going: the load ends as a broken pipe would end it.
  void Disconnect() {
    // Dropping the inner loader first stops its events. The failure is posted so that no client
    // code runs inside the context's destructor, and the weak pointer cancels it if the owner
    // deletes this loader before the task runs.
    inner_.reset();
    context_.reset();
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ContextURLLoader::FailDisconnected, weak_factory_.GetWeakPtr()));
  }

  // URLLoader:
  void PauseReadingBodyFromNet() override {
    if (inner_) inner_->PauseReadingBodyFromNet();
  }
  void ResumeReadingBodyFromNet() override {
    if (inner_) inner_->ResumeReadingBodyFromNet();
  }

  // URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         mojom::URLResponseHeadPtr head) override {
    // Cookies belong to the address that sent them, so they are stored before url_ moves on: on a
    // redirect from /a to /b this answer is filed under /a and the next one under /b.
    StoreCookies(url_, head.get());
    url_ = redirect_info.new_url;
    client_->OnReceiveRedirect(redirect_info, std::move(head));
  }
  void OnReceiveResponse(mojom::URLResponseHeadPtr head) override {
    StoreCookies(url_, head.get());
    client_->OnReceiveResponse(std::move(head));
  }
  void OnReceiveData(std::string_view data) override { client_->OnReceiveData(data); }
  void OnComplete(const URLLoaderCompletionStatus& status) override {
    client_->OnComplete(status);
  }

 private:
  void StoreCookies(const GURL& url, const mojom::URLResponseHead* head) {
    if (!keeps_cookies_ || !context_ || !head || !head->headers) return;
    net::CookieStore* jar = context_->cookie_store();
    size_t iter = 0;
    bool stored = false;
    while (std::optional<std::string_view> line = head->headers->EnumerateHeader(&iter,
                                                                                 "Set-Cookie")) {
      // `|=` still evaluates its right side once `stored` is true, so later lines are not skipped.
      // Two accepted lines lead to one OnCookiesChanged, not two.
      stored |= jar->SetCookieFromLine(url, *line, net::CookieOptions(), std::nullopt);
    }
    if (stored) context_->OnCookiesChanged();
  }

  void FailDisconnected() { client_->OnComplete(URLLoaderCompletionStatus(net::ERR_FAILED)); }

  base::WeakPtr<NetworkContext> context_;
  URLLoaderClient* const client_;
  const bool keeps_cookies_;
  GURL url_;
  std::unique_ptr<URLLoader> inner_;
  base::WeakPtrFactory<ContextURLLoader> weak_factory_{this};
};

NetworkContextParams::NetworkContextParams() = default;
NetworkContextParams::NetworkContextParams(const NetworkContextParams&) = default;
NetworkContextParams& NetworkContextParams::operator=(const NetworkContextParams&) = default;
NetworkContextParams::~NetworkContextParams() = default;

NetworkContext::NetworkContext() {
  // ForCurrentProcess needs an initialized command line. Without the switch the value is empty,
  // which ResolveHost takes as no server.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    dns_server_ = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kDnsServerSwitch);
  }
}

NetworkContext::NetworkContext(NetworkContextParams params) : NetworkContext() {
  params_ = std::move(params);
  NetworkURLLoaderFactory::Options options = params_.loader_options;
  // The context's own cache setting replaces the one in loader_options; params() still returns the
  // options as given.
  options.http_cache_enabled = params_.http_cache_enabled;
  loader_factory_ = NetworkURLLoaderFactory::Create(options);
  cookie_store_ = std::make_unique<net::CookieStore>();
  // Only a context that lets its cookies be stored in the clear keeps them
  // on disk: there is no key here to encrypt them with.
  if (params_.file_paths && !params_.file_paths->cookie_database_name.empty() &&
      !params_.enable_encrypted_cookies) {
    // Set only here, together with the task runner: an empty path tells OnCookiesChanged that
    // there is no runner to post to.
    cookie_database_path_ =
        params_.file_paths->data_directory.Append(params_.file_paths->cookie_database_name);
    // One sequence keeps writes from overlapping, and BLOCK_SHUTDOWN lets a write already posted
    // finish before the process shuts down.
    file_task_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
    // A small file, read once as the context is made, so that the first
    // load already has the cookies.
    for (net::CanonicalCookie& cookie :
         ReadCookieDatabaseFile(cookie_database_path_, base::Time::Now())) {
      // Goes into the jar without OnCookiesChanged, so reading the file does not cause a write.
      cookie_store_->SetCanonicalCookie(std::move(cookie));
    }
  }
}

NetworkContext::~NetworkContext() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Whatever the loads still hold goes with the context.
  const std::set<ContextURLLoader*> loaders = std::move(loaders_);
  // A moved-from set need not be empty, hence the clear. The loop runs over the local set, which
  // no loader can change.
  loaders_.clear();
  for (ContextURLLoader* loader : loaders) {
    loader->Disconnect();
  }
}

scoped_refptr<NetworkContextURLLoaderFactory> NetworkContext::CreateURLLoaderFactory(
    const URLLoaderFactoryParams& params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loader_factory_) {
    return nullptr;
  }
  ++url_loader_factories_created_;
  return base::MakeRefCounted<NetworkContextURLLoaderFactory>(weak_factory_.GetWeakPtr(), params);
}

std::unique_ptr<URLLoader> NetworkContext::StartLoad(
    const ResourceRequest& request, const net::MutableNetworkTrafficAnnotationTag& annotation,
    URLLoaderClient* client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool with_credentials =
      request.credentials_mode == mojom::CredentialsMode::kInclude;
  ResourceRequest sent = request;
  if (with_credentials) {
    const std::string cookies =
        cookie_store_->GetCookieHeaderForURL(request.url, net::CookieOptions(), std::nullopt);
    // SetHeader replaces a Cookie header the caller put there; when the jar has nothing for the
    // URL, the caller's header stays.
    if (!cookies.empty()) sent.headers.SetHeader("Cookie", cookies);
  }
  auto loader = std::make_unique<ContextURLLoader>(this, client, with_credentials, request.url);
  // The inner load reports to `loader`, so the wrapper has to exist before the load is started.
  loader->Start(loader_factory_->CreateLoaderAndStart(sent, annotation, loader.get()));
  return loader;
}

void NetworkContext::OnCookiesChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cookie_database_path_.empty()) {
    return;
  }
  // Written in order on the file sequence; the last write has the jar's
  // latest state.
  file_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](const base::FilePath& path, std::vector<net::CanonicalCookie> cookies) {
                       // Uses only the bound path and a snapshot of the jar taken on the context's
                       // sequence, so it can run while the jar changes or after the context is
                       // gone.
                       if (!WriteCookieDatabaseFile(path, cookies, base::Time::Now())) {
                         LOG(ERROR) << "cookie database not written: " << path.value();
                       }
                     },
                     cookie_database_path_, cookie_store_->GetAllCookies()));
}

void NetworkContext::SetDnsServer(std::string server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  dns_server_ = std::move(server);
}

void NetworkContext::ResolveHost(const net::HostPortPair& host,
                                 const net::NetworkAnonymizationKey& network_anonymization_key,
                                 mojom::ResolveHostParametersPtr parameters,
                                 mojo::PendingRemote<mojom::ResolveHostClient> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mojo::Remote<mojom::ResolveHostClient> remote(std::move(client));
  if (!remote) {
    return;
  }
  // Null parameters count as a type other than TXT.
  const bool txt = parameters && parameters->dns_query_type == mojom::DnsQueryType::TXT;
  if (!txt) {
    remote->OnComplete(net::ERR_NOT_IMPLEMENTED);
    return;
  }
  if (dns_server_.empty()) {
    remote->OnComplete(net::ERR_NAME_NOT_RESOLVED);
    return;
  }
  const int lookup_id = ++next_lookup_id_;
  clients_.emplace(lookup_id, std::move(remote));
  // The server string is copied into the task, so SetDnsServer affects later lookups only. If the
  // context goes first the weakly bound reply is dropped, and destroying clients_ closes the
  // pipes.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&LookUpTxtRecords, dns_server_, host.host(), kDnsLookupTimeout),
      base::BindOnce(&NetworkContext::OnTxtLookedUp, weak_factory_.GetWeakPtr(), lookup_id));
}

void NetworkContext::OnTxtLookedUp(int lookup_id, net::dns::TxtAnswer answer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = clients_.find(lookup_id);
  if (it == clients_.end()) {
    return;
  }
  // Leaves the map before anything is sent, so the entry is gone on both paths below and the pipe
  // closes when `client` goes out of scope.
  mojo::Remote<mojom::ResolveHostClient> client = std::move(it->second);
  clients_.erase(it);
  // A client that went away abandoned the lookup.
  if (!client.is_connected()) {
    return;
  }
  if (answer.net_error == net::OK) {
    client->OnTextResults(std::move(answer.records));
  }
  client->OnComplete(answer.net_error);
}

NetworkContextURLLoaderFactory::NetworkContextURLLoaderFactory(
    base::WeakPtr<NetworkContext> context, const URLLoaderFactoryParams& params)
    : context_(std::move(context)), params_(params) {}

NetworkContextURLLoaderFactory::~NetworkContextURLLoaderFactory() = default;

std::unique_ptr<URLLoader> NetworkContextURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation, URLLoaderClient* client) {
  // Tested on every call, because the factory is reference counted and can outlive its context.
  if (!context_) {
    return CreateFailingURLLoader(client, net::ERR_FAILED);
  }
  return context_->StartLoad(request, traffic_annotation, client);
}

}  // namespace network
