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

#include <string>

namespace dom {
class Element;
}

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Puts `element` in full screen for the browser's own controls (a
// picture-in-picture window's button), without the page's activation.
// Empty when granted, else the reason.
std::string RequestFullscreenFromBrowser(RenderFrame* frame, dom::Element* element);

// Adds the members to the page's own world of `frame`'s current document.
// False when the engine ran out of memory.
bool InstallFullscreen(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_FULLSCREEN_BINDING_H_
