/*
 * Holds three process-wide sets of URL schemes and answers questions about them. Registrations and
 * lookups go through Add and Has, which pick a set by member pointer, lower-case the scheme and
 * hold one shared lock. Nothing is ever removed, so a registered scheme keeps its answer until the
 * process ends.
 */
#include "renderer/frame/web_security_policy.h"

#include <mutex>
#include <set>

#include "base/strings/string_util.h"

namespace content {
namespace {

struct Registry {
  std::mutex lock;
  std::set<std::string, std::less<>> display_isolated;
  std::set<std::string, std::less<>> no_javascript_urls;
  std::set<std::string, std::less<>> fetch;
};

Registry& Get() {
  // Leaked: renderer threads may still ask at exit.
  static Registry* registry = new Registry();
  return *registry;
}

void Add(std::set<std::string, std::less<>> Registry::*set, std::string_view scheme) {
  Registry& registry = Get();
  std::lock_guard<std::mutex> hold(registry.lock);
  (registry.*set).insert(base::ToLowerASCII(scheme));
}

bool Has(std::set<std::string, std::less<>> Registry::*set, std::string_view scheme) {
  Registry& registry = Get();
  std::lock_guard<std::mutex> hold(registry.lock);
  // The scheme is lower-cased as in Add, so a scheme registered as "Foo" is found when asked for
  // as "foo" or "FOO".
  return (registry.*set).count(base::ToLowerASCII(scheme)) > 0;
}

}  // namespace

void WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(std::string_view scheme) {
  Add(&Registry::display_isolated, scheme);
}
void WebSecurityPolicy::RegisterURLSchemeAsNotAllowingJavascriptURLs(std::string_view scheme) {
  Add(&Registry::no_javascript_urls, scheme);
}
void WebSecurityPolicy::RegisterURLSchemeAsSupportingFetchAPI(std::string_view scheme) {
  Add(&Registry::fetch, scheme);
}

bool WebSecurityPolicy::IsDisplayIsolated(std::string_view scheme) {
  return Has(&Registry::display_isolated, scheme);
}
bool WebSecurityPolicy::AllowsJavascriptURLs(std::string_view scheme) {
  // The set lists the refusals, so a scheme nobody registered may run "javascript:" URLs.
  return !Has(&Registry::no_javascript_urls, scheme);
}
bool WebSecurityPolicy::SupportsFetchAPI(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "data" ||
         Has(&Registry::fetch, scheme);
}

void WebSecurityPolicy::RegisterPlatformSchemes() {
  // The browser's own pages: isolated, and no "javascript:" URLs in them.
  RegisterURLSchemeAsDisplayIsolated("redoze");
  // Repeating these calls on each thread changes nothing, since a set keeps one copy. The
  // extension scheme below is isolated too, but is not added to this second set.
  RegisterURLSchemeAsNotAllowingJavascriptURLs("redoze");
  RegisterURLSchemeAsDisplayIsolated("redoze-extension");
}

}  // namespace content
