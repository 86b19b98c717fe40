// `document.cookie` of a frame's scripts: the getter and setter on the
// Document prototype of each world, answered by the browser over the
// frame's content.mojom.FrameCookies for the document the frame committed
// (the browser picks the jar, ephemeral or not, and applies the cookie
// settings). A document without a browsing context, or one whose URL is
// not http(s), has no cookies: it reads "" and its writes are dropped; an
// opaque origin throws a SecurityError, as the web expects. Every read and
// write is told to the page graph.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_COOKIE_BINDING_H_
#define RENDERER_FRAME_COOKIE_BINDING_H_

#include <cstddef>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// A longer text set by a page is dropped without asking the browser.
inline constexpr size_t kMaxDocumentCookieBytes = 8192;

// False when the engine ran out of memory.
bool InstallDocumentCookie(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_COOKIE_BINDING_H_
