#include "redoze/browser/sessions/session_restore.h"

#include <map>
#include <memory>
#include <utility>

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"

namespace {

// One profile's restore: the tabs that still load.
class Restore {
 public:
  explicit Restore(Profile* profile) : profile_(profile) {}
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

  void Watch(const std::vector<content::WebContents*>& tabs);
  bool done() const { return tabs_opened_ >= 0 && loading_.empty(); }
  int tabs_opened() const { return tabs_opened_; }
  void OnTabDone(content::WebContents* tab);

 private:
  class TabWatcher : public content::WebContentsObserver {
   public:
    TabWatcher(Restore* restore, content::WebContents* tab)
        : content::WebContentsObserver(tab), restore_(restore) {}
    void Stop() { Observe(nullptr); }
    void DidStopLoading() override { restore_->OnTabDone(web_contents()); }
    void WebContentsDestroyed() override { restore_->OnTabDone(web_contents()); }

   private:
    Restore* const restore_;
  };

  Profile* const profile_;
  // -1 until the start-up has opened its tabs.
  int tabs_opened_ = -1;
  std::map<content::WebContents*, std::unique_ptr<TabWatcher>> loading_;
};

std::map<const Profile*, std::unique_ptr<Restore>>& Restores() {
  static auto* restores = new std::map<const Profile*, std::unique_ptr<Restore>>();
  return *restores;
}

SessionRestore::CallbackList& Callbacks() {
  static auto* callbacks = new SessionRestore::CallbackList();
  return *callbacks;
}

// Ends `profile`'s restore if it is over, and tells the callbacks.
void FinishIfDone(Profile* profile) {
  auto it = Restores().find(profile);
  if (it == Restores().end() || !it->second->done()) {
    return;
  }
  const int tabs = it->second->tabs_opened();
  Restores().erase(it);
  Callbacks().Notify(profile, tabs);
}

void Restore::Watch(const std::vector<content::WebContents*>& tabs) {
  tabs_opened_ = static_cast<int>(tabs.size());
  for (content::WebContents* tab : tabs) {
    if (tab && tab->IsLoading() && !loading_.count(tab)) {
      loading_.emplace(tab, std::make_unique<TabWatcher>(this, tab));
    }
  }
}

void Restore::OnTabDone(content::WebContents* tab) {
  auto it = loading_.find(tab);
  if (it == loading_.end()) {
    return;
  }
  // The watcher is on the stack: it goes once its call has returned.
  std::unique_ptr<TabWatcher> watcher = std::move(it->second);
  loading_.erase(it);
  watcher->Stop();
  Profile* profile = profile_;
  base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(FROM_HERE, std::move(watcher));
  FinishIfDone(profile);
}

}  // namespace

// static
bool SessionRestore::IsRestoring(const Profile* profile) {
  return profile ? Restores().count(profile) > 0 : !Restores().empty();
}

// static
base::CallbackListSubscription SessionRestore::RegisterOnSessionRestoredCallback(
    const base::RepeatingCallback<void(Profile*, int)>& callback) {
  return Callbacks().Add(callback);
}

// static
void SessionRestore::OnWillRestoreTabs(Profile* profile) {
  if (profile && !Restores().count(profile)) {
    Restores().emplace(profile, std::make_unique<Restore>(profile));
  }
}

// static
void SessionRestore::OnTabsRestored(Profile* profile,
                                    const std::vector<content::WebContents*>& tabs) {
  auto it = Restores().find(profile);
  if (it == Restores().end()) {
    return;
  }
  it->second->Watch(tabs);
  FinishIfDone(profile);
}

// static
void SessionRestore::CancelForProfile(const Profile* profile) {
  Restores().erase(profile);
}
