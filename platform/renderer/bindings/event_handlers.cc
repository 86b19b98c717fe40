#include "renderer/bindings/event_handlers.h"

#include <jsapi.h>
#include <js/CompilationAndEvaluation.h>
#include <js/GCVector.h>
#include <js/SourceText.h>

#include <string>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"

namespace script {
namespace {

// A handler holder maps an event type to the handler's state: nothing or
// null (no handler), a callable object (the handler), or the wrapper of
// the element whose content attribute holds the handler's text, not yet
// compiled (a wrapper is never callable, so the two cannot be confused).

bool IsBodyOrFrameset(const dom::Node& node) {
  return node.IsElement() && (node.AsElement()->HasTag("body") || node.AsElement()->HasTag("frameset"));
}

// Compiles `source`'s on<type> content attribute as the handler of
// `target` (null: the window). Null when there is no such attribute or its
// text does not compile (then the error is reported to the console).
JSObject* CompileAttributeHandler(JSContext* cx, DomWorld* world, dom::Element* source,
                                  dom::Node* target, std::string_view type) {
  const std::string name = "on" + std::string(type);
  const std::string* text = source->GetAttribute(name);
  if (!text) {
    return nullptr;
  }
  JS::RootedObjectVector scope(cx);
  // The element's own handlers see the element first, then its form
  // owner, then its document; the window's see the global only.
  if (target) {
    JSObject* element = world->Wrap(source);
    dom::Element* form = dom::FormOwner(*source);
    JSObject* form_wrapper = form ? world->Wrap(form) : nullptr;
    JSObject* document = world->Wrap(world->document());
    if (!element || (form && !form_wrapper) || !document || !scope.append(element) ||
        (form_wrapper && !scope.append(form_wrapper)) || !scope.append(document)) {
      return nullptr;
    }
  }
  static const char* const kEventArgument[] = {"event"};
  static const char* const kWindowErrorArguments[] = {"event", "source", "lineno", "colno",
                                                      "error"};
  const bool window_error = !target && type == "error";
  JS::CompileOptions options(cx);
  options.setFileAndLine(world->document()->url().c_str(), 1);
  JS::SourceText<mozilla::Utf8Unit> body;
  if (!body.init(cx, text->data(), text->size(), JS::SourceOwnership::Borrowed)) {
    return nullptr;
  }
  JS::RootedFunction function(
      cx, JS::CompileFunction(cx, scope, options, name.c_str(), window_error ? 5 : 1,
                              window_error ? kWindowErrorArguments : kEventArgument, body));
  if (function) {
    ReportAttributeHandlerCompiled(cx, world->context(), source, name, *text, function);
  }
  return function ? JS_GetFunctionObject(function) : nullptr;
}

// Sets the holder's state for `type` to `state` (null, a handler or an
// uncompiled attribute), keeping the handler's place among the target's
// listeners: taken when it first becomes non-null, given up at null.
bool SetHandlerState(JSContext* cx, DomWorld* world, dom::Node* target, std::string_view type,
                     JS::HandleValue state) {
  JS::RootedObject holder(cx, world->EventHandlerHolder(target, !state.isNull()));
  if (!holder) {
    return state.isNull();
  }
  return KeepHandlerInPlace(cx, holder, type, state, [world, target](bool create) {
    return world->ListenersOf(target, create ? DomWorld::ListenerListAccess::kCreate
                                             : DomWorld::ListenerListAccess::kFind);
  });
}

// Makes `element`'s on<type> attribute the (uncompiled) handler, or, once
// the attribute is gone, leaves no handler.
void TakeUpAttribute(DomWorld* world, dom::Element* element, std::string_view type) {
  ScriptContext* context = world->context();
  JSContext* cx = context->cx();
  ContextScope scope(context);
  JS::RootedValue state(cx, JS::NullValue());
  if (element->HasAttribute("on" + std::string(type))) {
    JSObject* wrapper = world->Wrap(element);
    if (!wrapper) {
      JS_ClearPendingException(cx);
      return;
    }
    state.setObject(*wrapper);
  }
  if (!SetHandlerState(cx, world, EventHandlerTarget(element, type), type, state)) {
    JS_ClearPendingException(cx);
  }
}

// The handler type of content attribute `name` on `element`, or empty
// when it is none (or this world does not take up content attributes).
std::string_view HandlerTypeOfAttribute(DomWorld* world, const dom::Element& element,
                                        std::string_view name) {
  if (!name.starts_with("on") || !world->context()->is_main_world() ||
      element.document() != world->document()) {
    return {};
  }
  std::string_view type = name.substr(2);
  if (ElementHasEventHandler(type) ||
      (IsBodyOrFrameset(element) && BodyHandlerIsTheWindows(type))) {
    return type;
  }
  return {};
}

}  // namespace

bool KeepHandlerInPlace(JSContext* cx, JS::HandleObject holder, std::string_view type,
                        JS::HandleValue state,
                        const std::function<EventListenerList*(bool create)>& listeners_of) {
  const std::string key(type);
  JS::RootedValue before(cx);
  if (!JS_GetProperty(cx, holder, key.c_str(), &before) ||
      !JS_SetProperty(cx, holder, key.c_str(), state)) {
    return false;
  }
  const bool had = before.isObject();
  const bool has = state.isObject();
  if (had == has) {
    return true;
  }
  EventListenerList* listeners = listeners_of(has);
  if (!listeners) {
    return !has;
  }
  if (has) {
    return listeners->AddEventHandler(key, holder);
  }
  listeners->Remove(key, holder, /*capture=*/false);
  return true;
}

dom::Node* EventHandlerTarget(dom::Node* node, std::string_view type) {
  if (node && IsBodyOrFrameset(*node) && BodyHandlerIsTheWindows(type)) {
    return nullptr;
  }
  return node;
}

bool GetEventHandler(JSContext* cx, DomWorld* world, dom::Node* target, std::string_view type,
                     JS::MutableHandleValue handler) {
  handler.setNull();
  JS::RootedObject holder(cx, world->EventHandlerHolder(target, /*create=*/false));
  if (!holder) {
    return true;
  }
  const std::string key(type);
  JS::RootedValue state(cx);
  if (!JS_GetProperty(cx, holder, key.c_str(), &state)) {
    return false;
  }
  if (!state.isObject()) {
    return true;
  }
  if (JS::IsCallable(&state.toObject())) {
    handler.set(state);
    return true;
  }
  dom::Node* source = DomWorld::UnwrapNode(&state.toObject());
  JS::RootedObject compiled(
      cx, source && source->IsElement()
              ? CompileAttributeHandler(cx, world, source->AsElement(), target, type)
              : nullptr);
  if (!compiled) {
    // A text that does not compile is the page's error, not the caller's:
    // reported, and the handler stays null (its place is kept).
    if (JS_IsExceptionPending(cx)) {
      world->context()->TakeError();
    }
    JS::RootedValue none(cx, JS::NullValue());
    return JS_SetProperty(cx, holder, key.c_str(), none);
  }
  handler.setObject(*compiled);
  return JS_SetProperty(cx, holder, key.c_str(), handler);
}

bool SetEventHandler(JSContext* cx, DomWorld* world, dom::Node* target, std::string_view type,
                     JS::HandleValue value) {
  JS::RootedValue state(cx, JS::NullValue());
  if (value.isObject() && JS::IsCallable(&value.toObject())) {
    state.set(value);
  }
  return SetHandlerState(cx, world, target, type, state);
}

void OnEventHandlerAttributeChanged(DomWorld* world, dom::Element* element,
                                    std::string_view name) {
  std::string_view type = HandlerTypeOfAttribute(world, *element, name);
  if (type.empty()) {
    return;
  }
  // An element no script of this world wrapped takes its attributes up
  // when it is wrapped (as an event reaches it, at the latest).
  if (EventHandlerTarget(element, type) && !world->WrapperIfAny(element)) {
    return;
  }
  TakeUpAttribute(world, element, type);
}

void TakeUpEventHandlerAttributes(DomWorld* world, dom::Element* element) {
  for (size_t i = 0; i < element->attributes().size(); ++i) {
    // Copied: taking one up may run no script, but keeps to the name.
    const std::string name = element->attributes()[i].first;
    std::string_view type = HandlerTypeOfAttribute(world, *element, name);
    if (!type.empty() && EventHandlerTarget(element, type)) {
      TakeUpAttribute(world, element, type);
    }
  }
}

}  // namespace script
