// The browser layer's main delegate: the platform's answers to the content
// main loop's start-up hooks. Embedders derive from it and call its steps.
//
//   BasicStartupComplete     "--version" prints the product line and exits
//   PostEarlyInitialization  the feature list from the feature switches; in
//                            the browser process the shared resource bundle
//                            with the user-interface locale, then
//                            OnResourceBundleCreated for the embedder's packs
#ifndef REDOZE_BROWSER_APP_DUREZEVI_MAIN_DELEGATE_H_
#define REDOZE_BROWSER_APP_DUREZEVI_MAIN_DELEGATE_H_

#include <memory>
#include <optional>
#include <string>

#include "content/public/app/content_main_delegate.h"

namespace content {
class ContentBrowserClient;
}

class DurezeviMainDelegate : public content::ContentMainDelegate {
 public:
  // The product name and version that "--version" prints.
  static constexpr char kProductName[] = "Talvex Browser";

  DurezeviMainDelegate();
  ~DurezeviMainDelegate() override;

  // The line "--version" prints: name, version and channel, "%s %s %s\n".
  static std::string GetVersionLine();

  // content::ContentMainDelegate:
  std::optional<int> BasicStartupComplete() override;
  void PreSandboxStartup() override;
  std::optional<int> PostEarlyInitialization(
      content::InvokedIn invoked_in) override;
  void ProcessExiting(const std::string& process_type) override;
  content::ContentBrowserClient* CreateContentBrowserClient() override;

  // The locale the browser's resource bundle was made with ("en-US" when
  // there was no locale pack).
  static const std::string& GetApplicationLocale();

 protected:
  // In the browser process, right after the shared resource bundle is made
  // and the locale chosen.
  virtual void OnResourceBundleCreated() {}

  // The browser client, made on the first request and kept for the life of
  // the delegate.
  std::unique_ptr<content::ContentBrowserClient> browser_client_;

 private:
  bool installed_feature_list_ = false;
  bool created_resource_bundle_ = false;
  bool registered_renderers_ = false;
};

#endif  // REDOZE_BROWSER_APP_DUREZEVI_MAIN_DELEGATE_H_
