#include "renderer/bindings/dom_world.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCVector.h>
#include <js/Object.h>
#include <js/Promise.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_handlers.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/style_bindings.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/html_serializer.h"
#include "renderer/dom/selector.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace script {
namespace {

template <typename T>
void ReleaseSlot(JSObject* object) {
  if (T* pointer = JS::GetMaybePtrFromReservedSlot<T>(object, 0)) {
    pointer->Release();
  }
}

// A node wrapper's slot 1: what scripts of the wrapper's world attached to
// the node (its listeners, the observers observing it), owned by the
// wrapper.
struct NodeWrapperState {
  EventListenerList listeners;
  std::vector<JS::Heap<JSObject*>> observers;
  std::map<const void*, JS::Heap<JSObject*>> attached;
};

void FinalizeNode(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<NodeWrapperState>(object, 1);
  ReleaseSlot<dom::Node>(object);
}

void TraceNode(JSTracer* tracer, JSObject* object) {
  if (auto* state = JS::GetMaybePtrFromReservedSlot<NodeWrapperState>(object, 1)) {
    state->listeners.Trace(tracer);
    for (JS::Heap<JSObject*>& observer : state->observers) {
      JS::TraceEdge(tracer, &observer, "observer of the node");
    }
    for (auto& [key, attached] : state->attached) {
      JS::TraceEdge(tracer, &attached, "object kept with the node");
    }
  }
}

constexpr JSClassOps kNodeOps = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                 nullptr, FinalizeNode, nullptr, nullptr, TraceNode};

// Slot 0: the node (a reference); slot 1: its NodeWrapperState; slot 2:
// its event handlers (an object of handlers by event type, made when the
// first is set).
constexpr JSClass kNodeClass = {
    "Node", JSCLASS_HAS_RESERVED_SLOTS(3) | JSCLASS_FOREGROUND_FINALIZE, &kNodeOps};
constexpr size_t kEventHandlersSlot = 2;
DomWorld* World(JSContext* cx) {
  return DomWorld::FromCurrentRealm(cx);
}

bool IllegalInvocation(JSContext* cx) {
  return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
}

template <typename T>
T* ThisPart(JSContext* cx, const JS::CallArgs& args, const JSClass* cls) {
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != cls) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<T>(&args.thisv().toObject(), 0);
}

dom::Node* ThisNode(JSContext* cx, const JS::CallArgs& args) {
  return ThisPart<dom::Node>(cx, args, &kNodeClass);
}

dom::Element* ThisElement(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisNode(cx, args);
  if (node && !node->IsElement()) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return node ? node->AsElement() : nullptr;
}

bool ReturnString(JSContext* cx, JS::CallArgs& args, std::string_view text) {
  JSString* string = NewString(cx, text);
  if (!string) {
    return false;
  }
  args.rval().setString(string);
  return true;
}

bool ReturnNode(JSContext* cx, JS::CallArgs& args, dom::Node* node) {
  if (!node) {
    args.rval().setNull();
    return true;
  }
  JSObject* wrapper = World(cx)->Wrap(node);
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

template <typename Nodes>
bool ReturnNodeArray(JSContext* cx, JS::CallArgs& args, const Nodes& nodes) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, nodes.size()));
  if (!array) {
    return false;
  }
  uint32_t index = 0;
  JS::RootedValue item(cx);
  for (auto* node : nodes) {
    JSObject* wrapper = World(cx)->Wrap(node);
    if (!wrapper) {
      return false;
    }
    item.setObject(*wrapper);
    if (!JS_DefineElement(cx, array, index++, item, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*array);
  return true;
}

std::optional<dom::SelectorList> ParseSelectors(JSContext* cx, const std::string& text) {
  std::optional<dom::SelectorList> list = dom::SelectorList::Parse(text);
  if (!list) {
    script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kSyntaxError,
                                   "'" + text + "' is not a valid selector.");
  }
  return list;
}

// --- Node and Element -------------------------------------------------------

bool NodeType(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  args.rval().setInt32(static_cast<int32_t>(node->type()));
  return true;
}

bool NodeName(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  switch (node->type()) {
    case dom::Node::Type::kElement:
      return ReturnString(cx, args, base::ToUpperASCII(node->AsElement()->tag_name()));
    case dom::Node::Type::kText:
      return ReturnString(cx, args, "#text");
    case dom::Node::Type::kComment:
      return ReturnString(cx, args, "#comment");
    case dom::Node::Type::kDocument:
      return ReturnString(cx, args, "#document");
    case dom::Node::Type::kDocumentFragment:
      return ReturnString(cx, args, "#document-fragment");
  }
  return false;
}

// Getters of a related node: `kRelated` picks it from `this` node.
template <dom::Node* (*kRelated)(const dom::Node&)>
bool RelatedNodeGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  return node && ReturnNode(cx, args, kRelated(*node));
}

dom::Node* ParentOf(const dom::Node& node) {
  return node.parent();
}
dom::Node* ParentElementOf(const dom::Node& node) {
  return node.ParentElement();
}
dom::Node* FirstChildOf(const dom::Node& node) {
  return node.FirstChild();
}
dom::Node* LastChildOf(const dom::Node& node) {
  return node.children().empty() ? nullptr : node.children().back().get();
}
dom::Node* NextSiblingOf(const dom::Node& node) {
  return node.NextSibling();
}
dom::Node* PreviousSiblingOf(const dom::Node& node) {
  return node.PreviousSibling();
}

bool ChildNodes(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  std::vector<dom::Node*> children;
  for (const scoped_refptr<dom::Node>& child : node->children()) {
    children.push_back(child.get());
  }
  return ReturnNodeArray(cx, args, children);
}

bool Children(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  std::vector<dom::Node*> children;
  for (const scoped_refptr<dom::Node>& child : node->children()) {
    if (child->IsElement()) {
      children.push_back(child.get());
    }
  }
  return ReturnNodeArray(cx, args, children);
}

bool FirstElementChild(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  for (dom::Node* child = node->FirstChild(); child; child = child->NextSibling()) {
    if (child->IsElement()) {
      return ReturnNode(cx, args, child);
    }
  }
  args.rval().setNull();
  return true;
}

bool NextElementSibling(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  return element && ReturnNode(cx, args, element->NextElementSibling());
}

bool PreviousElementSibling(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  return element && ReturnNode(cx, args, element->PreviousElementSibling());
}

bool IsConnected(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  args.rval().setBoolean(node->IsConnected());
  return true;
}

bool OwnerDocument(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  return node && ReturnNode(cx, args, node->IsDocument() ? nullptr : node->document());
}

bool GetTextContent(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  if (node->IsDocument()) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, node->TextContent());
}

bool SetTextContent(JSContext*, JS::CallArgs&, dom::Node* node,
                    const std::optional<std::string>& text) {
  if (!node->IsDocument()) {
    node->SetTextContent(text.value_or(""));
  }
  return true;
}

template <dom::SerializationRoot kRoot>
bool SerializedHtml(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  return element && ReturnString(cx, args, dom::SerializeHtml(*element, kRoot));
}

// innerHTML's setter: the markup, parsed as the element's content, takes
// the place of its children.
// innerHTML's setter: the markup, parsed as the element's content, takes
// the place of its children.
bool SetInnerHtml(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& markup) {
  scoped_refptr<dom::Node> fragment =
      dom::ParseHtmlFragment(element->document(), markup, element->tag_name());
  // A template's markup becomes its contents.
  dom::Node* target = element->TemplateContent() ? element->TemplateContent() : element;
  target->SetTextContent("");
  target->AppendChild(std::move(fragment));
  return true;
}

bool CreateDocumentFragment(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node || !node->IsDocument()) {
    return node ? IllegalInvocation(cx) : false;
  }
  return ReturnNode(cx, args, dom::CreateDocumentFragment(static_cast<dom::Document*>(node)).get());
}

// A new empty HTML document (<html>, <head>, <body>, the title given).
bool CreateHtmlDocument(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  scoped_refptr<dom::Document> created = dom::ParseHtmlDocument("", "about:blank");
  if (args.length() > 0 && !args[0].isUndefined()) {
    std::optional<std::string> title = idl::ToDomString(cx, args[0]);
    if (!title) {
      return false;
    }
    scoped_refptr<dom::Element> title_element = created->CreateElement("title");
    title_element->SetTextContent(*title);
    if (dom::Element* head = created->Head()) {
      head->AppendChild(std::move(title_element));
    }
  }
  return ReturnNode(cx, args, created.get());
}

bool CloneNode(JSContext* cx, JS::CallArgs& args, dom::Node* node, bool deep) {
  scoped_refptr<dom::Node> copy =
      node->Clone(deep ? dom::Node::CloneDepth::kDeep : dom::Node::CloneDepth::kShallow);
  if (!copy) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNotSupportedError,
                                           "cloneNode: the document cannot be cloned");
  }
  return ReturnNode(cx, args, copy.get());
}

bool TagName(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  // An HTML element's qualified name in upper case; others' as they are.
  return element && ReturnString(cx, args, element->IsHtml()
                                               ? base::ToUpperASCII(element->tag_name())
                                               : element->tag_name());
}

[[maybe_unused]] std::optional<int32_t> ParseHtmlInteger(const std::string* text) {
  if (!text) {
    return std::nullopt;
  }
  size_t i = 0;
  while (i < text->size() && base::IsAsciiWhitespace((*text)[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) {
    negative = (*text)[i] == '-';
    ++i;
  }
  if (i == text->size() || !base::IsAsciiDigit((*text)[i])) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (; i < text->size() && base::IsAsciiDigit((*text)[i]); ++i) {
    value = value * 10 + ((*text)[i] - '0');
    if (value > (int64_t{1} << 31)) {
      return std::nullopt;
    }
  }
  value = negative ? -value : value;
  if (value > INT32_MAX || value < INT32_MIN) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

bool AttributeGetter(JSContext* cx, JS::CallArgs& args, const char* name) {
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  const std::string* value = element->GetAttribute(name);
  return ReturnString(cx, args, value ? *value : "");
}

bool AttributeSetter(JSContext* cx, JS::CallArgs& args, const char* name) {
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  std::optional<std::string> value = idl::ToDomString(cx, args.get(0));
  if (!value) {
    return false;
  }
  element->SetAttribute(name, *value);
  args.rval().setUndefined();
  return true;
}

// Reflected content attributes, instantiated by the generated tables for
// each [Reflect] member: `kName` is the content attribute.
template <const char* kName>
bool ReflectedStringGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  return AttributeGetter(cx, args, kName);
}
template <const char* kName>
bool ReflectedStringSetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  return AttributeSetter(cx, args, kName);
}
// A boolean attribute is true while present, whatever its value.
template <const char* kName>
bool ReflectedBooleanGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  args.rval().setBoolean(element->GetAttribute(kName) != nullptr);
  return true;
}
template <const char* kName>
bool ReflectedBooleanSetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  if (JS::ToBoolean(args.get(0))) {
    element->SetAttribute(kName, "");
  } else {
    element->RemoveAttribute(kName);
  }
  args.rval().setUndefined();
  return true;
}
// A long attribute reads as the integer its value starts with (after
// white space, an optional sign and digits), 0 when there is none or it
// leaves the range of a long.
template <const char* kName>
bool ReflectedLongGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  args.rval().setInt32(ParseHtmlInteger(element->GetAttribute(kName)).value_or(0));
  return true;
}
template <const char* kName>
bool ReflectedLongSetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  std::optional<int32_t> value =
      idl::ToInteger<int32_t>(cx, args.get(0), idl::IntegerConversion::kWrap, kName);
  if (!value) {
    return false;
  }
  element->SetAttribute(kName, std::to_string(*value));
  args.rval().setUndefined();
  return true;
}

bool GetAttribute(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                  const std::string& name) {
  const std::string* value = element->GetAttribute(name);
  if (!value) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, *value);
}

bool HasAttribute(JSContext*, JS::CallArgs& args, dom::Element* element, const std::string& name) {
  args.rval().setBoolean(element->HasAttribute(name));
  return true;
}

bool SetAttribute(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& name,
                  const std::string& value) {
  element->SetAttribute(name, value);
  return true;
}

bool RemoveAttribute(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& name) {
  element->RemoveAttribute(name);
  return true;
}

bool AppendChild(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* child) {
  if (!node->AppendChild(child)) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kHierarchyRequestError,
                                          "appendChild: the new child cannot go here");
  }
  args.rval().set(args[0]);
  return true;
}

bool InsertBefore(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* child,
                  dom::Node* reference) {
  if (!node->InsertBefore(child, reference)) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kHierarchyRequestError,
                                          "insertBefore: the new child cannot go here");
  }
  args.rval().set(args[0]);
  return true;
}

bool RemoveChild(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* child) {
  if (!node->RemoveChild(child)) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNotFoundError,
                                          "removeChild: the node is not a child of this node");
  }
  args.rval().set(args[0]);
  return true;
}

bool Remove(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  node->Remove();
  args.rval().setUndefined();
  return true;
}

bool Contains(JSContext*, JS::CallArgs& args, dom::Node* node, dom::Node* other) {
  args.rval().setBoolean(other && node->Contains(other));
  return true;
}

// A query past the matching budget is refused rather than left to hold the
// renderer (see dom::MatchBudget).
bool SelectorTooCostly(JSContext* cx, const char* method) {
  return script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kNotSupportedError,
      std::string(method) + ": the selector is too costly to match over this document");
}

bool QuerySelector(JSContext* cx, JS::CallArgs& args, dom::Node* node, const std::string& text) {
  std::optional<dom::SelectorList> list = ParseSelectors(cx, text);
  if (!list) {
    return false;
  }
  std::optional<std::vector<dom::Element*>> found =
      World(cx)->document()->QuerySelectorAll(*node, *list, 1);
  if (!found) {
    return SelectorTooCostly(cx, "querySelector");
  }
  return ReturnNode(cx, args, found->empty() ? nullptr : found->front());
}

bool QuerySelectorAll(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                      const std::string& text) {
  std::optional<dom::SelectorList> list = ParseSelectors(cx, text);
  if (!list) {
    return false;
  }
  std::optional<std::vector<dom::Element*>> found =
      World(cx)->document()->QuerySelectorAll(*node, *list);
  if (!found) {
    return SelectorTooCostly(cx, "querySelectorAll");
  }
  return ReturnNodeArray(cx, args, *found);
}

bool Matches(JSContext* cx, JS::CallArgs& args, dom::Element* element, const std::string& text) {
  std::optional<dom::SelectorList> list = ParseSelectors(cx, text);
  if (!list) {
    return false;
  }
  args.rval().setBoolean(list->Matches(*element));
  return true;
}

bool Closest(JSContext* cx, JS::CallArgs& args, dom::Element* element, const std::string& text) {
  std::optional<dom::SelectorList> list = ParseSelectors(cx, text);
  if (!list) {
    return false;
  }
  for (dom::Element* up = element; up; up = up->ParentElement()) {
    if (list->Matches(*up)) {
      return ReturnNode(cx, args, up);
    }
  }
  args.rval().setNull();
  return true;
}

bool ElementsBy(JSContext* cx, JS::CallArgs& args, dom::Node* node, const std::string& text,
                bool by_class) {
  std::vector<std::string> names;
  if (by_class) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of(" \t\n\r\f", start);
      if (end == std::string::npos) {
        end = text.size();
      }
      if (end > start) {
        names.push_back(text.substr(start, end - start));
      }
      start = end + 1;
    }
  }
  const std::string& tag = text;
  std::vector<dom::Element*> found;
  for (dom::Node* next = node->FirstChild(); next; next = next->NextInTree(node)) {
    dom::Element* element = next->AsElement();
    if (!element) {
      continue;
    }
    if (by_class ? (!names.empty() &&
                    std::all_of(names.begin(), names.end(),
                                [&](const std::string& name) { return element->HasClass(name); }))
                 : (tag == "*" || element->HasTagNamed(tag))) {
      found.push_back(element);
    }
  }
  return ReturnNodeArray(cx, args, found);
}

// A control's form (null when it has none).
bool GetFormOwner(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  return element && ReturnNode(cx, args, dom::FormOwner(*element));
}

// A form's controls, as a snapshot.
bool GetFormElements(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* form = ThisElement(cx, args);
  return form && ReturnNodeArray(cx, args, dom::FormControls(*form));
}

bool GetFormLength(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* form = ThisElement(cx, args);
  if (!form) {
    return false;
  }
  args.rval().setNumber(static_cast<double>(dom::FormControls(*form).size()));
  return true;
}

bool GetElementsByClassName(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                            const std::string& names) {
  return ElementsBy(cx, args, node, names, true);
}
bool GetElementsByTagName(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                          const std::string& name) {
  return ElementsBy(cx, args, node, name, false);
}

bool GetStyle(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  JSObject* style = ElementStyle(cx, World(cx), element);
  if (!style) {
    return false;
  }
  args.rval().setObject(*style);
  return true;
}

bool GetClassList(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  JSObject* list = ElementClassList(cx, World(cx), element);
  if (!list) {
    return false;
  }
  args.rval().setObject(*list);
  return true;
}

// --- Document ---------------------------------------------------------------

dom::Document* ThisDocument(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisNode(cx, args);
  if (node && !node->IsDocument()) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return static_cast<dom::Document*>(node);
}

bool DocumentElement(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  return document && ReturnNode(cx, args, document->DocumentElement());
}
bool Head(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  return document && ReturnNode(cx, args, document->Head());
}
bool Body(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  return document && ReturnNode(cx, args, document->Body());
}

bool ReadyState(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  if (!document) {
    return false;
  }
  switch (document->ready_state()) {
    case dom::Document::ReadyState::kLoading:
      return ReturnString(cx, args, "loading");
    case dom::Document::ReadyState::kInteractive:
      return ReturnString(cx, args, "interactive");
    case dom::Document::ReadyState::kComplete:
      return ReturnString(cx, args, "complete");
  }
  return false;
}

bool DocumentUrl(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  return document && ReturnString(cx, args, document->url());
}

bool CreateElement(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                   const std::string& tag, JS::HandleValue) {
  if (tag.empty() || tag.find_first_of(" <>/\"'=\t\n") != std::string::npos) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidCharacterError,
        "Failed to execute 'createElement' on 'Document': The tag name provided ('" + tag +
            "') is not a valid name.");
  }
  return ReturnNode(cx, args, document->CreateElement(tag).get());
}

// `new Image(width, height)`: an img element of the world's document, not
// in its tree; it loads once it has a source.
bool ConstructImage(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (!args.isConstructing()) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "Failed to construct 'Image': Please use the 'new' operator.");
  }
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  scoped_refptr<dom::Element> image = world->document()->CreateElement("img");
  const char* kSizes[] = {"width", "height"};
  for (unsigned i = 0; i < 2 && i < args.length(); ++i) {
    if (args[i].isUndefined()) {
      continue;
    }
    uint32_t size = 0;
    if (!JS::ToUint32(cx, args[i], &size)) {
      return false;
    }
    image->SetAttribute(kSizes[i], std::to_string(size));
  }
  return ReturnNode(cx, args, image.get());
}

bool CreateTextNode(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                    const std::string& text) {
  return ReturnNode(cx, args, document->CreateTextNode(text).get());
}

bool GetElementById(JSContext* cx, JS::CallArgs& args, dom::Node* root, const std::string& id) {
  if (id.empty()) {
    args.rval().setNull();
    return true;
  }
  if (root->IsDocument()) {
    return ReturnNode(cx, args, static_cast<dom::Document*>(root)->GetElementById(id));
  }
  // A fragment's: the first element below it with that id.
  for (dom::Node* next = root->FirstChild(); next; next = next->NextInTree(root)) {
    const dom::Element* element = next->AsElement();
    const std::string* value = element ? element->GetAttribute("id") : nullptr;
    if (value && *value == id) {
      return ReturnNode(cx, args, next);
    }
  }
  args.rval().setNull();
  return true;
}

// An array of the wrappers of `sheets`.
template <typename Sheets>
bool ReturnSheetArray(JSContext* cx, JS::CallArgs& args, const Sheets& sheets) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, sheets.size()));
  if (!array) {
    return false;
  }
  JS::RootedValue item(cx);
  for (size_t i = 0; i < sheets.size(); ++i) {
    JSObject* wrapper = World(cx)->WrapSheet(&*sheets[i]);
    if (!wrapper) {
      return false;
    }
    item.setObject(*wrapper);
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), item, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*array);
  return true;
}

bool GetAdoptedStyleSheets(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  return document && ReturnSheetArray(cx, args, document->adopted_style_sheets());
}

// document.styleSheets: the sheets of the page's <style> and <link>
// elements, in tree order (a snapshot).
bool GetStyleSheets(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  if (!document) {
    return false;
  }
  std::vector<dom::StyleSheet*> sheets;
  for (const auto& [element, sheet] : document->ElementStyleSheets()) {
    sheets.push_back(sheet);
  }
  return ReturnSheetArray(cx, args, sheets);
}

// A <style>'s or <link>'s sheet, or null (a link whose sheet has not
// loaded, or is no style sheet's).
bool GetElementSheet(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  for (const auto& [owner, sheet] : World(cx)->document()->ElementStyleSheets()) {
    if (owner == element) {
      JSObject* wrapper = World(cx)->WrapSheet(sheet);
      if (!wrapper) {
        return false;
      }
      args.rval().setObject(*wrapper);
      return true;
    }
  }
  args.rval().setNull();
  return true;
}

bool SetAdoptedStyleSheets(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  if (!document) {
    return false;
  }
  bool is_array = false;
  if (args.length() < 1 || !args[0].isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, "adoptedStyleSheets: not a sequence");
  }
  JS::RootedObject array(cx, &args[0].toObject());
  if (!JS::IsArrayObject(cx, array, &is_array)) {
    return false;
  }
  if (!is_array) {
    return ThrowError(cx, JSEXN_TYPEERR, "adoptedStyleSheets: not a sequence");
  }
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, array, &length)) {
    return false;
  }
  std::vector<scoped_refptr<dom::StyleSheet>> sheets;
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, array, i, &item)) {
      return false;
    }
    dom::StyleSheet* sheet =
        item.isObject() ? DomWorld::UnwrapSheet(&item.toObject()) : nullptr;
    if (!sheet) {
      return ThrowError(cx, JSEXN_TYPEERR, "adoptedStyleSheets: not a CSSStyleSheet");
    }
    sheets.push_back(sheet);
  }
  document->SetAdoptedStyleSheets(std::move(sheets));
  args.rval().setUndefined();
  return true;
}

bool DefaultView(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (!ThisDocument(cx, args)) {
    return false;
  }
  args.rval().setObject(*World(cx)->context()->global());
  return true;
}

// The window's functions (their glue is generated from dom.idl).
// `this` is the global (undefined for a bare name).
DomWorld* ThisWindow(JSContext* cx, const JS::CallArgs& args) {
  DomWorld* world = World(cx);
  if (world && (args.thisv().isUndefined() ||
                (args.thisv().isObject() &&
                 &args.thisv().toObject() == world->context()->global()))) {
    return world;
  }
  IllegalInvocation(cx);
  return nullptr;
}

// A string handler is not evaluated: the timer does nothing and its id is
// 0. The handler's extra arguments are not passed on.
bool WindowSetTimeout(JSContext*, JS::CallArgs& args, DomWorld* self, JS::HandleValue handler,
                      int32_t timeout, const JS::RootedValueVector&) {
  if (!handler.isObject() || !JS::IsCallable(&handler.toObject())) {
    args.rval().setInt32(0);
    return true;
  }
  JS::RootedObject callback(self->context()->cx(), &handler.toObject());
  args.rval().setInt32(self->AddTimer(callback, std::chrono::milliseconds(std::max(timeout, 0))));
  return true;
}

bool WindowRequestAnimationFrame(JSContext*, JS::CallArgs& args, DomWorld* self,
                                 JS::HandleObject callback) {
  args.rval().setInt32(self->AddTimer(callback, std::chrono::milliseconds(16)));
  return true;
}

bool WindowClearTimeout(JSContext*, JS::CallArgs&, DomWorld* self, int32_t id) {
  self->RemoveTimer(id);
  return true;
}

// queueMicrotask(callback): the callback runs as a promise job, after the
// current script and before the next task.
bool WindowQueueMicrotask(JSContext* cx, JS::CallArgs&, DomWorld*, JS::HandleObject callback) {
  JS::RootedValue undefined(cx);
  JS::RootedObject resolved(cx, JS::CallOriginalPromiseResolve(cx, undefined));
  return resolved && JS::AddPromiseReactions(cx, resolved, callback, nullptr);
}

// Pages' own requests go through the browser's loader, which found them
// in the document; scripts here get no network: fetch() rejects.
bool Fetch(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject promise(cx, JS::NewPromiseObject(cx, nullptr));
  if (!promise) {
    return false;
  }
  ThrowError(cx, JSEXN_TYPEERR, "Failed to fetch");
  JS::RootedValue error(cx);
  if (!JS_GetPendingException(cx, &error)) {
    return false;
  }
  JS_ClearPendingException(cx);
  if (!JS::RejectPromise(cx, promise, error)) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

// --- Members of the grown DOM ------------------------------------------------

// Event handler attributes (onclick, ...): `kType` is the event type. A
// handler is a callable object or nothing (null); see event_handlers.h.
// A body element's handlers of window events are the window's.
template <const char* kType>
bool EventHandlerGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  return node && GetEventHandler(cx, World(cx), EventHandlerTarget(node, kType), kType,
                                 args.rval());
}

template <const char* kType>
bool EventHandlerSetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node ||
      !SetEventHandler(cx, World(cx), EventHandlerTarget(node, kType), kType, args.get(0))) {
    return false;
  }
  args.rval().setUndefined();
  return true;
}

bool ThisIsTheWindow(JSContext* cx, const JS::CallArgs& args) {
  return ThisWindow(cx, args) != nullptr;
}

template <const char* kType>
bool WindowEventHandlerGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  return ThisIsTheWindow(cx, args) && GetEventHandler(cx, World(cx), nullptr, kType, args.rval());
}

template <const char* kType>
bool WindowEventHandlerSetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (!ThisIsTheWindow(cx, args) || !SetEventHandler(cx, World(cx), nullptr, kType, args.get(0))) {
    return false;
  }
  args.rval().setUndefined();
  return true;
}

int InterfaceOfTag(std::string_view tag);

bool IsCharacterData(const dom::Node& node) {
  return node.type() == dom::Node::Type::kText || node.type() == dom::Node::Type::kComment;
}

// nodeValue: a text or comment node's data, null for the others (on which
// setting it does nothing).
bool GetNodeValue(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  if (!IsCharacterData(*node)) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, node->data());
}

bool SetNodeValue(JSContext*, JS::CallArgs&, dom::Node* node,
                  const std::optional<std::string>& value) {
  // null is the empty string.
  if (IsCharacterData(*node)) {
    node->set_data(value.value_or(""));
  }
  return true;
}

dom::Node* ThisCharacterData(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisNode(cx, args);
  if (node && !IsCharacterData(*node)) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return node;
}

bool GetCharacterData(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisCharacterData(cx, args);
  return node && ReturnString(cx, args, node->data());
}

bool SetCharacterData(JSContext*, JS::CallArgs&, dom::Node* node, const std::string& value) {
  node->set_data(value);
  return true;
}

// The length in UTF-16 code units, as script counts.
bool CharacterDataLength(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisCharacterData(cx, args);
  if (!node) {
    return false;
  }
  JSString* string = NewString(cx, node->data());
  if (!string) {
    return false;
  }
  args.rval().setInt32(static_cast<int32_t>(JS_GetStringLength(string)));
  return true;
}

bool HasChildNodes(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  args.rval().setBoolean(node->FirstChild() != nullptr);
  return true;
}

// replaceChild(node, child): `node` takes `child`'s place; returns child.
// replaceChild(node, child): `node` takes `child`'s place; returns child.
bool ReplaceChild(JSContext* cx, JS::CallArgs& args, dom::Node* parent, dom::Node* node,
                  dom::Node* child) {
  if (child->parent() != parent) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNotFoundError,
                                          "replaceChild: the node to replace is not a child");
  }
  if (node == child) {
    args.rval().set(args[1]);
    return true;
  }
  scoped_refptr<dom::Node> keep_child(child);
  dom::Node* reference = child->NextSibling();
  if (reference == node) {
    reference = node->NextSibling();
  }
  if (!parent->RemoveChild(child)) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kHierarchyRequestError,
                                          "replaceChild: the node cannot go here");
  }
  if (!parent->InsertBefore(node, reference)) {
    // Put the old child back: a refused replacement changes nothing.
    parent->InsertBefore(child, reference);
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kHierarchyRequestError,
                                          "replaceChild: the new child cannot go here");
  }
  args.rval().set(args[1]);
  return true;
}

bool LastElementChild(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  const auto& children = node->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->IsElement()) {
      return ReturnNode(cx, args, it->get());
    }
  }
  args.rval().setNull();
  return true;
}

bool ChildElementCount(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Node* node = ThisNode(cx, args);
  if (!node) {
    return false;
  }
  int32_t count = 0;
  for (const scoped_refptr<dom::Node>& child : node->children()) {
    count += child->IsElement() ? 1 : 0;
  }
  args.rval().setInt32(count);
  return true;
}

constexpr char kHtmlNamespace[] = "http://www.w3.org/1999/xhtml";
constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
constexpr char kMathMlNamespace[] = "http://www.w3.org/1998/Math/MathML";

bool NamespaceUri(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  switch (element->element_namespace()) {
    case dom::Element::Namespace::kSvg:
      return ReturnString(cx, args, kSvgNamespace);
    case dom::Element::Namespace::kMathMl:
      return ReturnString(cx, args, kMathMlNamespace);
    case dom::Element::Namespace::kHtml:
      break;
  }
  return ReturnString(cx, args, kHtmlNamespace);
}

bool LocalName(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  return element && ReturnString(cx, args, element->tag_name());
}

bool GetAttributeNames(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  JS::RootedValueVector names(cx);
  for (const auto& [name, value] : element->attributes()) {
    JSString* string = NewString(cx, name);
    if (!string || !names.append(JS::StringValue(string))) {
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, names);
  if (!array) {
    return false;
  }
  args.rval().setObject(*array);
  return true;
}

// toggleAttribute(name, force): present afterwards or not.
// toggleAttribute(name, force): present afterwards or not.
bool ToggleAttribute(JSContext*, JS::CallArgs& args, dom::Element* element,
                     const std::string& name, std::optional<bool> force) {
  const bool present = element->HasAttribute(name);
  const bool want = force.value_or(!present);
  if (want && !present) {
    element->SetAttribute(name, "");
  } else if (!want && present) {
    element->RemoveAttribute(name);
  }
  args.rval().setBoolean(want);
  return true;
}

bool CreateComment(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                   const std::string& text) {
  return ReturnNode(cx, args, document->CreateComment(text).get());
}

// document.write(...text) and writeln: into the parser's input just after
// the script it is running. Anywhere else (an async script, a timer, after
// the load) the write is dropped: this renderer never opens a document
// anew.
bool WriteToParser(dom::Document* document, const std::vector<std::string>& parts,
                   bool new_line) {
  std::string text;
  for (const std::string& part : parts) {
    text += part;
  }
  if (new_line) {
    text += '\n';
  }
  if (dom::HtmlDocumentParser* parser = document->active_parser()) {
    parser->Write(text);
  }
  return true;
}

bool DocumentWrite(JSContext*, JS::CallArgs&, dom::Document* document,
                   const std::vector<std::string>& text) {
  return WriteToParser(document, text, /*new_line=*/false);
}

bool DocumentWriteln(JSContext*, JS::CallArgs&, dom::Document* document,
                     const std::vector<std::string>& text) {
  return WriteToParser(document, text, /*new_line=*/true);
}

// createElementNS(namespace, name): an SVG or MathML element by its local
// name as given; any other namespace makes an HTML element (the document
// keeps no others).
// createElementNS(namespace, name): an SVG or MathML element by its local
// name as given; any other namespace makes an HTML element (the document
// keeps no others).
bool CreateElementNs(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                     const std::optional<std::string>& ns, const std::string& name,
                     JS::HandleValue) {
  std::string_view local = name;
  if (size_t colon = local.find(':'); colon != std::string_view::npos) {
    local.remove_prefix(colon + 1);
  }
  if (local.empty()) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kInvalidCharacterError,
                                          "createElementNS: the name is not valid");
  }
  const dom::Element::Namespace element_namespace =
      ns == kSvgNamespace      ? dom::Element::Namespace::kSvg
      : ns == kMathMlNamespace ? dom::Element::Namespace::kMathMl
                               : dom::Element::Namespace::kHtml;
  return ReturnNode(cx, args, document->CreateElement(local, element_namespace).get());
}

// template.content: the template's contents fragment.
bool TemplateContentGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  return ReturnNode(cx, args, element->TemplateContent());
}

// No element has focus: the active element is the body (or the root).
bool ActiveElement(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  if (!document) {
    return false;
  }
  dom::Node* active = document->Body();
  if (!active) {
    active = document->FirstChild();
    while (active && !active->IsElement()) {
      active = active->NextSibling();
    }
  }
  return ReturnNode(cx, args, active);
}

dom::Element* FirstTitle(dom::Document* document) {
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    if (node->IsElement() && node->AsElement()->HasTag("title")) {
      return node->AsElement();
    }
  }
  return nullptr;
}

// document.title: the first title element's text, white space collapsed.
bool GetDocumentTitle(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Document* document = ThisDocument(cx, args);
  if (!document) {
    return false;
  }
  dom::Element* title = FirstTitle(document);
  std::string text = title ? title->TextContent() : std::string();
  std::string collapsed;
  for (char c : text) {
    if (base::IsAsciiWhitespace(c)) {
      if (!collapsed.empty() && collapsed.back() != ' ') {
        collapsed.push_back(' ');
      }
    } else {
      collapsed.push_back(c);
    }
  }
  if (!collapsed.empty() && collapsed.back() == ' ') {
    collapsed.pop_back();
  }
  return ReturnString(cx, args, collapsed);
}

bool SetDocumentTitle(JSContext*, JS::CallArgs&, dom::Document* document,
                      const std::string& text) {
  dom::Element* title = FirstTitle(document);
  if (!title) {
    dom::Element* head = document->Head();
    if (!head) {
      return true;
    }
    scoped_refptr<dom::Element> made = document->CreateElement("title");
    head->AppendChild(made);
    title = made.get();
  }
  title->SetTextContent(text);
  return true;
}

bool IsTextControl(const dom::Element& element) {
  return element.HasTag("input") || element.HasTag("textarea") || element.HasTag("select");
}

// A form control's value: what script or the user set last, else what the
// markup says (a text area's text, a select's chosen option).
std::string ControlValue(const dom::Element& element) {
  if (element.dirty_value()) {
    return *element.dirty_value();
  }
  if (element.HasTag("textarea")) {
    return element.TextContent();
  }
  if (element.HasTag("select")) {
    const dom::Element* chosen = nullptr;
    for (const dom::Node* node = element.FirstChild(); node; node = node->NextInTree(&element)) {
      if (node->IsElement() && node->AsElement()->HasTag("option") &&
          (!chosen || node->AsElement()->HasAttribute("selected"))) {
        const bool first = !chosen;
        chosen = node->AsElement();
        if (!first && chosen->HasAttribute("selected")) {
          break;
        }
      }
    }
    if (!chosen) {
      return std::string();
    }
    const std::string* value = chosen->GetAttribute("value");
    return value ? *value : chosen->TextContent();
  }
  const std::string* value = element.GetAttribute("value");
  return value ? *value : std::string();
}

bool GetControlValue(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  if (element->HasTag("option")) {
    const std::string* value = element->GetAttribute("value");
    return ReturnString(cx, args, value ? *value : element->TextContent());
  }
  return ReturnString(cx, args, IsTextControl(*element) ? ControlValue(*element) : "");
}

bool SetControlValue(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& value) {
  if (element->HasTag("option")) {
    element->SetAttribute("value", value);
  } else {
    element->set_dirty_value(value);
  }
  return true;
}

bool GetChecked(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  dom::Element* element = ThisElement(cx, args);
  if (!element) {
    return false;
  }
  args.rval().setBoolean(element->dirty_checkedness().value_or(element->HasAttribute("checked")));
  return true;
}

bool SetChecked(JSContext*, JS::CallArgs&, dom::Element* element, bool checked) {
  element->set_dirty_checkedness(checked);
  return true;
}

// The interfaces' members, generated from the DOM's IDL files.
struct InterfaceConstant {
  const char* name;
  int32_t value;
};
struct InterfaceSpec {
  const char* name;
  int parent;  // index in kInterfaces, -1 for none
  const JSPropertySpec* properties;
  const JSFunctionSpec* methods;
  const InterfaceConstant* constants;
  const char* const* tags;
  JSNative constructor;  // null: the interface object cannot be called
  unsigned constructor_length;
  bool has_interface_object;
};
#include "renderer/bindings/dom_interfaces.inc"

bool IllegalConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
  return ThrowError(cx, JSEXN_TYPEERR, "Illegal constructor");
}

bool DefineConstants(JSContext* cx, JS::HandleObject object, const InterfaceConstant* constants) {
  for (const InterfaceConstant* constant = constants; constant->name; ++constant) {
    if (!JS_DefineProperty(cx, object, constant->name, constant->value,
                           JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
      return false;
    }
  }
  return true;
}

// The interface of the elements named `tag`; -1 for a name none has.
int InterfaceOfTag(std::string_view tag) {
  // Built once, never freed (a process-wide constant).
  static const auto* const by_tag = [] {
    auto* tags = new std::unordered_map<std::string_view, int>();
    for (size_t i = 0; i < std::size(kInterfaces); ++i) {
      for (const char* const* name = kInterfaces[i].tags; *name; ++name) {
        tags->emplace(*name, static_cast<int>(i));
      }
    }
    return tags;
  }();
  auto it = by_tag->find(tag);
  return it == by_tag->end() ? -1 : it->second;
}

// Whether the elements named `tag` are SVG's (their interface derives
// from SVGElement).
bool IsSvgTag(std::string_view tag) {
  for (int i = InterfaceOfTag(tag); i >= 0; i = kInterfaces[i].parent) {
    if (i == kSVGElementInterface) {
      return true;
    }
  }
  return false;
}

// The interface whose prototype a wrapper of `node` takes.
int InterfaceOf(const dom::Node& node) {
  switch (node.type()) {
    case dom::Node::Type::kDocument:
      return kDocumentInterface;
    case dom::Node::Type::kDocumentFragment:
      return kDocumentFragmentInterface;
    case dom::Node::Type::kText:
      return kTextInterface;
    case dom::Node::Type::kComment:
      return kCommentInterface;
    case dom::Node::Type::kElement:
      break;
  }
  const dom::Element& element = *node.AsElement();
  const std::string& tag = element.tag_name();
  if (element.element_namespace() == dom::Element::Namespace::kSvg) {
    const int by_tag = InterfaceOfTag(tag);
    return by_tag >= 0 && IsSvgTag(tag) ? by_tag : kSVGElementInterface;
  }
  if (element.element_namespace() == dom::Element::Namespace::kMathMl) {
    return kElementInterface;
  }
  // An HTML element named as an SVG one (createElement('svg')) is unknown.
  if (int by_tag = InterfaceOfTag(tag); by_tag >= 0 && !IsSvgTag(tag)) {
    return by_tag;
  }
  // Names with a hyphen are custom elements' (plain HTMLElement); other
  // unknown names are unknown elements.
  return tag.find('-') != std::string::npos ? kHTMLElementInterface
                                            : kHTMLUnknownElementInterface;
}

}  // namespace

namespace {

// The event types of the handlers a property table declares.
std::vector<std::string_view> HandlerTypesOf(const JSPropertySpec* properties) {
  std::vector<std::string_view> types;
  for (const JSPropertySpec* property = properties; property->name; ++property) {
    std::string_view name = property->name.string();
    if (name.starts_with("on")) {
      types.push_back(name.substr(2));
    }
  }
  std::sort(types.begin(), types.end());
  return types;
}

bool IsIn(const std::vector<std::string_view>& sorted, std::string_view type) {
  return std::binary_search(sorted.begin(), sorted.end(), type);
}

}  // namespace

bool ElementHasEventHandler(std::string_view type) {
  static const auto* const types =
      new std::vector<std::string_view>(HandlerTypesOf(kHTMLElementProperties));
  return IsIn(*types, type);
}

bool BodyHandlerIsTheWindows(std::string_view type) {
  // The window's own events, and those of the window's handlers that a
  // body element's attributes set in place of its own.
  static const auto* const types = [] {
    auto* list = new std::vector<std::string_view>(HandlerTypesOf(kHTMLBodyElementProperties));
    for (std::string_view type : {"blur", "error", "focus", "load", "resize", "scroll"}) {
      list->push_back(type);
    }
    std::sort(list->begin(), list->end());
    return list;
  }();
  return IsIn(*types, type);
}

// static
DomWorld* DomWorld::Install(ScriptContext* context, dom::Document* document,
                            scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  auto owned = std::unique_ptr<DomWorld>(new DomWorld(context, document, std::move(task_runner)));
  DomWorld* world = owned.get();
  context->set_embedder_data(std::move(owned));
  ContextScope scope(context);
  if (!world->InstallGlobals()) {
    JS_ClearPendingException(context->cx());
    LOG(ERROR) << "DomWorld::Install out of memory";
    return nullptr;
  }
  return world;
}

// static
DomWorld* DomWorld::FromContext(ScriptContext* context) {
  return context ? static_cast<DomWorld*>(context->embedder_data()) : nullptr;
}

// static
DomWorld* DomWorld::FromCurrentRealm(JSContext* cx) {
  return FromContext(ScriptContext::FromCurrentRealm(cx));
}

DomWorld::DomWorld(ScriptContext* context, dom::Document* document,
                   scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : context_(context),
      document_(document),
      task_runner_(std::move(task_runner)),
      mutation_observers_(std::make_unique<MutationObservers>(this, task_runner_)) {
  document_->AddObserver(this);
  context_->isolate()->AddMicrotaskObserver(this);
  context_->isolate()->AddWeakReferenceHolder(this);
}

DomWorld::~DomWorld() {
  context_->isolate()->RemoveWeakReferenceHolder(this);
  context_->isolate()->RemoveMicrotaskObserver(this);
  document_->RemoveObserver(this);
}

bool DomWorld::InstallGlobals() {
  JSContext* cx = context_->cx();
  JS::RootedObject global(cx, context_->global());
  if (!InstallInterfaces()) {
    return false;
  }
  if (!JS_DefineFunctions(cx, global, kWindowMethods) ||
      !JS_DefineProperties(cx, global, kWindowProperties) ||
      !JS_DefineFunction(cx, global, "Image", ConstructImage, 0, JSFUN_CONSTRUCTOR)) {
    return false;
  }
  JSObject* document_wrapper = Wrap(document_.get());
  if (!document_wrapper) {
    return false;
  }
  JS::RootedValue document_value(cx, JS::ObjectValue(*document_wrapper));
  if (!JS_DefineProperty(cx, global, "document", document_value,
                         JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
    return false;
  }
  // document.implementation: makes documents of their own (no window, no
  // loads), as libraries do to parse markup out of the page's sight.
  JS::RootedObject implementation(cx, JS_NewPlainObject(cx));
  JS::RootedObject document_object(cx, document_wrapper);
  if (!implementation ||
      !JS_DefineFunction(cx, implementation, "createHTMLDocument", CreateHtmlDocument, 0,
                         JSPROP_ENUMERATE)) {
    return false;
  }
  JS::RootedValue implementation_value(cx, JS::ObjectValue(*implementation));
  if (!JS_DefineProperty(cx, document_object, "implementation", implementation_value,
                         JSPROP_ENUMERATE | JSPROP_READONLY)) {
    return false;
  }
  // location: what the document's URL says.
  GURL url(document_->url());
  JS::RootedObject location(cx, JS_NewPlainObject(cx));
  if (!location) {
    return false;
  }
  const std::pair<const char*, std::string> location_fields[] = {
      {"href", url.is_valid() ? url.spec() : document_->url()},
      {"protocol", url.is_valid() ? url.scheme() + ":" : ""},
      {"host", url.is_valid() ? url.host() + (url.has_port() ? ":" + url.port() : "") : ""},
      {"hostname", url.is_valid() ? url.host() : ""},
      {"port", url.is_valid() ? url.port() : ""},
      {"pathname", url.is_valid() ? url.path() : ""},
      {"search", url.is_valid() && url.has_query() ? "?" + url.query() : ""},
      {"hash", url.is_valid() && url.has_ref() ? "#" + url.ref() : ""},
      {"origin", url.is_valid() ? url::Origin::Create(url).Serialize() : "null"},
  };
  for (const auto& [name, text] : location_fields) {
    JSString* string = NewString(cx, text);
    if (!string) {
      return false;
    }
    JS::RootedValue value(cx, JS::StringValue(string));
    if (!JS_DefineProperty(cx, location, name, value, JSPROP_ENUMERATE | JSPROP_READONLY)) {
      return false;
    }
  }
  JS::RootedValue location_value(cx, JS::ObjectValue(*location));
  if (!JS_DefineProperty(cx, global, "location", location_value, JSPROP_ENUMERATE)) {
    return false;
  }
  // The parsed body's handlers of window events (<body onload>) are the
  // window's.
  if (dom::Element* body = document_->Body()) {
    std::vector<std::string> names;
    for (const dom::Element::Attribute& attribute : body->attributes()) {
      names.push_back(attribute.first);
    }
    for (const std::string& name : names) {
      OnEventHandlerAttributeChanged(this, body, name);
    }
  }
  return true;
}

// Each interface: a prototype inheriting from its parent's (the first
// from Object.prototype) with the interface's members, and an interface
// object on the global that pages test with instanceof and extend, but
// cannot call.
bool DomWorld::InstallInterfaces() {
  JSContext* cx = context_->cx();
  JS::RootedObject global(cx, context_->global());
  JS::RootedObjectVector constructors(cx);
  interface_prototypes_.reserve(std::size(kInterfaces));
  for (const InterfaceSpec& spec : kInterfaces) {
    JS::RootedObject parent(cx);
    JS::RootedObject parent_constructor(cx);
    if (spec.parent >= 0) {
      parent = interface_prototypes_[spec.parent];
      parent_constructor = constructors[spec.parent];
    }
    JS::RootedObject proto(cx, parent ? JS_NewObjectWithGivenProto(cx, nullptr, parent)
                                      : JS_NewPlainObject(cx));
    if (!proto || !JS_DefineProperties(cx, proto, spec.properties) ||
        !JS_DefineFunctions(cx, proto, spec.methods) ||
        !DefineConstants(cx, proto, spec.constants)) {
      return false;
    }
    JSFunction* function =
        JS_NewFunction(cx, spec.constructor ? spec.constructor : IllegalConstructor,
                       spec.constructor_length, JSFUN_CONSTRUCTOR, spec.name);
    JS::RootedObject constructor(cx, function ? JS_GetFunctionObject(function) : nullptr);
    if (!constructor ||
        (parent_constructor && !JS_SetPrototype(cx, constructor, parent_constructor)) ||
        !JS_LinkConstructorAndPrototype(cx, constructor, proto) ||
        !DefineConstants(cx, constructor, spec.constants) || !constructors.append(constructor)) {
      return false;
    }
    JS::RootedValue value(cx, JS::ObjectValue(*constructor));
    if (spec.has_interface_object && !JS_DefineProperty(cx, global, spec.name, value, 0)) {
      return false;
    }
    interface_prototypes_.emplace_back(proto);
  }
  return true;
}

JSObject* DomWorld::InterfacePrototype(std::string_view name) const {
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    if (name == kInterfaces[i].name) {
      return interface_prototypes_[i];
    }
  }
  return nullptr;
}

JSObject* DomWorld::Wrap(dom::Node* node) {
  if (!node) {
    return nullptr;
  }
  auto it = node_wrappers_.find(node);
  if (it != node_wrappers_.end()) {
    return it->second;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject proto(cx, interface_prototypes_[InterfaceOf(*node)]);
  JS::RootedObject wrapper(cx, JS_NewObjectWithGivenProto(cx, &kNodeClass, proto));
  if (!wrapper) {
    return nullptr;
  }
  node->AddRef();
  JS::SetReservedSlot(wrapper, 0, JS::PrivateValue(node));
  node_wrappers_[node] = wrapper;
  if (node->IsElement()) {
    TakeUpEventHandlerAttributes(this, node->AsElement());
  }
  return wrapper;
}

JSObject* DomWorld::EventHandlerHolder(dom::Node* node, bool create) {
  JSContext* cx = context_->cx();
  if (!node) {
    if (!window_event_handlers_ && create) {
      window_event_handlers_ = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
    }
    return window_event_handlers_;
  }
  JS::RootedObject wrapper(cx, create ? Wrap(node) : WrapperIfAny(node));
  if (!wrapper) {
    return nullptr;
  }
  JS::Value handlers = JS::GetReservedSlot(wrapper, kEventHandlersSlot);
  if (handlers.isObject()) {
    return &handlers.toObject();
  }
  if (!create) {
    return nullptr;
  }
  JSObject* holder = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
  if (holder) {
    JS::SetReservedSlot(wrapper, kEventHandlersSlot, JS::ObjectValue(*holder));
  }
  return holder;
}

void DomWorld::OnElementAttributeChanged(dom::Element* element, std::string_view name) {
  OnEventHandlerAttributeChanged(this, element, name);
}

JSObject* DomWorld::WrapperIfAny(dom::Node* node) const {
  auto it = node_wrappers_.find(node);
  return it == node_wrappers_.end() ? nullptr : it->second.get();
}

JSObject* DomWorld::WrapSheet(dom::StyleSheet* sheet) {
  auto it = sheet_wrappers_.find(sheet);
  if (it != sheet_wrappers_.end()) {
    return it->second;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject proto(cx, InterfacePrototype("CSSStyleSheet"));
  JS::RootedObject wrapper(cx, proto ? NewSheetWrapper(cx, proto, sheet) : nullptr);
  if (!wrapper) {
    return nullptr;
  }
  sheet_wrappers_[sheet] = wrapper;
  return wrapper;
}

// static
dom::Node* DomWorld::UnwrapNode(JSObject* object) {
  if (!object || JS::GetClass(object) != &kNodeClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<dom::Node>(object, 0);
}

// static
dom::StyleSheet* DomWorld::UnwrapSheet(JSObject* object) {
  return SheetOfWrapper(object);
}

void DomWorld::Trace(JSTracer* tracer) {
  for (JS::Heap<JSObject*>& prototype : interface_prototypes_) {
    JS::TraceEdge(tracer, &prototype, "DomWorld interface prototype");
  }
  // The wrappers of nodes in the document stay (with what scripts put on
  // them, their listeners among it); the others live only while script
  // holds them (SweepWrappers drops them after).
  for (auto& [node, wrapper] : node_wrappers_) {
    if (node->IsConnected()) {
      JS::TraceEdge(tracer, &wrapper, "DomWorld node wrapper");
    }
  }
  for (auto& [sheet, wrapper] : sheet_wrappers_) {
    JS::TraceEdge(tracer, &wrapper, "DomWorld sheet wrapper");
  }
  window_listeners_.Trace(tracer);
  JS::TraceEdge(tracer, &window_event_handlers_, "DomWorld window event handlers");
  mutation_observers_->Trace(tracer);
  for (auto& [id, callback] : timers_) {
    JS::TraceEdge(tracer, &callback, "DomWorld timer");
  }
}

void DomWorld::SweepWeakReferences(JSTracer* tracer) {
  // Before the finalizers run: the entries of freed wrappers go while
  // their nodes (which the wrappers still hold) are alive.
  for (auto it = node_wrappers_.begin(); it != node_wrappers_.end();) {
    it = JS_UpdateWeakPointerAfterGC(tracer, &it->second) ? std::next(it)
                                                          : node_wrappers_.erase(it);
  }
  mutation_observers_->SweepWeakReferences(tracer);
}

// The state slot of `node`'s wrapper; with kCreate, made (with the wrapper)
// when there is none yet.
static NodeWrapperState* WrapperStateOf(DomWorld* world, dom::Node* node,
                                        DomWorld::ListenerListAccess access) {
  JSObject* wrapper = access == DomWorld::ListenerListAccess::kCreate ? world->Wrap(node)
                                                                       : world->WrapperIfAny(node);
  if (!wrapper) {
    return nullptr;
  }
  auto* state = JS::GetMaybePtrFromReservedSlot<NodeWrapperState>(wrapper, 1);
  if (!state && access == DomWorld::ListenerListAccess::kCreate) {
    state = new NodeWrapperState();
    JS::SetReservedSlot(wrapper, 1, JS::PrivateValue(state));
  }
  return state;
}

EventListenerList* DomWorld::ListenersOf(dom::Node* target, ListenerListAccess access) {
  if (!target) {
    return &window_listeners_;
  }
  NodeWrapperState* state = WrapperStateOf(this, target, access);
  return state ? &state->listeners : nullptr;
}

std::vector<JS::Heap<JSObject*>>* DomWorld::ObserversRegisteredOn(dom::Node* node,
                                                                  ListenerListAccess access) {
  NodeWrapperState* state = node ? WrapperStateOf(this, node, access) : nullptr;
  return state ? &state->observers : nullptr;
}

JSObject* DomWorld::AttachedObject(dom::Node* node, const void* key) {
  NodeWrapperState* state = WrapperStateOf(this, node, ListenerListAccess::kFind);
  if (!state) {
    return nullptr;
  }
  auto it = state->attached.find(key);
  return it == state->attached.end() ? nullptr : it->second.get();
}

bool DomWorld::AttachObject(dom::Node* node, const void* key, JSObject* object) {
  JS::RootedObject rooted(context_->cx(), object);
  NodeWrapperState* state = WrapperStateOf(this, node, ListenerListAccess::kCreate);
  if (!state) {
    return false;
  }
  state->attached[key] = rooted;
  return true;
}

void DomWorld::DispatchEvent(dom::Node* target, const std::string& type) {
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedObject event(
      cx, NewTrustedEvent(cx, type,
                          /*bubbles=*/type == "DOMContentLoaded" || type == "fullscreenchange" ||
                              type == "fullscreenerror",
                          /*cancelable=*/false));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  scoped_refptr<dom::Node> keep_target(target);
  DispatchEventAt(this, target, event);
}

void DomWorld::OnMutation(const dom::MutationRecord& record) {
  mutation_observers_->OnMutation(record);
}

void DomWorld::DeliverMutations() {
  mutation_observers_->Deliver();
}

int32_t DomWorld::AddTimer(JS::HandleObject callback, std::chrono::milliseconds delay) {
  const int32_t id = next_timer_id_++;
  timers_[id] = callback;
  if (task_runner_) {
    task_runner_->PostDelayedTask(
        FROM_HERE, base::BindOnce(&DomWorld::OnTimer, weak_factory_.GetWeakPtr(), id),
        base::TimeDelta::FromMicroseconds(delay.count() * 1000));
  }
  return id;
}

void DomWorld::RemoveTimer(int32_t id) {
  timers_.erase(id);
}

void DomWorld::OnTimer(int32_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    return;
  }
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedValue function(cx, JS::ObjectValue(*it->second));
  timers_.erase(it);
  JS::RootedValue receiver(cx, JS::ObjectValue(*context_->global()));
  JS::RootedValue result(cx);
  context_->Call(function, receiver, JS::HandleValueArray::empty(), &result);
  context_->isolate()->PerformMicrotaskCheckpoint();
}

}  // namespace script
