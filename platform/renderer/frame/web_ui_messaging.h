// An internal page's plain messages, the page's side: `redoze.send` and the
// `cr` helpers (js/web_ui.js) on the main world of a document that gets
// the interface bridge (IsWebUIBridgeDocument). The first message opens
// the document's connection to its page's browser side, which then may call
// the page's functions by name; the connection goes with the document.
//
// What the page's script sends is checked here first (a TypeError for a
// name or values past web_ui_message_limits.h); the browser checks again.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_WEB_UI_MESSAGING_H_
#define RENDERER_FRAME_WEB_UI_MESSAGING_H_

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Puts `redoze` and `cr` on `context` (the frame's main world). False when
// the engine ran out of memory or the script failed.
bool InstallWebUIMessaging(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_WEB_UI_MESSAGING_H_
