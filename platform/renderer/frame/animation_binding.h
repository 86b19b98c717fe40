// Script animations (js/animations.js behind idl/animations.idl's glue),
// made when a page first uses one of their members: the natives the script
// stands on are the world's clock and animation frames
// (DomWorld::RequestAnimationTick) and the element's animated values, which
// the cascade reads (dom::Element::animated_style). The world runs it too
// for the style's transitions and CSS animations (DomWorld::
// SetDeclarativeAnimationsLoader), with the document's style changes
// (takeStyleChanges) and @keyframes rules (keyframesOf).
//
// Renderer main thread.
#ifndef RENDERER_FRAME_ANIMATION_BINDING_H_
#define RENDERER_FRAME_ANIMATION_BINDING_H_

namespace script {
class ScriptContext;
}

namespace content {

// Registers the script in `context`'s world (a DOM world's; none is
// nothing). False when the engine ran out of memory.
[[nodiscard]] bool AddAnimations(script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_ANIMATION_BINDING_H_
