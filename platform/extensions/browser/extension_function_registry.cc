/*
 * Keeps a map from function name to factory, which NewFunction uses to build and label a fresh
 * object per call, and a separate list that preserves registration order.
 */
#include "extensions/browser/extension_function_registry.h"

#include <utility>

namespace extensions {

ExtensionFunctionRegistry::ExtensionFunctionRegistry() = default;
ExtensionFunctionRegistry::~ExtensionFunctionRegistry() = default;

void ExtensionFunctionRegistry::Register(std::string name, Factory factory, int histogram_value) {
  if (!entries_.contains(name)) {
    // The name is copied here, before the move below empties it; a repeated name keeps its first
    // position.
    names_.push_back(name);
  }
  entries_[std::move(name)] = Entry{factory, histogram_value};
}

scoped_refptr<ExtensionFunction> ExtensionFunctionRegistry::NewFunction(
    std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    return nullptr;
  }
  scoped_refptr<ExtensionFunction> function = it->second.factory();
  function->set_name(std::string(name));
  function->set_histogram_value(it->second.histogram_value);
  return function;
}

}  // namespace extensions
