/*
 * Answers the update client's questions about where, how often and over which network to check for
 * extension updates. Create picks the embedder's factory or this class, and the constructor takes
 * the cookie manager and network from the context's default storage partition. Most answers are
 * constants; the update URL, the channel and the loader factory are worked out. UpdateUrl is the
 * pivot: pings go to the same place, and ShouldSendCookies compares requests with its first entry,
 * so an override address moves all three together.
 */
#include "redoze/browser/extensions/updater/extension_update_client_config.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/version.h"
#include "components/update_client/persisted_data.h"
#include "content/browser/loader/cookie_url_loader_factory.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/common/channel_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/origin.h"

namespace extensions {
namespace {

// Null selects the platform's class. Create reads it on each call, so setting it leaves
// configurations already made as they are.
ExtensionUpdateClientConfig::Factory g_factory = nullptr;

std::string ChannelName(version_info::Channel channel) {
  // There is no default case, so a compiler that checks switches over enums can point out a
  // channel added later.
  switch (channel) {
    case version_info::Channel::STABLE:
      return "stable";
    case version_info::Channel::BETA:
      return "beta";
    case version_info::Channel::DEV:
      return "dev";
    case version_info::Channel::CANARY:
      return "canary";
    case version_info::Channel::UNKNOWN:
      break;
  }
  return "unknown";
}

}  // namespace

// static
scoped_refptr<ExtensionUpdateClientConfig> ExtensionUpdateClientConfig::Create(
    content::BrowserContext* context, std::optional<GURL> update_url_override) {
  if (g_factory) {
    return g_factory(context, std::move(update_url_override));
  }
  return base::MakeRefCounted<ExtensionUpdateClientConfig>(context,
                                                           std::move(update_url_override));
}

// static
void ExtensionUpdateClientConfig::SetFactory(Factory factory) {
  g_factory = factory;
}

// The context must be non-null and have a default storage partition, as both are used unchecked.
// PersistedData gets a null preference service, in line with GetPrefService.
ExtensionUpdateClientConfig::ExtensionUpdateClientConfig(content::BrowserContext* context,
                                                         std::optional<GURL> update_url_override)
    : context_(context),
      update_url_override_(std::move(update_url_override)),
      persisted_data_(std::make_unique<update_client::PersistedData>(nullptr)) {
  content::StoragePartition* partition = context_->GetDefaultStoragePartition();
  // Held weakly, because this object is reference-counted and may outlive the context's cookie
  // manager.
  cookie_manager_ = partition->GetCookieManager()->GetWeakPtr();
  network_ = partition->GetURLLoaderFactoryForBrowserProcess();
}

ExtensionUpdateClientConfig::~ExtensionUpdateClientConfig() = default;

base::TimeDelta ExtensionUpdateClientConfig::InitialDelay() const {
  return base::TimeDelta();
}
base::TimeDelta ExtensionUpdateClientConfig::NextCheckDelay() const {
  // Equal to ExtensionUpdater's default period, but a separate constant: changing one does not
  // change the other.
  return base::Hours(5);
}
base::TimeDelta ExtensionUpdateClientConfig::OnDemandDelay() const {
  return base::TimeDelta();
}
base::TimeDelta ExtensionUpdateClientConfig::UpdateDelay() const {
  return base::TimeDelta();
}
// The list must not be empty, in a subclass either, since ShouldSendCookies takes its front.
std::vector<GURL> ExtensionUpdateClientConfig::UpdateUrl() const {
  return {update_url_override_.value_or(GURL(kDefaultExtensionUpdateURL))};
}
std::vector<GURL> ExtensionUpdateClientConfig::PingUrl() const {
  return UpdateUrl();
}
std::string ExtensionUpdateClientConfig::GetProdId() const {
  return "durezevi";
}
base::Version ExtensionUpdateClientConfig::GetBrowserVersion() const {
  return base::Version("1.0.0.0");
}
std::string ExtensionUpdateClientConfig::GetChannel() const {
  return ChannelName(durezevi::GetChannel());
}
std::string ExtensionUpdateClientConfig::GetLang() const {
  return "en-US";
}
std::string ExtensionUpdateClientConfig::GetOSLongName() const {
  return "Linux";
}
std::map<std::string, std::string> ExtensionUpdateClientConfig::ExtraRequestParams() const {
  return {};
}
std::map<std::string, std::string> ExtensionUpdateClientConfig::ExtraRequestHeaders() const {
  return {};
}
std::string ExtensionUpdateClientConfig::GetDownloadPreference() const {
  return std::string();
}

scoped_refptr<network::SharedURLLoaderFactory>
ExtensionUpdateClientConfig::GetURLLoaderFactory() {
  // Built once and then shared. The callback holds a raw pointer to this object: a counted one
  // would form a cycle, as this object holds the factory that holds the callback, and neither
  // would be freed.
  if (!fetcher_factory_) {
    // The rule is asked on the loading sequence; the configuration lives
    // as long as the update client that loads.
    fetcher_factory_ = base::MakeRefCounted<content::CookieURLLoaderFactory>(
        cookie_manager_,
        base::BindRepeating(
            [](const ExtensionUpdateClientConfig* config,
               const network::ResourceRequest& request) -> std::optional<content::CookieAccess> {
              // Asked for each request with that request's URL; nullopt leaves the context's
              // cookies out of it.
              if (!config->ShouldSendCookies(request.url)) {
                return std::nullopt;
              }
              content::CookieAccess access;
              // Marks the request as same-site, so that cookies with a SameSite restriction are
              // not held back for lack of a page that made it.
              access.options.same_site = true;
              return access;
            },
            base::Unretained(this)),
        network_);
  }
  return fetcher_factory_;
}

// Scheme, host and port must all agree, while the path does not matter. A package served from
// another host is therefore fetched without cookies. UpdateUrl is virtual, so a subclass that
// changes it shifts this rule as well.
bool ExtensionUpdateClientConfig::ShouldSendCookies(const GURL& url) const {
  return url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(UpdateUrl().front()));
}

bool ExtensionUpdateClientConfig::EnabledDeltas() const {
  return false;
}
bool ExtensionUpdateClientConfig::EnabledBackgroundDownloader() const {
  return false;
}
bool ExtensionUpdateClientConfig::EnabledCupSigning() const {
  return false;
}
PrefService* ExtensionUpdateClientConfig::GetPrefService() const {
  return nullptr;
}
// The pointer stays owned by this object and is valid only while the configuration lives.
update_client::PersistedData* ExtensionUpdateClientConfig::GetPersistedData() const {
  return persisted_data_.get();
}
bool ExtensionUpdateClientConfig::IsPerUserInstall() const {
  return true;
}
std::optional<bool> ExtensionUpdateClientConfig::IsMachineExternallyManaged() const {
  return std::nullopt;
}
update_client::UpdaterStateProvider ExtensionUpdateClientConfig::GetUpdaterStateProvider() const {
  return update_client::UpdaterStateProvider();
}
std::optional<base::FilePath> ExtensionUpdateClientConfig::GetCrxCachePath() const {
  return std::nullopt;
}
bool ExtensionUpdateClientConfig::IsConnectionMetered() const {
  return false;
}

}  // namespace extensions
