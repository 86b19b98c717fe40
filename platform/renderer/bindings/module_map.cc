#include "renderer/bindings/module_map.h"

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Modules.h>
#include <js/Promise.h>
#include <js/SourceText.h>

#include <utility>

#include "renderer/core/probe/page_graph_probe.h"

namespace script {

ModuleMap::ModuleMap(ScriptContext* context) : context_(context) {
  // One hook for the whole engine: it finds the map of the realm linking.
  JS::SetModuleResolveHook(JS_GetRuntime(context_->cx()), &ModuleMap::Resolve);
}

ModuleMap::~ModuleMap() = default;

void ModuleMap::Trace(JSTracer* tracer) {
  for (auto& [key, module] : modules_) {
    JS::TraceEdge(tracer, &module->record, "ModuleMap module");
  }
}

int32_t ModuleMap::ScriptIdOf(const std::string& key) const {
  auto it = modules_.find(key);
  return it == modules_.end() ? 0 : it->second->script_id;
}

void ModuleMap::SetImport(const std::string& key, const std::string& specifier,
                          const std::string& target_key) {
  auto it = modules_.find(key);
  if (it != modules_.end()) {
    it->second->imports[specifier] = target_key;
  }
}

std::optional<std::vector<std::string>> ModuleMap::Compile(const std::string& key,
                                                           std::string_view source,
                                                           const std::string& url,
                                                           const std::string& base_url,
                                                           const Referrer& referrer) {
  if (auto it = modules_.find(key); it != modules_.end()) {
    return it->second->specifiers;
  }
  JSContext* cx = context_->cx();
  EntryScope entry(context_);
  const std::string name = url.empty() ? base_url : url;
  JS::CompileOptions options(cx);
  options.setFileAndLine(name.c_str(), 1);
  JS::SourceText<mozilla::Utf8Unit> text;
  if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
    entry.Finish(false);
    return std::nullopt;
  }
  JS::RootedObject record(cx, JS::CompileModule(cx, options, text));
  if (!record) {
    entry.Finish(false);
    return std::nullopt;
  }
  auto module = std::make_unique<Module>();
  JS::RootedObject requests(cx, JS::GetRequestedModules(cx, record));
  uint32_t count = 0;
  if (!requests || !JS::GetArrayLength(cx, requests, &count)) {
    entry.Finish(false);
    return std::nullopt;
  }
  JS::RootedValue request(cx);
  for (uint32_t i = 0; i < count; ++i) {
    if (!JS_GetElement(cx, requests, i, &request)) {
      entry.Finish(false);
      return std::nullopt;
    }
    JS::RootedString specifier(cx, JS::GetRequestedModuleSpecifier(cx, request));
    if (!specifier) {
      entry.Finish(false);
      return std::nullopt;
    }
    module->specifiers.push_back(ToUtf8(cx, specifier));
  }
  JS::RootedScript script(cx, JS::GetModuleScript(record));
  module->script_id = ScriptContext::AssignPageScriptId(context_->isolate(), script, name, source);
  module->record = record;
  probe::Dispatch(context_->probe_sink(), [&](probe::PageGraphAgent* agent) {
    probe::CompiledScript compiled;
    compiled.script_id = module->script_id;
    compiled.source = std::string(source);
    compiled.url = url;
    compiled.base_url = base_url;
    compiled.dom_node_id = referrer.dom_node_id;
    compiled.parent_script_id = referrer.parent_script_id;
    agent->ModuleScriptCompiled(context_->probe_document(), compiled);
  });
  entry.Finish(true);
  std::vector<std::string> specifiers = module->specifiers;
  by_script_id_[module->script_id] = module.get();
  modules_.emplace(key, std::move(module));
  return specifiers;
}

std::optional<ScriptError> ModuleMap::Evaluate(const std::string& key) {
  auto it = modules_.find(key);
  if (it == modules_.end()) {
    return ScriptError{.message = "No module to run"};
  }
  JSContext* cx = context_->cx();
  EntryScope entry(context_);
  JS::RootedObject record(cx, it->second->record);
  if (!JS::ModuleInstantiate(cx, record)) {
    return entry.Finish(false);
  }
  JS::RootedValue result(cx);
  if (!JS::ModuleEvaluate(cx, record, &result)) {
    return entry.Finish(false);
  }
  // With top-level await the run answers a promise: a rejection already
  // settled is the module's exception (a later one goes to the engine's
  // rejection tracking like any promise's).
  JS::RootedObject promise(cx, result.isObject() ? &result.toObject() : nullptr);
  if (promise && JS::IsPromiseObject(promise)) {
    if (JS::GetPromiseState(promise) == JS::PromiseState::Rejected) {
      JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
      if (!JS::SetSettledPromiseIsHandled(cx, promise)) {
        return entry.Finish(false);
      }
      JS_SetPendingException(cx, reason);
      return entry.Finish(false);
    }
  }
  return entry.Finish(true);
}

// static
JSObject* ModuleMap::Resolve(JSContext* cx, JS::HandleValue referencing_private,
                             JS::HandleObject request) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  ModuleMap* map = context ? context->existing_modules() : nullptr;
  JS::RootedString specifier_string(cx, JS::GetModuleRequestSpecifier(cx, request));
  const std::string specifier = specifier_string ? ToUtf8(cx, specifier_string) : std::string();
  if (map && referencing_private.isInt32()) {
    auto importer = map->by_script_id_.find(referencing_private.toInt32());
    if (importer != map->by_script_id_.end()) {
      auto import = importer->second->imports.find(specifier);
      if (import != importer->second->imports.end()) {
        auto target = map->modules_.find(import->second);
        if (target != map->modules_.end()) {
          return target->second->record;
        }
      }
    }
  }
  ThrowError(cx, JSEXN_TYPEERR, "Failed to resolve module specifier \"" + specifier + "\"");
  return nullptr;
}

}  // namespace script
