#include "components/sessions/core/tab_restore_service_impl.h"

#include <algorithm>

#include "base/time/clock.h"
#include "base/time/default_clock.h"
#include "components/sessions/core/live_tab.h"
#include "components/sessions/core/live_tab_context.h"
#include "components/sessions/core/tab_restore_service_client.h"
#include "components/sessions/core/tab_restore_service_observer.h"

namespace sessions {

TabRestoreServiceImpl::TabRestoreServiceImpl(std::unique_ptr<TabRestoreServiceClient> client,
                                             const base::Clock* clock)
    : client_(std::move(client)), clock_(clock ? clock : base::DefaultClock::GetInstance()) {}

TabRestoreServiceImpl::~TabRestoreServiceImpl() {
  Shutdown();
}

void TabRestoreServiceImpl::Shutdown() {
  for (TabRestoreServiceObserver& observer : observers_) {
    observer.TabRestoreServiceDestroyed(this);
  }
  observers_.Clear();
}

void TabRestoreServiceImpl::AddObserver(TabRestoreServiceObserver* observer) {
  observers_.AddObserver(observer);
}

void TabRestoreServiceImpl::RemoveObserver(TabRestoreServiceObserver* observer) {
  observers_.RemoveObserver(observer);
}

std::unique_ptr<tab_restore::Tab> TabRestoreServiceImpl::MakeTab(LiveTabContext* context,
                                                                 LiveTab* live_tab, int index) {
  if (!live_tab) {
    return nullptr;
  }
  auto tab = std::make_unique<tab_restore::Tab>();
  tab->navigations = live_tab->GetNavigations();
  tab->current_navigation_index = live_tab->GetCurrentEntryIndex();
  const bool any_worth_keeping =
      std::any_of(tab->navigations.begin(), tab->navigations.end(),
                  [this](const SerializedNavigationEntry& entry) {
                    return entry.virtual_url.is_valid() &&
                           client_->ShouldTrackURLForRestore(entry.virtual_url);
                  });
  if (!any_worth_keeping || !tab->current_navigation()) {
    return nullptr;
  }
  tab->timestamp = clock_->Now();
  tab->tabstrip_index = index;
  tab->browser_id = context->GetSessionID();
  tab->pinned = context->IsTabPinned(index);
  return tab;
}

void TabRestoreServiceImpl::CreateHistoricalTab(LiveTabContext* context, LiveTab* tab,
                                                int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context || restoring_ || closing_contexts_.count(context)) {
    return;
  }
  if (std::unique_ptr<tab_restore::Tab> entry = MakeTab(context, tab, index)) {
    AddEntry(std::move(entry));
  }
}

void TabRestoreServiceImpl::BrowserClosing(LiveTabContext* context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context || !closing_contexts_.insert(context).second) {
    return;
  }
  auto window = std::make_unique<tab_restore::Window>();
  window->timestamp = clock_->Now();
  window->window_type = context->GetWindowType();
  window->app_name = context->GetAppName();
  const int selected = context->GetSelectedIndex();
  for (int i = 0; i < context->GetTabCount(); ++i) {
    std::unique_ptr<tab_restore::Tab> tab = MakeTab(context, context->GetLiveTabAt(i), i);
    if (!tab) {
      continue;
    }
    if (i == selected) {
      window->selected_tab_index = static_cast<int>(window->tabs.size());
    }
    window->tabs.push_back(std::move(tab));
  }
  if (window->tabs.empty()) {
    return;
  }
  if (window->selected_tab_index < 0) {
    window->selected_tab_index = 0;
  }
  if (window->tabs.size() == 1 && window->app_name.empty()) {
    // One tab is restored as a tab: into its window if it comes back, else
    // wherever the user asks.
    AddEntry(std::move(window->tabs.front()));
    return;
  }
  AddEntry(std::move(window));
}

void TabRestoreServiceImpl::BrowserClosed(LiveTabContext* context) {
  closing_contexts_.erase(context);
}

void TabRestoreServiceImpl::AddEntry(std::unique_ptr<tab_restore::Entry> entry) {
  entries_.push_front(std::move(entry));
  while (entries_.size() > kMaxEntries) {
    entries_.pop_back();
  }
  NotifyChanged();
}

std::vector<LiveTab*> TabRestoreServiceImpl::RestoreMostRecentEntry(LiveTabContext* context) {
  if (entries_.empty()) {
    return {};
  }
  return RestoreEntryById(context, entries_.front()->id, RestoreDisposition::kUnknown);
}

std::vector<LiveTab*> TabRestoreServiceImpl::RestoreEntryById(LiveTabContext* context,
                                                              SessionID id,
                                                              RestoreDisposition disposition) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (context && !context->IsAcceptingTabs()) {
    context = nullptr;
  }
  // The entry itself, or the window entry holding the tab `id`.
  auto it = entries_.begin();
  tab_restore::Window* holder = nullptr;
  size_t tab_in_holder = 0;
  for (; it != entries_.end(); ++it) {
    if ((*it)->id == id) {
      break;
    }
    if ((*it)->type == tab_restore::WINDOW) {
      auto* window = static_cast<tab_restore::Window*>(it->get());
      auto tab = std::find_if(window->tabs.begin(), window->tabs.end(),
                              [id](const auto& t) { return t->id == id; });
      if (tab != window->tabs.end()) {
        holder = window;
        tab_in_holder = static_cast<size_t>(tab - window->tabs.begin());
        break;
      }
    }
  }
  if (it == entries_.end()) {
    return {};
  }

  std::vector<LiveTab*> restored;
  restoring_ = true;
  if (holder) {
    // One tab out of a closed window; the window's entry keeps the rest.
    std::unique_ptr<tab_restore::Tab> tab = std::move(holder->tabs[tab_in_holder]);
    holder->tabs.erase(holder->tabs.begin() + static_cast<std::ptrdiff_t>(tab_in_holder));
    if (holder->selected_tab_index >= static_cast<int>(holder->tabs.size()) ||
        static_cast<size_t>(holder->selected_tab_index) > tab_in_holder) {
      holder->selected_tab_index = std::max(0, holder->selected_tab_index - 1);
    }
    if (holder->tabs.empty()) {
      entries_.erase(it);
    }
    if (LiveTab* live = RestoreTab(*tab, context, disposition)) {
      restored.push_back(live);
    }
  } else if ((*it)->type == tab_restore::TAB) {
    std::unique_ptr<tab_restore::Entry> entry = std::move(*it);
    entries_.erase(it);
    if (LiveTab* live =
            RestoreTab(static_cast<const tab_restore::Tab&>(*entry), context, disposition)) {
      restored.push_back(live);
    }
  } else {
    std::unique_ptr<tab_restore::Entry> entry = std::move(*it);
    entries_.erase(it);
    const auto& window = static_cast<const tab_restore::Window&>(*entry);
    if (LiveTabContext* target =
            client_->CreateLiveTabContext(window.window_type, window.app_name)) {
      for (size_t i = 0; i < window.tabs.size(); ++i) {
        const bool select = static_cast<int>(i) == window.selected_tab_index;
        if (LiveTab* live =
                target->AddRestoredTab(*window.tabs[i], target->GetTabCount(), select)) {
          restored.push_back(live);
        }
      }
      target->ShowBrowserWindow();
      if (!window.tabs.empty()) {
        UpdateTabBrowserIDs(window.tabs.front()->browser_id, target->GetSessionID());
      }
    }
  }
  restoring_ = false;
  NotifyChanged();
  return restored;
}

LiveTab* TabRestoreServiceImpl::RestoreTab(const tab_restore::Tab& tab, LiveTabContext* context,
                                           RestoreDisposition disposition) {
  LiveTabContext* target = nullptr;
  int index = -1;
  if (disposition != RestoreDisposition::kNewWindow) {
    // Its own window, at its own place, while that window is open.
    if (LiveTabContext* own = client_->FindLiveTabContextWithID(tab.browser_id);
        own && own->IsAcceptingTabs()) {
      target = own;
      index = tab.tabstrip_index;
    } else {
      target = context;
    }
  }
  if (!target) {
    target = client_->CreateLiveTabContext(/*window_type=*/0, std::string());
    if (!target) {
      return nullptr;
    }
    UpdateTabBrowserIDs(tab.browser_id, target->GetSessionID());
  }
  if (index < 0 || index > target->GetTabCount()) {
    index = target->GetTabCount();
  }
  LiveTab* live = target->AddRestoredTab(tab, index, /*select=*/true);
  target->ShowBrowserWindow();
  return live;
}

void TabRestoreServiceImpl::UpdateTabBrowserIDs(SessionID from, SessionID to) {
  if (!from.is_valid()) {
    return;
  }
  for (auto& entry : entries_) {
    if (entry->type == tab_restore::TAB) {
      auto* tab = static_cast<tab_restore::Tab*>(entry.get());
      if (tab->browser_id == from) {
        tab->browser_id = to;
      }
    }
  }
}

void TabRestoreServiceImpl::ClearEntries() {
  entries_.clear();
  NotifyChanged();
}

void TabRestoreServiceImpl::NotifyChanged() {
  for (TabRestoreServiceObserver& observer : observers_) {
    observer.TabRestoreServiceChanged(this);
  }
}

}  // namespace sessions
