/*
 * Ties a factory's registration to its lifetime: the constructor adds it to the manager and the
 * destructor removes it, so the manager must outlive the factory.
 */
#include "components/keyed_service/core/keyed_service_base_factory.h"

#include "components/keyed_service/core/dependency_manager.h"

KeyedServiceBaseFactory::KeyedServiceBaseFactory(const char* service_name,
                                                 DependencyManager* manager)
    : service_name_(service_name), dependency_manager_(manager) {
  dependency_manager_->AddComponent(this);
}

KeyedServiceBaseFactory::~KeyedServiceBaseFactory() {
  dependency_manager_->RemoveComponent(this);
}

void KeyedServiceBaseFactory::DependsOn(KeyedServiceBaseFactory* rhs) {
  // The argument order matters: `rhs` comes first because it must be built first.
  dependency_manager_->AddEdge(rhs, this);
}
