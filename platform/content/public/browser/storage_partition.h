// A browsing context's share of the network: the network service's URL
// loader factory its loads go through. Page loads never use it directly:
// each frame gets a factory made over it, which the embedder may proxy
// (ContentBrowserClient::WillCreateURLLoaderFactory).
//
// The stand-in network reaches only the loopback interface; other names are
// mapped there by host-resolver rules, from the switch "host-resolver-rules"
// ("MAP <host> <ip>" and "MAP <host> CNAME <name>", comma-separated) or from
// AddHostResolverRule() and AddHostCanonicalNameRule().
//
// Lives on the UI thread, owned by its BrowserContext.
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/session_storage_namespace.h"
#include "content/public/browser/storage_partition_config.h"
#include "net/base/isolation_info.h"
#include "net/http/http_auth.h"
#include "services/network/host_resolver_rules.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/websocket.h"

namespace network {
class NetworkContext;
}

namespace content {

class BrowserContext;
class CookieManager;
class LocalStorageControl;

class StoragePartition {
 public:
  explicit StoragePartition(StoragePartitionConfig config = StoragePartitionConfig());
  StoragePartition(const StoragePartition&) = delete;
  StoragePartition& operator=(const StoragePartition&) = delete;
  ~StoragePartition();

  const StoragePartitionConfig& GetConfig() const { return config_; }

  // The partition's cookie jars (its own, and the ephemeral ones), which
  // frames' loads use.
  CookieManager* GetCookieManager();
  // The partition's local storage.
  LocalStorageControl* GetLocalStorageControl();
  // The credentials its frames' loads answered authentication challenges
  // with, for the session (memory only).
  net::HttpAuthCache* GetHttpAuthCache();
  // The session storage of every live tab whose frames use the partition:
  // deletes the areas for which `predicate` holds; answers how many.
  size_t DeleteSessionStorageMatching(const SessionStorageNamespace::AreaPredicate& predicate);
  // Tabs' namespaces, as they are made and go (SessionStorageNamespace).
  void AddSessionStorageNamespace(SessionStorageNamespace* session_storage);
  void RemoveSessionStorageNamespace(SessionStorageNamespace* session_storage);
  base::WeakPtr<StoragePartition> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // The partition's name lookups beyond page loads (TXT records), made on
  // first use.
  network::NetworkContext* GetNetworkContext();

  // The factory of the browser process's own requests, made on first use:
  // the network service's, behind the proxies the embedder puts in front
  // (ContentBrowserClient::WillCreateBrowserProcessURLLoaderFactory). It
  // carries no cookies.
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactoryForBrowserProcess();
  // The network service's factory itself, which frames' factories are made
  // over (they put the partition's cookies and their own proxies on it).
  scoped_refptr<network::SharedURLLoaderFactory> GetNetworkURLLoaderFactory();

  // Set by the browser context that owns the partition.
  void set_browser_context(BrowserContext* browser_context) { browser_context_ = browser_context; }

  // Opens a WebSocket to the loopback interface (ws:// only).
  network::WebSocketFactory CreateWebSocketFactory();

  // From now on `host` resolves to `ip_literal`. Factories handed out earlier
  // keep the rules they had.
  void AddHostResolverRule(const std::string& host, const std::string& ip_literal);
  const std::map<std::string, std::string>& host_resolver_rules() const {
    return host_resolver_rules_.address_rules();
  }
  // From now on `host` is an alias of `canonical_name`: it resolves as that
  // name does, and resolving it reports the alias.
  void AddHostCanonicalNameRule(const std::string& host, const std::string& canonical_name);
  const network::HostResolverRules& host_resolver() const { return host_resolver_rules_; }
  // From now on https servers must chain to these PEM roots instead of the
  // system's (tests' own servers).
  void SetRootCertificatesForTesting(std::string root_certificates_pem);

  // Resolves `host` through the rules; answers later, on the calling
  // sequence.
  void ResolveHost(const std::string& host,
                   base::OnceCallback<void(network::HostResolution)> callback);
  // The same, for a request of the top-level site `key` (whose cache entries
  // a resolver keeps apart from other sites') with `parameters`. The rules
  // answer every source alike.
  void ResolveHost(const std::string& host, const net::NetworkAnonymizationKey& key,
                   const network::ResolveHostParameters& parameters,
                   base::OnceCallback<void(network::HostResolution)> callback);
  // Tells `observer` of every resolution asked with a key, before it is
  // answered.
  using ResolveHostObserver = base::RepeatingCallback<void(
      const std::string& host, const net::NetworkAnonymizationKey& key,
      const network::ResolveHostParameters& parameters)>;
  void SetResolveHostObserverForTesting(ResolveHostObserver observer) {
    resolve_host_observer_ = std::move(observer);
  }

 private:
  const StoragePartitionConfig config_;
  network::HostResolverRules host_resolver_rules_;
  ResolveHostObserver resolve_host_observer_;
  std::string root_certificates_pem_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  scoped_refptr<network::SharedURLLoaderFactory> browser_process_factory_;
  BrowserContext* browser_context_ = nullptr;
  std::unique_ptr<CookieManager> cookie_manager_;
  std::unique_ptr<LocalStorageControl> local_storage_control_;
  std::unique_ptr<net::HttpAuthCache> http_auth_cache_;
  std::unique_ptr<network::NetworkContext> network_context_;
  std::set<SessionStorageNamespace*> session_storage_namespaces_;
  base::WeakPtrFactory<StoragePartition> weak_factory_{this};
};

// The address rules of a "host-resolver-rules" value; entries that are not
// "MAP <host> <ip>" are skipped.
std::map<std::string, std::string> ParseHostResolverRules(std::string_view rules);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
