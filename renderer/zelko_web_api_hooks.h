// The product's steps inside the renderer's Web APIs: fingerprinting
// protection's per-site values (from the document's session cache), and the
// reports that let the browser offer precise location and the Widevine
// opt-in. One small class per API module; `InstallOn` stores one of each
// in a render thread's data when the thread starts. They keep no state.
#ifndef RENDERER_ZELKO_WEB_API_HOOKS_H_
#define RENDERER_ZELKO_WEB_API_HOOKS_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderer/frame/web_api_hooks.h"
#include "url/gurl.h"

// Holds what the hook classes share and is never instantiated. The suffix serves windows and
// workers alike, the map test serves ZelkoCanvasHooks, and the voice names serve ZelkoMediaHooks.
class ZelkoWebApiHooks {
 public:
  ZelkoWebApiHooks() = delete;

  // Gives `thread` the product's hooks of every module.
  static void InstallOn(content::RenderThread* thread);

  // What every user agent ends with.
  static constexpr char kUserAgentSuffix[] = " Talvex/126.0.6478.126";
  // Pages of the large web-map service whose own map drawing reads canvas
  // pixels back: their read-backs are left alone.
  static bool IsExemptMapPage(const GURL& url);
  // The names a farbled twin of the default voice takes.
  static constexpr const char* kFakeVoiceNames[] = {
      "Hubert", "Vernon", "Rudolph", "Clayton",  "Irving", "Wilson",    "Alva",
      "Harley", "Beauregard", "Cleveland", "Cecil", "Reuben", "Sylvester", "Jasper"};
};

// The first four methods have counterparts in ZelkoWorkerHooks and use the same helpers. Change
// the rule in the helper, not in one class, or a page could tell its window from its worker.
class ZelkoNavigatorHooks : public content::NavigatorHooks {
 public:
  int HardwareConcurrency(content::RenderFrame* frame, int value) override;
  std::string UserAgent(content::RenderFrame* frame, std::string value) override;
  std::vector<std::string> Languages(content::RenderFrame* frame,
                                     std::vector<std::string> value) override;
  double DeviceMemory(content::RenderFrame* frame, double value) override;
  // While protection applies, the result holds two invented plugins even if `value` is empty.
  std::vector<content::PluginInfo> Plugins(content::RenderFrame* frame,
                                           std::vector<content::PluginInfo> value) override;
  // True at any protecting level, not just the strict one.
  bool HideKeyboard(content::RenderFrame* frame) override;
};

// The two list methods depend on the protection level. The key system report does not.
class ZelkoMediaHooks : public content::MediaHooks {
 public:
  std::vector<content::MediaDeviceInfo> MediaDevices(
      content::RenderFrame* frame, std::vector<content::MediaDeviceInfo> value) override;
  std::vector<content::SpeechVoice> SpeechVoices(
      content::RenderFrame* frame, std::vector<content::SpeechVoice> value) override;
  // Sends a message for each matching request; repeated requests are not merged.
  void DidRequestMediaKeySystemAccess(content::RenderFrame* frame,
                                      const std::string& key_system) override;
};

// The serial number is replaced only under protection, while the high accuracy report is sent
// regardless of it.
class ZelkoDeviceHooks : public content::DeviceHooks {
 public:
  std::string UsbSerialNumber(content::RenderFrame* frame, std::string value) override;
  void WillRequestHighAccuracy(content::RenderFrame* frame) override;
};

// Screen, Window, DeviceSize and PointerScreenCoordinate produce what a page reads, and the
// Translate methods turn what it asks for back into real terms. Both directions rest on the same
// site offsets and the same gate, so they must change together.
class ZelkoScreenHooks : public content::ScreenHooks {
 public:
  content::ScreenGeometry Screen(content::RenderFrame* frame, content::ScreenGeometry value,
                                 int inner_width, int inner_height) override;
  // Screen and two of the Translate methods are built on this one, so a change here reaches them
  // too.
  content::WindowGeometry Window(content::RenderFrame* frame, content::WindowGeometry value,
                                 int inner_width, int inner_height) override;
  // `real` must be the platform's geometry. Passing one already altered by Window would make the
  // correction zero.
  content::WindowPosition TranslateWindowMove(content::RenderFrame* frame,
                                              const content::WindowGeometry& real,
                                              content::WindowPosition asked) override;
  content::WindowSize TranslateWindowResize(content::RenderFrame* frame,
                                            const content::WindowGeometry& real,
                                            content::WindowSize asked) override;
  // Adds the opener's real position instead of the real-minus-seen difference that the move uses.
  content::WindowFeatures TranslateOpenFeatures(content::RenderFrame* frame,
                                                const content::WindowGeometry& real,
                                                content::WindowFeatures asked) override;
  // `client` is the base of the protected answer, and `screen` is returned only when protection is
  // off.
  int PointerScreenCoordinate(content::RenderFrame* frame, content::ScreenAxis axis, int client,
                              int screen) override;
  content::WindowSize DeviceSize(content::RenderFrame* frame, int viewport_width,
                                 int viewport_height, content::WindowSize device) override;
};

class ZelkoFontHooks : public content::FontHooks {
 public:
  bool IsFontFamilyVisible(content::RenderFrame* frame, const std::string& family,
                           uint32_t hash) override;
};

// The pixel methods act at any protecting level, the two bool methods only at the strict one.
class ZelkoCanvasHooks : public content::CanvasHooks {
 public:
  // `pixels` must be writable for `size` bytes and must be the buffer that gets encoded, since the
  // change is made in place.
  void WillEncodeCanvasPixels(content::RenderFrame* frame, uint8_t* pixels,
                              size_t size) override;
  void WillReturnImageData(content::RenderFrame* frame, uint8_t* pixels, size_t size) override;
  bool EmptyTextMetrics(content::RenderFrame* frame) override;
  bool RefuseCanvasHitTests(content::RenderFrame* frame) override;
};

// Only ChangeWebGLParameter does anything at the standard level. The others act at the strict
// level alone.
class ZelkoWebGLHooks : public content::WebGLHooks {
 public:
  // Three kinds of answer: no value for no change, a number to report instead, and NaN for a
  // nulled parameter. Test for NaN with std::isnan, as it compares unequal even to itself.
  std::optional<double> ChangeWebGLParameter(content::RenderFrame* frame,
                                             content::WebGLVersion version, uint32_t pname,
                                             double value) override;
  std::optional<std::string> UnmaskedWebGLString(content::RenderFrame* frame,
                                                 uint32_t pname) override;
  std::vector<std::string> WebGLExtensions(content::RenderFrame* frame,
                                           std::vector<std::string> value) override;
  // Without the strict level every name is allowed, so this does not say whether the platform
  // supports the extension.
  bool AllowWebGLExtension(content::RenderFrame* frame, const std::string& name) override;
  bool SkipWebGLReadPixels(content::RenderFrame* frame) override;
  bool ZeroWebGLShaderPrecision(content::RenderFrame* frame) override;
  bool HideWebGLObjectQueries(content::RenderFrame* frame) override;
};

class ZelkoAudioHooks : public content::AudioHooks {
 public:
  // Null means that no jitter applies. Otherwise the caller owns the object.
  std::unique_ptr<content::AudioJitter> AudioJitterFor(content::RenderFrame* frame) override;
};

// The value methods look up the cache by worker scope, as there may be no frame, while the two
// start methods run with the creating frame.
class ZelkoWorkerHooks : public content::WorkerHooks {
 public:
  std::unique_ptr<content::WorkerEmbedderData> WillStartWorker(
      content::RenderFrame* creator) override;
  // Takes over `settings`, so the caller's remote is empty afterwards.
  std::unique_ptr<content::WorkerEmbedderData> WillStartSharedWorker(
      content::RenderFrame* creator,
      mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> settings) override;
  int WorkerHardwareConcurrency(content::WorkerScope* worker, int value) override;
  std::string WorkerUserAgent(content::WorkerScope* worker, std::string value) override;
  std::vector<std::string> WorkerLanguages(content::WorkerScope* worker,
                                           std::vector<std::string> value) override;
  double WorkerDeviceMemory(content::WorkerScope* worker, double value) override;
  void DidCreateWorkerScriptContext(content::WorkerScope* worker,
                                    script::ScriptContext* context) override;
};

// The answer pairs the verdict with a slot, and the slot should be kept with the connection it was
// given for.
class ZelkoConnectionHooks : public content::ConnectionHooks {
 public:
  content::ConnectionAdmission AdmitConnection(content::RenderFrame* frame,
                                               content::ConnectionKind kind) override;
};

#endif  // RENDERER_ZELKO_WEB_API_HOOKS_H_
