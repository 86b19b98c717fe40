// Every extension function the browser knows, by full name, with the
// factory of its class and its histogram value. Filled by the browser API
// providers when the extensions browser client is made.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_EXTENSION_FUNCTION_REGISTRY_H_
#define EXTENSIONS_BROWSER_EXTENSION_FUNCTION_REGISTRY_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "extensions/browser/extension_function.h"

namespace extensions {

class ExtensionFunctionRegistry {
 public:
  using Factory = scoped_refptr<ExtensionFunction> (*)();
  struct Entry {
    Factory factory = nullptr;
    int histogram_value = 0;
  };

  ExtensionFunctionRegistry();
  ExtensionFunctionRegistry(const ExtensionFunctionRegistry&) = delete;
  ExtensionFunctionRegistry& operator=(const ExtensionFunctionRegistry&) = delete;
  ~ExtensionFunctionRegistry();

  template <class T>
  void RegisterFunction() {
    Register(T::static_function_name(), &New<T>, T::static_histogram_value());
  }
  // A later registration of a name replaces the earlier one.
  void Register(std::string name, Factory factory, int histogram_value);

  // A new function object of `name`, with its name and histogram value set;
  // null for a name nobody registered.
  scoped_refptr<ExtensionFunction> NewFunction(std::string_view name) const;
  // Names in registration order.
  const std::vector<std::string>& names() const { return names_; }

 private:
  template <class T>
  static scoped_refptr<ExtensionFunction> New() {
    return base::MakeRefCounted<T>();
  }

  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> names_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_FUNCTION_REGISTRY_H_
