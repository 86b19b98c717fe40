/*
 * Builds the origin line and the tooltip from the model's current item on each call, keeping no
 * copy. TooltipText uses both results of OriginText: the text decides whether a line is added at
 * all, the flag whether NotSecureLabel goes before it. Both accept a null model and a model
 * without an item.
 */
#include "browser/download/download_item_origin_model.h"

#include "base/strings/utf_string_conversions.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "components/l10n/common/locale_util.h"
#include "components/omnibox/browser/location_bar_strings.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "url/origin.h"

// static
std::u16string DownloadItemOriginModel::NotSecureLabel() {
  if (ui::ResourceBundle::HasSharedInstance()) {
    std::u16string label =
        zelko_l10n::GetLocalizedStringUTF16(omnibox::kNotSecureStateLabelMessageId);
    // An empty answer from the pack falls through to the English text, so the warning is not lost.
    if (!label.empty()) return label;
  }
  return base::UTF8ToUTF16(omnibox::kNotSecureStateLabelEnglish);
}

DownloadItemOriginModel::DownloadItemOriginModel(const download::DownloadUIModel* model)
    : model_(model) {}

DownloadItemOriginModel::~DownloadItemOriginModel() = default;

std::u16string DownloadItemOriginModel::OriginText(bool* is_secure) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  *is_secure = false;
  const download::DownloadItem* item = model_ ? model_->GetDownloadItem() : nullptr;
  if (!item) return std::u16string();
  const GURL& url = item->GetURL();
  // Tests the raw text rather than validity, so an invalid URL that has text still reaches the
  // last branch.
  if (url.possibly_invalid_spec().empty()) return std::u16string();
  std::string text;
  if (url.is_valid()) {
    *is_secure = network::IsUrlPotentiallyTrustworthy(url);
    if (url.SchemeIs("about")) {
      text = url.spec();
    } else {
      text = url.SchemeIsFile() ? "file:///" : url::Origin::Create(url).Serialize();
    }
  } else {
    text = url.possibly_invalid_spec();
  }
  return base::UTF8ToUTF16(text);
}

std::u16string DownloadItemOriginModel::TooltipText() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::u16string tooltip = model_ ? model_->GetTooltipText() : std::u16string();
  bool is_secure = false;
  const std::u16string origin = OriginText(&is_secure);
  if (origin.empty()) return tooltip;
  tooltip += u"\n";
  if (!is_secure) tooltip += NotSecureLabel() + u" ";
  return tooltip + origin;
}
