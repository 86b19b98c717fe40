// The module scripts of one script context: its document's module map.
// Each module is compiled once under its key (its URL; an inline module
// gets a key of its own) and remembers where each of its import
// specifiers leads; fetching them is the embedder's job, done before the
// module is linked. Linking finds every import in the map through the
// engine's resolve hook, never by loading anything. A script's
// `import()` goes to the map's host, which fetches the graph and answers
// with FinishDynamicImport(); until then the page's promise waits.
//
// Owned by its ScriptContext, which traces it; lives on the isolate's
// thread.
#ifndef RENDERER_BINDINGS_MODULE_MAP_H_
#define RENDERER_BINDINGS_MODULE_MAP_H_

#include <jsapi.h>
#include <js/SourceText.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/weak_ptr.h"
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

  // At most this many import() calls wait for their graphs at once; one
  // more is refused with a TypeError.
  static constexpr size_t kMaxPendingDynamicImports = 64;

  // Who fetches what import() asks for: the document's module loader.
  class Host {
   public:
    // `specifier` was asked for by the script `referrer_script_id` (0:
    // none known), whose own URL is `referrer_url` (empty: resolve against
    // the document's base URL). Answers with FinishDynamicImport(), never
    // within the call.
    virtual void ImportDynamically(int request_id, const std::string& specifier,
                                   const std::string& referrer_url,
                                   int32_t referrer_script_id) = 0;
    // import.meta.resolve(): the URL `specifier` of the module at
    // `referrer_url` resolves to, through the document's import map; none
    // when it resolves to nothing.
    virtual std::optional<std::string> ResolveModuleSpecifier(const std::string& specifier,
                                                              const std::string& referrer_url) = 0;

   protected:
    virtual ~Host() = default;
  };

  explicit ModuleMap(ScriptContext* context);
  ModuleMap(const ModuleMap&) = delete;
  ModuleMap& operator=(const ModuleMap&) = delete;
  ~ModuleMap();

  // Compiles `source` as the module under `key` (`url`: its own URL, empty
  // for an inline module, whose import.meta.url is `base_url`, the
  // document's). Answers the import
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

  void set_host(base::WeakPtr<Host> host) { host_ = std::move(host); }

  // Settles the import() `request_id`: with `key`, the module under it
  // (its graph whole in the map) is run and the promise gets its
  // namespace (or its exception); without, the promise is rejected with a
  // TypeError of `error`. An unknown id does nothing.
  void FinishDynamicImport(int request_id, const std::optional<std::string>& key,
                           const std::string& error);

  void Trace(JSTracer* tracer);

 private:
  // A module record for `source` in this realm, through the isolate's cache
  // of compiled scripts; null with an exception pending on failure.
  JSObject* CompileRecord(const JS::CompileOptions& options, std::string_view source,
                          JS::SourceText<mozilla::Utf8Unit>& text, bool inline_module);

  struct Module {
    JS::Heap<JSObject*> record;
    std::string url;
    std::string base_url;
    int32_t script_id = 0;
    std::vector<std::string> specifiers;
    std::map<std::string, std::string> imports;
  };

  // One import() waiting for its graph.
  struct DynamicImport {
    JS::Heap<JS::Value> referrer;
    JS::Heap<JSObject*> request;
    JS::Heap<JSObject*> promise;
    int32_t script_id = 0;
    std::string specifier;
  };

  static JSObject* Resolve(JSContext* cx, JS::HandleValue referencing_private,
                           JS::HandleObject request);
  static bool ImportDynamically(JSContext* cx, JS::HandleValue referencing_private,
                                JS::HandleObject request, JS::HandleObject promise);
  // Fills a module's import.meta: its "url" and "resolve".
  static bool FillImportMeta(JSContext* cx, JS::HandleValue module_private,
                             JS::HandleObject meta);
  static bool ResolveForImportMeta(JSContext* cx, unsigned argc, JS::Value* vp);
  // The script URL a script's relative imports resolve against: a module's
  // own, a classic script's resource name; empty when unknown.
  std::string ReferrerUrlOf(int32_t script_id) const;

  ScriptContext* const context_;
  base::WeakPtr<Host> host_;
  std::map<int, std::unique_ptr<DynamicImport>> dynamic_imports_;
  int next_dynamic_import_ = 0;
  // Where each script's import() specifiers led, for the engine's resolve.
  std::map<std::pair<int32_t, std::string>, std::string> dynamic_targets_;
  std::map<std::string, std::unique_ptr<Module>> modules_;
  std::map<int32_t, Module*> by_script_id_;
};

}  // namespace script

#endif  // RENDERER_BINDINGS_MODULE_MAP_H_
