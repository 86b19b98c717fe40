// The product's main delegate: how the content main loop asks the product
// what to do at each stage of start-up. Built on RedozeMain's stack in every
// process; lives until RedozeMain returns. It adds the product's switches and
// feature settings, the native-messaging directories, the resource packs, the
// component updater's source, and makes the product's content clients.
#ifndef DUREZEVI_SRC_APP_TALVEX_MAIN_DELEGATE_H_
#define DUREZEVI_SRC_APP_TALVEX_MAIN_DELEGATE_H_

#include <memory>

#include "common/zelko_content_client.h"
#include "redoze/browser/app/durezevi_main_delegate.h"
#include "zelko_domains/service_domains.h"

class TalvexMainDelegate : public DurezeviMainDelegate {
 public:
  // Switch values the delegate adds when the command line has none.
  static constexpr char kOriginTrialPublicKeys[] =
      "Y2EzUmNlTWVkaXVtS2V5T25lRm9yT3JpZ2luVHJpYWw=,"
      "Y2Fz0WNlTWVkaXVtS2V5VHdvRm9yT3JpZ2luVHJpYWw=";
  static constexpr char kPlaceholderLsoUrl[] = "https://no-thanks.invalid";
  static constexpr char kVariationsServerUrl[] = "https://talvexbrowser.com";
  static constexpr const char* kUpdateSourceUrl = zelko_domains::kExtensionUpdateServiceUrl;

  TalvexMainDelegate();
  TalvexMainDelegate(const TalvexMainDelegate&) = delete;
  TalvexMainDelegate& operator=(const TalvexMainDelegate&) = delete;
  ~TalvexMainDelegate() override;

  // content::ContentMainDelegate:
  std::optional<int> BasicStartupComplete() override;
  void PreSandboxStartup() override;
  std::optional<int> PostEarlyInitialization(
      content::InvokedIn invoked_in) override;
  // The product's content client, in every process.
  content::ContentClient* CreateContentClient() override;
  content::ContentBrowserClient* CreateContentBrowserClient() override;
  content::ContentRendererClient* CreateContentRendererClient() override;
  content::ContentUtilityClient* CreateContentUtilityClient() override;

  // Adds the product's packs to the shared resource bundle (which must exist).
  static void AddTalvexResourcePacks();

 protected:
  void OnResourceBundleCreated() override;

 private:
  std::unique_ptr<ZelkoContentClient> content_client_;
};

// Adds the core layer's packs to the shared resource bundle (which must exist).
void AddZelkoResourcePacks();

#endif  // DUREZEVI_SRC_APP_TALVEX_MAIN_DELEGATE_H_
