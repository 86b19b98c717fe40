// A profile's extension system: its registry, and its extension service
// (the embedder's class when it set one), made with the system.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_

#include <memory>
#include <utility>

#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/extensions/extension_service.h"

namespace extensions {

class ExtensionRegistry;

class ExtensionSystem : public KeyedService {
 public:
  // `registry` outlives the system: the system depends on it.
  ExtensionSystem(ExtensionRegistry* registry, std::unique_ptr<ExtensionService> service)
      : registry_(registry), extension_service_(std::move(service)) {}
  ExtensionSystem(const ExtensionSystem&) = delete;
  ExtensionSystem& operator=(const ExtensionSystem&) = delete;

  ExtensionRegistry* registry() const { return registry_; }
  ExtensionService* extension_service() const { return extension_service_.get(); }

  // KeyedService:
  void Shutdown() override { extension_service_.reset(); }

 private:
  ExtensionRegistry* const registry_;
  std::unique_ptr<ExtensionService> extension_service_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_
