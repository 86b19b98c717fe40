// `document.cookie` of a frame's scripts (declared in idl/cookie.idl, whose
// generated glue checks `this` and converts the value), answered by the
// browser over the frame's content.mojom.FrameCookies for the document the
// frame committed (the browser picks the jar, ephemeral or not, and
// applies the cookie settings). A document without a browsing context, or one whose URL is
// not http(s), has no cookies: it reads "" and its writes are dropped; an
// opaque origin throws a SecurityError, as the web expects. Every read and
// write of the jar is told to the page graph.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_COOKIE_BINDING_H_
#define RENDERER_FRAME_COOKIE_BINDING_H_

#include <jsapi.h>

#include <cstddef>
#include <string>

namespace content {

class RenderFrame;

// A longer text set by a page is dropped without asking the browser.
inline constexpr size_t kMaxDocumentCookieBytes = 8192;

// What a document is to the cookies of the calling world's frame.
enum class CookieDocument {
  kCookieAverse,  // another document (or not http(s)): reads "", drops writes
  kOpaque,        // the frame's, of an opaque origin: a SecurityError
  kOwn,           // the frame's: the browser's jar
};

// `this` of document.cookie: the calling world's frame and what the
// document is to it. False (with a TypeError thrown) when `this` is not a
// document or the world has no frame.
struct CookieReceiver {
  RenderFrame* frame = nullptr;
  CookieDocument kind = CookieDocument::kCookieAverse;
  explicit operator bool() const { return frame != nullptr; }
};
CookieReceiver ThisCookieDocument(JSContext* cx, const JS::CallArgs& args);

// The getter and setter (`line` already converted as a DOMString).
bool DocumentCookie(JSContext* cx, JS::CallArgs& args, const CookieReceiver& self);
bool SetDocumentCookie(JSContext* cx, JS::CallArgs& args, const CookieReceiver& self,
                       const std::string& line);

}  // namespace content

#endif  // RENDERER_FRAME_COOKIE_BINDING_H_
