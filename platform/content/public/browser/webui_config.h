// The process's internal pages of the "redoze-untrusted" scheme, each known
// by a configuration registered once at start-up: its host, whether it is on
// for a browser context, and how what serves it there (its data source) is
// set up. Such pages run no bindings and have no controller here; they are
// framed by other internal pages, and the first request for one in a
// context sets up its data source from its configuration.
//
// UI thread. The map lives for the process.
#ifndef CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_
#define CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GURL;

namespace content {

class BrowserContext;

class WebUIConfig {
 public:
  WebUIConfig(std::string_view scheme, std::string_view host);
  WebUIConfig(const WebUIConfig&) = delete;
  WebUIConfig& operator=(const WebUIConfig&) = delete;
  virtual ~WebUIConfig();

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }

  // Whether the page is served for `context`; every context by default.
  virtual bool IsWebUIEnabled(BrowserContext* context);
  // Adds the page's data source to `context`.
  virtual void SetUpDataSource(BrowserContext* context) = 0;

 private:
  const std::string scheme_;
  const std::string host_;
};

class WebUIConfigMap {
 public:
  static WebUIConfigMap& GetInstance();

  WebUIConfigMap(const WebUIConfigMap&) = delete;
  WebUIConfigMap& operator=(const WebUIConfigMap&) = delete;

  // Adds `config`, whose scheme must be "redoze-untrusted" (any other is
  // refused); it replaces an earlier configuration of its host in place.
  void AddUntrustedWebUIConfig(std::unique_ptr<WebUIConfig> config);
  // The configuration of `url`'s scheme and host when it is on for
  // `context`; null otherwise.
  WebUIConfig* GetConfig(BrowserContext* context, const GURL& url) const;
  // The registered hosts, in the order they were first registered.
  std::vector<std::string> GetUntrustedHosts() const;

 private:
  WebUIConfigMap();
  ~WebUIConfigMap();

  std::vector<std::unique_ptr<WebUIConfig>> configs_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_
