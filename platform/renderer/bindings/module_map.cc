/*
 * Holds a script context's compiled modules by key and answers the engine's hooks for linking,
 * import.meta and import(). A module is first compiled, which yields the specifiers it asks for;
 * SetImport then ties each specifier to the key of another module, and Evaluate links and runs the
 * graph. The engine names the importing script by its private value, an integer script id, by
 * which the hooks find the module again. An import() is parked under a request id and passed to
 * the host, and FinishDynamicImport later settles its promise.
 */
#include "renderer/bindings/module_map.h"

#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Modules.h>
#include <js/Promise.h>
#include <js/SourceText.h>
#include <js/Conversions.h>
#include <js/experimental/JSStencil.h>

#include <utility>

#include "renderer/bindings/compiled_script_cache.h"
#include "renderer/bindings/script_context.h"
#include "renderer/core/probe/page_graph_probe.h"

namespace script {

namespace {

// A module that fails after an await has failed as a script does: its
// rejection is reported as the module's uncaught exception (an error event
// at the global, the console), not as a promise nobody handled.
bool ReportModuleFailureAfterAwait(JSContext* cx, unsigned argc, JS::Value* vp) {
  // The rejection handler that Evaluate adds to a pending module. It makes the reason the pending
  // exception so that TakeError can pick it up as it would a thrown one, then returns normally, so
  // the promise derived from this reaction does not reject in turn.
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (ScriptContext* context = ScriptContext::FromCurrentRealm(cx)) {
    JS_SetPendingException(cx, args.get(0));
    context->TakeError();
  }
  args.rval().setUndefined();
  return true;
}

}  // namespace

// The hooks are static functions that hold no map, so each further context sets the same ones
// again without effect, and they may outlive this map.
ModuleMap::ModuleMap(ScriptContext* context) : context_(context) {
  // One hook for the whole engine: it finds the map of the realm linking.
  JS::SetModuleResolveHook(JS_GetRuntime(context_->cx()), &ModuleMap::Resolve);
  JS::SetModuleDynamicImportHook(JS_GetRuntime(context_->cx()), &ModuleMap::ImportDynamically);
  JS::SetModuleMetadataHook(JS_GetRuntime(context_->cx()), &ModuleMap::FillImportMeta);
}

ModuleMap::~ModuleMap() = default;

// These are the map's references into the engine's heap; a collection may free or move what is not
// traced here, so a new field of that kind needs its edge too. by_script_id_ points to the same
// Module objects as modules_ and needs none.
void ModuleMap::Trace(JSTracer* tracer) {
  for (auto& [key, module] : modules_) {
    JS::TraceEdge(tracer, &module->record, "ModuleMap module");
  }
  for (auto& [id, import] : dynamic_imports_) {
    JS::TraceEdge(tracer, &import->referrer, "ModuleMap import() referrer");
    JS::TraceEdge(tracer, &import->request, "ModuleMap import() request");
    JS::TraceEdge(tracer, &import->promise, "ModuleMap import() promise");
  }
}

// 0 for a key that has not been compiled.
int32_t ModuleMap::ScriptIdOf(const std::string& key) const {
  auto it = modules_.find(key);
  return it == modules_.end() ? 0 : it->second->script_id;
}

// An unknown importer is ignored, and a later target for the same specifier replaces the earlier.
// The target need not be compiled yet, as Resolve looks it up at link time.
void ModuleMap::SetImport(const std::string& key, const std::string& specifier,
                          const std::string& target_key) {
  auto it = modules_.find(key);
  if (it != modules_.end()) {
    it->second->imports[specifier] = target_key;
  }
}

JSObject* ModuleMap::CompileRecord(const JS::CompileOptions& options, std::string_view source,
                                  JS::SourceText<mozilla::Utf8Unit>& text, bool inline_module) {
  JSContext* cx = context_->cx();
  // Where a page graph records, modules compile afresh, as classic scripts
  // do (see ScriptContext::ExecuteWithValue); tiny ones too.
  probe::ProbeSink* sink = context_->probe_sink();
  // Either condition is enough to go past the cache: an agent that records the page graph, or a
  // source the cache does not keep.
  if ((probe::PageGraphAgentsExist() && sink && sink->HasPageGraphAgents()) ||
      !CompiledScriptCache::Keeps(source)) {
    return JS::CompileModule(cx, options, text);
  }
  CompiledScriptCache& cache = context_->isolate()->compiled_scripts();
  // An inline module is compiled under its base URL as file name, so the kind keeps it apart from
  // a file of that same URL, and the goal keeps modules apart from classic scripts.
  const CompiledScriptCache::Key key{
      context_->security_origin(), options.filename(), false,
      inline_module ? CompiledScriptCache::Kind::kInline : CompiledScriptCache::Kind::kFile,
      CompiledScriptCache::Goal::kModule};
  RefPtr<JS::Stencil> stencil = cache.FindOrCompile(key, source, options, text);
  if (!stencil) {
    return nullptr;
  }
  JS::InstantiateOptions instantiate(options);
  // The stencil is shared, but each instantiation makes a new record, so maps that use the same
  // cached source do not share module state.
  return JS::InstantiateModuleStencil(cx, instantiate, stencil);
}

std::optional<std::vector<std::string>> ModuleMap::Compile(const std::string& key,
                                                           std::string_view source,
                                                           const std::string& url,
                                                           const std::string& base_url,
                                                           const Referrer& referrer) {
  // The first compile of a key stands: a second call ignores its source and URLs and gives the
  // stored specifiers.
  if (auto it = modules_.find(key); it != modules_.end()) {
    return it->second->specifiers;
  }
  JSContext* cx = context_->cx();
  EntryScope entry(context_);
  // An inline module has no URL of its own, so its errors and its script id go by the base URL.
  const std::string name = url.empty() ? base_url : url;
  JS::CompileOptions options(cx);
  options.setFileAndLine(name.c_str(), 1);
  JS::SourceText<mozilla::Utf8Unit> text;
  // Borrowed means the text is not copied: `source` must stay valid while the module compiles.
  if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
    entry.Finish(false);
    return std::nullopt;
  }
  JS::RootedObject record(cx, CompileRecord(options, source, text, url.empty()));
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
  // This id comes back as the referencing private value in the hooks, so by_script_id_ must be
  // keyed by it.
  module->script_id = ScriptContext::AssignPageScriptId(context_->isolate(), script, name, source);
  module->record = record;
  module->url = url;
  module->base_url = base_url;
  // `referrer` is used just here, to tell the agent which node or script brought the module in; it
  // plays no part in resolving.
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
  // Copied before the module is moved into the map, which leaves the local pointer null.
  std::vector<std::string> specifiers = module->specifiers;
  // The raw pointer stays good after the move below: the map takes over the unique_ptr, and the
  // Module itself keeps its address.
  by_script_id_[module->script_id] = module.get();
  modules_.emplace(key, std::move(module));
  return specifiers;
}

// Runs the module of `key`, which must have been compiled. Success means that the run has not
// failed so far: a module waiting at a top-level await counts as well, and its later failure is
// reported apart.
std::optional<ScriptError> ModuleMap::Evaluate(const std::string& key) {
  auto it = modules_.find(key);
  if (it == modules_.end()) {
    return ScriptError{.message = "No module to run"};
  }
  JSContext* cx = context_->cx();
  EntryScope entry(context_);
  JS::RootedObject record(cx, it->second->record);
  // Linking calls Resolve for the imports of the graph, so the SetImport calls for its modules
  // must come before this.
  if (!JS::ModuleInstantiate(cx, record)) {
    return entry.Finish(false);
  }
  JS::RootedValue result(cx);
  if (!JS::ModuleEvaluate(cx, record, &result)) {
    return entry.Finish(false);
  }
  // With top-level await the run answers a promise: a rejection already
  // settled is the module's exception, and so is a later one.
  JS::RootedObject promise(cx, result.isObject() ? &result.toObject() : nullptr);
  if (promise && JS::IsPromiseObject(promise)) {
    if (JS::GetPromiseState(promise) == JS::PromiseState::Rejected) {
      JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
      // Marked as handled because the reason is reported as an exception below; otherwise the
      // engine would count an unhandled rejection as well. It comes before the exception is set,
      // so that this call does not run with one pending.
      if (!JS::SetSettledPromiseIsHandled(cx, promise)) {
        return entry.Finish(false);
      }
      JS_SetPendingException(cx, reason);
      return entry.Finish(false);
    }
    if (JS::GetPromiseState(promise) == JS::PromiseState::Pending) {
      // The failure has not happened yet, so a reaction waits for it. There is no handler for
      // fulfilment, as a module that ends well has nothing to report.
      JSFunction* report = JS_NewFunction(cx, ReportModuleFailureAfterAwait, 1, 0, nullptr);
      JS::RootedObject on_rejected(cx, report ? JS_GetFunctionObject(report) : nullptr);
      if (!on_rejected || !JS::AddPromiseReactions(cx, promise, nullptr, on_rejected)) {
        return entry.Finish(false);
      }
    }
  }
  return entry.Finish(true);
}

// static
JSObject* ModuleMap::Resolve(JSContext* cx, JS::HandleValue referencing_private,
                             JS::HandleObject request) {
  // Tries the importer's static imports first: with script id 7 and "./a.js", it finds module 7,
  // then the key its imports give for "./a.js", then that key's record. A miss at any step falls
  // through to the targets of finished import() calls, and a miss there too throws a TypeError.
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
  // What an import() of the script led to.
  if (map) {
    // 0 stands for a referrer without a script id, as in ImportDynamically; the two must agree for
    // the lookup to match.
    const int32_t script_id = referencing_private.isInt32() ? referencing_private.toInt32() : 0;
    auto dynamic = map->dynamic_targets_.find({script_id, specifier});
    if (dynamic != map->dynamic_targets_.end()) {
      auto target = map->modules_.find(dynamic->second);
      if (target != map->modules_.end()) {
        return target->second->record;
      }
    }
  }
  ThrowError(cx, JSEXN_TYPEERR, "Failed to resolve module specifier \"" + specifier + "\"");
  return nullptr;
}

// static
bool ModuleMap::FillImportMeta(JSContext* cx, JS::HandleValue module_private,
                               JS::HandleObject meta) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  ModuleMap* map = context ? context->existing_modules() : nullptr;
  if (!map || !module_private.isInt32()) {
    return true;  // an empty import.meta
  }
  auto module = map->by_script_id_.find(module_private.toInt32());
  if (module == map->by_script_id_.end()) {
    return true;
  }
  // An inline module's import.meta.url is its base URL.
  const std::string& url = module->second->url.empty() ? module->second->base_url
                                                       : module->second->url;
  JS::RootedString text(cx, NewString(cx, url));
  if (!text || !JS_DefineProperty(cx, meta, "url", text, JSPROP_ENUMERATE)) {
    return false;
  }
  // resolve(specifier), its module's URL kept with it.
  JSFunction* resolve = js::NewFunctionWithReserved(cx, &ModuleMap::ResolveForImportMeta, 1, 0,
                                                    "resolve");
  if (!resolve) {
    return false;
  }
  JS::RootedObject function(cx, JS_GetFunctionObject(resolve));
  // The function carries the URL itself, so resolve works when taken off import.meta, and a page
  // that overwrites import.meta.url does not change what it resolves against.
  js::SetFunctionNativeReserved(function, 0, JS::StringValue(text));
  return JS_DefineProperty(cx, meta, "resolve", function,
                           JSPROP_ENUMERATE);
}

// static
bool ModuleMap::ResolveForImportMeta(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  // The conversion can run the page's own toString and throw. A missing argument becomes the text
  // "undefined".
  JS::RootedString specifier(cx, JS::ToString(cx, args.get(0)));
  if (!specifier) {
    return false;
  }
  const JS::Value& module_url = js::GetFunctionNativeReserved(&args.callee(), 0);
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  ModuleMap* map = context ? context->existing_modules() : nullptr;
  const std::string text = ToUtf8(cx, specifier);
  std::optional<std::string> resolved;
  // Answers at once with the host's string and loads nothing; without a map or a host, `resolved`
  // stays empty and the call throws as for a refused specifier.
  if (map && map->host_ && module_url.isString()) {
    resolved = map->host_->ResolveModuleSpecifier(text, ToUtf8(cx, module_url.toString()));
  }
  if (!resolved) {
    return ThrowError(cx, JSEXN_TYPEERR, "Failed to resolve module specifier \"" + text + "\"");
  }
  JSString* result = NewString(cx, *resolved);
  if (!result) {
    return false;
  }
  args.rval().setString(result);
  return true;
}

// An id that is not a module's is looked up as a script's, since classic scripts may call import()
// too.
std::string ModuleMap::ReferrerUrlOf(int32_t script_id) const {
  if (auto module = by_script_id_.find(script_id); module != by_script_id_.end()) {
    return module->second->url;
  }
  return ScriptContext::ResourceNameOfScript(context_->isolate(), script_id);
}

// static
bool ModuleMap::ImportDynamically(JSContext* cx, JS::HandleValue referencing_private,
                                  JS::HandleObject request, JS::HandleObject promise) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  ModuleMap* map = context ? context->existing_modules() : nullptr;
  if (!map || !map->host_) {
    ThrowError(cx, JSEXN_TYPEERR, "Modules cannot be imported here");
    return false;
  }
  // An entry counts until FinishDynamicImport removes it, so a request the host does not finish
  // keeps its place under the limit.
  if (map->dynamic_imports_.size() >= kMaxPendingDynamicImports) {
    ThrowError(cx, JSEXN_TYPEERR, "Too many module imports under way");
    return false;
  }
  JS::RootedString specifier_string(cx, JS::GetModuleRequestSpecifier(cx, request));
  if (!specifier_string) {
    return false;
  }
  auto import = std::make_unique<DynamicImport>();
  import->referrer = referencing_private;
  import->request = request;
  import->promise = promise;
  import->script_id = referencing_private.isInt32() ? referencing_private.toInt32() : 0;
  import->specifier = ToUtf8(cx, specifier_string);
  const int id = ++map->next_dynamic_import_;
  // Copied out because `import` is moved from on the way into the map. The entry is stored before
  // the host is called, so the host may finish the request within that very call, and these copies
  // do not depend on the entry.
  const std::string specifier = import->specifier;
  const int32_t script_id = import->script_id;
  map->dynamic_imports_.emplace(id, std::move(import));
  map->host_->ImportDynamically(id, specifier, map->ReferrerUrlOf(script_id), script_id);
  return true;
}

void ModuleMap::FinishDynamicImport(int request_id, const std::optional<std::string>& key,
                                    const std::string& error) {
  // An unknown id, or one already finished, is ignored, so a promise is settled at most once.
  auto it = dynamic_imports_.find(request_id);
  if (it == dynamic_imports_.end()) {
    return;
  }
  JSContext* cx = context_->cx();
  EntryScope entry(context_);
  // The values move to roots before the entry, which had kept them traced, is erased. Erasing
  // comes before the module runs, since its code may call import() and change dynamic_imports_.
  JS::RootedValue referrer(cx, it->second->referrer);
  JS::RootedObject request(cx, it->second->request);
  JS::RootedObject promise(cx, it->second->promise);
  const int32_t script_id = it->second->script_id;
  const std::string specifier = it->second->specifier;
  dynamic_imports_.erase(it);

  // The module's evaluation promise; a failure before it is a promise
  // rejected with that failure.
  JS::RootedObject evaluation(cx);
  JS::RootedValue result(cx);
  // No key and a key that was not compiled take the same path, to a rejection with `error`.
  auto module = key ? modules_.find(*key) : modules_.end();
  if (module != modules_.end()) {
    // Must be set before the final call, after which the engine asks Resolve for this same
    // referrer and specifier again.
    dynamic_targets_[{script_id, specifier}] = *key;
    JS::RootedObject record(cx, module->second->record);
    // If linking or running fails, `evaluation` stays null and the exception stays pending; the
    // block below turns it into a rejection.
    if (JS::ModuleInstantiate(cx, record) && JS::ModuleEvaluate(cx, record, &result)) {
      if (result.isObject()) {
        evaluation = &result.toObject();
      }
      if (!evaluation || !JS::IsPromiseObject(evaluation)) {
        // Without top-level await the run has ended: a settled promise
        // stands for it.
        JS::RootedValue undefined(cx);
        evaluation = JS::CallOriginalPromiseResolve(cx, undefined);
        if (!evaluation) {
          return (void)entry.Finish(false);
        }
      }
    }
  } else {
    ThrowError(cx, JSEXN_TYPEERR, error.empty() ? "Failed to import " + specifier : error);
  }
  if (!evaluation) {
    JS::RootedValue reason(cx);
    // No exception to read means that the script was stopped rather than threw; the import is then
    // given up without a reason to reject with.
    if (!JS_GetPendingException(cx, &reason)) {
      return (void)entry.Finish(false);
    }
    // The exception lives on as the promise's reason; left pending, it would also be taken for a
    // failure of the calls that follow.
    JS_ClearPendingException(cx);
    evaluation = JS::CallOriginalPromiseReject(cx, reason);
    if (!evaluation) {
      return (void)entry.Finish(false);
    }
  }
  // The engine settles the page's promise when `evaluation` settles, so a failure after an await
  // rejects that promise and does not go through ReportModuleFailureAfterAwait.
  entry.Finish(JS::FinishDynamicModuleImport(cx, evaluation, referrer, request, promise));
}

}  // namespace script
