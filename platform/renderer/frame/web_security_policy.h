// What the renderer knows about URL schemes beyond the standard ones: which
// schemes' pages are isolated from other schemes' display, which pages may
// not run "javascript:" URLs, and which schemes the Fetch API may load
// (besides http and https). The registrations are process-wide (every
// renderer thread of the process shares them) and only grow; each renderer
// registers its schemes as its thread starts, before any document.
#ifndef RENDERER_FRAME_WEB_SECURITY_POLICY_H_
#define RENDERER_FRAME_WEB_SECURITY_POLICY_H_

#include <string>
#include <string_view>

namespace content {

class WebSecurityPolicy {
 public:
  WebSecurityPolicy() = delete;

  static void RegisterURLSchemeAsDisplayIsolated(std::string_view scheme);
  static void RegisterURLSchemeAsNotAllowingJavascriptURLs(std::string_view scheme);
  static void RegisterURLSchemeAsSupportingFetchAPI(std::string_view scheme);

  static bool IsDisplayIsolated(std::string_view scheme);
  static bool AllowsJavascriptURLs(std::string_view scheme);
  static bool SupportsFetchAPI(std::string_view scheme);

  // The platform's own schemes; each render thread calls it at start, after
  // the embedder registered its own.
  static void RegisterPlatformSchemes();
};

}  // namespace content

#endif  // RENDERER_FRAME_WEB_SECURITY_POLICY_H_
