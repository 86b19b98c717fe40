/*
 * Makes a world's navigator object and answers for what hangs from it: plugin and MIME type lists,
 * geolocation, media devices and key system access. InstallNavigator stores the object, with its
 * frame in reserved slot 0, under a private key that WindowNavigator reads. The This... functions
 * check a receiver's class and yield the frame or object the member functions work on. Several
 * answers start from a built-in value and pass through the frame's hooks, which may change it.
 * Geolocation callbacks stay in the world, keyed by the request id that the Geolocation object
 * hands out, so both sides depend on that id.
 */
#include "renderer/frame/navigator.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/Promise.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/system/sys_info.h"
#include "base/values.h"
#include "content/public/renderer/content_renderer_client.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_dictionaries.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Redoze/126.0.0.0 Durezevi/537.36";
// The renderer switch of the user's accepted languages (comma-separated).
constexpr char kAcceptLanguagesSwitch[] = "accept-lang";
// Used when the switch is absent or empty. AcceptLanguages splits it at the comma into "en-US" and
// "en".
constexpr char kDefaultAcceptLanguages[] = "en-US,en";
// Where each world keeps what its navigator hands out more than once.
constexpr char kKeyboardKey[] = "navigator.keyboard";
constexpr char kPluginsKey[] = "navigator.plugins";
constexpr char kMimeTypesKey[] = "navigator.mimeTypes";
constexpr char kGeolocationKey[] = "navigator.geolocation";
constexpr char kMediaDevicesKey[] = "navigator.mediaDevices";
// Holds a plain object that maps a request id in decimal to an array [success, error].
// StartGeolocationRequest fills it and Geolocation::Deliver reads it, so the key, the id format
// and the order in the array have to change in both together.
constexpr char kGeolocationCallbacksKey[] = "geolocation.callbacks";

// The objects of a world's navigator; slot 0: their frame (which owns
// the world, so outlives them).
constexpr JSClass kNavigatorClass = {"Navigator", JSCLASS_HAS_RESERVED_SLOTS(1)};
// FrameOfThis compares classes by address, so the class given to NewPlatformObject and the one
// checked on a call must be this same object, not an equal copy.
constexpr JSClass kGeolocationClass = {"Geolocation", JSCLASS_HAS_RESERVED_SLOTS(1)};
constexpr JSClass kMediaDevicesClass = {"MediaDevices", JSCLASS_HAS_RESERVED_SLOTS(1)};

// Null when the current realm has no script context; callers test for that before they use it.
script::ScriptContext* ContextOf(JSContext* cx) {
  return script::ScriptContext::FromCurrentRealm(cx);
}

// Turns `this` of a native call into the frame kept in slot 0. The class check comes first because
// page script can apply a function to an arbitrary object, and slot 0 holds a RenderFrame pointer
// just for the classes whose objects are made that way here. On a mismatch the result is null with
// a TypeError pending.
RenderFrame* FrameOfThis(JSContext* cx, const JS::CallArgs& args, const JSClass* cls) {
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != cls) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<RenderFrame>(&args.thisv().toObject(), 0);
}

// A new object of the interface `name` for `frame`'s world, or the one the
// world keeps under `key`; into args.rval().
bool ReturnWorldObject(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, const char* key,
                       const char* name, const JSClass* cls) {
  script::ScriptContext* context = ContextOf(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!world) {
    return script::ThrowError(cx, JSEXN_TYPEERR, "The document has no window.");
  }
  // The cache is what keeps identity: two reads of navigator.geolocation in one world give the
  // same object, along with whatever properties the page put on it.
  JS::RootedValue cached(cx);
  if (!context->GetPrivate(key, &cached)) {
    return false;
  }
  if (!cached.isObject()) {
    JSObject* object = world->NewPlatformObject(name, cls);
    if (!object) {
      return false;
    }
    // The frame goes in before the object is cached or returned, since FrameOfThis reads it back
    // on the first method call. It is stored as a raw private pointer that the garbage collector
    // does not follow.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(frame));
    cached.setObject(*object);
    if (!context->SetPrivate(key, cached)) {
      return false;
    }
  }
  args.rval().set(cached);
  return true;
}

// The plugins a page sees: the fixed list of the five standard PDF
// viewers, or (when the browser's preferences for the page allow it) the
// real plugin data, which the embedder may change.
std::vector<PluginInfo> PluginsOf(RenderFrame* frame) {
  // The fixed list returns early and does not pass through the hooks. It yields five plugins with
  // two MIME types apiece, so navigator.mimeTypes then has ten items. The filename is the same for
  // all five; they differ just in name.
  if (!frame->web_preferences().allow_non_empty_navigator_plugins) {
    std::vector<PluginInfo> viewers;
    for (const char* name : {"PDF Viewer", "Redoze PDF Viewer", "Durezevi PDF Viewer",
                             "Web PDF Viewer", "Built-in PDF Viewer"}) {
      viewers.push_back(PluginInfo{name,
                                   "internal-pdf-viewer",
                                   "Portable Document Format",
                                   {{"application/pdf", "Portable Document Format", {"pdf"}},
                                    {"text/pdf", "Portable Document Format", {"pdf"}}}});
    }
    return viewers;
  }
  // Here the two plugins carry one MIME type each, and "application/pdf" belongs to the second.
  // The hook receives the list by move and its return value is what the page sees, so it can add,
  // drop or reorder entries.
  std::vector<PluginInfo> data = {
      {"Redoze PDF Plugin",
       "internal-pdf-viewer",
       "Portable Document Format",
       {{"application/x-redoze-pdf", "Portable Document Format", {"pdf"}}}},
      {"Redoze PDF Viewer",
       "mhjfbmdgcfjbbpaeojofohoefgiehjai",
       "",
       {{"application/pdf", "", {"pdf"}}}},
  };
  return NavigatorHooks::For(frame).Plugins(frame, std::move(data));
}

// navigator.plugins and navigator.mimeTypes (idl/plugins.idl): made
// together once per world and document, so that each MIME type's
// enabledPlugin is the plugin the plugin list holds. The lists and the
// plugins are legacy platform objects: their items are their own indexed
// properties (read-only, enumerable) and, where no member of the
// interface has the name, their own named ones (read-only, not
// enumerable), fixed when made.
constexpr JSClass kPluginArrayClass = {"PluginArray", JSCLASS_HAS_RESERVED_SLOTS(1)};
constexpr JSClass kMimeTypeArrayClass = {"MimeTypeArray", JSCLASS_HAS_RESERVED_SLOTS(1)};
// Slots: the list's or plugin's length, then the strings of its members.
enum PluginSlot { kPluginLength, kPluginName, kPluginFilename, kPluginDescription, kPluginSlots };
// The last enumerator of this and the neighbouring slot enums is the slot count given to
// JSCLASS_HAS_RESERVED_SLOTS, so a new slot goes before it.
enum MimeTypeSlot { kMimeType, kMimeDescription, kMimeSuffixes, kMimeEnabledPlugin, kMimeSlots };
constexpr JSClass kPluginClass = {"Plugin", JSCLASS_HAS_RESERVED_SLOTS(kPluginSlots)};
constexpr JSClass kMimeTypeClass = {"MimeType", JSCLASS_HAS_RESERVED_SLOTS(kMimeSlots)};
// Shared by PluginArray and MimeTypeArray, whose single slot is their length. A Plugin is also a
// list, of its MIME types, but uses kPluginLength from its own slot enum.
constexpr uint32_t kListLengthSlot = 0;

// A granted navigator.requestMediaKeySystemAccess(): its key system and
// the configuration it was granted for.
enum MediaKeySystemAccessSlot { kAccessKeySystem, kAccessConfiguration, kAccessSlots };
constexpr JSClass kMediaKeySystemAccessClass = {"MediaKeySystemAccess",
                                                JSCLASS_HAS_RESERVED_SLOTS(kAccessSlots)};

// Copies `text` into a script string and stores it in the slot. False means the string could not
// be made and the slot is as it was.
bool SetStringSlot(JSContext* cx, JSObject* object, uint32_t slot, std::string_view text) {
  JSString* string = script::NewString(cx, text);
  if (!string) {
    return false;
  }
  JS::SetReservedSlot(object, slot, JS::StringValue(string));
  return true;
}

// Adds `items` to `list` as its indexed properties and, under the name in
// each item's slot `name_slot`, as named ones; its length goes to
// `length_slot`.
bool AddItems(JSContext* cx, JS::HandleObject list, const JS::RootedObjectVector& items,
              uint32_t name_slot, uint32_t length_slot) {
  // The prototype is fetched so that the names pass below can tell which names the interface
  // itself, or something further up its chain, already answers.
  JS::RootedObject proto(cx);
  if (!JS_GetPrototype(cx, list, &proto)) {
    return false;
  }
  // Indexed properties are defined in a pass of their own before any name, so that list[i] matches
  // items[i] whatever the items are called. Read-only and permanent keep script from replacing or
  // deleting them.
  for (size_t i = 0; i < items.length(); ++i) {
    JS::RootedValue item(cx, JS::ObjectValue(*items[i]));
    if (!JS_DefineElement(cx, list, static_cast<uint32_t>(i), item,
                          JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
      return false;
    }
  }
  for (size_t i = 0; i < items.length(); ++i) {
    // A name that is not a string gets no named property; the item stays reachable by its index.
    JS::RootedValue name(cx, JS::GetReservedSlot(items[i], name_slot));
    JS::RootedId id(cx);
    if (!name.isString() || !JS_ValueToId(cx, name, &id)) {
      continue;
    }
    // An index, a name already taken or a member's name stays as it is.
    bool taken = id.isInt();
    // The first item with a name wins. With the fixed viewers, "application/pdf" is the name of
    // items 0, 2, 4, 6 and 8 of navigator.mimeTypes, and the named property leads to item 0. The
    // own-property check is what stops the later four from redefining a permanent property.
    if (!taken && !JS_AlreadyHasOwnPropertyById(cx, list, id, &taken)) {
      return false;
    }
    // Looks along the prototype chain, so an item called "length" or "item" does not hide the
    // member of that name. Such an item is still found by namedItem(), which compares slots and
    // not properties.
    if (!taken && proto && !JS_HasPropertyById(cx, proto, id, &taken)) {
      return false;
    }
    JS::RootedValue item(cx, JS::ObjectValue(*items[i]));
    if (!taken && !JS_DefinePropertyById(cx, list, id, item, JSPROP_READONLY | JSPROP_PERMANENT)) {
      return false;
    }
  }
  // Written after the properties are in place. Until then LengthOf reads the slot as 0, so a
  // partly filled list reports itself as empty.
  JS::SetReservedSlot(list, length_slot, JS::Int32Value(static_cast<int32_t>(items.length())));
  return true;
}

// Builds the whole graph for the current plugin data and stores both lists under their private
// keys. Nothing is stored until every object has been made and filled, so a failure on the way
// leaves no half-built list in the cache.
bool MakePluginLists(JSContext* cx, script::ScriptContext* context, RenderFrame* frame) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return script::ThrowError(cx, JSEXN_TYPEERR, "The document has no window.");
  }
  JS::RootedObject plugins(cx, world->NewPlatformObject("PluginArray", &kPluginArrayClass));
  JS::RootedObject mime_types(cx, world->NewPlatformObject("MimeTypeArray", &kMimeTypeArrayClass));
  if (!plugins || !mime_types) {
    return false;
  }
  // These vectors root the new objects while further allocations may run the garbage collector;
  // the lists themselves hold them only once AddItems has run.
  JS::RootedObjectVector plugin_items(cx);
  JS::RootedObjectVector all_mime_items(cx);
  for (const PluginInfo& info : PluginsOf(frame)) {
    JS::RootedObject plugin(cx, world->NewPlatformObject("Plugin", &kPluginClass));
    if (!plugin || !SetStringSlot(cx, plugin, kPluginName, info.name) ||
        !SetStringSlot(cx, plugin, kPluginFilename, info.filename) ||
        !SetStringSlot(cx, plugin, kPluginDescription, info.description)) {
      return false;
    }
    // The same MimeType object goes into this plugin's own items and into the list across all
    // plugins. That gives a page the identity it expects: with the fixed viewers, plugins[1][0]
    // and mimeTypes[2] are one object.
    JS::RootedObjectVector mime_items(cx);
    for (const PluginInfo::MimeType& mime : info.mime_types) {
      JS::RootedObject mime_type(cx, world->NewPlatformObject("MimeType", &kMimeTypeClass));
      // Suffixes become one comma-separated string: {"pdf"} gives "pdf", and two suffixes "a" and
      // "b" would give "a,b".
      if (!mime_type || !SetStringSlot(cx, mime_type, kMimeType, mime.type) ||
          !SetStringSlot(cx, mime_type, kMimeDescription, mime.description) ||
          !SetStringSlot(cx, mime_type, kMimeSuffixes, base::JoinString(mime.suffixes, ","))) {
        return false;
      }
      // Points back at the plugin, which in turn holds the MIME type as an item. The cycle is no
      // leak, since the garbage collector traces reserved slots and properties alike.
      JS::SetReservedSlot(mime_type, kMimeEnabledPlugin, JS::ObjectValue(*plugin));
      if (!mime_items.append(mime_type) || !all_mime_items.append(mime_type)) {
        return false;
      }
    }
    // A plugin indexes its items by MIME type, whereas the plugin list below indexes by plugin
    // name; the slot argument makes the difference.
    if (!AddItems(cx, plugin, mime_items, kMimeType, kPluginLength) ||
        !plugin_items.append(plugin)) {
      return false;
    }
  }
  if (!AddItems(cx, plugins, plugin_items, kPluginName, kListLengthSlot) ||
      !AddItems(cx, mime_types, all_mime_items, kMimeType, kListLengthSlot)) {
    return false;
  }
  JS::RootedValue plugins_value(cx, JS::ObjectValue(*plugins));
  JS::RootedValue mime_types_value(cx, JS::ObjectValue(*mime_types));
  return context->SetPrivate(kPluginsKey, plugins_value) &&
         context->SetPrivate(kMimeTypesKey, mime_types_value);
}

// navigator.plugins or navigator.mimeTypes, made with the other on first
// use.
bool ReturnPluginList(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, const char* key) {
  script::ScriptContext* context = ContextOf(cx);
  if (!context) {
    return false;
  }
  JS::RootedValue cached(cx);
  if (!context->GetPrivate(key, &cached)) {
    return false;
  }
  // On a miss MakePluginLists stores both lists, and the second GetPrivate picks the one asked
  // for. Reading navigator.plugins therefore also fills the cache for navigator.mimeTypes. Later
  // changes to preferences or hooks do not reach lists already cached.
  if (!cached.isObject() &&
      (!MakePluginLists(cx, context, frame) || !context->GetPrivate(key, &cached))) {
    return false;
  }
  args.rval().set(cached);
  return true;
}

// `this` when it is an object of `cls`, else null with a TypeError thrown.
JSObject* ThisOfClass(JSContext* cx, const JS::CallArgs& args, const JSClass* cls) {
  // Reserved slots mean different things per class, so the class has to match before a caller
  // reads one. Unlike FrameOfThis this hands back the object itself, whose data is in its own
  // slots and needs no frame.
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != cls) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return &args.thisv().toObject();
}

// A slot that was not set holds undefined and counts as length 0, so item() on such an object
// answers null and namedItem() finds nothing.
uint32_t LengthOf(JSObject* object, uint32_t slot) {
  const JS::Value length = JS::GetReservedSlot(object, slot);
  return length.isInt32() ? static_cast<uint32_t>(length.toInt32()) : 0;
}

// item(index): the item under `index`, or null past the end.
bool ReturnItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t length_slot,
                uint32_t index) {
  JS::RootedObject list(cx, self);
  // The bound is checked here because a plain element read past the end would give undefined, or
  // something found on the prototype chain, where item() has to give null.
  if (index >= LengthOf(list, length_slot)) {
    args.rval().setNull();
    return true;
  }
  return JS_GetElement(cx, list, index, args.rval());
}

// namedItem(name): the first item whose slot `name_slot` is `name`, or
// null.
bool ReturnNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t length_slot,
                     uint32_t name_slot, const std::string& name) {
  JS::RootedObject list(cx, self);
  // A linear search over the indexed items, by the text in their slots. For duplicates it returns
  // the one with the lowest index, the same item that AddItems put under the name.
  const uint32_t length = LengthOf(list, length_slot);
  for (uint32_t i = 0; i < length; ++i) {
    JS::RootedValue item(cx);
    if (!JS_GetElement(cx, list, i, &item)) {
      return false;
    }
    if (!item.isObject()) {
      continue;
    }
    const JS::Value item_name = JS::GetReservedSlot(&item.toObject(), name_slot);
    if (item_name.isString() && script::ToUtf8(cx, item_name.toString()) == name) {
      args.rval().set(item);
      return true;
    }
  }
  args.rval().setNull();
  return true;
}

bool ReturnSlot(JS::CallArgs& args, JSObject* self, uint32_t slot) {
  args.rval().set(JS::GetReservedSlot(self, slot));
  return true;
}

// The accepted languages after the frame's hook has seen them. The result has at least one entry
// even when the hook returns none, which NavigatorLanguage relies on when it takes front().
std::vector<std::string> Languages(RenderFrame* frame) {
  std::vector<std::string> languages =
      NavigatorHooks::For(frame).Languages(frame, AcceptLanguages(frame->render_thread()->command_line()));
  if (languages.empty()) {
    languages.push_back("en-US");
  }
  return languages;
}

// A new error object of `type` with `message` (and `name` when given).
bool NewError(JSContext* cx, JSExnType type, std::string_view message, const char* name,
              JS::MutableHandleObject out) {
  // The error object is made by throwing it and taking the pending exception back. It then has to
  // be cleared, or the engine would treat the surrounding native call as having thrown.
  script::ThrowError(cx, type, message);
  JS::RootedValue error(cx);
  if (!JS_GetPendingException(cx, &error) || !error.isObject()) {
    return false;
  }
  JS_ClearPendingException(cx);
  out.set(&error.toObject());
  if (name) {
    // Defined as an own property with no flags: not enumerable, but writable and configurable.
    // With "InvalidStateError" the object's name reads so, while it is still an ordinary Error
    // made for `type`.
    JS::RootedValue name_value(cx, JS::StringValue(script::NewString(cx, name)));
    if (!JS_DefineProperty(cx, out, "name", name_value, 0)) {
      return false;
    }
  }
  return true;
}

// Returns a promise already rejected with a new error.
bool ReturnRejected(JSContext* cx, JS::CallArgs& args, JSExnType type, std::string_view message,
                    const char* name = nullptr) {
  JS::RootedObject reason(cx);
  if (!NewError(cx, type, message, name, &reason)) {
    return false;
  }
  // The native call itself succeeds and returns true; the page learns of the error through the
  // promise. False is kept for when the error or the promise could not be made.
  JS::RootedValue value(cx, JS::ObjectValue(*reason));
  JS::RootedObject promise(cx, JS::CallOriginalPromiseReject(cx, value));
  if (!promise) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

// getCurrentPosition / watchPosition.
bool StartGeolocationRequest(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, bool watch,
                             JS::HandleObject success, JS::HandleObject error,
                             const script::PositionOptions& options) {
  // Registers a request with the frame's Geolocation and files the page's callbacks under its id.
  // `success` must not be null, as it is dereferenced below; `error` may be.
  script::ScriptContext* context = ContextOf(cx);
  Geolocation* geolocation = frame->GetGeolocation();
  if (!context || !geolocation) {
    return script::ThrowError(cx, JSEXN_TYPEERR, "The document has no geolocation.");
  }
  // The callbacks stay with the world until the request is answered.
  JS::RootedValue holder(cx);
  if (!context->GetPrivate(kGeolocationCallbacksKey, &holder)) {
    return false;
  }
  if (!holder.isObject()) {
    holder.setObjectOrNull(JS_NewPlainObject(cx));
    if (!holder.isObject() || !context->SetPrivate(kGeolocationCallbacksKey, holder)) {
      return false;
    }
  }
  // Index 0 is the success callback and index 1 the error callback, the order Deliver uses. With
  // no error callback, element 1 stays undefined and Deliver passes over it.
  JS::RootedValueArray<2> pair(cx);
  pair[0].setObject(*success);
  if (error) {
    pair[1].setObject(*error);
  }
  JS::RootedObject entry(cx, JS::NewArrayObject(cx, pair));
  if (!entry) {
    return false;
  }
  // The holder and the entry are ready before the request starts, so a failure up to here leaves
  // no request behind. The id is known just from this call on, so the entry is filed afterwards;
  // that is early enough because a Mojo reply arrives in a later task, not inside StartRequest.
  const int32_t id = geolocation->StartRequest(context, watch, options.enableHighAccuracy);
  JS::RootedObject holder_object(cx, &holder.toObject());
  JS::RootedValue entry_value(cx, JS::ObjectValue(*entry));
  if (!JS_DefineProperty(cx, holder_object, std::to_string(id).c_str(), entry_value,
                         JSPROP_ENUMERATE)) {
    return false;
  }
  // A watch returns its id for clearWatch(). A single request returns undefined, as it cannot be
  // cancelled.
  if (watch) {
    args.rval().setInt32(id);
  } else {
    args.rval().setUndefined();
  }
  return true;
}

// The switch that gives a headless renderer its fake capture and output
// devices (a browser switch; in-process renderers see the browser's).
constexpr char kFakeMediaDevicesSwitch[] = "use-fake-device-for-media-stream";

}  // namespace

// Yields null with a TypeError pending when `this` is not a Navigator object.
RenderFrame* ThisNavigator(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfThis(cx, args, &kNavigatorClass);
}

std::string NavigatorAppCodeName(RenderFrame*) {
  return "Mozilla";
}

std::string NavigatorAppName(RenderFrame*) {
  return "Netscape";
}

// Follows the user agent, including a changed one from the hook, so the two agree. "Mozilla/" is
// eight characters long: "Mozilla/5.0 (X11; Linux x86_64) ..." becomes "5.0 (X11; Linux x86_64)
// ...". A user agent without that prefix is returned whole.
std::string NavigatorAppVersion(RenderFrame* frame) {
  std::string ua = NavigatorUserAgent(frame);
  return ua.starts_with("Mozilla/") ? ua.substr(8) : ua;
}

std::string NavigatorPlatform(RenderFrame*) {
  return "Linux x86_64";
}

std::string NavigatorProduct(RenderFrame*) {
  return "Gecko";
}

std::string NavigatorProductSub(RenderFrame*) {
  // The date every engine has answered since Gecko's first release.
  return "20030107";
}

std::string NavigatorUserAgent(RenderFrame* frame) {
  return NavigatorHooks::For(frame).UserAgent(frame, PlatformUserAgent());
}

std::string NavigatorVendor(RenderFrame*) {
  return std::string();
}

std::string NavigatorVendorSub(RenderFrame*) {
  return std::string();
}

// The first entry of the same list that NavigatorLanguages returns, so language and languages[0]
// agree as long as the hook answers alike.
std::string NavigatorLanguage(RenderFrame* frame) {
  return Languages(frame).front();
}

// Builds the array from Languages() on each call and freezes it, so script cannot change the
// entries of what it got.
bool NavigatorLanguages(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  base::Value::List list;
  for (const std::string& language : Languages(frame)) {
    list.Append(language);
  }
  JS::RootedValue value(cx);
  if (!script::FromBaseValue(cx, base::Value(std::move(list)), &value)) {
    return false;
  }
  JS::RootedObject array(cx, &value.toObject());
  if (!JS_FreezeObject(cx, array)) {
    return false;
  }
  args.rval().set(value);
  return true;
}

bool NavigatorOnLine(RenderFrame*) {
  return true;
}

bool NavigatorCookieEnabled(RenderFrame*) {
  return true;
}

// What navigator.plugins says: a page checks the two agree.
bool NavigatorPdfViewerEnabled(RenderFrame* frame) {
  // Asks PluginsOf directly, without building or reading the cached lists. The fixed viewers
  // answer true at the first MIME type; with the real plugin data the result depends on whether
  // the hook leaves an "application/pdf" entry in.
  for (const PluginInfo& plugin : PluginsOf(frame)) {
    for (const PluginInfo::MimeType& mime : plugin.mime_types) {
      if (mime.type == "application/pdf") {
        return true;
      }
    }
  }
  return false;
}

bool NavigatorPlugins(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnPluginList(cx, args, frame, kPluginsKey);
}

bool NavigatorMimeTypes(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnPluginList(cx, args, frame, kMimeTypesKey);
}

JSObject* ThisPluginArray(JSContext* cx, const JS::CallArgs& args) {
  return ThisOfClass(cx, args, &kPluginArrayClass);
}

bool PluginArrayRefresh(JSContext*, JS::CallArgs& args, JSObject*) {
  // The list is the browser's for the document: nothing to read again.
  args.rval().setUndefined();
  return true;
}

bool PluginArrayLength(JSContext*, JS::CallArgs& args, JSObject* self) {
  args.rval().setNumber(LengthOf(self, kListLengthSlot));
  return true;
}

bool PluginArrayItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t index) {
  return ReturnItem(cx, args, self, kListLengthSlot, index);
}

bool PluginArrayNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self,
                          const std::string& name) {
  return ReturnNamedItem(cx, args, self, kListLengthSlot, kPluginName, name);
}

JSObject* ThisMimeTypeArray(JSContext* cx, const JS::CallArgs& args) {
  return ThisOfClass(cx, args, &kMimeTypeArrayClass);
}

bool MimeTypeArrayLength(JSContext*, JS::CallArgs& args, JSObject* self) {
  args.rval().setNumber(LengthOf(self, kListLengthSlot));
  return true;
}

bool MimeTypeArrayItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t index) {
  return ReturnItem(cx, args, self, kListLengthSlot, index);
}

bool MimeTypeArrayNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self,
                            const std::string& name) {
  return ReturnNamedItem(cx, args, self, kListLengthSlot, kMimeType, name);
}

JSObject* ThisPlugin(JSContext* cx, const JS::CallArgs& args) {
  return ThisOfClass(cx, args, &kPluginClass);
}

bool PluginName(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kPluginName);
}

bool PluginFilename(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kPluginFilename);
}

bool PluginDescription(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kPluginDescription);
}

bool PluginLength(JSContext*, JS::CallArgs& args, JSObject* self) {
  args.rval().setNumber(LengthOf(self, kPluginLength));
  return true;
}

bool PluginItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t index) {
  return ReturnItem(cx, args, self, kPluginLength, index);
}

// Looks up by MIME type, since a plugin's items are its MIME types: the name is compared with
// kMimeType and the length comes from the plugin's own slot.
bool PluginNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self, const std::string& name) {
  return ReturnNamedItem(cx, args, self, kPluginLength, kMimeType, name);
}

JSObject* ThisMimeType(JSContext* cx, const JS::CallArgs& args) {
  return ThisOfClass(cx, args, &kMimeTypeClass);
}

bool MimeTypeType(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kMimeType);
}

bool MimeTypeDescription(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kMimeDescription);
}

bool MimeTypeSuffixes(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kMimeSuffixes);
}

bool MimeTypeEnabledPlugin(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kMimeEnabledPlugin);
}

bool NavigatorJavaEnabled(JSContext*, JS::CallArgs& args, RenderFrame*) {
  args.rval().setBoolean(false);
  return true;
}

// The hook is given the machine's real processor count and has the last word on what the page
// sees.
uint64_t NavigatorHardwareConcurrency(RenderFrame* frame) {
  return static_cast<uint64_t>(NavigatorHooks::For(frame).HardwareConcurrency(
      frame, base::SysInfo::NumberOfProcessors()));
}

double NavigatorDeviceMemory(RenderFrame* frame) {
  // The hook starts from the rounded figure, not from the exact amount of memory.
  return NavigatorHooks::For(frame).DeviceMemory(frame, ApproximatedDeviceMemory());
}

bool NavigatorWebdriver(RenderFrame*) {
  return false;
}

int32_t NavigatorMaxTouchPoints(RenderFrame*) {
  return 0;
}

std::optional<std::string> NavigatorDoNotTrack(RenderFrame*) {
  return std::nullopt;
}

bool NavigatorKeyboard(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  script::ScriptContext* context = ContextOf(cx);
  if (!context) {
    return false;
  }
  // Asked before the cache is read, so hiding takes effect even when the world already has a
  // keyboard object. That object stays cached and comes back if the hook stops hiding it.
  if (NavigatorHooks::For(frame).HideKeyboard(frame)) {
    args.rval().setNull();
    return true;
  }
  JS::RootedValue keyboard(cx);
  if (!context->GetPrivate(kKeyboardKey, &keyboard)) {
    return false;
  }
  if (!keyboard.isObject()) {
    // A plain object with no members of its own; it is kept so that repeated reads give the same
    // one.
    keyboard.setObjectOrNull(JS_NewPlainObject(cx));
    if (!keyboard.isObject() || !context->SetPrivate(kKeyboardKey, keyboard)) {
      return false;
    }
  }
  args.rval().set(keyboard);
  return true;
}

bool NavigatorGeolocation(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnWorldObject(cx, args, frame, kGeolocationKey, "Geolocation", &kGeolocationClass);
}

bool NavigatorMediaDevices(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnWorldObject(cx, args, frame, kMediaDevicesKey, "MediaDevices",
                           &kMediaDevicesClass);
}

bool NavigatorRequestMediaKeySystemAccess(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                                          const std::string& key_system,
                                          JS::HandleValue configurations) {
  script::ScriptContext* context = ContextOf(cx);
  if (!context) {
    return false;
  }
  if (key_system.empty()) {
    return ReturnRejected(cx, args, JSEXN_TYPEERR, "The keySystem parameter is empty.");
  }
  // A value that is not an object fails the call with a pending TypeError, whereas the empty cases
  // before and after this one return a rejected promise.
  if (!configurations.isObject()) {
    return script::ThrowError(
        cx, JSEXN_TYPEERR,
        "Failed to execute 'requestMediaKeySystemAccess' on 'Navigator': The provided value "
        "cannot be converted to a sequence.");
  }
  JS::RootedObject configurations_object(cx, &configurations.toObject());
  // `length` stays 0 for an object that is not an array, so such an object takes the same
  // rejection as an empty array.
  bool is_array = false;
  uint32_t length = 0;
  if (!JS::IsArrayObject(cx, configurations_object, &is_array)) {
    return false;
  }
  if (is_array && !JS::GetArrayLength(cx, configurations_object, &length)) {
    return false;
  }
  if (length == 0) {
    return ReturnRejected(cx, args, JSEXN_TYPEERR,
                          "The supportedConfigurations parameter is empty.");
  }
  if (!frame->document()) {
    return ReturnRejected(cx, args, JSEXN_ERR,
                          "The context provided is not associated with a page.",
                          "InvalidStateError");
  }
  JS::RootedObject promise(cx, context->NewPromise());
  if (!promise) {
    return false;
  }
  JS::RootedValue first_configuration(cx);
  // The first configuration is the one kept for getConfiguration(). The read may run a getter of
  // the page, so it can fail with the page's own exception pending.
  if (!JS_GetElement(cx, configurations_object, 0, &first_configuration)) {
    return false;
  }
  // The encrypted-media client: the key systems the renderer supports.
  std::vector<std::string> supported;
  // Each run of the callback replaces the list with the systems it was given. Without a client, or
  // if the callback does not run, the list is empty and any key system is rejected below.
  if (ContentRendererClient* client = frame->render_thread()->client()) {
    client->GetSupportedKeySystems(base::BindRepeating(
        [](std::vector<std::string>* out, std::vector<std::string> systems) {
          *out = std::move(systems);
        },
        base::Unretained(&supported)));
  }
  // Told before the support check, so the hook hears of requests for unsupported key systems too.
  MediaHooks::For(frame).DidRequestMediaKeySystemAccess(frame, key_system);
  // An exact, case-sensitive match of the whole key system string. The configuration plays no part
  // in the decision.
  if (std::find(supported.begin(), supported.end(), key_system) == supported.end()) {
    JS::RootedObject error(cx);
    if (!NewError(cx, JSEXN_ERR, "Unsupported keySystem or supportedConfigurations.",
                  "NotSupportedError", &error)) {
      return false;
    }
    JS::RootedValue reason(cx, JS::ObjectValue(*error));
    if (!JS::RejectPromise(cx, promise, reason)) {
      return false;
    }
  } else {
    script::DomWorld* world = script::DomWorld::FromContext(context);
    JS::RootedObject access(
        cx, world ? world->NewPlatformObject("MediaKeySystemAccess", &kMediaKeySystemAccessClass)
                  : nullptr);
    // The access object is made first and rooted, because making the string can run the garbage
    // collector. A null name covers both failures, as it is not attempted without an access
    // object.
    JSString* name = access ? script::NewString(cx, key_system) : nullptr;
    if (!name) {
      return false;
    }
    // The access holds the configuration it was made for (as the page gave
    // it); both go with the access object.
    JS::SetReservedSlot(access, kAccessKeySystem, JS::StringValue(name));
    JS::SetReservedSlot(access, kAccessConfiguration, first_configuration);
    JS::RootedValue value(cx, JS::ObjectValue(*access));
    if (!script::ScriptContext::ResolvePromise(cx, promise, value)) {
      return false;
    }
  }
  args.rval().setObject(*promise);
  return true;
}

JSObject* ThisMediaKeySystemAccess(JSContext* cx, const JS::CallArgs& args) {
  return ThisOfClass(cx, args, &kMediaKeySystemAccessClass);
}

bool MediaKeySystemAccessKeySystem(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kAccessKeySystem);
}

bool MediaKeySystemAccessGetConfiguration(JSContext*, JS::CallArgs& args, JSObject* self) {
  return ReturnSlot(args, self, kAccessConfiguration);
}

bool MediaKeySystemAccessCreateMediaKeys(JSContext* cx, JS::CallArgs&, JSObject*) {
  // No content decryption module runs here.
  return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kNotSupportedError,
                                        "No key system can decrypt media here.");
}

bool ReturnNavigatorObject(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                           const char* key, const char* name, const JSClass* cls) {
  return ReturnWorldObject(cx, args, frame, key, name, cls);
}

RenderFrame* FrameOfNavigatorObject(JSContext* cx, const JS::CallArgs& args, const JSClass* cls) {
  return FrameOfThis(cx, args, cls);
}

RenderFrame* ThisGeolocation(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfThis(cx, args, &kGeolocationClass);
}

bool GeolocationGetCurrentPosition(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                                   JS::HandleObject success, JS::HandleObject error,
                                   const script::PositionOptions& options) {
  return StartGeolocationRequest(cx, args, frame, /*watch=*/false, success, error, options);
}

bool GeolocationWatchPosition(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                              JS::HandleObject success, JS::HandleObject error,
                              const script::PositionOptions& options) {
  return StartGeolocationRequest(cx, args, frame, /*watch=*/true, success, error, options);
}

// Ids come from the page and may be unknown or stale; ClearWatch ignores those. A frame without a
// Geolocation has nothing to clear.
bool GeolocationClearWatch(JSContext*, JS::CallArgs&, RenderFrame* frame, int32_t id) {
  if (Geolocation* geolocation = frame->GetGeolocation()) {
    geolocation->ClearWatch(id);
  }
  return true;
}

RenderFrame* ThisMediaDevices(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfThis(cx, args, &kMediaDevicesClass);
}

bool MediaDevicesEnumerateDevices(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  script::ScriptContext* context = ContextOf(cx);
  if (!context) {
    return false;
  }
  // Without either switch the list is empty, and the hook still gets it, so it can supply devices
  // of its own. What the hook returns replaces the list.
  std::vector<MediaDeviceInfo> devices;
  if (frame->render_thread()->command_line().HasSwitch(kFakeMediaDevicesSwitch) ||
      (base::CommandLine::InitializedForCurrentProcess() &&
       base::CommandLine::ForCurrentProcess()->HasSwitch(kFakeMediaDevicesSwitch))) {
    // Labels stay empty without a capture permission.
    devices = {{"default", "audioinput", "", "fake-audio"},
               {"fake-microphone-2", "audioinput", "", "fake-audio-2"},
               {"fake-camera-1", "videoinput", "", "fake-video"},
               {"fake-camera-2", "videoinput", "", "fake-video-2"},
               {"default", "audiooutput", "", "fake-audio"}};
  }
  devices = MediaHooks::For(frame).MediaDevices(frame, std::move(devices));
  base::Value::List list;
  for (const MediaDeviceInfo& device : devices) {
    base::Value::Dict entry;
    entry.Set("deviceId", device.device_id);
    entry.Set("kind", device.kind);
    entry.Set("label", device.label);
    entry.Set("groupId", device.group_id);
    list.Append(std::move(entry));
  }
  JS::RootedValue value(cx);
  // The promise is resolved before it is returned. Handlers the page attaches still run, since
  // promise reactions are queued as jobs and not run in place.
  JS::RootedObject promise(cx, context->NewPromise());
  if (!promise || !script::FromBaseValue(cx, base::Value(std::move(list)), &value) ||
      !script::ScriptContext::ResolvePromise(cx, promise, value)) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

// Entries are trimmed and empty ones dropped: "de, ,fr" gives "de" and "fr". A switch value of
// commas alone is not empty, so it misses the default above and ends in the last fallback. The
// result thus has at least one entry.
std::vector<std::string> AcceptLanguages(const base::CommandLine& command_line) {
  std::string list = command_line.GetSwitchValueASCII(kAcceptLanguagesSwitch);
  if (list.empty()) {
    list = kDefaultAcceptLanguages;
  }
  std::vector<std::string> languages = base::SplitString(
      list, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  if (languages.empty()) {
    languages.push_back("en-US");
  }
  return languages;
}

// Rounds physical memory down to a power of two between 0.25 and 8 GiB, so a page learns a coarse
// size. For 6 GiB the step goes 0.25, 0.5, 1, 2, 4 and stops, as 8 is more than 6. For 32 GiB it
// stops at 8 through the cap, and for less than 0.5 GiB it stays at 0.25.
double ApproximatedDeviceMemory() {
  const double gib = static_cast<double>(base::SysInfo::AmountOfPhysicalMemory()) /
                     (1024.0 * 1024.0 * 1024.0);
  double step = 0.25;
  while (step * 2 <= gib && step < 8) {
    step *= 2;
  }
  return step;
}

// The built-in string before any hook; NavigatorUserAgent is what a page reads.
std::string PlatformUserAgent() {
  return kUserAgent;
}

namespace {
// The world's navigator, kept with its context.
constexpr char kNavigatorKey[] = "navigator";
}  // namespace

// Makes the world's navigator; it has to run before script in the world reads window.navigator.
// False means the world has none from this call.
bool InstallNavigator(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  // Enters the context's realm first, since the objects below are created in the current one.
  script::ContextScope scope(context);
  script::DomWorld* world = script::DomWorld::FromContext(context);
  JS::RootedObject navigator(cx,
                             world ? world->NewPlatformObject("Navigator", &kNavigatorClass)
                                   : nullptr);
  if (!navigator) {
    // Failure is reported by the return value alone. A pending exception is dropped here so that
    // it does not surface in whatever script runs next.
    JS_ClearPendingException(cx);
    return false;
  }
  JS::SetReservedSlot(navigator, 0, JS::PrivateValue(frame));
  JS::RootedValue value(cx, JS::ObjectValue(*navigator));
  // The window's navigator attribute reads it (WindowNavigator).
  if (!context->SetPrivate(kNavigatorKey, value)) {
    JS_ClearPendingException(cx);
    return false;
  }
  return true;
}

// Works on the current realm's context, so it returns the navigator that InstallNavigator stored
// for that world.
bool WindowNavigator(JSContext* cx, JS::CallArgs& args, RenderFrame*) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  return context && context->GetPrivate(kNavigatorKey, args.rval());
}

Geolocation::Geolocation(RenderFrame* frame) : frame_(frame) {}

Geolocation::~Geolocation() = default;

// Records the request and makes sure a connection exists. The id returned is the key under which
// the caller files the callbacks; single requests and watches draw from one counter, so their ids
// do not collide.
int32_t Geolocation::StartRequest(script::ScriptContext* context, bool watch,
                                  bool enable_high_accuracy) {
  const int32_t id = next_id_++;
  requests_[id] = Request{context, watch};
  // The flag is sticky: once a request has asked for high accuracy, later connections ask for it
  // too. An open connection is told at once; with none open, EnsureConnection tells the new one.
  // Either way a connection is told once, and the hook hears of it just before.
  if (enable_high_accuracy && !high_accuracy_) {
    high_accuracy_ = true;
    if (service_) {
      DeviceHooks::For(frame_).WillRequestHighAccuracy(frame_);
      service_->SetHighAccuracy(true);
    }
  }
  EnsureConnection();
  return id;
}

void Geolocation::ClearWatch(int32_t id) {
  auto it = requests_.find(id);
  // Only watches can be cleared. If a single request got id 4 and a watch id 5, clearWatch(4)
  // changes nothing and clearWatch(5) removes the watch.
  if (it != requests_.end() && it->second.watch) {
    requests_.erase(it);
  }
}

void Geolocation::EnsureConnection() {
  // An open connection already has its query running, so requests made in the meantime share its
  // answer and do not send another.
  if (service_) {
    return;
  }
  frame_->GetBrowserInterface(service_.BindNewPipeAndPassReceiver());
  // Weak pointers let the disconnect handler and the reply be dropped if this object is gone by
  // the time they would run.
  service_.set_disconnect_handler(
      base::BindOnce(&Geolocation::OnConnectionError, weak_factory_.GetWeakPtr()));
  // Sent before the query, so that the first position asked for on this connection is already
  // covered by the setting.
  if (high_accuracy_) {
    DeviceHooks::For(frame_).WillRequestHighAccuracy(frame_);
    service_->SetHighAccuracy(true);
  }
  service_->QueryNextPosition(
      base::BindOnce(&Geolocation::OnPosition, weak_factory_.GetWeakPtr()));
}

// Runs once for a query's answer, as a Mojo reply callback is a single-use one. A watch therefore
// lives from a new query after each position.
void Geolocation::OnPosition(device::mojom::GeopositionResultPtr result) {
  Deliver(std::move(result));
  // Watches follow the next position.
  const bool watching = std::any_of(requests_.begin(), requests_.end(),
                                    [](const auto& entry) { return entry.second.watch; });
  if (watching && service_) {
    service_->QueryNextPosition(
        base::BindOnce(&Geolocation::OnPosition, weak_factory_.GetWeakPtr()));
  } else {
    // Nothing waits: the next request opens a new connection, whose first
    // query the browser answers at once (it holds later ones for a watch).
    service_.reset();
  }
}

void Geolocation::OnConnectionError() {
  // Reset before the callbacks run: a page that starts a new request from its error callback then
  // gets a new connection from EnsureConnection, not the dead one.
  service_.reset();
  auto result = device::mojom::GeopositionResult::New();
  // The same value as POSITION_UNAVAILABLE in the object Deliver builds. `position` is left unset,
  // which is what makes Deliver choose the error callbacks.
  result->error_code = 2;
  result->error_message = "Network location provider unavailable.";
  Deliver(std::move(result));
}

// Hands one result to all requests known at this moment, in whichever worlds they were made.
// `result` must not be null; its `position` decides between a position object and an error object.
void Geolocation::Deliver(device::mojom::GeopositionResultPtr result) {
  base::Value::Dict answer;
  if (result->position) {
    base::Value::Dict coords;
    coords.Set("latitude", result->position->latitude);
    coords.Set("longitude", result->position->longitude);
    coords.Set("accuracy", result->position->accuracy);
    // The result is not read for these four, so the page sees them as null.
    for (const char* unknown : {"altitude", "altitudeAccuracy", "heading", "speed"}) {
      coords.Set(unknown, base::Value());
    }
    answer.Set("coords", std::move(coords));
    answer.Set("timestamp", result->position->timestamp);
  } else {
    // The constants travel on the error object itself, so a page can compare error.code with
    // error.TIMEOUT.
    answer.Set("code", result->error_code);
    answer.Set("message", result->error_message);
    answer.Set("PERMISSION_DENIED", 1);
    answer.Set("POSITION_UNAVAILABLE", 2);
    answer.Set("TIMEOUT", 3);
  }
  // Matches the [success, error] array filed by StartGeolocationRequest.
  const size_t callback_index = result->position ? 0 : 1;
  // Answered requests end (watches go on); callbacks may start new ones.
  std::vector<std::pair<int32_t, Request>> answered(requests_.begin(), requests_.end());
  // The loops run over the copy because callbacks may change `requests_`. Single requests are
  // erased before any callback runs, so one started by a callback is not in the copy and is not
  // taken for answered.
  for (const auto& [id, request] : answered) {
    if (!request.watch) {
      requests_.erase(id);
    }
  }
  // A callback can lead to the destruction of this object, so the weak pointer is tested before
  // each further request and delivery stops once it is gone.
  base::WeakPtr<Geolocation> self = weak_factory_.GetWeakPtr();
  for (const auto& [id, request] : answered) {
    if (!self) {
      return;
    }
    script::ScriptContext* context = request.context;
    JSContext* cx = context->cx();
    // Requests may come from different worlds, so each one's realm is entered before its objects
    // are touched.
    script::ContextScope scope(context);
    JS::RootedValue holder(cx);
    if (!context->GetPrivate(kGeolocationCallbacksKey, &holder) || !holder.isObject()) {
      continue;
    }
    JS::RootedObject holder_object(cx, &holder.toObject());
    const std::string key = std::to_string(id);
    JS::RootedValue entry(cx);
    JS::RootedValue callback(cx);
    // A request whose callbacks are not filed is passed over and the others still get their
    // answer. Pending exceptions are cleared here because no script is waiting to catch them.
    if (!JS_GetProperty(cx, holder_object, key.c_str(), &entry) || !entry.isObject()) {
      JS_ClearPendingException(cx);
      continue;
    }
    JS::RootedObject entry_object(cx, &entry.toObject());
    if (!JS_GetElement(cx, entry_object, callback_index, &callback)) {
      JS_ClearPendingException(cx);
      continue;
    }
    // The entry of a single request goes before its callback is called; `callback` is rooted and
    // survives that. Both callbacks are dropped, whichever one applies. A watch keeps its entry
    // for the next position.
    if (!request.watch) {
      JS_DeleteProperty(cx, holder_object, key.c_str());
    }
    // Covers the missing error callback, which is undefined, as well as objects that cannot be
    // called.
    if (!callback.isObject() || !JS::IsCallable(&callback.toObject())) {
      continue;
    }
    JS::RootedValue argument(cx);
    // Converted anew from a clone for each callback, so a page that changes the object it receives
    // does not affect what another callback or world gets.
    if (!script::FromBaseValue(cx, base::Value(answer.Clone()), &argument)) {
      continue;
    }
    JS::RootedValue ignored(cx);
    // Left undefined, so the callback is called without a `this` object.
    JS::RootedValue receiver(cx);
    JS::RootedValueArray<1> call_args(cx);
    call_args[0].set(argument);
    // An exception of the page's callback is reported by the call.
    (void)context->Call(callback, receiver, call_args, &ignored);
  }
}

}  // namespace content
