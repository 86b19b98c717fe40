// The decorative picture of a profile's search promotion banner, fetched
// once from the address the banner feature names, through the profile's
// image fetcher (no cookies, a size and a time limit) and decoded off the UI
// thread with a bound on its sides. A picture that cannot be fetched, is not
// a whole PNG or is too large is refused, and the banner draws its own.
//
// Lives on the UI thread; kept with its profile.
#ifndef BROWSER_UI_VIEWS_OMNIBOX_SEARCH_PROMOTION_BANNER_IMAGE_H_
#define BROWSER_UI_VIEWS_OMNIBOX_SEARCH_PROMOTION_BANNER_IMAGE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/supports_user_data.h"
#include "base/time/time.h"
#include "redoze/browser/image_decoder/image_decoder.h"
#include "url/gurl.h"

class Profile;

namespace gfx {
class Canvas;
}

namespace image_fetcher {
struct RequestMetadata;
}

class SearchPromotionBannerImage : public base::SupportsUserData::Data {
 public:
  enum class State { kNone, kFetching, kDecoding, kReady, kRefused };

  class Observer {
   public:
    // The picture is ready, or was refused.
    virtual void OnBannerImageChanged() = 0;

   protected:
    virtual ~Observer() = default;
  };

  // A banner is about 110 pixels high: a larger picture is not one of ours.
  static constexpr int kMaxSide = 128;
  static constexpr size_t kMaxBytes = 256 * 1024;
  static constexpr base::TimeDelta kTimeout = base::Seconds(10);

  // The profile's picture, its fetch started on first use when the feature
  // names an address.
  static SearchPromotionBannerImage* GetForProfile(Profile* profile);

  explicit SearchPromotionBannerImage(Profile* profile);
  SearchPromotionBannerImage(const SearchPromotionBannerImage&) = delete;
  SearchPromotionBannerImage& operator=(const SearchPromotionBannerImage&) = delete;
  ~SearchPromotionBannerImage() override;

  // Fetches `url` (once; later calls do nothing). Anything but http and
  // https is refused at once.
  void Load(const GURL& url);

  State state() const { return state_; }
  // Null until ready.
  const gfx::Canvas* image() const { return image_.get(); }

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

 private:
  void OnFetched(std::optional<std::string> data, const image_fetcher::RequestMetadata& metadata);
  void OnDecoded(std::unique_ptr<gfx::Canvas> image);
  void Finish(State state);

  Profile* const profile_;
  State state_ = State::kNone;
  std::unique_ptr<gfx::Canvas> image_;
  ImageDecoder decoder_;
  base::ObserverList<Observer>::Unchecked observers_;
  base::WeakPtrFactory<SearchPromotionBannerImage> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_OMNIBOX_SEARCH_PROMOTION_BANNER_IMAGE_H_
