// The script engine's reports to the page graph, installed only in frames
// that record one (nothing is wrapped or hooked otherwise):
//  - eval and the Function constructor: the engine asks the isolate's
//    code-generation check with the source text before it compiles; the
//    check (which always allows) gives the code a script id of its own and
//    reports its compilation with the script that asked for it. Code that
//    runs from it is told by its frame's introduced name ("<caller> line N
//    > eval"), so what it does is credited to it, not to its caller.
//  - builtins: JSON's functions, Date (constructor, statics, the setters
//    and formatters of its prototype) and Intl.DateTimeFormat in the page's
//    world are replaced by natives that call the original and report the
//    call, its arguments and its result as display strings (no page code
//    runs for them).
//
// Renderer main thread.
#ifndef RENDERER_BINDINGS_PAGE_GRAPH_HOOKS_H_
#define RENDERER_BINDINGS_PAGE_GRAPH_HOOKS_H_

#include <cstdint>
#include <optional>

#include "renderer/bindings/script_isolate.h"

#include <jsapi.h>

#include <string_view>

namespace dom {
class Element;
}

namespace script {

class ScriptContext;

// Starts reporting `isolate`'s eval and Function compilations (once).
void EnableEvalReporting(ScriptIsolate* isolate);

// The id of the eval'd code running in the innermost scripted frame, or 0
// when that frame is no eval'd code (or none was reported).
int32_t EvalScriptIdOfCaller(JSContext* cx, ScriptIsolate::ScriptIds& ids);
// The same of one saved frame of the stack (a platform script's caller).
int32_t EvalScriptIdOfFrame(JSContext* cx, ScriptIsolate::ScriptIds& ids,
                            JS::HandleObject frame);

// The handler compiled from `element`'s content attribute `name` gets a
// script id of its own (what it does acts under it), reported with its
// source; nothing while `context` records no page graph.
void ReportAttributeHandlerCompiled(JSContext* cx, ScriptContext* context, dom::Element* element,
                                    std::string_view name, std::string_view source,
                                    JS::HandleFunction function);

// Where the innermost scripted frame is, when it is a frame of the script
// `script_id`: its line (1 is the script's first) and column (1 is the
// line's first character). Nothing for another script's frame (the
// embedder's own scripts between the page and a native).
struct ScriptPosition {
  uint32_t line = 0;
  uint32_t column = 0;
};
std::optional<ScriptPosition> CallerPositionIn(JSContext* cx, int32_t script_id);

// Wraps the reported builtins of `context`'s global. False when the engine
// ran out of memory (what was wrapped stays wrapped and works).
bool InstallBuiltInReporting(ScriptContext* context);

// How a reported Web API member was used.
enum class WebApiUse { kMethod, kGetter, kSetter, kConstructor };

// The generated glue of a member its IDL declares [PageGraphReported]
// reports each use through here, as `name` ("Location.href.get") with its
// arguments and (when `ok`) its result; nothing while no page graph is
// recorded.
void ReportGeneratedWebApiUse(JSContext* cx, const char* name, WebApiUse use,
                              const JS::CallArgs& args, bool ok);

}  // namespace script

#endif  // RENDERER_BINDINGS_PAGE_GRAPH_HOOKS_H_
