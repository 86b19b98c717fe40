/*
 * Offers a two-button notice about the usage statistics and keeps the user's answer in two
 * booleans of local state. The free function reads both to decide whether to offer the notice, and
 * the delegate writes one of them when a button is pressed or the bar is closed.
 */
#include "browser/metrics/p3a_notice_infobar_delegate.h"

#include <memory>

#include "base/strings/utf_string_conversions.h"
#include "components/infobars/core/infobar_manager.h"
#include "components/p3a/p3a_service.h"
#include "components/prefs/pref_service.h"
#include "zelko_domains/service_domains.h"

namespace zelko_metrics {

void MaybeShowP3ANoticeInfoBar(infobars::InfoBarManager* infobar_manager,
                               PrefService* local_state) {
  if (!infobar_manager || !local_state) {
    return;
  }
  // Nothing to tell when the statistics are off, or told already.
  if (!local_state->GetBoolean(p3a::kP3AEnabled) ||
      local_state->GetBoolean(p3a::kP3ANoticeAcknowledged)) {
    // With the statistics off this write matters: if they are turned on later, the notice still
    // stays away.
    local_state->SetBoolean(p3a::kP3ANoticeAcknowledged, true);
    return;
  }
  // Offering marks nothing, so a notice left unanswered can be offered again by a later call.
  infobar_manager->AddInfoBar(std::make_unique<P3ANoticeInfoBarDelegate>(local_state));
}

P3ANoticeInfoBarDelegate::P3ANoticeInfoBarDelegate(PrefService* local_state)
    : local_state_(local_state) {}

P3ANoticeInfoBarDelegate::~P3ANoticeInfoBarDelegate() = default;

int P3ANoticeInfoBarDelegate::GetIdentifier() const {
  return kP3ANoticeInfoBarIdentifier;
}

std::u16string P3ANoticeInfoBarDelegate::GetMessageText() const {
  return u"Talvex sends completely private product analytics to help us "
         u"improve the browser. You can turn this off at any time.";
}

std::u16string P3ANoticeInfoBarDelegate::GetLinkText() const {
  return u"Learn more";
}

GURL P3ANoticeInfoBarDelegate::GetLinkURL() const {
  return GURL("https://" + zelko_domains::GetServicesDomain("") +
              "/privacy/browser/#product-analytics");
}

std::u16string P3ANoticeInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  return button == BUTTON_OK ? u"Got it" : u"Turn off";
}

bool P3ANoticeInfoBarDelegate::Accept() {
  local_state_->SetBoolean(p3a::kP3ANoticeAcknowledged, true);
  return true;
}

bool P3ANoticeInfoBarDelegate::Cancel() {
  // The acknowledged flag is left alone here; the next offer finds the statistics off and sets it
  // then.
  local_state_->SetBoolean(p3a::kP3AEnabled, false);
  return true;
}

// Closing the bar without pressing a button counts as told and leaves the statistics as they are.
void P3ANoticeInfoBarDelegate::InfoBarDismissed() {
  local_state_->SetBoolean(p3a::kP3ANoticeAcknowledged, true);
}

}  // namespace zelko_metrics
