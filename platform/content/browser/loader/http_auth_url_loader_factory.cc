#include "content/browser/loader/http_auth_url_loader_factory.h"

#include <optional>
#include <string>
#include <utility>

#include "base/task/sequenced_task_runner.h"
#include "net/http/http_request_headers.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"

namespace content {

class HttpAuthURLLoaderFactory::AuthLoader : public network::URLLoader,
                                             public network::URLLoaderClient {
 public:
  AuthLoader(scoped_refptr<HttpAuthURLLoaderFactory> factory,
             const network::ResourceRequest& request,
             const net::MutableNetworkTrafficAnnotationTag& annotation,
             network::URLLoaderClient* client)
      : factory_(std::move(factory)),
        request_(request),
        annotation_(annotation),
        client_(client),
        // A caller that writes its own Authorization, or sends no
        // credentials, answers its challenges itself.
        answers_challenges_(
            request.credentials_mode != network::mojom::CredentialsMode::kOmit &&
            !request.headers.HasHeader(net::HttpRequestHeaders::kAuthorization) &&
            request.url.SchemeIsHTTPOrHTTPS()) {}

  ~AuthLoader() override {
    if (delegate_) {
      // The prompt may be on the stack that destroys this loader.
      base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(delegate_));
    }
  }

  void Start() {
    network::ResourceRequest network_request = request_;
    if (authorization_) {
      network_request.headers.SetHeader(net::HttpRequestHeaders::kAuthorization, *authorization_);
      // Hops are this loader's to see: the header must not follow a
      // redirect the network would take on its own.
      network_request.redirect_mode = network::mojom::RedirectMode::kManual;
    }
    network_loader_ = factory_->network_->CreateLoaderAndStart(network_request, annotation_, this);
  }

  // network::URLLoader:
  void PauseReadingBodyFromNet() override {
    if (network_loader_) network_loader_->PauseReadingBodyFromNet();
  }
  void ResumeReadingBodyFromNet() override {
    if (network_loader_) network_loader_->ResumeReadingBodyFromNet();
  }

  // network::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    client_->OnReceiveRedirect(redirect_info, std::move(head));
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    std::optional<net::AuthChallengeInfo> challenge;
    if (answers_challenges_ && head && head->headers &&
        answered_ < kMaxAnsweredChallenges) {
      challenge = net::ParseBasicChallenge(request_.url, *head->headers);
    }
    if (challenge && challenge->is_proxy) {
      // Requests go where their URL says, through no proxy: a server's 407
      // is its own answer, not a proxy's question.
      challenge.reset();
    }
    if (!challenge) {
      client_->OnReceiveResponse(std::move(head));
      return;
    }
    net::HttpAuthCache* cache = factory_->cache_.Run();
    if (sent_ && cache) {
      // What was sent was refused: the session forgets it.
      if (std::optional<net::AuthCredentials> cached =
              cache->Lookup(challenge->challenger, challenge->realm);
          cached && *cached == *sent_) {
        cache->Remove(challenge->challenger, challenge->realm);
      }
    }
    if (!sent_ && cache) {
      if (std::optional<net::AuthCredentials> cached =
              cache->Lookup(challenge->challenger, challenge->realm)) {
        Answer(*challenge, *cached);
        return;
      }
    }
    // Asked: the challenge's answer waits meanwhile.
    challenge_ = std::move(challenge);
    held_head_ = std::move(head);
    held_body_.clear();
    held_complete_.reset();
    auto weak = weak_factory_.GetWeakPtr();
    std::unique_ptr<LoginDelegate> delegate = factory_->login_.Run(
        *challenge_, request_, held_head_->headers, /*first_auth_attempt=*/!asked_,
        base::BindOnce(&AuthLoader::OnCredentials, weak_factory_.GetWeakPtr()));
    asked_ = true;
    if (!weak || !challenge_) {
      return;  // Answered at once (or the caller let go).
    }
    if (!delegate) {
      OnCredentials(std::nullopt);
      return;
    }
    delegate_ = std::move(delegate);
  }

  void OnReceiveData(std::string_view data) override {
    if (!challenge_) {
      client_->OnReceiveData(data);
      return;
    }
    const size_t room = kMaxHeldBodyBytes - held_body_.size();
    held_body_.append(data.substr(0, std::min(room, data.size())));
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    if (!challenge_) {
      client_->OnComplete(status);
      return;
    }
    held_complete_ = status;
  }

 private:
  void OnCredentials(const std::optional<net::AuthCredentials>& credentials) {
    if (!challenge_) {
      return;
    }
    if (delegate_) {
      base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(delegate_));
    }
    net::AuthChallengeInfo challenge = std::move(*challenge_);
    challenge_.reset();
    if (credentials) {
      if (net::HttpAuthCache* cache = factory_->cache_.Run()) {
        cache->Add(challenge.challenger, challenge.realm, *credentials);
      }
      Answer(challenge, *credentials);
      return;
    }
    // Cancelled: the caller gets the challenge's answer as it came, and
    // the rest of it as it comes.
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveResponse(std::move(held_head_));
    if (!weak) return;
    if (!held_body_.empty()) {
      const std::string body = std::move(held_body_);
      client_->OnReceiveData(body);
      if (!weak) return;
    }
    if (held_complete_) {
      client_->OnComplete(*held_complete_);
    }
  }

  void Answer(const net::AuthChallengeInfo& challenge, const net::AuthCredentials& credentials) {
    ++answered_;
    network_loader_.reset();
    held_head_.reset();
    held_body_.clear();
    held_complete_.reset();
    // The challenger is this request's own origin: the credentials go
    // nowhere else.
    sent_ = credentials;
    authorization_ = net::BasicAuthorizationValue(credentials);
    Start();
  }

  scoped_refptr<HttpAuthURLLoaderFactory> factory_;
  const network::ResourceRequest request_;
  const net::MutableNetworkTrafficAnnotationTag annotation_;
  network::URLLoaderClient* const client_;
  const bool answers_challenges_;
  std::unique_ptr<network::URLLoader> network_loader_;
  // The challenge being asked about, and its answer held back meanwhile.
  std::optional<net::AuthChallengeInfo> challenge_;
  network::mojom::URLResponseHeadPtr held_head_;
  std::string held_body_;
  std::optional<network::URLLoaderCompletionStatus> held_complete_;
  std::unique_ptr<LoginDelegate> delegate_;
  // What the current request carries, if anything.
  std::optional<std::string> authorization_;
  std::optional<net::AuthCredentials> sent_;
  int answered_ = 0;
  bool asked_ = false;
  base::WeakPtrFactory<AuthLoader> weak_factory_{this};
};

HttpAuthURLLoaderFactory::HttpAuthURLLoaderFactory(
    HttpAuthCacheGetter cache, LoginDelegateForRequest login,
    scoped_refptr<network::SharedURLLoaderFactory> network)
    : cache_(std::move(cache)), login_(std::move(login)), network_(std::move(network)) {}

HttpAuthURLLoaderFactory::~HttpAuthURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> HttpAuthURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  auto loader =
      std::make_unique<AuthLoader>(base::WrapRefCounted(this), request, traffic_annotation, client);
  loader->Start();
  return loader;
}

}  // namespace content
