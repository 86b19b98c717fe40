// The profile's sidebar items: the ordered list of built-in items and of
// the pages the user pinned. Loads the list from the profile's preferences
// (after migrating the older stored form once), applies every add, remove,
// move and update, tells its observers, and writes the whole list back
// after each change. It also relays changes of the show option.
//
// Lives on the UI thread; one per profile, owned by its keyed-service
// factory.
#ifndef COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_SERVICE_H_
#define COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_SERVICE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/sidebar/browser/sidebar_item.h"

class PrefService;
class PrefRegistrySimple;

namespace sidebar {

class SidebarUsageMetrics;

class SidebarService : public KeyedService {
 public:
  using BuiltInItemType = SidebarItem::BuiltInItemType;

  // 0 always, 1 on mouse over, 2 retired (read as 1), 3 never.
  enum class ShowSidebarOption : int {
    kShowAlways = 0,
    kShowOnMouseOver = 1,
    kShowOnClick = 2,
    kShowNever = 3,
  };

  struct ItemUpdate {
    size_t index = 0;
    bool title_updated = false;
    bool url_updated = false;
  };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnItemAdded(const SidebarItem& item, size_t index) {}
    virtual void OnItemMoved(const SidebarItem& item, size_t from, size_t to) {}
    virtual void OnWillRemoveItem(const SidebarItem& item, size_t index) {}
    virtual void OnItemRemoved(const SidebarItem& item, size_t index) {}
    virtual void OnItemUpdated(const SidebarItem& item, const ItemUpdate& update) {}
    virtual void OnShowSidebarOptionChanged(ShowSidebarOption option) {}

   protected:
    ~Observer() override = default;
  };

  // Whether the wallet may be offered in this profile (asked whenever the
  // built-in items are made).
  using WalletAllowedCallback = base::RepeatingCallback<bool()>;

  static void RegisterProfilePrefs(PrefRegistrySimple* registry,
                                   ShowSidebarOption default_show_option);

  // The chat widget's page and the two root pages under which older
  // versions stored it.
  static constexpr char kChatWidgetURL[] = "https://talk.talvex.com/widget";
  static constexpr char kChatRootURL[] = "https://talk.talvex.com/";
  static constexpr char kFormerChatRootURL[] = "https://together.talvex.com/";

  SidebarService(PrefService* prefs, const std::vector<BuiltInItemType>& default_types,
                 WalletAllowedCallback wallet_allowed = {});
  SidebarService(const SidebarService&) = delete;
  SidebarService& operator=(const SidebarService&) = delete;
  ~SidebarService() override;

  const std::vector<SidebarItem>& items() const { return items_; }
  const std::vector<BuiltInItemType>& default_types() const { return default_types_; }
  PrefService* prefs() const { return prefs_; }

  SidebarItem GetBuiltInItemForType(BuiltInItemType type) const;
  std::vector<SidebarItem> GetDefaultSidebarItems() const;
  std::vector<SidebarItem> GetNotAddedDefaultSidebarItems() const;
  std::optional<SidebarItem> GetDefaultPanelItem() const;

  // A web item goes to the end (refused when its URL may not be opened
  // from the sidebar); a built-in one after its nearest predecessor in the
  // default order. Returns whether the item was added.
  bool AddItem(const SidebarItem& item);
  void RemoveItemAt(size_t index);
  void MoveItem(size_t from, size_t to);
  // Gives the item on `old_url` a new URL and title. Nothing changes when
  // both are unchanged, when another item has `new_url`, when no item has
  // `old_url`, or when `new_url` may not be opened from the sidebar.
  void UpdateItem(const GURL& old_url, const GURL& new_url, const std::u16string& old_title,
                  const std::u16string& new_title);

  ShowSidebarOption GetSidebarShowOption() const;
  void SetSidebarShowOption(ShowSidebarOption option);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // KeyedService:
  void Shutdown() override;

 private:
  void MigratePrefSidebarBuiltInItemsToHidden();
  void LoadSidebarItems();
  void UpdateSidebarItemsToPrefStore();
  void OnShowSidebarOptionChanged();
  bool IsWalletAllowed() const;

  PrefService* const prefs_;
  std::vector<SidebarItem> items_;
  std::unique_ptr<SidebarUsageMetrics> usage_metrics_;
  std::vector<BuiltInItemType> default_types_;
  WalletAllowedCallback wallet_allowed_;
  base::ObserverList<Observer> observers_;
  PrefChangeRegistrar pref_change_registrar_;
};

}  // namespace sidebar

#endif  // COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_SERVICE_H_
