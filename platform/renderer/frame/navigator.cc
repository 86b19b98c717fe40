#include "renderer/frame/navigator.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Conversions.h>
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
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/permissions_binding.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Redoze/126.0.0.0 Durezevi/537.36";
// The renderer switch of the user's accepted languages (comma-separated).
constexpr char kAcceptLanguagesSwitch[] = "accept-lang";
constexpr char kDefaultAcceptLanguages[] = "en-US,en";
// Where each world keeps what its navigator hands out more than once.
constexpr char kKeyboardKey[] = "navigator.keyboard";
constexpr char kPluginsKey[] = "navigator.plugins";
constexpr char kMimeTypesKey[] = "navigator.mimeTypes";
constexpr char kGeolocationCallbacksKey[] = "geolocation.callbacks";

bool DefineConstant(JSContext* cx, JS::HandleObject target, const char* name,
                    JS::HandleValue value) {
  return JS_DefineProperty(cx, target, name, value, JSPROP_ENUMERATE | JSPROP_READONLY);
}

// The plugins a page sees: the fixed list of the five standard PDF
// viewers, or (when the browser's preferences for the page allow it) the
// real plugin data, which the embedder may change.
std::vector<PluginInfo> PluginsOf(RenderFrame* frame) {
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

// navigator.plugins or navigator.mimeTypes: an array with item() and
// namedItem(), made once per world and document.
bool PluginArray(RenderFrame* frame, bool mime_types, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  const char* key = mime_types ? kMimeTypesKey : kPluginsKey;
  JS::RootedValue cached(cx);
  if (!args.context()->GetPrivate(key, &cached)) {
    return false;
  }
  if (cached.isObject()) {
    args.Return(cached);
    return true;
  }
  base::Value::List list;
  for (const PluginInfo& plugin : PluginsOf(frame)) {
    base::Value::List mimes;
    for (const PluginInfo::MimeType& mime : plugin.mime_types) {
      base::Value::Dict entry;
      entry.Set("type", mime.type);
      entry.Set("description", mime.description);
      entry.Set("suffixes", base::JoinString(mime.suffixes, ","));
      if (mime_types) {
        entry.Set("enabledPluginName", plugin.name);
        list.Append(entry.Clone());
      }
      mimes.Append(std::move(entry));
    }
    if (!mime_types) {
      base::Value::Dict entry;
      entry.Set("name", plugin.name);
      entry.Set("filename", plugin.filename);
      entry.Set("description", plugin.description);
      entry.Set("length", static_cast<int>(mimes.size()));
      for (size_t i = 0; i < mimes.size(); ++i) {
        entry.Set(base::NumberToString(i), mimes[i].Clone());
      }
      list.Append(std::move(entry));
    }
  }
  JS::RootedValue value(cx);
  if (!script::FromBaseValue(cx, base::Value(std::move(list)), &value)) {
    return false;
  }
  JS::RootedObject array(cx, &value.toObject());
  const char* name_key = mime_types ? "type" : "name";
  const auto finder = [name_key](bool by_name) {
    return base::BindRepeating(
        [](const char* name_key, bool by_name, script::ScriptArguments& a) {
          JSContext* cx = a.cx();
          JS::RootedObject self(cx, a.Receiver());
          uint32_t length = 0;
          if (!self || !JS::GetArrayLength(cx, self, &length)) {
            return a.ThrowTypeError("Illegal invocation");
          }
          // item(unsigned long index) or namedItem(DOMString name),
          // converted before the list is read.
          std::optional<uint32_t> index;
          std::optional<std::string> wanted;
          if (by_name) {
            wanted = a.DomStringAt(0);
            if (!wanted) {
              return false;
            }
          } else {
            index = a.IntegerAt<uint32_t>(0, script::idl::IntegerConversion::kWrap, "item");
            if (!index) {
              return false;
            }
          }
          a.args().rval().setNull();
          for (uint32_t i = 0; i < length; ++i) {
            JS::RootedValue entry(cx);
            if (!JS_GetElement(cx, self, i, &entry)) {
              return false;
            }
            bool match = !by_name && *index == i;
            if (by_name && entry.isObject()) {
              JS::RootedObject entry_object(cx, &entry.toObject());
              JS::RootedValue name(cx);
              if (!JS_GetProperty(cx, entry_object, name_key, &name)) {
                return false;
              }
              match = name.isString() && script::ToUtf8(cx, name.toString()) == *wanted;
            }
            if (match) {
              a.Return(entry);
              break;
            }
          }
          return true;
        },
        name_key, by_name);
  };
  if (!args.context()->DefineFunction(array, "item", 1, finder(false)) ||
      !args.context()->DefineFunction(array, "namedItem", 1, finder(true)) ||
      !JS_FreezeObject(cx, array) || !args.context()->SetPrivate(key, value)) {
    return false;
  }
  args.Return(value);
  return true;
}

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
  script::ThrowError(cx, type, message);
  JS::RootedValue error(cx);
  if (!JS_GetPendingException(cx, &error) || !error.isObject()) {
    return false;
  }
  JS_ClearPendingException(cx);
  out.set(&error.toObject());
  if (name) {
    JS::RootedValue name_value(cx, JS::StringValue(script::NewString(cx, name)));
    if (!JS_DefineProperty(cx, out, "name", name_value, 0)) {
      return false;
    }
  }
  return true;
}

// Returns a promise already rejected with a new error.
bool ReturnRejected(script::ScriptArguments& args, JSExnType type, std::string_view message,
                    const char* name = nullptr) {
  JSContext* cx = args.cx();
  JS::RootedObject reason(cx);
  if (!NewError(cx, type, message, name, &reason)) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*reason));
  JS::RootedObject promise(cx, JS::CallOriginalPromiseReject(cx, value));
  if (!promise) {
    return false;
  }
  args.ReturnObject(promise);
  return true;
}

bool RequestMediaKeySystemAccess(RenderFrame* frame, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2) {
    return args.ThrowTypeError(
        "Failed to execute 'requestMediaKeySystemAccess' on 'Navigator': 2 arguments "
        "required, but only " +
        std::to_string(args.size()) + " present.");
  }
  std::optional<std::string> converted = args.DomStringAt(0);
  if (!converted) {
    return script::idl::RejectWithPendingException(cx, args.args().rval());
  }
  const std::string& key_system = *converted;
  if (key_system.empty()) {
    return ReturnRejected(args, JSEXN_TYPEERR, "The keySystem parameter is empty.");
  }
  JS::RootedValue configurations(cx, args.args()[1]);
  bool is_array = false;
  uint32_t length = 0;
  if (!configurations.isObject()) {
    return args.ThrowTypeError(
        "Failed to execute 'requestMediaKeySystemAccess' on 'Navigator': The provided value "
        "cannot be converted to a sequence.");
  }
  JS::RootedObject configurations_object(cx, &configurations.toObject());
  if (!JS::IsArrayObject(cx, configurations_object, &is_array)) {
    return false;
  }
  if (is_array && !JS::GetArrayLength(cx, configurations_object, &length)) {
    return false;
  }
  if (length == 0) {
    return ReturnRejected(args, JSEXN_TYPEERR, "The supportedConfigurations parameter is empty.");
  }
  if (!frame->document()) {
    return ReturnRejected(args, JSEXN_ERR, "The context provided is not associated with a page.",
                          "InvalidStateError");
  }
  JS::RootedObject promise(cx, args.context()->NewPromise());
  if (!promise) {
    return false;
  }
  JS::RootedValue first_configuration(cx);
  if (!JS_GetElement(cx, configurations_object, 0, &first_configuration)) {
    return false;
  }
  // The encrypted-media client: the key systems the renderer supports.
  std::vector<std::string> supported;
  if (ContentRendererClient* client = frame->render_thread()->client()) {
    client->GetSupportedKeySystems(base::BindRepeating(
        [](std::vector<std::string>* out, std::vector<std::string> systems) {
          *out = std::move(systems);
        },
        base::Unretained(&supported)));
  }
  MediaHooks::For(frame).DidRequestMediaKeySystemAccess(frame, key_system);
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
    JS::RootedObject access(cx, JS_NewPlainObject(cx));
    JS::RootedValue name(cx, JS::StringValue(script::NewString(cx, key_system)));
    if (!access || !DefineConstant(cx, access, "keySystem", name)) {
      return false;
    }
    // The configuration stays where only this world's natives reach it.
    static thread_local int32_t next_access_id = 0;
    const std::string key = "media_key_system_access." + std::to_string(++next_access_id);
    if (!args.context()->SetPrivate(key, first_configuration) ||
        !args.context()->DefineFunction(
            access, "getConfiguration", 0,
            base::BindRepeating(
                [](const std::string& key, script::ScriptArguments& call) {
                  JS::RootedValue value(call.cx());
                  if (!call.context()->GetPrivate(key, &value)) {
                    return false;
                  }
                  call.Return(value);
                  return true;
                },
                key))) {
      return false;
    }
    JS::RootedValue value(cx, JS::ObjectValue(*access));
    if (!script::ScriptContext::ResolvePromise(cx, promise, value)) {
      return false;
    }
  }
  args.ReturnObject(promise);
  return true;
}

// getCurrentPosition / watchPosition.
bool StartGeolocationRequest(RenderFrame* frame, bool watch, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  const char* method = watch ? "watchPosition" : "getCurrentPosition";
  if (args.size() < 1 || !args.args()[0].isObject() ||
      !JS::IsCallable(&args.args()[0].toObject())) {
    return args.ThrowTypeError(std::string("Failed to execute '") + method +
                               "' on 'Geolocation': parameter 1 is not of type "
                               "'PositionCallback'.");
  }
  bool enable_high_accuracy = false;
  if (args.size() > 2 && args.args()[2].isObject()) {
    JS::RootedObject options(cx, &args.args()[2].toObject());
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, options, "enableHighAccuracy", &value)) {
      return false;
    }
    enable_high_accuracy = JS::ToBoolean(value);
  }
  Geolocation* geolocation = frame->GetGeolocation();
  if (!geolocation) {
    return args.ThrowTypeError("The document has no geolocation.");
  }
  // The callbacks stay with the world until the request is answered.
  JS::RootedValue holder(cx);
  if (!args.context()->GetPrivate(kGeolocationCallbacksKey, &holder)) {
    return false;
  }
  if (!holder.isObject()) {
    holder.setObjectOrNull(JS_NewPlainObject(cx));
    if (!holder.isObject() || !args.context()->SetPrivate(kGeolocationCallbacksKey, holder)) {
      return false;
    }
  }
  JS::RootedValueArray<2> pair(cx);
  pair[0].set(args.args()[0]);
  if (args.size() > 1) {
    pair[1].set(args.args()[1]);
  }
  JS::RootedObject entry(cx, JS::NewArrayObject(cx, pair));
  if (!entry) {
    return false;
  }
  const int32_t id = geolocation->StartRequest(args.context(), watch, enable_high_accuracy);
  JS::RootedObject holder_object(cx, &holder.toObject());
  JS::RootedValue entry_value(cx, JS::ObjectValue(*entry));
  if (!JS_DefineProperty(cx, holder_object, std::to_string(id).c_str(), entry_value,
                         JSPROP_ENUMERATE)) {
    return false;
  }
  if (watch) {
    args.Return(id);
  } else {
    args.args().rval().setUndefined();
  }
  return true;
}

// The switch that gives a headless renderer its fake capture and output
// devices (a browser switch; in-process renderers see the browser's).
constexpr char kFakeMediaDevicesSwitch[] = "use-fake-device-for-media-stream";

bool EnumerateDevices(RenderFrame* frame, script::ScriptArguments& args) {
  std::vector<MediaDeviceInfo> devices;
  if (frame->render_thread()->command_line().HasSwitch(kFakeMediaDevicesSwitch) ||
      base::CommandLine::ForCurrentProcess()->HasSwitch(kFakeMediaDevicesSwitch)) {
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
  JSContext* cx = args.cx();
  JS::RootedValue value(cx);
  JS::RootedObject promise(cx, args.context()->NewPromise());
  if (!promise || !script::FromBaseValue(cx, base::Value(std::move(list)), &value) ||
      !script::ScriptContext::ResolvePromise(cx, promise, value)) {
    return false;
  }
  args.ReturnObject(promise);
  return true;
}

bool InstallMediaDevices(RenderFrame* frame, script::ScriptContext* context,
                         JS::HandleObject navigator) {
  JSContext* cx = context->cx();
  JS::RootedObject media_devices(cx, JS_NewPlainObject(cx));
  if (!media_devices || !context->DefineFunction(media_devices, "enumerateDevices", 0,
                                                 base::BindRepeating(&EnumerateDevices, frame))) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*media_devices));
  return DefineConstant(cx, navigator, "mediaDevices", value);
}

bool InstallGeolocation(RenderFrame* frame, script::ScriptContext* context,
                        JS::HandleObject navigator) {
  JSContext* cx = context->cx();
  JS::RootedObject geolocation(cx, JS_NewPlainObject(cx));
  if (!geolocation) {
    return false;
  }
  RenderFrame* const f = frame;
  if (!context->DefineFunction(geolocation, "getCurrentPosition", 1,
                               base::BindRepeating(&StartGeolocationRequest, f, false)) ||
      !context->DefineFunction(geolocation, "watchPosition", 1,
                               base::BindRepeating(&StartGeolocationRequest, f, true)) ||
      !context->DefineFunction(
          geolocation, "clearWatch", 1,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& args) {
                // clearWatch(long watchId).
                std::optional<int32_t> id = args.IntegerAt<int32_t>(
                    0, script::idl::IntegerConversion::kWrap,
                    "Failed to execute 'clearWatch' on 'Geolocation'");
                if (!id) {
                  return false;
                }
                if (Geolocation* geolocation = frame->GetGeolocation()) {
                  geolocation->ClearWatch(*id);
                }
                return true;
              },
              f))) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*geolocation));
  return DefineConstant(cx, navigator, "geolocation", value);
}

}  // namespace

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

double ApproximatedDeviceMemory() {
  const double gib = static_cast<double>(base::SysInfo::AmountOfPhysicalMemory()) /
                     (1024.0 * 1024.0 * 1024.0);
  double step = 0.25;
  while (step * 2 <= gib && step < 8) {
    step *= 2;
  }
  return step;
}

std::string PlatformUserAgent() {
  return kUserAgent;
}

bool InstallNavigator(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedObject navigator(cx, JS_NewPlainObject(cx));
  if (!navigator) {
    return false;
  }
  RenderFrame* const f = frame;
  const auto string_getter = [f](std::string (*read)(RenderFrame*)) {
    return base::BindRepeating(
        [](RenderFrame* frame, std::string (*read)(RenderFrame*), script::ScriptArguments& args) {
          args.Return(read(frame));
          return true;
        },
        f, read);
  };
  JS::RootedValue true_value(cx, JS::TrueValue());
  JS::RootedValue false_value(cx, JS::FalseValue());
  JS::RootedValue zero(cx, JS::Int32Value(0));
  JS::RootedValue null_value(cx, JS::NullValue());
  const auto constant_string = [cx, &navigator](const char* name, const char* text) {
    JS::RootedValue value(cx, JS::StringValue(script::NewString(cx, text)));
    return DefineConstant(cx, navigator, name, value);
  };
  const bool ok =
      context->DefineAccessor(navigator, "userAgent",
                   string_getter([](RenderFrame* frame) {
                     return NavigatorHooks::For(frame).UserAgent(frame, PlatformUserAgent());
                   })) &&
      context->DefineAccessor(navigator, "appVersion",
                   string_getter([](RenderFrame* frame) {
                     std::string ua = NavigatorHooks::For(frame).UserAgent(frame, PlatformUserAgent());
                     return ua.starts_with("Mozilla/") ? ua.substr(8) : ua;
                   })) &&
      context->DefineAccessor(navigator, "language",
                   string_getter([](RenderFrame* frame) { return Languages(frame).front(); })) &&
      context->DefineAccessor(navigator, "languages",
                   base::BindRepeating(
                       [](RenderFrame* frame, script::ScriptArguments& args) {
                         base::Value::List list;
                         for (const std::string& language : Languages(frame)) {
                           list.Append(language);
                         }
                         JS::RootedValue value(args.cx());
                         if (!script::FromBaseValue(args.cx(), base::Value(std::move(list)),
                                                    &value)) {
                           return false;
                         }
                         JS::RootedObject array(args.cx(), &value.toObject());
                         if (!JS_FreezeObject(args.cx(), array)) {
                           return false;
                         }
                         args.Return(value);
                         return true;
                       },
                       f)) &&
      context->DefineAccessor(navigator, "hardwareConcurrency",
                   base::BindRepeating(
                       [](RenderFrame* frame, script::ScriptArguments& args) {
                         args.Return(static_cast<int32_t>(NavigatorHooks::For(frame).HardwareConcurrency(frame, base::SysInfo::NumberOfProcessors())));
                         return true;
                       },
                       f)) &&
      context->DefineAccessor(navigator, "deviceMemory",
                   base::BindRepeating(
                       [](RenderFrame* frame, script::ScriptArguments& args) {
                         args.Return(
                             NavigatorHooks::For(frame).DeviceMemory(frame, ApproximatedDeviceMemory()));
                         return true;
                       },
                       f)) &&
      context->DefineAccessor(navigator, "keyboard",
                   base::BindRepeating(
                       [](RenderFrame* frame, script::ScriptArguments& args) {
                         if (NavigatorHooks::For(frame).HideKeyboard(frame)) {
                           args.args().rval().setNull();
                           return true;
                         }
                         JS::RootedValue keyboard(args.cx());
                         if (!args.context()->GetPrivate(kKeyboardKey, &keyboard)) {
                           return false;
                         }
                         if (!keyboard.isObject()) {
                           keyboard.setObjectOrNull(JS_NewPlainObject(args.cx()));
                           if (!keyboard.isObject() ||
                               !args.context()->SetPrivate(kKeyboardKey, keyboard)) {
                             return false;
                           }
                         }
                         args.Return(keyboard);
                         return true;
                       },
                       f)) &&
      context->DefineAccessor(navigator, "plugins", base::BindRepeating(&PluginArray, f, false)) &&
      context->DefineAccessor(navigator, "mimeTypes", base::BindRepeating(&PluginArray, f, true)) &&
      constant_string("appName", "Netscape") && constant_string("appCodeName", "Mozilla") &&
      constant_string("product", "Gecko") && constant_string("platform", "Linux x86_64") &&
      constant_string("vendor", "") && constant_string("vendorSub", "") &&
      // The date every engine has answered since Gecko's first release.
      constant_string("productSub", "20030107") &&
      context->DefineFunction(navigator, "javaEnabled", 0,
                              base::BindRepeating([](script::ScriptArguments& args) {
                                args.Return(false);
                                return true;
                              })) &&
      DefineConstant(cx, navigator, "cookieEnabled", true_value) &&
      DefineConstant(cx, navigator, "onLine", true_value) &&
      DefineConstant(cx, navigator, "webdriver", false_value) &&
      DefineConstant(cx, navigator, "maxTouchPoints", zero) &&
      DefineConstant(cx, navigator, "doNotTrack", null_value) &&
      InstallGeolocation(frame, context, navigator) &&
      InstallPermissionBindings(frame, context, navigator) &&
      InstallMediaDevices(frame, context, navigator) &&
      context->DefineFunction(navigator, "requestMediaKeySystemAccess", 2,
                              base::BindRepeating(&RequestMediaKeySystemAccess, f));
  if (!ok) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*navigator));
  if (!JS_DefineProperty(cx, global, "navigator", value, JSPROP_ENUMERATE | JSPROP_READONLY)) {
    JS_ClearPendingException(cx);
    return false;
  }
  return true;
}

Geolocation::Geolocation(RenderFrame* frame) : frame_(frame) {}

Geolocation::~Geolocation() = default;

int32_t Geolocation::StartRequest(script::ScriptContext* context, bool watch,
                                  bool enable_high_accuracy) {
  const int32_t id = next_id_++;
  requests_[id] = Request{context, watch};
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
  if (it != requests_.end() && it->second.watch) {
    requests_.erase(it);
  }
}

void Geolocation::EnsureConnection() {
  if (service_) {
    return;
  }
  frame_->GetBrowserInterface(service_.BindNewPipeAndPassReceiver());
  service_.set_disconnect_handler(
      base::BindOnce(&Geolocation::OnConnectionError, weak_factory_.GetWeakPtr()));
  if (high_accuracy_) {
    DeviceHooks::For(frame_).WillRequestHighAccuracy(frame_);
    service_->SetHighAccuracy(true);
  }
  service_->QueryNextPosition(
      base::BindOnce(&Geolocation::OnPosition, weak_factory_.GetWeakPtr()));
}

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
  service_.reset();
  auto result = device::mojom::GeopositionResult::New();
  result->error_code = 2;
  result->error_message = "Network location provider unavailable.";
  Deliver(std::move(result));
}

void Geolocation::Deliver(device::mojom::GeopositionResultPtr result) {
  base::Value::Dict answer;
  if (result->position) {
    base::Value::Dict coords;
    coords.Set("latitude", result->position->latitude);
    coords.Set("longitude", result->position->longitude);
    coords.Set("accuracy", result->position->accuracy);
    for (const char* unknown : {"altitude", "altitudeAccuracy", "heading", "speed"}) {
      coords.Set(unknown, base::Value());
    }
    answer.Set("coords", std::move(coords));
    answer.Set("timestamp", result->position->timestamp);
  } else {
    answer.Set("code", result->error_code);
    answer.Set("message", result->error_message);
    answer.Set("PERMISSION_DENIED", 1);
    answer.Set("POSITION_UNAVAILABLE", 2);
    answer.Set("TIMEOUT", 3);
  }
  const size_t callback_index = result->position ? 0 : 1;
  // Answered requests end (watches go on); callbacks may start new ones.
  std::vector<std::pair<int32_t, Request>> answered(requests_.begin(), requests_.end());
  for (const auto& [id, request] : answered) {
    if (!request.watch) {
      requests_.erase(id);
    }
  }
  base::WeakPtr<Geolocation> self = weak_factory_.GetWeakPtr();
  for (const auto& [id, request] : answered) {
    if (!self) {
      return;
    }
    script::ScriptContext* context = request.context;
    JSContext* cx = context->cx();
    script::ContextScope scope(context);
    JS::RootedValue holder(cx);
    if (!context->GetPrivate(kGeolocationCallbacksKey, &holder) || !holder.isObject()) {
      continue;
    }
    JS::RootedObject holder_object(cx, &holder.toObject());
    const std::string key = std::to_string(id);
    JS::RootedValue entry(cx);
    JS::RootedValue callback(cx);
    if (!JS_GetProperty(cx, holder_object, key.c_str(), &entry) || !entry.isObject()) {
      JS_ClearPendingException(cx);
      continue;
    }
    JS::RootedObject entry_object(cx, &entry.toObject());
    if (!JS_GetElement(cx, entry_object, callback_index, &callback)) {
      JS_ClearPendingException(cx);
      continue;
    }
    if (!request.watch) {
      JS_DeleteProperty(cx, holder_object, key.c_str());
    }
    if (!callback.isObject() || !JS::IsCallable(&callback.toObject())) {
      continue;
    }
    JS::RootedValue argument(cx);
    if (!script::FromBaseValue(cx, base::Value(answer.Clone()), &argument)) {
      continue;
    }
    JS::RootedValue ignored(cx);
    JS::RootedValue receiver(cx);
    JS::RootedValueArray<1> call_args(cx);
    call_args[0].set(argument);
    // An exception of the page's callback is reported by the call.
    (void)context->Call(callback, receiver, call_args, &ignored);
  }
}

}  // namespace content
