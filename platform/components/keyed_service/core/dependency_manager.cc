/*
 * Keeps two lists, the registered factories and the edges between them, and derives each service
 * lifecycle order from those on demand. Factories enter and leave through AddComponent() and
 * RemoveComponent(), and AddEdge() records who needs whom. CreateContextServices() walks the order
 * from GetConstructionOrder(), while DestroyContextServices() walks it backwards. The order is
 * computed afresh on each call, so a factory or edge added later counts from the next call on. The
 * lists hold raw pointers and own nothing.
 */
#include "components/keyed_service/core/dependency_manager.h"

#include <algorithm>
#include <map>

#include "base/logging.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"

DependencyManager::DependencyManager() = default;
DependencyManager::~DependencyManager() = default;

void DependencyManager::AddComponent(KeyedServiceBaseFactory* component) {
  components_.push_back(component);
}

void DependencyManager::RemoveComponent(KeyedServiceBaseFactory* component) {
  std::erase(components_, component);
  // Edges on either side of the factory go too, since they hold raw pointers that
  // GetDependencies() would otherwise still hand out.
  std::erase_if(edges_, [component](const auto& edge) {
    return edge.first == component || edge.second == component;
  });
}

void DependencyManager::AddEdge(KeyedServiceBaseFactory* depended,
                                KeyedServiceBaseFactory* dependee) {
  edges_.emplace_back(depended, dependee);
}

std::vector<KeyedServiceBaseFactory*> DependencyManager::GetConstructionOrder()
    const {
  // Kahn's algorithm, always taking the earliest registered ready factory.
  std::map<KeyedServiceBaseFactory*, int> pending;
  for (KeyedServiceBaseFactory* component : components_) {
    pending[component] = 0;
  }
  // Counts for each factory the prerequisites not yet placed. An edge with an unregistered end is
  // ignored. A duplicate edge is counted twice here and taken off twice below, so it does no harm.
  for (const auto& [depended, dependee] : edges_) {
    if (pending.count(depended) && pending.count(dependee)) {
      ++pending[dependee];
    }
  }
  std::vector<KeyedServiceBaseFactory*> order;
  std::vector<bool> done(components_.size(), false);
  // Each round places one factory and then scans from the start again, which keeps ties in
  // registration order. With A, B, C registered and A depending on C, A starts at 1: the rounds
  // place B, then C (A drops to 0), then A.
  while (order.size() < components_.size()) {
    bool progressed = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      KeyedServiceBaseFactory* component = components_[i];
      if (done[i] || pending[component] != 0) {
        continue;
      }
      done[i] = true;
      order.push_back(component);
      for (const auto& [depended, dependee] : edges_) {
        if (depended == component && pending.count(dependee)) {
          --pending[dependee];
        }
      }
      progressed = true;
      break;
    }
    // A full scan that finds nothing ready means the remaining factories wait on each other, or
    // one on itself. Without this stop the loop would never end.
    CHECK(progressed) << "Dependency cycle among keyed-service factories";
  }
  return order;
}

bool DependencyManager::IsRegistered(const std::string& service_name) const {
  return FindFactory(service_name) != nullptr;
}

KeyedServiceBaseFactory* DependencyManager::FindFactory(
    const std::string& service_name) const {
  // When two factories share a name, the one registered first is found.
  for (KeyedServiceBaseFactory* component : components_) {
    if (component->name() == service_name) {
      return component;
    }
  }
  return nullptr;
}

void DependencyManager::MarkFactoriesBuilt(const std::string& marker) {
  factories_built_ = true;
  built_marker_ = marker;
}

void DependencyManager::CreateContextServices(void* context,
                                              bool is_testing_context) {
  for (KeyedServiceBaseFactory* factory : GetConstructionOrder()) {
    // Factories that answer false are skipped here, so their services are not made at this point.
    if (factory->ServiceIsCreatedWithContext()) {
      factory->CreateServiceNow(context);
    }
  }
}

void DependencyManager::DestroyContextServices(void* context) {
  std::vector<KeyedServiceBaseFactory*> order = GetConstructionOrder();
  std::reverse(order.begin(), order.end());
  // Two full passes: every factory gets ContextShutdown() before the first ContextDestroyed(), so
  // that no service is destroyed while another has yet to shut down. Merging the loops would break
  // that.
  for (KeyedServiceBaseFactory* factory : order) {
    factory->ContextShutdown(context);
  }
  for (KeyedServiceBaseFactory* factory : order) {
    factory->ContextDestroyed(context);
  }
}

std::vector<KeyedServiceBaseFactory*> DependencyManager::GetDependencies(
    const KeyedServiceBaseFactory* dependee) const {
  std::vector<KeyedServiceBaseFactory*> dependencies;
  for (const auto& [depended, edge_dependee] : edges_) {
    if (edge_dependee == dependee) {
      dependencies.push_back(depended);
    }
  }
  return dependencies;
}
