/*
 * Ties an autofill client to a tab as user data and answers its questions from the preferences of
 * the tab's profile. CreateForWebContents makes the client, through the embedder's factory if one
 * is set, and the client makes its manager when first asked. The manager keeps a plain pointer
 * back to the client that owns it and reads preferences through it.
 */
#include "redoze/browser/ui/autofill/redoze_autofill_client.h"

#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

namespace autofill {
namespace {

// Only the address of this constant matters: it is the key under which the client is stored and
// found on a tab.
const char kClientKey = 0;
RedozeAutofillClient::Factory g_factory = nullptr;

}  // namespace

BrowserAutofillManager::BrowserAutofillManager(RedozeAutofillClient* client) : client_(client) {}

BrowserAutofillManager::~BrowserAutofillManager() = default;

bool BrowserAutofillManager::IsAutofillEnabled(FormType type) const {
  PrefService* prefs = client_->GetPrefs();
  // Without a tab or browser context there are no switches to read, and autofill counts as off.
  if (!prefs) {
    return false;
  }
  return prefs->GetBoolean(type == FormType::kAddress ? kAutofillProfileEnabled
                                                      : kAutofillCreditCardEnabled);
}

// static
void RedozeAutofillClient::SetFactory(Factory factory) {
  g_factory = factory;
}

// static
void RedozeAutofillClient::CreateForWebContents(content::WebContents* contents) {
  // A second call for the same tab leaves the first client in place, so pointers to it stay good.
  if (!contents || FromWebContents(contents)) {
    return;
  }
  std::unique_ptr<RedozeAutofillClient> client =
      g_factory ? g_factory(contents) : std::make_unique<RedozeAutofillClient>(contents);
  // A factory may return null; the tab then has no client and FromWebContents gives null for it.
  if (client) {
    contents->SetUserData(&kClientKey, std::move(client));
  }
}

// static
RedozeAutofillClient* RedozeAutofillClient::FromWebContents(content::WebContents* contents) {
  return contents ? static_cast<RedozeAutofillClient*>(contents->GetUserData(&kClientKey))
                  : nullptr;
}

RedozeAutofillClient::RedozeAutofillClient(content::WebContents* contents)
    : web_contents_(contents) {}

RedozeAutofillClient::~RedozeAutofillClient() = default;

PrefService* RedozeAutofillClient::GetPrefs() const {
  if (!web_contents_ || !web_contents_->GetBrowserContext()) {
    return nullptr;
  }
  return Profile::FromBrowserContext(web_contents_->GetBrowserContext())->GetPrefs();
}

BrowserProfileType RedozeAutofillClient::GetProfileType() const {
  if (!web_contents_ || !web_contents_->GetBrowserContext()) {
    return BrowserProfileType::kRegular;
  }
  const Profile* profile = Profile::FromBrowserContext(web_contents_->GetBrowserContext());
  // The specific kinds are asked first and the general off-the-record test last, so a profile that
  // is both a guest session and off the record reports kGuest, not kOtherOffTheRecord.
  if (profile->IsIncognitoProfile()) {
    return BrowserProfileType::kIncognito;
  }
  if (profile->IsGuestSession()) {
    return BrowserProfileType::kGuest;
  }
  if (profile->IsSystemProfile()) {
    return BrowserProfileType::kSystem;
  }
  return profile->IsOffTheRecord() ? BrowserProfileType::kOtherOffTheRecord
                                   : BrowserProfileType::kRegular;
}

bool RedozeAutofillClient::IsAutofillProfileEnabled() const {
  PrefService* prefs = GetPrefs();
  return prefs && prefs->GetBoolean(kAutofillProfileEnabled);
}

AutofillOptimizationGuide* RedozeAutofillClient::GetAutofillOptimizationGuide() const {
  return nullptr;
}

BrowserAutofillManager* RedozeAutofillClient::GetManager() {
  // Made here and not in the constructor, where a virtual call would not reach a subclass's
  // CreateBrowserAutofillManager.
  if (!manager_) {
    manager_ = CreateBrowserAutofillManager();
  }
  return manager_.get();
}

std::unique_ptr<BrowserAutofillManager> RedozeAutofillClient::CreateBrowserAutofillManager() {
  return std::make_unique<BrowserAutofillManager>(this);
}

}  // namespace autofill
