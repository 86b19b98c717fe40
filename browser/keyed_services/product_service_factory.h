// The keyed-service factories of the product's per-profile services, made
// from one description each (name, when the service is made, what an
// off-the-record profile gets, features that gate it). Until a feature's own
// component brings its service class, the factory builds a ProductService
// that only carries the service's name, so that start-up, the dependency
// order and the context rules are in place and testable.
//
// Factories live for the whole process. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_PRODUCT_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_PRODUCT_SERVICE_FACTORY_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/feature_list.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace zelko {

// What an off-the-record profile gets.
enum class OffTheRecordRule {
  // No service for off-the-record profiles; others serve themselves.
  kNone,
  // The service of the regular profile it belongs to.
  kRedirected,
  // A service of its own.
  kOwnInstance,
  // The platform's default selection: regular and guest profiles their own,
  // off-the-record and system profiles none.
  kPlatformDefault,
};

struct ProductServiceSpec {
  const char* name;
  bool created_with_profile;
  OffTheRecordRule off_the_record;
  // When set and off, the builder makes no service (the factory still
  // exists).
  const base::Feature* build_feature = nullptr;
  // Factories this one depends on (by service name; built first).
  std::vector<const char*> depends_on;
  // Further factories this one depends on, each obtained (and so made) when
  // this one is constructed: the platform's, or product factories listed
  // later.
  std::vector<KeyedServiceBaseFactory* (*)()> depends_on_factories;
  // Builds the service in place of a plain ProductService (after the
  // feature check above).
  std::unique_ptr<KeyedService> (*build)(content::BrowserContext* context) = nullptr;
  // Registers the profile preferences the service reads.
  void (*register_profile_prefs)(user_prefs::PrefRegistrySyncable* registry) = nullptr;
};

class ProductService : public KeyedService {
 public:
  explicit ProductService(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class ProductServiceFactory : public BrowserContextKeyedServiceFactory {
 public:
  // The factory of `spec`, made (and registered) on the first call.
  static ProductServiceFactory* GetInstance(const ProductServiceSpec& spec);
  // The factory of `name` when it has been made, else null: a factory whose
  // feature was off at start never exists, and nobody gets its service.
  static ProductServiceFactory* GetIfBuilt(std::string_view name);

  // The context's service, made on first request; null when the context
  // gets none.
  static KeyedService* GetServiceForContext(std::string_view name,
                                            content::BrowserContext* context);

  KeyedService* GetForBrowserContext(content::BrowserContext* context);
  // The context's service when it exists already; never makes one.
  KeyedService* GetIfExists(content::BrowserContext* context);

 private:
  explicit ProductServiceFactory(const ProductServiceSpec& spec);
  ~ProductServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override;
  bool ServiceIsCreatedWithBrowserContext() const override;
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;

  const ProductServiceSpec spec_;
};

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_PRODUCT_SERVICE_FACTORY_H_
