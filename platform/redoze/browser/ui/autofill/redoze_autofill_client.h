// A tab's form autofill, as much as this browser has of it: the tab's
// autofill client, which answers whether address autofill is on, and the
// browser autofill manager of its frames, which answers whether autofill of
// a form kind is on. Nothing reads forms yet (pages have no form-filling
// agent), so the answers are what a filling step will ask.
//
// The embedder may make its own client class (SetFactory); the client
// makes the managers through CreateBrowserAutofillManager, which the
// embedder's class may replace.
//
// UI thread; the client lives as long as its tab, and owns the manager.
#ifndef REDOZE_BROWSER_UI_AUTOFILL_REDOZE_AUTOFILL_CLIENT_H_
#define REDOZE_BROWSER_UI_AUTOFILL_REDOZE_AUTOFILL_CLIENT_H_

#include <memory>

#include "base/supports_user_data.h"

class PrefService;

namespace content {
class WebContents;
}

namespace autofill {

// Registered with the profile's preferences (both on by default).
inline constexpr char kAutofillProfileEnabled[] = "autofill.profile_enabled";
inline constexpr char kAutofillCreditCardEnabled[] = "autofill.credit_card_enabled";

// The kind of browser context a tab belongs to.
enum class BrowserProfileType { kRegular, kIncognito, kGuest, kSystem, kOtherOffTheRecord };

enum class FormType { kAddress, kCreditCard };

class AutofillOptimizationGuide;
class RedozeAutofillClient;

class BrowserAutofillManager {
 public:
  explicit BrowserAutofillManager(RedozeAutofillClient* client);
  BrowserAutofillManager(const BrowserAutofillManager&) = delete;
  BrowserAutofillManager& operator=(const BrowserAutofillManager&) = delete;
  virtual ~BrowserAutofillManager();

  // Whether forms of `type` may be filled: the profile's address or card
  // switch.
  virtual bool IsAutofillEnabled(FormType type) const;

  RedozeAutofillClient* client() const { return client_; }

 private:
  RedozeAutofillClient* const client_;
};

class RedozeAutofillClient : public base::SupportsUserData::Data {
 public:
  using Factory = std::unique_ptr<RedozeAutofillClient> (*)(content::WebContents* contents);

  // The embedder's client class for every tab made from now on; null: the
  // platform's.
  static void SetFactory(Factory factory);
  // Attaches the tab's client once.
  static void CreateForWebContents(content::WebContents* contents);
  static RedozeAutofillClient* FromWebContents(content::WebContents* contents);

  explicit RedozeAutofillClient(content::WebContents* contents);
  RedozeAutofillClient(const RedozeAutofillClient&) = delete;
  RedozeAutofillClient& operator=(const RedozeAutofillClient&) = delete;
  ~RedozeAutofillClient() override;

  // Null for a tab that is gone or never had one.
  content::WebContents* web_contents() const { return web_contents_; }
  // Null without a tab or a profile.
  PrefService* GetPrefs() const;
  // The tab's kind of profile; regular without a tab.
  BrowserProfileType GetProfileType() const;

  // Address autofill is on: the profile's address switch.
  virtual bool IsAutofillProfileEnabled() const;
  // The profile's hints for filling; this browser keeps none.
  virtual AutofillOptimizationGuide* GetAutofillOptimizationGuide() const;

  // The frames' manager (made on first use).
  BrowserAutofillManager* GetManager();

 protected:
  virtual std::unique_ptr<BrowserAutofillManager> CreateBrowserAutofillManager();

 private:
  content::WebContents* const web_contents_;
  std::unique_ptr<BrowserAutofillManager> manager_;
};

}  // namespace autofill

#endif  // REDOZE_BROWSER_UI_AUTOFILL_REDOZE_AUTOFILL_CLIENT_H_
