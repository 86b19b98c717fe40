// Shared pinned tabs: with "ZelkoSharedPinnedTabs" the pinned tabs of a
// profile are the same in all its normal windows. The window that shows a
// shared tab for real holds its page (marked SharedContentsData); every
// other window holds a placeholder (DummyContentsData) that its strip
// paints with the real tab's data. Activating a placeholder brings the
// real page into that window; pinning, unpinning, moving and closing a
// shared tab is mirrored in every window.
//
// Steps that must wait until the model has finished notifying are posted;
// when they run they find their tab again by its page, never by an index
// kept from before, so a tab closed, moved or replaced meanwhile is never
// activated or touched.
//
// Lives on the UI thread; one per profile (a keyed service).
#ifndef BROWSER_UI_TABS_SHARED_PINNED_TAB_SERVICE_H_
#define BROWSER_UI_TABS_SHARED_PINNED_TAB_SERVICE_H_

#include <memory>
#include <set>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/supports_user_data.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/ui/browser_list_observer.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "redoze/browser/ui/views/tabs/tab.h"

class Browser;
class Profile;
class TabStripModel;

namespace content {
class BrowserContext;
class WebContents;
}

// Marks the real page of a shared pinned tab.
class SharedContentsData : public base::SupportsUserData::Data {
 public:
  static const char kKey[];
};

// Marks a placeholder; names the page it stands for.
class DummyContentsData : public base::SupportsUserData::Data {
 public:
  static const char kKey[];
  explicit DummyContentsData(content::WebContents* shared_contents)
      : shared_contents_(shared_contents) {}
  content::WebContents* shared_contents() const { return shared_contents_; }
  bool replaced_by_service() const { return replaced_by_service_; }
  void set_replaced_by_service() { replaced_by_service_ = true; }

 private:
  content::WebContents* const shared_contents_;
  bool replaced_by_service_ = false;
};

class SharedPinnedTabService : public KeyedService,
                               public BrowserListObserver,
                               public TabStripModelObserver {
 public:
  struct Record {
    TabRendererData data;
    content::WebContents* shared_contents = nullptr;
    TabStripModel* owner = nullptr;  // null while the page is cached
  };

  explicit SharedPinnedTabService(Profile* profile);
  ~SharedPinnedTabService() override;

  // The profile's service (made on first request); null with the feature
  // off.
  static SharedPinnedTabService* GetForProfile(Profile* profile);
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);

  static bool IsSharedContents(const content::WebContents* contents);
  static bool IsDummyContents(const content::WebContents* contents);

  const std::vector<Record>& records() const { return records_; }
  // The data a placeholder shows: its shared tab's.
  const TabRendererData* GetDataForPlaceholder(const content::WebContents* placeholder) const;
  size_t cached_contents_count() const { return cached_contents_.size(); }
  std::unique_ptr<content::WebContents> CreateDummyWebContents(content::WebContents* shared_contents);

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserClosing(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;
  void OnBrowserSetLastActive(Browser* browser) override;
  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) override;
  void TabPinnedStateChanged(TabStripModel* model, content::WebContents* contents,
                             int index) override;
  void OnTabStripModelDestroyed(TabStripModel* model) override;
  // KeyedService:
  void Shutdown() override;

 private:
  // Sets the model the service is changing for the life of the object.
  class ChangeSource {
   public:
    ChangeSource(SharedPinnedTabService* service, TabStripModel* model);
    ~ChangeSource();

   private:
    SharedPinnedTabService* const service_;
    TabStripModel* const previous_;
  };

  std::vector<Browser*> OtherWindows(const TabStripModel* model) const;
  bool IsParticipating(const TabStripModel* model) const;
  int FindRecord(const content::WebContents* shared) const;
  TabRendererData BuildData(TabStripModel* model, int index) const;
  void InsertPlaceholder(TabStripModel* model, int index, content::WebContents* shared);
  void SynchronizeNewBrowser(Browser* browser);
  void CheckActiveTab(TabStripModel* model);
  void MoveSharedContentsTo(content::WebContents* shared, Browser* target);
  void RemoveRecordAndCloseElsewhere(int record_index, TabStripModel* source);
  // The posted steps; they look their tab up again.
  void OnActiveTabStep(base::WeakPtr<content::WebContents> shared);
  void OnUnpinnedStep(TabStripModel* model, base::WeakPtr<content::WebContents> contents);

  Profile* profile_;
  std::vector<Browser*> browsers_;
  Browser* last_active_ = nullptr;
  std::set<Browser*> closing_;
  std::vector<std::unique_ptr<content::WebContents>> cached_contents_;
  std::vector<Record> records_;
  TabStripModel* change_source_ = nullptr;
  // The tabs of each window in `browsers_`.
  base::ScopedMultiSourceObservation<TabStripModel, TabStripModelObserver> tab_strip_observations_{
      this};
  base::WeakPtrFactory<SharedPinnedTabService> weak_factory_{this};
};

#endif  // BROWSER_UI_TABS_SHARED_PINNED_TAB_SERVICE_H_
