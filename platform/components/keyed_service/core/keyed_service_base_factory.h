// Base of every keyed-service factory: a named node of the dependency graph.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_BASE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_BASE_FACTORY_H_

#include <string>

class DependencyManager;

class KeyedServiceBaseFactory {
 public:
  KeyedServiceBaseFactory(const KeyedServiceBaseFactory&) = delete;
  KeyedServiceBaseFactory& operator=(const KeyedServiceBaseFactory&) = delete;

  const std::string& name() const { return service_name_; }

  // True when the service is made while its context is created, rather than
  // on first request.
  virtual bool ServiceIsCreatedWithContext() const { return false; }

  // Called by the dependency manager, in construction order, for a new
  // context (`context` is the concrete context type of the factory kind).
  virtual void CreateServiceNow(void* context) = 0;
  virtual void ContextShutdown(void* context) = 0;
  virtual void ContextDestroyed(void* context) = 0;

 protected:
  KeyedServiceBaseFactory(const char* service_name, DependencyManager* manager);
  virtual ~KeyedServiceBaseFactory();

  // Declares that this factory's service uses `rhs`'s service.
  void DependsOn(KeyedServiceBaseFactory* rhs);

 private:
  std::string service_name_;
  DependencyManager* dependency_manager_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_BASE_FACTORY_H_
