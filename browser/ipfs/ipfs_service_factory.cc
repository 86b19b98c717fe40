/*
 * Decides whether a context may use IPFS, then finds or builds its IPFS service. IsIpfsEnabled is
 * the common gate: both GetForContext and BuildServiceInstance ask it first and return null when
 * it says no. Building gathers the node's directories, updater and channel into the options, and
 * adds a DNS resolver and an infobar delegate that the new service receives.
 */
#include "browser/ipfs/ipfs_service_factory.h"

#include "base/feature_list.h"
#include "base/path_service.h"
#include "browser/infobars/zelko_global_infobar_service.h"
#include "browser/ipfs/ipfs_dns_resolver_impl.h"
#include "browser/ipfs/ipfs_service_delegate_impl.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/profiles/profile.h"

namespace ipfs {

// The cast passes the channel enum's own numbers on, so renumbering that enum would change what
// the service gets in options.channel.
int GetIpfsChannel() {
  return static_cast<int>(durezevi::GetChannel());
}

bool IsIpfsEnabled(content::BrowserContext* context) {
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  // The null test has to come first, because the others dereference profile. A null context also
  // ends here, with false.
  if (!profile || zelko::IsTorProfile(profile) || profile->IsGuestSession() ||
      !profile->IsRegularProfile()) {
    return false;
  }
  if (IsIpfsDisabledByPolicy(profile->GetPrefs())) {
    return false;
  }
  return base::FeatureList::IsEnabled(features::kIpfs);
}

// static
IpfsService* IpfsServiceFactory::GetForContext(content::BrowserContext* context) {
  if (!IsIpfsEnabled(context)) {
    return nullptr;
  }
  // A static_cast checks nothing at run time, so whatever is registered under kIpfsServiceName
  // must really be an IpfsService.
  return static_cast<IpfsService*>(
      zelko::ProductServiceFactory::GetServiceForContext(kIpfsServiceName, context));
}

// static
std::unique_ptr<KeyedService> IpfsServiceFactory::BuildServiceInstance(
    content::BrowserContext* context, ZelkoIpfsClientUpdater* client_updater) {
  // The hook makes its own check, so a call that did not come through GetForContext still builds
  // nothing when IPFS is off.
  if (!IsIpfsEnabled(context)) {
    return nullptr;
  }
  Profile* profile = Profile::FromBrowserContext(context);
  base::FilePath user_data_dir;
  // Falls back to the profile's parent directory: a profile at /data/Default gives /data. The
  // result matters only without a client_updater, which otherwise names the component directory
  // itself.
  if (!base::PathService::Get(durezevi::DIR_USER_DATA, &user_data_dir)) {
    user_data_dir = profile->GetPath().DirName();
  }
  IpfsService::Options options;
  // Each profile keeps its own node repository, so two profiles' nodes never
  // share a lock or end each other.
  options.data_root = profile->GetPath().Append("zelko_ipfs");
  // Node programs run only from where the component installs them.
  options.component_dir = client_updater ? client_updater->GetComponentDirectory()
                                         : ZelkoIpfsClientUpdater::ComponentDirectoryFor(user_data_dir);
  // Stored as a raw pointer, and null is a valid value here.
  options.client_updater = client_updater;
  options.channel = GetIpfsChannel();
  // 7.-9. The DNS observer and the delegate go to the service.
  auto dns_resolver = std::make_unique<IpfsDnsResolverImpl>(
      g_browser_process ? g_browser_process->stub_resolver_config_reader() : nullptr);
  auto delegate = std::make_unique<IpfsServiceDelegateImpl>(
      profile->GetPrefs(), ZelkoGlobalInfobarService::GetForContext(context));
  // The resolver and the delegate move into the service, while the preferences are lent as a raw
  // pointer and have to outlive it.
  return std::make_unique<IpfsService>(
      profile->GetPrefs(),
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(), options,
      std::move(dns_resolver), std::move(delegate));
}

// static
void IpfsServiceFactory::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  RegisterIpfsProfilePrefs(registry);
}

}  // namespace ipfs
