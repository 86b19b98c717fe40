// The product's steps inside the renderer's Web APIs: fingerprinting
// protection's per-site values (from the document's session cache), and the
// reports that let the browser offer precise location and the Widevine
// opt-in.
//
// One per process, installed by the renderer client; every renderer's main
// thread calls it, and it keeps no state.
#ifndef RENDERER_ZELKO_WEB_API_HOOKS_H_
#define RENDERER_ZELKO_WEB_API_HOOKS_H_

#include <memory>
#include <string>
#include <vector>

#include "renderer/frame/web_api_hooks.h"
#include "url/gurl.h"

class ZelkoWebApiHooks : public content::WebApiHooks {
 public:
  ZelkoWebApiHooks() = default;
  ZelkoWebApiHooks(const ZelkoWebApiHooks&) = delete;
  ZelkoWebApiHooks& operator=(const ZelkoWebApiHooks&) = delete;
  ~ZelkoWebApiHooks() override = default;

  // What every user agent ends with.
  static constexpr char kUserAgentSuffix[] = " Talvex/126.0.6478.126";

  // content::WebApiHooks:
  int HardwareConcurrency(content::RenderFrame* frame, int value) override;
  std::string UserAgent(content::RenderFrame* frame, std::string value) override;
  std::vector<std::string> Languages(content::RenderFrame* frame,
                                     std::vector<std::string> value) override;
  double DeviceMemory(content::RenderFrame* frame, double value) override;
  bool HideKeyboard(content::RenderFrame* frame) override;
  bool IsFontFamilyVisible(content::RenderFrame* frame, const std::string& family,
                           uint32_t hash) override;
  std::vector<content::PluginInfo> Plugins(content::RenderFrame* frame,
                                           std::vector<content::PluginInfo> value) override;
  std::vector<content::MediaDeviceInfo> MediaDevices(
      content::RenderFrame* frame, std::vector<content::MediaDeviceInfo> value) override;
  content::ScreenGeometry Screen(content::RenderFrame* frame, content::ScreenGeometry value,
                                 int inner_width, int inner_height) override;
  content::WindowGeometry Window(content::RenderFrame* frame, content::WindowGeometry value,
                                 int inner_width, int inner_height) override;
  void TranslateWindowMove(content::RenderFrame* frame, const content::WindowGeometry& real,
                           int* x, int* y) override;
  void TranslateWindowResize(content::RenderFrame* frame, const content::WindowGeometry& real,
                             int* width, int* height) override;
  void TranslateOpenFeatures(content::RenderFrame* frame, const content::WindowGeometry& real,
                             content::WindowFeatures* features) override;
  int PointerScreenCoordinate(content::RenderFrame* frame, bool vertical, int client,
                              int screen) override;
  void DeviceSize(content::RenderFrame* frame, int viewport_width, int viewport_height,
                  int* width, int* height) override;
  void WillEncodeCanvasPixels(content::RenderFrame* frame, uint8_t* pixels,
                              size_t size) override;
  void WillReturnImageData(content::RenderFrame* frame, uint8_t* pixels, size_t size) override;
  bool EmptyTextMetrics(content::RenderFrame* frame) override;
  bool RefuseCanvasHitTests(content::RenderFrame* frame) override;
  std::unique_ptr<content::AudioJitter> AudioJitterFor(content::RenderFrame* frame) override;
  std::optional<double> ChangeWebGLParameter(content::RenderFrame* frame, bool webgl2,
                                             uint32_t pname, double value) override;
  std::optional<std::string> UnmaskedWebGLString(content::RenderFrame* frame,
                                                 uint32_t pname) override;
  std::vector<std::string> WebGLExtensions(content::RenderFrame* frame,
                                           std::vector<std::string> value) override;
  bool AllowWebGLExtension(content::RenderFrame* frame, const std::string& name) override;
  bool SkipWebGLReadPixels(content::RenderFrame* frame) override;
  bool ZeroWebGLShaderPrecision(content::RenderFrame* frame) override;
  bool HideWebGLObjectQueries(content::RenderFrame* frame) override;

  // Pages of the large web-map service whose own map drawing reads canvas
  // pixels back: their read-backs are left alone.
  static bool IsExemptMapPage(const GURL& url);
  std::unique_ptr<content::WorkerEmbedderData> WillStartWorker(
      content::RenderFrame* creator) override;
  int WorkerHardwareConcurrency(content::WorkerScope* worker, int value) override;
  std::string WorkerUserAgent(content::WorkerScope* worker, std::string value) override;
  std::vector<std::string> WorkerLanguages(content::WorkerScope* worker,
                                           std::vector<std::string> value) override;
  double WorkerDeviceMemory(content::WorkerScope* worker, double value) override;
  void DidCreateWorkerScriptContext(content::WorkerScope* worker,
                                    script::ScriptContext* context) override;
  bool AcquireConnectionSlot(content::RenderFrame* frame, content::ConnectionKind kind,
                             std::unique_ptr<content::ConnectionSlot>* slot) override;
  std::string UsbSerialNumber(content::RenderFrame* frame, std::string value) override;
  std::vector<content::SpeechVoice> SpeechVoices(
      content::RenderFrame* frame, std::vector<content::SpeechVoice> value) override;
  // The names a farbled twin of the default voice takes.
  static constexpr const char* kFakeVoiceNames[] = {
      "Hubert", "Vernon", "Rudolph", "Clayton",  "Irving", "Wilson",    "Alva",
      "Harley", "Beauregard", "Cleveland", "Cecil", "Reuben", "Sylvester", "Jasper"};
  void WillRequestHighAccuracy(content::RenderFrame* frame) override;
  void DidRequestMediaKeySystemAccess(content::RenderFrame* frame,
                                      const std::string& key_system) override;
};

#endif  // RENDERER_ZELKO_WEB_API_HOOKS_H_
