// A network context: a share of the network service with its own state.
//
// Every context answers name lookups asked by the browser. TXT lookups go
// over UDP to the DNS server set with SetDnsServer() (or the switch
// "dns-server", "<IPv4 literal>:<port>"); the stand-in network only asks
// servers on the loopback interface, and without one every TXT lookup fails
// with net::ERR_NAME_NOT_RESOLVED. Other query types are not looked up here
// (page loads resolve names through the host-resolver rules) and complete
// with net::ERR_NOT_IMPLEMENTED.
//
// A context the network service made from NetworkContextParams
// (NetworkService::CreateNetworkContext) also loads URLs, through the
// factories CreateURLLoaderFactory hands out, with a cookie jar of its own:
// requests that include credentials carry the jar's cookies, and what their
// answers set goes into it (redirects the service follows on its own get
// none added). With file paths and a cookie database name the jar's
// persistent cookies are kept in that file, re-read when a context is made
// on it again; the stand-in has no key to encrypt them with, so a context
// that asks for encrypted cookies keeps them in memory only. Without an HTTP
// cache no answer is kept, and loads only from the cache fail with
// net::ERR_CACHE_MISS.
//
// When the context goes (with its service, as when the service crashes), its
// factories disconnect: loads under way fail with net::ERR_FAILED and new
// ones fail at once.
//
// Lives on the UI thread; the lookups themselves run on the thread pool and
// answer on the UI thread. A client that closes its pipe abandons its lookup:
// nothing is sent to it afterwards.
#ifndef SERVICES_NETWORK_NETWORK_CONTEXT_H_
#define SERVICES_NETWORK_NETWORK_CONTEXT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/host_port_pair.h"
#include "net/base/isolation_info.h"
#include "net/dns/dns_txt_message.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/mojom/host_resolver.mojom.h"

namespace base {
class SequencedTaskRunner;
}

namespace net {
class CookieStore;
}

namespace network {

class ContextURLLoader;
class NetworkContextURLLoaderFactory;

// The switch naming the DNS server of TXT lookups.
inline constexpr char kDnsServerSwitch[] = "dns-server";

// Where a context keeps its files.
struct NetworkContextFilePaths {
  // The context's own directory (its cookie database).
  base::FilePath data_directory;
  // The directory the context's data lived in before it had its own; the
  // stand-in moves nothing from it.
  base::FilePath unsandboxed_data_path;
  // The cookie database's file name in `data_directory`; empty: cookies
  // stay in memory.
  base::FilePath cookie_database_name;
  bool trigger_migration = false;
};

struct NetworkContextParams {
  NetworkContextParams();
  NetworkContextParams(const NetworkContextParams&);
  NetworkContextParams& operator=(const NetworkContextParams&);
  ~NetworkContextParams();

  bool http_cache_enabled = true;
  std::optional<NetworkContextFilePaths> file_paths;
  bool enable_encrypted_cookies = true;
  // How its loads connect (loopback only by default, host rules, agent).
  NetworkURLLoaderFactory::Options loader_options;
};

// The process id of factories for the browser's own requests.
inline constexpr int32_t kBrowserProcessId = 0;

struct URLLoaderFactoryParams {
  int32_t process_id = -1;
  // Opaque-response blocking; the stand-in keeps the flag for its callers.
  bool is_orb_enabled = true;
  // A trusted factory's requests may name their own isolation.
  bool is_trusted = false;
};

class NetworkContext {
 public:
  // A lookups-only context (a storage partition's). Takes the DNS server
  // from the switch, when the command line has it.
  NetworkContext();
  // A loading context with its own cookie jar (see above); reads its cookie
  // database, when it has one, before it returns.
  explicit NetworkContext(NetworkContextParams params);
  NetworkContext(const NetworkContext&) = delete;
  NetworkContext& operator=(const NetworkContext&) = delete;
  ~NetworkContext();

  // Later lookups ask `server` ("127.0.0.1:5353"); empty for none.
  void SetDnsServer(std::string server);
  const std::string& dns_server() const { return dns_server_; }

  // A factory of this context's loads; null for a lookups-only context.
  scoped_refptr<NetworkContextURLLoaderFactory> CreateURLLoaderFactory(
      const URLLoaderFactoryParams& params);
  // The jar of a loading context; null for a lookups-only one.
  net::CookieStore* cookie_store() const { return cookie_store_.get(); }
  const NetworkContextParams& params() const { return params_; }
  // The cookie database file; empty when cookies stay in memory.
  const base::FilePath& cookie_database_path() const { return cookie_database_path_; }
  size_t url_loader_factories_created() const { return url_loader_factories_created_; }
  base::WeakPtr<NetworkContext> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // Looks up `host` (its port is not used by DNS) and answers `client`:
  // for TXT, OnTextResults with the records when there are any, then
  // OnComplete with the net error. The key is accepted for the platform's
  // shape; the stand-in keeps no per-site DNS cache to partition.
  void ResolveHost(const net::HostPortPair& host,
                   const net::NetworkAnonymizationKey& network_anonymization_key,
                   mojom::ResolveHostParametersPtr parameters,
                   mojo::PendingRemote<mojom::ResolveHostClient> client);

 private:
  friend class ContextURLLoader;
  friend class NetworkContextURLLoaderFactory;

  void OnTxtLookedUp(int lookup_id, net::dns::TxtAnswer answer);
  std::unique_ptr<URLLoader> StartLoad(const ResourceRequest& request,
                                       const net::MutableNetworkTrafficAnnotationTag& annotation,
                                       URLLoaderClient* client);
  void AddLoader(ContextURLLoader* loader) { loaders_.insert(loader); }
  void RemoveLoader(ContextURLLoader* loader) { loaders_.erase(loader); }
  // The jar changed: its persistent cookies go to the database file.
  void OnCookiesChanged();

  NetworkContextParams params_;
  scoped_refptr<NetworkURLLoaderFactory> loader_factory_;
  std::unique_ptr<net::CookieStore> cookie_store_;
  base::FilePath cookie_database_path_;
  scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  std::set<ContextURLLoader*> loaders_;
  size_t url_loader_factories_created_ = 0;

  std::string dns_server_;
  int next_lookup_id_ = 0;
  std::map<int, mojo::Remote<mojom::ResolveHostClient>> clients_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<NetworkContext> weak_factory_{this};
};

// A factory of one context's loads. Like a pipe to the service it fails once
// its context is gone (is_connected() false): its loads then fail with
// net::ERR_FAILED.
class NetworkContextURLLoaderFactory : public SharedURLLoaderFactory {
 public:
  NetworkContextURLLoaderFactory(base::WeakPtr<NetworkContext> context,
                                 const URLLoaderFactoryParams& params);

  bool is_connected() const { return !!context_; }
  const URLLoaderFactoryParams& params() const { return params_; }

  std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      URLLoaderClient* client) override;

 private:
  ~NetworkContextURLLoaderFactory() override;

  const base::WeakPtr<NetworkContext> context_;
  const URLLoaderFactoryParams params_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_NETWORK_CONTEXT_H_
