// A profile's extension system. It has no extension service in this build
// (no extension loading yet); callers must accept that.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_

#include "components/keyed_service/core/keyed_service.h"

namespace extensions {

class ExtensionRegistry;

class ExtensionSystem : public KeyedService {
 public:
  // `registry` outlives the system: the system depends on it.
  explicit ExtensionSystem(ExtensionRegistry* registry) : registry_(registry) {}
  ExtensionSystem(const ExtensionSystem&) = delete;
  ExtensionSystem& operator=(const ExtensionSystem&) = delete;

  ExtensionRegistry* registry() const { return registry_; }
  // Null until extension loading exists.
  void* extension_service() const { return nullptr; }

 private:
  ExtensionRegistry* const registry_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_H_
