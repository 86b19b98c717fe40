#include "renderer/bindings/dom_world.h"

#include <cmath>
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
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/location_bindings.h"
#include "renderer/bindings/page_graph_hooks.h"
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

int InterfaceOf(const dom::Node& node);
bool InterfaceDerivesFrom(int interface, int ancestor);

// `this` as an element of the interface `kInterface` (or of one derived
// from it), or a TypeError: the brand check of the elements' interfaces'
// members.
template <int kInterface>
dom::Element* ThisElementOf(JSContext* cx, const JS::CallArgs& args) {
  dom::Element* element = ThisElement(cx, args);
  if (element && !InterfaceDerivesFrom(InterfaceOf(*element), kInterface)) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return element;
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

// A snapshot of nodes as an array whose prototype is the interface's
// (NodeList or HTMLCollection): instanceof, item() and the interface's
// tag are theirs, indexing and length the array's own.
template <typename Nodes>
bool ReturnNodeArray(JSContext* cx, JS::CallArgs& args, const Nodes& nodes,
                     std::string_view interface_name) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, nodes.size()));
  JS::RootedObject proto(cx, World(cx)->InterfacePrototype(interface_name));
  if (!array || (proto && !JS_SetPrototype(cx, array, proto))) {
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

uint16_t NodeType(dom::Node* node) {
  return static_cast<uint16_t>(node->type());
}

std::string NodeName(dom::Node* node) {
  switch (node->type()) {
    case dom::Node::Type::kElement:
      return base::ToUpperASCII(node->AsElement()->tag_name());
    case dom::Node::Type::kText:
      return "#text";
    case dom::Node::Type::kComment:
      return "#comment";
    case dom::Node::Type::kDocument:
      return "#document";
    case dom::Node::Type::kDocumentFragment:
      return "#document-fragment";
  }
  return std::string();
}

// Getters of a related node: `kRelated` picks it from `this` node.

dom::Node* ParentOf(dom::Node* node) {
  return node->parent();
}
dom::Node* ParentElementOf(dom::Node* node) {
  return node->ParentElement();
}
dom::Node* FirstChildOf(dom::Node* node) {
  return node->FirstChild();
}
dom::Node* LastChildOf(dom::Node* node) {
  return node->children().empty() ? nullptr : node->children().back().get();
}
dom::Node* NextSiblingOf(dom::Node* node) {
  return node->NextSibling();
}
dom::Node* PreviousSiblingOf(dom::Node* node) {
  return node->PreviousSibling();
}

std::vector<dom::Node*> ChildNodes(dom::Node* node) {
  std::vector<dom::Node*> children;
  for (const scoped_refptr<dom::Node>& child : node->children()) {
    children.push_back(child.get());
  }
  return children;
}

std::vector<dom::Node*> Children(dom::Node* node) {
  std::vector<dom::Node*> children;
  for (const scoped_refptr<dom::Node>& child : node->children()) {
    if (child->IsElement()) {
      children.push_back(child.get());
    }
  }
  return children;
}

dom::Node* FirstElementChild(dom::Node* node) {
  for (dom::Node* child = node->FirstChild(); child; child = child->NextSibling()) {
    if (child->IsElement()) {
      return child;
    }
  }
  return nullptr;
}

// Of elements and character data alike.
dom::Node* NextElementSibling(dom::Node* node) {
  dom::Node* next = node->NextSibling();
  while (next && !next->IsElement()) {
    next = next->NextSibling();
  }
  return next;
}

dom::Node* PreviousElementSibling(dom::Node* node) {
  dom::Node* previous = node->PreviousSibling();
  while (previous && !previous->IsElement()) {
    previous = previous->PreviousSibling();
  }
  return previous;
}

bool IsConnected(dom::Node* node) {
  return node->IsConnected();
}

dom::Node* OwnerDocument(dom::Node* node) {
  return node->IsDocument() ? nullptr : node->document();
}

// A document's is null.
std::optional<std::string> GetTextContent(dom::Node* node) {
  if (node->IsDocument()) {
    return std::nullopt;
  }
  return node->TextContent();
}

bool SetTextContent(JSContext*, JS::CallArgs&, dom::Node* node,
                    const std::optional<std::string>& text) {
  if (!node->IsDocument()) {
    node->SetTextContent(text.value_or(""));
  }
  return true;
}

template <dom::SerializationRoot kRoot>
std::string SerializedHtml(dom::Element* element) {
  return dom::SerializeHtml(*element, kRoot);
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

bool CreateDocumentFragment(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  return ReturnNode(cx, args, dom::CreateDocumentFragment(document).get());
}

// A new empty HTML document (<html>, <head>, <body>, the title given).
// A new empty HTML document (<html>, <head>, <body>, the title given).
bool CreateHtmlDocument(JSContext* cx, JS::CallArgs& args, dom::Document*,
                        const std::optional<std::string>& title) {
  scoped_refptr<dom::Document> created = dom::ParseHtmlDocument("", "about:blank");
  if (title) {
    scoped_refptr<dom::Element> title_element = created->CreateElement("title");
    title_element->SetTextContent(*title);
    if (dom::Element* head = created->Head()) {
      head->AppendChild(std::move(title_element));
    }
  }
  return ReturnNode(cx, args, created.get());
}

// hasFeature() is true whatever it is asked, as the standard now has it.
bool ImplementationHasFeature(JSContext*, JS::CallArgs& args, dom::Document*) {
  args.rval().setBoolean(true);
  return true;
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

// An HTML element's qualified name in upper case; others' as they are.
std::string TagName(dom::Element* element) {
  return element->IsHtml() ? base::ToUpperASCII(element->tag_name()) : element->tag_name();
}

std::optional<int32_t> ParseHtmlInteger(const std::string* text) {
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

// Reflected content attributes, as the glue generated for each [Reflect]
// member reads and writes them: a string is the attribute's value (empty
// when absent); a boolean is true while the attribute is present,
// whatever its value; a long is the integer its value starts with (after
// white space, an optional sign and digits), 0 when there is none or it
// leaves the range of a long.
std::string ReflectedString(dom::Element* element, const char* name) {
  const std::string* value = element->GetAttribute(name);
  return value ? *value : std::string();
}

// A URL attribute: resolved against the document's base URL.
std::string ReflectedUrl(dom::Element* element, const char* name) {
  const std::string* value = element->GetAttribute(name);
  if (!value) {
    return std::string();
  }
  const GURL url = DocumentBaseUrl(element->document()).Resolve(*value);
  return url.is_valid() ? url.spec() : *value;
}

int32_t ReflectedLong(dom::Element* element, const char* name) {
  return ParseHtmlInteger(element->GetAttribute(name)).value_or(0);
}

void SetReflectedBoolean(dom::Element* element, const char* name, bool value) {
  if (value) {
    element->SetAttribute(name, "");
  } else {
    element->RemoveAttribute(name);
  }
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

bool Remove(JSContext*, JS::CallArgs&, dom::Node* node) {
  node->Remove();
  return true;
}

bool Contains(JSContext*, JS::CallArgs& args, dom::Node* node, dom::Node* other) {
  args.rval().setBoolean(other && node->Contains(other));
  return true;
}

bool CompareDocumentPosition(JSContext*, JS::CallArgs& args, dom::Node* node, dom::Node* other) {
  args.rval().setInt32(node->CompareDocumentPosition(*other));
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
  return ReturnNodeArray(cx, args, *found, "NodeList");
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
  return ReturnNodeArray(cx, args, found, "HTMLCollection");
}

// A control's form (null when it has none).
// A control's form (null when it has none).
dom::Element* GetFormOwner(dom::Element* element) {
  return dom::FormOwner(*element);
}

// A form's controls, as a snapshot.
// A form's controls, as a snapshot.
std::vector<dom::Element*> GetFormElements(dom::Element* form) {
  return dom::FormControls(*form);
}

// The elements below `root` that `keep` picks, in tree order.
template <typename Predicate>
std::vector<dom::Element*> DescendantElements(dom::Element* root, Predicate keep) {
  std::vector<dom::Element*> found;
  for (dom::Node* node = root->NextInTree(root); node; node = node->NextInTree(root)) {
    dom::Element* element = node->AsElement();
    if (element && keep(*element)) {
      found.push_back(element);
    }
  }
  return found;
}

// A datalist's options.
std::vector<dom::Element*> DataListOptions(dom::Element* datalist) {
  return DescendantElements(datalist, [](const dom::Element& e) { return e.HasTagNamed("option"); });
}

// A fieldset's listed elements (the controls a form would list).
std::vector<dom::Element*> FieldSetElements(dom::Element* fieldset) {
  return DescendantElements(fieldset, [](const dom::Element& e) {
    for (const char* tag : {"button", "fieldset", "input", "object", "output", "select", "textarea"}) {
      if (e.HasTagNamed(tag)) {
        return true;
      }
    }
    return false;
  });
}

std::string FieldSetType(dom::Element*) {
  return "fieldset";
}

std::string OutputType(dom::Element*) {
  return "output";
}

// A map's areas.
std::vector<dom::Element*> MapAreas(dom::Element* map) {
  return DescendantElements(map, [](const dom::Element& e) { return e.HasTagNamed("area"); });
}

// A legend's form is its fieldset's (null outside one).
dom::Element* LegendForm(dom::Element* legend) {
  dom::Element* parent = legend->ParentElement();
  return parent && parent->HasTagNamed("fieldset") ? dom::FormOwner(*parent) : nullptr;
}

bool MarqueeNoOp(JSContext*, JS::CallArgs& args, dom::Element*) {
  args.rval().setUndefined();
  return true;
}

// No text track is fetched: every track is NONE.
uint16_t TrackReadyState(dom::Element*) {
  return 0;
}

uint32_t GetFormLength(dom::Element* form) {
  return static_cast<uint32_t>(dom::FormControls(*form).size());
}

bool GetElementsByClassName(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                            const std::string& names) {
  return ElementsBy(cx, args, node, names, true);
}
bool GetElementsByTagName(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                          const std::string& name) {
  return ElementsBy(cx, args, node, name, false);
}

bool GetStyle(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  JSObject* style = ElementStyle(cx, World(cx), element);
  if (!style) {
    return false;
  }
  args.rval().setObject(*style);
  return true;
}

bool GetClassList(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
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

// document.implementation: one object per document and world, kept with
// the document's wrapper; slot 0 holds the document (a reference).
void FinalizeImplementation(JS::GCContext*, JSObject* object) {
  ReleaseSlot<dom::Node>(object);
}
constexpr JSClassOps kImplementationOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, FinalizeImplementation};
constexpr JSClass kImplementationClass = {
    "DOMImplementation", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kImplementationOps};
constexpr char kImplementationKey = 0;

dom::Document* ThisImplementation(JSContext* cx, const JS::CallArgs& args) {
  return static_cast<dom::Document*>(ThisPart<dom::Node>(cx, args, &kImplementationClass));
}

bool GetImplementation(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  DomWorld* world = World(cx);
  JS::RootedObject implementation(cx, world->AttachedObject(document, &kImplementationKey));
  if (!implementation) {
    JS::RootedObject proto(cx, world->InterfacePrototype("DOMImplementation"));
    implementation = JS_NewObjectWithGivenProto(cx, &kImplementationClass, proto);
    if (!implementation) {
      return false;
    }
    document->AddRef();
    JS::SetReservedSlot(implementation, 0, JS::PrivateValue(static_cast<dom::Node*>(document)));
    if (!world->AttachObject(document, &kImplementationKey, implementation)) {
      return false;
    }
  }
  args.rval().setObject(*implementation);
  return true;
}

dom::Node* DocumentElement(dom::Document* document) {
  return document->DocumentElement();
}
dom::Node* Head(dom::Document* document) {
  return document->Head();
}
dom::Node* Body(dom::Document* document) {
  return document->Body();
}

std::string ReadyState(dom::Document* document) {
  switch (document->ready_state()) {
    case dom::Document::ReadyState::kLoading:
      return "loading";
    case dom::Document::ReadyState::kInteractive:
      return "interactive";
    case dom::Document::ReadyState::kComplete:
      return "complete";
  }
  return std::string();
}

std::string DocumentUrl(dom::Document* document) {
  return document->url();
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
// `new Image(width, height)`: an img element of the world's document, not
// in its tree; it loads once it has a source.
bool ConstructImage(JSContext* cx, JS::CallArgs& args, std::optional<uint32_t> width,
                    std::optional<uint32_t> height) {
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  scoped_refptr<dom::Element> image = world->document()->CreateElement("img");
  if (width) {
    image->SetAttribute("width", std::to_string(*width));
  }
  if (height) {
    image->SetAttribute("height", std::to_string(*height));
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

bool AdoptedStyleSheets(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  return ReturnSheetArray(cx, args, document->adopted_style_sheets());
}

// document.styleSheets: the sheets of the page's <style> and <link>
// elements, in tree order (a snapshot), as a StyleSheetList.
bool GetStyleSheets(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  std::vector<dom::StyleSheet*> sheets;
  for (const auto& [element, sheet] : document->ElementStyleSheets()) {
    sheets.push_back(sheet);
  }
  if (!ReturnSheetArray(cx, args, sheets)) {
    return false;
  }
  JS::RootedObject list(cx, &args.rval().toObject());
  JS::RootedObject proto(cx, World(cx)->InterfacePrototype("StyleSheetList"));
  return !proto || JS_SetPrototype(cx, list, proto);
}

// A <style>'s or <link>'s sheet, or null (a link whose sheet has not
// loaded, or is no style sheet's).
// A <style>'s or <link>'s sheet, or null (a link whose sheet has not
// loaded, or is no style sheet's).
bool GetElementSheet(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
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

bool SetAdoptedStyleSheets(JSContext* cx, JS::CallArgs&, dom::Document* document,
                           JS::HandleValue value) {
  bool is_array = false;
  if (!value.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, "adoptedStyleSheets: not a sequence");
  }
  JS::RootedObject array(cx, &value.toObject());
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
  return true;
}

// The window of the world's own document; null for one made apart.
bool DefaultView(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  DomWorld* world = World(cx);
  if (document != world->document()) {
    args.rval().setNull();
    return true;
  }
  args.rval().setObject(*world->context()->global());
  return true;
}

bool DocumentLocation(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  DomWorld* world = World(cx);
  if (document != world->document()) {
    args.rval().setNull();
    return true;
  }
  return WindowLocation(cx, args, world);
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

// A string handler runs as a classic script of the document when the timer
// fires (a timer of its own each time, its exceptions reported like any
// script's); a function handler gets the extra arguments.
bool AddWindowTimer(JS::CallArgs& args, DomWorld* self, JS::HandleValue handler, int32_t timeout,
                    const JS::RootedValueVector& arguments, DomWorld::TimerKind kind) {
  JSContext* cx = self->context()->cx();
  JS::RootedObject callback(cx);
  if (handler.isObject() && JS::IsCallable(&handler.toObject())) {
    callback = &handler.toObject();
  } else {
    std::optional<std::string> source = idl::ToDomString(cx, handler);
    if (!source) {
      return false;
    }
    dom::Document* document = self->document();
    const std::string resource_name = document ? document->url() : std::string();
    JSFunction* runner = self->context()->NewFunction(
        "", 0,
        base::BindRepeating(
            [](ScriptContext* context, const std::string& code, const std::string& name,
               ScriptArguments&) {
              (void)context->Execute(code, name);
              return true;
            },
            base::Unretained(self->context()), std::move(*source), resource_name));
    if (!runner) {
      return false;
    }
    callback = JS_GetFunctionObject(runner);
  }
  args.rval().setInt32(self->AddTimer(callback, std::chrono::milliseconds(std::max(timeout, 0)),
                                      kind, arguments));
  return true;
}

bool WindowSetTimeout(JSContext*, JS::CallArgs& args, DomWorld* self, JS::HandleValue handler,
                      int32_t timeout, const JS::RootedValueVector& arguments) {
  return AddWindowTimer(args, self, handler, timeout, arguments, DomWorld::TimerKind::kTimeout);
}

bool WindowSetInterval(JSContext*, JS::CallArgs& args, DomWorld* self, JS::HandleValue handler,
                       int32_t timeout, const JS::RootedValueVector& arguments) {
  return AddWindowTimer(args, self, handler, timeout, arguments, DomWorld::TimerKind::kInterval);
}

bool WindowRequestAnimationFrame(JSContext*, JS::CallArgs& args, DomWorld* self,
                                 JS::HandleObject callback) {
  args.rval().setInt32(self->AddTimer(callback, std::chrono::milliseconds(16),
                                      DomWorld::TimerKind::kAnimationFrame));
  return true;
}

bool WindowClearTimeout(JSContext*, JS::CallArgs&, DomWorld* self, int32_t id) {
  self->RemoveTimer(id);
  return true;
}

// queueMicrotask(callback): the callback runs as a promise job, after the
// current script and before the next task.
// A queued microtask: calls the page's callback (reserved slot 0) as an
// entry of its own, so what it throws is reported (an error event) rather
// than lost in a promise reaction nobody holds.
bool RunQueuedMicrotask(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedValue callback(cx, js::GetFunctionNativeReserved(&args.callee(), 0));
  DomWorld* world = World(cx);
  args.rval().setUndefined();
  if (!world) {
    return true;
  }
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  const std::optional<ScriptError> error =
      world->context()->Call(callback, receiver, JS::HandleValueArray::empty(), &result);
  // A budget's end stops the checkpoint; a throw was reported.
  return !error || error->termination == Termination::kNone;
}

bool WindowQueueMicrotask(JSContext* cx, JS::CallArgs&, DomWorld*, JS::HandleObject callback) {
  JS::RootedValue undefined(cx);
  JS::RootedObject resolved(cx, JS::CallOriginalPromiseResolve(cx, undefined));
  JSFunction* job = resolved ? js::NewFunctionWithReserved(cx, RunQueuedMicrotask, 0, 0,
                                                           "queueMicrotask")
                             : nullptr;
  JS::RootedObject job_object(cx, job ? JS_GetFunctionObject(job) : nullptr);
  if (!job_object) {
    return false;
  }
  js::SetFunctionNativeReserved(job_object, 0, JS::ObjectValue(*callback));
  return JS::AddPromiseReactions(cx, resolved, job_object, nullptr);
}

// Pages' own requests go through the browser's loader, which found them
// in the document; scripts here get no network: fetch() rejects.
// The frame's network replaces this fetch in the worlds that have one;
// elsewhere scripts get no network. The glue makes the refusal the
// promise's rejection.
bool WindowFetch(JSContext* cx, JS::CallArgs&, DomWorld*, JS::HandleValue, JS::HandleValue) {
  return ThrowError(cx, JSEXN_TYPEERR, "Failed to fetch");
}

// --- Members of the grown DOM ------------------------------------------------

int InterfaceOfTag(std::string_view tag);

bool IsCharacterData(const dom::Node& node) {
  return node.type() == dom::Node::Type::kText || node.type() == dom::Node::Type::kComment;
}

// nodeValue: a text or comment node's data, null for the others (on which
// setting it does nothing).
// nodeValue: a text or comment node's data, null for the others (on which
// setting it does nothing).
std::optional<std::string> GetNodeValue(dom::Node* node) {
  if (!IsCharacterData(*node)) {
    return std::nullopt;
  }
  return node->data();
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

std::string GetCharacterData(dom::Node* node) {
  return node->data();
}

bool SetCharacterData(JSContext*, JS::CallArgs&, dom::Node* node, const std::string& value) {
  node->set_data(value);
  return true;
}

// The length in UTF-16 code units, as script counts.
// The length in UTF-16 code units, as script counts: a character past
// U+FFFF (four bytes in UTF-8) is two.
uint32_t CharacterDataLength(dom::Node* node) {
  uint32_t length = 0;
  for (unsigned char c : node->data()) {
    if ((c & 0xC0) != 0x80) {
      length += c >= 0xF0 ? 2 : 1;
    }
  }
  return length;
}

bool HasChildNodes(JSContext*, JS::CallArgs& args, dom::Node* node) {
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

dom::Node* LastElementChild(dom::Node* node) {
  const auto& children = node->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->IsElement()) {
      return it->get();
    }
  }
  return nullptr;
}

uint32_t ChildElementCount(dom::Node* node) {
  uint32_t count = 0;
  for (const scoped_refptr<dom::Node>& child : node->children()) {
    count += child->IsElement() ? 1 : 0;
  }
  return count;
}

constexpr char kHtmlNamespace[] = "http://www.w3.org/1999/xhtml";
constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
constexpr char kMathMlNamespace[] = "http://www.w3.org/1998/Math/MathML";

std::string NamespaceUri(dom::Element* element) {
  switch (element->element_namespace()) {
    case dom::Element::Namespace::kSvg:
      return kSvgNamespace;
    case dom::Element::Namespace::kMathMl:
      return kMathMlNamespace;
    case dom::Element::Namespace::kHtml:
      break;
  }
  return kHtmlNamespace;
}

std::string LocalName(dom::Element* element) {
  return element->tag_name();
}

bool GetAttributeNames(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::vector<std::string> names;
  for (const auto& [name, value] : element->attributes()) {
    names.push_back(name);
  }
  return ReturnStringArray(cx, args, names);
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

// createDocument(namespace, qualifiedName, doctype): a document of its own
// whose one child is an element of that name (none for ""), as libraries
// make to learn that a DOM is there. The tree has one kind of document and
// keeps no doctype node: the document is an HTML document, and a doctype
// given is left out.
bool CreateDocument(JSContext* cx, JS::CallArgs& args, dom::Document*,
                    const std::optional<std::string>& ns, const std::string& qualified_name,
                    JS::HandleValue) {
  std::string_view local = qualified_name;
  if (size_t colon = local.find(':'); colon != std::string_view::npos) {
    local.remove_prefix(colon + 1);
  }
  if (!qualified_name.empty() &&
      (local.empty() || qualified_name.find_first_of(" <>/\"'=\t\n") != std::string::npos)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidCharacterError,
        "Failed to execute 'createDocument' on 'DOMImplementation': The qualified name provided "
        "('" + qualified_name + "') contains the invalid name-start character.");
  }
  scoped_refptr<dom::Document> created = dom::ParseHtmlDocument("", "about:blank");
  while (dom::Node* child = created->FirstChild()) {
    created->RemoveChild(child);
  }
  if (!qualified_name.empty()) {
    const dom::Element::Namespace element_namespace =
        ns == kSvgNamespace      ? dom::Element::Namespace::kSvg
        : ns == kMathMlNamespace ? dom::Element::Namespace::kMathMl
                                 : dom::Element::Namespace::kHtml;
    created->AppendChild(created->CreateElement(local, element_namespace));
  }
  return ReturnNode(cx, args, created.get());
}

// template.content: the template's contents fragment.
// template.content: the template's contents fragment.
dom::Node* TemplateContentGetter(dom::Element* element) {
  return element->TemplateContent();
}

// No element has focus: the active element is the body (or the root).
// No element has focus: the active element is the body (or the root).
dom::Node* ActiveElement(dom::Document* document) {
  dom::Node* active = document->Body();
  if (!active) {
    active = document->FirstChild();
    while (active && !active->IsElement()) {
      active = active->NextSibling();
    }
  }
  return active;
}

dom::Element* FirstTitle(dom::Document* document) {
  return document->TitleElement();
}

// document.title: the first title element's text, white space collapsed.
std::string GetDocumentTitle(dom::Document* document) {
  return document->Title();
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

std::string GetControlValue(dom::Element* element) {
  if (element->HasTag("option")) {
    const std::string* value = element->GetAttribute("value");
    return value ? *value : element->TextContent();
  }
  return IsTextControl(*element) ? ControlValue(*element) : std::string();
}

bool SetControlValue(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& value) {
  if (element->HasTag("option")) {
    element->SetAttribute("value", value);
  } else {
    element->set_dirty_value(value);
  }
  return true;
}

bool GetChecked(dom::Element* element) {
  return element->dirty_checkedness().value_or(element->HasAttribute("checked"));
}

bool SetChecked(JSContext*, JS::CallArgs&, dom::Element* element, bool checked) {
  element->set_dirty_checkedness(checked);
  return true;
}

// The interfaces' members, generated from the DOM's IDL files.
struct InterfaceSpec {
  const char* name;
  int parent;  // index in kInterfaces, -1 for none
  const JSPropertySpec* properties;
  const JSFunctionSpec* methods;
  // [LegacyUnforgeable] members: each object's own, permanent.
  const JSPropertySpec* unforgeable_properties;
  const JSFunctionSpec* unforgeable_methods;
  const InterfaceConstant* constants;
  const char* const* tags;
  JSNative constructor;  // null: the interface object cannot be called
  unsigned constructor_length;
  bool has_interface_object;
  // A [LegacyFactoryFunction] (new Image()), or null.
  const char* factory_name;
  JSNative factory;
  unsigned factory_length;
};
#include "renderer/bindings/dom_interfaces.inc"

bool InterfaceDerivesFrom(int interface, int ancestor) {
  for (int i = interface; i >= 0; i = kInterfaces[i].parent) {
    if (i == ancestor) {
      return true;
    }
  }
  return false;
}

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

// The prototype's Symbol.toStringTag, as Web IDL puts it there (read-only,
// configurable): Object.prototype.toString names the interface.
bool DefineToStringTag(JSContext* cx, JS::HandleObject proto, const char* name) {
  JS::RootedId tag(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::toStringTag));
  JSString* text = JS_NewStringCopyZ(cx, name);
  if (!text) {
    return false;
  }
  JS::RootedValue value(cx, JS::StringValue(text));
  return JS_DefinePropertyById(cx, proto, tag, value, JSPROP_READONLY);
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
  return InterfaceDerivesFrom(InterfaceOfTag(tag), kSVGElementInterface);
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
  // The context owns this world and its reporters; neither outlives it.
  context_->set_exception_reporter(
      base::BindRepeating(&DomWorld::ReportException, base::Unretained(this)));
  context_->set_rejection_reporter(
      base::BindRepeating(&DomWorld::ReportRejection, base::Unretained(this)));
}

namespace {

// Calls the reporter the platform's scripts registered under `key` with
// `args`: whether it said the page handled what it reported.
bool CallReporter(ScriptContext* context, std::string_view key, const JS::HandleValueArray& args) {
  JSContext* cx = context->cx();
  JS::RootedValue reporter(cx);
  if (!context->GetPrivate(key, &reporter) || !reporter.isObject()) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedValue receiver(cx);
  JS::RootedValue handled(cx);
  return !context->Call(reporter, receiver, args, &handled) && handled.isTrue();
}

}  // namespace

bool DomWorld::ReportException(JS::HandleValue exception, const ScriptError& error) {
  ++uncaught_errors_;
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedValueArray<5> args(cx);
  JS::RootedString message(
      cx, NewString(cx, error.description.empty() ? error.message : error.description));
  JS::RootedString filename(cx, message ? NewString(cx, error.source) : nullptr);
  if (!filename) {
    JS_ClearPendingException(cx);
    return false;
  }
  args[0].set(exception);
  args[1].setString(message);
  args[2].setString(filename);
  args[3].setInt32(error.line);
  args[4].setInt32(error.column);
  return CallReporter(context_, kReportExceptionKey, args);
}

bool DomWorld::ReportRejection(JS::HandleObject promise, JS::HandleValue reason) {
  ++uncaught_errors_;
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedValueArray<2> args(cx);
  args[0].setObject(*promise);
  args[1].set(reason);
  return CallReporter(context_, kReportRejectionKey, args);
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
      !JS_DefineFunctions(cx, global, kWindowUnforgeableMethods) ||
      !JS_DefineProperties(cx, global, kWindowUnforgeableProperties)) {
    return false;
  }
  // The window is an EventTarget: the same functions as its prototype's.
  JS::RootedObject parent_proto(cx, interface_prototypes_[kWindowParentInterface]);
  JS::RootedValue inherited(cx);
  for (const JSFunctionSpec* method = kInterfaces[kWindowParentInterface].methods;
       method->name; ++method) {
    const char* name = method->name.string();
    if (!JS_GetProperty(cx, parent_proto, name, &inherited) ||
        !JS_DefineProperty(cx, global, name, inherited, JSPROP_ENUMERATE)) {
      return false;
    }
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
        !DefineConstants(cx, proto, spec.constants) || !DefineToStringTag(cx, proto, spec.name)) {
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
    // A legacy factory function: a constructor of its own on the global
    // whose prototype is the interface's (new Image() instanceof
    // HTMLImageElement).
    if (spec.factory) {
      JSFunction* factory = JS_DefineFunction(cx, global, spec.factory_name, spec.factory,
                                              spec.factory_length, JSFUN_CONSTRUCTOR);
      JS::RootedObject factory_object(cx, factory ? JS_GetFunctionObject(factory) : nullptr);
      JS::RootedValue proto_value(cx, JS::ObjectValue(*proto));
      if (!factory_object ||
          !JS_DefineProperty(cx, factory_object, "prototype", proto_value,
                             JSPROP_READONLY | JSPROP_PERMANENT)) {
        return false;
      }
    }
    interface_prototypes_.emplace_back(proto);
  }
  return true;
}

JSObject* DomWorld::NewPlatformObject(std::string_view name, const JSClass* cls) {
  JSContext* cx = context_->cx();
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    if (name != kInterfaces[i].name) {
      continue;
    }
    JS::RootedObject proto(cx, interface_prototypes_[i]);
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, cls, proto));
    if (!object) {
      return nullptr;
    }
    for (int at = static_cast<int>(i); at >= 0; at = kInterfaces[at].parent) {
      if (!JS_DefineProperties(cx, object, kInterfaces[at].unforgeable_properties) ||
          !JS_DefineFunctions(cx, object, kInterfaces[at].unforgeable_methods)) {
        return nullptr;
      }
    }
    return object;
  }
  for (size_t i = 0; i < module_interfaces_.size(); ++i) {
    if (name != module_interfaces_[i]->name) {
      continue;
    }
    JS::RootedObject proto(cx, module_prototypes_[i]);
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, cls, proto));
    if (!object) {
      return nullptr;
    }
    // Its own interface's unforgeable members, then its ancestors'.
    for (const char* at = module_interfaces_[i]->name; at;) {
      const ModuleInterfaceSpec* spec = nullptr;
      for (const ModuleInterfaceSpec* candidate : module_interfaces_) {
        if (std::string_view(candidate->name) == at) {
          spec = candidate;
        }
      }
      if (!spec) {
        break;
      }
      if (!JS_DefineProperties(cx, object, spec->unforgeable_properties) ||
          !JS_DefineFunctions(cx, object, spec->unforgeable_methods)) {
        return nullptr;
      }
      at = spec->parent;
    }
    return object;
  }
  return nullptr;
}

JSObject* DomWorld::InterfacePrototype(std::string_view name) const {
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    if (name == kInterfaces[i].name) {
      return interface_prototypes_[i];
    }
  }
  for (size_t i = 0; i < module_interfaces_.size(); ++i) {
    if (name == module_interfaces_[i]->name) {
      return module_prototypes_[i];
    }
  }
  return nullptr;
}

bool DomWorld::InstallModuleInterfaces(const ModuleInterfaceSpec* specs, size_t count) {
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedObject global(cx, context_->global());
  for (const ModuleInterfaceSpec* spec = specs; spec != specs + count; ++spec) {
    JS::RootedObject parent(cx);
    JS::RootedObject parent_constructor(cx);
    if (spec->parent) {
      parent = InterfacePrototype(spec->parent);
      JS::RootedValue constructor(cx);
      if (!parent || !JS_GetProperty(cx, parent, "constructor", &constructor) ||
          !constructor.isObject()) {
        LOG(ERROR) << "DomWorld: " << spec->name << " inherits from no interface";
        return false;
      }
      parent_constructor = &constructor.toObject();
    }
    JS::RootedObject proto(cx, parent ? JS_NewObjectWithGivenProto(cx, nullptr, parent)
                                      : JS_NewPlainObject(cx));
    if (!proto || !JS_DefineProperties(cx, proto, spec->properties) ||
        !JS_DefineFunctions(cx, proto, spec->methods) ||
        !DefineConstants(cx, proto, spec->constants) ||
        !DefineToStringTag(cx, proto, spec->name)) {
      return false;
    }
    JSFunction* function =
        JS_NewFunction(cx, spec->constructor ? spec->constructor : IllegalConstructor,
                       spec->constructor_length, JSFUN_CONSTRUCTOR, spec->name);
    JS::RootedObject constructor(cx, function ? JS_GetFunctionObject(function) : nullptr);
    if (!constructor ||
        (parent_constructor && !JS_SetPrototype(cx, constructor, parent_constructor)) ||
        !JS_LinkConstructorAndPrototype(cx, constructor, proto) ||
        !DefineConstants(cx, constructor, spec->constants)) {
      return false;
    }
    JS::RootedValue value(cx, JS::ObjectValue(*constructor));
    if (spec->has_interface_object && !JS_DefineProperty(cx, global, spec->name, value, 0)) {
      return false;
    }
    module_interfaces_.push_back(spec);
    module_prototypes_.emplace_back(proto);
  }
  return true;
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
  for (JS::Heap<JSObject*>& prototype : module_prototypes_) {
    JS::TraceEdge(tracer, &prototype, "DomWorld module interface prototype");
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
  JS::TraceEdge(tracer, &activation_behavior_, "DomWorld activation behaviour");
  mutation_observers_->Trace(tracer);
  for (auto& [id, timer] : timers_) {
    JS::TraceEdge(tracer, &timer.callback, "DomWorld timer");
    for (JS::Heap<JS::Value>& argument : timer.arguments) {
      JS::TraceEdge(tracer, &argument, "DomWorld timer argument");
    }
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
                              type == "fullscreenerror" || type == "input" || type == "change" ||
                              type == "cancel" || type == "mouseover" || type == "mouseout" ||
                              type == "scroll",
                          /*cancelable=*/false));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  scoped_refptr<dom::Node> keep_target(target);
  DispatchEventAt(this, target, event);
}

bool DomWorld::RunActivationBehavior(dom::Node* target, JS::HandleObject event) {
  if (!activation_behavior_) {
    return true;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject wrapper(cx, Wrap(target));
  if (!wrapper) {
    JS_ClearPendingException(cx);
    return true;
  }
  JS::RootedValue function(cx, JS::ObjectValue(*activation_behavior_));
  JS::RootedValueArray<2> call_args(cx);
  call_args[0].setObject(*wrapper);
  call_args[1].setObject(*event);
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  std::optional<ScriptError> error = context_->Call(function, receiver, call_args, &result);
  return !error || error->termination == Termination::kNone;
}

void DomWorld::OnMutation(const dom::MutationRecord& record) {
  mutation_observers_->OnMutation(record);
}

void DomWorld::DeliverMutations() {
  mutation_observers_->Deliver();
}

int32_t DomWorld::AddTimer(JS::HandleObject callback, std::chrono::milliseconds delay,
                           TimerKind kind, const JS::HandleValueArray& arguments) {
  const int32_t id = next_timer_id_++;
  Timer& timer = timers_[id];
  timer.callback = callback;
  timer.kind = kind;
  // A page's interval of 0 would run as often as the queue lets it; the
  // nested-timer floor of browsers holds it to 4 ms.
  timer.delay = kind == TimerKind::kInterval ? std::max(delay, std::chrono::milliseconds(4))
                                             : delay;
  timer.arguments.reserve(arguments.length());
  for (size_t i = 0; i < arguments.length(); ++i) {
    timer.arguments.emplace_back(arguments[i]);
  }
  ScheduleTimer(id, timer.delay);
  return id;
}

double DomWorld::PerformanceNow() const {
  return CoarsenMilliseconds((base::TimeTicks::Now() - time_origin_ticks_).InMillisecondsF());
}

double DomWorld::TimeOrigin() const {
  return CoarsenMilliseconds(time_origin_.InMillisecondsFSinceUnixEpoch());
}

// Steps of 100 microseconds: finer clocks help timing attacks more than
// they help pages.
double DomWorld::CoarsenMilliseconds(double milliseconds) {
  return std::floor(milliseconds * 10.0) / 10.0;
}

void DomWorld::ScheduleTimer(int32_t id, std::chrono::milliseconds delay) {
  if (task_runner_) {
    task_runner_->PostDelayedTask(
        FROM_HERE, base::BindOnce(&DomWorld::OnTimer, weak_factory_.GetWeakPtr(), id),
        base::TimeDelta::FromMicroseconds(delay.count() * 1000));
  }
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
  JS::RootedValue function(cx, JS::ObjectValue(*it->second.callback));
  JS::RootedValueVector arguments(cx);
  const TimerKind kind = it->second.kind;
  if (kind == TimerKind::kAnimationFrame) {
    // The frame's time, in the clock performance.now() reads.
    if (!arguments.append(JS::DoubleValue(PerformanceNow()))) {
      JS_ClearPendingException(cx);
      return;
    }
  } else {
    for (const JS::Heap<JS::Value>& argument : it->second.arguments) {
      if (!arguments.append(argument.get())) {
        JS_ClearPendingException(cx);
        return;
      }
    }
  }
  if (kind == TimerKind::kInterval) {
    // Rescheduled first: the callback may clear its own interval.
    ScheduleTimer(id, it->second.delay);
  } else {
    timers_.erase(it);
  }
  JS::RootedValue receiver(cx, JS::ObjectValue(*context_->global()));
  JS::RootedValue result(cx);
  context_->Call(function, receiver, arguments, &result);
}

}  // namespace script
