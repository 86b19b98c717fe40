// The module scripts of one script context: its document's module map.
// Each module is compiled once under its key (its URL; an inline module
// gets a key of its own) and remembers where each of its import
// specifiers leads; fetching them is the embedder's job, done before the
// module is linked. Linking finds every import in the map through the
// engine's resolve hook, never by loading anything.
//
// Owned by its ScriptContext, which traces it; lives on the isolate's
// thread.
#ifndef RENDERER_BINDINGS_MODULE_MAP_H_
#define RENDERER_BINDINGS_MODULE_MAP_H_

#include <jsapi.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/bindings/script_context.h"

namespace script {

class ModuleMap {
 public:
  // Who asked for a module, for the page graph: the element of a root
  // module, or the script id of the module importing it.
  struct Referrer {
    int32_t dom_node_id = 0;
    int32_t parent_script_id = 0;
  };

  explicit ModuleMap(ScriptContext* context);
  ModuleMap(const ModuleMap&) = delete;
  ModuleMap& operator=(const ModuleMap&) = delete;
  ~ModuleMap();

  // Compiles `source` as the module under `key` (`url`: its own URL, empty
  // for an inline module; `base_url`: the document's). Answers the import
  // specifiers in source order, or nothing on a syntax error (reported to
  // the console). A key already compiled answers its specifiers again.
  std::optional<std::vector<std::string>> Compile(const std::string& key, std::string_view source,
                                                  const std::string& url,
                                                  const std::string& base_url,
                                                  const Referrer& referrer);
  bool Has(const std::string& key) const { return modules_.count(key) > 0; }
  // The script id the module under `key` acts under (0: none).
  int32_t ScriptIdOf(const std::string& key) const;
  // Where `specifier` of the module under `key` leads (the key of another
  // module of the map).
  void SetImport(const std::string& key, const std::string& specifier,
                 const std::string& target_key);

  // Links the module under `key` and runs it (and, first, what it
  // imports, each module once). An exception is reported to the console
  // and returned.
  std::optional<ScriptError> Evaluate(const std::string& key);

  void Trace(JSTracer* tracer);

 private:
  struct Module {
    JS::Heap<JSObject*> record;
    int32_t script_id = 0;
    std::vector<std::string> specifiers;
    std::map<std::string, std::string> imports;
  };

  static JSObject* Resolve(JSContext* cx, JS::HandleValue referencing_private,
                           JS::HandleObject request);

  ScriptContext* const context_;
  std::map<std::string, std::unique_ptr<Module>> modules_;
  std::map<int32_t, Module*> by_script_id_;
};

}  // namespace script

#endif  // RENDERER_BINDINGS_MODULE_MAP_H_
