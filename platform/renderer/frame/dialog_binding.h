// The window's alert(), confirm() and prompt(), asked of the browser while
// the page's script waits, and print(), which prints nothing here.
#ifndef RENDERER_FRAME_DIALOG_BINDING_H_
#define RENDERER_FRAME_DIALOG_BINDING_H_

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Defines the four on the global of `context`, the main world of `frame`'s
// document. False when the engine ran out of memory.
bool InstallDialogs(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_DIALOG_BINDING_H_
