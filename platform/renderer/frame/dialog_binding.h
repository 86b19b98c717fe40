// The window's alert(), confirm() and prompt() (declared in idl/window.idl),
// asked of the browser while the page's script waits, and print(), which
// prints nothing here. Called by their generated glue, the texts converted.
#ifndef RENDERER_FRAME_DIALOG_BINDING_H_
#define RENDERER_FRAME_DIALOG_BINDING_H_

#include <jsapi.h>

#include <string>

namespace content {

class RenderFrame;

bool WindowAlert(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                 const std::string& message);
bool WindowConfirm(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                   const std::string& message);
// Null when the user dismissed it.
bool WindowPrompt(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                  const std::string& message, const std::string& default_value);
bool WindowPrint(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

}  // namespace content

#endif  // RENDERER_FRAME_DIALOG_BINDING_H_
