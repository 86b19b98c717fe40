#include "redoze/browser/ui/omnibox/redoze_omnibox_client.h"

#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"

RedozeOmniboxClient::RedozeOmniboxClient(LocationBar* location_bar, Browser* browser,
                                         Profile* profile)
    : location_bar_(location_bar),
      browser_(browser),
      profile_(profile),
      scheme_classifier_(profile) {}

RedozeOmniboxClient::~RedozeOmniboxClient() = default;

void RedozeOmniboxClient::OnAutocompleteAccept(const GURL& destination_url,
                                               WindowOpenDisposition disposition,
                                               ui::PageTransition transition,
                                               AutocompleteMatchType::Type match_type,
                                               base::TimeTicks match_selection_timestamp,
                                               const AutocompleteMatch& match) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  location_bar_->Revert();
  if (!destination_url.is_valid()) {
    return;
  }
  content::WebContents* active = browser_->tab_strip_model()->GetActiveWebContents();
  if (disposition == WindowOpenDisposition::CURRENT_TAB && active) {
    content::OpenURLParams params(destination_url, content::Referrer(), disposition, transition,
                                  /*is_renderer_initiated=*/false);
    params.user_gesture = true;
    active->OpenURL(params);
    return;
  }
  browser_->AddTabAt(destination_url, -1,
                     /*foreground=*/disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB);
}
