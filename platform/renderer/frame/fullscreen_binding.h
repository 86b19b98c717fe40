// The Fullscreen API for a frame's documents: element.requestFullscreen(),
// document.exitFullscreen(), document.fullscreenElement,
// document.fullscreenEnabled and document.fullscreen, with the
// fullscreenchange and fullscreenerror events (they bubble).
//
// A request needs the user's activation (which it uses up), a connected
// element of the document and the main frame; the browser then decides.
// One element at a time is full screen: a second request moves full screen
// to it, and leaving exits fully. The document leaves full screen when its
// element is taken out of the tree, and when the browser ends it.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_FULLSCREEN_BINDING_H_
#define RENDERER_FRAME_FULLSCREEN_BINDING_H_

#include <jsapi.h>

#include <string>

namespace dom {
class Element;
class Node;
}

namespace script {
struct FullscreenOptions;
}

namespace content {

class RenderFrame;

// Puts `element` in full screen for the browser's own controls (a
// picture-in-picture window's button), without the page's activation.
// Empty when granted, else the reason.
std::string RequestFullscreenFromBrowser(RenderFrame* frame, dom::Element* element);

// The members (declared in idl/fullscreen.idl), called by their generated
// glue for the frame of the calling world: its document alone has a
// full-screen element. A failed request or exit is a TypeError, which the
// glue makes the promise's rejection.
bool ElementRequestFullscreen(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                              const script::FullscreenOptions& options);
bool DocumentFullscreenEnabled(JSContext* cx, JS::CallArgs& args, dom::Node* document);
bool DocumentFullscreenElement(JSContext* cx, JS::CallArgs& args, dom::Node* document);
bool DocumentFullscreen(JSContext* cx, JS::CallArgs& args, dom::Node* document);
bool DocumentExitFullscreen(JSContext* cx, JS::CallArgs& args, dom::Node* document);

}  // namespace content

#endif  // RENDERER_FRAME_FULLSCREEN_BINDING_H_
