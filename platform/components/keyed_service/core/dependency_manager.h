// Knows every keyed-service factory and the edges between them, and creates
// and destroys a context's services in dependency order.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_DEPENDENCY_MANAGER_H_
#define COMPONENTS_KEYED_SERVICE_CORE_DEPENDENCY_MANAGER_H_

#include <string>
#include <vector>

class KeyedServiceBaseFactory;

class DependencyManager {
 public:
  DependencyManager();
  DependencyManager(const DependencyManager&) = delete;
  DependencyManager& operator=(const DependencyManager&) = delete;
  virtual ~DependencyManager();

  void AddComponent(KeyedServiceBaseFactory* component);
  void RemoveComponent(KeyedServiceBaseFactory* component);
  // `depended` must exist before `dependee` and go away after it.
  void AddEdge(KeyedServiceBaseFactory* depended,
               KeyedServiceBaseFactory* dependee);

  // Factories in construction order: every factory after those it depends
  // on; ties keep registration order.
  std::vector<KeyedServiceBaseFactory*> GetConstructionOrder() const;

  // The factories `dependee` declared it depends on, in declaration order.
  std::vector<KeyedServiceBaseFactory*> GetDependencies(
      const KeyedServiceBaseFactory* dependee) const;

  bool IsRegistered(const std::string& service_name) const;
  KeyedServiceBaseFactory* FindFactory(const std::string& service_name) const;

  // Marks the end of factory registration at start-up; `marker` names the
  // caller for diagnostics.
  void MarkFactoriesBuilt(const std::string& marker);
  bool factories_built() const { return factories_built_; }
  const std::string& built_marker() const { return built_marker_; }

 protected:
  void CreateContextServices(void* context, bool is_testing_context);
  void DestroyContextServices(void* context);

 private:
  std::vector<KeyedServiceBaseFactory*> components_;
  std::vector<std::pair<KeyedServiceBaseFactory*, KeyedServiceBaseFactory*>>
      edges_;
  bool factories_built_ = false;
  std::string built_marker_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_DEPENDENCY_MANAGER_H_
