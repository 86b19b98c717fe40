/*
 * Resolves a bare or `window.` lookup that nothing else answers to a child frame's window or to
 * elements of the document. InstallWindowPrototypeChain puts one proxy object between
 * Window.prototype and EventTarget's prototype, with a WindowNamesState in its reserved slot. An
 * engine lookup reaching the proxy enters getOwnPropertyDescriptor, which tries the child frames,
 * then the cached element names, and gives way when Shadowed finds the property elsewhere on the
 * chain. Wrapping, child windows and prototype lookups go through the DomWorld or may run script,
 * so the world and the names are fetched again after such calls.
 */
#include "renderer/bindings/window_named_properties.h"

#include <jsfriendapi.h>
#include <js/Conversions.h>
#include <js/Proxy.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/platform_object_proxy.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"

namespace script {
namespace {

// The elements a name attribute names on the window.
bool NamedByItsName(const dom::Element& element) {
  return element.HasTag("embed") || element.HasTag("form") || element.HasTag("img") ||
         element.HasTag("object");
}

// Whether `element` is one of the window's named objects called `name`.
bool IsNamedObject(const dom::Element& element, const std::string& name) {
  if (!element.IsHtml() || name.empty()) {
    return false;
  }
  // An id match counts for any HTML element, while a name match needs one of the four tags. This
  // test must agree with the walk in WindowNamesState::Find, or a collection would hold other
  // elements than were counted.
  if (element.id() == name) {
    return true;
  }
  const std::string* own_name = NamedByItsName(element) ? element.GetAttribute("name") : nullptr;
  return own_name && *own_name == name;
}

struct NamedObjects {
  // The first in tree order, held by the tree while no tree changed since
  // the names were found.
  dom::Element* first = nullptr;
  // Decides what a lookup gives: 1 is the element itself, more is a collection.
  size_t count = 0;
};

// Belongs to the proxy, whose finalize deletes it. The world is held weakly because the garbage
// collector may keep the proxy longer than the world lives.
struct WindowNamesState {
  base::WeakPtr<DomWorld> world;
  // Empty until the first walk, so it equals no version and the first lookup has to fill `names`.
  std::optional<uint64_t> found_at;
  std::unordered_map<std::string, NamedObjects> names;

  // The named objects called `name` in the document now, or null.
  const NamedObjects* Find(const std::string& name) {
    DomWorld* owner = world.get();
    if (!owner) {
      return nullptr;
    }
    // The version is not tied to one document, so a change in another tree also causes a new walk
    // here.
    if (found_at != dom::Document::TreeVersion()) {
      names.clear();
      dom::Document* document = owner->document();
      for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document)) {
        dom::Element* element = node->AsElement();
        if (!element || !element->IsHtml()) {
          continue;
        }
        const std::string* own_name =
            NamedByItsName(*element) ? element->GetAttribute("name") : nullptr;
        for (const std::string* key : {&element->id(), own_name}) {
          // An element whose id and name are equal counts once: `<img id="a" name="a">` adds 1
          // under "a", not 2, which would turn the element into a collection. With id "a" and name
          // "b" it is entered under both.
          if (!key || key->empty() || (key == own_name && *own_name == element->id())) {
            continue;
          }
          NamedObjects& objects = names[*key];
          // The walk goes in tree order, so the first element stored stays and later ones only
          // raise the count.
          objects.first = objects.first ? objects.first : element;
          ++objects.count;
        }
      }
      found_at = dom::Document::TreeVersion();
    }
    // The pointer leads into `names` and dies when a later call clears the map, so don't keep it
    // across anything that may change a tree.
    auto it = names.find(name);
    return it == names.end() ? nullptr : &it->second;
  }
};

WindowNamesState* StateOf(JSObject* proxy) {
  return static_cast<WindowNamesState*>(js::GetProxyReservedSlot(proxy, 0).toPrivate());
}

// The name `id` is, if it is a string or an index (a name may be digits).
std::optional<std::string> NameOf(JSContext* cx, JS::HandleId id) {
  // Symbols have no name here. The integer id 12 becomes the string "12" below.
  if (!id.isString() && !id.isInt()) {
    return std::nullopt;
  }
  JS::RootedValue value(cx);
  if (!JS_IdToValue(cx, id, &value)) {
    return std::nullopt;
  }
  JS::RootedString string(cx, JS::ToString(cx, value));
  JS::UniqueChars chars = string ? JS_EncodeStringToUTF8(cx, string) : nullptr;
  if (!chars) {
    // The caller treats a missing name as "no such property" and reports success, which must not
    // leave an exception pending.
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  return std::string(chars.get());
}

// Whether the window or one of its prototypes (but this object) has `id`:
// what a page defines, and every interface member, wins over a name.
bool Shadowed(JSContext* cx, JS::HandleObject self, JS::HandleObject global, JS::HandleId id,
              bool* shadowed) {
  *shadowed = false;
  JS::RootedObject object(cx, global);
  while (object) {
    // Asking this object for its own properties would come back through getOwnPropertyDescriptor
    // to this function without end. The walk goes on past it, so an element with the id
    // "addEventListener" does not hide EventTarget's method.
    if (object != self) {
      bool own = false;
      if (!JS_HasOwnPropertyById(cx, object, id, &own)) {
        // False means an exception, not "not shadowed"; the answer itself is in `*shadowed`.
        return false;
      }
      if (own) {
        *shadowed = true;
        return true;
      }
    }
    if (!JS_GetPrototype(cx, object, &object)) {
      return false;
    }
  }
  return true;
}

// Holds no data of its own, since one constant instance serves the proxies of all windows; what
// differs between them is in the reserved slot.
class WindowPropertiesHandler : public PlatformObjectProxyHandler {
 public:
  static const char kFamily;
  constexpr WindowPropertiesHandler() : PlatformObjectProxyHandler(&kFamily) {}

  bool getOwnPropertyDescriptor(
      JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
      JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override {
    // Set first, so that each early `return true` below reads as "no such property".
    desc.set(mozilla::Nothing());
    if (id.isWellKnownSymbol(JS::SymbolCode::toStringTag)) {
      JSString* tag = JS_NewStringCopyZ(cx, "WindowProperties");
      if (!tag) {
        return false;
      }
      desc.set(mozilla::Some(
          JS::PropertyDescriptor::Data(JS::StringValue(tag), {JS::PropertyAttribute::Configurable})));
      return true;
    }
    WindowNamesState* state = StateOf(proxy);
    DomWorld* world = state->world.get();
    // Once the world is gone, names are simply absent rather than an error.
    if (!world) {
      return true;
    }
    // 1. A child frame's window, by its container's name (its indices are
    // the window's own properties: ScriptContext::ForgetChildWindowIndices).
    JS::RootedValue value(cx);
    std::optional<std::string> name = NameOf(cx, id);
    if (name && !name->empty() && !ArrayIndexOf(id)) {
      if (!world->ChildWindow(cx, DomWorld::ChildWindowKey(*name), &value)) {
        return false;
      }
      // The call may have run script: the world is looked up again.
      world = state->world.get();
      if (value.isObject() && world) {
        bool shadowed = false;
        JS::RootedObject global(cx, world->context()->global());
        if (!Shadowed(cx, proxy, global, id, &shadowed)) {
          return false;
        }
        // A shadowed name ends the lookup here with no property: whatever hides the frame's window
        // would hide an element of that name too.
        if (!shadowed) {
          desc.set(mozilla::Some(JS::PropertyDescriptor::Data(
              value, {JS::PropertyAttribute::Enumerable, JS::PropertyAttribute::Configurable})));
        }
        return true;
      }
    }
    // 2. The elements of that id or name.
    if (!world || !name || !state->Find(*name)) {
      return true;
    }
    JS::RootedObject global(cx, world->context()->global());
    bool shadowed = false;
    if (!Shadowed(cx, proxy, global, id, &shadowed)) {
      return false;
    }
    // Looked up again: the prototypes' lookups may have run a page's code.
    const NamedObjects* objects = shadowed ? nullptr : state->Find(*name);
    // Find gives null for a world that has gone, so a result here also shows that `world` can
    // still be used below.
    if (!objects) {
      return true;
    }
    if (objects->count == 1) {
      JSObject* wrapper = world->Wrap(objects->first);
      if (!wrapper) {
        return false;
      }
      value.setObject(*wrapper);
    } else {
      // The filter keeps its own copy of the name, because it may be run after this call has
      // returned and its locals are gone.
      JSObject* collection = NewLiveNodeList(
          cx, world, world->document(), NodeListInterface::kHTMLCollection,
          [name = *name](dom::Node& root, std::vector<dom::Node*>& out) {
            for (dom::Node* node = root.FirstChild(); node; node = node->NextInTree(&root)) {
              if (dom::Element* element = node->AsElement(); element && IsNamedObject(*element, name)) {
                out.push_back(element);
              }
            }
          });
      if (!collection) {
        return false;
      }
      value.setObject(*collection);
    }
    // Writable matters: an ordinary assignment is refused when the inherited data property is
    // read-only, and otherwise makes an own property on the window.
    desc.set(mozilla::Some(JS::PropertyDescriptor::Data(
        value, {JS::PropertyAttribute::Writable, JS::PropertyAttribute::Configurable})));
    return true;
  }

  // Nothing can be defined on it or deleted from it.
  bool defineProperty(JSContext*, JS::HandleObject, JS::HandleId, JS::Handle<JS::PropertyDescriptor>,
                      JS::ObjectOpResult& result) const override {
    // The refusal is recorded in `result` and the call itself succeeds, which leaves it to the
    // caller whether to throw, as strict code does.
    return result.failCantDefineWindowNamedProperty();
  }

  bool delete_(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
               JS::ObjectOpResult& result) const override {
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(cx);
    // Uses the same lookup as a read, so deleting a missing or shadowed name succeeds and deleting
    // a visible one is refused.
    if (!getOwnPropertyDescriptor(cx, proxy, id, &desc)) {
      return false;
    }
    return desc.isSome() ? result.failCantDeleteWindowNamedProperty() : result.succeed();
  }

  // The names are not enumerable; only the tag is listed.
  bool ownPropertyKeys(JSContext* cx, JS::HandleObject,
                       JS::MutableHandleIdVector props) const override {
    return props.append(JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, JS::SymbolCode::toStringTag)));
  }

  const char* className(JSContext*, JS::HandleObject) const override { return "WindowProperties"; }

  void finalize(JS::GCContext*, JSObject* proxy) const override {
    // A private pointer is stored as a double. A proxy collected before its state was set still
    // has undefined in the slot, and there is nothing to delete.
    if (js::GetProxyReservedSlot(proxy, 0).isDouble()) {
      delete StateOf(proxy);
    }
  }
};

const char WindowPropertiesHandler::kFamily = 0;
constexpr WindowPropertiesHandler kWindowPropertiesHandler;
const JSClass kWindowPropertiesClass =
    PROXY_CLASS_DEF("WindowProperties", JSCLASS_HAS_RESERVED_SLOTS(1));

bool IllegalConstructor(JSContext* cx, unsigned, JS::Value*) {
  return ThrowError(cx, JSEXN_TYPEERR, "Illegal constructor");
}

}  // namespace

// Builds the chain window, Window.prototype, named properties object, `event_target_prototype`.
// EventTarget should already be defined on `global`, as the Window constructor takes its prototype
// from there.
bool InstallWindowPrototypeChain(JSContext* cx, DomWorld* world, JS::HandleObject global,
                                 JS::HandleObject event_target_prototype) {
  // 1. The named properties object.
  js::ProxyOptions options;
  options.setClass(&kWindowPropertiesClass);
  JS::RootedObject named(cx, js::NewProxyObject(cx, &kWindowPropertiesHandler,
                                                JS::UndefinedHandleValue, event_target_prototype,
                                                options));
  if (!named) {
    return false;
  }
  auto* state = new WindowNamesState();
  state->world = world->GetWeakPtr();
  // From here the proxy owns the state, so the failure returns below need not free it.
  js::SetProxyReservedSlot(named, 0, JS::PrivateValue(state));
  // 2. Window.prototype over it, and the interface object (which cannot be
  // called) over EventTarget's.
  JS::RootedObject prototype(cx, JS_NewObjectWithGivenProto(cx, nullptr, named));
  // The constructor flag lets `new Window()` reach IllegalConstructor and its message.
  JSFunction* function = JS_NewFunction(cx, IllegalConstructor, 0, JSFUN_CONSTRUCTOR, "Window");
  JS::RootedObject constructor(cx, function ? JS_GetFunctionObject(function) : nullptr);
  JS::RootedValue event_target(cx);
  if (!prototype || !constructor || !JS_GetProperty(cx, global, "EventTarget", &event_target)) {
    return false;
  }
  // Null when the global's EventTarget is not an object; Window then keeps the default function
  // prototype.
  JS::RootedObject event_target_object(cx, event_target.isObject() ? &event_target.toObject()
                                                                   : nullptr);
  JS::RootedValue prototype_value(cx, JS::ObjectValue(*prototype));
  JS::RootedValue constructor_value(cx, JS::ObjectValue(*constructor));
  JS::RootedString tag(cx, JS_NewStringCopyZ(cx, "Window"));
  JS::RootedId tag_id(cx, JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, JS::SymbolCode::toStringTag)));
  // Attributes of 0 leave a property writable and configurable but not enumerable. `prototype` is
  // fixed for good, while the tag is read-only but can be redefined.
  if (!tag ||
      !JS_DefineProperty(cx, constructor, "prototype", prototype_value,
                         JSPROP_READONLY | JSPROP_PERMANENT) ||
      !JS_DefineProperty(cx, prototype, "constructor", constructor_value, 0) ||
      !JS_DefinePropertyById(cx, prototype, tag_id, tag, JSPROP_READONLY) ||
      (event_target_object && !JS_SetPrototype(cx, constructor, event_target_object)) ||
      !JS_DefineProperty(cx, global, "Window", constructor_value, 0)) {
    // The window's own prototype is still untouched on this path, because it is switched only as
    // the last step.
    return false;
  }
  // 3. The window inherits from it.
  return JS_SetPrototype(cx, global, prototype);
}

}  // namespace script
