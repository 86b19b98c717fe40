#include "renderer/frame/animation_binding.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/Promise.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/style_declarations.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"

namespace content {
namespace {

dom::Element* ElementArgument(script::ScriptArguments& args, unsigned index) {
  JS::HandleValue value = args.args().get(index);
  dom::Node* node = value.isObject() ? script::DomWorld::UnwrapNode(&value.toObject()) : nullptr;
  return node && node->IsElement() ? node->AsElement() : nullptr;
}

// The strings of `value`, an array the script made of its own (own data
// elements only, nothing a page's getters answer); none when it is not one.
std::optional<std::vector<std::string>> StringList(JSContext* cx, JS::HandleValue value) {
  bool is_array = false;
  if (!value.isObject() || !JS::IsArrayObject(cx, value, &is_array) || !is_array) {
    return std::nullopt;
  }
  JS::RootedObject array(cx, &value.toObject());
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, array, &length)) {
    return std::nullopt;
  }
  std::vector<std::string> strings;
  strings.reserve(length);
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, array, i, &item) || !item.isString()) {
      return std::nullopt;
    }
    strings.push_back(script::ToUtf8(cx, item.toString()));
  }
  return strings;
}

// setAnimatedStyle(element, properties, values): what the animations on
// the element give each property now (empty lists: none is in effect).
// A value the declarations refuse (one that could end its block) is left
// out.
bool SetAnimatedStyleNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  std::optional<std::vector<std::string>> properties = StringList(args.cx(), args.args().get(1));
  std::optional<std::vector<std::string>> values = StringList(args.cx(), args.args().get(2));
  if (!element || !properties || !values || properties->size() != values->size()) {
    if (JS_IsExceptionPending(args.cx())) {
      return false;
    }
    return args.ThrowTypeError("setAnimatedStyle(element, properties, values)");
  }
  args.args().rval().setUndefined();
  if (properties->empty()) {
    element->set_animated_style(nullptr);
    return true;
  }
  auto style = std::make_unique<dom::StyleDeclarations>();
  for (size_t i = 0; i < properties->size(); ++i) {
    style->Set((*properties)[i], (*values)[i], /*important=*/false);
  }
  element->set_animated_style(std::move(style));
  return true;
}

// resolvedValue(element, property, value): getComputedStyle's value of
// `property` for the element were `value` (a string) an animation's value
// of it, or with null the value beneath the animations; "" for a value
// the declarations refuse. Lets the script interpolate computed values
// (colours as rgb(), lengths in px).
bool ResolvedValueNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  JS::HandleValue value = args.args().get(2);
  if (!element || !args.args().get(1).isString() || !(value.isString() || value.isNull())) {
    return args.ThrowTypeError("resolvedValue(element, property, value)");
  }
  const std::string property = script::ToUtf8(args.cx(), args.args()[1].toString());
  std::unique_ptr<dom::StyleDeclarations> animated = element->release_animated_style();
  std::string resolved;
  bool refused = false;
  if (value.isString()) {
    auto style = std::make_unique<dom::StyleDeclarations>();
    refused = !style->Set(property, script::ToUtf8(args.cx(), value.toString()), false);
    element->set_animated_style(std::move(style));
  }
  if (!refused) {
    resolved = element->document()->ResolvedValue(*element, property);
  }
  element->set_animated_style(std::move(animated));
  args.Return(std::string_view(resolved));
  return true;
}

// commitStyle(element, property, value): the value into the element's
// inline style (its style attribute changes as a page's setProperty
// changes it).
bool CommitStyleNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element || !args.args().get(1).isString() || !args.args().get(2).isString()) {
    return args.ThrowTypeError("commitStyle(element, property, value)");
  }
  element->SetInlineStyleProperty(script::ToUtf8(args.cx(), args.args()[1].toString()),
                                  script::ToUtf8(args.cx(), args.args()[2].toString()),
                                  /*important=*/false);
  args.args().rval().setUndefined();
  return true;
}

// isRendered(element): whether it has a box (connected, no display:
// none on the way up), as commitStyles asks.
bool IsRenderedNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("isRendered(element)");
  }
  args.Return(!element->document()->HasNoBox(*element));
  return true;
}

// isElementNode(value): whether it is an element's wrapper.
bool IsElementNodeNative(script::ScriptArguments& args) {
  args.Return(ElementArgument(args, 0) != nullptr);
  return true;
}

// markHandled(promise): a rejection of it is not reported as unhandled.
bool MarkHandledNative(script::ScriptArguments& args) {
  JS::HandleValue value = args.args().get(0);
  JS::RootedObject promise(args.cx(), value.isObject() ? &value.toObject() : nullptr);
  if (!promise || !JS::IsPromiseObject(promise)) {
    return args.ThrowTypeError("markHandled(promise)");
  }
  args.args().rval().setUndefined();
  return JS::SetAnyPromiseIsHandled(args.cx(), promise);
}

// setTick(fn): what the world's animation frames call (DomWorld::
// kAnimationTickKey); requestTick(): a call at the next frame.
bool SetTickNative(script::ScriptArguments& args) {
  if (!args.args().get(0).isObject() || !JS::IsCallable(&args.args().get(0).toObject())) {
    return args.ThrowTypeError("setTick(fn)");
  }
  args.args().rval().setUndefined();
  return args.context()->SetPrivate(script::DomWorld::kAnimationTickKey, args.args().get(0));
}

bool RequestTickNative(script::ScriptArguments& args) {
  if (script::DomWorld* world = script::DomWorld::FromContext(args.context())) {
    world->RequestAnimationTick();
  }
  args.args().rval().setUndefined();
  return true;
}

// now(): the window's clock, as performance.now() reads it.
bool NowNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  args.Return(world ? world->PerformanceNow() : 0.0);
  return true;
}

}  // namespace

bool AddAnimations(script::ScriptContext* context) {
  if (!script::DomWorld::FromContext(context)) {
    return true;
  }
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "setAnimatedStyle", 3,
                                 base::BindRepeating(&SetAnimatedStyleNative)) &&
         context->DefineFunction(natives, "resolvedValue", 3,
                                 base::BindRepeating(&ResolvedValueNative)) &&
         context->DefineFunction(natives, "commitStyle", 3,
                                 base::BindRepeating(&CommitStyleNative)) &&
         context->DefineFunction(natives, "isRendered", 1,
                                 base::BindRepeating(&IsRenderedNative)) &&
         context->DefineFunction(natives, "isElementNode", 1,
                                 base::BindRepeating(&IsElementNodeNative)) &&
         context->DefineFunction(natives, "markHandled", 1,
                                 base::BindRepeating(&MarkHandledNative)) &&
         context->DefineFunction(natives, "setTick", 1, base::BindRepeating(&SetTickNative)) &&
         context->DefineFunction(natives, "requestTick", 0,
                                 base::BindRepeating(&RequestTickNative)) &&
         context->DefineFunction(natives, "now", 0, base::BindRepeating(&NowNative)) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kAnimationsScript,
              .name = "animations",
              .implements = {"AnimationTimeline", "DocumentTimeline", "Animation",
                             "AnimationEffect", "KeyframeEffect", "AnimationPlaybackEvent",
                             "Element.animate", "Element.getAnimations", "Document.timeline",
                             "Document.getAnimations"},
              .originals = {"Event", "EventTarget", "get Node.prototype.isConnected",
                            "get Node.prototype.ownerDocument", "Node.prototype.contains",
                            "Math.round", "Math.floor", "Math.abs", "Math.max", "Math.min",
                            "Number.isFinite", "queueMicrotask"}},
             natives);
}

}  // namespace content
