// A document's content-security policy, as far as the renderer (and, for
// each redirect of a load, the browser) enforces it: which script URLs may load and run (script-src), which URLs child
// frames may show (frame-src, else child-src), which images the document
// loads (img-src) and where its scripts may connect (connect-src: fetch,
// XMLHttpRequest, WebSocket, EventSource), each falling back to
// default-src. A directive the policy does not set allows everything; an
// empty policy allows everything. Source expressions understood: 'none',
// 'self', '*', a scheme ("https:"), and a scheme with a host and port
// ("redoze://resources", "https://example.test:8443"), optionally with a
// path prefix ending in '/' or a full path. Inline scripts run only under
// 'unsafe-inline' where script-src (or default-src) is set.
#ifndef CONTENT_COMMON_CONTENT_SECURITY_POLICY_H_
#define CONTENT_COMMON_CONTENT_SECURITY_POLICY_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class ContentSecurityPolicy {
 public:
  // The header's text, directives separated by ';'. The first occurrence
  // of a directive counts; later ones are ignored.
  static ContentSecurityPolicy Parse(std::string_view text);

  ContentSecurityPolicy();
  ContentSecurityPolicy(const ContentSecurityPolicy&);
  ContentSecurityPolicy& operator=(const ContentSecurityPolicy&);
  ~ContentSecurityPolicy();

  bool IsEmpty() const { return directives_.empty(); }
  bool AllowsScript(const GURL& url, const url::Origin& self) const;
  bool AllowsInlineScript() const;
  bool AllowsFrame(const GURL& url, const url::Origin& self) const;

  // The loads checked before they leave the renderer (scripts have their
  // own check there) and again on each redirect in the browser.
  enum class LoadKind { kImage, kConnect, kScript };
  // The directive that refuses `url`, as a console message quotes it
  // ("img-src 'self' data:"); empty when `url` may load.
  std::string RefusingDirective(LoadKind kind, const GURL& url, const url::Origin& self) const;

  // The sources of `name` as parsed (lower-case keywords); none when the
  // policy does not set it.
  const std::vector<std::string>* Sources(std::string_view name) const;

 private:
  // The sources that govern `name`: its own, else default-src's.
  const std::vector<std::string>* Governing(std::initializer_list<std::string_view> names) const;
  // The name of the directive Governing() answers from; empty when none.
  std::string_view GoverningName(std::initializer_list<std::string_view> names) const;
  static bool Matches(const std::vector<std::string>& sources, const GURL& url,
                      const url::Origin& self);

  std::map<std::string, std::vector<std::string>, std::less<>> directives_;
};

}  // namespace content

#endif  // CONTENT_COMMON_CONTENT_SECURITY_POLICY_H_
