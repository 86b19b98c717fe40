// A window's view of the profile's sidebar items: the items (kept by the
// SidebarService), which one is active (its panel or page is shown), and
// the favicons of web items. Every sidebar view of the window observes it.
//
// Lives on the UI thread; owned by the window's SidebarController.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_MODEL_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_MODEL_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/scoped_observation.h"
#include "components/history/core/browser/history_service.h"
#include "components/sidebar/browser/sidebar_service.h"

class Profile;

namespace gfx {
class Canvas;
}

namespace sidebar {

class SidebarModel : public SidebarService::Observer, public history::HistoryServiceObserver {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnItemAdded(const SidebarItem& item, size_t index, bool user_gesture) {}
    virtual void OnItemMoved(const SidebarItem& item, size_t from, size_t to) {}
    virtual void OnItemRemoved(size_t index) {}
    virtual void OnActiveIndexChanged(std::optional<size_t> old_index,
                                      std::optional<size_t> new_index) {}
    virtual void OnItemUpdated(const SidebarItem& item, const SidebarService::ItemUpdate& update) {}
    virtual void OnFaviconUpdatedForItem(const SidebarItem& item, const gfx::Canvas& image) {}
    // The model goes before the window's views: they stop observing it.
    virtual void OnSidebarModelDestroying() {}

   protected:
    ~Observer() override = default;
  };

  // The favicon refresh after a visit to a web item's site.
  static constexpr base::TimeDelta kFaviconRefreshDelay = base::Seconds(2);
  static constexpr char kFaviconClientName[] = "SidebarFavicon";

  explicit SidebarModel(Profile* profile);
  SidebarModel(const SidebarModel&) = delete;
  SidebarModel& operator=(const SidebarModel&) = delete;
  ~SidebarModel() override;

  // Announces the items the service holds, then follows the service and
  // `history` (may be null).
  void Init(history::HistoryService* history);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  std::optional<size_t> active_index() const { return active_index_; }
  void SetActiveIndex(std::optional<size_t> index);
  std::optional<size_t> GetIndexOf(const SidebarItem& item) const;
  std::optional<size_t> GetIndexOf(SidebarItem::BuiltInItemType type) const;
  void FetchFavicon(const SidebarItem& item);
  bool AllBuiltInSidebarItemsAdded() const;

  SidebarService* service() const { return service_; }

  // SidebarService::Observer:
  void OnItemAdded(const SidebarItem& item, size_t index) override;
  void OnItemMoved(const SidebarItem& item, size_t from, size_t to) override;
  void OnWillRemoveItem(const SidebarItem& item, size_t index) override;
  void OnItemRemoved(const SidebarItem& item, size_t index) override;
  void OnItemUpdated(const SidebarItem& item, const SidebarService::ItemUpdate& update) override;

  // history::HistoryServiceObserver:
  void OnURLVisited(history::HistoryService* history, const history::URLRow& row) override;

 private:
  void AddItem(const SidebarItem& item, size_t index, bool user_gesture);
  void OnGotFavicon(const SidebarItem& item, std::string png);
  void FetchSiteFavicon(const SidebarItem& item);
  void OnGotSiteFavicon(const SidebarItem& item, std::string png);
  void NotifyFavicon(const SidebarItem& item, const std::string& png);

  std::optional<size_t> active_index_;
  Profile* const profile_;
  SidebarService* const service_;
  base::ObserverList<Observer> observers_;
  base::ScopedObservation<SidebarService, SidebarService::Observer> service_observation_{this};
  base::ScopedObservation<history::HistoryService, history::HistoryServiceObserver>
      history_observation_{this};
  base::WeakPtrFactory<SidebarModel> weak_factory_{this};
};

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_MODEL_H_
