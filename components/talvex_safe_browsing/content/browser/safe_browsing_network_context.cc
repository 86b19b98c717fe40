/*
 * Keeps a separate network context for safe browsing and reconnects it on demand. A load enters at
 * CreateLoaderAndStart, which asks EnsureLoaderFactory for a live factory, which in turn asks
 * EnsureNetworkContext for a live context; each step reuses what is connected and replaces what is
 * not. SafeBrowsingNetworkContext is a thin owner around the reference-counted factory, which
 * others may hold too. The factory's connections have no locks and rely on calls staying on one
 * sequence.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_network_context.h"

#include <string>
#include <utility>

#include "base/trace_event/trace_event.h"
#include "content/public/browser/network_service_instance.h"
#include "net/base/net_errors.h"

namespace talvex_safe_browsing {

SafeBrowsingLoaderFactory::SafeBrowsingLoaderFactory(const base::FilePath& user_data_dir,
                                                     bool trigger_migration,
                                                     NetworkContextParamsFactory params_factory)
    : user_data_dir_(user_data_dir),
      trigger_migration_(trigger_migration),
      params_factory_(std::move(params_factory)) {}

// The last reference may be dropped by any holder, so that holder has to be on the factory's
// sequence too.
SafeBrowsingLoaderFactory::~SafeBrowsingLoaderFactory() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

network::NetworkContext* SafeBrowsingLoaderFactory::EnsureNetworkContext() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Both checks are needed: a remote whose service went away is still bound but no longer
  // connected.
  if (!network_context_.is_bound() || !network_context_.is_connected()) {
    // The dead remote goes first, so that without a running service the method returns null and
    // not a stale context.
    network_context_.reset();
    if (network::NetworkService* service = content::GetNetworkService()) {
      network_context_ = service->CreateNetworkContext(CreateNetworkContextParams());
    }
  }
  return network_context_.get();
}

network::SharedURLLoaderFactory* SafeBrowsingLoaderFactory::EnsureLoaderFactory() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!url_loader_factory_ || !url_loader_factory_->is_connected()) {
    url_loader_factory_.reset();
    // A null context leaves the factory null as well; nothing is remembered, so the next call
    // tries again.
    if (network::NetworkContext* context = EnsureNetworkContext()) {
      network::URLLoaderFactoryParams params;
      // These loads are made and read by the browser process itself, not on behalf of a renderer.
      params.process_id = network::kBrowserProcessId;
      params.is_orb_enabled = false;
      params.is_trusted = true;
      url_loader_factory_ = context->CreateURLLoaderFactory(params);
    }
  }
  return url_loader_factory_.get();
}

void SafeBrowsingLoaderFactory::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The factory goes before the context it came from. Both members end up empty, the same state as
  // before the first use, so a later load simply connects again.
  url_loader_factory_.reset();
  network_context_.reset();
}

// Starts from the given defaults and then overwrites them, so cache, file paths and cookie
// encryption come out the same whatever the callback set. A null callback is allowed and gives
// plain default parameters.
network::NetworkContextParams SafeBrowsingLoaderFactory::CreateNetworkContextParams() const {
  TRACE_EVENT0("safe_browsing", "SafeBrowsingNetworkContext::CreateNetworkContextParams");
  // 1. The browser's defaults.
  network::NetworkContextParams params =
      params_factory_ ? params_factory_.Run() : network::NetworkContextParams();
  // 2. Nothing the servers answer is kept.
  params.http_cache_enabled = false;
  // 3. Files of its own, under the profile.
  network::NetworkContextFilePaths paths;
  // For a profile directory P this gives "P/Safe Browsing Network"; the cookie database below is a
  // bare file name, "Safe Browsing Cookies", inside it.
  paths.data_directory = user_data_dir_.AppendASCII(std::string(kSafeBrowsingBaseName) +
                                                    kSafeBrowsingNetworkDirSuffix);
  paths.unsandboxed_data_path = user_data_dir_;
  paths.cookie_database_name =
      base::FilePath(std::string(kSafeBrowsingBaseName) + kSafeBrowsingCookiesSuffix);
  paths.trigger_migration = trigger_migration_;
  params.file_paths = std::move(paths);
  // 4. Unencrypted: the jar holds only the safe-browsing servers' cookies.
  params.enable_encrypted_cookies = false;
  return params;
}

std::unique_ptr<network::URLLoader> SafeBrowsingLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  network::SharedURLLoaderFactory* factory = EnsureLoaderFactory();
  // The caller still gets a loader, and its client hears of the failure in the ordinary way, so
  // callers need no null check.
  if (!factory) {
    return network::CreateFailingURLLoader(client, net::ERR_FAILED);
  }
  return factory->CreateLoaderAndStart(request, traffic_annotation, client);
}

// Connects nothing: the parameters callback is stored and runs each time a context has to be made.
SafeBrowsingNetworkContext::SafeBrowsingNetworkContext(const base::FilePath& user_data_dir,
                                                       bool trigger_migration,
                                                       NetworkContextParamsFactory params_factory)
    : factory_(base::MakeRefCounted<SafeBrowsingLoaderFactory>(user_data_dir, trigger_migration,
                                                               std::move(params_factory))) {}

// Gives up its reference without a Reset, so a factory handed out earlier goes on working for
// whoever holds it.
SafeBrowsingNetworkContext::~SafeBrowsingNetworkContext() = default;

}  // namespace talvex_safe_browsing
