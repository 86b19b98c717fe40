// Window members that keep no state of their own beyond one object per
// world, as the glue generated from idl/bar_prop.idl and idl/window.idl
// calls them (`this` checked, arguments converted):
//  - the window's bars: locationbar, menubar, personalbar, scrollbars,
//    statusbar and toolbar, one BarProp of each per world, made when the
//    page first reads it; a tab shows all of them (visible is true);
//  - the window's opener, null (no window here reaches the one that
//    opened it); a value other than null set in its place becomes the
//    window's own data property;
//  - the window's focus() and blur(), which change nothing;
//  - the window's number of child frames, length, and whether its document
//    is a secure context;
//  - the window's frameElement: its frame's container in the parent's
//    document when that document is of the caller's origin (and the caller
//    is the page's own world), else null;
//  - a mouse event's pageX and pageY: its client position plus how far
//    the current world's document is scrolled (scrollX, scrollY).
//
// Renderer main thread.
#ifndef RENDERER_FRAME_WINDOW_MEMBERS_H_
#define RENDERER_FRAME_WINDOW_MEMBERS_H_

#include <jsapi.h>

#include "renderer/bindings/event.h"

namespace content {

class RenderFrame;

// window.<bar>: the world's BarProp of that bar into args.rval().
bool WindowLocationbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool WindowMenubar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool WindowPersonalbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool WindowScrollbars(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool WindowStatusbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool WindowToolbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
// `this` one of a world's bars (its frame), else null with a TypeError
// thrown.
RenderFrame* ThisBarProp(JSContext* cx, const JS::CallArgs& args);
bool BarPropVisible(RenderFrame* frame);

// window.opener: null. Setting it to anything but null replaces the
// attribute with a data property of that value on the window.
bool WindowOpener(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool SetWindowOpener(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                     JS::HandleValue value);

// window.reportError(e): `e` reported as an uncaught exception is.
bool WindowReportError(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, JS::HandleValue error);

// window.focus() and window.blur(): nothing changes. The tab is shown and
// has the focus (document.hasFocus() is true), so the window is focused
// already and its document keeps its focused element; blur() does nothing
// in any browser.
bool WindowFocus(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool WindowBlur(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

// window.length: how many child frames the window's document has.
bool WindowLength(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
// window.origin: the serialisation of the document's origin.
bool WindowOrigin(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
// window.isSecureContext: whether the document's origin is potentially
// trustworthy (https, wss, loopback, file), as the interfaces kept to
// secure contexts decide it; an opaque origin is not.
bool WindowIsSecureContext(RenderFrame* frame);

// window.name: the frame's name; setting it names the frame.
bool WindowName(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool SetWindowName(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, const std::string& name);

// window.frameElement: the container's wrapper in the parent document's
// main world, as this world holds it, or null.
bool WindowFrameElement(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

// The event's client position plus the scroll offset, as clientX and
// clientY report it (whole numbers but for a pointer event's).
bool MouseEventPageX(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self);
bool MouseEventPageY(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self);

}  // namespace content

#endif  // RENDERER_FRAME_WINDOW_MEMBERS_H_
