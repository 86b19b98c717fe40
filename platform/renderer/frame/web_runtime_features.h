// The rendering engine's runtime web features of one renderer: named
// switches that decide whether a Web API exists for that renderer's pages.
// Each renderer thread has its own set; the platform's defaults come first,
// then the embedder's (SetRuntimeFeaturesDefaultsBeforeBlinkInitialization,
// through the static setters on the renderer's thread), then the renderer's
// command line ("enable-tarnel-features" / "disable-tarnel-features",
// comma-separated names), whose word is last.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_WEB_RUNTIME_FEATURES_H_
#define RENDERER_FRAME_WEB_RUNTIME_FEATURES_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace base {
class CommandLine;
}

namespace content {

inline constexpr char kEnableTarnelFeaturesSwitch[] = "enable-tarnel-features";
inline constexpr char kDisableTarnelFeaturesSwitch[] = "disable-tarnel-features";

class WebRuntimeFeatures {
 public:
  // A set with the platform's defaults.
  WebRuntimeFeatures();
  WebRuntimeFeatures(const WebRuntimeFeatures&) = delete;
  WebRuntimeFeatures& operator=(const WebRuntimeFeatures&) = delete;
  ~WebRuntimeFeatures();

  // The set the static setters change on this thread while `scope` lives
  // (a renderer thread's initialisation).
  class CurrentScope {
   public:
    explicit CurrentScope(WebRuntimeFeatures* features);
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;
    ~CurrentScope();

   private:
    WebRuntimeFeatures* const previous_;
  };

  // On the current set; unknown names are ignored (and logged).
  static void EnableFeatureFromString(std::string_view name, bool enable);

  void Set(std::string_view name, bool enable);
  // False for unknown names.
  bool IsEnabled(std::string_view name) const;
  // The command line's switches, applied last.
  void ApplyCommandLine(const base::CommandLine& command_line);

 private:
  std::map<std::string, bool, std::less<>> features_;
};

}  // namespace content

#endif  // RENDERER_FRAME_WEB_RUNTIME_FEATURES_H_
