// The network access of safe browsing for one profile: a network context of
// its own in the network service, apart from the profile's browsing: its
// own cookie jar, kept in its own directory under the profile ("Safe
// Browsing Network", database "Safe Browsing Cookies", unencrypted: it holds
// only what the safe-browsing servers set), no HTTP cache, and trusted
// factories for the browser process. Everything the component sends itself
// goes through it.
//
// It offers a shared URL-loader factory that any loader can take, and the
// raw context. Both connect on first use and connect again, transparently,
// after the network service went away: loads already started on the old
// context fail with it (their callers take that as a network error), the
// next one makes a new context. While no network service runs, loads fail
// with net::ERR_FAILED and there is no raw context.
//
// Lives on the UI thread; the factory cannot move to another thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NETWORK_CONTEXT_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NETWORK_CONTEXT_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "services/network/network_context.h"
#include "services/network/network_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_safe_browsing {

// The directory and cookie database of the context.
inline constexpr char kSafeBrowsingBaseName[] = "Safe Browsing";
inline constexpr char kSafeBrowsingNetworkDirSuffix[] = " Network";
inline constexpr char kSafeBrowsingCookiesSuffix[] = " Cookies";

using NetworkContextParamsFactory = base::RepeatingCallback<network::NetworkContextParams()>;

// The factory every safe-browsing load goes through; it holds the context's
// two connections and makes them again when they failed.
class SafeBrowsingLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  SafeBrowsingLoaderFactory(const base::FilePath& user_data_dir, bool trigger_migration,
                            NetworkContextParamsFactory params_factory);

  // The context, made in the running network service when there is none or
  // the one there was is gone; null while no service runs.
  network::NetworkContext* EnsureNetworkContext();
  // The context's factory (process 0, opaque-response blocking off,
  // trusted), made again when it failed; null without a context.
  network::SharedURLLoaderFactory* EnsureLoaderFactory();
  // Both connections close (the profile is going).
  void Reset();

  network::NetworkContextParams CreateNetworkContextParams() const;

  // network::SharedURLLoaderFactory:
  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  ~SafeBrowsingLoaderFactory() override;

  const base::FilePath user_data_dir_;
  const bool trigger_migration_;
  const NetworkContextParamsFactory params_factory_;
  network::NetworkContextRemote network_context_;
  scoped_refptr<network::NetworkContextURLLoaderFactory> url_loader_factory_;
  SEQUENCE_CHECKER(sequence_checker_);
};

class SafeBrowsingNetworkContext {
 public:
  // `user_data_dir` is the profile's directory; `params_factory` gives the
  // browser's default parameters, which the context then finishes.
  SafeBrowsingNetworkContext(const base::FilePath& user_data_dir, bool trigger_migration,
                             NetworkContextParamsFactory params_factory);
  SafeBrowsingNetworkContext(const SafeBrowsingNetworkContext&) = delete;
  SafeBrowsingNetworkContext& operator=(const SafeBrowsingNetworkContext&) = delete;
  ~SafeBrowsingNetworkContext();

  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() const { return factory_; }
  // The raw context; null while no network service runs.
  network::NetworkContext* GetNetworkContext() { return factory_->EnsureNetworkContext(); }
  // Drops both connections; a later use connects again.
  void ServiceShuttingDown() { factory_->Reset(); }

 private:
  const scoped_refptr<SafeBrowsingLoaderFactory> factory_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NETWORK_CONTEXT_H_
