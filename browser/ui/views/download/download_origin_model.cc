/*
 * Picks the display text for a download's origin by ruling out missing, empty and invalid URLs
 * before the scheme cases, and builds the tooltip on that result.
 */
#include "browser/ui/views/download/download_origin_model.h"

#include "base/strings/utf_string_conversions.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "url/origin.h"

std::u16string DownloadOriginModel::GetOriginText(bool* is_secure) const {
  *is_secure = false;
  const download::DownloadItem* item = model_ ? model_->GetDownloadItem() : nullptr;
  if (!item) {
    return {};
  }
  const GURL& url = item->GetURL();
  if (url.possibly_invalid_spec().empty()) {
    return {};
  }
  if (!url.is_valid()) {
    return base::UTF8ToUTF16(url.possibly_invalid_spec());
  }
  *is_secure = network::IsUrlPotentiallyTrustworthy(url);
  // An about: URL has an opaque origin, which would serialize as "null", so the whole spec is
  // shown instead.
  if (url.SchemeIs("about")) {
    return base::UTF8ToUTF16(url.spec());
  }
  if (url.SchemeIs("file")) {
    return u"file:///";
  }
  return base::UTF8ToUTF16(url::Origin::Create(url).Serialize());
}

std::u16string DownloadOriginModel::GetTooltipText() const {
  std::u16string tooltip = model_ ? model_->GetTooltipText() : std::u16string();
  bool is_secure = false;
  const std::u16string origin = GetOriginText(&is_secure);
  if (!origin.empty()) {
    tooltip += u"\n";
    if (!is_secure) {
      tooltip += std::u16string(kNotSecureLabel) + u" ";
    }
    tooltip += origin;
  }
  return tooltip;
}
