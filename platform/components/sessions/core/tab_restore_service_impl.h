#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_IMPL_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_IMPL_H_

#include <memory>
#include <set>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/sessions/core/tab_restore_service.h"
#include "components/sessions/core/tab_restore_service_observer.h"

namespace base {
class Clock;
}

namespace sessions {

class TabRestoreServiceClient;

class TabRestoreServiceImpl : public TabRestoreService {
 public:
  // `clock` dates the entries (null: the wall clock); it outlives the
  // service.
  explicit TabRestoreServiceImpl(std::unique_ptr<TabRestoreServiceClient> client,
                                 const base::Clock* clock = nullptr);
  TabRestoreServiceImpl(const TabRestoreServiceImpl&) = delete;
  TabRestoreServiceImpl& operator=(const TabRestoreServiceImpl&) = delete;
  ~TabRestoreServiceImpl() override;

  // TabRestoreService:
  void AddObserver(TabRestoreServiceObserver* observer) override;
  void RemoveObserver(TabRestoreServiceObserver* observer) override;
  void CreateHistoricalTab(LiveTabContext* context, LiveTab* tab, int index) override;
  void BrowserClosing(LiveTabContext* context) override;
  void BrowserClosed(LiveTabContext* context) override;
  const tab_restore::Entries& entries() const override { return entries_; }
  std::vector<LiveTab*> RestoreMostRecentEntry(LiveTabContext* context) override;
  std::vector<LiveTab*> RestoreEntryById(LiveTabContext* context, SessionID id,
                                         RestoreDisposition disposition) override;
  void ClearEntries() override;

  // KeyedService:
  void Shutdown() override;

 protected:
  TabRestoreServiceClient* client() const { return client_.get(); }

 private:
  // The tab as an entry; null when none of its pages is worth restoring.
  std::unique_ptr<tab_restore::Tab> MakeTab(LiveTabContext* context, LiveTab* tab, int index);
  void AddEntry(std::unique_ptr<tab_restore::Entry> entry);
  LiveTab* RestoreTab(const tab_restore::Tab& tab, LiveTabContext* context,
                      RestoreDisposition disposition);
  // Tab entries that name window `from` name `to` (the window came back).
  void UpdateTabBrowserIDs(SessionID from, SessionID to);
  void NotifyChanged();

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<TabRestoreServiceClient> client_;
  const base::Clock* const clock_;
  tab_restore::Entries entries_;
  // The windows that are closing with their tabs.
  std::set<LiveTabContext*> closing_contexts_;
  // While an entry is being restored: tabs it opens are not recorded.
  bool restoring_ = false;
  base::ObserverList<TabRestoreServiceObserver> observers_;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_IMPL_H_
