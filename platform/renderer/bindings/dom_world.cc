/*
 * Connects one document's DOM to one SpiderMonkey realm. The file-local natives carry out the
 * members of nodes, form controls, tables and the window; the generated tables in
 * dom_interfaces.inc name them, and DomWorld turns those tables into interface objects and
 * prototypes when script first reaches them. DomWorld::Install must run first, as natives find
 * their world through the current realm. Wrap gives a node one wrapper per world, which holds a
 * reference to the node along with its listeners and attached objects. The world also sends
 * events, keeps timers and animation frames, and takes part in garbage collection through Trace
 * and SweepWeakReferences.
 */
#include "renderer/bindings/dom_world.h"

#include <cmath>
#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Date.h>
#include <js/GCVector.h>
#include <js/Object.h>
#include <js/Promise.h>
#include <js/PropertySpec.h>
#include <js/RegExp.h>
#include <js/Wrapper.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/bindings/adopted_style_sheets.h"
#include "renderer/bindings/details_toggle.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/element_own_properties.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_handlers.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/location_bindings.h"
#include "renderer/bindings/attr_bindings.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/static_range.h"
#include "renderer/bindings/style_bindings.h"
#include "renderer/bindings/node_members.h"
#include "renderer/bindings/node_placement.h"
#include "renderer/bindings/svg_bindings.h"
#include "renderer/bindings/window_named_properties.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/details_element.h"
#include "renderer/dom/element.h"
#include "renderer/dom/file_selection.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/html_integer.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/rendered_text.h"
#include "renderer/dom/html_serializer.h"
#include "renderer/dom/xml_parser.h"
#include "renderer/dom/xml_serializer.h"
#include "renderer/dom/names.h"
#include "renderer/dom/selector.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace script {
namespace {

// Finalizer body for objects that hold one counted reference as a private pointer in slot 0. An
// object whose making stopped before the slot was filled reads as null and releases nothing. T has
// to be the type the address was stored as: the creators here cast to dom::Node* before
// PrivateValue, so their finalizers ask for dom::Node and not for the derived class.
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
  // Reached through ListenersOf, which hands out a pointer into this struct. That pointer is good
  // while the wrapper lives, since FinalizeNodeWrapper deletes the whole state.
  EventListenerList listeners;
  // These live outside the engine's heap, so the collector learns of them through TraceNodeWrapper
  // alone. An entry that was not traced there would be left pointing at a freed or moved object.
  std::vector<JS::Heap<JSObject*>> observers;
  // The key is the address of a static constant, such as kImplementationKey or kValidityKey, and
  // not its value: both of those hold 0 and are still two different keys. Storing again under the
  // same key replaces the object that was there.
  std::map<const void*, JS::Heap<JSObject*>> attached;
};

// A wrapper's pointer in `slot`, of either kind of wrapper (null before it
// is set).
template <typename T>
T* WrapperPointer(JSObject* wrapper, size_t slot) {
  // An unset slot holds undefined, and toPrivate() may be asked only of a value that was stored
  // with PrivateValue, so the undefined test has to come first.
  const JS::Value& value = WrapperSlot(wrapper, slot);
  return value.isUndefined() ? nullptr : static_cast<T*>(value.toPrivate());
}

void FinalizeNode(JS::GCContext*, JSObject* object) {
  FinalizeNodeWrapper(object);
}

void TraceNode(JSTracer* tracer, JSObject* object) {
  TraceNodeWrapper(tracer, object);
}

// The initializer is positional: the seventh entry is the finalize hook and the tenth the trace
// hook. Moving one by a place would make the engine call it as another hook.
constexpr JSClassOps kNodeOps = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                 nullptr, FinalizeNode, nullptr, nullptr, TraceNode};

// Slot 0: the node (a reference); slot 1: its NodeWrapperState; slot 2:
// its event handlers (an object of handlers by event type, made when the
// first is set). A form's or a select's wrapper is a proxy with the same
// slots (element_own_properties.h).
constexpr JSClass kNodeClass = {
    "Node", JSCLASS_HAS_RESERVED_SLOTS(3) | JSCLASS_FOREGROUND_FINALIZE, &kNodeOps};
// Slot 2 of a node's wrapper. EventHandlerHolder fills it when a handler is first set, so it stays
// undefined on wrappers without handlers.
constexpr size_t kEventHandlersSlot = kWrapperEventHandlersSlot;
DomWorld* World(JSContext* cx) {
  return DomWorld::FromCurrentRealm(cx);
}

bool IllegalInvocation(JSContext* cx) {
  return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
}

// Receiver check for the small objects that are not nodes. The class pointer is compared before
// the slot is read, because slot 0 of another class may hold something quite different. Nothing is
// unwrapped here: an object seen through a cross-compartment wrapper has the wrapper's class and
// is refused with the TypeError, unlike a node, which ThisNode unwraps.
template <typename T>
T* ThisPart(JSContext* cx, const JS::CallArgs& args, const JSClass* cls) {
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != cls) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<T>(&args.thisv().toObject(), 0);
}

// Null means that the TypeError is already pending, so a caller has to return false without
// throwing again. UnwrapNode does the check, which is why a node of a same-origin frame passes as
// a receiver too.
dom::Node* ThisNode(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = args.thisv().isObject() ? DomWorld::UnwrapNode(&args.thisv().toObject())
                                            : nullptr;
  if (!node) {
    IllegalInvocation(cx);
  }
  return node;
}

// Builds on ThisNode: a null from it already carries the exception and is passed through
// untouched, while a node that is no element gets the same TypeError here. Either way one
// exception is pending when this returns null.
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
  return ReturnNodeOrNull(cx, args, node);
}

// An empty optional means the SyntaxError is pending, and the query functions below return false
// on it at once. They parse before they touch the tree, so a bad selector costs no walk.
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

// The qualified name, in upper case for an HTML element of an HTML
// document.
std::string TagName(dom::Element* element) {
  std::string name = element->qualified_name();
  const bool html_document = element->document() && !element->document()->is_xml();
  return element->IsHtml() && html_document ? base::ToUpperASCII(name) : name;
}

std::string NodeName(dom::Node* node) {
  switch (node->type()) {
    case dom::Node::Type::kElement:
      return TagName(node->AsElement());
    case dom::Node::Type::kText:
      return "#text";
    case dom::Node::Type::kCDataSection:
      return "#cdata-section";
    case dom::Node::Type::kProcessingInstruction:
      return node->AsProcessingInstruction()->target();
    case dom::Node::Type::kComment:
      return "#comment";
    case dom::Node::Type::kDocument:
      return "#document";
    case dom::Node::Type::kDocumentType:
      return node->AsDocumentType()->name();
    case dom::Node::Type::kDocumentFragment:
      return "#document-fragment";
    case dom::Node::Type::kAttribute:
      return static_cast<dom::Attr*>(node)->name();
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

// The vector holds plain pointers into the tree, not references. An entry is good while the tree
// or something else keeps its node, so code that lets script run between entries needs references
// of its own, as FormCheckValidity takes.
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
  return node->IsShadowIncludingConnected();
}

dom::Node* OwnerDocument(dom::Node* node) {
  return node->IsDocument() ? nullptr : node->document();
}

// The type tag is tested before the downcast, so the other kinds of node give null. The text and
// value accessors use this to send attributes down a path of their own before they ask about the
// tree kinds.
dom::Attr* AsAttr(dom::Node* node) {
  return node->type() == dom::Node::Type::kAttribute ? static_cast<dom::Attr*>(node) : nullptr;
}

// A document's and a doctype's are null; an attribute's is its value.
std::optional<std::string> GetTextContent(dom::Node* node) {
  if (node->IsDocument() || node->type() == dom::Node::Type::kDocumentType) {
    return std::nullopt;
  }
  if (dom::Attr* attr = AsAttr(node)) {
    return attr->value();
  }
  return node->TextContent();
}

// Null counts as the empty string, so `node.textContent = null` empties the node. On a document or
// a doctype the write is dropped and still reported as success, so script sees no exception.
bool SetTextContent(JSContext*, JS::CallArgs&, dom::Node* node,
                    const std::optional<std::string>& text) {
  if (dom::Attr* attr = AsAttr(node)) {
    attr->SetValue(text.value_or(""));
  } else if (!node->IsDocument() && node->type() != dom::Node::Type::kDocumentType) {
    node->SetTextContent(text.value_or(""));
  }
  return true;
}

// innerHTML and outerHTML: an XML document's nodes are written as XML.
template <dom::SerializationRoot kRoot>
std::string SerializedHtml(dom::Element* element) {
  if (element->document() && element->document()->is_xml()) {
    return kRoot == dom::SerializationRoot::kIncludeNode ? dom::SerializeXml(*element)
                                                         : dom::SerializeXmlChildren(*element);
  }
  return dom::SerializeHtml(*element, kRoot);
}

// The markup as content of `context` (its parent, for outerHTML): HTML in
// an HTML document, XML in an XML one (a SyntaxError where it is not
// well-formed). Null after the exception.
scoped_refptr<dom::Node> ParsedFragment(JSContext* cx, dom::Element* element,
                                        const std::string& markup, const dom::Element* context,
                                        const char* property) {
  if (element->document() && element->document()->is_xml()) {
    base::expected<scoped_refptr<dom::Node>, dom::XmlParseError> fragment =
        dom::ParseXmlFragment(element->document(), markup, context);
    if (!fragment.has_value()) {
      script::idl::ThrowDomException(
          cx, script::idl::DomExceptionName::kSyntaxError,
          std::string("Failed to set the '") + property + "' property on 'Element': " +
              std::to_string(fragment.error().line) + ":" +
              std::to_string(fragment.error().column) + ": " + fragment.error().message);
      return nullptr;
    }
    return std::move(fragment.value());
  }
  // The context decides what the HTML parser makes of the same text: "<td>x</td>" gives a cell
  // inside a "tr" but just the text "x" inside a "body". Passing the namespace along with the name
  // lets foreign content be parsed as such.
  return dom::ParseHtmlFragment(
      element->document(), markup,
      context ? std::string_view(context->tag_name()) : std::string_view("body"),
      context ? context->element_namespace() : dom::Element::Namespace::kHtml);
}

// innerHTML's setter: the markup, parsed as the element's content, takes
// the place of its children.
bool SetInnerHtml(JSContext* cx, JS::CallArgs&, dom::Element* element, const std::string& markup) {
  // Parsing comes before any edit. When an XML document's markup is not well-formed, this returns
  // with the exception pending and the element still has its old children.
  scoped_refptr<dom::Node> fragment = ParsedFragment(cx, element, markup, element, "innerHTML");
  if (!fragment) {
    return false;
  }
  // A template's markup becomes its contents.
  dom::Node* target = element->TemplateContent() ? element->TemplateContent() : element;
  target->ReplaceAll(std::move(fragment));
  return true;
}

// outerHTML's setter: the markup, parsed in the element's parent, takes the
// element's place; an element without a parent stays as it is, and a
// document's element cannot be replaced so.
bool SetOuterHtml(JSContext* cx, JS::CallArgs&, dom::Element* element, const std::string& markup) {
  dom::Node* parent = element->parent();
  if (!parent) {
    return true;
  }
  if (parent->IsDocument()) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNoModificationAllowedError,
        "Failed to set the 'outerHTML' property on 'Element': This element's parent is of type "
        "'#document', which is not an element node.");
  }
  // A fragment's child is parsed as a body's content would be.
  scoped_refptr<dom::Node> fragment =
      ParsedFragment(cx, element, markup, parent->AsElement(), "outerHTML");
  if (!fragment) {
    return false;
  }
  // The replacement is a fragment, so its children take the element's place in order and the
  // fragment itself does not enter the tree. Any result other than kReplaced is turned into an
  // exception here.
  if (parent->ReplaceChild(std::move(fragment), element) != dom::Node::ReplaceResult::kReplaced) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kHierarchyRequestError,
        "Failed to set the 'outerHTML' property on 'Element': the markup cannot go here");
  }
  return true;
}

// The temporary reference lasts to the end of the full expression. By then ReturnNode has had the
// node wrapped, and Wrap adds the wrapper's own reference, so the node outlives the temporary. The
// other functions here that make a node rely on the same order.
bool CreateDocumentFragment(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  return ReturnNode(cx, args, dom::CreateDocumentFragment(document).get());
}

// A new empty HTML document (<html>, <head>, <body>, the title given).
bool CreateHtmlDocument(JSContext* cx, JS::CallArgs& args, dom::Document*,
                        const std::optional<std::string>& title) {
  // Parsing the empty string yields the html, head and body skeleton but no doctype, so the
  // doctype is added below in front of the first child.
  scoped_refptr<dom::Document> created = dom::ParseHtmlDocument("", "about:blank");
  // Made with a doctype of its own: never in quirks mode.
  created->set_quirks_mode(false);
  created->InsertBefore(dom::CreateDocumentType(created.get(), "html", "", ""),
                        created->FirstChild());
  // A title that was not given leaves the head empty, while an empty string still makes a title
  // element with no text. The two cases differ to a script that looks for the element.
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

// Clone reports by null that a node cannot be copied, and that becomes a NotSupportedError. The
// copy is in no tree when it is returned; until it is wrapped, `copy` is what holds it.
bool CloneNode(JSContext* cx, JS::CallArgs& args, dom::Node* node, bool deep) {
  scoped_refptr<dom::Node> copy =
      node->Clone(deep ? dom::Node::CloneDepth::kDeep : dom::Node::CloneDepth::kShallow);
  if (!copy) {
    return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNotSupportedError,
                                           "cloneNode: the document cannot be cloned");
  }
  return ReturnNode(cx, args, copy.get());
}


// A reflected attribute's integer; none when it is absent.
std::optional<int32_t> ParseHtmlInteger(const std::string* text) {
  return text ? dom::ParseHtmlInteger(*text) : std::nullopt;
}

// Reflected content attributes, as the glue generated for each [Reflect]
// member reads and writes them: a string is the attribute's value (empty
// when absent); a boolean is true while the attribute is present,
// whatever its value; a long is the integer its value starts with (after
// white space, an optional sign and digits), 0 when there is none or it
// leaves the range of a long.
//
// The attribute each reads is named as getAttribute names it (in lower
// case only on an HTML element of an HTML document, else exactly), so
// that it reads what its setter writes and removes.
const std::string* ReflectedAttribute(dom::Element* element, const char* name) {
  // The result points into the element's own attribute list. Setting or removing an attribute may
  // move that list, so callers copy the string or finish with it before they change the element.
  const std::optional<size_t> index = element->FindAttributeByQualifiedName(name);
  return index ? &element->attributes()[*index].second : nullptr;
}

std::string ReflectedString(dom::Element* element, const char* name) {
  const std::string* value = ReflectedAttribute(element, name);
  return value ? *value : std::string();
}

// A URL attribute: resolved against the document's base URL.
std::string ReflectedUrl(dom::Element* element, const char* name) {
  const std::string* value = ReflectedAttribute(element, name);
  if (!value) {
    return std::string();
  }
  // A value that does not resolve to a valid URL comes back as it was written instead of as an
  // empty string. An absent attribute has already returned "" above, whereas one that is present
  // and empty still goes through Resolve.
  const GURL url = DocumentBaseUrl(element->document()).Resolve(*value);
  return url.is_valid() ? url.spec() : *value;
}

// `non_negative`: a negative value is no value either (the default).
int32_t ReflectedLong(dom::Element* element, const char* name, int32_t fallback,
                      bool non_negative) {
  // With a fallback of -1 and `non_negative` set, "12px" gives 12, while "-5", "abc" and an absent
  // attribute give -1. Without the flag "-5" gives -5.
  const std::optional<int32_t> value = ParseHtmlInteger(ReflectedAttribute(element, name));
  return value && (!non_negative || *value >= 0) ? *value : fallback;
}

// An unsigned long: a value in 0 to 2147483647 (1 to it when `positive`),
// else the default.
double ReflectedUnsignedLong(dom::Element* element, const char* name, uint32_t fallback,
                             bool positive) {
  // The upper bound needs no test of its own: the parser yields an int32_t, so 2147483647 is the
  // largest value that gets this far. With `positive` set "0" gives the fallback; without it "0"
  // gives 0. The double has room for a uint32_t fallback above that bound.
  const std::optional<int32_t> value = ParseHtmlInteger(ReflectedAttribute(element, name));
  return value && *value >= (positive ? 1 : 0) ? *value : fallback;
}

// An enumerated attribute: the keyword of `keywords` (null-terminated) its
// value matches, ASCII case-insensitively; `missing` when it is absent,
// `invalid` when it matches none (either may be null, for null).
const char* ReflectedKeyword(dom::Element* element, const char* name,
                             const char* const* keywords, const char* missing,
                             const char* invalid) {
  const std::string* value = ReflectedAttribute(element, name);
  if (!value) {
    return missing;
  }
  // The keyword is returned as the table spells it and not as the attribute does, so a "dir" of
  // "RTL" reads as "rtl". The list must end in a null pointer, which is what stops this loop.
  for (const char* const* keyword = keywords; *keyword; ++keyword) {
    if (base::EqualsCaseInsensitiveASCII(*value, *keyword)) {
      return *keyword;
    }
  }
  return invalid;
}

void SetReflectedBoolean(dom::Element* element, const char* name, bool value) {
  if (value) {
    element->SetAttribute(name, "");
  } else {
    element->RemoveAttributeByQualifiedName(name);
  }
}

bool GetAttribute(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                  const std::string& name) {
  const std::optional<size_t> index = element->FindAttributeByQualifiedName(name);
  if (!index) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, element->attributes()[*index].second);
}

bool HasAttribute(JSContext*, JS::CallArgs& args, dom::Element* element, const std::string& name) {
  args.rval().setBoolean(element->FindAttributeByQualifiedName(name).has_value());
  return true;
}

// The InvalidCharacterError of a name a page gave `method` that is no
// attribute's (or element's) name.
bool ThrowInvalidName(JSContext* cx, const char* method, const char* what,
                      const std::string& name) {
  // `method` carries the inner quotes of the message itself: "setAttribute' on 'Element" comes out
  // as "Failed to execute 'setAttribute' on 'Element'". A new caller has to leave out the first
  // and the last quote in the same way.
  return script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kInvalidCharacterError,
      std::string("Failed to execute '") + method + "': '" + name + "' is not a valid " + what +
          " name.");
}

// The refusal of a qualified name, as its DOMException.
bool ThrowNameError(JSContext* cx, dom::NameError error, const char* method,
                    const std::string& name) {
  if (error == dom::NameError::kNamespace) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNamespaceError,
        std::string("Failed to execute '") + method + "': the namespace and the qualified name '" +
            name + "' do not agree.");
  }
  return ThrowInvalidName(cx, method, "qualified", name);
}

bool SetAttribute(JSContext* cx, JS::CallArgs&, dom::Element* element, const std::string& name,
                  const std::string& value) {
  // The check is on the name as it was given, before anything is written, so a refused name leaves
  // the element unchanged. RemoveAttribute has no such check: a name that could not be set is
  // simply not found.
  if (!dom::IsValidAttributeLocalName(name)) {
    return ThrowInvalidName(cx, "setAttribute' on 'Element", "attribute", name);
  }
  element->SetAttribute(name, value);
  return true;
}

bool RemoveAttribute(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& name) {
  element->RemoveAttributeByQualifiedName(name);
  return true;
}

// The exception a refused tree edit throws, named as the DOM names it.
bool ThrowTreeEditError(JSContext* cx, dom::Node::TreeEditError error, const char* what) {
  if (error == dom::Node::TreeEditError::kNotFound) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNotFoundError,
        std::string(what) + ": the node to insert before or replace is not a child of this node");
  }
  return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kHierarchyRequestError,
                                        std::string(what) + ": the new child cannot go here");
}

bool AppendChild(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* child) {
  // Asked first because it tells which exception a refused edit deserves; a null reference stands
  // for "at the end". On success the caller's own argument is returned, not a fresh wrapper, so
  // script gets back the very object it passed in.
  if (auto error = node->PreInsertionError(child, nullptr); error != dom::Node::TreeEditError::kNone) {
    return ThrowTreeEditError(cx, error, "appendChild");
  }
  node->AppendChild(child);
  args.rval().set(args[0]);
  return true;
}

bool InsertBefore(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* child,
                  dom::Node* reference) {
  if (auto error = node->PreInsertionError(child, reference);
      error != dom::Node::TreeEditError::kNone) {
    return ThrowTreeEditError(cx, error, "insertBefore");
  }
  node->InsertBefore(child, reference);
  args.rval().set(args[0]);
  return true;
}

bool RemoveChild(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* child) {
  // RemoveChild itself reports whether the node was a child, so there is no separate check
  // beforehand, and the single way to fail maps to NotFoundError.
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

// `other` is dereferenced without a test, so it must not be null. Contains above differs: there
// null is a legitimate argument and answers false.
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
  // An empty optional from the query below means that the matching budget ran out, while an empty
  // vector means that nothing matched. The first throws and the second returns null. The limit of
  // 1 lets the search stop at the first hit.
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
  // As in querySelector, no result at all stands for an exhausted budget and not for an empty
  // match. The hits are collected once into a static list, so later changes to the tree do not
  // show in it.
  std::optional<std::vector<dom::Element*>> found =
      World(cx)->document()->QuerySelectorAll(*node, *list);
  if (!found) {
    return SelectorTooCostly(cx, "querySelectorAll");
  }
  return ReturnStaticNodeList(cx, args, World(cx), *found, NodeListInterface::kNodeList);
}

bool Matches(JSContext* cx, JS::CallArgs& args, dom::Element* element, const std::string& text) {
  std::optional<dom::SelectorList> list = ParseSelectors(cx, text);
  if (!list) {
    return false;
  }
  // Unbounded, as matching one element is (see selector.h); :scope is it.
  dom::MatchBudget context(UINT64_MAX);
  context.set_scope(element);
  args.rval().setBoolean(list->Matches(*element, &context));
  return true;
}

bool Closest(JSContext* cx, JS::CallArgs& args, dom::Element* element, const std::string& text) {
  std::optional<dom::SelectorList> list = ParseSelectors(cx, text);
  if (!list) {
    return false;
  }
  // One context serves the whole climb, and its scope stays the element the call started from, so
  // :scope keeps meaning that element while ancestors are tested. The element itself is tried
  // first and may be its own closest match.
  dom::MatchBudget context(UINT64_MAX);
  context.set_scope(element);
  for (dom::Element* up = element; up; up = up->ParentElement()) {
    if (list->Matches(*up, &context)) {
      return ReturnNode(cx, args, up);
    }
  }
  args.rval().setNull();
  return true;
}

// The live collection of the elements below `root` that `keep` picks, in
// tree order.
// `question` names what `keep` asks (the same list answers it again).
bool ReturnDescendantCollection(JSContext* cx, JS::CallArgs& args, dom::Node* root,
                                std::string question, std::function<bool(dom::Element&)> keep) {
  // The question string is the cache key, so two calls with equal keys must ask the same thing of
  // the same root. The callers begin theirs with "tag ", "class ", "ns " or "no ns " to keep
  // different kinds of question apart.
  return ReturnCachedLiveNodeList(
      cx, args, World(cx), root, std::move(question), NodeListInterface::kHTMLCollection,
      [keep = std::move(keep)](dom::Node& from, std::vector<dom::Node*>& out) {
        // NextInTree(&from) ends the walk when it leaves the root's subtree, and the root itself
        // is not offered to `keep`, as the collections cover descendants alone.
        for (dom::Node* next = from.FirstChild(); next; next = next->NextInTree(&from)) {
          if (dom::Element* element = next->AsElement(); element && keep(*element)) {
            out.push_back(element);
          }
        }
      });
}

bool ElementsBy(JSContext* cx, JS::CallArgs& args, dom::Node* node, const std::string& text,
                bool by_class) {
  if (!by_class) {
    // An HTML document's HTML elements match the name in lower case;
    // other elements match it as it is.
    const dom::Document* document = node->IsDocument() ? static_cast<dom::Document*>(node)
                                                       : node->document();
    const bool html_document = document && !document->is_xml();
    // In an HTML document a search for "linearGradient" compares HTML elements with
    // "lineargradient" and the others, such as SVG's, with "linearGradient" as given. Both
    // spellings are worked out once here, so the predicate does no case conversion per element.
    return ReturnDescendantCollection(
        cx, args, node, "tag " + text,
        [tag = text, lower = base::ToLowerASCII(text), html_document](dom::Element& element) {
          if (tag == "*") {
            return true;
          }
          const std::string& wanted = html_document && element.IsHtml() ? lower : tag;
          // Most elements have no prefix: their local name is all.
          return element.prefix() ? element.qualified_name() == wanted
                                  : element.tag_name() == wanted;
        });
  }
  // Splits the class names at HTML white space. For "a  b", `start` goes 0, 2, 3: "a" is taken,
  // the empty piece at 2 is skipped, and "b" runs to the end of the text. Text that is all white
  // space leaves no names, and the predicate then matches nothing, although all_of over an empty
  // list would be true.
  std::vector<std::string> names;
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
  return ReturnDescendantCollection(cx, args, node, "class " + text, [names](dom::Element& element) {
    return !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::string& name) {
      return element.HasClass(name);
    });
  });
}

// A control's form (null when it has none).
dom::Element* GetFormOwner(dom::Element* element) {
  return dom::FormOwner(*element);
}

// A form's action: its URL, the document's when it names none.
std::string FormAction(dom::Element* form) {
  const std::string* value = form->GetAttribute("action");
  // Both an absent and an empty action mean the document's own URL. Without this test an empty
  // value would be resolved against the base URL, which a base element can make a different one.
  if ((!value || value->empty()) && form->document()) {
    return form->document()->url();
  }
  return ReflectedUrl(form, "action");
}
bool SetFormAction(JSContext*, JS::CallArgs&, dom::Element* form, const std::string& value) {
  form->SetAttribute("action", value);
  return true;
}

// A form's controls, as a snapshot.
std::vector<dom::Element*> GetFormElements(dom::Element* form) {
  return dom::FormControls(*form);
}

// The elements below `root` that `keep` picks, in tree order.
template <typename Predicate>
std::vector<dom::Element*> DescendantElements(dom::Element* root, Predicate keep) {
  // A list worked out at the time of the call, in tree order and without the root. It does not
  // follow later changes, so the getters built on it compute it anew at each read.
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
  // Just the direct parent counts: a legend that sits deeper inside a fieldset gets null, as does
  // one whose fieldset has no form.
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
  // A null object is passed on as false, the engine's sign that an exception is pending or that
  // the script is being ended. The four token list getters below follow the same pattern, with the
  // object made or found by the helper.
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

bool GetRelList(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  JSObject* list = ElementRelList(cx, World(cx), element);
  if (!list) {
    return false;
  }
  args.rval().setObject(*list);
  return true;
}

bool GetPartList(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  JSObject* list = ElementPartList(cx, World(cx), element);
  if (!list) {
    return false;
  }
  args.rval().setObject(*list);
  return true;
}

bool GetHtmlForList(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  JSObject* list = ElementHtmlFor(cx, World(cx), element);
  if (!list) {
    return false;
  }
  args.rval().setObject(*list);
  return true;
}

// The text of an element's text children (a title's, a script's).
std::string ChildText(dom::Element* element) {
  // Neither descends into child elements nor takes character data of other kinds: for "a<b>c</b>d"
  // the result is "ad". DescendantText below is the variant that includes the text inside child
  // elements.
  std::string text;
  for (const dom::Node* child = element->FirstChild(); child; child = child->NextSibling()) {
    if (child->type() == dom::Node::Type::kText) {
      text += child->data();
    }
  }
  return text;
}

std::string DescendantText(dom::Element* element) {
  return element->TextContent();
}

bool SetChildText(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& text) {
  element->SetTextContent(text);
  return true;
}

// --- Document ---------------------------------------------------------------

dom::Document* ThisDocument(JSContext* cx, const JS::CallArgs& args) {
  // A null node from ThisNode has its exception pending already and falls through to the cast,
  // where null stays null. Only a node of another kind needs the TypeError raised here.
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
// Its address is the key under which the object is attached to the document's wrapper; the value
// is not read.
constexpr char kImplementationKey = 0;

// The slot was filled with a dom::Node*, so it is read back as one and cast down afterwards.
// Reading it directly as a dom::Document* could give a wrong address if the base did not lie at
// the start of the object.
dom::Document* ThisImplementation(JSContext* cx, const JS::CallArgs& args) {
  return static_cast<dom::Document*>(ThisPart<dom::Node>(cx, args, &kImplementationClass));
}

bool GetImplementation(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  DomWorld* world = World(cx);
  // Looking it up first keeps the object's identity: document.implementation is the same object at
  // each read in this world, for as long as the document's wrapper holds it.
  JS::RootedObject implementation(cx, world->AttachedObject(document, &kImplementationKey));
  if (!implementation) {
    JS::RootedObject proto(cx, world->InterfacePrototype("DOMImplementation"));
    implementation = JS_NewObjectWithGivenProto(cx, &kImplementationClass, proto);
    if (!implementation) {
      return false;
    }
    // The reference is taken and stored before anything else can fail. If attaching fails below,
    // the new object is garbage, and its finalizer finds the pointer in slot 0 and gives the
    // reference back. GetValidity uses the same order.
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

std::string DocumentReferrer(dom::Document* document) {
  return document->referrer();
}

// createElement(name): an HTML document's are HTML elements of the name
// in lower case; an XML document's keep the name's case and are in no
// namespace (HTML's for XHTML content).
// The `is` of createElement's options (an ElementCreationOptions, or a
// string, which names nothing); none when it has none, false when reading
// it threw.
bool IsOfCreationOptions(JSContext* cx, JS::HandleValue options, std::optional<std::string>* is) {
  if (!options.isObject()) {
    return true;
  }
  JS::RootedObject object(cx, &options.toObject());
  JS::RootedValue value(cx);
  // Reading the property can run a page's getter, hence the failure path. A value of undefined is
  // treated like a missing property and leaves `is` empty.
  if (!JS_GetProperty(cx, object, "is", &value)) {
    return false;
  }
  if (value.isUndefined()) {
    return true;
  }
  std::optional<std::string> text = idl::ToDomString(cx, value);
  if (!text) {
    return false;
  }
  *is = std::move(*text);
  return true;
}

bool CreateElement(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                   const std::string& tag, JS::HandleValue options) {
  if (!dom::IsValidElementLocalName(tag)) {
    return ThrowInvalidName(cx, "createElement' on 'Document", "element", tag);
  }
  // The options are read before the element is made, so a getter or a conversion that throws
  // leaves no half-made element behind.
  std::optional<std::string> is;
  if (!IsOfCreationOptions(cx, options, &is)) {
    return false;
  }
  if (!document->is_xml()) {
    scoped_refptr<dom::Element> element = document->CreateElement(tag);
    if (is) {
      element->set_is_value(std::move(*is));
    }
    return ReturnNode(cx, args, element.get());
  }
  dom::QualifiedName name;
  if (document->content_type() == "application/xhtml+xml") {
    name.ns = kHtmlNamespace;
  }
  name.local_name = tag;
  return ReturnNode(cx, args, document->CreateElementNs(name).get());
}

// `new Image(width, height)`: an img element of the world's document, not
// in its tree; it loads once it has a source.
// `new Image(width, height)`: an img element of the world's document, not
// in its tree; it loads once it has a source.
bool ConstructImage(JSContext* cx, JS::CallArgs& args, std::optional<uint32_t> width,
                    std::optional<uint32_t> height) {
  // A realm without a DomWorld has no document to create the image in, and the constructor then
  // fails with a TypeError. The other node constructors below do the same.
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  scoped_refptr<dom::Element> image = world->document()->CreateElement("img");
  // The sizes become content attributes, and just those that were passed: `new Image(10)` sets
  // width="10" and leaves height absent, so the height can still come from the image itself
  // (ImageDimension).
  if (width) {
    image->SetAttribute("width", std::to_string(*width));
  }
  if (height) {
    image->SetAttribute("height", std::to_string(*height));
  }
  return ReturnNode(cx, args, image.get());
}

// `new Audio(src)`: an audio element of the world's document, not in its
// tree, asked to load its whole resource.
bool ConstructAudio(JSContext* cx, JS::CallArgs& args, const std::optional<std::string>& src) {
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  scoped_refptr<dom::Element> audio = world->document()->CreateElement("audio");
  // Set ahead of `src`, so that whatever the source's arrival starts already finds the preload
  // attribute in place.
  audio->SetAttribute("preload", "auto");
  if (src) {
    audio->SetAttribute("src", *src);
  }
  return ReturnNode(cx, args, audio.get());
}

// `new Text(data)`, `new Comment(data)`, `new DocumentFragment()`: nodes of
// the world's document, in no tree.
bool ConstructText(JSContext* cx, JS::CallArgs& args, const std::string& data) {
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  return ReturnNode(cx, args, world->document()->CreateTextNode(data).get());
}

bool ConstructComment(JSContext* cx, JS::CallArgs& args, const std::string& data) {
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  return ReturnNode(cx, args, world->document()->CreateComment(data).get());
}

bool ConstructDocumentFragment(JSContext* cx, JS::CallArgs& args) {
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  return ReturnNode(cx, args, dom::CreateDocumentFragment(world->document()).get());
}

bool CreateTextNode(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                    const std::string& text) {
  return ReturnNode(cx, args, document->CreateTextNode(text).get());
}

bool GetElementById(JSContext* cx, JS::CallArgs& args, dom::Node* root, const std::string& id) {
  // The empty string names no element, so it is answered before any lookup. Without this the
  // fragment walk below would match an element whose id attribute is present but empty.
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
  // The array is rooted because wrapping a sheet allocates and may start a collection.
  // `&*sheets[i]` gives a plain pointer for a vector of raw pointers as well as for one of
  // scoped_refptr, which is what lets one template serve both.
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

// A world without the page's script (a product script's) reads and sets
// the list whole; the page's world has an observable array of it
// (js/custom_elements.js).
bool AdoptedStyleSheets(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  return ReturnSheetArray(cx, args, VisibleAdoptedSheets(*World(cx), *document));
}

// document.styleSheets: the sheets of the page's <style> and <link>
// elements, in tree order, as a live StyleSheetList.
bool GetStyleSheets(JSContext* cx, JS::CallArgs& args, dom::Document* document) {
  return ReturnStyleSheetList(cx, args, World(cx), document);
}

// A <style>'s or <link>'s sheet while it is in the world's document, or
// null (a link whose sheet has not loaded, or is no style sheet's).
bool GetElementSheet(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  // The document test is for elements of documents made apart, which the world's own sheets do not
  // cover, and the connected test for elements in no tree. In either case the getter answers null,
  // not an error.
  dom::StyleSheet* sheet = element->document() == World(cx)->document() &&
                                   element->IsShadowIncludingConnected()
                               ? dom::Document::SheetOfElement(*element)
                               : nullptr;
  if (!sheet) {
    args.rval().setNull();
    return true;
  }
  JSObject* wrapper = World(cx)->WrapSheet(sheet);
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

bool SetAdoptedStyleSheets(JSContext* cx, JS::CallArgs&, dom::Document* document,
                           JS::HandleValue value) {
  // The value is converted completely before the document is touched, so one bad item leaves the
  // old list in force. The range from 0 to SIZE_MAX makes the edit replace the whole list.
  std::optional<std::vector<scoped_refptr<dom::StyleSheet>>> sheets =
      DomWorld::SheetsOfArray(cx, value);
  return sheets && EditAdoptedSheets(cx, *World(cx), *document, 0, SIZE_MAX, *sheets);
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

bool WindowSelf(JSContext*, JS::CallArgs& args, DomWorld* world) {
  args.rval().setObject(*world->context()->global());
  return true;
}

bool WindowEvent(JSContext*, JS::CallArgs& args, DomWorld* world) {
  if (JSObject* event = world->current_event()) {
    args.rval().setObject(*event);
  } else {
    args.rval().setUndefined();
  }
  return true;
}

bool WindowDocument(JSContext*, JS::CallArgs& args, DomWorld* world) {
  JSObject* wrapper = world->Wrap(world->document());
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

// The window's functions (their glue is generated from dom.idl).
// `this` is the global (undefined for a bare name).
DomWorld* ThisWindow(JSContext* cx, const JS::CallArgs& args) {
  // Another window's global is refused even when it is a window of the same origin: the receiver
  // must be the global of the realm the function runs in. The undefined case is what a bare
  // `setTimeout(f)` passes.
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
    // The conversion to a string happens when the timer is set, so an object's toString runs now
    // and not at each firing. The document's URL is likewise taken now and names the script in
    // later reports.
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
  // A negative delay counts as 0, so `setTimeout(f, -5)` is due as soon as the queue gets to it.
  // For an interval AddTimer raises the delay further. The extra arguments are stored with the
  // timer in both cases, but the runner of a string handler ignores them.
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
  // The 16 ms end up in the timer's record but do not schedule it: AddTimer puts a callback of
  // this kind on the frame's list, and ScheduleAnimationFrame posts the frame with a delay of its
  // own.
  args.rval().setInt32(self->AddTimer(callback, std::chrono::milliseconds(16),
                                      DomWorld::TimerKind::kAnimationFrame));
  return true;
}

bool WindowClearTimeout(JSContext*, JS::CallArgs&, DomWorld* self, int32_t id) {
  // Timeouts, intervals and animation frames share one table and one run of ids, so an id from any
  // of the three is cleared by this. An id that is unknown or already spent changes nothing.
  self->RemoveTimer(id);
  return true;
}

// queueMicrotask(callback): the callback runs as a promise job, after the
// current script and before the next task.
bool WindowQueueMicrotask(JSContext*, JS::CallArgs&, DomWorld* self, JS::HandleObject callback) {
  return self->context()->QueueMicrotask(callback);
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
  return node.IsCharacterData();
}

// nodeValue: character data's data, null for the others (on which setting
// it does nothing).
std::optional<std::string> GetNodeValue(dom::Node* node) {
  // An attribute is asked for before the character data test, since its value is kept by the Attr
  // and it would otherwise fall among the nodes that answer null.
  if (dom::Attr* attr = AsAttr(node)) {
    return attr->value();
  }
  if (!IsCharacterData(*node)) {
    return std::nullopt;
  }
  return node->data();
}

bool SetNodeValue(JSContext*, JS::CallArgs&, dom::Node* node,
                  const std::optional<std::string>& value) {
  // null is the empty string.
  if (dom::Attr* attr = AsAttr(node)) {
    attr->SetValue(value.value_or(""));
  } else if (IsCharacterData(*node)) {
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
    // Bytes of the form 10xxxxxx continue a character and are not counted; a first byte of 0xF0 or
    // more starts a four-byte character, which is a surrogate pair in UTF-16. The text "a",
    // U+00E9, U+1F600 has 1 + 2 + 4 = 7 bytes and gives 1 + 1 + 2 = 4.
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
bool ReplaceChild(JSContext* cx, JS::CallArgs& args, dom::Node* parent, dom::Node* node,
                  dom::Node* child) {
  // The check names the proper exception beforehand, and a refusal by the edit itself is still
  // reported below as a HierarchyRequestError. What is returned is the second argument, the child
  // that was taken out.
  if (auto error = parent->ReplacementError(node, child); error != dom::Node::TreeEditError::kNone) {
    return ThrowTreeEditError(cx, error, "replaceChild");
  }
  if (parent->ReplaceChild(node, child) != dom::Node::ReplaceResult::kReplaced) {
    return ThrowTreeEditError(cx, dom::Node::TreeEditError::kHierarchyRequest, "replaceChild");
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
bool ToggleAttribute(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const std::string& name, std::optional<bool> force) {
  if (!dom::IsValidAttributeLocalName(name)) {
    return ThrowInvalidName(cx, "toggleAttribute' on 'Element", "attribute", name);
  }
  const bool present = element->FindAttributeByQualifiedName(name).has_value();
  // Without `force` the state is flipped. With it the attribute ends up as asked: when it is
  // already there and wanted, neither branch below runs, so its present value survives instead of
  // being reset to the empty string. The result is the state afterwards.
  const bool want = force.value_or(!present);
  if (want && !present) {
    element->SetAttribute(name, "");
  } else if (!want && present) {
    element->RemoveAttributeByQualifiedName(name);
  }
  args.rval().setBoolean(want);
  return true;
}

bool CreateComment(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                   const std::string& text) {
  return ReturnNode(cx, args, document->CreateComment(text).get());
}

// document.write(...text) and writeln while the parser builds the
// document: into its input just after the script it is running; from
// anywhere else (an async script) the write is dropped. After the load a
// write opens the document anew (WriteAfterLoad).
bool WriteToParser(dom::Document* document, const std::vector<std::string>& parts,
                   bool new_line) {
  std::string text;
  for (const std::string& part : parts) {
    text += part;
  }
  if (new_line) {
    text += '\n';
  }
  // With no active parser the text is dropped and the call still succeeds.
  if (dom::HtmlDocumentParser* parser = document->active_parser()) {
    parser->Write(text);
  }
  return true;
}

// True means refused, with the exception pending, which is the reverse of the natives' usual sense
// of a result. Callers therefore return false when this returns true.
bool RefuseXmlDocument(JSContext* cx, dom::Document* document, const char* method) {
  if (!document->is_xml()) {
    return false;
  }
  script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kInvalidStateError,
                                 std::string("Failed to execute '") + method +
                                     "' on 'Document': Only HTML documents support " + method +
                                     "().");
  return true;
}

bool DocumentOpen(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                  const std::optional<std::string>&, const std::optional<std::string>&) {
  if (RefuseXmlDocument(cx, document, "open")) {
    return false;
  }
  // While the parser builds the document, open() changes nothing.
  if (!document->active_parser() && !document->open_for_writing()) {
    document->OpenForWriting();
  }
  // document.open() returns the document, and handing back the receiver as it came keeps the
  // caller's own object, whether or not anything was opened.
  args.rval().set(args.thisv());
  return true;
}

bool DocumentClose(JSContext* cx, JS::CallArgs&, dom::Document* document) {
  if (RefuseXmlDocument(cx, document, "close")) {
    return false;
  }
  // Writing is closed before the event is sent, so a listener finds the document in its closed
  // state. When nothing was open there is no event, and a second close() does nothing.
  if (document->open_for_writing()) {
    document->CloseWriting();
    World(cx)->DispatchEvent(document, "readystatechange");
  }
  return true;
}

// After the load, a write opens the document first (as open() does) and
// its markup becomes the document's.
bool WriteAfterLoad(JSContext* cx, dom::Document* document, const std::vector<std::string>& parts,
                    bool new_line) {
  if (RefuseXmlDocument(cx, document, new_line ? "writeln" : "write")) {
    return false;
  }
  if (document->active_parser()) {
    return WriteToParser(document, parts, new_line);
  }
  // Opening happens once per writing session. After the load, write("a") opens the document anew
  // and adds "a"; a following write("b") finds it open and adds to the same content. close() ends
  // the session, and the next write starts over.
  if (!document->open_for_writing()) {
    document->OpenForWriting();
  }
  std::string text;
  for (const std::string& part : parts) {
    text += part;
  }
  if (new_line) {
    text += '\n';
  }
  document->WriteMarkup(text);
  return true;
}

bool DocumentWrite(JSContext* cx, JS::CallArgs&, dom::Document* document,
                   const std::vector<std::string>& text) {
  return WriteAfterLoad(cx, document, text, /*new_line=*/false);
}

bool DocumentWriteln(JSContext* cx, JS::CallArgs&, dom::Document* document,
                     const std::vector<std::string>& text) {
  return WriteAfterLoad(cx, document, text, /*new_line=*/true);
}

// createElementNS(namespace, name): an element of that namespace (any, or
// none), prefix and local name, as given.
bool CreateElementNs(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                     const std::optional<std::string>& ns, const std::string& name,
                     JS::HandleValue) {
  base::expected<dom::QualifiedName, dom::NameError> valid =
      dom::ValidateAndExtract(ns, name, dom::NameKind::kElement);
  // Validation comes first because CreateElementNs takes a name already split into namespace,
  // prefix and local name. The error value decides between a NamespaceError and an
  // InvalidCharacterError.
  if (!valid.has_value()) {
    return ThrowNameError(cx, valid.error(), "createElementNS' on 'Document", name);
  }
  return ReturnNode(cx, args, document->CreateElementNs(valid.value()).get());
}

// Whether `text` matches XML's Name production (`qualified`: its QName,
// one colon inside at most).
bool IsXmlNameStart(uint32_t c) {
  // The gaps between the ranges matter: 0xD7 and 0xF7, the multiplication and division signs, lie
  // between letters and are no name characters. Surrogates are in no range either, so an unpaired
  // one is refused.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}
bool IsXmlNameChar(uint32_t c) {
  // Digits, "-", "." and the combining marks may follow but not lead: "a1" is a name and "1a" is
  // not.
  return IsXmlNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
bool IsXmlName(std::string_view text, bool qualified) {
  if (text.empty()) {
    return false;
  }
  const std::u16string units = base::UTF8ToUTF16(text);
  bool start = true;
  int colons = 0;
  for (size_t i = 0; i < units.size();) {
    uint32_t c = units[i++];
    // Joins a surrogate pair into one code point and moves past its second half. For 0xD83D
    // 0xDE00: 0x3D << 10 is 0xF400, plus 0x200 and 0x10000 makes 0x1F600. The bounds test before
    // units[i] covers a high surrogate that ends the text; it stays as it is and fails the range
    // checks.
    if (c >= 0xD800 && c <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 &&
        units[i] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
    }
    if (qualified && c == ':') {
      // Neither first, last nor twice.
      if (start || i == units.size() || ++colons > 1) {
        return false;
      }
      // What follows the colon has to begin like a name of its own: "a:b" passes, while "a:1" is
      // refused because the digit is tested with IsXmlNameStart.
      start = true;
      continue;
    }
    if (!(start ? IsXmlNameStart(c) : IsXmlNameChar(c))) {
      return false;
    }
    start = false;
  }
  return true;
}

bool CreateProcessingInstruction(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                                 const std::string& target, const std::string& data) {
  const char* prefix = "Failed to execute 'createProcessingInstruction' on 'Document': ";
  if (!IsXmlName(target, /*qualified=*/false)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidCharacterError,
        std::string(prefix) + "The target provided ('" + target + "') is not a valid name.");
  }
  // "?>" ends a processing instruction when the document is written out, so data holding it could
  // not be read back as the same node.
  if (data.find("?>") != std::string::npos) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidCharacterError,
        std::string(prefix) + "The data provided ('" + data + "') contains '?>'.");
  }
  return ReturnNode(cx, args, dom::CreateProcessingInstruction(document, target, data).get());
}

bool CreateCdataSection(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                        const std::string& data) {
  const char* prefix = "Failed to execute 'createCDATASection' on 'Document': ";
  if (!document->is_xml()) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNotSupportedError,
        std::string(prefix) + "This operation is not supported for HTML documents.");
  }
  // The document's kind is tested first, so an HTML document refuses the call whatever the data
  // holds; the delimiter is looked for only in an XML one.
  if (data.find("]]>") != std::string::npos) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidCharacterError,
        std::string(prefix) + "String cannot contain ']]>' since that is the end delimiter of a "
                              "CData section.");
  }
  return ReturnNode(
      cx, args,
      dom::CreateCharacterData(document, dom::Node::Type::kCDataSection, data).get());
}

bool CreateDocumentType(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                        const std::string& qualified_name, const std::string& public_id,
                        const std::string& system_id) {
  if (!IsXmlName(qualified_name, /*qualified=*/true)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidCharacterError,
        "Failed to execute 'createDocumentType' on 'DOMImplementation': The qualified name "
        "provided ('" + qualified_name + "') is not a valid qualified name.");
  }
  return ReturnNode(
      cx, args, dom::CreateDocumentType(document, qualified_name, public_id, system_id).get());
}

dom::Node* DocumentDoctype(dom::Document* document) {
  return document->Doctype();
}

std::string DocumentContentType(dom::Document* document) {
  return document->content_type();
}

std::string DocumentLastModified(dom::Document* document) {
  // Without a known modification time the current time is used. The result is local time, month
  // first, with month, day, hours, minutes and seconds padded to two digits.
  const base::Time time =
      document->last_modified().is_null() ? base::Time::Now() : document->last_modified();
  base::Time::Exploded local;
  time.LocalExplode(&local);
  return base::StringPrintf("%02d/%02d/%04d %02d:%02d:%02d", local.month, local.day_of_month,
                            local.year, local.hour, local.minute, local.second);
}

bool DocumentHidden(dom::Document* document) {
  return document->hidden();
}

std::string DocumentVisibilityState(dom::Document* document) {
  return document->hidden() ? "hidden" : "visible";
}

dom::Node* ThisDocumentType(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisNode(cx, args);
  if (node && node->type() != dom::Node::Type::kDocumentType) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return node;
}

dom::Node* ThisProcessingInstruction(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisNode(cx, args);
  if (node && node->type() != dom::Node::Type::kProcessingInstruction) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return node;
}

std::string DoctypeName(dom::Node* node) {
  return node->AsDocumentType()->name();
}
std::string DoctypePublicId(dom::Node* node) {
  return node->AsDocumentType()->public_id();
}
std::string DoctypeSystemId(dom::Node* node) {
  return node->AsDocumentType()->system_id();
}
std::string ProcessingInstructionTarget(dom::Node* node) {
  return node->AsProcessingInstruction()->target();
}

// createDocument(namespace, qualifiedName, doctype): an XML document of
// its own holding the doctype given and an element of that name (none for
// ""), as libraries make to learn that a DOM is there. Its MIME type
// follows the namespace.
bool CreateDocument(JSContext* cx, JS::CallArgs& args, dom::Document*,
                    const std::optional<std::string>& ns, const std::string& qualified_name,
                    JS::HandleValue doctype_value) {
  // The name and the doctype are both checked before the document is made, so a refused argument
  // leaves nothing behind and moves no node.
  std::optional<dom::QualifiedName> name;
  if (!qualified_name.empty()) {
    base::expected<dom::QualifiedName, dom::NameError> valid =
        dom::ValidateAndExtract(ns, qualified_name, dom::NameKind::kElement);
    if (!valid.has_value()) {
      return ThrowNameError(cx, valid.error(), "createDocument' on 'DOMImplementation",
                            qualified_name);
    }
    name = std::move(valid.value());
  }
  // DocumentType? doctype = null.
  dom::Node* doctype = nullptr;
  // Null and undefined both mean that there is no doctype. Anything else must unwrap to a doctype
  // node; another kind of node or a plain object is a TypeError.
  if (!doctype_value.isNullOrUndefined()) {
    doctype = doctype_value.isObject() ? DomWorld::UnwrapNode(&doctype_value.toObject()) : nullptr;
    if (!doctype || doctype->type() != dom::Node::Type::kDocumentType) {
      return script::idl::ThrowTypeError(
          cx, "Failed to execute 'createDocument' on 'DOMImplementation': parameter 3 is not of "
              "type 'DocumentType'.");
    }
  }
  scoped_refptr<dom::Document> created = dom::ParseHtmlDocument("", "about:blank");
  // The empty parse leaves an html skeleton. Taking the first child until there is none clears it,
  // whatever number of nodes the parser made.
  while (dom::Node* child = created->FirstChild()) {
    created->RemoveChild(child);
  }
  created->set_is_xml(true);
  // An XML document is never in quirks mode (the empty parse above was).
  created->set_quirks_mode(false);
  // The namespace alone decides the type, even when no root element is asked for. A missing
  // namespace compares unequal to both constants and falls to "application/xml".
  created->set_content_type(ns == kHtmlNamespace  ? "application/xhtml+xml"
                            : ns == kSvgNamespace ? "image/svg+xml"
                                                  : "application/xml");
  // The doctype goes in before the root element, as document order needs. The node passed in is
  // itself appended, not a copy of it.
  if (doctype) {
    created->AppendChild(doctype);
  }
  if (name) {
    created->AppendChild(created->CreateElementNs(*name));
  }
  return ReturnNode(cx, args, created.get());
}

// `new Document()`: an empty document of its own (no children, no window,
// no loads), as createDocument() with no name makes.
bool ConstructDocument(JSContext* cx, JS::CallArgs& args) {
  scoped_refptr<dom::Document> created = dom::ParseHtmlDocument("", "about:blank");
  // Empties the parser's skeleton in the same way as CreateDocument does, so that the new document
  // has no children at all.
  while (dom::Node* child = created->FirstChild()) {
    created->RemoveChild(child);
  }
  created->set_quirks_mode(false);
  return ReturnNode(cx, args, created.get());
}

// template.content: the template's contents fragment.
dom::Node* TemplateContentGetter(dom::Element* element) {
  return element->TemplateContent();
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
    // With neither a title nor a head there is no place to put one, so the assignment is dropped
    // without an error.
    if (!head) {
      return true;
    }
    scoped_refptr<dom::Element> made = document->CreateElement("title");
    // The head holds the element from here on, so the plain pointer kept in `title` stays good
    // after `made` goes out of scope at the end of the block.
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
std::string FormControlValue(const dom::Element& element) {
  return element.HasTag("select") ? dom::SelectValue(element) : dom::ControlValue(element);
}

// How an input's value reads and writes, by its type (dom::InputValueMode).
using InputValueMode = dom::ValueMode;
InputValueMode ValueModeOf(const dom::Element& input) {
  return dom::InputValueMode(input);
}

std::string GetControlValue(dom::Element* element) {
  // An option answers by its own rules before the input's modes come into play. An element that is
  // neither an option nor one of the three text control kinds reads as the empty string.
  if (element->HasTag("option")) {
    return dom::OptionValue(*element);
  }
  if (element->HasTag("input")) {
    const InputValueMode mode = ValueModeOf(*element);
    // A file input shows its first chosen file's name behind the fixed "C:\fakepath\" that HTML
    // prescribes, and no real path. With nothing chosen the value is empty.
    if (mode == InputValueMode::kFilename) {
      const dom::FileSelection* selection = dom::FileSelection::Of(*element);
      const std::optional<std::string> first =
          selection ? selection->FirstName() : std::nullopt;
      return first ? "C:\\fakepath\\" + *first : std::string();
    }
    // Types whose value is simply the attribute read it directly. They part only when it is
    // absent: kDefaultOn gives "on", as for a check box without a value, and the other modes give
    // "".
    if (mode != InputValueMode::kValue) {
      const std::string* value = element->GetAttribute("value");
      return value ? *value : mode == InputValueMode::kDefaultOn ? "on" : "";
    }
  }
  return IsTextControl(*element) ? FormControlValue(*element) : std::string();
}

bool SetControlValue(JSContext* cx, JS::CallArgs&, dom::Element* element,
                     const std::string& value) {
  if (element->HasTag("input") && ValueModeOf(*element) == InputValueMode::kFilename) {
    // Only emptied: a page cannot name a file of the user's.
    if (!value.empty()) {
      return idl::ThrowDomException(
          cx, idl::DomExceptionName::kInvalidStateError,
          "Failed to set the 'value' property on 'HTMLInputElement': This input element "
          "accepts a filename, which may only be programmatically set to the empty string.");
    }
    if (dom::FileSelection* selection = dom::FileSelection::Of(*element)) {
      selection->Clear();
    }
    return true;
  }
  // For these the value property is the attribute, so writing it changes the markup. The last
  // branch below keeps the value apart from the attribute as the dirty value, and the "value"
  // attribute then goes on holding the default.
  if (element->HasTag("option") ||
      (element->HasTag("input") && ValueModeOf(*element) != InputValueMode::kValue)) {
    element->SetAttribute("value", value);
  } else if (element->HasTag("select")) {
    dom::SetSelectValue(*element, value);
  } else {
    // A new value puts the cursor at its end.
    const bool changed = !IsTextControl(*element) || FormControlValue(*element) != value;
    // `changed` had to be worked out before this line, since FormControlValue would now read the
    // new value and find no difference. Writing the value a control already has therefore leaves
    // the cursor where it is.
    element->set_dirty_value(value);
    if (changed) {
      dom::CollapseSelectionToEnd(*element, base::UTF8ToUTF16(value));
    }
  }
  return true;
}

bool GetChecked(dom::Element* element) {
  return dom::Checkedness(*element);
}

bool SetChecked(JSContext*, JS::CallArgs&, dom::Element* element, bool checked) {
  dom::SetCheckedness(*element, checked);
  return true;
}

// --- HTMLElement's and SVGElement's own ----------------------------------------

// A hyperlink counts as focusable of its kind with or without an href, as
// browsers have it.
int32_t TabIndexOf(dom::Element* element) {
  // A "tabindex" that parses wins for an element of any kind, negative numbers included. One that
  // does not parse counts as absent and leads to the defaults below.
  if (std::optional<int32_t> index = ParseHtmlInteger(ReflectedAttribute(element, "tabindex"))) {
    return *index;
  }
  if (!element->IsHtml()) {
    return element->HasTag("a") && element->HasAttribute("href") ? 0 : -1;
  }
  for (const char* tag : {"a", "area", "button", "input", "select", "textarea", "iframe", "object",
                          "embed"}) {
    if (element->HasTag(tag)) {
      return 0;
    }
  }
  // A summary takes focus only as its details' summary.
  return element->HasTag("summary") && dom::IsDetailsSummary(*element) ? 0 : -1;
}

bool SetTabIndexOf(JSContext*, JS::CallArgs&, dom::Element* element, int32_t value) {
  element->SetAttribute("tabindex", std::to_string(value));
  return true;
}

std::string InnerTextOf(dom::Element* element) {
  return dom::RenderedText(*element);
}

bool SetInnerTextOf(JSContext*, JS::CallArgs&, dom::Element* element, const std::string& text) {
  dom::SetRenderedText(*element, text);
  return true;
}

bool SetOuterTextOf(JSContext* cx, JS::CallArgs&, dom::Element* element, const std::string& text) {
  if (!dom::ReplaceWithRenderedText(*element, text)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNoModificationAllowedError,
        "Failed to set the 'outerText' property on 'HTMLElement': The element has no parent.");
  }
  return true;
}

bool DraggableOf(dom::Element* element) {
  // "true" and "false" decide; any other value, such as "auto" or an empty one, falls through to
  // the default, where images and links with an href can be dragged.
  if (const std::string* value = element->GetAttribute("draggable")) {
    if (base::EqualsCaseInsensitiveASCII(*value, "true")) {
      return true;
    }
    if (base::EqualsCaseInsensitiveASCII(*value, "false")) {
      return false;
    }
  }
  return element->HasTag("img") || (element->HasTag("a") && element->HasAttribute("href"));
}

bool SetDraggableOf(JSContext*, JS::CallArgs&, dom::Element* element, bool value) {
  element->SetAttribute("draggable", value ? "true" : "false");
  return true;
}

// A script's `async`: its "async" attribute, or, for one a script made,
// that it runs as soon as it loads until `async` is set.
bool ScriptAsyncOf(dom::Element* script) {
  return script->script_force_async() || script->HasAttribute("async");
}

bool SetScriptAsyncOf(JSContext*, JS::CallArgs&, dom::Element* script, bool value) {
  // Any assignment ends the state in which a script-made script counts as async, even `async =
  // true`. After that the attribute alone answers, so removing it later makes `async` read false.
  script->set_script_force_async(false);
  if (value) {
    script->SetAttribute("async", "");
  } else {
    script->RemoveAttributeByQualifiedName("async");
  }
  return true;
}

// translate: the nearest "translate" attribute saying yes (or "") or no,
// on the element or an ancestor; yes when none does.
bool TranslateOf(dom::Element* element) {
  for (const dom::Element* up = element; up; up = up->ParentElement()) {
    // A value that is neither yes, no nor empty does not stop the climb: the ancestors are asked
    // as if the attribute were not there. For a child with translate="maybe" inside a parent with
    // "no" the answer is false.
    if (const std::string* value = up->GetAttribute("translate")) {
      if (value->empty() || base::EqualsCaseInsensitiveASCII(*value, "yes")) {
        return true;
      }
      if (base::EqualsCaseInsensitiveASCII(*value, "no")) {
        return false;
      }
    }
  }
  return true;
}

bool SetTranslateOf(JSContext*, JS::CallArgs&, dom::Element* element, bool value) {
  element->SetAttribute("translate", value ? "yes" : "no");
  return true;
}

dom::Element* OwnerSvgElement(dom::Element* element) {
  // Starts at the parent, so an svg element nested in another reports the outer one and the
  // outermost reports null. The namespace test passes over an HTML element that happens to be
  // named "svg".
  for (dom::Element* up = element->ParentElement(); up; up = up->ParentElement()) {
    if (up->element_namespace() == dom::Element::Namespace::kSvg && up->HasTag("svg")) {
      return up;
    }
  }
  return nullptr;
}

bool SvgSuspendRedraw(JSContext*, JS::CallArgs& args, dom::Element*, uint32_t) {
  // The handle is always 1 and nothing is suspended; SvgUnsuspendRedraw accepts any handle and
  // ignores it.
  args.rval().setInt32(1);
  return true;
}
bool SvgUnsuspendRedraw(JSContext*, JS::CallArgs&, dom::Element*, uint32_t) {
  return true;
}
bool SvgRedrawNoOp(JSContext*, JS::CallArgs&, dom::Element*) {
  return true;
}

bool NoSvgDocument(JSContext*, JS::CallArgs& args, dom::Element*) {
  args.rval().setNull();
  return true;
}

dom::Node* NoNestedDocument(dom::Element*) {
  return nullptr;
}

// --- Attributes by namespace -----------------------------------------------------

std::optional<std::string> ElementPrefix(dom::Element* element) {
  return element->prefix();
}

bool GetAttributeNs(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                    const std::optional<std::string>& ns, const std::string& local) {
  const std::optional<size_t> index = element->FindAttributeNs(ns, local);
  if (!index) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, element->attributes()[*index].second);
}

bool HasAttributeNs(JSContext*, JS::CallArgs& args, dom::Element* element,
                    const std::optional<std::string>& ns, const std::string& local) {
  args.rval().setBoolean(element->FindAttributeNs(ns, local).has_value());
  return true;
}

bool RemoveAttributeNs(JSContext*, JS::CallArgs&, dom::Element* element,
                       const std::optional<std::string>& ns, const std::string& local) {
  element->RemoveAttributeNs(ns, local);
  return true;
}

// setAttributeNS: the qualified name checked against the namespace as the
// DOM's "validate and extract" does.
bool SetAttributeNs(JSContext* cx, JS::CallArgs&, dom::Element* element,
                    const std::optional<std::string>& given_ns, const std::string& qualified,
                    const std::string& value) {
  // An empty namespace is the same as none, and is normalized here before the name is checked
  // against it. Otherwise a prefix-free name with "" could end up in a namespace called "".
  const std::optional<std::string> ns =
      given_ns && !given_ns->empty() ? given_ns : std::optional<std::string>();
  base::expected<dom::QualifiedName, dom::NameError> valid =
      dom::ValidateAndExtract(ns, qualified, dom::NameKind::kAttribute);
  if (!valid.has_value()) {
    return ThrowNameError(cx, valid.error(), "setAttributeNS' on 'Element", qualified);
  }
  element->SetAttributeNs(valid.value(), value);
  return true;
}

bool GetElementsByTagNameNs(JSContext* cx, JS::CallArgs& args, dom::Node* root,
                            const std::optional<std::string>& ns, const std::string& local) {
  // The namespace's length keeps the question unambiguous.
  std::string question =
      ns ? "ns " + std::to_string(ns->size()) + " " + *ns + local : "no ns " + local;
  // Namespace "ab" with "c" asks "ns 2 abc", and "a" with "bc" asks "ns 1 abc": without the length
  // both would be "ns abc" and share one cached list.
  return ReturnDescendantCollection(cx, args, root, std::move(question), [ns, local](dom::Element& element) {
    // "*" takes any namespace. Null and the empty string both ask for elements in no namespace,
    // and any other value has to be equal. The local name has its own "*" and is compared with its
    // case kept.
    const bool namespace_matches =
        ns == "*" || (ns && !ns->empty() ? element.namespace_uri() == *ns
                                         : !element.namespace_uri().has_value());
    return namespace_matches && (local == "*" || element.tag_name() == local);
  });
}

// --- Document's own ------------------------------------------------------------------

std::string DocumentCharacterSet(dom::Document* document) {
  return document->character_set();
}

std::string DocumentCompatMode(dom::Document* document) {
  return document->quirks_mode() ? "BackCompat" : "CSS1Compat";
}

// document.dir: the root html element's "dir", as a keyword.
std::string DocumentDir(dom::Document* document) {
  dom::Element* root = document->DocumentElement();
  if (!root || !root->IsHtml() || !root->HasTag("html")) {
    return std::string();
  }
  // The empty string stands both for an absent attribute and for a value that is no keyword, so a
  // page does not see a misspelt value.
  static constexpr const char* kKeywords[] = {"ltr", "rtl", "auto", nullptr};
  return ReflectedKeyword(root, "dir", kKeywords, "", "");
}

bool SetDocumentDir(JSContext*, JS::CallArgs&, dom::Document* document, const std::string& dir) {
  dom::Element* root = document->DocumentElement();
  if (root && root->IsHtml() && root->HasTag("html")) {
    root->SetAttribute("dir", dir);
  }
  return true;
}

std::vector<dom::Element*> NoElements(dom::Document*) {
  return {};
}

// The document's collections: its HTML elements that `keep` picks, in
// tree order.
template <typename Predicate>
std::vector<dom::Element*> HtmlElementsOf(dom::Document* document, Predicate keep) {
  // Gathers the elements at the time of the call, as plain pointers. The document's collections
  // below differ in their predicate alone, and elements of other namespaces are left out even when
  // their names match.
  std::vector<dom::Element*> found;
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
    dom::Element* element = node->AsElement();
    if (element && element->IsHtml() && keep(*element)) {
      found.push_back(element);
    }
  }
  return found;
}
std::vector<dom::Element*> DocumentForms(dom::Document* document) {
  return HtmlElementsOf(document, [](const dom::Element& e) { return e.HasTag("form"); });
}
std::vector<dom::Element*> DocumentImages(dom::Document* document) {
  return HtmlElementsOf(document, [](const dom::Element& e) { return e.HasTag("img"); });
}
std::vector<dom::Element*> DocumentScripts(dom::Document* document) {
  return HtmlElementsOf(document, [](const dom::Element& e) { return e.HasTag("script"); });
}
std::vector<dom::Element*> DocumentEmbeds(dom::Document* document) {
  return HtmlElementsOf(document, [](const dom::Element& e) { return e.HasTag("embed"); });
}
std::vector<dom::Element*> DocumentAnchors(dom::Document* document) {
  return HtmlElementsOf(document,
                        [](const dom::Element& e) { return e.HasTag("a") && e.HasAttribute("name"); });
}
// a and area elements with an href.
std::vector<dom::Element*> DocumentLinks(dom::Document* document) {
  return HtmlElementsOf(document, [](const dom::Element& e) {
    return (e.HasTag("a") || e.HasTag("area")) && e.HasAttribute("href");
  });
}

// getElementsByName(): the HTML elements of that name, live; the same
// list again for the same name while a script holds it.
bool GetElementsByName(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                       const std::string& name) {
  return ReturnCachedLiveNodeList(
      cx, args, World(cx), document, "name " + name, NodeListInterface::kNodeList,
      [name](dom::Node& root, std::vector<dom::Node*>& out) {
        // The walk begins below the root, and the name is compared with its case kept. The
        // predicate captures a copy of `name`, since the list may be read long after this call has
        // returned.
        for (dom::Node* node = root.FirstChild(); node; node = node->NextInTree(&root)) {
          dom::Element* element = node->AsElement();
          const std::string* value = element && element->IsHtml() ? element->GetAttribute("name")
                                                                   : nullptr;
          if (value && *value == name) {
            out.push_back(element);
          }
        }
      });
}

bool DocumentNoOp(JSContext*, JS::CallArgs&, dom::Document*) {
  return true;
}

// --- Form controls ----------------------------------------------------------
// Select and option, labels, text selections, numbers and dates, and
// constraint validation (the rules are dom/form_controls.h's).

std::u16string ValueUtf16(const dom::Element& element) {
  return base::UTF8ToUTF16(FormControlValue(element));
}

bool ThrowInvalidState(JSContext* cx, const std::string& message) {
  return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kInvalidStateError,
                                        message);
}

bool ImageComplete(dom::Element* image) {
  // An image with nothing to load counts as complete: no srcset, and no src or an empty one.
  // Otherwise a request has to exist and have left the kUnavailable state; an image whose request
  // has not begun reads false.
  const std::string* src = image->GetAttribute("src");
  if (!image->HasAttribute("srcset") && (!src || src->empty())) {
    return true;
  }
  const dom::Element::ImageRequest* request = image->image_request();
  return request && request->state != dom::Element::ImageRequest::State::kUnavailable;
}

std::string ImageCurrentSrc(dom::Element* image) {
  const dom::Element::ImageRequest* request = image->image_request();
  return request ? request->url : std::string();
}

uint32_t ImageNaturalWidth(dom::Element* image) {
  const dom::Element::ImageRequest* request = image->image_request();
  return request ? request->natural_width : 0;
}

uint32_t ImageNaturalHeight(dom::Element* image) {
  const dom::Element::ImageRequest* request = image->image_request();
  return request ? request->natural_height : 0;
}

// An <img>'s width or height: its attribute's number, else the image's
// own size once it is available (libraries wait for a loaded image's
// width before they draw it).
uint32_t ImageDimension(dom::Element* image, const char* name, bool width) {
  // An attribute that is present settles the answer even when it holds no number: width="auto"
  // reads as 0 and not as the image's own width. The natural size serves only when the attribute
  // is absent and the image is available.
  if (image->HasAttribute(name)) {
    return static_cast<uint32_t>(ReflectedUnsignedLong(image, name, 0, false));
  }
  const dom::Element::ImageRequest* request = image->image_request();
  if (!request || request->state != dom::Element::ImageRequest::State::kAvailable) {
    return 0;
  }
  return width ? request->natural_width : request->natural_height;
}
uint32_t ImageWidth(dom::Element* image) {
  return ImageDimension(image, "width", true);
}
uint32_t ImageHeight(dom::Element* image) {
  return ImageDimension(image, "height", false);
}
bool SetImageDimension(dom::Element* image, const char* name, uint32_t value) {
  // A number beyond the range of a signed long is written as 0: 3000000000 becomes "0".
  image->SetAttribute(name, std::to_string(value <= 2147483647u ? value : 0));
  return true;
}
bool SetImageWidth(JSContext*, JS::CallArgs&, dom::Element* image, uint32_t value) {
  return SetImageDimension(image, "width", value);
}
bool SetImageHeight(JSContext*, JS::CallArgs&, dom::Element* image, uint32_t value) {
  return SetImageDimension(image, "height", value);
}

uint32_t NoVideoSize(dom::Element*) {
  return 0;
}

// An unsigned long reflected clamped to [min, max] (colSpan, rowSpan,
// span): the default when it does not parse.
double ClampedUnsigned(dom::Element* element, const char* name, uint32_t fallback, uint32_t min,
                       uint32_t max) {
  const std::optional<int32_t> value = ParseHtmlInteger(ReflectedAttribute(element, name));
  // For a colspan, with limits 1 to 1000 and a default of 1, "0" gives 1, "5000" gives 1000, and
  // "-3" and "abc" give the default. A rowspan has 0 as its lower limit, so there "0" stays 0.
  if (!value || *value < 0) {
    return fallback;
  }
  return std::clamp<uint32_t>(static_cast<uint32_t>(*value), min, max);
}

bool SetUnsignedAttribute(dom::Element* element, const char* name, uint32_t value,
                          uint32_t fallback) {
  // The write does not clamp to the limits the getter applies: colSpan = 5000 stores "5000" and
  // reads back as 1000. Only a number too large for a signed long is replaced, by the fallback.
  element->SetAttribute(name, std::to_string(value <= 2147483647u ? value : fallback));
  return true;
}

uint32_t TableColSpan(dom::Element* element) {
  return static_cast<uint32_t>(ClampedUnsigned(element, "span", 1, 1, 1000));
}
bool SetTableColSpan(JSContext*, JS::CallArgs&, dom::Element* element, uint32_t value) {
  return SetUnsignedAttribute(element, "span", value, 1);
}
uint32_t CellColSpan(dom::Element* element) {
  return static_cast<uint32_t>(ClampedUnsigned(element, "colspan", 1, 1, 1000));
}
bool SetCellColSpan(JSContext*, JS::CallArgs&, dom::Element* element, uint32_t value) {
  return SetUnsignedAttribute(element, "colspan", value, 1);
}
uint32_t CellRowSpan(dom::Element* element) {
  return static_cast<uint32_t>(ClampedUnsigned(element, "rowspan", 1, 0, 65534));
}
bool SetCellRowSpan(JSContext*, JS::CallArgs&, dom::Element* element, uint32_t value) {
  return SetUnsignedAttribute(element, "rowspan", value, 1);
}

// --- constraint validation ---

bool WillValidateOf(dom::Element* element) {
  return dom::WillValidate(*element);
}

// Whether the control's value matches its "pattern" attribute as a whole
// (a pattern that does not compile constrains nothing).
bool PatternMatches(JSContext* cx, const dom::Element& element, const std::string& value,
                    bool* matches) {
  *matches = true;
  // The return value says whether the engine worked and `matches` whether the value fits. An
  // absent pattern and an empty value count as a match, leaving emptiness to other constraints.
  const std::string* pattern = element.GetAttribute("pattern");
  if (!pattern || value.empty()) {
    return true;
  }
  // The group makes the anchors hold for the whole pattern. "a|b" becomes "^(?:a|b)$" and accepts
  // just "a" or "b"; as "^a|b$" it would also accept "ax".
  const std::u16string source = u"^(?:" + base::UTF8ToUTF16(*pattern) + u")$";
  JS::RootedObject regexp(cx, JS::NewUCRegExpObject(cx, source.data(), source.size(),
                                                    JS::RegExpFlag::Unicode));
  if (!regexp) {
    // The syntax error of a pattern that does not compile must not stay pending, since this
    // function goes on to report success.
    if (JS_IsExceptionPending(cx)) {
      JS::RootedValue error(cx);
      JS_GetPendingException(cx, &error);
      JS_ClearPendingException(cx);
    }
    return true;
  }
  const std::u16string text = base::UTF8ToUTF16(value);
  size_t index = 0;
  JS::RootedValue result(cx);
  // Runs the match as a test, with a boolean result, and leaves the page's RegExp statics such as
  // RegExp.$1 alone, so reading an input's validity does not disturb them.
  if (!JS::ExecuteRegExpNoStatics(cx, regexp, text.data(), text.size(), &index, true, &result)) {
    return false;
  }
  *matches = result.isTrue();
  return true;
}

// The control's flags now; false when the engine failed (the pattern's
// match ran out of budget).
bool FlagsOf(JSContext* cx, const dom::Element& element, dom::ValidityFlags* flags) {
  // Inputs and text areas are the kinds whose value takes part; for others it is empty. The
  // pattern is matched for inputs alone, and `matches` stays true for the rest. ValidityOf puts
  // the results together with the element's own state.
  const std::string value = element.HasTag("input") || element.HasTag("textarea")
                                ? FormControlValue(element)
                                : std::string();
  bool matches = true;
  if (element.HasTag("input") && !PatternMatches(cx, element, value, &matches)) {
    return false;
  }
  *flags = dom::ValidityOf(element, value, matches, GURL(value).is_valid());
  return true;
}

// The document's validity source (see Document::validity_source): only
// inside a script run, whose budget bounds the pattern's match; none when
// the engine failed.
std::optional<dom::ValidityFlags> ValidityForSelectors(base::WeakPtr<DomWorld> world,
                                                       const dom::Element& element) {
  // The document holds this callback and can outlive the world, hence the weak pointer, which is
  // tested before anything is reached through it.
  if (!world || !world->context()->isolate()->in_script()) {
    return std::nullopt;
  }
  JSContext* cx = world->context()->cx();
  ContextScope scope(world->context());
  dom::ValidityFlags flags;
  if (!FlagsOf(cx, element, &flags)) {
    // The failure is told by the empty result instead of an exception: a pending one would surface
    // in whatever script happened to be running the selector.
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  return flags;
}

void FinalizeValidity(JS::GCContext*, JSObject* object) {
  ReleaseSlot<dom::Node>(object);
}
constexpr JSClassOps kValidityOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, FinalizeValidity};
// Slot 0: the control (a reference).
constexpr JSClass kValidityClass = {
    "ValidityState", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kValidityOps};
constexpr char kValidityKey = 0;

// The slot is read as the dom::Node* it was stored as and then narrowed with AsElement(). A wrong
// receiver has its TypeError pending when null comes back.
dom::Element* ThisValidityState(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node = ThisPart<dom::Node>(cx, args, &kValidityClass);
  return node ? node->AsElement() : nullptr;
}

bool GetValidity(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  DomWorld* world = World(cx);
  // The ValidityState object is kept with the element's wrapper, so `input.validity` is the same
  // object at each read. It holds no flags, just the element: the flag getters work them out when
  // they are read.
  JS::RootedObject validity(cx, world->AttachedObject(element, &kValidityKey));
  if (!validity) {
    JS::RootedObject proto(cx, world->InterfacePrototype("ValidityState"));
    validity = JS_NewObjectWithGivenProto(cx, &kValidityClass, proto);
    if (!validity) {
      return false;
    }
    element->AddRef();
    JS::SetReservedSlot(validity, 0, JS::PrivateValue(static_cast<dom::Node*>(element)));
    if (!world->AttachObject(element, &kValidityKey, validity)) {
      return false;
    }
  }
  args.rval().setObject(*validity);
  return true;
}

}  // namespace

// Lets code outside this file reach the file-local getter. The unnamed namespace is closed around
// it and opened again below, so that the function has external linkage.
bool ReturnValidityState(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return GetValidity(cx, args, element);
}

namespace {

// One instantiation per flag, with the member pointer choosing which one to return. The whole set
// is computed again at each read, so a flag follows the control's value without any notice of
// changes.
template <bool dom::ValidityFlags::*kFlag>
bool ValidityFlag(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  dom::ValidityFlags flags;
  if (!FlagsOf(cx, *element, &flags)) {
    return false;
  }
  args.rval().setBoolean(flags.*kFlag);
  return true;
}

bool ValidityValid(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  dom::ValidityFlags flags;
  if (!FlagsOf(cx, *element, &flags)) {
    return false;
  }
  args.rval().setBoolean(flags.Valid());
  return true;
}

bool ValidationMessageOf(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  dom::ValidityFlags flags;
  // The flags are needed before the text can be chosen. A control that is barred from validation
  // gets an empty message even if some flag of it is set.
  if (!FlagsOf(cx, *element, &flags)) {
    return false;
  }
  return ReturnString(cx, args,
                      dom::WillValidate(*element) ? dom::ValidationMessage(*element, flags) : "");
}

// Checks one control: an invalid one gets a cancelable invalid event.
bool CheckOne(JSContext* cx, dom::Element* element, bool* valid) {
  *valid = true;
  // A control that takes no part in validation counts as valid and gets no event.
  if (!dom::WillValidate(*element)) {
    return true;
  }
  dom::ValidityFlags flags;
  if (!FlagsOf(cx, *element, &flags)) {
    return false;
  }
  if (flags.Valid()) {
    return true;
  }
  *valid = false;
  JS::RootedObject event(cx, NewTrustedEvent(cx, "invalid", /*bubbles=*/false,
                                             /*cancelable=*/true));
  if (!event) {
    return false;
  }
  // A listener of the invalid event may remove the element, so a reference is held over the
  // dispatch. Canceling the event does not make the control valid: `valid` is already false. The
  // result is false only when the dispatch was stopped with an exception pending.
  scoped_refptr<dom::Element> keep(element);
  return DispatchEventAt(World(cx), element, event) != DispatchOutcome::kStopped ||
         !JS_IsExceptionPending(cx);
}

bool CheckValidityOf(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  bool valid = true;
  if (!CheckOne(cx, element, &valid)) {
    return false;
  }
  args.rval().setBoolean(valid);
  return true;
}

bool SetCustomValidityOf(JSContext*, JS::CallArgs&, dom::Element* element,
                         const std::string& message) {
  element->set_custom_validity(message);
  return true;
}

bool FormCheckValidity(JSContext* cx, JS::CallArgs& args, dom::Element* form) {
  bool all = true;
  std::vector<scoped_refptr<dom::Element>> controls;
  for (dom::Element* control : dom::FormControls(*form)) {
    // References are needed because the invalid event lets page script run between two checks, and
    // that script may take a control out of the form or the document.
    controls.push_back(control);
  }
  for (const scoped_refptr<dom::Element>& control : controls) {
    bool valid = true;
    if (!CheckOne(cx, control.get(), &valid)) {
      return false;
    }
    // The loop does not end at the first invalid control, so the later ones are checked too and
    // get their own invalid events. Only a failure of the engine cuts it short.
    all = all && valid;
  }
  args.rval().setBoolean(all);
  return true;
}

// form.reset(): a cancelable reset event, then each control as its
// markup says.
bool FormReset(JSContext* cx, JS::CallArgs&, dom::Element* form) {
  JS::RootedObject event(cx, NewTrustedEvent(cx, "reset", /*bubbles=*/true, /*cancelable=*/true));
  if (!event) {
    return false;
  }
  scoped_refptr<dom::Element> keep(form);
  const DispatchOutcome outcome = DispatchEventAt(World(cx), form, event);
  // A canceled event leaves the controls as they are, which is a normal outcome and returns true.
  // Only a dispatch that was stopped with an exception pending makes this false.
  if (outcome != DispatchOutcome::kNotCanceled) {
    return outcome != DispatchOutcome::kStopped || !JS_IsExceptionPending(cx);
  }
  std::vector<scoped_refptr<dom::Element>> custom;
  for (dom::Element* control : dom::FormControls(*form)) {
    if (control->IsFormAssociatedCustom()) {
      // Put aside and called after the loop: their callbacks are page script, which could change
      // the form while the built-in controls are still being reset.
      custom.push_back(control);
    } else if (control->HasTag("select")) {
      dom::ResetSelect(*control);
    } else if (control->HasTag("output")) {
      if (control->dirty_value()) {
        // While an output has a dirty value, that value is its default text (SetOutputValue). It
        // is copied before ClearDirtiness drops it, and then put back as the content.
        const std::string value = *control->dirty_value();
        control->ClearDirtiness();
        control->SetTextContent(value);
      }
    } else {
      control->ClearDirtiness();
      control->set_indeterminate(false);
      control->set_text_selection(dom::Element::TextSelection());
    }
  }
  // A form-associated custom element resets itself.
  for (const scoped_refptr<dom::Element>& control : custom) {
    if (!World(cx)->RunCustomElementReaction(control.get(), "formResetCallback")) {
      return false;
    }
  }
  return true;
}

// An element's live list of `kElementsOf(element)`, the same each time.
template <std::vector<dom::Element*> (*kElementsOf)(const dom::Element&)>
bool ReturnElementsList(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        NodeListInterface interface, Liveness liveness = Liveness::kTreeChanges) {
  // A static of a function template exists once per instantiation, so each `kElementsOf` has a key
  // of its own. That keeps a select's options and its selected options apart on the same element.
  static constexpr char kKey = 0;
  return ReturnSameLiveNodeList(cx, args, World(cx), element, &kKey, interface,
                                [](dom::Node& root, std::vector<dom::Node*>& out) {
                                  for (dom::Element* found : kElementsOf(*root.AsElement())) {
                                    out.push_back(found);
                                  }
                                },
                                liveness);
}

// --- labels ---

bool GetLabels(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  // An element that cannot be labeled answers null, while one that can be but has no label gets an
  // empty list.
  if (!dom::IsLabelable(*element)) {
    args.rval().setNull();
    return true;
  }
  return ReturnElementsList<&dom::LabelsOf>(cx, args, element, NodeListInterface::kNodeList);
}

}  // namespace

// The door for callers outside this file to the file-local GetLabels, in the same way as
// ReturnValidityState.
bool ReturnLabelsOf(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return GetLabels(cx, args, element);
}

namespace {

dom::Element* LabelControl(dom::Element* label) {
  return dom::LabeledControl(*label);
}

dom::Element* LabelForm(dom::Element* label) {
  dom::Element* control = dom::LabeledControl(*label);
  return control ? dom::FormOwner(*control) : nullptr;
}

// --- select and option ---

std::string SelectType(dom::Element* select) {
  return select->HasAttribute("multiple") ? "select-multiple" : "select-one";
}

bool SelectOptionsGetter(JSContext* cx, JS::CallArgs& args, dom::Element* select) {
  return ReturnElementsList<&dom::SelectOptions>(cx, args, select,
                                                 NodeListInterface::kHTMLOptionsCollection);
}

uint32_t SelectOptionCount(dom::Element* select) {
  return static_cast<uint32_t>(dom::SelectOptions(*select).size());
}

// select.length = n: options added at the end, or the last ones removed.
// A length past kMaxSelectOptions is ignored.
bool SetSelectOptionCount(JSContext*, JS::CallArgs&, dom::Element* select, uint32_t length) {
  if (length > kMaxSelectOptions) {
    return true;
  }
  // With three options, a length of 5 appends two empty ones to the select itself, and a length of
  // 1 removes the last two. Removal takes an option out of its own parent, so one inside an
  // optgroup goes from there.
  std::vector<dom::Element*> options = dom::SelectOptions(*select);
  for (size_t count = options.size(); count < length; ++count) {
    select->AppendChild(select->document()->CreateElement("option"));
  }
  while (options.size() > length) {
    options.back()->Remove();
    options.pop_back();
  }
  return true;
}

// Live over what is selected, which no tree change tells of: read anew
// at each use.
bool GetSelectedOptions(JSContext* cx, JS::CallArgs& args, dom::Element* select) {
  return ReturnElementsList<&dom::SelectedOptions>(cx, args, select,
                                                   NodeListInterface::kHTMLCollection,
                                                   Liveness::kEveryRead);
}

int32_t SelectSelectedIndex(dom::Element* select) {
  return dom::SelectedIndex(*select);
}

bool SetSelectSelectedIndex(JSContext*, JS::CallArgs&, dom::Element* select, int32_t index) {
  dom::SetSelectedIndex(*select, index);
  return true;
}

bool SelectItem(JSContext* cx, JS::CallArgs& args, dom::Element* select, uint32_t index) {
  const std::vector<dom::Element*> options = dom::SelectOptions(*select);
  // An index past the end gives null and no exception.
  return ReturnNode(cx, args, index < options.size() ? options[index] : nullptr);
}

bool SelectNamedItem(JSContext* cx, JS::CallArgs& args, dom::Element* select,
                     const std::string& name) {
  for (dom::Element* option : dom::SelectOptions(*select)) {
    const std::string* named = option->GetAttribute("name");
    // An empty name matches nothing, which also keeps options without an id from being found by
    // "". Otherwise the first option in order that has the name as its id or its name attribute is
    // taken.
    if (!name.empty() && (option->id() == name || (named && *named == name))) {
      return ReturnNode(cx, args, option);
    }
  }
  args.rval().setNull();
  return true;
}

bool SelectAdd(JSContext* cx, JS::CallArgs&, dom::Element* select, dom::Element* element,
               JS::HandleValue before) {
  const char* prefix = "Failed to execute 'add' on 'HTMLSelectElement': ";
  if (!element->IsHtml() || (!element->HasTag("option") && !element->HasTag("optgroup"))) {
    return script::idl::ThrowTypeError(
        cx, std::string(prefix) +
                "The provided value is not of type '(HTMLOptionElement or HTMLOptGroupElement)'.");
  }
  dom::Node* reference = nullptr;
  // The second argument is either an element to insert before or an index. An object has to unwrap
  // to an HTML element; null and undefined mean the end; the rest is converted to a number. An
  // index that is negative or past the last option also means the end.
  if (before.isObject()) {
    reference = DomWorld::UnwrapNode(&before.toObject());
    if (!reference || !reference->IsElement() || !reference->AsElement()->IsHtml()) {
      return script::idl::ThrowTypeError(
          cx, std::string(prefix) + "The provided value is not of type '(HTMLElement or long)'.");
    }
  } else if (!before.isNullOrUndefined()) {
    std::optional<int32_t> index = script::idl::ToInteger<int32_t>(
        cx, before, script::idl::IntegerConversion::kWrap, "parameter 2");
    if (!index) {
      return false;
    }
    const std::vector<dom::Element*> options = dom::SelectOptions(*select);
    reference = *index >= 0 && static_cast<size_t>(*index) < options.size()
                    ? options[*index]
                    : nullptr;
  }
  // Checked before the edit so that the exception names the cause: an element that contains the
  // select cannot move into it.
  if (element->Contains(select)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kHierarchyRequestError,
        std::string(prefix) + "The new child element contains the parent.");
  }
  if (reference && !select->Contains(reference)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNotFoundError,
        std::string(prefix) + "The node before which the new node is to be inserted is not a "
                              "child of this node.");
  }
  // Inserting an element before itself leaves the order as it was, so nothing is removed or
  // inserted.
  if (reference == element) {
    return true;
  }
  // The new element becomes a sibling of the reference, wherever that is: adding before an option
  // inside an optgroup puts it into the same group. Without a reference it goes to the end of the
  // select.
  dom::Node* parent = reference ? reference->parent() : select;
  if (!parent->InsertBefore(element, reference)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kHierarchyRequestError,
        std::string(prefix) + "The new child cannot go here.");
  }
  return true;
}

bool SelectRemove(JSContext*, JS::CallArgs& args, dom::Element* select,
                  std::optional<int32_t> index) {
  // With no argument `select.remove()` is the method that takes the select itself out of its
  // parent; with one it removes the option at that index. OptionsRemove hands its own args on, so
  // what is counted there is the arguments given to the collection's method.
  if (args.length() == 0) {
    select->Remove();
    return true;
  }
  const std::vector<dom::Element*> options = dom::SelectOptions(*select);
  const int32_t at = index.value_or(0);
  if (at >= 0 && static_cast<size_t>(at) < options.size()) {
    options[at]->Remove();
  }
  return true;
}

// A select's options collection: what it does, its select does.
uint32_t OptionsLength(NodeListState* options) {
  return SelectOptionCount(OptionsSelect(options));
}

bool OptionsSetLength(JSContext* cx, JS::CallArgs& args, NodeListState* options,
                      uint32_t length) {
  return SetSelectOptionCount(cx, args, OptionsSelect(options), length);
}

int32_t OptionsSelectedIndex(NodeListState* options) {
  return dom::SelectedIndex(*OptionsSelect(options));
}

bool OptionsSetSelectedIndex(JSContext*, JS::CallArgs&, NodeListState* options, int32_t index) {
  dom::SetSelectedIndex(*OptionsSelect(options), index);
  return true;
}

bool OptionsAdd(JSContext* cx, JS::CallArgs& args, NodeListState* options, dom::Element* element,
                JS::HandleValue before) {
  return SelectAdd(cx, args, OptionsSelect(options), element, before);
}

bool OptionsRemove(JSContext* cx, JS::CallArgs& args, NodeListState* options, int32_t index) {
  return SelectRemove(cx, args, OptionsSelect(options), index);
}

// new Option(text, value, defaultSelected, selected).
bool ConstructOption(JSContext* cx, JS::CallArgs& args, const std::string& text,
                     std::optional<std::string> value, bool default_selected, bool selected) {
  DomWorld* world = World(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  scoped_refptr<dom::Element> option = world->document()->CreateElement("option");
  if (!text.empty()) {
    option->SetTextContent(text);
  }
  if (value) {
    option->SetAttribute("value", *value);
  }
  if (default_selected) {
    option->SetAttribute("selected", "");
  }
  // Set even when `selected` is false, so the state is fixed by the fourth argument and not left
  // open, while the third argument only decides on the "selected" attribute.
  option->set_dirty_checkedness(selected);
  return ReturnNode(cx, args, option.get());
}

bool OptionSelectedOf(dom::Element* option) {
  return dom::OptionSelected(*option);
}

bool SetOptionSelectedOf(JSContext*, JS::CallArgs&, dom::Element* option, bool selected) {
  dom::SetOptionSelected(*option, selected);
  return true;
}

int32_t OptionIndexOf(dom::Element* option) {
  // An option outside a select reports 0, the same as a select's first option, so the index alone
  // does not tell whether there is a select.
  dom::Element* select = dom::OptionOwnerSelect(*option);
  if (!select) {
    return 0;
  }
  const std::vector<dom::Element*> options = dom::SelectOptions(*select);
  auto it = std::find(options.begin(), options.end(), option);
  return it == options.end() ? 0 : static_cast<int32_t>(it - options.begin());
}

std::string OptionLabelOf(dom::Element* option) {
  const std::string* label = option->GetAttribute("label");
  return label ? *label : dom::OptionText(*option);
}

bool SetOptionLabelOf(JSContext*, JS::CallArgs&, dom::Element* option, const std::string& label) {
  option->SetAttribute("label", label);
  return true;
}

std::string OptionTextOf(dom::Element* option) {
  return dom::OptionText(*option);
}

bool SetOptionTextOf(JSContext*, JS::CallArgs&, dom::Element* option, const std::string& text) {
  option->SetTextContent(text);
  return true;
}

dom::Element* OptionFormOf(dom::Element* option) {
  dom::Element* select = dom::OptionOwnerSelect(*option);
  return select ? dom::FormOwner(*select) : nullptr;
}

// --- input and textarea ---

bool GetIndeterminate(dom::Element* input) {
  return input->indeterminate();
}

bool SetIndeterminate(JSContext*, JS::CallArgs&, dom::Element* input, bool value) {
  input->set_indeterminate(value);
  return true;
}

// input.list: the datalist its "list" attribute names, in its tree.
dom::Element* InputList(dom::Element* input) {
  const std::string* id = input->GetAttribute("list");
  const std::string type = dom::InputType(*input);
  // Types without suggestions have no list even if the attribute names a datalist.
  if (!id || id->empty() || type == "hidden" || type == "checkbox" || type == "radio" ||
      type == "file" || type == "submit" || type == "image" || type == "reset" ||
      type == "button" || type == "password") {
    return nullptr;
  }
  // Climbs to the top of whatever tree the input is in, so an input in a detached subtree can find
  // a datalist there. The first element with the id decides: if it is no datalist the answer is
  // null, and a later datalist with the same id is not looked for.
  const dom::Node* root = input;
  while (root->parent()) {
    root = root->parent();
  }
  for (dom::Node* node = root->FirstChild(); node; node = node->NextInTree(root)) {
    dom::Element* element = node->AsElement();
    if (element && element->id() == *id) {
      return element->HasTag("datalist") ? element : nullptr;
    }
  }
  return nullptr;
}

std::string TextAreaDefaultValue(dom::Element* textarea) {
  return textarea->TextContent();
}

bool SetTextAreaDefaultValue(JSContext*, JS::CallArgs&, dom::Element* textarea,
                             const std::string& value) {
  textarea->SetTextContent(value);
  return true;
}

uint32_t TextAreaTextLength(dom::Element* textarea) {
  return static_cast<uint32_t>(ValueUtf16(*textarea).size());
}

std::string TextAreaType(dom::Element*) {
  return "textarea";
}

bool RefuseSelection(JSContext* cx, const char* member) {
  return ThrowInvalidState(cx, std::string("The input element's type does not support "
                                           "selection (") + member + ").");
}

bool SelectionPart(JSContext* cx, JS::CallArgs& args, dom::Element* control, int part) {
  // `part` is 0 for the start, 1 for the end and 2 for the direction. A control whose type has no
  // text selection reads as null, whereas the setters below throw on it.
  if (!dom::HasTextSelection(*control)) {
    args.rval().setNull();
    return true;
  }
  const dom::TextSelectionRange range = dom::TextSelectionOf(*control, ValueUtf16(*control));
  if (part == 2) {
    return ReturnString(cx, args, range.direction);
  }
  args.rval().setNumber(part == 0 ? range.start : range.end);
  return true;
}

// Sets the selection and queues its select event (which bubbles).
void SelectRange(JSContext* cx, dom::Element* control, uint32_t start, uint32_t end,
                 std::string direction) {
  // The end is limited by the text and then the start by the end, in that order. With a length of
  // 5, a range of 8 to 10 becomes 5 to 5, and 4 to 2 becomes 2 to 2. Positions are UTF-16 units,
  // as script counts them.
  const uint32_t length = static_cast<uint32_t>(ValueUtf16(*control).size());
  end = std::min(end, length);
  start = std::min(start, end);
  if (direction != "forward" && direction != "backward") {
    direction = "none";
  }
  dom::SetTextSelection(*control, start, end, std::move(direction));
  DomWorld* world = World(cx);
  if (world && world->task_runner()) {
    // The event goes through the task queue, so it arrives after the running script and not in the
    // middle of the setter. The task holds a reference to the control but just a weak pointer to
    // the world. A world without a task runner sets the selection and sends no event.
    world->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::WeakPtr<DomWorld> world, scoped_refptr<dom::Element> control) {
                         if (world) {
                           world->DispatchEvent(control.get(), "select");
                         }
                       },
                       world->GetWeakPtr(), scoped_refptr<dom::Element>(control)));
  }
}

bool SelectionStart(JSContext* cx, JS::CallArgs& args, dom::Element* control) {
  return SelectionPart(cx, args, control, 0);
}
bool SelectionEnd(JSContext* cx, JS::CallArgs& args, dom::Element* control) {
  return SelectionPart(cx, args, control, 1);
}
bool SelectionDirection(JSContext* cx, JS::CallArgs& args, dom::Element* control) {
  return SelectionPart(cx, args, control, 2);
}

bool SetSelectionStart(JSContext* cx, JS::CallArgs&, dom::Element* control, uint32_t start) {
  if (!dom::HasTextSelection(*control)) {
    return RefuseSelection(cx, "selectionStart");
  }
  const dom::TextSelectionRange range = dom::TextSelectionOf(*control, ValueUtf16(*control));
  // The end is pushed along when the start passes it: on a selection of 2 to 4, a start of 6 gives
  // 6 to 6, which SelectRange then limits to the text's length.
  SelectRange(cx, control, start, std::max(start, range.end), range.direction);
  return true;
}

bool SetSelectionEnd(JSContext* cx, JS::CallArgs&, dom::Element* control, uint32_t end) {
  if (!dom::HasTextSelection(*control)) {
    return RefuseSelection(cx, "selectionEnd");
  }
  const dom::TextSelectionRange range = dom::TextSelectionOf(*control, ValueUtf16(*control));
  // SelectRange lowers the start to the end: on a selection of 2 to 4, an end of 1 gives 1 to 1.
  SelectRange(cx, control, range.start, end, range.direction);
  return true;
}

bool SetSelectionDirection(JSContext* cx, JS::CallArgs&, dom::Element* control,
                           const std::optional<std::string>& direction) {
  if (!dom::HasTextSelection(*control)) {
    return RefuseSelection(cx, "selectionDirection");
  }
  const dom::TextSelectionRange range = dom::TextSelectionOf(*control, ValueUtf16(*control));
  // A null direction is passed as the text "null", which SelectRange, knowing just "forward" and
  // "backward", turns into "none".
  SelectRange(cx, control, range.start, range.end, direction.value_or("null"));
  return true;
}

bool SetSelectionRange(JSContext* cx, JS::CallArgs&, dom::Element* control, uint32_t start,
                       uint32_t end, std::optional<std::string> direction) {
  if (!dom::HasTextSelection(*control)) {
    return RefuseSelection(cx, "setSelectionRange");
  }
  SelectRange(cx, control, start, end, direction.value_or("none"));
  return true;
}

bool ControlSelect(JSContext* cx, JS::CallArgs&, dom::Element* control) {
  if (dom::HasTextSelection(*control)) {
    // UINT32_MAX stands for the end of the text, as SelectRange cuts it to the length. A control
    // without a selection is ignored here and not refused.
    SelectRange(cx, control, 0, UINT32_MAX, "none");
  }
  return true;
}

// setRangeText(replacement[, start, end[, selectionMode]]).
bool SetRangeText(JSContext* cx, JS::CallArgs& args, dom::Element* control,
                  const std::string& replacement, std::optional<uint32_t> start_arg,
                  std::optional<uint32_t> end_arg, const std::string& mode) {
  if (!dom::HasTextSelection(*control)) {
    return RefuseSelection(cx, "setRangeText");
  }
  // The range comes as a pair or not at all, so exactly two arguments are an error. With one, the
  // current selection is the range that gets replaced.
  if (args.length() == 2) {
    return script::idl::ThrowTypeError(
        cx, "Failed to execute 'setRangeText' on 'HTMLInputElement': 2 arguments given, but "
            "setRangeText takes 1, 3 or 4.");
  }
  if (args.length() >= 4 && mode != "select" && mode != "start" && mode != "end" &&
      mode != "preserve") {
    return script::idl::ThrowTypeError(
        cx, "Failed to execute 'setRangeText' on 'HTMLInputElement': The provided value '" +
                mode + "' is not a valid enum value of type SelectionMode.");
  }
  std::u16string value = ValueUtf16(*control);
  const dom::TextSelectionRange selection = dom::TextSelectionOf(*control, value);
  const uint32_t length = static_cast<uint32_t>(value.size());
  uint32_t start = start_arg && args.length() >= 3 ? *start_arg : selection.start;
  uint32_t end = end_arg && args.length() >= 3 ? *end_arg : selection.end;
  // Compared as they were given, before both are cut to the length: 9 and 7 are refused even in a
  // text of 5 units, where cutting first would have made them equal.
  if (start > end) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        "Failed to execute 'setRangeText' on 'HTMLInputElement': The provided start value (" +
            std::to_string(start) + ") is larger than the provided end value (" +
            std::to_string(end) + ").");
  }
  start = std::min(start, length);
  end = std::min(end, length);
  uint32_t selection_start = selection.start;
  uint32_t selection_end = selection.end;
  const std::u16string text = base::UTF8ToUTF16(replacement);
  value.replace(start, end - start, text);
  const uint32_t new_length = static_cast<uint32_t>(text.size());
  const uint32_t new_end = start + new_length;
  const std::string selection_mode = args.length() >= 4 ? mode : "preserve";
  if (selection_mode == "select") {
    selection_start = start;
    selection_end = new_end;
  } else if (selection_mode == "start") {
    selection_start = selection_end = start;
  } else if (selection_mode == "end") {
    selection_start = selection_end = new_end;
  } else {
    // Keeps the selection on the text it covered. Replacing 1 to 3 of "abcdef" with "XYZW" gives
    // "aXYZWdef", with a delta of 4 - 2 = 2. A selection of 4 to 5 moves to 6 to 7 and still
    // covers "e". One of 2 to 3, inside the replaced part, grows to 1 to 5, the whole replacement.
    const int64_t delta = static_cast<int64_t>(new_length) - (end - start);
    if (selection_start > end) {
      selection_start = static_cast<uint32_t>(selection_start + delta);
    } else if (selection_start > start) {
      selection_start = start;
    }
    if (selection_end > end) {
      selection_end = static_cast<uint32_t>(selection_end + delta);
    } else if (selection_end > start) {
      selection_end = new_end;
    }
  }
  // The value has to be in place before SelectRange runs, since that measures the control's
  // current text to limit the range.
  control->set_dirty_value(base::UTF16ToUTF8(value));
  SelectRange(cx, control, selection_start, selection_end, selection.direction);
  return true;
}

// --- numbers and dates ---

bool NumberText(JSContext* cx, double number, std::string* out) {
  // Lets the engine write the number, so it reads as script would print it: 1e21 becomes "1e+21"
  // and -0 becomes "0".
  JS::RootedValue value(cx, JS::NumberValue(number));
  std::optional<std::string> text = script::idl::ToDomString(cx, value);
  if (!text) {
    return false;
  }
  *out = std::move(*text);
  return true;
}

// The value an input of a numeric type gets for `number`.
bool InputNumberText(JSContext* cx, dom::Element* input, double number, std::string* out) {
  // Number and range inputs take the plain text of the number; for the remaining numeric types,
  // such as the date ones, the number has to be written in the type's own format.
  const std::string type = dom::InputType(*input);
  if (type == "number" || type == "range") {
    return NumberText(cx, number, out);
  }
  *out = dom::SerializeInputNumber(*input, number);
  return true;
}

bool ValueAsNumber(JSContext*, JS::CallArgs& args, dom::Element* input) {
  const std::optional<double> number =
      dom::HasNumericValue(*input) ? dom::ParseInputNumber(*input, FormControlValue(*input))
                                   : std::nullopt;
  // NaN is the answer both for a type without a numeric value and for text that does not parse, so
  // this getter does not throw.
  args.rval().setDouble(number.value_or(std::nan("")));
  return true;
}

void SetInputValue(dom::Element* input, std::string value) {
  // Compared before the new value is stored, for the same reason as in SetControlValue: afterwards
  // both sides would be equal and the cursor would not move to the end.
  const bool changed = FormControlValue(*input) != value;
  input->set_dirty_value(std::move(value));
  if (changed) {
    dom::CollapseSelectionToEnd(*input, ValueUtf16(*input));
  }
}

bool SetValueAsNumber(JSContext* cx, JS::CallArgs&, dom::Element* input, double number) {
  // Infinity is refused before the type is looked at, so it gives a TypeError on a text input too,
  // where a finite number gives an InvalidStateError.
  if (std::isinf(number)) {
    return script::idl::ThrowTypeError(
        cx, "Failed to set the 'valueAsNumber' property on 'HTMLInputElement': The value "
            "provided is infinite.");
  }
  if (!dom::HasNumericValue(*input)) {
    return ThrowInvalidState(cx, "This input element does not support Number values.");
  }
  std::string text;
  // NaN skips the conversion and leaves `text` empty, which clears the input.
  if (!std::isnan(number) && !InputNumberText(cx, input, number, &text)) {
    return false;
  }
  SetInputValue(input, std::move(text));
  return true;
}

bool ValueAsDate(JSContext* cx, JS::CallArgs& args, dom::Element* input) {
  const std::optional<double> ms = dom::HasDateValue(*input)
                                       ? dom::ParseInputDate(*input, FormControlValue(*input))
                                       : std::nullopt;
  if (!ms) {
    args.rval().setNull();
    return true;
  }
  JSObject* date = JS::NewDateObject(cx, JS::TimeClip(*ms));
  if (!date) {
    return false;
  }
  args.rval().setObject(*date);
  return true;
}

bool SetValueAsDate(JSContext* cx, JS::CallArgs&, dom::Element* input, JS::HandleValue value) {
  if (!dom::HasDateValue(*input)) {
    return ThrowInvalidState(cx, "This input element does not support Date values.");
  }
  if (value.isNull()) {
    SetInputValue(input, std::string());
    return true;
  }
  // Stays false for a value that is no object, so numbers and strings reach the TypeError below
  // without an engine call.
  bool is_date = false;
  JS::RootedObject object(cx, value.isObject() ? &value.toObject() : nullptr);
  if (object && !JS::ObjectIsDate(cx, object, &is_date)) {
    return false;
  }
  if (!is_date) {
    return script::idl::ThrowTypeError(
        cx, "Failed to set the 'valueAsDate' property on 'HTMLInputElement': The provided "
            "value is not a Date.");
  }
  double ms = 0;
  if (!js::DateGetMsecSinceEpoch(cx, object, &ms)) {
    return false;
  }
  // An invalid Date has a time of NaN and clears the input, as null does.
  SetInputValue(input, std::isnan(ms) ? std::string() : dom::SerializeInputDate(*input, ms));
  return true;
}

bool StepBy(JSContext* cx, dom::Element* input, int32_t n, const char* method) {
  bool refused = false;
  const std::optional<double> number = dom::SteppedNumber(*input, FormControlValue(*input), n, refused);
  // Two outcomes change nothing: `refused` means that the type or its step allows no stepping,
  // which throws, while an empty result without it means that there is no value to move to, which
  // is a success.
  if (refused) {
    return ThrowInvalidState(cx, std::string("Failed to execute '") + method +
                                     "' on 'HTMLInputElement': This form element does not "
                                     "have an allowed value step.");
  }
  if (!number) {
    return true;
  }
  std::string text;
  if (!InputNumberText(cx, input, *number, &text)) {
    return false;
  }
  SetInputValue(input, std::move(text));
  return true;
}

bool StepUp(JSContext* cx, JS::CallArgs&, dom::Element* input, int32_t n) {
  return StepBy(cx, input, n, "stepUp");
}
bool StepDown(JSContext* cx, JS::CallArgs&, dom::Element* input, int32_t n) {
  // Negating INT32_MIN would overflow an int32_t, so that one value steps by INT32_MAX instead,
  // one less than its true magnitude.
  return StepBy(cx, input, n == INT32_MIN ? INT32_MAX : -n, "stepDown");
}

// --- output ---
// An output's default value override is kept as its dirty value.

std::string OutputDefaultValue(dom::Element* output) {
  return output->dirty_value().value_or(output->TextContent());
}

bool SetOutputDefaultValue(JSContext*, JS::CallArgs&, dom::Element* output,
                           const std::string& value) {
  // Until a script sets the value, an output's text is its own default, so the text is changed.
  // Afterwards the default lives in the dirty value, and changing it must leave the visible text
  // alone.
  if (output->dirty_value()) {
    output->set_dirty_value(value);
  } else {
    output->SetTextContent(value);
  }
  return true;
}

std::string OutputValue(dom::Element* output) {
  return output->TextContent();
}

bool SetOutputValue(JSContext*, JS::CallArgs&, dom::Element* output, const std::string& value) {
  // The first assignment saves the present text as the default: an output showing "0" that is set
  // to "5" shows "5" and keeps "0", and a second assignment does not overwrite the "0". FormReset
  // puts that text back.
  if (!output->dirty_value()) {
    output->set_dirty_value(output->TextContent());
  }
  output->SetTextContent(value);
  return true;
}

// --- meter and progress ---

std::optional<double> AttributeNumber(const dom::Element& element, const char* name) {
  const std::string* text = element.GetAttribute(name);
  if (!text) {
    return std::nullopt;
  }
  std::string_view trimmed = base::TrimWhitespaceASCII(*text, base::TRIM_LEADING);
  double value = 0;
  // The rules for parsing floating-point number values: the longest
  // number the text starts with.
  size_t end = 0;
  // Takes the longest run of characters a number could have, then shortens it until it parses. For
  // "12.5em" the run is "12.5e", which fails, and "12.5" is the result. For "em" the run "e"
  // shrinks to nothing and there is no number.
  while (end < trimmed.size() && (base::IsAsciiDigit(trimmed[end]) || trimmed[end] == '.' ||
                                  trimmed[end] == '-' || trimmed[end] == '+' ||
                                  trimmed[end] == 'e' || trimmed[end] == 'E')) {
    ++end;
  }
  while (end > 0 && !base::StringToDouble(trimmed.substr(0, end), &value)) {
    --end;
  }
  if (end == 0 || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

enum class MeterPart { kValue, kMin, kMax, kLow, kHigh, kOptimum };

template <MeterPart kPart>
double MeterNumber(dom::Element* meter) {
  const double min = AttributeNumber(*meter, "min").value_or(0);
  // The maximum is never below the minimum, which std::clamp needs of its limits in the cases
  // below. The parts then build on each other: with min 0, max 10, low 12 and high 3, low becomes
  // 10 and high, held between low and max, is 10 too.
  const double max = std::max(min, AttributeNumber(*meter, "max").value_or(1));
  switch (kPart) {
    case MeterPart::kMin:
      return min;
    case MeterPart::kMax:
      return max;
    case MeterPart::kValue:
      return std::clamp(AttributeNumber(*meter, "value").value_or(0), min, max);
    case MeterPart::kLow:
      return std::clamp(AttributeNumber(*meter, "low").value_or(min), min, max);
    case MeterPart::kHigh: {
      const double low = std::clamp(AttributeNumber(*meter, "low").value_or(min), min, max);
      return std::clamp(AttributeNumber(*meter, "high").value_or(max), low, max);
    }
    case MeterPart::kOptimum:
      return std::clamp(AttributeNumber(*meter, "optimum").value_or((min + max) / 2), min, max);
  }
  return 0;
}

template <MeterPart kPart>
bool SetMeterNumber(JSContext* cx, JS::CallArgs&, dom::Element* meter, double value) {
  // In the order of MeterPart, whose value is used as the index: a part added or moved there has
  // to be added or moved here.
  static constexpr const char* kNames[] = {"value", "min", "max", "low", "high", "optimum"};
  std::string text;
  if (!NumberText(cx, value, &text)) {
    return false;
  }
  meter->SetAttribute(kNames[static_cast<int>(kPart)], text);
  return true;
}

double ProgressMax(dom::Element* progress) {
  const std::optional<double> max = AttributeNumber(*progress, "max");
  // A maximum that is absent, zero or negative counts as 1, so ProgressPosition does not divide by
  // zero.
  return max && *max > 0 ? *max : 1;
}

double ProgressValue(dom::Element* progress) {
  const std::optional<double> value = AttributeNumber(*progress, "value");
  // Held between 0 and the maximum: a value of 3 with max="0" uses a maximum of 1 and reads as 1.
  return value && *value > 0 ? std::min(*value, ProgressMax(progress)) : 0;
}

double ProgressPosition(dom::Element* progress) {
  // -1 marks a bar without a known position: one with no value attribute, or with one that holds
  // no number. A value of 0 gives 0 instead.
  if (!AttributeNumber(*progress, "value")) {
    return -1;
  }
  return ProgressValue(progress) / ProgressMax(progress);
}

bool SetProgressValue(JSContext* cx, JS::CallArgs&, dom::Element* progress, double value) {
  std::string text;
  if (!NumberText(cx, value, &text)) {
    return false;
  }
  progress->SetAttribute("value", text);
  return true;
}

bool SetProgressMax(JSContext* cx, JS::CallArgs&, dom::Element* progress, double value) {
  // A maximum that is not positive is ignored and the old attribute stays, in line with
  // ProgressMax, which would not use such a number.
  if (value <= 0) {
    return true;
  }
  std::string text;
  if (!NumberText(cx, value, &text)) {
    return false;
  }
  progress->SetAttribute("max", text);
  return true;
}

// --- Tables -------------------------------------------------------------------

bool IsHtmlChild(const dom::Node* node, std::string_view tag) {
  // Accepts null, so callers can pass a parent or a sibling without testing it. Despite its name
  // it looks at the node alone: whose child it is remains the caller's business, and several
  // callers pass a parent.
  return node && node->IsElement() && node->AsElement()->IsHtml() &&
         node->AsElement()->HasTag(tag);
}

dom::Element* FirstChildTagged(dom::Element* parent, std::string_view tag) {
  for (dom::Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
    if (IsHtmlChild(child, tag)) {
      return child->AsElement();
    }
  }
  return nullptr;
}

std::vector<dom::Element*> ChildrenTagged(dom::Element* parent,
                                          std::initializer_list<std::string_view> tags) {
  std::vector<dom::Element*> found;
  // The children are the outer loop, so the result follows the tree and not the order of `tags`.
  // TableRows counts on that for rows that stand between bodies.
  for (dom::Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
    for (std::string_view tag : tags) {
      if (IsHtmlChild(child, tag)) {
        found.push_back(child->AsElement());
        break;
      }
    }
  }
  return found;
}

// A table's rows: its head's, then its own and its bodies' in tree order,
// then its foot's.
std::vector<dom::Element*> TableRows(dom::Element* table) {
  // A table whose children are, in order, a tbody with row A, a row B, a tfoot with row C and a
  // thead with row D lists D, A, B, C. The three passes below make that order whatever way the
  // sections are arranged in the markup.
  std::vector<dom::Element*> rows;
  for (dom::Element* head : ChildrenTagged(table, {"thead"})) {
    for (dom::Element* row : ChildrenTagged(head, {"tr"})) {
      rows.push_back(row);
    }
  }
  for (dom::Element* child : ChildrenTagged(table, {"tr", "tbody"})) {
    if (child->HasTag("tr")) {
      rows.push_back(child);
    } else {
      for (dom::Element* row : ChildrenTagged(child, {"tr"})) {
        rows.push_back(row);
      }
    }
  }
  for (dom::Element* foot : ChildrenTagged(table, {"tfoot"})) {
    for (dom::Element* row : ChildrenTagged(foot, {"tr"})) {
      rows.push_back(row);
    }
  }
  return rows;
}

std::vector<dom::Element*> TableBodies(dom::Element* table) {
  return ChildrenTagged(table, {"tbody"});
}
std::vector<dom::Element*> SectionRows(dom::Element* section) {
  return ChildrenTagged(section, {"tr"});
}
std::vector<dom::Element*> RowCells(dom::Element* row) {
  return ChildrenTagged(row, {"td", "th"});
}

bool ThrowIndexSize(JSContext* cx, const std::string& method, int32_t index) {
  return script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kIndexSizeError,
      "Failed to execute '" + method + "': The index provided (" + std::to_string(index) +
          ") is outside the range.");
}

// The part (caption, thead, tfoot) a table's getter returns: its first
// child of the tag.
bool TablePart(JSContext* cx, JS::CallArgs& args, dom::Element* table, std::string_view tag) {
  return ReturnNode(cx, args, FirstChildTagged(table, tag));
}

// Setting a part: the old one goes, the new one (null: none) goes where
// its kind belongs; an element of another kind is refused.
bool SetTablePart(JSContext* cx, dom::Element* table, JS::HandleValue value,
                  std::string_view tag) {
  dom::Element* element = nullptr;
  // The checks all come before the old part is removed, so a refused value leaves the table as it
  // was.
  if (!value.isNull()) {
    dom::Node* node = value.isObject() ? DomWorld::UnwrapNode(&value.toObject()) : nullptr;
    element = node ? node->AsElement() : nullptr;
    // The attribute's type: a caption, or a table section (a section of
    // another kind is a HierarchyRequestError).
    const bool section = element && (IsHtmlChild(element, "thead") || IsHtmlChild(element, "tbody") ||
                                     IsHtmlChild(element, "tfoot"));
    if (!element || (tag == "caption" ? !IsHtmlChild(element, tag) : !section)) {
      return script::idl::ThrowTypeError(
          cx, tag == "caption"
                  ? "The provided value is not of type 'HTMLTableCaptionElement'."
                  : "The provided value is not of type 'HTMLTableSectionElement'.");
    }
    if (!IsHtmlChild(element, tag)) {
      return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kHierarchyRequestError,
                                            "Not a " + std::string(tag) + " element.");
    }
  }
  if (dom::Element* old = FirstChildTagged(table, tag)) {
    // Assigning the part the table already has does not move it, even when it stands in an unusual
    // place.
    if (old == element) {
      return true;
    }
    old->Remove();
  }
  if (!element) {
    return true;
  }
  // Null means the end, which is where a tfoot goes. A caption becomes the first child. A thead
  // goes before the first element that is neither a caption nor a colgroup; text and comments are
  // passed over in that search, and with no such element it lands at the end.
  dom::Node* before = nullptr;
  if (tag == "caption") {
    before = table->FirstChild();
  } else if (tag == "thead") {
    for (before = table->FirstChild(); before; before = before->NextSibling()) {
      if (before->IsElement() && !IsHtmlChild(before, "caption") && !IsHtmlChild(before, "colgroup")) {
        break;
      }
    }
  }
  table->InsertBefore(element, before);
  return true;
}

// createCaption() and the like: the part there is, or a new one put
// where its kind belongs.
bool CreateTablePart(JSContext* cx, JS::CallArgs& args, dom::Element* table,
                     std::string_view tag) {
  if (dom::Element* existing = FirstChildTagged(table, tag)) {
    return ReturnNode(cx, args, existing);
  }
  scoped_refptr<dom::Element> part = table->document()->CreateElement(tag);
  // SetTablePart takes a script value, as the property setters do, so the new element is wrapped
  // first. The wrapper is also what the caller gets in the end, since Wrap returns the same one
  // again.
  JS::RootedObject wrapper(cx, World(cx)->Wrap(part.get()));
  if (!wrapper) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*wrapper));
  if (tag == "tfoot") {
    table->AppendChild(part);
  } else if (!SetTablePart(cx, table, value, tag)) {
    return false;
  }
  return ReturnNode(cx, args, part.get());
}

bool DeleteTablePart(dom::Element* table, std::string_view tag) {
  if (dom::Element* part = FirstChildTagged(table, tag)) {
    part->Remove();
  }
  return true;
}

bool TableCaption(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  return TablePart(cx, args, table, "caption");
}
bool SetTableCaption(JSContext* cx, JS::CallArgs&, dom::Element* table, JS::HandleValue value) {
  return SetTablePart(cx, table, value, "caption");
}
bool TableCreateCaption(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  return CreateTablePart(cx, args, table, "caption");
}
bool TableDeleteCaption(JSContext*, JS::CallArgs&, dom::Element* table) {
  return DeleteTablePart(table, "caption");
}
bool TableHead(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  return TablePart(cx, args, table, "thead");
}
bool SetTableHead(JSContext* cx, JS::CallArgs&, dom::Element* table, JS::HandleValue value) {
  return SetTablePart(cx, table, value, "thead");
}
bool TableCreateTHead(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  return CreateTablePart(cx, args, table, "thead");
}
bool TableDeleteTHead(JSContext*, JS::CallArgs&, dom::Element* table) {
  return DeleteTablePart(table, "thead");
}
bool TableFoot(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  return TablePart(cx, args, table, "tfoot");
}
bool SetTableFoot(JSContext* cx, JS::CallArgs&, dom::Element* table, JS::HandleValue value) {
  return SetTablePart(cx, table, value, "tfoot");
}
bool TableCreateTFoot(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  return CreateTablePart(cx, args, table, "tfoot");
}
bool TableDeleteTFoot(JSContext*, JS::CallArgs&, dom::Element* table) {
  return DeleteTablePart(table, "tfoot");
}

// createTBody(): after the table's last tbody (at the end with none).
bool TableCreateTBody(JSContext* cx, JS::CallArgs& args, dom::Element* table) {
  scoped_refptr<dom::Element> body = table->document()->CreateElement("tbody");
  const std::vector<dom::Element*> bodies = TableBodies(table);
  // When the last body has no next sibling this passes null, so the new one is appended; other
  // nodes after it, such as a tfoot, stay behind the new body.
  table->InsertBefore(body, bodies.empty() ? nullptr : bodies.back()->NextSibling());
  return ReturnNode(cx, args, body.get());
}

bool TableInsertRow(JSContext* cx, JS::CallArgs& args, dom::Element* table, int32_t index) {
  const std::vector<dom::Element*> rows = TableRows(table);
  // The size is an allowed index and means the end, as -1 does. The cast keeps the comparison
  // signed.
  if (index < -1 || index > static_cast<int64_t>(rows.size())) {
    return ThrowIndexSize(cx, "insertRow", index);
  }
  scoped_refptr<dom::Element> row = table->document()->CreateElement("tr");
  const std::vector<dom::Element*> bodies = TableBodies(table);
  if (rows.empty()) {
    // With no rows there is no row to take a parent from, so the new one goes into the last tbody,
    // which is made when it is missing.
    if (bodies.empty()) {
      scoped_refptr<dom::Element> body = table->document()->CreateElement("tbody");
      body->AppendChild(row);
      table->AppendChild(body);
    } else {
      bodies.back()->AppendChild(row);
    }
  } else if (index == -1 || index == static_cast<int64_t>(rows.size())) {
    // A row at the end joins the section of the present last row, and that may be the tfoot.
    // Otherwise it goes into the section of the row it is put before, so it is that row's parent
    // and not the table that is edited.
    rows.back()->parent()->AppendChild(row);
  } else {
    rows[index]->parent()->InsertBefore(row, rows[index]);
  }
  return ReturnNode(cx, args, row.get());
}

// deleteRow(-1) removes the last row (none: nothing).
bool DeleteRowOf(JSContext* cx, const std::vector<dom::Element*>& rows, int32_t index) {
  if (index == -1) {
    if (!rows.empty()) {
      rows.back()->Remove();
    }
    return true;
  }
  // Unlike insertRow, the size itself is out of range here, because there is no row at that place
  // to remove.
  if (index < 0 || index >= static_cast<int64_t>(rows.size())) {
    return ThrowIndexSize(cx, "deleteRow", index);
  }
  rows[index]->Remove();
  return true;
}

bool TableDeleteRow(JSContext* cx, JS::CallArgs&, dom::Element* table, int32_t index) {
  return DeleteRowOf(cx, TableRows(table), index);
}

// A section's or a row's insertRow / insertCell: a new child of `tag`,
// before the index-th of `items` or at the end.
bool InsertChildAt(JSContext* cx, JS::CallArgs& args, dom::Element* parent,
                   const std::vector<dom::Element*>& items, int32_t index, std::string_view tag,
                   const char* method) {
  // With two items, -1 and 2 append, 0 and 1 insert before that item, and -2 and 3 throw an
  // IndexSizeError. `items` must be the children of `parent` that count, since items[index] serves
  // as the reference.
  if (index < -1 || index > static_cast<int64_t>(items.size())) {
    return ThrowIndexSize(cx, method, index);
  }
  scoped_refptr<dom::Element> made = parent->document()->CreateElement(tag);
  if (index == -1 || index == static_cast<int64_t>(items.size())) {
    parent->AppendChild(made);
  } else {
    parent->InsertBefore(made, items[index]);
  }
  return ReturnNode(cx, args, made.get());
}

bool SectionInsertRow(JSContext* cx, JS::CallArgs& args, dom::Element* section, int32_t index) {
  return InsertChildAt(cx, args, section, SectionRows(section), index, "tr", "insertRow");
}
bool SectionDeleteRow(JSContext* cx, JS::CallArgs&, dom::Element* section, int32_t index) {
  return DeleteRowOf(cx, SectionRows(section), index);
}
bool RowInsertCell(JSContext* cx, JS::CallArgs& args, dom::Element* row, int32_t index) {
  return InsertChildAt(cx, args, row, RowCells(row), index, "td", "insertCell");
}
bool RowDeleteCell(JSContext* cx, JS::CallArgs&, dom::Element* row, int32_t index) {
  const std::vector<dom::Element*> cells = RowCells(row);
  if (index == -1) {
    if (!cells.empty()) {
      cells.back()->Remove();
    }
    return true;
  }
  if (index < 0 || index >= static_cast<int64_t>(cells.size())) {
    return ThrowIndexSize(cx, "deleteCell", index);
  }
  cells[index]->Remove();
  return true;
}

int32_t IndexIn(const std::vector<dom::Element*>& items, const dom::Element* item) {
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

// The position in the whole table, in the order of TableRows and not in that of the markup. A
// section outside a table, or another kind of parent, gives -1.
int32_t RowIndexOf(dom::Element* row) {
  dom::Element* parent = row->ParentElement();
  if (IsHtmlChild(parent, "table")) {
    return IndexIn(TableRows(parent), row);
  }
  if (IsHtmlChild(parent, "thead") || IsHtmlChild(parent, "tbody") ||
      IsHtmlChild(parent, "tfoot")) {
    dom::Element* table = parent->ParentElement();
    return IsHtmlChild(table, "table") ? IndexIn(TableRows(table), row) : -1;
  }
  return -1;
}

// The position within the row's own section. With one row in the thead, the first row of the tbody
// has a rowIndex of 1 and a sectionRowIndex of 0. For a row directly in the table the two are the
// same.
int32_t SectionRowIndexOf(dom::Element* row) {
  dom::Element* parent = row->ParentElement();
  if (IsHtmlChild(parent, "table")) {
    return IndexIn(TableRows(parent), row);
  }
  if (IsHtmlChild(parent, "thead") || IsHtmlChild(parent, "tbody") ||
      IsHtmlChild(parent, "tfoot")) {
    return IndexIn(SectionRows(parent), row);
  }
  return -1;
}

int32_t CellIndexOf(dom::Element* cell) {
  dom::Element* parent = cell->ParentElement();
  return IsHtmlChild(parent, "tr") ? IndexIn(RowCells(parent), cell) : -1;
}

// The interfaces' members, generated from the DOM's IDL files.
struct InterfaceSpec {
  // The global name, the prototype's toStringTag and the key by which RecordNamed finds the
  // interface.
  const char* name;
  int parent;  // index in kInterfaces, -1 for none
  const JSPropertySpec* properties;
  const JSFunctionSpec* methods;
  // [LegacyUnforgeable] members: each object's own, permanent.
  const JSPropertySpec* unforgeable_properties;
  const JSFunctionSpec* unforgeable_methods;
  // Ended by an entry whose name is null. The table pointer itself must not be null, as
  // DefineConstants reads the first entry without a test.
  const InterfaceConstant* constants;
  // The element names that take this interface, ended by a null pointer. InterfaceOfTag reads the
  // first entry at once, so an interface without tags still needs an empty list.
  const char* const* tags;
  JSNative constructor;  // null: the interface object cannot be called
  unsigned constructor_length;
  // When false, the name stays off the global; the prototype can still be made and reached from
  // its objects.
  bool has_interface_object;
  // A [LegacyFactoryFunction] (new Image()), or null.
  const char* factory_name;
  JSNative factory;
  unsigned factory_length;
  // How its prototype iterates (DefineIteration).
  Iteration iteration;
  const char* iterator_operation;
};
#include "renderer/bindings/dom_interfaces.inc"

// An interface counts as derived from itself, and -1, which InterfaceOfTag gives for an unknown
// name, derives from nothing. The climb ends at an interface whose parent is -1.
bool InterfaceDerivesFrom(int interface, int ancestor) {
  for (int i = interface; i >= 0; i = kInterfaces[i].parent) {
    if (i == ancestor) {
      return true;
    }
  }
  return false;
}

// The native behind interface objects that have no constructor of their own. It throws whether it
// is called or used with `new`, while the object stays fit for instanceof and for its constants.
bool IllegalConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
  return ThrowError(cx, JSEXN_TYPEERR, "Illegal constructor");
}

bool DefineConstants(JSContext* cx, JS::HandleObject object, const InterfaceConstant* constants) {
  for (const InterfaceConstant* constant = constants; constant->name; ++constant) {
    // Enumerable, read-only and permanent. The same table is put on the prototype and on the
    // interface object, so a constant can be read from an instance and from the constructor.
    if (!JS_DefineProperty(cx, object, constant->name, constant->value,
                           JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
      return false;
    }
  }
  return true;
}

// A partial interface's static operations and attributes, on its
// interface's object (URL.createObjectURL).
bool DefinePartialStaticMembers(JSContext* cx, JS::HandleObject object,
                                const ModuleInterfaceSpec* partial) {
  return (!partial->static_methods || JS_DefineFunctions(cx, object, partial->static_methods)) &&
         (!partial->static_properties ||
          JS_DefineProperties(cx, object, partial->static_properties));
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

// An interface's prototype gets its members when something first looks at
// it (a lookup through it, a definition or deletion on it, a walk of its
// keys, freezing it): a window creates well over a hundred prototypes with
// thousands of members, and a page touches a few of them. All members are
// defined at once, in the order they would have been at creation (the
// interface's, then those of the modules' partial interfaces of it), so a
// page cannot tell. Slot 0: its LazyMembers (the prototype's own); slot 1:
// its interface object; slot 2: true once the members are there; slot 3:
// the scripts' builders still to run (AfterPrototypeMembers), an array.
constexpr size_t kLazyMembersSlot = 0;
// Lets the prototype's "constructor" property be defined with the other members.
// InstallModuleInterfaces also reads it to reach the interface object without a property lookup,
// which would count as the first use.
constexpr size_t kLazyConstructorSlot = 1;
// Undefined until the members are first asked for, and MembersDefined takes that as not yet. The
// false written after a failure reads the same.
constexpr size_t kLazyDefinedSlot = 2;
// Undefined until AfterPrototypeMembers queues a first builder. Being a slot, it is traced by the
// engine along with the object.
constexpr size_t kLazyBuildersSlot = 3;

// Plain data that points into static tables and holds nothing of the engine's heap, so the
// prototype's class needs a finalizer for it but no trace hook. It stays with the prototype after
// the members are defined, which GeneratedMember relies on.
struct LazyMembers {
  const char* name;
  const JSPropertySpec* properties;
  const JSFunctionSpec* methods;
  const InterfaceConstant* constants;
  // The modules' partial interfaces of it installed while it was untouched,
  // in their order.
  std::vector<const ModuleInterfaceSpec*> partials;
  // The operations behind runtime features that were on at its install
  // (its own and its partials').
  std::vector<const ModuleRuntimeMethod*> runtime_methods;
  // What was added after the first of the scripts' builders, in order: a
  // partial interface (with its enabled runtime operations, defined as an
  // eager prototype would have them), or (partial null) the next builder
  // of slot 3's array.
  struct Step {
    const ModuleInterfaceSpec* partial = nullptr;
    std::vector<const ModuleRuntimeMethod*> runtime_methods;
  };
  std::vector<Step> steps;
  // The length of slot 3's array and the number of steps without a partial. While it is 0, further
  // partial interfaces go to `partials`; afterwards they go to `steps`, behind the builder.
  uint32_t builder_count = 0;
  // How it iterates, defined after its own operations.
  Iteration iteration = Iteration::kNone;
  const char* iterator_operation = nullptr;
};

// The methods of `methods` (a table ended by a null feature) whose feature
// `enabled` says is on, appended to `out`.
void AppendEnabledRuntimeMethods(const ModuleRuntimeMethod* methods,
                                 const DomWorld::RuntimeFeatureCheck& enabled,
                                 std::vector<const ModuleRuntimeMethod*>* out) {
  for (const ModuleRuntimeMethod* method = methods; method && method->feature; ++method) {
    // With no check given the features count as off. The check runs at install time, so a feature
    // that changes later does not alter what the prototype will get.
    if (!enabled.is_null() && enabled.Run(method->feature)) {
      out->push_back(method);
    }
  }
}

// Reads a slot and nothing more, so it can be asked from hooks in which the engine must not be
// entered.
bool MembersDefined(JSObject* proto) {
  return JS::GetReservedSlot(proto, kLazyDefinedSlot).isTrue();
}

bool DefineRuntimeMethodList(JSContext* cx, JS::HandleObject proto,
                             const std::vector<const ModuleRuntimeMethod*>& methods) {
  for (const ModuleRuntimeMethod* method : methods) {
    if (!JS_DefineFunction(cx, proto, method->name, method->native, method->length,
                           JSPROP_ENUMERATE)) {
      return false;
    }
  }
  return true;
}

// Works in two stages. The tables' members come first, and a failure there clears the flag so that
// the whole stage is repeated at the next use. The later steps, which may run script, are gone
// through once. Called by the resolve and enumerate hooks, so it runs inside whatever lookup
// touched the prototype first.
bool DefinePrototypeMembers(JSContext* cx, JS::HandleObject proto) {
  if (MembersDefined(proto)) {
    return true;
  }
  // First, so that the definitions below (which look the names up) do
  // not come back here.
  JS::SetReservedSlot(proto, kLazyDefinedSlot, JS::TrueValue());
  // The lookup may come from another realm, and the functions made here have to belong to the
  // realm of the prototype they are put on.
  JSAutoRealm realm(cx, proto);
  const auto* members = JS::GetMaybePtrFromReservedSlot<LazyMembers>(proto, kLazyMembersSlot);
  JS::RootedValue constructor(cx, JS::GetReservedSlot(proto, kLazyConstructorSlot));
  bool defined = members && JS_DefineProperties(cx, proto, members->properties) &&
                 JS_DefineFunctions(cx, proto, members->methods) &&
                 DefineIteration(cx, proto, members->iteration, members->iterator_operation) &&
                 DefineConstants(cx, proto, members->constants) &&
                 DefineToStringTag(cx, proto, members->name) &&
                 JS_DefineProperty(cx, proto, "constructor", constructor, 0);
  for (size_t i = 0; defined && i < members->partials.size(); ++i) {
    const ModuleInterfaceSpec* partial = members->partials[i];
    defined = JS_DefineProperties(cx, proto, partial->properties) &&
              JS_DefineFunctions(cx, proto, partial->methods) &&
              DefineConstants(cx, proto, partial->constants);
  }
  defined = defined && DefineRuntimeMethodList(cx, proto, members->runtime_methods);
  if (!defined) {
    // Out of memory: the next use tries again (the definitions redefine
    // what is there the same way).
    JS::SetReservedSlot(proto, kLazyDefinedSlot, JS::FalseValue());
    return false;
  }
  // The later additions, the scripts' builders among them. A builder runs
  // once: one that failed (it threw, or the page's budget ended it) is not
  // run again, as a lazy global's is not.
  JS::RootedObject builders(cx);
  if (JS::GetReservedSlot(proto, kLazyBuildersSlot).isObject()) {
    builders = &JS::GetReservedSlot(proto, kLazyBuildersSlot).toObject();
    JS::SetReservedSlot(proto, kLazyBuildersSlot, JS::UndefinedValue());
  }
  JS::RootedValue builder(cx);
  JS::RootedValue ignored(cx);
  uint32_t next_builder = 0;
  for (const LazyMembers::Step& step : members->steps) {
    if (step.partial) {
      // A partial added after a builder is defined at its own place in the sequence, so it can
      // replace what the earlier builder put there and be replaced by a later one.
      if (!JS_DefineProperties(cx, proto, step.partial->properties) ||
          !JS_DefineFunctions(cx, proto, step.partial->methods) ||
          !DefineRuntimeMethodList(cx, proto, step.runtime_methods) ||
          !DefineConstants(cx, proto, step.partial->constants)) {
        return false;
      }
      continue;
    }
    // Builders are called without arguments and with an undefined receiver, so each has to know
    // its prototype from its own closure. `next_builder` moves on just for steps without a
    // partial, matching the order in which the array was filled.
    if (!builders || !JS_GetElement(cx, builders, next_builder++, &builder) ||
        !JS::Call(cx, JS::UndefinedHandleValue, builder, JS::HandleValueArray::empty(),
                  &ignored)) {
      return false;
    }
  }
  return true;
}

bool ResolvePrototype(JSContext* cx, JS::HandleObject proto, JS::HandleId id, bool* resolved) {
  *resolved = false;
  // Once the members are there, this hook has nothing to add: it leaves `resolved` false and the
  // engine goes on to the parent prototype.
  if (MembersDefined(proto)) {
    return true;
  }
  if (!DefinePrototypeMembers(cx, proto)) {
    return false;
  }
  // Defining covers the whole set whatever name was asked for, so the engine still has to be told
  // whether this particular id is now an own property. A name the interface lacks gives false here
  // and is looked for further up.
  return JS_AlreadyHasOwnPropertyById(cx, proto, id, resolved);
}

bool EnumeratePrototype(JSContext* cx, JS::HandleObject proto) {
  return DefinePrototypeMembers(cx, proto);
}

bool PrototypeMayResolve(const JSAtomState&, jsid, JSObject* proto) {
  // The engine may ask without an object at hand, and then the answer has to be the cautious one,
  // that a lookup may resolve something. With the members defined the answer is no, which lets
  // lookups skip the hook.
  return !proto || !MembersDefined(proto);
}

void FinalizePrototype(JS::GCContext*, JSObject* proto) {
  // The prototype owns its LazyMembers. A prototype whose slot was not filled yields null, and
  // deleting null does nothing.
  delete JS::GetMaybePtrFromReservedSlot<LazyMembers>(proto, kLazyMembersSlot);
}

// Positional like kNodeOps: enumerate is third, resolve fifth, may-resolve sixth and finalize
// seventh.
constexpr JSClassOps kLazyPrototypeOps = {nullptr,          nullptr,
                                          EnumeratePrototype, nullptr,
                                          ResolvePrototype, PrototypeMayResolve,
                                          FinalizePrototype, nullptr,
                                          nullptr,          nullptr};
constexpr JSClass kLazyPrototypeClass = {
    "Object", JSCLASS_HAS_RESERVED_SLOTS(4) | JSCLASS_FOREGROUND_FINALIZE, &kLazyPrototypeOps};

// A prototype inheriting from `parent` (Object.prototype when null) that
// makes `members` when first used, with `constructor` its interface object
// (whose "prototype" it becomes); null when the engine ran out of memory.
JSObject* NewLazyPrototype(JSContext* cx, JS::HandleObject parent, JS::HandleObject constructor,
                           LazyMembers members) {
  // The engine takes a null prototype argument literally, as an object that inherits from nothing,
  // so the case without a parent needs the other call, which gives Object.prototype.
  JS::RootedObject proto(cx, parent ? JS_NewObjectWithGivenProto(cx, &kLazyPrototypeClass, parent)
                                    : JS_NewObject(cx, &kLazyPrototypeClass));
  if (!proto) {
    return nullptr;
  }
  // From here on the prototype owns the members. If defining "prototype" on the constructor fails
  // below, the object is collected and its finalizer frees them.
  JS::SetReservedSlot(proto, kLazyMembersSlot,
                      JS::PrivateValue(new LazyMembers(std::move(members))));
  JS::SetReservedSlot(proto, kLazyConstructorSlot, JS::ObjectValue(*constructor));
  JS::RootedValue proto_value(cx, JS::ObjectValue(*proto));
  if (!JS_DefineProperty(cx, constructor, "prototype", proto_value,
                         JSPROP_READONLY | JSPROP_PERMANENT)) {
    return nullptr;
  }
  return proto;
}

// The interface of the elements named `tag`; -1 for a name none has.
int InterfaceOfTag(std::string_view tag) {
  // Built once, never freed (a process-wide constant).
  static const auto* const by_tag = [] {
    auto* tags = new std::unordered_map<std::string_view, int>();
    for (size_t i = 0; i < std::size(kInterfaces); ++i) {
      // emplace keeps the first entry, so a tag listed by two interfaces belongs to the one that
      // comes earlier in kInterfaces. The keys are views into the static tables and need no
      // copies.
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
  // An unknown tag has the index -1, which derives from nothing, so it is not SVG's.
  return InterfaceDerivesFrom(InterfaceOfTag(tag), kSVGElementInterface);
}

// The interface whose prototype a wrapper of `node` takes.
int InterfaceOf(const dom::Node& node) {
  switch (node.type()) {
    case dom::Node::Type::kDocument:
      // Only createDocument's documents are XML ones here.
      return static_cast<const dom::Document&>(node).is_xml() ? kXMLDocumentInterface
                                                              : kDocumentInterface;
    case dom::Node::Type::kDocumentFragment:
      return kDocumentFragmentInterface;
    case dom::Node::Type::kText:
      return kTextInterface;
    case dom::Node::Type::kCDataSection:
      return kCDATASectionInterface;
    case dom::Node::Type::kProcessingInstruction:
      return kProcessingInstructionInterface;
    case dom::Node::Type::kComment:
      return kCommentInterface;
    case dom::Node::Type::kDocumentType:
      return kDocumentTypeInterface;
    case dom::Node::Type::kAttribute:
      return kAttrInterface;
    case dom::Node::Type::kElement:
      break;
  }
  const dom::Element& element = *node.AsElement();
  const std::string& tag = element.tag_name();
  if (element.element_namespace() == dom::Element::Namespace::kSvg) {
    // Within the SVG namespace only names of SVG interfaces count: a "div" there is a plain
    // SVGElement and does not take HTML's interface.
    const int by_tag = InterfaceOfTag(tag);
    return by_tag >= 0 && IsSvgTag(tag) ? by_tag : kSVGElementInterface;
  }
  if (element.element_namespace() == dom::Element::Namespace::kMathMl ||
      element.element_namespace() == dom::Element::Namespace::kOther) {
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
  // "onclick" becomes "click". The views point into the static property table, so they stay good
  // for the life of the process. The list is sorted because IsIn searches it by halves.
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
    // The six names are added after the table's own are sorted, so the list has to be sorted
    // again. A name that is in both places stays twice, which the search does not mind.
    auto* list = new std::vector<std::string_view>(HandlerTypesOf(kHTMLBodyElementProperties));
    for (std::string_view type : {"blur", "error", "focus", "load", "resize", "scroll"}) {
      list->push_back(type);
    }
    std::sort(list->begin(), list->end());
    return list;
  }();
  return IsIn(*types, type);
}

// One interface of the world: the DOM's (its index in kInterfaces) or a
// module's (after the DOM's, in the order installed). Its interface object
// and prototype are made on first use (MakeInterface), ancestors first; a
// window makes a few dozen of the hundreds it has.
struct DomWorld::InterfaceRecord {
  // Either `dom` or `module` is set, and code that needs the constructor or the unforgeable
  // members picks by which one it is.
  const char* name = nullptr;
  int parent = -1;  // a record's index
  const InterfaceSpec* dom = nullptr;
  const ModuleInterfaceSpec* module = nullptr;
  // Until made: its prototype's members, the partial interfaces installed
  // meanwhile among them (their constants go on its interface object too).
  std::unique_ptr<LazyMembers> members;
  // Its name (and its legacy factory's) on the global, still to be made.
  bool global_name_unmade = false;
  bool factory_unmade = false;
  JS::Heap<JSObject*> object;
  // Null until MakeInterface succeeds, and the test for whether the interface is made. Both
  // pointers lie outside the engine's heap and are kept up by DomWorld::Trace.
  JS::Heap<JSObject*> prototype;
};

// static
DomWorld* DomWorld::Install(ScriptContext* context, dom::Document* document,
                            scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  // The world is handed to the context before its globals go in, because natives and hooks find it
  // through the context's embedder data. If the installation fails below, null is returned but the
  // context still owns the world.
  auto owned = std::unique_ptr<DomWorld>(new DomWorld(context, document, std::move(task_runner)));
  DomWorld* world = owned.get();
  context->set_embedder_data(std::move(owned));
  InstallNodeListProxyInformation();
  ContextScope scope(context);
  // The interface records have to exist before the module interfaces are added, since those name
  // DOM interfaces as their parents. The first step that fails ends the chain.
  if (!CaptureArrayIteration(context) || !world->InstallGlobals() ||
      !InstallStyleSheetInterfaces(world) || !InstallDomExceptionInterface(world)) {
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
  // The destructor takes back the three registrations made here. The world must therefore go
  // before the isolate and the document it is registered with.
  document_->AddObserver(this);
  context_->isolate()->AddMicrotaskObserver(this);
  context_->isolate()->AddWeakReferenceHolder(this);
  // The context owns this world and its reporters; neither outlives it.
  context_->set_exception_reporter(
      base::BindRepeating(&DomWorld::ReportException, base::Unretained(this)));
  context_->set_rejection_reporter(
      base::BindRepeating(&DomWorld::ReportRejection, base::Unretained(this)));
  QueueParsedDetailsToggles(this, document_.get());
  // Only the page's own world answers the document's selector matching about validity; another
  // world on the same document would otherwise replace its callback. The weak pointer lets the
  // document keep the callback after the world is gone.
  if (context_->is_main_world()) {
    document_->set_validity_source(base::BindRepeating(&ValidityForSelectors, GetWeakPtr()));
  }
}

// Turns an uncaught exception into an error event on the window, a null target being the window.
// True means that a listener canceled the event and so took the error as handled. If the event
// cannot be made, the error counts as not handled.
bool DomWorld::ReportException(JS::HandleValue exception, const ScriptError& error) {
  ++uncaught_errors_;
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  TrustedErrorEventFields fields{
      .message = error.description.empty() ? error.message : error.description,
      .filename = error.source,
      .lineno = static_cast<uint32_t>(std::max(error.line, 0)),
      .colno = static_cast<uint32_t>(std::max(error.column, 0)),
      .error = exception};
  JS::RootedObject event(cx, NewTrustedErrorEvent(cx, fields));
  if (!event) {
    JS_ClearPendingException(cx);
    return false;
  }
  return DispatchEventAt(this, nullptr, event) == DispatchOutcome::kCanceled;
}

bool DomWorld::ReportRejection(JS::HandleObject promise, JS::HandleValue reason) {
  // Counted together with uncaught exceptions, and before the event is made, so the count holds
  // whether or not a listener cancels it. The result means the same as that of ReportException.
  ++uncaught_errors_;
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedObject event(cx, NewTrustedRejectionEvent(cx, "unhandledrejection", promise, reason));
  if (!event) {
    JS_ClearPendingException(cx);
    return false;
  }
  return DispatchEventAt(this, nullptr, event) == DispatchOutcome::kCanceled;
}

DomWorld::~DomWorld() {
  context_->isolate()->RemoveWeakReferenceHolder(this);
  context_->isolate()->RemoveMicrotaskObserver(this);
  document_->RemoveObserver(this);
}

bool DomWorld::InstallGlobals() {
  JSContext* cx = context_->cx();
  JS::RootedObject global(cx, context_->global());
  // The records come first, since MakeInterface(kWindowParentInterface) below works on them.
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
  JS::RootedObject parent_proto(cx, MakeInterface(kWindowParentInterface));
  if (!parent_proto) {
    return false;
  }
  JS::RootedValue inherited(cx);
  for (const JSFunctionSpec* method = kInterfaces[kWindowParentInterface].methods;
       method->name; ++method) {
    const char* name = method->name.string();
    // The function is read from the prototype and the same object is put on the global, so
    // window.addEventListener and EventTarget.prototype.addEventListener compare equal. Reading it
    // here is a first use, so this prototype gets its members right away.
    if (!JS_GetProperty(cx, parent_proto, name, &inherited) ||
        !JS_DefineProperty(cx, global, name, inherited, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  // Window.prototype, with the named properties between it and
  // EventTarget.prototype.
  if (!InstallWindowPrototypeChain(cx, this, global, parent_proto)) {
    return false;
  }
  // The parsed body's handlers of window events (<body onload>) are the
  // window's.
  if (dom::Element* body = document_->Body()) {
    // The names are copied before the first handler is set up, so that the loop does not depend on
    // the body's attribute list staying as it is meanwhile.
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

namespace {

// The DOM's interfaces by one of their names (their own, their legacy
// factory's: Image), where they have it.
std::unordered_map<std::string_view, int>* InterfacesByName(const char* InterfaceSpec::*name) {
  auto* names = new std::unordered_map<std::string_view, int>();
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    // The member pointer picks which of the two names is indexed. Interfaces without a factory
    // have null there and are left out.
    if (kInterfaces[i].*name) {
      names->emplace(kInterfaces[i].*name, static_cast<int>(i));
    }
  }
  return names;
}
// Process-wide constants, built once.
const std::unordered_map<std::string_view, int>& DomInterfacesByName() {
  static const auto* const by_name = InterfacesByName(&InterfaceSpec::name);
  return *by_name;
}
const std::unordered_map<std::string_view, int>& DomFactoriesByName() {
  static const auto* const by_name = InterfacesByName(&InterfaceSpec::factory_name);
  return *by_name;
}
// The DOM's interface `name`, or -1.
int InterfaceNamed(std::string_view name) {
  const auto& by_name = DomInterfacesByName();
  auto it = by_name.find(name);
  return it == by_name.end() ? -1 : it->second;
}

// A property key's name in `buffer` when it is a short ASCII one (every
// interface's is); no engine call, so the global's may-resolve hook can
// ask.
constexpr size_t kMaxInterfaceNameLength = 64;
std::optional<std::string_view> AsciiNameOf(JS::HandleId id,
                                            char (&buffer)[kMaxInterfaceNameLength]) {
  // Integer keys and symbols cannot name an interface. The view that is returned points into the
  // caller's buffer, so it lasts as long as that buffer does.
  if (!id.isString()) {
    return std::nullopt;
  }
  JSLinearString* text = id.toLinearString();
  const size_t length = JS::GetLinearStringLength(text);
  if (length >= kMaxInterfaceNameLength) {
    return std::nullopt;
  }
  for (size_t i = 0; i < length; ++i) {
    const char16_t c = JS::GetLinearStringCharAt(text, i);
    if (c > 0x7f) {
      return std::nullopt;
    }
    buffer[i] = static_cast<char>(c);
  }
  return std::string_view(buffer, length);
}

}  // namespace

// The DOM's interfaces as records, none made: each interface object and
// prototype (pages test them with instanceof and extend them, but cannot
// call them) comes when first reached.
bool DomWorld::InstallInterfaces() {
  // Leaves room for 256 interfaces of modules before the vector would have to move its records.
  // The DOM's take the first places, in the order of kInterfaces, so the generated indices serve
  // for both arrays.
  interfaces_.reserve(std::size(kInterfaces) + 256);
  interfaces_.resize(std::size(kInterfaces));
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    const InterfaceSpec& spec = kInterfaces[i];
    InterfaceRecord& record = interfaces_[i];
    record.name = spec.name;
    record.parent = spec.parent;
    record.dom = &spec;
    record.members = std::make_unique<LazyMembers>(
        LazyMembers{spec.name, spec.properties, spec.methods, spec.constants, {}});
    record.members->iteration = spec.iteration;
    record.members->iterator_operation = spec.iterator_operation;
    record.global_name_unmade = spec.has_interface_object;
    record.factory_unmade = spec.factory != nullptr;
    // Counts the names still to be put on the global. Once it falls to 0, HasUnmadeGlobalName
    // answers without looking at the name at all.
    unmade_global_names_ += record.global_name_unmade + record.factory_unmade;
  }
  return true;
}

int DomWorld::RecordNamed(std::string_view name) const {
  // The DOM's own names win over those of modules. -1 stands for an unknown name, and
  // MakeInterface accepts it and answers null.
  if (const int dom = InterfaceNamed(name); dom >= 0) {
    return dom;
  }
  auto it = module_records_.find(name);
  return it == module_records_.end() ? -1 : it->second;
}

// Makes the interface object and the prototype of a record, parents first by recursion, and
// returns the prototype. An index out of range gives null with no exception set, which is how
// InterfacePrototype answers for an unknown name; other nulls come from a failed engine call.
JSObject* DomWorld::MakeInterface(int index) {
  if (index < 0 || static_cast<size_t>(index) >= interfaces_.size()) {
    return nullptr;
  }
  // The prototype doubles as the mark that the work is done, so later calls are a lookup and
  // return the same object.
  if (interfaces_[index].prototype) {
    return interfaces_[index].prototype;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject parent(cx);
  JS::RootedObject parent_object(cx);
  if (interfaces_[index].parent >= 0) {
    parent = MakeInterface(interfaces_[index].parent);
    if (!parent) {
      return nullptr;
    }
    parent_object = interfaces_[interfaces_[index].parent].object;
    // An interface object the platform's scripts replaced (HTMLElement, by
    // the custom elements' constructor) is the one its children inherit.
    for (const ReplacedInterfaceObject& replaced : replaced_interface_objects_) {
      if (replaced.from.get() == parent_object.get()) {
        parent_object = replaced.to;
      }
    }
  }
  InterfaceRecord& record = interfaces_[index];
  // For a module's interface that has no parent record but must inherit from Error.prototype, as
  // DOMException does. Its interface object still gets the ordinary function prototype, since
  // `parent_object` stays null.
  if (!parent && record.module && record.module->error_prototype) {
    parent = JS::GetRealmErrorPrototype(cx);
    if (!parent) {
      return nullptr;
    }
  }
  if (record.module && record.module->callback_interface) {
    // Its constants on a function of no prototype that cannot be
    // constructed (not JSFUN_CONSTRUCTOR) and throws when called; the
    // record's prototype is an object of its own no page reaches.
    JSFunction* function = JS_NewFunction(cx, IllegalConstructor, 0, 0, record.name);
    JS::RootedObject object(cx, function ? JS_GetFunctionObject(function) : nullptr);
    JS::RootedObject hidden(cx, object ? JS_NewPlainObject(cx) : nullptr);
    if (!hidden || !DefineConstants(cx, object, record.module->constants)) {
      return nullptr;
    }
    record.members.reset();
    record.object = object;
    record.prototype = hidden;
    return hidden;
  }
  JSNative native = record.dom ? record.dom->constructor : record.module->constructor;
  const unsigned length =
      record.dom ? record.dom->constructor_length : record.module->constructor_length;
  JSFunction* function =
      JS_NewFunction(cx, native ? native : IllegalConstructor, length, JSFUN_CONSTRUCTOR,
                     record.name);
  JS::RootedObject object(cx, function ? JS_GetFunctionObject(function) : nullptr);
  // The interface objects are chained like the prototypes, so static members and constants of an
  // ancestor can be read from the derived constructor.
  if (!object || (parent_object && !JS_SetPrototype(cx, object, parent_object))) {
    return nullptr;
  }
  // Its members come on first use (kLazyPrototypeClass). The records do
  // not move while this runs: nothing adds one.
  JS::RootedObject proto(cx, NewLazyPrototype(cx, parent, object, *record.members));
  if (!proto) {
    return nullptr;
  }
  InterfaceRecord& made = interfaces_[index];
  // The prototype was given a copy of the record's members, and the constants and partials are
  // read from that copy. The record keeps its own until the end, so a failure below leaves it
  // complete and unmade, and the next call starts again with new objects.
  const LazyMembers* lazy = JS::GetMaybePtrFromReservedSlot<LazyMembers>(proto, kLazyMembersSlot);
  if (!DefineConstants(cx, object, lazy->constants) ||
      (made.module && made.module->static_methods &&
       !JS_DefineFunctions(cx, object, made.module->static_methods)) ||
      (made.module && made.module->static_properties &&
       !JS_DefineProperties(cx, object, made.module->static_properties))) {
    return nullptr;
  }
  for (const ModuleInterfaceSpec* partial : lazy->partials) {
    if (!DefineConstants(cx, object, partial->constants) ||
        !DefinePartialStaticMembers(cx, object, partial)) {
      return nullptr;
    }
  }
  // The record changes only now that nothing can fail any more. From here partial interfaces have
  // to go to the prototype, as the record's list is gone.
  made.members.reset();
  made.object = object;
  made.prototype = proto;
  return proto;
}

bool DomWorld::HasUnmadeGlobalName(JS::HandleId id) const {
  if (unmade_global_names_ == 0) {
    return false;
  }
  char buffer[kMaxInterfaceNameLength];
  std::optional<std::string_view> name = AsciiNameOf(id, buffer);
  if (!name) {
    return false;
  }
  // An interface's name settles the question, made or not. The factories are looked at only for
  // names that no interface has, such as "Image".
  if (const int index = RecordNamed(*name); index >= 0) {
    return interfaces_[index].global_name_unmade;
  }
  const auto& factories = DomFactoriesByName();
  auto it = factories.find(*name);
  return it != factories.end() && interfaces_[it->second].factory_unmade;
}

bool DomWorld::MakeGlobalName(JSContext* cx, JS::HandleId id, bool* made) {
  *made = false;
  // Nothing to do for a name that is not waiting; `made` stays false and the lookup goes on as
  // usual. The check also proves that the name is short and ASCII, so AsciiNameOf can be
  // dereferenced below without a test.
  if (!HasUnmadeGlobalName(id)) {
    return true;
  }
  char buffer[kMaxInterfaceNameLength];
  const std::string_view name = *AsciiNameOf(id, buffer);
  JS::RootedObject global(cx, context_->global());
  if (const int index = RecordNamed(name);
      index >= 0 && interfaces_[index].global_name_unmade) {
    // Forgotten first: the definition below comes back to the hook.
    interfaces_[index].global_name_unmade = false;
    --unmade_global_names_;
    if (!MakeInterface(index)) {
      return false;
    }
    JS::RootedValue value(cx, JS::ObjectValue(*interfaces_[index].object));
    *made = true;
    // Attributes of 0 make the property writable, configurable and not enumerable, so a page can
    // replace an interface's name and does not meet it when it lists the window's keys.
    return JS_DefinePropertyById(cx, global, id, value, 0);
  }
  // A legacy factory function: a constructor of its own on the global
  // whose prototype is the interface's (new Image() instanceof
  // HTMLImageElement).
  const int index = DomFactoriesByName().at(name);
  interfaces_[index].factory_unmade = false;
  // The count follows the flag, and both change before anything can fail or come back to the hook.
  --unmade_global_names_;
  JS::RootedObject proto(cx, MakeInterface(index));
  if (!proto) {
    return false;
  }
  const InterfaceSpec& spec = *interfaces_[index].dom;
  JSFunction* factory = JS_DefineFunction(cx, global, spec.factory_name, spec.factory,
                                          spec.factory_length, JSFUN_CONSTRUCTOR);
  JS::RootedObject factory_object(cx, factory ? JS_GetFunctionObject(factory) : nullptr);
  JS::RootedValue proto_value(cx, JS::ObjectValue(*proto));
  *made = true;
  return factory_object && JS_DefineProperty(cx, factory_object, "prototype", proto_value,
                                             JSPROP_READONLY | JSPROP_PERMANENT);
}

bool DomWorld::AppendUnmadeGlobalNames(JSContext* cx, JS::MutableHandleIdVector names) {
  // Lists the names without making the interfaces, so walking the window's keys does not build
  // them all.
  if (unmade_global_names_ == 0) {
    return true;
  }
  JS::RootedId id(cx);
  // In the order an eager window defined them: each interface, then its
  // factory.
  for (size_t i = 0; i < interfaces_.size(); ++i) {
    for (const char* name : {interfaces_[i].global_name_unmade ? interfaces_[i].name : nullptr,
                             interfaces_[i].factory_unmade ? interfaces_[i].dom->factory_name
                                                           : nullptr}) {
      if (!name) {
        continue;
      }
      JS::RootedString text(cx, JS_AtomizeAndPinString(cx, name));
      // A false result covers the engine's failures as well as a vector that could not grow; names
      // added before that stay in `names`.
      if (!text || !JS_StringToId(cx, text, &id) || !names.append(id)) {
        return false;
      }
    }
  }
  return true;
}

// Takes effect for interfaces made after the call, since MakeInterface reads this list at that
// time. Children that exist already keep inheriting from the old object, so a replacement has to
// be registered before they are first used.
void DomWorld::ReplaceInterfaceObject(JS::HandleObject from, JS::HandleObject to) {
  ReplacedInterfaceObject& replaced = replaced_interface_objects_.emplace_back();
  replaced.from = from;
  replaced.to = to;
}

JSObject* DomWorld::NewPlatformObject(std::string_view name, const JSClass* cls) {
  JSContext* cx = context_->cx();
  const int index = RecordNamed(name);
  // An unknown name has the index -1 and ends here with null, so the index is a real one when the
  // unforgeable members are defined below.
  JS::RootedObject proto(cx, MakeInterface(index));
  if (!proto) {
    return nullptr;
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, cls, proto));
  // Unforgeable members are own properties of the object and cannot come from the prototype, so
  // they are added to each new object here.
  if (!object || !DefineUnforgeableMembersOf(object, index)) {
    return nullptr;
  }
  return object;
}

bool DomWorld::DefineUnforgeableMembers(JS::HandleObject object, std::string_view name) {
  const int index = RecordNamed(name);
  // Refuses an unknown name before the index is used. False may thus come without a pending
  // exception.
  return index >= 0 && MakeInterface(index) && DefineUnforgeableMembersOf(object, index);
}

bool DomWorld::DefineUnforgeableMembersOf(JS::HandleObject object, int index) {
  JSContext* cx = context_->cx();
  // Its own interface's unforgeable members, then its ancestors' (a
  // module's interface: those of the modules').
  const bool module = interfaces_[index].module != nullptr;
  for (int at = index; at >= 0 && (interfaces_[at].module != nullptr) == module;
       at = interfaces_[at].parent) {
    const InterfaceRecord& record = interfaces_[at];
    if (!JS_DefineProperties(cx, object, record.dom ? record.dom->unforgeable_properties
                                                    : record.module->unforgeable_properties) ||
        !JS_DefineFunctions(cx, object, record.dom ? record.dom->unforgeable_methods
                                                   : record.module->unforgeable_methods)) {
      return false;
    }
  }
  return true;
}

// static
bool DomWorld::IsUntouchedPrototype(JSObject* object) {
  return object && JS::GetClass(object) == &kLazyPrototypeClass && !MembersDefined(object);
}

// static
bool DomWorld::AfterPrototypeMembers(JSContext* cx, JS::HandleObject proto,
                                     JS::HandleObject build) {
  // Two ways to the same order of members. If the prototype has its members already, the builder
  // runs now and its exception goes to the caller; if not, it is queued and runs after the members
  // when something first touches the prototype.
  if (!IsUntouchedPrototype(proto)) {
    JS::RootedValue function(cx, JS::ObjectValue(*build));
    JS::RootedValue ignored(cx);
    return JS::Call(cx, JS::UndefinedHandleValue, function, JS::HandleValueArray::empty(),
                    &ignored);
  }
  auto* members = JS::GetMaybePtrFromReservedSlot<LazyMembers>(proto, kLazyMembersSlot);
  JS::RootedObject builders(cx);
  if (JS::GetReservedSlot(proto, kLazyBuildersSlot).isObject()) {
    builders = &JS::GetReservedSlot(proto, kLazyBuildersSlot).toObject();
  } else {
    builders = JS::NewArrayObject(cx, 0);
    if (!builders) {
      return false;
    }
    JS::SetReservedSlot(proto, kLazyBuildersSlot, JS::ObjectValue(*builders));
  }
  JS::RootedValue function(cx, JS::ObjectValue(*build));
  // The array entry comes before the count and the step, so a failure here leaves all three in
  // agreement. The step that is added has a null partial, which stands for the next builder in the
  // array.
  if (!JS_DefineElement(cx, builders, members->builder_count, function, JSPROP_ENUMERATE)) {
    return false;
  }
  ++members->builder_count;
  members->steps.push_back({});
  return true;
}

namespace {

JSObject* MemberOfTables(JSContext* cx, const JSPropertySpec* properties,
                         const JSFunctionSpec* methods, std::string_view name,
                         DomWorld::MemberPart part) {
  JSFunction* function = nullptr;
  if (part == DomWorld::MemberPart::kOperation) {
    for (const JSFunctionSpec* method = methods; method && method->name; ++method) {
      // Makes a function straight from the static table without touching the prototype. It behaves
      // like the member but is a new object at each call, so it does not compare equal to what a
      // page reads. Self-hosted entries have no native to call and are passed over.
      if (method->name.isString() && name == method->name.string() && !method->selfHostedName) {
        function = JS_NewFunction(cx, method->call.op, method->nargs, 0, method->name.string());
        break;
      }
    }
  } else {
    for (const JSPropertySpec* property = properties; property && property->name; ++property) {
      if (!property->name.isString() || name != property->name.string() ||
          !property->isAccessor() || property->isSelfHosted()) {
        continue;
      }
      const JSNativeWrapper& accessor = part == DomWorld::MemberPart::kGetter
                                            ? property->u.accessors.getter.native
                                            : property->u.accessors.setter.native;
      // A read-only attribute has no setter, and that gives null with no exception pending. An
      // unknown name ends the same way, so a caller cannot tell the two apart.
      if (!accessor.op) {
        return nullptr;
      }
      // Accessor functions are named as the engine names them, "get x" and "set x", with a length
      // of 0 or 1.
      const std::string function_name =
          (part == DomWorld::MemberPart::kGetter ? "get " : "set ") + std::string(name);
      function = JS_NewFunction(cx, accessor.op, part == DomWorld::MemberPart::kGetter ? 0 : 1, 0,
                                function_name.c_str());
      break;
    }
  }
  return function ? JS_GetFunctionObject(function) : nullptr;
}

// A member of the tables of `members` (an unmade prototype's).
JSObject* MemberOfLazyMembers(JSContext* cx, const LazyMembers* members, std::string_view name,
                              DomWorld::MemberPart part) {
  if (!members) {
    return nullptr;
  }
  // The interface's own tables come first, then the partials in the order of their install, then
  // the later steps. The first match wins. Steps that stand for a script's builder have no table
  // to search and are skipped.
  if (JSObject* found = MemberOfTables(cx, members->properties, members->methods, name, part)) {
    return found;
  }
  for (const ModuleInterfaceSpec* partial : members->partials) {
    if (JSObject* found = MemberOfTables(cx, partial->properties, partial->methods, name, part)) {
      return found;
    }
  }
  for (const LazyMembers::Step& step : members->steps) {
    if (!step.partial) {
      continue;
    }
    if (JSObject* found =
            MemberOfTables(cx, step.partial->properties, step.partial->methods, name, part)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

// static
JSObject* DomWorld::GeneratedMember(JSContext* cx, JS::HandleObject proto, std::string_view name,
                                    MemberPart part) {
  // Works before and after the prototype's members are defined, because the tables stay with it.
  // What a page has since replaced or deleted on the prototype makes no difference to the result.
  if (!proto || JS::GetClass(proto) != &kLazyPrototypeClass) {
    return nullptr;
  }
  return MemberOfLazyMembers(
      cx, JS::GetMaybePtrFromReservedSlot<LazyMembers>(proto, kLazyMembersSlot), name, part);
}

JSObject* DomWorld::InterfacePrototype(std::string_view name) {
  return MakeInterface(RecordNamed(name));
}

JSObject* DomWorld::InterfaceObject(std::string_view name) {
  const int index = RecordNamed(name);
  // The object is read after the call, since MakeInterface is what fills it in.
  return MakeInterface(index) ? interfaces_[index].object.get() : nullptr;
}

bool DomWorld::IsUnmadeInterface(std::string_view name) const {
  const int index = RecordNamed(name);
  // False for a name that is not known at all as well as for an interface that is made, so false
  // does not prove that the interface exists.
  return index >= 0 && !interfaces_[index].prototype;
}

JSObject* DomWorld::UnmadeInterfaceMember(std::string_view name, std::string_view member,
                                          MemberPart part) {
  const int index = RecordNamed(name);
  // Serves interfaces that have no prototype yet, without making them. For one that is made,
  // GeneratedMember does the same from its prototype.
  if (index < 0 || interfaces_[index].prototype) {
    return nullptr;
  }
  return MemberOfLazyMembers(context_->cx(), interfaces_[index].members.get(), member, part);
}

const NamedPropertySpec* DomWorld::NamedPropertiesOf(std::string_view name) const {
  const int index = RecordNamed(name);
  return index >= 0 && interfaces_[index].module ? interfaces_[index].module->named_properties
                                                 : nullptr;
}

bool DomWorld::ModuleInterfaceDerivesFrom(std::string_view name,
                                          std::string_view ancestor) const {
  // Parents come before their children: a walk up ends.
  for (int at = RecordNamed(name); at >= 0; at = interfaces_[at].parent) {
    if (ancestor == interfaces_[at].name) {
      return true;
    }
  }
  return false;
}

namespace {

bool DefineRuntimeMethods(JSContext* cx, JS::HandleObject proto,
                          const ModuleRuntimeMethod* methods,
                          const DomWorld::RuntimeFeatureCheck& enabled) {
  // Defines at once what AppendEnabledRuntimeMethods would only note down: for the window and for
  // prototypes whose members are already there. The table ends at a null feature and may itself be
  // null.
  for (const ModuleRuntimeMethod* method = methods; method && method->feature; ++method) {
    if (!enabled.is_null() && enabled.Run(method->feature) &&
        !JS_DefineFunction(cx, proto, method->name, method->native, method->length,
                           JSPROP_ENUMERATE)) {
      return false;
    }
  }
  return true;
}

}  // namespace

dom::Element* ThisElementOfInterface(JSContext* cx, const JS::CallArgs& args,
                                     const char* interface_name) {
  // The counterpart of ThisElementOf for callers that know the interface by name. Just the DOM's
  // interfaces are searched, and a name that is not among them refuses the receiver with the
  // TypeError.
  const int interface = InterfaceNamed(interface_name);
  dom::Element* element = ThisElement(cx, args);
  if (element && (interface < 0 || !InterfaceDerivesFrom(InterfaceOf(*element), interface))) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return element;
}

dom::Node* ThisNodeOfInterface(JSContext* cx, const JS::CallArgs& args,
                               const char* interface_name) {
  const int interface = InterfaceNamed(interface_name);
  dom::Node* node = ThisNode(cx, args);
  if (node && (interface < 0 || !InterfaceDerivesFrom(InterfaceOf(*node), interface))) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return node;
}

bool NodeIsOfInterface(const dom::Node* node, const char* interface_name) {
  const int interface = InterfaceNamed(interface_name);
  // Asks without throwing: a null node or an unknown name is simply false.
  return node && interface >= 0 && InterfaceDerivesFrom(InterfaceOf(*node), interface);
}

bool DomWorld::InstallModuleInterfaces(const ModuleInterfaceSpec* specs, size_t count,
                                       const RuntimeFeatureCheck& enabled) {
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedObject global(cx, context_->global());
  for (const ModuleInterfaceSpec* spec = specs; spec != specs + count; ++spec) {
    // An interface behind a feature is left out when no check was given or the check says no. That
    // is no failure, and the rest of the list goes on.
    if (spec->runtime_feature && (!enabled || !enabled.Run(spec->runtime_feature))) {
      continue;
    }
    if (!(spec->exposure & kExposedWindow)) {
      continue;  // a worker's alone ([Exposed])
    }
    if (spec->partial) {
      // "Window" has no prototype to wait for here: its partial members go directly on the global,
      // so it takes the path that defines them at once.
      const bool window = std::string_view(spec->name) == "Window";
      const int target = window ? -1 : RecordNamed(spec->name);
      if (!window && target < 0) {
        LOG(ERROR) << "DomWorld: partial interface " << spec->name << " of no interface";
        return false;
      }
      // An interface not made yet makes the partial's members after its
      // own, and the partial's constants on its interface object after
      // its own, when it is made.
      if (!window && !interfaces_[target].prototype) {
        // The record still owns the members, so adding to them is enough. MakeInterface copies
        // them to the prototype later and puts the partial's constants and static members on the
        // interface object at the same time.
        LazyMembers& members = *interfaces_[target].members;
        members.partials.push_back(spec);
        AppendEnabledRuntimeMethods(spec->runtime_methods, enabled, &members.runtime_methods);
        continue;
      }
      // The window's members are the global's own.
      JS::RootedObject proto(cx, window ? global.get() : interfaces_[target].prototype.get());
      // Constants on its interface object too. An untouched prototype
      // makes the partial's members after its own when first used.
      JS::RootedValue constructor(cx);
      if (IsUntouchedPrototype(proto)) {
        auto* members = JS::GetMaybePtrFromReservedSlot<LazyMembers>(proto, kLazyMembersSlot);
        // While no script builder is queued, the order among the partials is all that matters.
        // Once there is one, the partial becomes a step behind it, so that what both define comes
        // out in the order of installation.
        if (members->builder_count == 0) {
          members->partials.push_back(spec);
          AppendEnabledRuntimeMethods(spec->runtime_methods, enabled, &members->runtime_methods);
        } else {
          // After a script's builder: where an eager prototype has it.
          LazyMembers::Step step{spec, {}};
          AppendEnabledRuntimeMethods(spec->runtime_methods, enabled, &step.runtime_methods);
          members->steps.push_back(std::move(step));
        }
        // Read from the slot, because asking for the "constructor" property would be a first use
        // and define the members.
        constructor = JS::GetReservedSlot(proto, kLazyConstructorSlot);
      } else if (!JS_DefineProperties(cx, proto, spec->properties) ||
                 !JS_DefineFunctions(cx, proto, spec->methods) ||
                 // (The window's [LegacyUnforgeable] members are its own too.)
                 (window && (!JS_DefineProperties(cx, proto, spec->unforgeable_properties) ||
                             !JS_DefineFunctions(cx, proto, spec->unforgeable_methods))) ||
                 !DefineRuntimeMethods(cx, proto, spec->runtime_methods, enabled) ||
                 !DefineConstants(cx, proto, spec->constants) ||
                 !JS_GetProperty(cx, proto, "constructor", &constructor)) {
        return false;
      }
      // The prototype's share is done or queued, but the interface object exists already, so its
      // constants and static members are added now.
      if (constructor.isObject()) {
        JS::RootedObject constructor_object(cx, &constructor.toObject());
        if (!DefineConstants(cx, constructor_object, spec->constants) ||
            !DefinePartialStaticMembers(cx, constructor_object, spec)) {
          return false;
        }
      }
      continue;
    }
    // The parent has to be installed already, by the DOM or by an earlier entry of a list. This
    // order is also what makes the climbs along `parent` end.
    const int parent = spec->parent ? RecordNamed(spec->parent) : -1;
    if (spec->parent && parent < 0) {
      LOG(ERROR) << "DomWorld: " << spec->name << " inherits from no interface";
      return false;
    }
    // Made on first use, as the DOM's are.
    const int index = static_cast<int>(interfaces_.size());
    InterfaceRecord& record = interfaces_.emplace_back();
    record.name = spec->name;
    record.parent = parent;
    record.module = spec;
    record.members = std::make_unique<LazyMembers>(
        LazyMembers{spec->name, spec->properties, spec->methods, spec->constants, {}});
    record.members->iteration = spec->iteration;
    record.members->iterator_operation = spec->iterator_operation;
    AppendEnabledRuntimeMethods(spec->runtime_methods, enabled, &record.members->runtime_methods);
    record.global_name_unmade = spec->has_interface_object;
    unmade_global_names_ += record.global_name_unmade;
    module_records_[spec->name] = index;
  }
  return true;
}

bool ReturnNodeOrNull(JSContext* cx, JS::CallArgs& args, dom::Node* node) {
  if (!node) {
    args.rval().setNull();
    return true;
  }
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  JSObject* wrapper = world ? world->Wrap(node) : nullptr;
  // Null from Wrap means a failed engine call, passed on as false. Without a world there is
  // nothing to wrap with, and a TypeError is raised instead.
  if (!wrapper) {
    return world ? false : ThrowError(cx, JSEXN_TYPEERR, "The document is gone");
  }
  args.rval().setObject(*wrapper);
  return true;
}

JSObject* DomWorld::Wrap(dom::Node* node) {
  if (!node) {
    return nullptr;
  }
  // One wrapper per node and world, which is what makes `a.firstChild === a.firstChild` hold. The
  // entry is weak: SweepWeakReferences drops it when the wrapper dies, and a later call makes a
  // new one.
  auto it = node_wrappers_.find(node);
  if (it != node_wrappers_.end()) {
    return it->second;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject proto(cx, MakeInterface(InterfaceOf(*node)));
  JS::RootedObject wrapper(cx);
  if (proto) {
    wrapper = HasOwnIndexedProperties(*node) ? NewElementWrapperProxy(cx, proto)
                                             : JS_NewObjectWithGivenProto(cx, &kNodeClass, proto);
  }
  if (!wrapper) {
    return nullptr;
  }
  // The reference belongs to the wrapper and is given back by FinalizeNodeWrapper, which finds the
  // node through this slot.
  node->AddRef();
  SetWrapperSlot(wrapper, kWrapperNodeSlot, JS::PrivateValue(node));
  // Entered before the handler attributes are taken up: that step may ask for this node's wrapper,
  // as EventHandlerHolder does, and has to find this one instead of making a second.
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
      // Made without a prototype, so a lookup by event type finds only what was put there and
      // nothing inherited from Object.prototype. The same goes for a node's holder below.
      window_event_handlers_ = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
    }
    return window_event_handlers_;
  }
  // Without `create` nothing is made, neither the wrapper nor the holder, and null then means that
  // no handler was set. With `create` null means that the engine failed.
  JS::RootedObject wrapper(cx, create ? Wrap(node) : WrapperIfAny(node));
  if (!wrapper) {
    return nullptr;
  }
  JS::Value handlers = WrapperSlot(wrapper, kEventHandlersSlot);
  if (handlers.isObject()) {
    return &handlers.toObject();
  }
  if (!create) {
    return nullptr;
  }
  JSObject* holder = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
  if (holder) {
    SetWrapperSlot(wrapper, kEventHandlersSlot, JS::ObjectValue(*holder));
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
  // Like Wrap, this keeps one wrapper per sheet. Trace holds these strongly, though, so an entry
  // stays as long as the world.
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
  // A node of a same-origin frame the page made reaches this world through
  // the engine's cross-compartment wrapper (the only way that frame's
  // window is handed out): it is a node all the same, so a page can adopt,
  // import, append and compare nodes between its documents. A wrapper the
  // engine will not open, or a script's own Proxy, is no node.
  object = object ? js::CheckedUnwrapStatic(object) : nullptr;
  if (!object || (JS::GetClass(object) != &kNodeClass && !IsElementWrapperProxy(object))) {
    return nullptr;
  }
  return WrapperPointer<dom::Node>(object, kWrapperNodeSlot);
}

void TraceNodeWrapper(JSTracer* tracer, JSObject* wrapper) {
  // The state is absent on a wrapper that nothing was attached to. The references are passed by
  // address because a moving collection updates them in place.
  if (auto* state = WrapperPointer<NodeWrapperState>(wrapper, kWrapperStateSlot)) {
    state->listeners.Trace(tracer);
    for (JS::Heap<JSObject*>& observer : state->observers) {
      JS::TraceEdge(tracer, &observer, "observer of the node");
    }
    for (auto& [key, attached] : state->attached) {
      JS::TraceEdge(tracer, &attached, "object kept with the node");
    }
  }
}

void FinalizeNodeWrapper(JSObject* wrapper) {
  // The state goes first and the node's reference last, as releasing it may destroy the node. The
  // world's map no longer has the entry by then: the sweep that removes it runs before finalizers.
  delete WrapperPointer<NodeWrapperState>(wrapper, kWrapperStateSlot);
  if (dom::Node* node = WrapperPointer<dom::Node>(wrapper, kWrapperNodeSlot)) {
    node->Release();
  }
}

// static
dom::StyleSheet* DomWorld::UnwrapSheet(JSObject* object) {
  return SheetOfWrapper(object);
}

// static
std::optional<std::vector<scoped_refptr<dom::StyleSheet>>> DomWorld::SheetsOfArray(
    JSContext* cx, JS::HandleValue value) {
  bool is_array = false;
  // Only real arrays are taken. Another value leaves `is_array` false and gets the TypeError,
  // without any iteration protocol being run.
  JS::RootedObject array(cx, value.isObject() ? &value.toObject() : nullptr);
  if (array && !JS::IsArrayObject(cx, array, &is_array)) {
    return std::nullopt;
  }
  if (!is_array) {
    ThrowError(cx, JSEXN_TYPEERR, "adoptedStyleSheets: not a sequence");
    return std::nullopt;
  }
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, array, &length)) {
    return std::nullopt;
  }
  std::vector<scoped_refptr<dom::StyleSheet>> sheets;
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    // Reading an element can run a page's getter, which is why the sheets collected so far are
    // held by reference. The result is all or nothing: one item that is no sheet ends the
    // conversion.
    if (!JS_GetElement(cx, array, i, &item)) {
      return std::nullopt;
    }
    dom::StyleSheet* sheet = item.isObject() ? UnwrapSheet(&item.toObject()) : nullptr;
    if (!sheet) {
      ThrowError(cx, JSEXN_TYPEERR, "adoptedStyleSheets: not a CSSStyleSheet");
      return std::nullopt;
    }
    sheets.push_back(sheet);
  }
  return sheets;
}

void DomWorld::Trace(JSTracer* tracer) {
  // Records that are not made hold null, which tracing passes over. What is made stays for the
  // life of the world, so an interface keeps its identity even when no script refers to it.
  for (InterfaceRecord& record : interfaces_) {
    JS::TraceEdge(tracer, &record.object, "DomWorld interface object");
    JS::TraceEdge(tracer, &record.prototype, "DomWorld interface prototype");
  }
  for (ReplacedInterfaceObject& replaced : replaced_interface_objects_) {
    JS::TraceEdge(tracer, &replaced.from, "DomWorld replaced interface object");
    JS::TraceEdge(tracer, &replaced.to, "DomWorld replacing interface object");
  }
  // The wrappers of nodes in the document stay (with what scripts put on
  // them, their listeners among it); the others live only while script
  // holds them (SweepWrappers drops them after).
  for (auto& [node, wrapper] : node_wrappers_) {
    // An attribute's goes with its element's tree.
    const dom::Attr* attr = AsAttr(node);
    const dom::Node* in_tree = attr ? attr->owner_element() : node;
    // An attribute without an owner element gives null here and counts as detached, so script
    // alone decides how long its wrapper lives.
    if (in_tree && in_tree->IsConnected()) {
      JS::TraceEdge(tracer, &wrapper, "DomWorld node wrapper");
    }
  }
  for (auto& [sheet, wrapper] : sheet_wrappers_) {
    JS::TraceEdge(tracer, &wrapper, "DomWorld sheet wrapper");
  }
  window_listeners_.Trace(tracer);
  JS::TraceEdge(tracer, &window_event_handlers_, "DomWorld window event handlers");
  JS::TraceEdge(tracer, &activation_behavior_, "DomWorld activation behaviour");
  JS::TraceEdge(tracer, &custom_element_reactions_, "DomWorld custom element reactions");
  JS::TraceEdge(tracer, &current_event_, "DomWorld current event");
  mutation_observers_->Trace(tracer);
  // A pending timer keeps its callback and arguments alive. RemoveTimer, and for a timeout the
  // firing itself, erases the entry and lets them go.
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
    // The engine call does two things: it updates the stored pointer when the wrapper has moved,
    // and returns false when it is dead. Only in the second case is the entry erased, and erase
    // hands back the next position.
    it = JS_UpdateWeakPointerAfterGC(tracer, &it->second) ? std::next(it)
                                                          : node_wrappers_.erase(it);
  }
  mutation_observers_->SweepWeakReferences(tracer);
  node_list_cache_.Sweep(tracer);
}

// The state slot of `node`'s wrapper; with kCreate, made (with the wrapper)
// when there is none yet.
static NodeWrapperState* WrapperStateOf(DomWorld* world, dom::Node* node,
                                        DomWorld::ListenerListAccess access) {
  // Finding must not make anything: a node without a wrapper has no state, and null says so.
  // Creating may fail, and then the null comes with an engine failure.
  JSObject* wrapper = access == DomWorld::ListenerListAccess::kCreate ? world->Wrap(node)
                                                                       : world->WrapperIfAny(node);
  if (!wrapper) {
    return nullptr;
  }
  auto* state = WrapperPointer<NodeWrapperState>(wrapper, kWrapperStateSlot);
  if (!state && access == DomWorld::ListenerListAccess::kCreate) {
    state = new NodeWrapperState();
    SetWrapperSlot(wrapper, kWrapperStateSlot, JS::PrivateValue(state));
  }
  return state;
}

EventListenerList* DomWorld::ListenersOf(dom::Node* target, ListenerListAccess access) {
  if (!target) {
    // The window's listeners belong to the world itself and exist from the start, so this branch
    // cannot return null. For a node the list lives in the wrapper's state.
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
  // Looks without creating, so asking after an object on a node that script has not touched makes
  // no wrapper for it.
  NodeWrapperState* state = WrapperStateOf(this, node, ListenerListAccess::kFind);
  if (!state) {
    return nullptr;
  }
  auto it = state->attached.find(key);
  return it == state->attached.end() ? nullptr : it->second.get();
}

bool DomWorld::AttachObject(dom::Node* node, const void* key, JSObject* object) {
  // Making the wrapper below allocates and can start a collection, which could free or move
  // `object` unless it is rooted first.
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
  // A page's show and hide are PageTransitionEvents (of a page no cache
  // keeps: not persisted).
  JS::RootedObject event(
      cx, type == "pageshow" || type == "pagehide"
              ? NewTrustedPageTransitionEvent(cx, type, /*persisted=*/false)
              : NewTrustedEvent(
                    cx, type,
                    /*bubbles=*/type == "DOMContentLoaded" || type == "fullscreenchange" ||
                        type == "fullscreenerror" || type == "input" || type == "change" ||
                        type == "cancel" || type == "mouseover" || type == "mouseout" ||
                        type == "scroll" || type == "select",
                    /*cancelable=*/false));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  // A control's input event crosses the shadow trees it is in, as the
  // user's typing does: a component hears its inner control's.
  if (type == "input") {
    if (EventState* state = EventStateOf(event)) {
      state->composed = true;
    }
  }
  // A listener may remove the target and drop the last other reference to it. With a null target,
  // the window, the reference is empty.
  scoped_refptr<dom::Node> keep_target(target);
  DispatchEventAt(this, target, event);
}

void DomWorld::DispatchTextInput(dom::Node* target, const std::string& data) {
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  JS::RootedObject event(cx, NewTrustedTextInputEvent(cx, data));
  if (!event) {
    JS_ClearPendingException(cx);
    return;
  }
  // Held for the same reason as in DispatchEvent. The event is made before this, and if that fails
  // nothing is sent and the exception is cleared.
  scoped_refptr<dom::Node> keep_target(target);
  DispatchEventAt(this, target, event);
}

bool DomWorld::RunCustomElementReaction(dom::Element* element, const char* callback) {
  // No registered function means that no custom element reactions are in use, and that counts as
  // success.
  if (!custom_element_reactions_) {
    return true;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject wrapper(cx, Wrap(element));
  JS::RootedString name(cx, wrapper ? JS_NewStringCopyZ(cx, callback) : nullptr);
  // Covers a failed wrapper and a failed string alike, since the string is not made without the
  // wrapper. The reaction is skipped and the caller goes on.
  if (!name) {
    JS_ClearPendingException(cx);
    return true;
  }
  JS::RootedValue function(cx, JS::ObjectValue(*custom_element_reactions_));
  JS::RootedValueArray<2> call_args(cx);
  call_args[0].setObject(*wrapper);
  call_args[1].setString(name);
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  std::optional<ScriptError> error = context_->Call(function, receiver, call_args, &result);
  // False is kept for a script that was ended by the isolate. An exception thrown by the callback
  // itself leaves the termination at kNone and gives true, so FormReset goes on to the next
  // control.
  return !error || error->termination == Termination::kNone;
}

bool DomWorld::RunActivationBehavior(dom::Node* target, JS::HandleObject event,
                                     ActivationStep step) {
  if (!activation_behavior_) {
    return true;
  }
  JSContext* cx = context_->cx();
  JS::RootedObject wrapper(cx, Wrap(target));
  if (!wrapper) {
    JS_ClearPendingException(cx);
    return true;
  }
  // The script function is told the phase by name: "before" ahead of the dispatch, then "after" or
  // "canceled" depending on what the listeners did.
  const char* step_name = step == ActivationStep::kBeforeDispatch ? "before"
                          : step == ActivationStep::kNotCanceled  ? "after"
                                                                  : "canceled";
  JS::RootedString step_string(cx, JS_NewStringCopyZ(cx, step_name));
  if (!step_string) {
    JS_ClearPendingException(cx);
    return true;
  }
  JS::RootedValue function(cx, JS::ObjectValue(*activation_behavior_));
  JS::RootedValueArray<3> call_args(cx);
  call_args[0].setObject(*wrapper);
  call_args[1].setObject(*event);
  call_args[2].setString(step_string);
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  std::optional<ScriptError> error = context_->Call(function, receiver, call_args, &result);
  // After an error there is no result to look at. As in RunCustomElementReaction, an ordinary
  // exception lets the caller go on and a termination does not.
  if (error) {
    return error->termination == Termination::kNone;
  }
  // A check box or radio button that took the click tells of its change.
  dom::Node* changed = step == ActivationStep::kNotCanceled && result.isObject()
                           ? UnwrapNode(&result.toObject())
                           : nullptr;
  // Only a control still in a document reports its change. The reference is held because a
  // listener of "input" may remove it before "change" is sent.
  if (changed && changed->IsShadowIncludingConnected()) {
    scoped_refptr<dom::Node> keep_changed(changed);
    DispatchEvent(changed, "input");
    DispatchEvent(changed, "change");
  }
  return true;
}

void DomWorld::OnMutation(const dom::MutationRecord& record) {
  // The observers see every record. The details check needs attribute changes alone, since it is
  // an attribute that opens and closes the element.
  mutation_observers_->OnMutation(record);
  if (record.type == dom::MutationRecord::Type::kAttributes) {
    MaybeQueueDetailsToggle(this, record);
  }
}

void DomWorld::OnTreeMutation(const dom::TreeMutationRecord& record) {
  mutation_observers_->OnTreeMutation(record);
  // A frame's container may have come, gone or moved: the window's indices
  // are found again when next looked up.
  if (!context_->ForgetChildWindowIndices()) {
    JS_ClearPendingException(context_->isolate()->cx());
  }
}

void DomWorld::DeliverMutations() {
  mutation_observers_->Deliver();
}

int32_t DomWorld::AddTimer(JS::HandleObject callback, std::chrono::milliseconds delay,
                           TimerKind kind, const JS::HandleValueArray& arguments) {
  // One counter for the three kinds, so an id names one timer whatever made it. An id is not used
  // a second time when its timer ends.
  const int32_t id = next_timer_id_++;
  Timer& timer = timers_[id];
  timer.callback = callback;
  timer.kind = kind;
  // A page's interval of 0 would run as often as the queue lets it; the
  // nested-timer floor of browsers holds it to 4 ms.
  timer.delay = kind == TimerKind::kInterval ? std::max(delay, std::chrono::milliseconds(4))
                                             : delay;
  // The arguments are kept as traced heap values, since they have to outlast this call; OnTimer
  // copies them into rooted storage when the timer fires.
  timer.arguments.reserve(arguments.length());
  for (size_t i = 0; i < arguments.length(); ++i) {
    timer.arguments.emplace_back(arguments[i]);
  }
  if (kind == TimerKind::kAnimationFrame) {
    // Every callback asked for before a frame runs in that frame, in the
    // order asked, with the frame's one time.
    animation_frame_callbacks_.push_back(id);
    ScheduleAnimationFrame();
    return id;
  }
  ScheduleTimer(id, timer.delay);
  return id;
}

void DomWorld::ScheduleAnimationFrame() {
  // The flag allows one posted frame at a time, shared by page callbacks and the animations' tick:
  // ten requests before a frame lead to a single task. Without a task runner nothing is posted and
  // the flag stays false.
  if (!animation_frame_scheduled_ && task_runner_) {
    animation_frame_scheduled_ = true;
    task_runner_->PostDelayedTask(
        FROM_HERE, base::BindOnce(&DomWorld::RunAnimationFrame, weak_factory_.GetWeakPtr()),
        base::Milliseconds(kAnimationFrameDelayMs));
  }
}

void DomWorld::RequestAnimationTick() {
  // Remembered apart from the page's callbacks, as RunAnimationFrame serves the tick before them.
  animation_tick_wanted_ = true;
  ScheduleAnimationFrame();
}

void DomWorld::RunAnimationFrame() {
  // Cleared first, so that a request made during this frame posts the next one. Left set, it would
  // make ScheduleAnimationFrame do nothing.
  animation_frame_scheduled_ = false;
  // Those asked for by this frame's callbacks wait for the next one.
  const std::vector<int32_t> callbacks = std::move(animation_frame_callbacks_);
  // A vector that was moved from has no guaranteed content, so it is emptied explicitly before
  // callbacks add to it.
  animation_frame_callbacks_.clear();
  // Read once, so that the animations and all of the frame's callbacks work with the same time.
  const double time = PerformanceNow();
  auto weak = weak_factory_.GetWeakPtr();
  if (std::exchange(animation_tick_wanted_, false)) {
    // The animations move first, then their events are sent (each step an
    // entry of its own, so the promises the first settled have their
    // reactions run before the events), then the page's callbacks run.
    for (int step = 0; step < 2; ++step) {
      if (!CallAnimationTick(time, step)) {
        break;
      }
    }
    // Script can bring about the end of this world, and after that no member may be touched. The
    // weak pointer was taken before any script ran and tells.
    if (!weak) {
      return;
    }
  }
  for (int32_t id : callbacks) {
    // An id that was canceled meanwhile, even by an earlier callback of this frame, is no longer
    // in the table, and OnTimer returns at once.
    OnTimer(id, time);
    if (!weak) {
      return;
    }
  }
}

bool DomWorld::CallAnimationTick(double time, int step) {
  JSContext* cx = context_->cx();
  auto weak = weak_factory_.GetWeakPtr();
  ContextScope scope(context_);
  JS::RootedValue tick(cx);
  // The function is stored with the context under a private key. Without it there is nothing to
  // animate, and false ends the loop over the steps.
  if (!context_->GetPrivate(kAnimationTickKey, &tick) || !tick.isObject()) {
    return false;
  }
  JS::RootedValue receiver(cx, JS::ObjectValue(*context_->global()));
  JS::RootedValueArray<2> arguments(cx);
  arguments[0].setDouble(time);
  arguments[1].setInt32(step);
  JS::RootedValue result(cx);
  context_->Call(tick, receiver, arguments, &result);
  // Tells whether the world outlived the call and not whether the call worked: an exception in the
  // tick does not stop the second step. Steps 0 and 1 come from a frame and step 2 from
  // FlushStyleChanges.
  return static_cast<bool>(weak);
}

void DomWorld::SetDeclarativeAnimationsLoader(base::RepeatingCallback<bool()> loader) {
  declarative_animations_loader_ = std::move(loader);
  // The document may have been changing before this world watched it:
  // those changes are told to no one again.
  if (document_->style_change_pending()) {
    OnStyleMayHaveChanged();
  }
}

void DomWorld::OnStyleMayHaveChanged() {
  // Three stages. With no loader or outside the main world a change means nothing here. Once the
  // animations are started, a change asks for a frame. Before that it posts one check, and further
  // changes in the same task are covered by the one already posted.
  if (!context_->is_main_world() || !declarative_animations_loader_) {
    return;
  }
  if (declarative_animations_started_) {
    RequestAnimationTick();
    return;
  }
  // Asked once the task that changed the style is over, not at each edit.
  if (!declarative_check_posted_ && task_runner_) {
    declarative_check_posted_ = true;
    task_runner_->PostTask(FROM_HERE, base::BindOnce(&DomWorld::CheckDeclarativeAnimations,
                                                     weak_factory_.GetWeakPtr()));
  }
}

void DomWorld::CheckDeclarativeAnimations() {
  declarative_check_posted_ = false;
  // The start may have happened between the posting and now, through
  // EnsureDeclarativeAnimationsStarted, and then there is nothing left to decide.
  if (declarative_animations_started_) {
    return;
  }
  if (!document_->DeclaresTransitionsOrAnimations()) {
    // A page with none pays this look at its sheets per task that changes
    // its tree, and no frame.
    document_->ClearStyleChanges();
    return;
  }
  StartDeclarativeAnimations();
  // The style as the task that declared them left it is what the next
  // change is a change from (as a browser's first rendering would be).
  FlushStyleChanges();
  RequestAnimationTick();
}

void DomWorld::StartDeclarativeAnimations() {
  // Set before the loader runs and left set if it fails, so the loader runs once at most. It also
  // keeps a style change caused by the loader from starting it again.
  declarative_animations_started_ = true;
  ContextScope scope(context_);
  if (!declarative_animations_loader_.Run()) {
    JS_ClearPendingException(context_->cx());
  }
}

// The immediate form of the posted check, for FlushStyleChanges, which cannot wait for the task to
// come round. True means that the animations are running, whether or not this call started them.
bool DomWorld::EnsureDeclarativeAnimationsStarted() {
  if (declarative_animations_started_) {
    return true;
  }
  if (!context_->is_main_world() || !declarative_animations_loader_ ||
      !document_->style_change_pending()) {
    return false;
  }
  if (!document_->DeclaresTransitionsOrAnimations()) {
    document_->ClearStyleChanges();
    return false;
  }
  StartDeclarativeAnimations();
  return true;
}

void DomWorld::FlushStyleChanges() {
  // The tick runs script that may lead back here, and the flag turns such an inner call into
  // nothing. The last condition avoids a call into script when the style has not changed.
  if (flushing_style_ || !EnsureDeclarativeAnimationsStarted() ||
      !document_->HasStyleChanges()) {
    return;
  }
  flushing_style_ = true;
  auto weak = weak_factory_.GetWeakPtr();
  CallAnimationTick(PerformanceNow(), 2);
  // If the tick ended the world, the flag went with it and must not be written.
  if (weak) {
    flushing_style_ = false;
  }
}

double DomWorld::PerformanceNow() const {
  return CoarsenMilliseconds((base::TimeTicks::Now() - time_origin_ticks_).InMillisecondsF());
}

double DomWorld::TimeOrigin() const {
  return CoarsenMilliseconds(time_origin_.InMillisecondsFSinceUnixEpoch());
}

void DomWorld::SetTimeOrigin(base::TimeTicks origin) {
  const base::TimeTicks now = base::TimeTicks::Now();
  // A missing origin, or one later than now, is ignored, so that performance.now() cannot read
  // negative.
  if (origin.is_null() || origin > now) {
    return;
  }
  time_origin_ticks_ = origin;
  // Both clocks get the same moment: with an origin 250 ms before now in ticks, the wall-clock
  // origin is set to 250 ms before the present time.
  time_origin_ = base::Time::Now() - (now - origin);
}

double DomWorld::MillisecondsSinceTimeOrigin(base::TimeTicks moment) const {
  // Moments before the origin, and missing ones, read as 0 and not as negative numbers.
  if (moment.is_null() || moment < time_origin_ticks_) {
    return 0.0;
  }
  return CoarsenMilliseconds((moment - time_origin_ticks_).InMillisecondsF());
}

// Steps of 100 microseconds: finer clocks help timing attacks more than
// they help pages.
double DomWorld::CoarsenMilliseconds(double milliseconds) {
  // Rounds down to a tenth of a millisecond: 12.3456 becomes 123.456, then 123, then 12.3.
  return std::floor(milliseconds * 10.0) / 10.0;
}

void DomWorld::ScheduleTimer(int32_t id, std::chrono::milliseconds delay) {
  if (task_runner_) {
    // The task carries the id and not the timer, so a timer removed before it is due is simply not
    // found. The 0.0 is the frame time, which OnTimer uses for animation frames alone.
    // Milliseconds are turned into microseconds by the factor 1000.
    task_runner_->PostDelayedTask(
        FROM_HERE, base::BindOnce(&DomWorld::OnTimer, weak_factory_.GetWeakPtr(), id, 0.0),
        base::TimeDelta::FromMicroseconds(delay.count() * 1000));
  }
}

void DomWorld::RemoveTimer(int32_t id) {
  // The posted task, or the id in the frame's list, stays where it is; OnTimer finds no entry for
  // it and does nothing.
  timers_.erase(id);
}

void DomWorld::OnTimer(int32_t id, double frame_time) {
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    return;
  }
  JSContext* cx = context_->cx();
  ContextScope scope(context_);
  // The callback and its arguments are copied into rooted storage before the entry is erased or
  // script runs, since either one can make the iterator and what it points to invalid.
  JS::RootedValue function(cx, JS::ObjectValue(*it->second.callback));
  JS::RootedValueVector arguments(cx);
  const TimerKind kind = it->second.kind;
  if (kind == TimerKind::kAnimationFrame) {
    // The frame's time, in the clock performance.now() reads.
    if (!arguments.append(JS::DoubleValue(frame_time))) {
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
    // A timeout or an animation frame is spent before its callback runs, so a callback that clears
    // its own id finds nothing to remove.
    timers_.erase(it);
  }
  JS::RootedValue receiver(cx, JS::ObjectValue(*context_->global()));
  JS::RootedValue result(cx);
  context_->Call(function, receiver, arguments, &result);
}

}  // namespace script
