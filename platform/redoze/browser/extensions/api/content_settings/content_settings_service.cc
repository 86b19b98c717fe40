/*
 * Connects a profile's store of extension rules to its content-settings map. The service creates
 * the store and registers a provider with the map; the two share ownership of the store. Queries
 * go from the map through the provider to the store, and changes travel back as notifications
 * along the same path. The factory makes one service per original profile and ties its lifetime to
 * the map's.
 */
#include "redoze/browser/extensions/api/content_settings/content_settings_service.h"

#include <utility>

#include "components/durezevi_content_settings/core/browser/content_settings_observable_provider.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {
namespace {

// The map's view of the store: read-only, the store decides.
class CustomExtensionProvider : public content_settings::ObservableProvider,
                                public ContentSettingsStore::Observer {
 public:
  explicit CustomExtensionProvider(scoped_refptr<ContentSettingsStore> store)
      : store_(std::move(store)) {
    store_->AddObserver(this);
  }
  // Shuts down again in case nobody did so earlier. A repeat is harmless, since the store pointer
  // is null by then.
  ~CustomExtensionProvider() override { ShutdownOnUIThread(); }

  // content_settings::ProviderInterface:
  std::unique_ptr<content_settings::RuleIterator> GetRuleIterator(
      ContentSettingsType content_type, bool off_the_record,
      const content_settings::PartitionKey& partition_key) const override {
    // After shutdown the provider has no store, and a null iterator means it contributes no rules.
    if (!store_) {
      return nullptr;
    }
    return store_->GetRuleIterator(content_type,
                                   off_the_record
                                       ? ContentSettingsStore::Scope::kIncognitoPersistent
                                       : ContentSettingsStore::Scope::kRegular);
  }
  bool SetWebsiteSetting(const ContentSettingsPattern& primary_pattern,
                         const ContentSettingsPattern& secondary_pattern,
                         ContentSettingsType content_type, base::Value&& value,
                         const content_settings::ContentSettingConstraints& constraints,
                         const content_settings::PartitionKey& partition_key) override {
    return false;  // The user's writes go to the user's rules.
  }
  void ClearAllContentSettingsRules(ContentSettingsType content_type,
                                    const content_settings::PartitionKey& partition_key) override {}
  void ShutdownOnUIThread() override {
    if (store_) {
      // Must come before the reference is dropped: the service may keep the store alive longer
      // than this provider, and the store would then notify a destroyed observer.
      store_->RemoveObserver(this);
      store_ = nullptr;
    }
    RemoveAllObservers();
  }

  // ContentSettingsStore::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary,
                               const ContentSettingsPattern& secondary,
                               ContentSettingsType type) override {
    // The store's notification carries no scope, so the map's observers hear of regular and
    // incognito changes alike and have to query again to see which applies.
    NotifyObservers(primary, secondary, type);
  }

 private:
  scoped_refptr<ContentSettingsStore> store_;
};

}  // namespace

ContentSettingsService::ContentSettingsService(HostContentSettingsMap* map)
    : store_(base::MakeRefCounted<ContentSettingsStore>()) {
  // Without a map the store still accepts rules, but no provider exposes them. With one, the map
  // takes ownership of the provider.
  if (map) {
    map->RegisterExtensionProvider(std::make_unique<CustomExtensionProvider>(store_));
  }
}

ContentSettingsService::~ContentSettingsService() = default;

// static
ContentSettingsService* ContentSettingsService::GetForBrowserContext(
    content::BrowserContext* context) {
  // The `true` asks for the service to be created if it does not exist yet. The cast holds because
  // this factory builds no other type.
  return static_cast<ContentSettingsService*>(
      ContentSettingsServiceFactory::GetInstance()->GetServiceForBrowserContext(context, true));
}

// static
ContentSettingsServiceFactory* ContentSettingsServiceFactory::GetInstance() {
  // Allocated once on the first call and deliberately never deleted, so no destructor runs at
  // process exit.
  static ContentSettingsServiceFactory* const instance = new ContentSettingsServiceFactory();
  return instance;
}

ContentSettingsServiceFactory::ContentSettingsServiceFactory()
    : ProfileKeyedServiceFactory("ContentSettingsService",
                                 ProfileSelections::BuildRedirectedToOriginal()) {
  // Makes the map's service outlive this one: dependencies are shut down after the services that
  // depend on them. The call also makes sure the map's factory exists.
  DependsOn(HostContentSettingsMapFactory::GetInstance());
}

ContentSettingsServiceFactory::~ContentSettingsServiceFactory() = default;

std::unique_ptr<KeyedService> ContentSettingsServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ContentSettingsService>(
      HostContentSettingsMapFactory::GetForProfile(Profile::FromBrowserContext(context)));
}

}  // namespace extensions
