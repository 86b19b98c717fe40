// window.history (js/history.js over the frame): the entries of the tab's
// session history as the document sees them. pushState() and
// replaceState() change the document's URL within its origin and keep a
// serialised state on the entry; back(), forward() and go() move the tab's
// history, which tells the frame of an entry of its own document with
// RestoreSameDocumentEntry (popstate) and loads any other.
#ifndef RENDERER_FRAME_HISTORY_BINDING_H_
#define RENDERER_FRAME_HISTORY_BINDING_H_

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Adds `history`, `History` and `PopStateEvent` to `context`, a world of
// `frame`'s document. False when the engine ran out of memory.
bool InstallHistory(RenderFrame* frame, script::ScriptContext* context);

// Fires popstate in `context` (a world where InstallHistory ran) for the
// state the frame now holds.
void DispatchPopState(script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_HISTORY_BINDING_H_
