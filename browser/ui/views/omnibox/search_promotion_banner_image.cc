/*
 * Takes the banner picture through one pass of states: Load starts the fetch, OnFetched hands the
 * bytes to the decoder, OnDecoded stores the result, and Finish sets the end state and tells the
 * observers. A failed step goes straight to Finish with kRefused. GetForProfile keeps one object
 * in the profile's user data, so the pass is not repeated for that profile, whether it ended well
 * or not.
 */
#include "browser/ui/views/omnibox/search_promotion_banner_image.h"

#include "base/functional/bind.h"
#include "base/metrics/field_trial_params.h"
#include "components/image_fetcher/core/image_fetcher.h"
#include "components/zelko_search_conversion/features.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "redoze/browser/image_fetcher/image_fetcher_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/gfx/canvas.h"

namespace {

constexpr char kUserDataKey[] = "SearchPromotionBannerImage";
constexpr char kClientName[] = "SearchPromotionBanner";

constexpr net::NetworkTrafficAnnotationTag kBannerImageAnnotation =
    net::DefineNetworkTrafficAnnotation("search_promotion_banner_image", R"(
      semantics { sender: "Omnibox" description: "The picture of the search promotion banner." }
      policy { cookies_allowed: NO })");

}  // namespace

// static
SearchPromotionBannerImage* SearchPromotionBannerImage::GetForProfile(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  auto* image = static_cast<SearchPromotionBannerImage*>(profile->GetUserData(kUserDataKey));
  if (image) {
    return image;
  }
  auto owned = std::make_unique<SearchPromotionBannerImage>(profile);
  image = owned.get();
  // Stored before Load runs, so the profile already owns the object if Load refuses the address at
  // once. Such a refusal comes before the caller has the pointer to add an observer, so a caller
  // needs to read state() as well.
  profile->SetUserData(kUserDataKey, std::move(owned));
  const std::string url = base::GetFieldTrialParamValueByFeature(
      search_conversion::features::kOmniboxBanner,
      search_conversion::features::kBannerImageUrlParamName);
  if (!url.empty()) {
    image->Load(GURL(url));
  }
  return image;
}

SearchPromotionBannerImage::SearchPromotionBannerImage(Profile* profile) : profile_(profile) {}

SearchPromotionBannerImage::~SearchPromotionBannerImage() = default;

void SearchPromotionBannerImage::Load(const GURL& url) {
  // A finished or refused load blocks a new one just as a running one does, since state_ never
  // goes back to kNone.
  if (state_ != State::kNone) {
    return;
  }
  image_fetcher::ImageFetcherService* fetchers = ImageFetcherServiceFactory::GetForProfile(profile_);
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || !fetchers) {
    Finish(State::kRefused);
    return;
  }
  state_ = State::kFetching;
  image_fetcher::ImageFetcherParams params(kBannerImageAnnotation, kClientName);
  params.max_bytes = kMaxBytes;
  params.timeout = kTimeout;
  // The weak pointer drops the reply if this object is destroyed before the fetch ends.
  fetchers->GetImageFetcher()->FetchImageData(
      url, base::BindOnce(&SearchPromotionBannerImage::OnFetched, weak_factory_.GetWeakPtr()),
      params);
}

void SearchPromotionBannerImage::OnFetched(std::optional<std::string> data,
                                           const image_fetcher::RequestMetadata& metadata) {
  if (!data) {
    Finish(State::kRefused);
    return;
  }
  state_ = State::kDecoding;
  decoder_.DecodePng(std::move(*data), kMaxSide,
                     base::BindOnce(&SearchPromotionBannerImage::OnDecoded,
                                    weak_factory_.GetWeakPtr()));
}

void SearchPromotionBannerImage::OnDecoded(std::unique_ptr<gfx::Canvas> image) {
  // Stored before Finish, so an observer that calls image() while being notified gets the picture.
  // A null result means refused.
  image_ = std::move(image);
  Finish(image_ ? State::kReady : State::kRefused);
}

void SearchPromotionBannerImage::Finish(State state) {
  state_ = state;
  for (Observer& observer : observers_) {
    observer.OnBannerImageChanged();
  }
}
