// Page script's way to the browser interfaces of its internal page: the
// global `mojoBridge` on the main world of a top-level "redoze://"
// document (never on web pages, frames or error pages). The browser binds
// only what the page's controller registered, for that page's document.
//
//   mojoBridge.getInterface(name)         a remote of `name`, bound through
//                                         the page's controller
//   mojoBridge.newPipe(name)              {remote, receiver}: a remote and
//                                         the pending receiver to hand over
//   mojoBridge.newReceiver(name, impl)    the pending remote of a receiver
//                                         whose calls run impl's methods
//   mojoBridge.bindRemote(endpoint)       a remote over a pending remote
//                                         that arrived in a message
//   mojoBridge.bindReceiver(endpoint, impl)
//
// A remote has a function per method (lower camel case: `createWallet`)
// taking the parameters in order; it answers a promise of the reply's
// fields (an object), or undefined for a method without reply. A promise
// still open when the connection ends is rejected. `$close()` ends the
// remote. A receiver calls impl[method](...parameters); for a method with
// a reply the returned object holds the reply's fields. Every value is
// checked as the interface's types say (mojom_script_codec.h) before
// anything is sent; a call that throws sends nothing, but the endpoints it
// took are spent. Names must be of interfaces the embedder described
// (RegisterWebUIBridgeInterfaces).
//
// Renderer main thread.
#ifndef RENDERER_FRAME_WEB_UI_BRIDGE_H_
#define RENDERER_FRAME_WEB_UI_BRIDGE_H_

#include <string_view>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Adds the interfaces of a generated description (x.mojom-webui.h's
// <File>WebUIBridgeDescriptor()); the embedder calls it at start-up, once per
// module. False when the description does not parse.
bool RegisterWebUIBridgeInterfaces(std::string_view descriptor);

// Whether the frame's current document gets the bridge.
bool IsWebUIBridgeDocument(const RenderFrame& frame);

// Puts `mojoBridge` on `context` (the frame's main world). False when the
// engine ran out of memory.
bool InstallWebUIBridge(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_WEB_UI_BRIDGE_H_
