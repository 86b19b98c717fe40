#include "renderer/frame/animation_binding.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/Promise.h>

#include <algorithm>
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
#include "renderer/dom/css_shorthands.h"
#include "renderer/dom/style_declarations.h"
#include "renderer/dom/style_sheet.h"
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

// `strings` as an array of the script's.
bool StringArray(JSContext* cx, const std::vector<std::string>& strings,
                 JS::MutableHandleValue out) {
  JS::RootedValueVector items(cx);
  if (!items.reserve(strings.size())) {
    return false;
  }
  for (const std::string& text : strings) {
    JSString* string = script::NewString(cx, text);
    if (!string) {
      return false;
    }
    items.infallibleAppend(JS::StringValue(string));
  }
  JSObject* array = JS::NewArrayObject(cx, items);
  if (!array) {
    return false;
  }
  out.setObject(*array);
  return true;
}

bool ReturnStrings(script::ScriptArguments& args, const std::vector<std::string>& strings) {
  return StringArray(args.cx(), strings, args.args().rval());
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
// (colours as rgb(), lengths in px; a transform as its functions, not the
// matrix getComputedStyle gives: Document::AnimationValue).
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
    resolved = element->document()->AnimationValue(*element, property);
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

// takeStyleChanges(): the elements whose style may have changed since the
// last call (Document::TakeStyleChangedElements), or null.
bool TakeStyleChangesNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  std::optional<std::vector<dom::Element*>> elements =
      world && world->EnsureDeclarativeAnimationsStarted()
          ? world->document()->TakeStyleChangedElements()
          : std::nullopt;
  if (!elements) {
    args.args().rval().setNull();
    return true;
  }
  JSContext* cx = args.cx();
  JS::RootedValueVector wrappers(cx);
  if (!wrappers.reserve(elements->size())) {
    return false;
  }
  for (dom::Element* element : *elements) {
    JSObject* wrapper = world->Wrap(element);
    if (!wrapper) {
      return false;
    }
    wrappers.infallibleAppend(JS::ObjectValue(*wrapper));
  }
  JSObject* array = JS::NewArrayObject(cx, wrappers);
  if (!array) {
    return false;
  }
  args.args().rval().setObject(*array);
  return true;
}

// baseValues(element, properties): getComputedStyle's values of the
// properties beneath the animations (what the style alone gives).
bool BaseValuesNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  std::optional<std::vector<std::string>> properties = StringList(args.cx(), args.args().get(1));
  if (!element || !properties) {
    if (JS_IsExceptionPending(args.cx())) {
      return false;
    }
    return args.ThrowTypeError("baseValues(element, properties)");
  }
  std::unique_ptr<dom::StyleDeclarations> animated = element->release_animated_style();
  std::vector<std::string> values;
  values.reserve(properties->size());
  for (const std::string& property : *properties) {
    values.push_back(element->document()->AnimationValue(*element, property));
  }
  element->set_animated_style(std::move(animated));
  return ReturnStrings(args, values);
}

// keyframesOf(element, name): the keyframes of the @keyframes rule `name`
// that styles the element, as [keyText, easing, properties, values] each
// (shorthands as their longhands; an !important declaration, which a
// keyframe ignores, and the animation properties left out; easing "" where
// the keyframe gives none), or null when no rule has that name.
bool KeyframesOfNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element || !args.args().get(1).isString()) {
    return args.ThrowTypeError("keyframesOf(element, name)");
  }
  const std::string name = script::ToUtf8(args.cx(), args.args()[1].toString());
  const dom::CssRule* rule = element->document()->FindKeyframesRule(*element, name);
  if (!rule) {
    args.args().rval().setNull();
    return true;
  }
  JSContext* cx = args.cx();
  JS::RootedValueVector frames(cx);
  for (const std::unique_ptr<dom::CssRule>& keyframe : rule->children) {
    std::vector<std::string> properties, values;
    std::string easing;
    for (const dom::StyleDeclaration& declaration : keyframe->declarations.declarations()) {
      if (declaration.important) {
        continue;
      }
      if (declaration.property == "animation-timing-function") {
        easing = declaration.value;
        continue;
      }
      if (declaration.property.starts_with("animation") ||
          declaration.property.starts_with("transition")) {
        continue;
      }
      for (const std::string& longhand : dom::LonghandsOf(declaration.property)) {
        std::optional<dom::StyleDeclaration> value =
            dom::FindThroughShorthands(keyframe->declarations, longhand);
        if (value && std::find(properties.begin(), properties.end(), longhand) == properties.end()) {
          properties.push_back(longhand);
          values.push_back(value->value);
        }
      }
    }
    JS::RootedValueArray<4> parts(cx);
    JSString* key_text = script::NewString(cx, keyframe->prelude);
    JSString* easing_text = key_text ? script::NewString(cx, easing) : nullptr;
    if (!easing_text) {
      return false;
    }
    parts[0].setString(key_text);
    parts[1].setString(easing_text);
    if (!StringArray(cx, properties, parts[2]) ||
        !StringArray(cx, values, parts[3])) {
      return false;
    }
    JSObject* frame = JS::NewArrayObject(cx, parts);
    if (!frame || !frames.append(JS::ObjectValue(*frame))) {
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, frames);
  if (!array) {
    return false;
  }
  args.args().rval().setObject(*array);
  return true;
}

// now(): the window's clock, as performance.now() reads it.
bool NowNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  args.Return(world ? world->PerformanceNow() : 0.0);
  return true;
}

const LazyPlatformScript& AnimationsScript() {
  static const LazyPlatformScript* const script = new LazyPlatformScript{
      .body = platform_scripts::kAnimationsScript,
      .name = "animations",
      .implements = {"AnimationTimeline", "DocumentTimeline", "Animation", "AnimationEffect",
                     "KeyframeEffect", "AnimationPlaybackEvent", "CSSTransition", "CSSAnimation",
                     "TransitionEvent", "AnimationEvent", "Element.animate",
                     "Element.getAnimations", "Document.timeline", "Document.getAnimations"},
      .originals = {"Event", "EventTarget", "get Node.prototype.isConnected",
                    "get Node.prototype.ownerDocument", "Node.prototype.contains", "Math.round",
                    "Math.floor", "Math.abs", "Math.max", "Math.min", "Number.isFinite",
                    "queueMicrotask"}};
  return *script;
}

// Runs the script for the transitions and CSS animations of a page whose
// style declares them (it may not have run: no page script asked for an
// animation).
bool RunAnimationsScript(script::ScriptContext* context) {
  return RunLazyPlatformScript(context, AnimationsScript());
}

}  // namespace

bool AddAnimations(script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return true;
  }
  world->SetDeclarativeAnimationsLoader(base::BindRepeating(&RunAnimationsScript, context));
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
         context->DefineFunction(natives, "takeStyleChanges", 0,
                                 base::BindRepeating(&TakeStyleChangesNative)) &&
         context->DefineFunction(natives, "baseValues", 2,
                                 base::BindRepeating(&BaseValuesNative)) &&
         context->DefineFunction(natives, "keyframesOf", 2,
                                 base::BindRepeating(&KeyframesOfNative)) &&
         AddLazyPlatformScript(context, AnimationsScript(), natives);
}

}  // namespace content
