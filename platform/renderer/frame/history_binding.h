// window.history (declared in idl/history.idl, implemented here over the
// frame): the entries of the tab's session history as the document sees
// them. pushState() and replaceState() change the document's URL within
// its origin and keep a serialised state on the entry; back(), forward()
// and go() move the tab's history, which tells the frame of an entry of
// its own document with RestoreSameDocumentEntry (a trusted popstate,
// DispatchPopState) and loads any other.
#ifndef RENDERER_FRAME_HISTORY_BINDING_H_
#define RENDERER_FRAME_HISTORY_BINDING_H_

#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <string>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Adds `history` to `context`, a world of `frame`'s document whose Web API
// interfaces are installed. False when the engine ran out of memory.
bool InstallHistory(RenderFrame* frame, script::ScriptContext* context);

// Fires a trusted PopStateEvent at the window of `context` (a world where
// InstallHistory ran) with the state the frame now holds.
void DispatchPopState(script::ScriptContext* context);

// The History interface's functions, called by its generated glue.
RenderFrame* ThisHistory(JSContext* cx, const JS::CallArgs& args);
uint32_t HistoryLength(RenderFrame* frame);
bool HistoryScrollRestoration(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool SetHistoryScrollRestoration(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                                 const std::string& value);
bool HistoryState(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool HistoryGo(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, int32_t delta);
bool HistoryBack(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool HistoryForward(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool HistoryPushState(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                      JS::HandleValue data, const std::string& unused,
                      const std::optional<std::string>& url);
bool HistoryReplaceState(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                         JS::HandleValue data, const std::string& unused,
                         const std::optional<std::string>& url);

}  // namespace content

#endif  // RENDERER_FRAME_HISTORY_BINDING_H_
