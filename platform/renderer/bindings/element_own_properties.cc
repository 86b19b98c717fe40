/*
 * Makes the script wrappers of HTML forms and selects answer for own properties worked out from
 * the document at the moment of the question. A proxy handler looks first for an array index,
 * then, for a form, for an id or name, and last in the expando object that holds what the page set
 * itself. Forms answer from a per-wrapper cache that Refresh must bring up to the current tree
 * version before it is read; selects ask for their options afresh. Writes to a select's index go
 * through SetSelectOption, which edits the tree. The state in slot 3 belongs to the proxy and goes
 * with it.
 */
#include "renderer/bindings/element_own_properties.h"

#include <jsfriendapi.h>
#include <js/Proxy.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/platform_object_proxy.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"

namespace script {
namespace {

// Slot 3: the proxy's OwnPropertiesState.
constexpr size_t kOwnStateSlot = 3;

// False for text and other non-element nodes, and for an element of another namespace that merely
// has the same tag.
bool IsHtmlElement(const dom::Node& node, std::string_view tag) {
  const dom::Element* element = node.AsElement();
  return element && element->IsHtml() && element->HasTag(tag);
}

// The nearest form a node is in, or null.
const dom::Element* EnclosingForm(const dom::Node& node) {
  // Starts at the parent, so a form is not its own enclosing form, and an image in a nested form
  // belongs to the inner one.
  for (const dom::Node* parent = node.parent(); parent; parent = parent->parent()) {
    if (IsHtmlElement(*parent, "form")) {
      return parent->AsElement();
    }
  }
  return nullptr;
}

// What a form's id or name leads to: its first element in tree order and
// how many share it, among the controls or (when none of them has it)
// among the form's images.
struct NamedElements {
  // A bare pointer into the tree, good only while the FormNames that holds it is at the current
  // tree version.
  dom::Element* first = nullptr;
  size_t count = 0;
  bool images = false;
};

// A form's listed controls and its names, found at one tree version: the
// pointers are the tree's, read only while no tree changed since.
struct FormNames {
  // Empty until the first Refresh, so that call cannot take the early return.
  std::optional<uint64_t> found_at;
  std::vector<dom::Element*> controls;
  // In the order the form lists them: the tree order of their first
  // element, an element's id before its name.
  std::vector<std::string> order;
  std::unordered_map<std::string, NamedElements> names;

  // Must run before controls, order or names is read. At an unchanged tree version it costs one
  // comparison; after a change it rebuilds all three, so no pointer from an older tree stays
  // behind.
  void Refresh(dom::Element& form) {
    if (found_at == dom::Document::TreeVersion()) {
      return;
    }
    controls = dom::FormControls(form);
    order.clear();
    names.clear();
    // The walk below asks this of every element in the tree, so a set spares it a search of the
    // controls vector each time.
    const std::unordered_set<const dom::Element*> listed(controls.begin(), controls.end());
    // One walk of the form's tree: a control may be elsewhere (its form
    // attribute names this form), an image is within.
    const dom::Node* root = &form;
    while (root->parent()) {
      root = root->parent();
    }
    for (dom::Node* node = root->FirstChild(); node; node = node->NextInTree(root)) {
      dom::Element* element = node->AsElement();
      if (!element) {
        continue;
      }
      const bool control = listed.contains(element);
      if (!control && !(IsHtmlElement(*element, "img") && EnclosingForm(*element) == &form)) {
        continue;
      }
      const std::string* name = element->GetAttribute("name");
      // An element whose id and name are equal counts once: for id "a" and name "a" the second key
      // is skipped and the count stays 1. Counted twice, that one element would come back as a
      // list instead of itself. Empty or absent values give no key.
      for (const std::string* key : {&element->id(), name}) {
        if (!key || key->empty() || (key == name && *name == element->id())) {
          continue;
        }
        // A key enters the order only when first met. If an image named "x" comes before a control
        // named "x", the control takes over the entry but the key keeps the image's place.
        auto [it, added] = names.try_emplace(*key);
        NamedElements& named = it->second;
        if (added) {
          order.push_back(*key);
        }
        // A control wins over the images that share its name.
        if (named.first && named.images && control) {
          // Clears the count too. Two images and then a control named "x" go from 2 images to an
          // empty entry, which the next step fills as 1 control; an image met later no longer
          // matches the entry's kind and is not counted.
          named = NamedElements();
        }
        if (!named.first) {
          named = {element, 1, !control};
        } else if (named.images == !control) {
          ++named.count;
        }
      }
    }
    found_at = dom::Document::TreeVersion();
  }
};

// The world is held weakly because a script can keep the wrapper after the world has gone; WorldOf
// turns that case into an exception.
struct OwnPropertiesState {
  base::WeakPtr<DomWorld> world;
  FormNames form;
};

// Makes no check of its own: the slot must already hold the state that NewElementWrapperProxy puts
// there.
OwnPropertiesState* StateOf(JSObject* proxy) {
  return static_cast<OwnPropertiesState*>(js::GetProxyReservedSlot(proxy, kOwnStateSlot).toPrivate());
}

dom::Element* ElementOf(JSObject* proxy) {
  dom::Node* node = DomWorld::UnwrapNode(proxy);
  return node ? node->AsElement() : nullptr;
}

// A null return comes with a TypeError already pending, so callers just return false.
DomWorld* WorldOf(JSContext* cx, JSObject* proxy) {
  DomWorld* world = StateOf(proxy)->world.get();
  if (!world) {
    ThrowError(cx, JSEXN_TYPEERR, "The element's document is gone");
  }
  return world;
}

// The name `id` is, if it is a string that is no index.
std::optional<std::string> NameOf(JSContext* cx, JS::HandleId id) {
  // Symbols and integer ids end here. Callers try ArrayIndexOf first, so an index kept as a string
  // does not reach this point as a name.
  if (!id.isString()) {
    return std::nullopt;
  }
  JS::RootedString string(cx, id.toString());
  JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, string);
  if (!chars) {
    // A string that cannot be encoded counts as no name, not as an error. The pending exception
    // has to go, since the caller carries on with the expando lookup.
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  return std::string(chars.get());
}

bool WrapInto(JSContext* cx, DomWorld* world, dom::Node* node, JS::MutableHandleValue value) {
  JSObject* wrapper = world->Wrap(node);
  if (!wrapper) {
    return false;
  }
  value.setObject(*wrapper);
  return true;
}

// The form's named property `name`: its one element, or a live
// RadioNodeList of all that share it (the same one each time while a
// script holds it); none when no element has it.
bool FormNamedValue(JSContext* cx, JS::HandleObject proxy, const std::string& name, bool* found,
                    JS::MutableHandleValue value) {
  *found = false;
  // Returning true with found still false means that no element has the name, and the caller moves
  // on to the expando. Returning false means that an exception stopped the lookup.
  dom::Element* form = ElementOf(proxy);
  OwnPropertiesState* state = StateOf(proxy);
  state->form.Refresh(*form);
  auto it = state->form.names.find(name);
  if (it == state->form.names.end()) {
    return true;
  }
  DomWorld* world = WorldOf(cx, proxy);
  if (!world) {
    return false;
  }
  *found = true;
  // Copied out of the map, so the steps below do not depend on an entry that another Refresh would
  // destroy.
  const NamedElements named = it->second;
  if (named.count == 1) {
    return WrapInto(cx, world, named.first, value);
  }
  const bool images = named.images;
  // The same list again while a script holds it.
  JSObject* list = CachedLiveNodeList(
      cx, world, form,
      RadioNodeListQuestion(name, images ? RadioNodeListOf::kImages : RadioNodeListOf::kControls),
      NodeListInterface::kRadioNodeList,
      [name, images](dom::Node& root, std::vector<dom::Node*>& out) {
        // The list can outlive this call, so its query captures just the name and the kind, and
        // works out the form's names anew from the root it is given, here the form.
        FormNames now;
        now.Refresh(*root.AsElement());
        const auto has_name = [&name](const dom::Element& element) {
          const std::string* own = element.GetAttribute("name");
          return element.id() == name || (own && *own == name);
        };
        if (!images) {
          for (dom::Element* control : now.controls) {
            if (has_name(*control)) {
              out.push_back(control);
            }
          }
          return;
        }
        // The images are the named ones' only when no control is.
        auto named_now = now.names.find(name);
        // An image list turns empty once a control takes the name. The next lookup of that name
        // then asks for the control list, which is a different question and so a different list.
        if (named_now == now.names.end() || !named_now->second.images) {
          return;
        }
        for (dom::Node* node = root.FirstChild(); node; node = node->NextInTree(&root)) {
          dom::Element* element = node->AsElement();
          if (element && IsHtmlElement(*element, "img") && EnclosingForm(*element) == &root &&
              has_name(*element)) {
            out.push_back(element);
          }
        }
      });
  if (!list) {
    return false;
  }
  value.setObject(*list);
  return true;
}

// The number of the element's indices: a form's controls, a select's
// options.
size_t IndexCount(JSObject* proxy) {
  // A form's count comes from the refreshed cache, while a select's options are collected again on
  // every call.
  dom::Element* element = ElementOf(proxy);
  if (element->HasTag("select")) {
    return dom::SelectOptions(*element).size();
  }
  OwnPropertiesState* state = StateOf(proxy);
  state->form.Refresh(*element);
  return state->form.controls.size();
}

// The element at `index`, or null past the end.
dom::Element* IndexedElement(JSObject* proxy, uint32_t index) {
  // With two controls, 0 and 1 give elements and 2 gives null, which callers treat as an absent
  // property rather than an error.
  dom::Element* element = ElementOf(proxy);
  if (element->HasTag("select")) {
    const std::vector<dom::Element*> options = dom::SelectOptions(*element);
    return index < options.size() ? options[index] : nullptr;
  }
  OwnPropertiesState* state = StateOf(proxy);
  state->form.Refresh(*element);
  return index < state->form.controls.size() ? state->form.controls[index] : nullptr;
}

// Tells the two kinds apart for the handler, which treats a proxy that is no form as a select.
bool IsForm(JSObject* proxy) {
  return ElementOf(proxy)->HasTag("form");
}

class ElementOwnPropertiesHandler : public PlatformObjectProxyHandler {
 public:
  // Its address is what identifies this handler's family to the base class; the value is not used
  // here.
  static const char kFamily;
  constexpr ElementOwnPropertiesHandler() : PlatformObjectProxyHandler(&kFamily) {}

  bool getOwnPropertyDescriptor(
      JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
      JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override {
    // Nothing together with a true return means "no such property". An index past the end returns
    // that at once, without a look at the expando, which matches defineProperty, where an index
    // does not reach the expando either.
    desc.set(mozilla::Nothing());
    // 1. An index: the element there, if any (a select's can be set).
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      dom::Element* item = IndexedElement(proxy, *index);
      if (!item) {
        return true;
      }
      DomWorld* world = WorldOf(cx, proxy);
      JS::RootedValue value(cx);
      if (!world || !WrapInto(cx, world, item, &value)) {
        return false;
      }
      JS::PropertyAttributes attributes = {JS::PropertyAttribute::Enumerable,
                                           JS::PropertyAttribute::Configurable};
      if (!IsForm(proxy)) {
        attributes += JS::PropertyAttribute::Writable;
      }
      desc.set(mozilla::Some(JS::PropertyDescriptor::Data(value, attributes)));
      return true;
    }
    // 2. A form's name, over what the page or a prototype has of it.
    if (std::optional<std::string> name = IsForm(proxy) ? NameOf(cx, id) : std::nullopt) {
      bool found = false;
      JS::RootedValue value(cx);
      if (!FormNamedValue(cx, proxy, *name, &found, &value)) {
        return false;
      }
      if (found) {
        // Neither enumerable nor writable, so Object.keys passes over a form's names and
        // defineProperty refuses them. It has to be configurable, because the property disappears
        // when its element leaves the form, which a non-configurable property may not do.
        desc.set(mozilla::Some(
            JS::PropertyDescriptor::Data(value, {JS::PropertyAttribute::Configurable})));
        return true;
      }
    }
    // 3. The page's own.
    return ExpandoOwnPropertyDescriptor(cx, proxy, id, desc);
  }

  // The fail calls record a refusal in result and return true; the engine then decides whether the
  // script sees an exception. A false return is for an exception already thrown.
  bool defineProperty(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                      JS::Handle<JS::PropertyDescriptor> desc,
                      JS::ObjectOpResult& result) const override {
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      // Only a select has an indexed setter, which takes a value alone.
      if (IsForm(proxy) || !desc.isDataDescriptor()) {
        return result.failReadOnly();
      }
      JS::RootedValue value(cx, desc.value());
      // Success is recorded only after the tree edit went through; otherwise the exception from
      // SetSelectOption stands.
      return SetSelectOption(cx, ElementOf(proxy), *index, value, "HTMLSelectElement") &&
             result.succeed();
    }
    if (std::optional<std::string> name = IsForm(proxy) ? NameOf(cx, id) : std::nullopt) {
      OwnPropertiesState* state = StateOf(proxy);
      state->form.Refresh(*ElementOf(proxy));
      // Refuses just the names in use now. A value the page stored as "foo" before a control took
      // that name stays in the expando, hidden, and shows again once the control is gone.
      if (state->form.names.contains(*name)) {
        return result.failReadOnly();
      }
    }
    return DefineOnExpando(cx, proxy, id, desc, result);
  }

  bool ownPropertyKeys(JSContext* cx, JS::HandleObject proxy,
                       JS::MutableHandleIdVector props) const override {
    // 1. The indices.
    if (!AppendIndices(IndexCount(proxy), props)) {
      return false;
    }
    // 2. A form's names (an index among them is an index only).
    if (IsForm(proxy)) {
      OwnPropertiesState* state = StateOf(proxy);
      state->form.Refresh(*ElementOf(proxy));
      // Iterates over a copy, since the loop calls into the engine and a Refresh in between would
      // clear the original.
      const std::vector<std::string> order = state->form.order;
      JS::RootedId id(cx);
      for (const std::string& name : order) {
        JS::RootedString string(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(name.data(), name.size())));
        if (!string || !JS_StringToId(cx, string, &id)) {
          return false;
        }
        // A control named "7" is left out, because "7" is looked up as an index and would not lead
        // to that control by name.
        if (!ArrayIndexOf(id) && !props.append(id)) {
          return false;
        }
      }
    }
    // 3. The page's own, in the order it made them.
    return AppendExpandoKeys(cx, proxy, props);
  }

  bool delete_(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
               JS::ObjectOpResult& result) const override {
    // An index with an element cannot be deleted, while one past the end succeeds, as deleting an
    // absent property does.
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      return IndexedElement(proxy, *index) ? result.failCantDelete() : result.succeed();
    }
    if (std::optional<std::string> name = IsForm(proxy) ? NameOf(cx, id) : std::nullopt) {
      OwnPropertiesState* state = StateOf(proxy);
      state->form.Refresh(*ElementOf(proxy));
      if (state->form.names.contains(*name)) {
        return result.failCantDelete();
      }
    }
    // Without an expando the page has set nothing on this wrapper, so there is nothing to delete
    // and that counts as success.
    JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
    return expando ? JS_DeletePropertyById(cx, expando, id, result) : result.succeed();
  }

  const char* className(JSContext*, JS::HandleObject proxy) const override {
    return IsForm(proxy) ? "HTMLFormElement" : "HTMLSelectElement";
  }

  // The state in slot 3 holds no script objects, just a weak pointer, strings and tree pointers,
  // so the node wrapper's own tracing is enough.
  void trace(JSTracer* tracer, JSObject* proxy) const override { TraceNodeWrapper(tracer, proxy); }

  void finalize(JS::GCContext*, JSObject* proxy) const override {
    // A private value is stored as a double. A proxy collected before its state was set has an
    // undefined slot instead, and reading that as a pointer would be wrong.
    if (js::GetProxyReservedSlot(proxy, kOwnStateSlot).isDouble()) {
      delete StateOf(proxy);
    }
    FinalizeNodeWrapper(proxy);
  }
};

const char ElementOwnPropertiesHandler::kFamily = 0;
// One constant handler serves all these proxies, so it can hold no per-element data; that lives in
// the slots.
constexpr ElementOwnPropertiesHandler kElementOwnPropertiesHandler;
const JSClass kElementWrapperProxyClass =
    PROXY_CLASS_DEF("HTMLElement", JSCLASS_HAS_RESERVED_SLOTS(4));

}  // namespace

// The namespace counts: a form or select element that is not HTML gets no indexed properties.
bool HasOwnIndexedProperties(const dom::Node& node) {
  return IsHtmlElement(node, "form") || IsHtmlElement(node, "select");
}

// Returns null when the current realm has no DomWorld or the proxy cannot be made. Fills the state
// slot alone; no element is passed in, so tying the wrapper to its node is not done here.
JSObject* NewElementWrapperProxy(JSContext* cx, JS::HandleObject proto) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    return nullptr;
  }
  js::ProxyOptions options;
  options.setClass(&kElementWrapperProxyClass);
  JSObject* proxy = js::NewProxyObject(cx, &kElementOwnPropertiesHandler, JS::UndefinedHandleValue,
                                       proto, options);
  if (!proxy) {
    return nullptr;
  }
  // Owned by the proxy from here (freed by its finalizer).
  js::SetProxyReservedSlot(proxy, kOwnStateSlot,
                           JS::PrivateValue(new OwnPropertiesState{world->GetWeakPtr(), {}}));
  return proxy;
}

// Compares the class by address, and accepts null.
bool IsElementWrapperProxy(const JSObject* object) {
  return object && JS::GetClass(object) == &kElementWrapperProxyClass;
}

// Lets callers use one slot number for both kinds of wrapper. The branch is needed because a proxy
// keeps its reserved slots in a different place from an ordinary object.
const JS::Value& WrapperSlot(JSObject* wrapper, size_t slot) {
  return IsElementWrapperProxy(wrapper) ? js::GetProxyReservedSlot(wrapper, slot)
                                        : JS::GetReservedSlot(wrapper, slot);
}

void SetWrapperSlot(JSObject* wrapper, size_t slot, const JS::Value& value) {
  if (IsElementWrapperProxy(wrapper)) {
    js::SetProxyReservedSlot(wrapper, slot, value);
  } else {
    JS::SetReservedSlot(wrapper, slot, value);
  }
}

// Null or undefined removes the option at the index, an option element replaces it or extends the
// list, and any other value throws a TypeError before the tree is touched.
bool SetSelectOption(JSContext* cx, dom::Element* select, uint32_t index, JS::HandleValue value,
                     const char* interface) {
  dom::Node* option = nullptr;
  if (!value.isNullOrUndefined()) {
    option = value.isObject() ? DomWorld::UnwrapNode(&value.toObject()) : nullptr;
    if (!option || !IsHtmlElement(*option, "option")) {
      return ThrowError(cx, JSEXN_TYPEERR,
                        std::string("Failed to set an indexed property on '") + interface +
                            "': the value is not of type 'HTMLOptionElement'.");
    }
  }
  std::vector<dom::Element*> options = dom::SelectOptions(*select);
  const size_t length = options.size();
  if (!option) {
    if (index < length) {
      // Holds a reference through the removal, since the tree's own may be the last one.
      scoped_refptr<dom::Node> removed = options[index];
      removed->Remove();
    }
    return true;
  }
  scoped_refptr<dom::Node> keep(option);
  if (index >= length) {
    // Too large an index is ignored without an exception. This also bounds the loop below, which
    // would otherwise create an element for every missing position.
    if (index >= kMaxSelectOptions) {
      return true;
    }
    // Asked before the gap is filled, so a refused option leaves no blank options behind in the
    // select.
    if (select->PreInsertionError(option, nullptr) != dom::Node::TreeEditError::kNone) {
      return idl::ThrowDomException(cx, idl::DomExceptionName::kHierarchyRequestError,
                                    "The option cannot go into its select.");
    }
    // With 2 options and index 4, this adds blanks at 2 and 3, and the new option then lands at 4.
    for (size_t gap = length; gap < index && select->document(); ++gap) {
      select->AppendChild(select->document()->CreateElement("option"));
    }
    select->AppendChild(keep);
    return true;
  }
  scoped_refptr<dom::Node> replaced = options[index];
  // The option's own parent does the replacing, because an option can sit in an optgroup rather
  // than directly in the select.
  dom::Node* parent = replaced->parent();
  // Putting an option where it already is changes nothing and succeeds, before any replacement is
  // tried.
  if (replaced.get() == option) {
    return true;
  }
  if (!parent || parent->ReplacementError(option, replaced.get()) != dom::Node::TreeEditError::kNone ||
      parent->ReplaceChild(keep, replaced.get()) != dom::Node::ReplaceResult::kReplaced) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kHierarchyRequestError,
                                  "The option cannot take that option's place.");
  }
  return true;
}

}  // namespace script
