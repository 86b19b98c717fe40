// Autofill in private and Tor windows: the product keeps it off there unless
// the user's "zelko.autofill_private_windows" allows it, and asks for no
// filling hints while the hints feature is off.
//
// UI thread, one client per tab (owned by it), one manager per client.
#ifndef BROWSER_UI_AUTOFILL_ZELKO_AUTOFILL_CLIENT_H_
#define BROWSER_UI_AUTOFILL_ZELKO_AUTOFILL_CLIENT_H_

#include <memory>

#include "base/feature_list.h"
#include "redoze/browser/ui/autofill/redoze_autofill_client.h"

namespace autofill {

inline constexpr char kAutofillPrivateWindowsPref[] = "zelko.autofill_private_windows";
BASE_DECLARE_FEATURE(kOptimizationHints);

class ZelkoBrowserAutofillManager : public BrowserAutofillManager {
 public:
  using BrowserAutofillManager::BrowserAutofillManager;
  ~ZelkoBrowserAutofillManager() override;

  // BrowserAutofillManager: the platform's answer, and in incognito and
  // other off-the-record profiles also the user's private-window choice.
  bool IsAutofillEnabled(FormType type) const override;
};

class ZelkoRedozeAutofillClient : public RedozeAutofillClient {
 public:
  // Makes every tab's client the product's; before the first tab.
  static void InstallForAllTabs();

  using RedozeAutofillClient::RedozeAutofillClient;
  ~ZelkoRedozeAutofillClient() override;

  // RedozeAutofillClient:
  AutofillOptimizationGuide* GetAutofillOptimizationGuide() const override;
  // The address switch, and in incognito and Tor profiles also the user's
  // private-window choice.
  bool IsAutofillProfileEnabled() const override;

 protected:
  std::unique_ptr<BrowserAutofillManager> CreateBrowserAutofillManager() override;
};

}  // namespace autofill

#endif  // BROWSER_UI_AUTOFILL_ZELKO_AUTOFILL_CLIENT_H_
