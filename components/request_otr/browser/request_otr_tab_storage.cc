/*
 * Attaches the per-tab state to a WebContents on demand and hands the site's token request to the
 * holder. GetOrCreate keeps existing state, since CreateForWebContents does nothing when the tab
 * already has one, so the flags survive from one navigation to the next.
 */
#include "components/request_otr/browser/request_otr_tab_storage.h"

#include <utility>

#include "base/feature_list.h"
#include "components/request_otr/browser/request_otr_features.h"

namespace request_otr {

WEB_CONTENTS_USER_DATA_KEY_IMPL(RequestOTRTabStorage);

// static
RequestOTRTabStorage* RequestOTRTabStorage::GetOrCreate(content::WebContents* web_contents) {
  // Callers have to handle null: it comes back for a null tab as well.
  if (!base::FeatureList::IsEnabled(features::kZelkoRequestOTRTab) || !web_contents) {
    return nullptr;
  }
  CreateForWebContents(web_contents);
  return FromWebContents(web_contents);
}

RequestOTRTabStorage::RequestOTRTabStorage(content::WebContents* web_contents)
    : content::WebContentsUserData<RequestOTRTabStorage>(*web_contents) {}

RequestOTRTabStorage::~RequestOTRTabStorage() = default;

void RequestOTRTabStorage::MaybeEnable1PES(
    zelko_shields::FirstPartyEphemeralStorageSwitch* service, const GURL& url,
    base::OnceClosure callback) {
  // The new token first: the previous one may end the site's storage.
  token_.Take(service, url, std::move(callback));
}

}  // namespace request_otr
