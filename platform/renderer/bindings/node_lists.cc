/*
 * Presents lists of DOM nodes to script as proxies that share one handler, each owning a
 * NodeListState in its reserved slot. A static list keeps its nodes' wrappers; a live one keeps a
 * root and a collector, run again when the version it was found at is out of date. Property access
 * goes through the handler, which tries indices, then the page's own properties, then element
 * names that no prototype hides; the natives reach the same state after checking `this`. Asking
 * for the size is what brings a live list up to date, so it must come before any access by index.
 * Live lists can be found again by root and key or question, which gives script the same object.
 */
#include "renderer/bindings/node_lists.h"

#include <jsfriendapi.h>
#include <js/Proxy.h>
#include <js/friend/DOMProxy.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/element_own_properties.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/platform_object_proxy.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/node.h"
#include "renderer/dom/style_sheet.h"

namespace script {

// What a list's proxy owns, for both kinds of list. A static list uses `wrappers` and leaves the
// root null; a live one leaves `wrappers` empty and uses the fields from `root` on.
struct NodeListState {
  NodeListInterface interface = NodeListInterface::kNodeList;
  // Weak, because script may hold a list after its world is gone. Code that makes wrappers has to
  // check it first.
  base::WeakPtr<DomWorld> world;
  // A static list: its nodes' wrappers, for as long as the list lives.
  std::vector<JS::Heap<JSObject*>> wrappers;
  // A live list: its root and how its nodes are found from it. The nodes
  // found are held by their tree (not by the list): they are read only
  // while no tree has changed since they were found.
  bool live = false;
  // An owning reference: script that holds the list keeps the root alive even when nothing else
  // does, so the collector has a valid root to start from.
  scoped_refptr<dom::Node> root;
  NodeCollector collect;
  Liveness liveness = Liveness::kTreeChanges;
  std::vector<dom::Node*> nodes;
  // Empty until the first search. An empty value equals no version, so the first read runs the
  // collector.
  std::optional<uint64_t> found_at;

  // Whether the list answers to names as well as indices. An attributes map counts as one here,
  // though ThisHTMLCollection does not accept it.
  bool IsCollection() const {
    return interface != NodeListInterface::kNodeList &&
           interface != NodeListInterface::kRadioNodeList &&
           interface != NodeListInterface::kStyleSheetList;
  }
  // Finds a live list's nodes again if a tree changed since the last time.
  void Refresh() {
    if (!live) {
      return;
    }
    // Both counts only grow: their sum changes when either does.
    uint64_t version = dom::Document::TreeVersion();
    // With the trees at 40 and the document's styles at 3 the version is 43. A new sheet makes it
    // 44 without any change to a tree, and the list is searched again.
    if (liveness == Liveness::kTreeOrSheetChanges) {
      // A root that is a document is asked directly, any other through the document it belongs to.
      // A root without one adds 0, leaving the tree count alone to decide.
      const dom::Document* document =
          root->IsDocument() ? static_cast<const dom::Document*>(root.get()) : root->document();
      version += document ? document->StyleVersion() : 0;
    }
    // With kEveryRead the versions are not compared, so each call of size() runs the collector,
    // even inside one script statement.
    if (liveness != Liveness::kEveryRead && found_at == version) {
      return;
    }
    // Collectors append to what they are given, so without this the old nodes would stay in front
    // of the new ones.
    nodes.clear();
    collect(*root, nodes);
    // This is the version read before the search: should a collector itself move the counts, the
    // next read searches again rather than trusting this result.
    found_at = version;
  }
  // The place where a live list is refreshed; At() and NodeAt() read `nodes` as it stands. Loops
  // therefore take the size once, then index up to it while nothing changes the tree.
  size_t size() {
    Refresh();
    return live ? nodes.size() : wrappers.size();
  }
  // The wrapper of the node at `index` (< size()), null when out of memory.
  JSObject* At(size_t index) {
    if (!live) {
      return wrappers[index];
    }
    // A live list's wrappers are made as they are asked for. Null also comes back when the world
    // is gone.
    DomWorld* owner = world.get();
    // A style sheet list collects the elements that own the sheets, and swaps each for its sheet
    // here.
    if (owner && interface == NodeListInterface::kStyleSheetList) {
      // Found at this version, so the element still gives a sheet.
      dom::StyleSheet* sheet = dom::Document::SheetOfElement(*nodes[index]->AsElement());
      return sheet ? owner->WrapSheet(sheet) : nullptr;
    }
    return owner ? owner->Wrap(nodes[index]) : nullptr;
  }
  // Needs an index below the last size() and makes no wrapper. For a static list it goes back from
  // the kept wrapper to its node.
  dom::Node* NodeAt(size_t index) {
    return live ? nodes[index] : DomWorld::UnwrapNode(wrappers[index]);
  }
};

namespace {

// A list's proxy keeps its state in reserved slot 0, and the page's own
// properties in its private slot (an object made at the first, else
// undefined), where the engine's inline caches look for them.
constexpr size_t kStateSlot = 0;

// What counts is its address, which tells this handler's proxies from those of other families; the
// value is not read.
const char kNodeListFamily = 0;
// No list is a remote one; a family no handler has (null is some
// handlers').
const char kNoRemoteFamily = 0;

// Serves two uses that must agree: the prototype a new list gets from its world, and the class
// name the handler reports.
const char* InterfaceName(NodeListInterface interface) {
  switch (interface) {
    case NodeListInterface::kNodeList:
      return "NodeList";
    case NodeListInterface::kRadioNodeList:
      return "RadioNodeList";
    case NodeListInterface::kHTMLCollection:
      return "HTMLCollection";
    case NodeListInterface::kHTMLOptionsCollection:
      return "HTMLOptionsCollection";
    case NodeListInterface::kHTMLFormControlsCollection:
      return "HTMLFormControlsCollection";
    case NodeListInterface::kNamedNodeMap:
      return "NamedNodeMap";
    case NodeListInterface::kStyleSheetList:
      return "StyleSheetList";
  }
  // Reached by a value outside the enumeration; the switch has no default, so a compiler can warn
  // about an interface it leaves out.
  return "NodeList";
}

// Valid for a proxy of kNodeListHandler whose slot NewList has filled. The caller checks both
// where they are in doubt: ThisListOf the handler, trace() and finalize() the slot.
NodeListState* StateOf(JSObject* proxy) {
  return static_cast<NodeListState*>(js::GetProxyReservedSlot(proxy, kStateSlot).toPrivate());
}

// A missing id and an empty one both come back as the empty string, which IsNamed() matches with
// nothing.
std::string IdOf(const dom::Element& element) {
  const std::string* id = element.GetAttribute("id");
  return id ? *id : std::string();
}

// The name attribute, which only HTML elements are named by.
std::string NameOf(const dom::Element& element) {
  const std::string* name = element.IsHtml() ? element.GetAttribute("name") : nullptr;
  return name ? *name : std::string();
}

// Without the test for an empty name, asking for "" would match every element that lacks an id or
// a name.
bool IsNamed(const dom::Element& element, const std::string& name) {
  return !name.empty() && (IdOf(element) == name || NameOf(element) == name);
}

// An attributes map's names are its Attr nodes' qualified names (an HTML
// element's are kept in lower case, so none has an upper-case letter).
const std::string* AttrNameOf(const dom::Node& node) {
  return node.type() == dom::Node::Type::kAttribute ? &static_cast<const dom::Attr&>(node).name()
                                                     : nullptr;
}

// The collection's first element of id or name `name` (an attributes map's
// Attr of that name), or null.
dom::Node* FirstNamed(NodeListState& state, const std::string& name) {
  // Brings a live list up to date before the loops below read it by index.
  const size_t size = state.size();
  if (state.interface == NodeListInterface::kNamedNodeMap) {
    for (size_t i = 0; i < size; ++i) {
      const std::string* attr_name = AttrNameOf(*state.NodeAt(i));
      // An exact comparison: asking for "Title" does not find an attribute kept as "title".
      if (attr_name && *attr_name == name) {
        return state.NodeAt(i);
      }
    }
    return nullptr;
  }
  for (size_t i = 0; i < size; ++i) {
    dom::Element* element = state.NodeAt(i)->AsElement();
    if (element && IsNamed(*element, name)) {
      return element;
    }
  }
  return nullptr;
}

// The names a collection answers to, in order, each once.
std::vector<std::string> SupportedNames(NodeListState& state) {
  std::vector<std::string> names;
  const size_t size = state.size();
  // The interface is part of both loops' conditions, so one of the two runs: this one for an
  // attributes map, the next for the other collections.
  for (size_t i = 0; i < size && state.interface == NodeListInterface::kNamedNodeMap; ++i) {
    if (const std::string* name = AttrNameOf(*state.NodeAt(i))) {
      names.push_back(*name);
    }
  }
  for (size_t i = 0; i < size && state.interface != NodeListInterface::kNamedNodeMap; ++i) {
    const dom::Element* element = state.NodeAt(i)->AsElement();
    if (!element) {
      continue;
    }
    // An element's id comes before its name. An input with id a and name b followed by one with id
    // b gives "a", "b": the second b is already there.
    for (std::string name : {IdOf(*element), NameOf(*element)}) {
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
      }
    }
  }
  return names;
}

// Needs a string id, since toString() is not valid on the value of an integer or symbol id; the
// callers test isString() first. The result is UTF-8, like the DOM's own strings it is compared
// with.
bool IdToString(JSContext* cx, JS::HandleId id, std::string* out) {
  JS::RootedValue value(cx);
  if (!JS_IdToValue(cx, id, &value)) {
    return false;
  }
  JS::RootedString string(cx, value.toString());
  JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, string);
  if (!chars) {
    return false;
  }
  *out = chars.get();
  return true;
}

// Null means failure: with the world gone a TypeError is thrown here, otherwise Wrap() could not
// make the wrapper.
JSObject* WrapElement(JSContext* cx, NodeListState& state, dom::Element* element) {
  DomWorld* world = state.world.get();
  if (!world) {
    ThrowError(cx, JSEXN_TYPEERR, "The list's document is gone");
    return nullptr;
  }
  return world->Wrap(element);
}

bool NamedValue(JSContext* cx, NodeListState& state, const std::string& name,
                JS::MutableHandleValue value);

// A collection's named property `id`: the element, or null when the name
// is none of its elements' or is shadowed (by the object's own property or
// by its prototypes', which win over names).
bool VisibleNamedProperty(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                          std::optional<std::string>* found) {
  // Clearing the result first lets each early return of true mean that there is no visible name.
  // False is kept for failures.
  found->reset();
  NodeListState* state = StateOf(proxy);
  // Integer and symbol ids are not looked up as names, nor is anything on a list that has indices
  // alone.
  if (!state->IsCollection() || !id.isString()) {
    return true;
  }
  if (JSObject* expando = ProxyExpandoOf(proxy)) {
    // Rooted because the lookup below can collect, which may move the object.
    JS::RootedObject own(cx, expando);
    bool has = false;
    if (!JS_HasOwnPropertyById(cx, own, id, &has)) {
      return false;
    }
    if (has) {
      return true;
    }
  }
  JS::RootedObject proto(cx);
  if (!JS_GetPrototype(cx, proxy, &proto)) {
    return false;
  }
  if (proto) {
    // May run a page's code (a proxy among the prototypes): the list is
    // read after it.
    bool inherited = false;
    // An element with id "length" stops here, as the prototype has a length: list.length stays the
    // count, and namedItem("length") still reaches the element.
    if (!JS_HasPropertyById(cx, proto, id, &inherited)) {
      return false;
    }
    if (inherited) {
      return true;
    }
  }
  std::string name;
  if (!IdToString(cx, id, &name)) {
    return false;
  }
  // Looked up last, and so against the tree as the prototypes' code may have left it; FirstNamed()
  // refreshes a live list.
  if (FirstNamed(*state, name)) {
    *found = std::move(name);
  }
  return true;
}

// The handler holds no data of its own, so one constant instance serves every list; what differs
// between lists is read through StateOf().
class NodeListHandler : public PlatformObjectProxyHandler {
 public:
  constexpr NodeListHandler() : PlatformObjectProxyHandler(&kNodeListFamily) {}

  bool getOwnPropertyDescriptor(
      JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
      JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override {
    NodeListState* state = StateOf(proxy);
    desc.set(mozilla::Nothing());
    // Indices are settled here in full. One past the end is reported absent without trying the
    // page's properties or the names, so an element with id "99" does not appear as list[99] in a
    // list of 3.
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      if (*index < state->size()) {
        JSObject* item = state->At(*index);
        if (!item) {
          return false;
        }
        // A select's options take a new option at an index (or null).
        JS::PropertyAttributes attributes = {JS::PropertyAttribute::Enumerable,
                                             JS::PropertyAttribute::Configurable};
        if (state->interface == NodeListInterface::kHTMLOptionsCollection) {
          attributes += JS::PropertyAttribute::Writable;
        }
        desc.set(mozilla::Some(JS::PropertyDescriptor::Data(JS::ObjectValue(*item), attributes)));
      }
      return true;
    }
    // The page's own property comes before a name: one set while no element had that name keeps
    // hiding an element that takes it later.
    if (JSObject* expando = ProxyExpandoOf(proxy)) {
      JS::RootedObject own(cx, expando);
      if (!JS_GetOwnPropertyDescriptorById(cx, own, id, desc)) {
        return false;
      }
      if (desc.isSome()) {
        return true;
      }
    }
    std::optional<std::string> named;
    if (!VisibleNamedProperty(cx, proxy, id, &named)) {
      return false;
    }
    if (named) {
      JS::RootedValue value(cx);
      if (!NamedValue(cx, *state, *named, &value)) {
        return false;
      }
      // Configurable but neither enumerable nor writable: a name shows in
      // Object.getOwnPropertyNames(), not in Object.keys() or a for-in loop.
      desc.set(mozilla::Some(
          JS::PropertyDescriptor::Data(value, {JS::PropertyAttribute::Configurable})));
    }
    // True with an empty descriptor is the answer for "no such property"; false would mean an
    // exception.
    return true;
  }

  bool defineProperty(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                      JS::Handle<JS::PropertyDescriptor> desc,
                      JS::ObjectOpResult& result) const override {
    NodeListState* state = StateOf(proxy);
    // No index can be set but a select's options': the others have no
    // setter.
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      // An accessor is refused even for a select's options, which take plain values. The refusal
      // is recorded in `result` with no exception thrown here: a strict-mode assignment then
      // throws, a sloppy one is ignored.
      if (state->interface != NodeListInterface::kHTMLOptionsCollection || !desc.isDataDescriptor()) {
        return result.failReadOnly();
      }
      JS::RootedValue value(cx, desc.value());
      // The options collection's root is its select. Success is recorded only when
      // SetSelectOption() did not fail.
      return SetSelectOption(cx, state->root->AsElement(), *index, value,
                             "HTMLOptionsCollection") &&
             result.succeed();
    }
    JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
    // An element's name cannot be overwritten, but a property the page already has can. If
    // list.foo was set before an element with id foo arrived, list.foo = 2 still changes the
    // page's property.
    if (state->IsCollection() && id.isString()) {
      bool own = false;
      if (expando && !JS_HasOwnPropertyById(cx, expando, id, &own)) {
        return false;
      }
      std::string name;
      if (!own) {
        if (!IdToString(cx, id, &name)) {
          return false;
        }
        if (FirstNamed(*state, name)) {
          return result.failReadOnly();
        }
      }
    }
    // What is left goes on the page's own object, behind the proxy.
    return DefineOnExpando(cx, proxy, id, desc, result);
  }

  bool ownPropertyKeys(JSContext* cx, JS::HandleObject proxy,
                       JS::MutableHandleIdVector props) const override {
    NodeListState* state = StateOf(proxy);
    // 1. The indices.
    if (!AppendIndices(state->size(), props)) {
      return false;
    }
    // 2. A collection's names that nothing shadows.
    if (state->IsCollection()) {
      JS::RootedId id(cx);
      // The names are copies, so page code run by VisibleNamedProperty() may change the tree
      // without upsetting this loop.
      for (const std::string& name : SupportedNames(*state)) {
        JS::RootedString string(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(name.data(), name.size())));
        if (!string || !JS_StringToId(cx, string, &id)) {
          return false;
        }
        // An element with id "3" gives an index id. Those are covered by step 1, or lie past the
        // end, where the list has no property.
        if (ArrayIndexOf(id)) {
          continue;
        }
        std::optional<std::string> named;
        if (!VisibleNamedProperty(cx, proxy, id, &named)) {
          return false;
        }
        // Checked again one by one: a name that is shadowed, or that lost its element since the
        // names were gathered, is left out. A name that is also the page's own is thus not listed
        // twice.
        if (named && !props.append(id)) {
          return false;
        }
      }
    }
    // 3. The page's own, in the order it made them.
    return AppendExpandoKeys(cx, proxy, props);
  }

  bool delete_(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
               JS::ObjectOpResult& result) const override {
    NodeListState* state = StateOf(proxy);
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      // In a list of 3, deleting index 1 is refused; deleting index 3 succeeds, as there is
      // nothing to delete.
      return *index < state->size() ? result.failCantDelete() : result.succeed();
    }
    std::optional<std::string> named;
    if (!VisibleNamedProperty(cx, proxy, id, &named)) {
      return false;
    }
    // A visible name cannot be deleted. If a property of the page hides it, it is not visible, so
    // the deletion goes on to remove that property, and the element shows again under its name.
    if (named) {
      return result.failCantDelete();
    }
    JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
    return expando ? JS_DeletePropertyById(cx, expando, id, result) : result.succeed();
  }

  // For an index the size is enough, which spares making a wrapper; other ids need the full
  // lookup.
  bool hasOwn(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, bool* bp) const override {
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      *bp = *index < StateOf(proxy)->size();
      return true;
    }
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(cx);
    if (!getOwnPropertyDescriptor(cx, proxy, id, &desc)) {
      return false;
    }
    *bp = desc.isSome();
    return true;
  }

  bool has(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, bool* bp) const override {
    // An index in the list is answered at once. One past the end goes on to the general lookup,
    // which also asks the prototypes.
    if (std::optional<uint32_t> index = ArrayIndexOf(id); index && *index < StateOf(proxy)->size()) {
      *bp = true;
      return true;
    }
    return js::BaseProxyHandler::has(cx, proxy, id, bp);
  }

  // Indexing is the hot path: straight to the node.
  bool get(JSContext* cx, JS::HandleObject proxy, JS::HandleValue receiver, JS::HandleId id,
           JS::MutableHandleValue vp) const override {
    // Other ids, and indices past the end, take the general path below, through the descriptor and
    // the prototypes.
    if (id.isInt() && id.toInt() >= 0) {
      NodeListState* state = StateOf(proxy);
      const size_t index = static_cast<size_t>(id.toInt());
      if (index < state->size()) {
        JSObject* item = state->At(index);
        if (!item) {
          return false;
        }
        vp.setObject(*item);
        return true;
      }
    }
    return js::BaseProxyHandler::get(cx, proxy, receiver, id, vp);
  }

  // The proxies share one JSClass named "NodeList", so the name for the list's own interface has
  // to come from its state.
  const char* className(JSContext*, JS::HandleObject proxy) const override {
    return InterfaceName(StateOf(proxy)->interface);
  }

  void trace(JSTracer* tracer, JSObject* proxy) const override {
    // A collection can come between the proxy's creation and the filling of its slot. A private
    // pointer reads as a double and an unfilled slot does not, so the test keeps StateOf() from
    // decoding a value that is no pointer.
    if (!js::GetProxyReservedSlot(proxy, kStateSlot).isDouble()) {
      return;  // not filled yet
    }
    if (NodeListState* state = StateOf(proxy)) {
      // Keeps a static list's nodes reachable and updates the pointers when the collector moves
      // them. For a live list there is nothing to trace here: its vector is empty.
      for (JS::Heap<JSObject*>& wrapper : state->wrappers) {
        JS::TraceEdge(tracer, &wrapper, "node of a static list");
      }
    }
  }

  void finalize(JS::GCContext*, JSObject* proxy) const override {
    // The same test as in trace(). Deleting the state also lets go of a live list's root.
    if (js::GetProxyReservedSlot(proxy, kStateSlot).isDouble()) {
      delete StateOf(proxy);
    }
  }
};

// Its address marks a proxy as one of these lists: the checks of `this` compare handlers with it.
constexpr NodeListHandler kNodeListHandler;

// The one reserved slot is kStateSlot.
const JSClass kNodeListProxyClass = PROXY_CLASS_DEF("NodeList", JSCLASS_HAS_RESERVED_SLOTS(1));

// What the engine's inline caches ask before reading a property of a
// list from its prototype: whether the list has one of its own that hides
// it. Only a page's own property can: a collection's names yield to the
// prototypes', and an index is no property the caches read this way.
// Nothing here may run script or collect.
JS::DOMProxyShadowsResult ShadowsCheck(JSContext* cx, JS::HandleObject proxy, JS::HandleId id) {
  if (JSObject* expando = ProxyExpandoOf(proxy)) {
    JS::RootedObject own(cx, expando);
    bool has = false;
    // Looks at the properties already present, without running resolve hooks, as a check made
    // inside the engine's caches requires.
    if (!JS_AlreadyHasOwnPropertyById(cx, own, id, &has)) {
      return JS::DOMProxyShadowsResult::ShadowCheckFailed;
    }
    if (has) {
      return JS::DOMProxyShadowsResult::ShadowsViaDirectExpando;
    }
  }
  // Right for names too: with an element whose id is "item", the prototype's item() is still what
  // list.item means.
  return JS::DOMProxyShadowsResult::DoesntShadow;
}

// Takes the state over. If the proxy cannot be made, the unique_ptr still owns the state and frees
// it on return; it is released only when there is a proxy to hold it.
JSObject* NewList(JSContext* cx, DomWorld* world, std::unique_ptr<NodeListState> state) {
  JS::RootedObject proto(cx, world->InterfacePrototype(InterfaceName(state->interface)));
  js::ProxyOptions options;
  options.setClass(&kNodeListProxyClass);
  JSObject* proxy =
      js::NewProxyObject(cx, &kNodeListHandler, JS::UndefinedHandleValue, proto, options);
  if (!proxy) {
    return nullptr;
  }
  // Owned by the proxy from here (freed by its finalizer).
  js::SetProxyReservedSlot(proxy, kStateSlot, JS::PrivateValue(state.release()));
  return proxy;
}

// Gives null when nothing has the name. False means a failure, for which `value` is not set.
bool NamedValue(JSContext* cx, NodeListState& state, const std::string& name,
                JS::MutableHandleValue value) {
  if (state.interface == NodeListInterface::kNamedNodeMap) {
    dom::Node* attr = FirstNamed(state, name);
    DomWorld* world = state.world.get();
    JSObject* wrapper = attr && world ? world->Wrap(attr) : nullptr;
    // An Attr without a wrapper has two causes: the world is gone, for which the error is thrown
    // here, or Wrap() failed, which is just passed on.
    if (attr && !wrapper) {
      return world ? false : ThrowError(cx, JSEXN_TYPEERR, "The list's document is gone");
    }
    value.setObjectOrNull(wrapper);
    return true;
  }
  dom::Element* first = nullptr;
  size_t count = 0;
  const size_t size = state.size();
  // Runs to the end instead of stopping at the first match, because the count decides between an
  // element and a RadioNodeList.
  for (size_t i = 0; i < size; ++i) {
    dom::Element* element = state.NodeAt(i)->AsElement();
    if (element && IsNamed(*element, name)) {
      first = first ? first : element;
      ++count;
    }
  }
  if (!first) {
    value.setNull();
    return true;
  }
  // A name several of a form's controls share is a RadioNodeList of them
  // (a group of radio buttons, most often), live over the form's: the same
  // one again (the form's own name gives it too) while a script holds it.
  if (count > 1 && state.interface == NodeListInterface::kHTMLFormControlsCollection) {
    DomWorld* world = state.world.get();
    if (!world) {
      return ThrowError(cx, JSEXN_TYPEERR, "The list's document is gone");
    }
    // Copied, not referred to: the new list keeps its collector and may outlive this collection
    // and its state.
    NodeCollector controls = state.collect;
    JSObject* list = CachedLiveNodeList(
        cx, world, state.root.get(), RadioNodeListQuestion(name, RadioNodeListOf::kControls),
        NodeListInterface::kRadioNodeList,
        [controls, name](dom::Node& root, std::vector<dom::Node*>& out) {
          std::vector<dom::Node*> all;
          controls(root, all);
          // Filters the form's controls afresh at each search. With controls named size, size and
          // q, elements.size is a list of 2. If one is later removed, a script that held the list
          // sees 1, while a new read of elements.size gives the remaining control itself.
          for (dom::Node* node : all) {
            if (node->AsElement() && IsNamed(*node->AsElement(), name)) {
              out.push_back(node);
            }
          }
        });
    if (!list) {
      return false;
    }
    value.setObject(*list);
    return true;
  }
  // A single match, or several in a collection other than a form's controls, gives the first
  // element.
  JSObject* wrapper = WrapElement(cx, state, first);
  if (!wrapper) {
    return false;
  }
  value.setObject(*wrapper);
  return true;
}

NodeListState* ThisListOf(JSContext* cx, const JS::CallArgs& args,
                          std::initializer_list<NodeListInterface> interfaces,
                          const char* interface_name) {
  if (args.thisv().isObject()) {
    JSObject* object = &args.thisv().toObject();
    // Script can call a native on any object, so the handler is compared before the slot is read:
    // another kind of proxy may keep something else there.
    if (js::IsProxy(object) && js::GetProxyHandler(object) == &kNodeListHandler) {
      NodeListState* state = StateOf(object);
      // The handler alone is not enough, since the lists share it: an HTMLCollection passed to a
      // NodeList method ends in the TypeError below.
      if (std::find(interfaces.begin(), interfaces.end(), state->interface) != interfaces.end()) {
        return state;
      }
    }
  }
  ThrowError(cx, JSEXN_TYPEERR, std::string("Illegal invocation: not a ") + interface_name);
  return nullptr;
}

}  // namespace

// Tells the engine's inline caches which proxies are these lists and how to ask whether one hides
// a property of its prototype.
void InstallNodeListProxyInformation() {
  JS::SetDOMProxyInformation(&kNodeListFamily, &ShadowsCheck, &kNoRemoteFamily);
}

JSObject* NewStaticNodeList(JSContext* cx, DomWorld* world, std::span<dom::Node* const> nodes,
                            NodeListInterface interface) {
  auto state = std::make_unique<NodeListState>();
  state->interface = interface;
  state->world = world->GetWeakPtr();
  // Wrapping a node can collect, so the wrappers made so far are rooted here until the last is
  // done.
  JS::RootedObjectVector wrappers(cx);
  // Room for all of them up front is what makes infallibleAppend() below valid.
  if (!wrappers.reserve(nodes.size())) {
    return nullptr;
  }
  for (dom::Node* node : nodes) {
    JSObject* wrapper = world->Wrap(node);
    if (!wrapper) {
      return nullptr;
    }
    wrappers.infallibleAppend(wrapper);
  }
  state->wrappers.reserve(wrappers.length());
  for (JSObject* wrapper : wrappers) {
    state->wrappers.emplace_back(wrapper);
  }
  return NewList(cx, world, std::move(state));
}

// Finds nothing yet: the collector first runs when the list is read, so making a list that is not
// used costs no walk of the tree.
JSObject* NewLiveNodeList(JSContext* cx, DomWorld* world, dom::Node* root,
                          NodeListInterface interface, NodeCollector collect, Liveness liveness) {
  auto state = std::make_unique<NodeListState>();
  state->interface = interface;
  state->world = world->GetWeakPtr();
  state->live = true;
  state->root = root;
  state->collect = std::move(collect);
  state->liveness = liveness;
  return NewList(cx, world, std::move(state));
}

// Keeps one list for each root and key, so that a getter returns the identical object on every
// read while the list stays attached. The collector is used only when there is none yet.
bool ReturnSameLiveNodeList(JSContext* cx, JS::CallArgs& args, DomWorld* world, dom::Node* root,
                            const void* key, NodeListInterface interface, NodeCollector collect,
                            Liveness liveness) {
  JS::RootedObject list(cx, world->AttachedObject(root, key));
  if (!list) {
    list = NewLiveNodeList(cx, world, root, interface, std::move(collect), liveness);
    // A list that cannot be attached is not returned: the next read would make a different one,
    // and script could tell them apart.
    if (!list || !world->AttachObject(root, key, list)) {
      return false;
    }
  }
  args.rval().setObject(*list);
  return true;
}

bool ReturnStyleSheetList(JSContext* cx, JS::CallArgs& args, DomWorld* world, dom::Node* root) {
  // The address is the key. One serves every root, because the root is part of the lookup.
  static const char kStyleSheetsKey = 0;
  return ReturnSameLiveNodeList(
      cx, args, world, root, &kStyleSheetsKey, NodeListInterface::kStyleSheetList,
      [](dom::Node& root, std::vector<dom::Node*>& out) {
        // Walks what is below the root, and not the root itself. The elements are gathered, not
        // their sheets, since a list holds nodes.
        for (dom::Node* node = root.FirstChild(); node; node = node->NextInTree(&root)) {
          if (dom::Element* element = node->AsElement();
              element && dom::Document::SheetOfElement(*element)) {
            out.push_back(element);
          }
        }
      },
      Liveness::kTreeOrSheetChanges);
}

// Null when this root has no list for the question.
JSObject* NodeListCache::Find(const dom::Node* root, const std::string& question) const {
  auto it = lists_.find({root, question});
  return it == lists_.end() ? nullptr : it->second.get();
}

// The key holds the root without owning it. The pointer stays good because a live list's state has
// a reference to its root, and the entry goes when the list does.
void NodeListCache::Add(const dom::Node* root, std::string question, JSObject* list) {
  lists_[{root, std::move(question)}] = list;
}

void NodeListCache::Sweep(JSTracer* tracer) {
  for (auto it = lists_.begin(); it != lists_.end();) {
    // Updates the entry if the list moved, and is false if the list died. Dead entries must go
    // before the next Find(), which would otherwise hand out a freed object.
    it = JS_UpdateWeakPointerAfterGC(tracer, &it->second) ? std::next(it) : lists_.erase(it);
  }
}

// The prefix keeps the two kinds apart under one root: for the name "size" they are "radio
// controls size" and "radio images size".
std::string RadioNodeListQuestion(const std::string& name, RadioNodeListOf of) {
  return (of == RadioNodeListOf::kControls ? "radio controls " : "radio images ") + name;
}

// Script sees the same list for as long as it holds it; once collected, the next call makes a new
// one, which no script can tell from the old. Null means the list could not be made, and then
// nothing is cached.
JSObject* CachedLiveNodeList(JSContext* cx, DomWorld* world, dom::Node* root,
                             std::string question, NodeListInterface interface,
                             NodeCollector collect) {
  JS::RootedObject list(cx, world->node_list_cache().Find(root, question));
  if (!list) {
    list = NewLiveNodeList(cx, world, root, interface, std::move(collect));
    if (list) {
      // The question is moved only here, after Find() has used it.
      world->node_list_cache().Add(root, std::move(question), list);
    }
  }
  return list;
}

bool ReturnCachedLiveNodeList(JSContext* cx, JS::CallArgs& args, DomWorld* world, dom::Node* root,
                              std::string question, NodeListInterface interface,
                              NodeCollector collect) {
  JSObject* list =
      CachedLiveNodeList(cx, world, root, std::move(question), interface, std::move(collect));
  if (!list) {
    return false;
  }
  args.rval().setObject(*list);
  return true;
}

// A RadioNodeList is a NodeList too, so both share length and item().
NodeListState* ThisNodeList(JSContext* cx, const JS::CallArgs& args) {
  return ThisListOf(cx, args, {NodeListInterface::kNodeList, NodeListInterface::kRadioNodeList},
                    "NodeList");
}

NodeListState* ThisNamedNodeMap(JSContext* cx, const JS::CallArgs& args) {
  return ThisListOf(cx, args, {NodeListInterface::kNamedNodeMap}, "NamedNodeMap");
}

NodeListState* ThisStyleSheetList(JSContext* cx, const JS::CallArgs& args) {
  if (args.thisv().isObject()) {
    JSObject* object = &args.thisv().toObject();
    if (js::IsProxy(object) && js::GetProxyHandler(object) == &kNodeListHandler &&
        StateOf(object)->interface == NodeListInterface::kStyleSheetList) {
      return StateOf(object);
    }
  }
  ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  return nullptr;
}

// Null for a static list, which has no root.
dom::Node* NodeListRoot(NodeListState* list) {
  return list->root.get();
}

NodeListState* ThisHTMLCollection(JSContext* cx, const JS::CallArgs& args) {
  return ThisListOf(cx, args,
                    {NodeListInterface::kHTMLCollection, NodeListInterface::kHTMLOptionsCollection,
                     NodeListInterface::kHTMLFormControlsCollection},
                    "HTMLCollection");
}

NodeListState* ThisFormControlsCollection(JSContext* cx, const JS::CallArgs& args) {
  return ThisListOf(cx, args, {NodeListInterface::kHTMLFormControlsCollection},
                    "HTMLFormControlsCollection");
}

NodeListState* ThisRadioNodeList(JSContext* cx, const JS::CallArgs& args) {
  return ThisListOf(cx, args, {NodeListInterface::kRadioNodeList}, "RadioNodeList");
}

NodeListState* ThisOptionsCollection(JSContext* cx, const JS::CallArgs& args) {
  NodeListState* state =
      ThisListOf(cx, args, {NodeListInterface::kHTMLOptionsCollection}, "HTMLOptionsCollection");
  // Guarantees that OptionsSelect() can use the root without checks of its own.
  if (state && (!state->root || !state->root->IsElement())) {
    // Every options collection is a select's; a list of no select is none.
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation: not a HTMLOptionsCollection");
    return nullptr;
  }
  return state;
}

// Needs a list that ThisOptionsCollection() has accepted; it reads the root unchecked.
dom::Element* OptionsSelect(NodeListState* options) {
  return options->root->AsElement();
}

bool NodeListLength(JSContext*, JS::CallArgs& args, NodeListState* self) {
  args.rval().setNumber(static_cast<uint32_t>(self->size()));
  return true;
}

bool NodeListItem(JSContext*, JS::CallArgs& args, NodeListState* self, uint32_t index) {
  // Past the end item() gives null, where list[index] gives undefined. item(-1) ends here too, as
  // -1 converts to 4294967295. The call to size() also refreshes the list for At() below.
  if (index >= self->size()) {
    args.rval().setNull();
    return true;
  }
  JSObject* item = self->At(index);
  if (!item) {
    return false;
  }
  args.rval().setObject(*item);
  return true;
}

bool CollectionNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                         const std::string& name) {
  // Asks the names directly, so shadowing plays no part: an element hidden behind a prototype's
  // property is still found. An empty name finds nothing and gives null.
  dom::Node* found = FirstNamed(*self, name);
  dom::Element* element = found ? found->AsElement() : nullptr;
  JSObject* wrapper = element ? WrapElement(cx, *self, element) : nullptr;
  if (element && !wrapper) {
    return false;
  }
  args.rval().setObjectOrNull(wrapper);
  return true;
}

// Unlike CollectionNamedItem(), several controls of one name give a RadioNodeList here, the same
// object that reading the name as a property gives.
bool FormControlsNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                           const std::string& name) {
  return NamedValue(cx, *self, name, args.rval());
}

namespace {

// The list's radio buttons, in its order.
std::vector<dom::Element*> RadioButtonsOf(NodeListState& list) {
  // The pointers are not owned, so the result is for use at once, before anything changes the
  // tree.
  std::vector<dom::Element*> radios;
  const size_t size = list.size();
  for (size_t i = 0; i < size; ++i) {
    dom::Node* node = list.NodeAt(i);
    dom::Element* element = node ? node->AsElement() : nullptr;
    if (element && dom::IsRadioButton(*element)) {
      radios.push_back(element);
    }
  }
  return radios;
}

}  // namespace

// The first checked button in list order decides; with none checked, or no radio buttons at all,
// the value is the empty string.
bool RadioNodeListValue(JSContext* cx, JS::CallArgs& args, NodeListState* self) {
  for (dom::Element* radio : RadioButtonsOf(*self)) {
    if (dom::Checkedness(*radio)) {
      return ReturnString(cx, args, dom::RadioButtonValue(*radio));
    }
  }
  return ReturnString(cx, args, "");
}

// Checks the first button with this value and stops, so of two buttons with the value "a" the
// second is left alone. A value that no button has changes nothing and is no error.
bool SetRadioNodeListValue(JSContext*, JS::CallArgs&, NodeListState* self,
                           const std::string& value) {
  for (dom::Element* radio : RadioButtonsOf(*self)) {
    if (dom::RadioButtonValue(*radio) == value) {
      dom::SetCheckedness(*radio, true);
      break;
    }
  }
  return true;
}

}  // namespace script
