// `navigator` of a frame's documents, in every world: the browser's
// identity (user agent, languages), the device (processors, memory, the
// keyboard), geolocation and encrypted-media access. Each world gets its
// own navigator object; the state behind geolocation is the document's
// (one per frame document, shared by its worlds).
//
// The interfaces are declared in idl/navigator.idl, idl/geolocation.idl
// and idl/media_devices.idl; their generated glue checks `this` with the
// This* functions below and converts the arguments before it calls the
// others.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_NAVIGATOR_H_
#define RENDERER_FRAME_NAVIGATOR_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <jsapi.h>

#include <optional>

#include "base/command_line.h"
#include "base/memory/weak_ptr.h"
#include "content/common/geolocation.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace script {
class ScriptContext;
struct PositionOptions;
}

namespace content {

class RenderFrame;

// The user agent the platform reports.
std::string PlatformUserAgent();
// The user's accepted languages as a renderer's command line gives them.
std::vector<std::string> AcceptLanguages(const base::CommandLine& command_line);
// The device's memory in GiB, as pages see it: a power of two from 0.25 to 8.
double ApproximatedDeviceMemory();

// Installs `navigator` on `context`'s global (a world of `frame`'s current
// document, whose Navigator interface is installed). False when the engine
// ran out of memory.
bool InstallNavigator(RenderFrame* frame, script::ScriptContext* context);
// window.navigator: the world's navigator (undefined in a world that has
// none).
bool WindowNavigator(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

// Navigator: `this` a frame's navigator (its frame), else a TypeError.
RenderFrame* ThisNavigator(JSContext* cx, const JS::CallArgs& args);

// The navigator's objects of other modules (permissions_binding.h): one
// object of class `cls` and interface `name` per world, kept under `key`,
// holding its frame; into args.rval().
bool ReturnNavigatorObject(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                           const char* key, const char* name, const JSClass* cls);
// The frame of `this` when it is an object of class `cls` made so, else
// null with a TypeError ("Illegal invocation") thrown.
RenderFrame* FrameOfNavigatorObject(JSContext* cx, const JS::CallArgs& args, const JSClass* cls);
std::string NavigatorAppCodeName(RenderFrame* frame);
std::string NavigatorAppName(RenderFrame* frame);
std::string NavigatorAppVersion(RenderFrame* frame);
std::string NavigatorPlatform(RenderFrame* frame);
std::string NavigatorProduct(RenderFrame* frame);
std::string NavigatorProductSub(RenderFrame* frame);
std::string NavigatorUserAgent(RenderFrame* frame);
std::string NavigatorVendor(RenderFrame* frame);
std::string NavigatorVendorSub(RenderFrame* frame);
std::string NavigatorLanguage(RenderFrame* frame);
bool NavigatorLanguages(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorOnLine(RenderFrame* frame);
bool NavigatorCookieEnabled(RenderFrame* frame);
bool NavigatorPlugins(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorMimeTypes(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorJavaEnabled(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorPdfViewerEnabled(RenderFrame* frame);
uint64_t NavigatorHardwareConcurrency(RenderFrame* frame);
double NavigatorDeviceMemory(RenderFrame* frame);
bool NavigatorWebdriver(RenderFrame* frame);
int32_t NavigatorMaxTouchPoints(RenderFrame* frame);
std::optional<std::string> NavigatorDoNotTrack(RenderFrame* frame);
bool NavigatorKeyboard(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorGeolocation(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorMediaDevices(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
bool NavigatorRequestMediaKeySystemAccess(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                                          const std::string& key_system,
                                          JS::HandleValue configurations);

// Geolocation: `this` a frame's navigator.geolocation.
// The plugin lists (idl/plugins.idl): `this` is an object of the
// interface, made by the navigator.
JSObject* ThisPluginArray(JSContext* cx, const JS::CallArgs& args);
bool PluginArrayRefresh(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool PluginArrayLength(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool PluginArrayItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t index);
bool PluginArrayNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self,
                          const std::string& name);
JSObject* ThisMimeTypeArray(JSContext* cx, const JS::CallArgs& args);
bool MimeTypeArrayLength(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool MimeTypeArrayItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t index);
bool MimeTypeArrayNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self,
                            const std::string& name);
JSObject* ThisPlugin(JSContext* cx, const JS::CallArgs& args);
bool PluginName(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool PluginFilename(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool PluginDescription(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool PluginLength(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool PluginItem(JSContext* cx, JS::CallArgs& args, JSObject* self, uint32_t index);
bool PluginNamedItem(JSContext* cx, JS::CallArgs& args, JSObject* self, const std::string& name);
JSObject* ThisMimeType(JSContext* cx, const JS::CallArgs& args);
bool MimeTypeType(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool MimeTypeDescription(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool MimeTypeSuffixes(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool MimeTypeEnabledPlugin(JSContext* cx, JS::CallArgs& args, JSObject* self);

// A granted access (idl/encrypted_media.idl).
JSObject* ThisMediaKeySystemAccess(JSContext* cx, const JS::CallArgs& args);
bool MediaKeySystemAccessKeySystem(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool MediaKeySystemAccessGetConfiguration(JSContext* cx, JS::CallArgs& args, JSObject* self);
bool MediaKeySystemAccessCreateMediaKeys(JSContext* cx, JS::CallArgs& args, JSObject* self);

RenderFrame* ThisGeolocation(JSContext* cx, const JS::CallArgs& args);
bool GeolocationGetCurrentPosition(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                                   JS::HandleObject success, JS::HandleObject error,
                                   const script::PositionOptions& options);
bool GeolocationWatchPosition(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                              JS::HandleObject success, JS::HandleObject error,
                              const script::PositionOptions& options);
bool GeolocationClearWatch(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, int32_t id);

// MediaDevices: `this` a frame's navigator.mediaDevices.
RenderFrame* ThisMediaDevices(JSContext* cx, const JS::CallArgs& args);
bool MediaDevicesEnumerateDevices(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

// The geolocation of one frame document: its high-accuracy flag, its
// connection to the browser's service and its pending requests.
class Geolocation {
 public:
  explicit Geolocation(RenderFrame* frame);
  Geolocation(const Geolocation&) = delete;
  Geolocation& operator=(const Geolocation&) = delete;
  ~Geolocation();

  // A getCurrentPosition (`watch` false) or watchPosition request of a
  // world; its callbacks are kept by the caller under `id`. Returns the id
  // (watch ids are what clearWatch takes).
  int32_t StartRequest(script::ScriptContext* context, bool watch, bool enable_high_accuracy);
  void ClearWatch(int32_t id);

  bool high_accuracy() const { return high_accuracy_; }

 private:
  struct Request {
    script::ScriptContext* context;
    bool watch;
  };
  void EnsureConnection();
  void OnPosition(device::mojom::GeopositionResultPtr result);
  void OnConnectionError();
  void Deliver(device::mojom::GeopositionResultPtr result);

  RenderFrame* const frame_;
  bool high_accuracy_ = false;
  mojo::Remote<device::mojom::Geolocation> service_;
  std::map<int32_t, Request> requests_;
  int32_t next_id_ = 1;
  base::WeakPtrFactory<Geolocation> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_NAVIGATOR_H_
