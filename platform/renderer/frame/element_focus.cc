#include "renderer/frame/element_focus.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/strings/string_util.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/dom/details_element.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/html_integer.h"
#include "renderer/dom/shadow_tree.h"

namespace content {
namespace {

// The HTML elements that take focus with no tabindex.
constexpr std::array<std::string_view, 7> kFocusableTags = {
    "a", "area", "button", "input", "select", "textarea", "iframe"};

// Whether the element has a tabindex whose value is an integer (an element
// with another value is not focusable for it).
bool HasTabIndex(const dom::Element& element) {
  const std::string* value = element.GetAttribute("tabindex");
  return value && dom::ParseHtmlInteger(*value).has_value();
}

bool IsFocusable(const dom::Element& element) {
  // Nothing outside the top modal dialog takes focus.
  if (element.document() && element.document()->IsInert(&element)) {
    return false;
  }
  const bool html = element.IsHtml();
  const bool link = html && (element.HasTag("a") || element.HasTag("area"));
  if (dom::IsActuallyDisabled(element)) {
    return false;
  }
  if (html && element.HasTag("input")) {
    const std::string* type = element.GetAttribute("type");
    if (type && base::EqualsCaseInsensitiveASCII(*type, "hidden")) {
      return false;
    }
  }
  const bool tabindex = HasTabIndex(element);
  if (link && !element.HasAttribute("href")) {
    return tabindex;
  }
  if (html && std::find(kFocusableTags.begin(), kFocusableTags.end(), element.tag_name()) !=
                  kFocusableTags.end()) {
    return true;
  }
  if (html && element.HasTag("summary") && dom::IsDetailsSummary(element)) {
    return true;
  }
  const std::string* editable = element.GetAttribute("contenteditable");
  return tabindex || (editable && *editable != "false");
}

// The window's document, where the current world is a window's.
dom::Document* WindowDocument(JSContext* cx) {
  script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx);
  return world ? world->document() : nullptr;
}

// The focused element's wrapper into `out` (undefined for none), while it
// is still in the window's document. False only when the engine failed.
bool FocusedWrapper(JSContext* cx, JS::MutableHandleValue out) {
  dom::Document* document = WindowDocument(cx);
  out.setUndefined();
  dom::Element* focused = document ? document->ConnectedFocusedElement() : nullptr;
  if (!focused) {
    return true;
  }
  script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx);
  JSObject* wrapper = world->Wrap(focused);
  if (!wrapper) {
    return false;
  }
  out.setObject(*wrapper);
  return true;
}

bool Fire(JSContext* cx, JS::HandleValue target, std::string_view type, bool bubbles,
          JS::HandleValue related) {
  JS::RootedObject event(cx, script::NewTrustedFocusEvent(cx, type, bubbles, related));
  return event && script::DispatchBrowserEvent(cx, target, event).has_value();
}

// Focus moves from the focused element (if any) to `next` (undefined for
// none), each told of it: blur and focusout at the one it leaves, focus
// and focusin at the one it reaches.
bool MoveFocus(JSContext* cx, JS::HandleValue next) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue previous(cx);
  if (!context || !FocusedWrapper(cx, &previous)) {
    return false;
  }
  if (previous == next) {
    return true;
  }
  dom::Document* document = WindowDocument(cx);
  if (!document) {
    return true;
  }
  dom::Node* next_node = next.isObject() ? script::DomWorld::UnwrapNode(&next.toObject()) : nullptr;
  document->set_focused_element(next_node ? next_node->AsElement() : nullptr);
  JS::RootedValue next_or_null(cx, next.isUndefined() ? JS::NullValue() : next.get());
  JS::RootedValue previous_or_null(cx, previous.isUndefined() ? JS::NullValue() : previous.get());
  if (!previous.isUndefined() && (!Fire(cx, previous, "blur", false, next_or_null) ||
                                  !Fire(cx, previous, "focusout", true, next_or_null))) {
    return false;
  }
  return next.isUndefined() || (Fire(cx, next, "focus", false, previous_or_null) &&
                                Fire(cx, next, "focusin", true, previous_or_null));
}

}  // namespace

bool ElementFocus(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                  const script::FocusOptions&) {
  args.rval().setUndefined();
  return RunFocusingSteps(cx, element);
}

bool RunFocusingSteps(JSContext* cx, dom::Element* element) {
  if (element->document() != WindowDocument(cx) || !element->IsShadowIncludingConnected() ||
      !IsFocusable(*element)) {
    return true;
  }
  JSObject* wrapper = script::DomWorld::FromCurrentRealm(cx)->Wrap(element);
  if (!wrapper) {
    return false;
  }
  JS::RootedValue target(cx, JS::ObjectValue(*wrapper));
  return MoveFocus(cx, target);
}

bool BlurInertFocus(JSContext* cx) {
  dom::Document* document = WindowDocument(cx);
  dom::Element* focused = document ? document->ConnectedFocusedElement() : nullptr;
  if (!focused || !document->IsInert(focused)) {
    return true;
  }
  return MoveFocus(cx, JS::UndefinedHandleValue);
}

dom::Element* DialogFocusDelegate(const dom::Element& dialog) {
  dom::Element* first_focusable = nullptr;
  for (dom::Node* node = dialog.FirstChild(); node; node = node->NextInTree(&dialog)) {
    dom::Element* element = node->AsElement();
    if (!element || !IsFocusable(*element)) {
      continue;
    }
    if (element->HasAttribute("autofocus")) {
      return element;
    }
    if (!first_focusable) {
      first_focusable = element;
    }
  }
  return first_focusable;
}

bool ElementBlur(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  args.rval().setUndefined();
  JS::RootedValue focused(cx);
  if (!FocusedWrapper(cx, &focused)) {
    return false;
  }
  if (!focused.isObject() || script::DomWorld::UnwrapNode(&focused.toObject()) != element) {
    return true;
  }
  return MoveFocus(cx, JS::UndefinedHandleValue);
}

bool DocumentHasFocus(JSContext*, JS::CallArgs& args, dom::Node*) {
  args.rval().setBoolean(true);
  return true;
}

// A document's or a shadow root's activeElement: the focused element as a
// script of that tree may see it (retargeted to the host of the shadow
// tree it is in), where it is in that tree. No focused element: a
// document's body (else its root element); a shadow root's null.
bool DocumentActiveElement(JSContext* cx, JS::CallArgs& args, dom::Node* node) {
  return script::ReturnNodeOrNull(cx, args, ActiveElementOf(cx, node));
}

dom::Node* ActiveElementOf(JSContext* cx, dom::Node* root) {
  dom::Document* window_document = WindowDocument(cx);
  dom::Node* owner = root->IsDocument() ? root : root->document();
  dom::Element* focused = window_document && owner == window_document
                              ? window_document->ConnectedFocusedElement()
                              : nullptr;
  dom::Node* candidate = focused ? dom::Retarget(focused, root) : nullptr;
  if (candidate && dom::TreeRootOf(candidate) != root) {
    candidate = nullptr;
  }
  if (!candidate && root->IsDocument()) {
    dom::Document* document = static_cast<dom::Document*>(root);
    candidate = document->Body() ? document->Body() : document->DocumentElement();
  }
  return candidate;
}

}  // namespace content
