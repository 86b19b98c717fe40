/*
 * Turns service descriptions into keyed-service factories, holding one factory per name in a
 * process-wide map. GetInstance makes and records a factory, and lookups by name find only those
 * already recorded. A request for a service then passes through the context rule, which may
 * redirect or refuse it, before the feature check and the builder run. Factories a spec depends on
 * by name must be made earlier, while those given as getters are made during construction.
 */
#include "browser/keyed_services/product_service_factory.h"

#include <map>
#include <memory>

#include "base/logging.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_selections.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/pref_registry/pref_registry_syncable.h"

namespace zelko {
namespace {

// The map is allocated once and never freed, so no destructor runs at exit while factories may
// still be in use. The transparent comparator lets a string_view be looked up without building a
// string.
std::map<std::string, ProductServiceFactory*, std::less<>>& Factories() {
  static auto* factories =
      new std::map<std::string, ProductServiceFactory*, std::less<>>();
  return *factories;
}

}  // namespace

ProductServiceFactory* ProductServiceFactory::GetInstance(
    const ProductServiceSpec& spec) {
  // Only the name identifies a factory: a second spec with a known name gets the existing factory
  // and its other fields are ignored. The new factory is recorded after its constructor returns,
  // so dependency getters must not lead back to the same spec.
  auto it = Factories().find(spec.name);
  if (it != Factories().end()) {
    return it->second;
  }
  // Lives until the process ends, like every factory singleton.
  auto* factory = new ProductServiceFactory(spec);
  Factories()[spec.name] = factory;
  return factory;
}

ProductServiceFactory* ProductServiceFactory::GetIfBuilt(std::string_view name) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second;
}

KeyedService* ProductServiceFactory::GetServiceForContext(
    std::string_view name, content::BrowserContext* context) {
  // An unknown name gives null and makes no factory, which is why the typed getters call
  // GetInstance first.
  ProductServiceFactory* factory = GetIfBuilt(name);
  return factory ? factory->GetForBrowserContext(context) : nullptr;
}

// The spec is copied, but its strings are bare pointers, so they must live as long as the factory;
// string literals do. Each DependsOn call makes the dependency's service shut down after this
// one's.
ProductServiceFactory::ProductServiceFactory(const ProductServiceSpec& spec)
    : BrowserContextKeyedServiceFactory(spec.name), spec_(spec) {
  for (const char* dependency : spec_.depends_on) {
    ProductServiceFactory* depended = GetIfBuilt(dependency);
    CHECK(depended) << spec_.name << " depends on " << dependency
                    << ", which must be built first";
    DependsOn(depended);
  }
  for (KeyedServiceBaseFactory* (*get_factory)() : spec_.depends_on_factories) {
    DependsOn(get_factory());
  }
}

ProductServiceFactory::~ProductServiceFactory() = default;

KeyedService* ProductServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return GetServiceForBrowserContext(context, /*create=*/true);
}

KeyedService* ProductServiceFactory::GetIfExists(content::BrowserContext* context) {
  return GetServiceForBrowserContext(context, /*create=*/false);
}

std::unique_ptr<KeyedService>
ProductServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  // The feature is checked before any builder runs, so a disabled feature yields null even where a
  // builder is set, and no placeholder service either.
  if (spec_.build_feature && !base::FeatureList::IsEnabled(*spec_.build_feature)) {
    return nullptr;
  }
  if (spec_.build) {
    return spec_.build(context);
  }
  return std::make_unique<ProductService>(spec_.name);
}

content::BrowserContext* ProductServiceFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  Profile* profile = Profile::FromBrowserContext(context);
  // A null result means the context gets no service. For a private profile belonging to regular
  // profile R, kNone gives null, kRedirected gives R and kOwnInstance gives the private profile
  // itself. Every enumerator returns inside the switch, so the final null serves only a value
  // outside the enum.
  switch (spec_.off_the_record) {
    case OffTheRecordRule::kNone:
      return profile->IsOffTheRecord() ? nullptr : profile;
    case OffTheRecordRule::kRedirected:
      return profile->GetOriginalProfile();
    case OffTheRecordRule::kOwnInstance:
      return profile;
    case OffTheRecordRule::kPlatformDefault:
      return ProfileSelections::BuildDefault().ApplyProfileSelection(profile);
  }
  return nullptr;
}

bool ProductServiceFactory::ServiceIsCreatedWithBrowserContext() const {
  return spec_.created_with_profile;
}

void ProductServiceFactory::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // The function pointer is optional: a spec that leaves it null, as the Bitcoin one does,
  // registers nothing.
  if (spec_.register_profile_prefs) {
    spec_.register_profile_prefs(registry);
  }
}

}  // namespace zelko
