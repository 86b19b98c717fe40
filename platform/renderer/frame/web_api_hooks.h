// The embedder's steps inside the renderer's Web APIs: each is asked at one
// fixed point of a platform operation and, by default, leaves the
// platform's value as it is. Each API module has its own small interface;
// the embedder stores its implementation of each in the render thread's
// data when the thread starts (RenderThread::data().Set<CanvasHooks>(...)),
// so every renderer, and every test, has the hooks it was given. A module
// asks `For(frame)`: the frame's renderer's hooks, else the defaults.
//
// Each renderer's main thread; a worker's hooks are its creator's, called
// on the worker's thread (so they keep no unguarded state).
#ifndef RENDERER_FRAME_WEB_API_HOOKS_H_
#define RENDERER_FRAME_WEB_API_HOOKS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/supports_user_data.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "renderer/public/mojom/worker_content_settings_proxy.mojom.h"
#include "url/origin.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;
class RenderThread;
class WorkerHooks;

// How a document's audio read-backs are changed: each operation writes
// `count` elements of its destination.
class AudioJitter {
 public:
  virtual ~AudioJitter() = default;
  // In place.
  virtual void JitterChannelSamples(float* samples, size_t count) const = 0;
  virtual void JitterFloatTimeDomainData(const float* ring, float* destination, size_t count,
                                         size_t write_index, size_t fft_size,
                                         size_t ring_size) const = 0;
  virtual void JitterByteTimeDomainData(const float* ring, uint8_t* destination, size_t count,
                                        size_t write_index, size_t fft_size,
                                        size_t ring_size) const = 0;
  virtual void JitterFloatFrequencyData(const float* magnitudes, float* destination,
                                        size_t count) const = 0;
  virtual void JitterByteFrequencyData(const float* magnitudes, uint8_t* destination,
                                       size_t count, double min_decibels,
                                       double range_scale) const = 0;
};

// One entry of a page's plugin data.
struct PluginInfo {
  struct MimeType {
    std::string type;
    std::string description;
    std::vector<std::string> suffixes;
  };
  std::string name;
  std::string filename;
  std::string description;
  std::vector<MimeType> mime_types;
};

// One entry of navigator.mediaDevices.enumerateDevices().
struct MediaDeviceInfo {
  std::string device_id;
  std::string kind;  // "audioinput", "videoinput" or "audiooutput"
  std::string label;
  std::string group_id;
};

// A window's geometry as its page reads it.
struct ScreenGeometry {
  int width = 0;
  int height = 0;
  int avail_left = 0;
  int avail_top = 0;
  int avail_width = 0;
  int avail_height = 0;
  // Several screens make one desktop; this is the primary one.
  bool is_extended = false;
  bool is_primary = true;
};
struct WindowGeometry {
  int outer_width = 0;
  int outer_height = 0;
  int screen_x = 0;
  int screen_y = 0;
};

// The kinds of long-lived connection a page opens.
enum class ConnectionKind { kWebSocket = 0, kEventSource = 1 };

// What a connection holds while it is open (the embedder's count of it);
// destroying it gives the count back.
class ConnectionSlot {
 public:
  virtual ~ConnectionSlot() = default;
};

// A voice of speechSynthesis.getVoices().
struct SpeechVoice {
  std::string voice_uri;
  std::string name;
  std::string lang;
  bool local_service = true;
  bool is_default = false;
};

// The geometry a window.open() features string asked for (after parsing).
struct WindowFeatures {
  std::optional<int> x;
  std::optional<int> y;
  std::optional<int> width;
  std::optional<int> height;
  // "popup", "noopener" and "noreferrer": named alone, or with a value
  // other than "no", "false" or "0".
  bool popup = false;
  bool noopener = false;
  bool noreferrer = false;
};

// What the embedder keeps for one worker (for example its content-settings
// client), made on the creating frame's thread and then used only on the
// worker's thread.
class WorkerEmbedderData {
 public:
  virtual ~WorkerEmbedderData() = default;
};

// A worker's global scope (dedicated or shared) as the hooks see it, on
// the worker's thread: its own origin, its renderer's command line, the
// embedder's data for it, and whatever the embedder keeps per scope.
class WorkerScope : public base::SupportsUserData {
 public:
  virtual const url::Origin& origin() const = 0;
  virtual const base::CommandLine& command_line() const = 0;
  virtual WorkerEmbedderData* embedder_data() const = 0;
  // The hooks of the renderer that started the worker (they outlive it).
  virtual WorkerHooks& hooks() const = 0;
};

// A window's position and outer size as a page asked for them.
struct WindowPosition {
  int x = 0;
  int y = 0;
};
struct WindowSize {
  int width = 0;
  int height = 0;
};

// Which screen coordinate of a pointer is asked.
enum class ScreenAxis { kHorizontal, kVertical };

// The version of a WebGL context.
enum class WebGLVersion { kWebGL1, kWebGL2 };

// The answer to a page's new connection: refused, or allowed with what the
// embedder holds while it lives (null: nothing).
struct ConnectionAdmission {
  bool allowed = true;
  std::unique_ptr<ConnectionSlot> slot;
};

// navigator: each gets the platform's value for the frame's document.
class NavigatorHooks {
 public:
  // `frame`'s renderer's, else the defaults.
  static NavigatorHooks& For(const RenderFrame* frame);
  virtual ~NavigatorHooks() = default;

  virtual int HardwareConcurrency(RenderFrame* frame, int value) { return value; }
  virtual std::string UserAgent(RenderFrame* frame, std::string value) { return value; }
  virtual std::vector<std::string> Languages(RenderFrame* frame, std::vector<std::string> value) {
    return value;
  }
  virtual double DeviceMemory(RenderFrame* frame, double value) { return value; }
  // The plugin array built from the page's real plugin data (only when the
  // renderer lets pages see a non-empty plugin list).
  virtual std::vector<PluginInfo> Plugins(RenderFrame* frame, std::vector<PluginInfo> value) {
    return value;
  }
  // Whether navigator.keyboard answers null instead of the keyboard object.
  virtual bool HideKeyboard(RenderFrame* frame) { return false; }
};

// Media devices, speech voices and encrypted media.
class MediaHooks {
 public:
  static MediaHooks& For(const RenderFrame* frame);
  virtual ~MediaHooks() = default;

  // The device list enumerateDevices() is about to resolve with.
  virtual std::vector<MediaDeviceInfo> MediaDevices(RenderFrame* frame,
                                                    std::vector<MediaDeviceInfo> value) {
    return value;
  }
  // The voices the platform received, in its order, about to become the
  // page's list (before "voiceschanged").
  virtual std::vector<SpeechVoice> SpeechVoices(RenderFrame* frame,
                                                std::vector<SpeechVoice> value) {
    return value;
  }
  // navigator.requestMediaKeySystemAccess() handed a request for
  // `key_system` to the frame's encrypted-media client.
  virtual void DidRequestMediaKeySystemAccess(RenderFrame* frame, const std::string& key_system) {}
};

// Devices and sensors a page reaches through the browser.
class DeviceHooks {
 public:
  static DeviceHooks& For(const RenderFrame* frame);
  virtual ~DeviceHooks() = default;

  // A USB device's serial number as a page reads it.
  virtual std::string UsbSerialNumber(RenderFrame* frame, std::string value) { return value; }
  // Geolocation switches high accuracy on over a connection to the
  // browser's service (an existing one, or one just opened): called just
  // before it asks the service.
  virtual void WillRequestHighAccuracy(RenderFrame* frame) {}
};

// The screen, the window's geometry and the pointer's screen coordinates.
class ScreenHooks {
 public:
  static ScreenHooks& For(const RenderFrame* frame);
  virtual ~ScreenHooks() = default;

  // The screen and the window's outer size and position; `inner_width`
  // and `inner_height` are the top window's viewport.
  virtual ScreenGeometry Screen(RenderFrame* frame, ScreenGeometry value, int inner_width,
                                int inner_height) {
    return value;
  }
  virtual WindowGeometry Window(RenderFrame* frame, WindowGeometry value, int inner_width,
                                int inner_height) {
    return value;
  }
  // The numbers a page gave moveTo() and resizeTo(), and the geometry of a
  // window.open() features string: the hook may translate them into the
  // real screen's coordinates (`real` is the window's real geometry)
  // before the platform applies them with its own limits.
  virtual WindowPosition TranslateWindowMove(RenderFrame* frame, const WindowGeometry& real,
                                             WindowPosition asked) {
    return asked;
  }
  virtual WindowSize TranslateWindowResize(RenderFrame* frame, const WindowGeometry& real,
                                           WindowSize asked) {
    return asked;
  }
  virtual WindowFeatures TranslateOpenFeatures(RenderFrame* frame, const WindowGeometry& real,
                                               WindowFeatures asked) {
    return asked;
  }
  // The screen coordinate on `axis` of a mouse, pointer or touch event
  // whose window is `frame`'s (null: it has none): `client` is the event's
  // client coordinate and `screen` its true screen coordinate, both whole.
  virtual int PointerScreenCoordinate(RenderFrame* frame, ScreenAxis axis, int client,
                                      int screen) {
    return screen;
  }
  // The "device-width" and "device-height" media features of `frame`
  // (`viewport_*` the top frame's viewport as its media queries see it;
  // `device` the platform's).
  virtual WindowSize DeviceSize(RenderFrame* frame, int viewport_width, int viewport_height,
                                WindowSize device) {
    return device;
  }
};

class FontHooks {
 public:
  static FontHooks& For(const RenderFrame* frame);
  virtual ~FontHooks() = default;

  // Whether pages may see the named (not generic) font family; `hash` is
  // the renderer's stored hash of the name as written.
  virtual bool IsFontFamilyVisible(RenderFrame* frame, const std::string& family, uint32_t hash) {
    return true;
  }
};

class CanvasHooks {
 public:
  static CanvasHooks& For(const RenderFrame* frame);
  virtual ~CanvasHooks() = default;

  // Canvas read-backs: straight RGBA pixels about to be encoded
  // (toDataURL) or handed to the page (getImageData); the hooks may change
  // them in place.
  virtual void WillEncodeCanvasPixels(RenderFrame* frame, uint8_t* pixels, size_t size) {}
  virtual void WillReturnImageData(RenderFrame* frame, uint8_t* pixels, size_t size) {}
  // Whether measureText answers empty metrics, and canvas hit tests false.
  virtual bool EmptyTextMetrics(RenderFrame* frame) { return false; }
  virtual bool RefuseCanvasHitTests(RenderFrame* frame) { return false; }
};

class WebGLHooks {
 public:
  static WebGLHooks& For(const RenderFrame* frame);
  virtual ~WebGLHooks() = default;

  // `ChangeWebGLParameter` may replace the platform's number for `pname`
  // of a context of `version`: a number, or null (NaN).
  // `UnmaskedWebGLString` may replace the unmasked vendor or renderer
  // string (`pname` 0x9245 or 0x9246) once the page enabled the extension.
  virtual std::optional<double> ChangeWebGLParameter(RenderFrame* frame, WebGLVersion version,
                                                     uint32_t pname, double value) {
    return std::nullopt;
  }
  virtual std::optional<std::string> UnmaskedWebGLString(RenderFrame* frame, uint32_t pname) {
    return std::nullopt;
  }
  virtual std::vector<std::string> WebGLExtensions(RenderFrame* frame,
                                                   std::vector<std::string> value) {
    return value;
  }
  virtual bool AllowWebGLExtension(RenderFrame* frame, const std::string& name) { return true; }
  // Whether readPixels returns at once, writing nothing, and shader
  // precision answers zeros.
  virtual bool SkipWebGLReadPixels(RenderFrame* frame) { return false; }
  virtual bool ZeroWebGLShaderPrecision(RenderFrame* frame) { return false; }
  // Whether the queries about shaders, programs, attributes, uniforms,
  // buffers, textures, renderbuffers and vertex attributes give their empty
  // answers (null, -1 or 0) once the platform's own checks have passed.
  virtual bool HideWebGLObjectQueries(RenderFrame* frame) { return false; }
};

class AudioHooks {
 public:
  static AudioHooks& For(const RenderFrame* frame);
  virtual ~AudioHooks() = default;

  // The audio changes of the frame's document (asked for each channel
  // read-back, and once when an analyser is made); null: none.
  virtual std::unique_ptr<AudioJitter> AudioJitterFor(RenderFrame* frame) { return nullptr; }
};

// Workers (dedicated and shared): asked on the creator's thread when one
// starts, then on the worker's thread through its scope's hooks().
class WorkerHooks {
 public:
  static WorkerHooks& For(const RenderFrame* frame);
  virtual ~WorkerHooks() = default;

  // A dedicated worker of `creator`'s document is about to start: what the
  // embedder keeps for it (null: nothing).
  virtual std::unique_ptr<WorkerEmbedderData> WillStartWorker(RenderFrame* creator) {
    return nullptr;
  }
  // A shared worker of `creator`'s document's origin is about to start:
  // what the embedder keeps for it (null: nothing). `settings` reaches the
  // browser's answers for the worker's script URL; it is bound, if at all,
  // on the worker's thread.
  virtual std::unique_ptr<WorkerEmbedderData> WillStartSharedWorker(
      RenderFrame* creator,
      mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> settings) {
    return nullptr;
  }
  // A worker's navigator, as the frame's (on the worker's thread).
  virtual int WorkerHardwareConcurrency(WorkerScope* worker, int value) { return value; }
  virtual std::string WorkerUserAgent(WorkerScope* worker, std::string value) { return value; }
  virtual std::vector<std::string> WorkerLanguages(WorkerScope* worker,
                                                   std::vector<std::string> value) {
    return value;
  }
  virtual double WorkerDeviceMemory(WorkerScope* worker, double value) { return value; }
  // A worker's script context has its scope (navigator among it), before
  // the worker's script runs: the embedder adds what it adds to workers.
  virtual void DidCreateWorkerScriptContext(WorkerScope* worker, script::ScriptContext* context) {}
};

// Long-lived connections (WebSocket, event streams).
class ConnectionHooks {
 public:
  static ConnectionHooks& For(const RenderFrame* frame);
  virtual ~ConnectionHooks() = default;

  // Asked before a WebSocket connects and before an event stream's first
  // connection: a refusal makes the page see the connection fail as if the
  // network had; the slot, when set, is held while the connection lives.
  virtual ConnectionAdmission AdmitConnection(RenderFrame* frame, ConnectionKind kind) {
    return ConnectionAdmission{};
  }
};

}  // namespace content

#endif  // RENDERER_FRAME_WEB_API_HOOKS_H_
