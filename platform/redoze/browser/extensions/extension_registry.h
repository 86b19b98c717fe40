// The extensions a profile knows, by identifier. Component extensions are
// added by the product's component loader.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_

#include <set>
#include <string>

#include "components/keyed_service/core/keyed_service.h"

namespace extensions {

class ExtensionRegistry : public KeyedService {
 public:
  ExtensionRegistry() = default;
  ExtensionRegistry(const ExtensionRegistry&) = delete;
  ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;

  // Adding an identifier twice keeps one.
  void AddEnabled(const std::string& id) { enabled_.insert(id); }
  void RemoveEnabled(const std::string& id) { enabled_.erase(id); }
  bool IsEnabled(const std::string& id) const { return enabled_.count(id) > 0; }

 private:
  std::set<std::string> enabled_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_
