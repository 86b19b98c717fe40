/*
 * Relays the profile-wide SidebarService's item changes to one window's observers and keeps the
 * active index on the same item while places shift around it. No item list is kept here: indexes
 * refer to service_->items(). Icons take an asynchronous path from FetchFavicon to OnGotFavicon,
 * which falls back to FetchSiteFavicon when nothing is stored, and both ways end in NotifyFavicon.
 * Replies hold weak pointers, so those arriving after the model's end are dropped. Observers that
 * want the initial items must be added before Init.
 */
#include "browser/ui/sidebar/sidebar_model.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "components/favicon/core/favicon_service.h"
#include "components/image_fetcher/core/image_fetcher.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/favicon/site_favicon.h"
#include "redoze/browser/image_fetcher/image_fetcher_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/gfx/canvas.h"

namespace sidebar {

namespace {

// The side an item's icon is drawn at.
constexpr int kFaviconSide = 16;

// The annotation of the favicon fetch of sidebar items.
constexpr net::NetworkTrafficAnnotationTag kSidebarFaviconAnnotation{21919517};

}  // namespace

SidebarModel::SidebarModel(Profile* profile)
    : profile_(profile), service_(SidebarServiceFactory::GetForProfile(profile)) {}

// The body runs before the members are destroyed, so an observer can still call RemoveObserver
// from this notification.
SidebarModel::~SidebarModel() {
  for (Observer& observer : observers_) {
    observer.OnSidebarModelDestroying();
  }
}

// Call once, since each scoped observation holds a single source. The items are not replayed for
// observers added later.
void SidebarModel::Init(history::HistoryService* history) {
  for (size_t i = 0; i < service_->items().size(); ++i) {
    AddItem(service_->items()[i], i, /*user_gesture=*/false);
  }
  service_observation_.Observe(service_);
  if (history) {
    history_observation_.Observe(history);
  }
}

void SidebarModel::AddObserver(Observer* observer) {
  if (observers_.HasObserver(observer)) {
    LOG(ERROR) << "sidebar model observer added twice";
    return;
  }
  observers_.AddObserver(observer);
}

void SidebarModel::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// Does no range check, so the caller must pass a valid place or nullopt. The new value is stored
// before the loop, so active_index() already agrees with what observers are told.
void SidebarModel::SetActiveIndex(std::optional<size_t> index) {
  if (index == active_index_) {
    return;
  }
  const std::optional<size_t> old_index = active_index_;
  active_index_ = index;
  for (Observer& observer : observers_) {
    observer.OnActiveIndexChanged(old_index, active_index_);
  }
}

// Only type and address are compared, so a copy with an outdated title still finds its item, while
// one with an outdated address does not.
std::optional<size_t> SidebarModel::GetIndexOf(const SidebarItem& item) const {
  const auto& items = service_->items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].built_in_item_type == item.built_in_item_type && items[i].url == item.url) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> SidebarModel::GetIndexOf(SidebarItem::BuiltInItemType type) const {
  const auto& items = service_->items();
  for (size_t i = 0; i < items.size(); ++i) {
    // The is_built_in() test keeps web items out, whatever type value they carry.
    if (items[i].is_built_in() && items[i].built_in_item_type == type) {
      return i;
    }
  }
  return std::nullopt;
}

bool SidebarModel::AllBuiltInSidebarItemsAdded() const {
  return service_->GetNotAddedDefaultSidebarItems().empty();
}

void SidebarModel::AddItem(const SidebarItem& item, size_t index, bool user_gesture) {
  for (Observer& observer : observers_) {
    observer.OnItemAdded(item, index, user_gesture);
  }
  // An insertion at or before the active place pushes the active item down: with 2 active,
  // inserting at 2 gives 3, inserting at 3 changes nothing. Observers have heard of the insertion
  // by now, so the new index fits their lists.
  if (active_index_ && *active_index_ >= index) {
    SetActiveIndex(*active_index_ + 1);
  }
  if (item.is_web()) {
    FetchFavicon(item);
  }
}

void SidebarModel::OnItemAdded(const SidebarItem& item, size_t index) {
  AddItem(item, index, /*user_gesture=*/true);
}

void SidebarModel::OnItemMoved(const SidebarItem& item, size_t from, size_t to) {
  for (Observer& observer : observers_) {
    observer.OnItemMoved(item, from, to);
  }
  if (!active_index_) {
    return;
  }
  const size_t active = *active_index_;
  // Places outside the span between from and to keep their items: a move from 2 to 4 leaves an
  // active 1 or 5 alone.
  if ((active > from && active > to) || (active < from && active < to)) {
    return;
  }
  // The active item was moved itself, or the move passed over it. Moving 3 to 1 turns an active 1
  // or 2 into 2 or 3; moving 1 to 3 turns an active 2 or 3 into 1 or 2.
  if (active == from) {
    SetActiveIndex(to);
  } else if (to < from) {
    SetActiveIndex(active + 1);
  } else {
    SetActiveIndex(active - 1);
  }
}

// Clears the active index while the item's place is still valid. OnItemRemoved relies on this
// having run first, as it handles only removals before the active place.
void SidebarModel::OnWillRemoveItem(const SidebarItem& item, size_t index) {
  if (active_index_ == index) {
    SetActiveIndex(std::nullopt);
  }
}

void SidebarModel::OnItemRemoved(const SidebarItem& item, size_t index) {
  for (Observer& observer : observers_) {
    observer.OnItemRemoved(index);
  }
  // The active item itself stays: only its place moved up.
  if (active_index_ && index < *active_index_) {
    // Set directly, without OnActiveIndexChanged: an observer that keeps its own active index must
    // shift it in OnItemRemoved, where active_index() still gives the old place.
    active_index_ = *active_index_ - 1;
  }
}

void SidebarModel::OnItemUpdated(const SidebarItem& item,
                                 const SidebarService::ItemUpdate& update) {
  for (Observer& observer : observers_) {
    observer.OnItemUpdated(item, update);
  }
  if (update.url_updated) {
    FetchFavicon(item);
  }
}

void SidebarModel::OnURLVisited(history::HistoryService* history, const history::URLRow& row) {
  for (const SidebarItem& item : service_->items()) {
    if (!item.is_web() || item.url.host() != row.url.host()) {
      continue;
    }
    // After the page had time to show its icon.
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&SidebarModel::FetchFavicon, weak_factory_.GetWeakPtr(), item),
        kFaviconRefreshDelay);
  }
}

void SidebarModel::FetchFavicon(const SidebarItem& item) {
  favicon::FaviconService* favicons = FaviconServiceFactory::GetForProfile(profile_);
  if (!favicons) {
    return;
  }
  favicons->GetRawFaviconForPageURL(
      item.url, favicon_base::kFavicon, /*desired_size_in_pixel=*/0, /*fallback_to_host=*/false,
      base::BindOnce(
          [](base::WeakPtr<SidebarModel> model, SidebarItem item,
             const favicon_base::FaviconRawBitmapResult& result) {
            // Checked by hand because a weak pointer bound to a lambda, unlike one bound to a
            // method, does not cancel the call.
            if (model) {
              model->OnGotFavicon(item, result.bitmap_data);
            }
          },
          weak_factory_.GetWeakPtr(), item));
}

void SidebarModel::OnGotFavicon(const SidebarItem& item, std::string png) {
  // The item may have been removed or given another address while the request ran.
  if (!GetIndexOf(item)) {
    return;
  }
  if (!png.empty()) {
    NotifyFavicon(item, png);
    return;
  }
  FetchSiteFavicon(item);
}

void SidebarModel::FetchSiteFavicon(const SidebarItem& item) {
  image_fetcher::ImageFetcherService* fetchers =
      ImageFetcherServiceFactory::GetForProfile(profile_);
  if (!fetchers) {
    return;
  }
  favicon::FetchSiteFavicon(
      fetchers->GetImageFetcher(), item.url, kSidebarFaviconAnnotation, kFaviconClientName,
      base::BindOnce(
          [](base::WeakPtr<SidebarModel> model, SidebarItem item, std::optional<std::string> data,
             const image_fetcher::RequestMetadata&) {
            // A failed download ends here silently, and views keep the icon they show.
            if (model && data) {
              model->OnGotSiteFavicon(item, std::move(*data));
            }
          },
          weak_factory_.GetWeakPtr(), item));
}

void SidebarModel::OnGotSiteFavicon(const SidebarItem& item, std::string png) {
  NotifyFavicon(item, png);
}

void SidebarModel::NotifyFavicon(const SidebarItem& item, const std::string& png) {
  const std::optional<std::string> decoded = favicon::DecodeSiteIcon(png, kFaviconSide);
  std::unique_ptr<gfx::Canvas> image =
      decoded ? gfx::Canvas::FromPNG(*decoded, favicon::kMaxSiteIconSide) : nullptr;
  // Bytes that can't be decoded cause no notification. The canvas lives only until this method
  // returns, so observers must copy what they want to keep.
  if (!image) {
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnFaviconUpdatedForItem(item, *image);
  }
}

}  // namespace sidebar
