// A profile's extension system: its registry, its extension service (the
// embedder's class when it set one), made with the system, and the
// background pages of its extensions.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_

#include <memory>
#include <utility>

#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/extensions/extension_service.h"
#include "redoze/browser/extensions/process_manager.h"

namespace extensions {

class ExtensionRegistry;

class ExtensionSystem : public KeyedService {
 public:
  // `registry` outlives the system: the system depends on it.
  ExtensionSystem(ExtensionRegistry* registry, std::unique_ptr<ExtensionService> service,
                  std::unique_ptr<ProcessManager> process_manager = nullptr)
      : registry_(registry),
        extension_service_(std::move(service)),
        process_manager_(std::move(process_manager)) {}
  ExtensionSystem(const ExtensionSystem&) = delete;
  ExtensionSystem& operator=(const ExtensionSystem&) = delete;

  ExtensionRegistry* registry() const { return registry_; }
  ExtensionService* extension_service() const { return extension_service_.get(); }
  // Null in a system made without one.
  ProcessManager* process_manager() const { return process_manager_.get(); }

  // KeyedService: the background pages go first, while the profile's
  // services they use are all still there.
  void Shutdown() override {
    process_manager_.reset();
    extension_service_.reset();
  }

 private:
  ExtensionRegistry* const registry_;
  std::unique_ptr<ExtensionService> extension_service_;
  std::unique_ptr<ProcessManager> process_manager_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_
