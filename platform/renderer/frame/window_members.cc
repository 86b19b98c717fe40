/*
 * Answers window and mouse-event members for script, mostly by reading the RenderFrame passed in
 * and writing the result into args.rval(). The functions that return bool and take a JSContext
 * follow the engine's convention: true means the call completed, while false means it failed and
 * the caller must stop. "Nothing to give" is therefore a true return with null, undefined or 0
 * already in place. No state is kept here: bars are held per world through the navigator-object
 * helpers, and names live on the frame. Page positions and frameElement also depend on cx's
 * current realm, so they must run in the caller's realm.
 */
#include "renderer/frame/window_members.h"

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/document_scroll.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/network_binding.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

// A world's bar; slot 0: its frame (which owns the world).
constexpr JSClass kBarPropClass = {"BarProp", JSCLASS_HAS_RESERVED_SLOTS(1)};

bool ReturnBar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, const char* key) {
  // Only `key` differs between the six callers. Since they share one JSClass, ThisBarProp can
  // accept any of them with a single check.
  return ReturnNavigatorObject(cx, args, frame, key, "BarProp", &kBarPropClass);
}

// How far the current world's document is scrolled along one axis; 0 for
// a world no frame keeps.
double ScrollOffset(JSContext* cx, bool vertical) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    // The getter goes on to succeed with 0, so an exception left by the failed lookup must not
    // stay pending behind a true return.
    JS_ClearPendingException(cx);
    return 0;
  }
  return vertical ? WindowScrollY(frame) : WindowScrollX(frame);
}

// The client position as the event reports it, moved by the scroll.
bool ReturnPagePosition(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self,
                        bool vertical) {
  // The client getter leaves its number in args.rval(), which is read back below as the base for
  // the sum. With clientY 20 and a scroll of 300, pageY is 320. The scroll is read at each call,
  // so an event made before a scroll reports the new offset.
  if (!(vertical ? script::MouseEventClientY(cx, args, self)
                 : script::MouseEventClientX(cx, args, self))) {
    return false;
  }
  args.rval().setNumber(args.rval().toNumber() + ScrollOffset(cx, vertical));
  return true;
}

}  // namespace

bool WindowLocationbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.locationbar");
}
bool WindowMenubar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.menubar");
}
bool WindowPersonalbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.personalbar");
}
bool WindowScrollbars(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.scrollbars");
}
bool WindowStatusbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.statusbar");
}
bool WindowToolbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.toolbar");
}

bool WindowOpener(JSContext*, JS::CallArgs& args, RenderFrame*) {
  args.rval().setNull();
  return true;
}

bool SetWindowOpener(JSContext* cx, JS::CallArgs& args, RenderFrame*, JS::HandleValue value) {
  // Null forgets the opener, which is null already.
  if (value.isNull()) {
    return true;
  }
  // A call by bare name may carry no object as `this`; the current global then stands in for it.
  JS::RootedObject window(cx, args.thisv().isObject() ? &args.thisv().toObject()
                                                      : JS::CurrentGlobalOrNull(cx));
  // Defined without the read-only or permanent flags, so the page can write or delete the property
  // later. Once it exists, reads no longer reach WindowOpener.
  return window && JS_DefineProperty(cx, window, "opener", value, JSPROP_ENUMERATE);
}

bool WindowReportError(JSContext* cx, JS::CallArgs& args, RenderFrame*, JS::HandleValue error) {
  // Set before the context lookup so that both returns give undefined.
  args.rval().setUndefined();
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (!context) {
    return true;
  }
  // Taken as the exception the call left (its reporter fires the error
  // event); the call itself returns normally.
  JS_SetPendingException(cx, error);
  static_cast<void>(context->TakeError());
  return true;
}

bool WindowFocus(JSContext*, JS::CallArgs& args, RenderFrame*) {
  args.rval().setUndefined();
  return true;
}

bool WindowBlur(JSContext*, JS::CallArgs& args, RenderFrame*) {
  args.rval().setUndefined();
  return true;
}

bool WindowLength(JSContext*, JS::CallArgs& args, RenderFrame* frame) {
  args.rval().setNumber(static_cast<double>(ChildFrameCount(frame)));
  return true;
}

bool WindowOrigin(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  JSString* origin = script::NewString(cx, frame->security_origin().Serialize());
  if (!origin) {
    return false;
  }
  args.rval().setString(origin);
  return true;
}

namespace {

// The element of the parent's document that `frame` is in, if any.
dom::Element* ContainerOf(RenderFrame* frame) {
  RenderFrame* parent = frame->parent();
  dom::Document* document = parent ? parent->document() : nullptr;
  // An owner id of 0 means no container, so it must not be compared with element ids.
  if (!document || frame->owner_element_id() == 0) {
    return nullptr;
  }
  // Walks the parent's document in tree order until the id matches, so the cost grows with that
  // document's size.
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    dom::Element* element = node->AsElement();
    if (element && element->dom_node_id() == frame->owner_element_id()) {
      return element;
    }
  }
  return nullptr;
}

}  // namespace

bool WindowName(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  std::string name;
  // The test is whether a name is set, not whether it has text, so a set but empty name still
  // hides the container's attribute. Until one is set, the attribute is looked up anew at each
  // read.
  if (frame->window_name()) {
    name = *frame->window_name();
  } else if (dom::Element* container = ContainerOf(frame)) {
    if (const std::string* attribute = container->GetAttribute("name")) {
      name = *attribute;
    }
  }
  JSString* text = script::NewString(cx, name);
  if (!text) {
    return false;
  }
  args.rval().setString(text);
  return true;
}

bool SetWindowName(JSContext*, JS::CallArgs&, RenderFrame* frame, const std::string& name) {
  frame->set_window_name(name);
  return true;
}

bool WindowIsSecureContext(RenderFrame* frame) {
  return IsSecureOrigin(frame->security_origin());
}

bool WindowFrameElement(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  // Null is the answer for every early true return below, so a refused caller sees no exception.
  args.rval().setNull();
  RenderFrame* parent = frame->parent();
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::ScriptContext* parent_context = parent ? parent->MainWorldContext() : nullptr;
  dom::Document* document = parent ? parent->document() : nullptr;
  // An opaque parent origin is refused before the origins are compared, and a caller outside its
  // main world gets null even when they match.
  if (!document || !parent_context || !context || !context->is_main_world() ||
      parent->security_origin().opaque() ||
      !parent->security_origin().IsSameOriginWith(frame->security_origin())) {
    return true;
  }
  dom::Element* container = ContainerOf(frame);
  script::DomWorld* parent_world = script::DomWorld::FromContext(parent_context);
  if (!container || !parent_world) {
    return true;
  }
  // Rooted because creating the wrapper and wrapping it again can both trigger garbage collection,
  // which may move the object.
  JS::RootedObject wrapper(cx);
  {
    // The wrapper must be made in the parent's realm, but the scope has to close before
    // JS_WrapObject. That call wraps for cx's current compartment, which must be the caller's
    // again.
    JSAutoRealm realm(cx, parent_context->global());
    wrapper = parent_world->Wrap(container);
  }
  // Seen from this world through the engine's cross-compartment wrapper.
  if (!wrapper || !JS_WrapObject(cx, &wrapper)) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

RenderFrame* ThisBarProp(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfNavigatorObject(cx, args, &kBarPropClass);
}

bool BarPropVisible(RenderFrame*) {
  return true;
}

bool MouseEventPageX(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self) {
  return ReturnPagePosition(cx, args, self, /*vertical=*/false);
}

bool MouseEventPageY(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self) {
  return ReturnPagePosition(cx, args, self, /*vertical=*/true);
}

}  // namespace content
