/*
 * Connects the omnibox to one window: it lends out the profile's services, reports the active
 * tab's address and turns an accepted match into a navigation. The service getters answer null
 * without a profile. An accept first reverts the bar, then uses an already open tab if asked to
 * switch, the active tab, or a new one, stopping at the first that fits. Recording an opened
 * result as a shortcut is a separate call.
 */
#include "redoze/browser/ui/omnibox/redoze_omnibox_client.h"

#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/shortcuts_backend.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/autocomplete/autocomplete_classifier_factory.h"
#include "redoze/browser/autocomplete/shortcuts_backend_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/toolbar/browser_location_bar_model_delegate.h"

RedozeOmniboxClient::RedozeOmniboxClient(LocationBar* location_bar, Browser* browser,
                                         Profile* profile)
    : location_bar_(location_bar),
      browser_(browser),
      profile_(profile),
      scheme_classifier_(profile) {}

RedozeOmniboxClient::~RedozeOmniboxClient() = default;

AutocompleteClassifier* RedozeOmniboxClient::GetAutocompleteClassifier() {
  return profile_ ? AutocompleteClassifierFactory::GetForProfile(profile_) : nullptr;
}

TemplateURLService* RedozeOmniboxClient::GetTemplateURLService() {
  return profile_ ? TemplateURLServiceFactory::GetForProfile(profile_) : nullptr;
}

PrefService* RedozeOmniboxClient::GetPrefs() {
  return profile_ ? profile_->GetPrefs() : nullptr;
}

GURL RedozeOmniboxClient::GetURL() const {
  content::WebContents* active = browser_->tab_strip_model()->GetActiveWebContents();
  // The visible URL can belong to a navigation still pending, unlike the committed one that
  // OnAutocompleteAccept compares. It is empty when no tab is active.
  return active ? active->GetVisibleURL() : GURL();
}

std::u16string RedozeOmniboxClient::GetFormattedFullURL() const {
  const BrowserLocationBarModelDelegate* delegate =
      location_bar_ ? location_bar_->GetLocationBarModelDelegate() : nullptr;
  if (delegate) {
    return delegate->GetFormattedFullURL();
  }
  // possibly_invalid_spec also gives the text of a URL that isn't valid.
  return base::UTF8ToUTF16(GetURL().possibly_invalid_spec());
}

void RedozeOmniboxClient::OnURLOpenedFromOmnibox(OmniboxLog* log) {
  ShortcutsBackend* shortcuts = profile_ ? ShortcutsBackendFactory::GetForProfile(profile_) : nullptr;
  // The line is checked against the result's size so that match_at gets an index that exists.
  // Without a backend or a result, nothing is recorded.
  if (shortcuts && log && log->result && log->selected_line < log->result->size()) {
    shortcuts->AddOrUpdateShortcut(log->text, log->result->match_at(log->selected_line));
  }
}

void RedozeOmniboxClient::OnAutocompleteAccept(const GURL& destination_url,
                                               WindowOpenDisposition disposition,
                                               ui::PageTransition transition,
                                               AutocompleteMatchType::Type match_type,
                                               base::TimeTicks match_selection_timestamp,
                                               const AutocompleteMatch& match) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Comes before the validity check, so the typed text goes away even when nothing opens.
  location_bar_->Revert();
  if (!destination_url.is_valid()) {
    return;
  }
  TabStripModel* tabs = browser_->tab_strip_model();
  if (disposition == WindowOpenDisposition::SWITCH_TO_TAB) {
    // Looks through this window's tabs only and takes the first whose committed URL equals the
    // destination exactly. If none does, the match opens as CURRENT_TAB instead.
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->GetWebContentsAt(i)->GetLastCommittedURL() == destination_url) {
        tabs->ActivateTabAt(i);
        return;
      }
    }
    disposition = WindowOpenDisposition::CURRENT_TAB;
  }
  content::WebContents* active = tabs->GetActiveWebContents();
  // With no active tab, CURRENT_TAB falls through to AddTabAt and opens in the foreground.
  if (disposition == WindowOpenDisposition::CURRENT_TAB && active) {
    content::OpenURLParams params(destination_url, content::Referrer(), disposition, transition,
                                  /*is_renderer_initiated=*/false);
    params.user_gesture = true;
    active->OpenURL(params);
    return;
  }
  // Whatever gets this far opens as a tab of this window, in front unless the disposition is
  // NEW_BACKGROUND_TAB.
  browser_->AddTabAt(destination_url, -1,
                     /*foreground=*/disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB);
}
