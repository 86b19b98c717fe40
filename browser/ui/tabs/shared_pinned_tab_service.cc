/*
 * Keeps one ordered list of records in step with the leading pinned tabs of the participating
 * windows, so that record i describes the tab at index i of each strip. A notification from one
 * window changes records_ first and is then replayed on the other strips. A ChangeSource is alive
 * meanwhile, and the tab strip handlers ignore what the service's own edits cause. The real page
 * exists once: it travels between windows by detach and insert, or waits in cached_contents_ while
 * its record has no owner. Activation and unpinning take a second, posted step, which looks up its
 * page and record afresh.
 */
#include "browser/ui/tabs/shared_pinned_tab_service.h"

#include <algorithm>

#include "base/feature_list.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/zelko_features.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

// SupportsUserData finds an entry by the address of its key, so each key needs this single
// definition; the text in it plays no part in the lookup.
const char SharedContentsData::kKey[] = "SharedContentsData";
const char DummyContentsData::kKey[] = "DummyContentsData";

namespace {

// Returns null for a null page and for a page that is no placeholder. The cast holds only as long
// as nothing but DummyContentsData is stored under this key.
DummyContentsData* DummyData(content::WebContents* contents) {
  return contents ? static_cast<DummyContentsData*>(contents->GetUserData(DummyContentsData::kKey))
                  : nullptr;
}

void MarkShared(content::WebContents* contents) {
  if (!contents->GetUserData(SharedContentsData::kKey)) {
    contents->SetUserData(SharedContentsData::kKey, std::make_unique<SharedContentsData>());
  }
}

}  // namespace

// Remembers the model set before, so that sources can nest: MoveSharedContentsTo sets the target
// and, inside that, the owner, and the target is in force again when the inner one ends. Sources
// must therefore end in reverse order, which scoping them as locals gives.
SharedPinnedTabService::ChangeSource::ChangeSource(SharedPinnedTabService* service,
                                                   TabStripModel* model)
    : service_(service), previous_(service->change_source_) {
  service_->change_source_ = model;
}

SharedPinnedTabService::ChangeSource::~ChangeSource() {
  service_->change_source_ = previous_;
}

SharedPinnedTabService::SharedPinnedTabService(Profile* profile) : profile_(profile) {
  BrowserList::AddObserver(this);
}

SharedPinnedTabService::~SharedPinnedTabService() {
  BrowserList::RemoveObserver(this);
}

// static
SharedPinnedTabService* SharedPinnedTabService::GetForProfile(Profile* profile) {
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoSharedPinnedTabs)) {
    return nullptr;
  }
  return static_cast<SharedPinnedTabService*>(
      zelko::ProductServiceFactory::GetServiceForContext("SharedPinnedTabService", profile));
}

// static
std::unique_ptr<KeyedService> SharedPinnedTabService::Build(content::BrowserContext* context) {
  // The cast relies on the contexts handed to this service being profiles.
  return std::make_unique<SharedPinnedTabService>(static_cast<Profile*>(context));
}

// static
bool SharedPinnedTabService::IsSharedContents(const content::WebContents* contents) {
  return contents && contents->GetUserData(SharedContentsData::kKey);
}

// static
bool SharedPinnedTabService::IsDummyContents(const content::WebContents* contents) {
  return contents && contents->GetUserData(DummyContentsData::kKey);
}

// The pointer leads into records_, so it holds only until the list next changes; read it at once
// and do not keep it. A placeholder whose record has been removed gets null.
const TabRendererData* SharedPinnedTabService::GetDataForPlaceholder(
    const content::WebContents* placeholder) const {
  auto* dummy = static_cast<const DummyContentsData*>(
      placeholder ? placeholder->GetUserData(DummyContentsData::kKey) : nullptr);
  if (!dummy) {
    return nullptr;
  }
  const int record = FindRecord(dummy->shared_contents());
  return record < 0 ? nullptr : &records_[record].data;
}

// The new page belongs to the service's profile and is never navigated here. It is told that it is
// hidden and carries nothing but a pointer to the page it stands for, which it does not own.
std::unique_ptr<content::WebContents> SharedPinnedTabService::CreateDummyWebContents(
    content::WebContents* shared_contents) {
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(content::WebContents::CreateParams(profile_));
  contents->WasHidden();
  if (!contents->GetUserData(DummyContentsData::kKey)) {
    contents->SetUserData(DummyContentsData::kKey,
                          std::make_unique<DummyContentsData>(shared_contents));
  }
  return contents;
}

bool SharedPinnedTabService::IsParticipating(const TabStripModel* model) const {
  return std::any_of(browsers_.begin(), browsers_.end(),
                     [model](Browser* b) { return b->tab_strip_model() == model; });
}

std::vector<Browser*> SharedPinnedTabService::OtherWindows(const TabStripModel* model) const {
  std::vector<Browser*> others;
  for (Browser* b : browsers_) {
    if (b->tab_strip_model() != model) {
      others.push_back(b);
    }
  }
  return others;
}

// Compares pointers only and never reads the page, so it also works for a page that may already be
// gone. The result is the tab's index in the strips as well; -1 means that the page is not shared.
int SharedPinnedTabService::FindRecord(const content::WebContents* shared) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].shared_contents == shared) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TabRendererData SharedPinnedTabService::BuildData(TabStripModel* model, int index) const {
  TabRendererData data;
  content::WebContents* contents = model->GetWebContentsAt(index);
  data.title = Tab::TitleFor(contents);
  if (contents) {
    data.visible_url = contents->GetVisibleURL();
    data.audible = contents->IsCurrentlyAudible();
    data.muted = contents->IsAudioMuted();
  }
  data.pinned = model->IsTabPinned(index);
  return data;
}

// ADD_ACTIVE is left out, so the window that receives the placeholder is not asked to select it.
// The change source keeps the insertion from coming back as a newly pinned tab.
void SharedPinnedTabService::InsertPlaceholder(TabStripModel* model, int index,
                                               content::WebContents* shared) {
  ChangeSource source(this, model);
  model->InsertWebContentsAt(index, CreateDummyWebContents(shared),
                             TabStripModel::ADD_PINNED | TabStripModel::ADD_FORCE_INDEX);
}

void SharedPinnedTabService::OnBrowserAdded(Browser* browser) {
  // Private windows have another profile and popups another type, so neither is observed or
  // mirrored into. The existing shared tabs are not inserted here but when the window becomes the
  // last active one.
  if (browser->profile() != profile_ || !browser->is_type_normal()) {
    return;
  }
  tab_strip_observations_.AddObservation(browser->tab_strip_model());
  browsers_.push_back(browser);
}

void SharedPinnedTabService::OnBrowserSetLastActive(Browser* browser) {
  // The service's own edits can raise this too, and synchronizing in the middle of one would work
  // on a half-changed list.
  if (change_source_ || std::find(browsers_.begin(), browsers_.end(), browser) == browsers_.end()) {
    return;
  }
  // Comes before the check of the active tab, which takes the tab's index as an index into
  // records_ and so needs the shared tabs in place.
  SynchronizeNewBrowser(browser);
  // CheckActiveTab ignores models other than that of last_active_, so the field is set first.
  if (last_active_ != browser) {
    last_active_ = browser;
    CheckActiveTab(browser->tab_strip_model());
  }
}

// Brings the window's pinned tabs and records_ together, and runs on each activation. A window
// that already matches returns early, as does one without pinned tabs while there are no records.
void SharedPinnedTabService::SynchronizeNewBrowser(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  const int pinned = model->IndexOfFirstNonPinnedTab();
  // Already showing the shared tabs (every pinned tab one of them).
  bool same = pinned == static_cast<int>(records_.size());
  for (int i = 0; same && i < pinned; ++i) {
    content::WebContents* c = model->GetWebContentsAt(i);
    DummyContentsData* dummy = DummyData(c);
    const content::WebContents* shared = dummy ? dummy->shared_contents() : c;
    // An equal committed address is enough, so a window that comes with its own copies of the
    // shared tabs is not given a second set.
    same = shared == records_[i].shared_contents ||
           c->GetLastCommittedURL() == records_[i].shared_contents->GetLastCommittedURL();
  }
  if (same) {
    // Tabs that matched only by address become placeholders where they stand: they are marked, not
    // replaced, and take their data from the record from now on.
    for (int i = 0; i < pinned; ++i) {
      content::WebContents* c = model->GetWebContentsAt(i);
      if (!IsDummyContents(c) && !IsSharedContents(c)) {
        c->SetUserData(DummyContentsData::kKey,
                       std::make_unique<DummyContentsData>(records_[i].shared_contents));
      }
    }
    return;
  }
  // Merge: the older shared tabs first, then this window's own.
  ChangeSource source(this, model);
  // Taken before the loops, because the second one appends to records_. With two records and one
  // pinned tab of its own, the window gets placeholders at 0 and 1, its own tab shifts to 2 and
  // becomes record 2, and the other windows get a placeholder at 2.
  const size_t old_count = records_.size();
  for (size_t r = 0; r < old_count; ++r) {
    InsertPlaceholder(model, static_cast<int>(r), records_[r].shared_contents);
  }
  for (int t = 0; t < pinned; ++t) {
    const int index = t + static_cast<int>(old_count);
    content::WebContents* c = model->GetWebContentsAt(index);
    MarkShared(c);
    records_.push_back({BuildData(model, index), c, model});
    for (Browser* other : OtherWindows(model)) {
      InsertPlaceholder(other->tab_strip_model(), index, c);
    }
  }
}

// Posts a move when the user has landed on a shared tab whose page lives elsewhere. Only the last
// active window may pull a page in; otherwise two windows showing the same tab would take it from
// each other.
void SharedPinnedTabService::CheckActiveTab(TabStripModel* model) {
  if (change_source_ || !last_active_ || last_active_->tab_strip_model() != model ||
      closing_.contains(last_active_)) {
    return;
  }
  const int index = model->active_index();
  if (index == TabStripModel::kNoTab || !model->IsTabPinned(index) ||
      index >= static_cast<int>(records_.size())) {
    return;
  }
  // The page is already here. A cached page has a null owner, which never equals the model, so it
  // goes on to be fetched.
  if (records_[index].owner == model) {
    return;
  }
  // After the platform has finished the change; the step names the shared
  // page, not its place, which may change meanwhile.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&SharedPinnedTabService::OnActiveTabStep, weak_factory_.GetWeakPtr(),
                                records_[index].shared_contents->GetWeakPtr()));
}

void SharedPinnedTabService::OnActiveTabStep(base::WeakPtr<content::WebContents> shared) {
  // The shared page went, or its tab was unpinned or closed meanwhile.
  if (!shared || !last_active_ || FindRecord(shared.get()) < 0) {
    return;
  }
  // The target is the window that is last active now, which may differ from the one that posted
  // the step; MoveSharedContentsTo then checks for a placeholder there.
  MoveSharedContentsTo(shared.get(), last_active_);
}

// Swaps the real page with the target's placeholder. If the target already holds the page, no
// placeholder stands at that index and nothing happens.
void SharedPinnedTabService::MoveSharedContentsTo(content::WebContents* shared, Browser* target) {
  const int i = FindRecord(shared);
  if (i < 0) {
    return;
  }
  TabStripModel* model = target->tab_strip_model();
  // The placeholder must stand at the record's place in the target.
  content::WebContents* placeholder = model->GetWebContentsAt(i);
  DummyContentsData* dummy = DummyData(placeholder);
  if (!dummy || dummy->shared_contents() != shared) {
    return;
  }
  // The reference stays valid to the end because, under the change source, the strip handlers do
  // not add or erase records.
  Record& record = records_[i];
  ChangeSource source(this, model);
  std::unique_ptr<content::WebContents> page;
  if (!record.owner) {
    // From the cache.
    auto it = std::find_if(cached_contents_.begin(), cached_contents_.end(),
                           [shared](const auto& c) { return c.get() == shared; });
    if (it == cached_contents_.end()) {
      return;
    }
    page = std::move(*it);
    cached_contents_.erase(it);
  } else {
    TabStripModel* owner = record.owner;
    const int at = owner->GetIndexOfWebContents(shared);
    if (at == TabStripModel::kNoTab) {
      return;
    }
    // The old owner gets a placeholder at the very index the page left, so its later tabs keep
    // their places and still line up with records_.
    ChangeSource owner_source(this, owner);
    page = owner->DetachWebContentsAtForInsertion(at);
    owner->InsertWebContentsAt(at, CreateDummyWebContents(shared),
                               TabStripModel::ADD_PINNED | TabStripModel::ADD_FORCE_INDEX);
  }
  record.owner = model;
  // Set before the close below, since the mark goes away together with the placeholder.
  dummy->set_replaced_by_service();
  const int at = model->GetIndexOfWebContents(placeholder);
  const bool active = model->active_index() == at;
  // The page goes in first and pushes the placeholder one place on, so the strip is never short of
  // a tab. The page becomes active only if the placeholder was, which keeps the selection on the
  // same shared tab.
  model->InsertWebContentsAt(at, std::move(page),
                             TabStripModel::ADD_PINNED | TabStripModel::ADD_FORCE_INDEX |
                                 (active ? TabStripModel::ADD_ACTIVE : TabStripModel::ADD_NONE));
  model->CloseWebContentsAt(model->GetIndexOfWebContents(placeholder), TabStripModel::CLOSE_NONE);
}

void SharedPinnedTabService::OnTabStripModelChanged(TabStripModel* model,
                                                    const TabStripModelChange& change,
                                                    const TabStripSelectionChange& selection) {
  if (change_source_ || !IsParticipating(model)) {
    return;
  }
  if (const auto* insert = change.GetInsert()) {
    ChangeSource source(this, model);
    for (const auto& entry : insert->contents) {
      const int index = model->GetIndexOfWebContents(entry.contents);
      if (index == TabStripModel::kNoTab || !model->IsTabPinned(index) ||
          IsDummyContents(entry.contents)) {
        continue;
      }
      // A pinned tab that arrives with the address of the record at its place is taken as another
      // copy of that shared tab, not as a new one. Empty addresses are excluded, or two tabs that
      // have not loaded anything would count as the same.
      if (index < static_cast<int>(records_.size()) &&
          records_[index].shared_contents->GetLastCommittedURL() == entry.contents->GetLastCommittedURL() &&
          !entry.contents->GetLastCommittedURL().is_empty()) {
        entry.contents->SetUserData(DummyContentsData::kKey,
                                    std::make_unique<DummyContentsData>(records_[index].shared_contents));
        continue;
      }
      MarkShared(entry.contents);
      // The place is capped at the end of the list: a tab inserted at index 3 with two records
      // becomes record 2.
      records_.insert(records_.begin() + std::min<size_t>(index, records_.size()),
                      {BuildData(model, index), entry.contents, model});
      for (Browser* other : OtherWindows(model)) {
        InsertPlaceholder(other->tab_strip_model(), index, entry.contents);
      }
    }
  } else if (const auto* remove = change.GetRemove()) {
    Browser* browser = nullptr;
    for (Browser* b : browsers_) {
      if (b->tab_strip_model() == model) {
        browser = b;
      }
    }
    if (!browser || !closing_.contains(browser)) {
      // Every window's first tabs are the shared ones, so a shared tab the
      // user closed is known by its place; its page may be gone already and
      // is compared only by pointer. The service's own closes never get
      // here (they run under a change source).
      std::vector<int> places;
      for (const auto& entry : remove->contents) {
        if (entry.index < static_cast<int>(records_.size())) {
          places.push_back(entry.index);
        }
      }
      // Sorting through reverse iterators puts the highest place first, so erasing one record does
      // not shift those still to come: for places 0 and 2, record 2 goes first and 0 still names
      // the right one.
      std::sort(places.rbegin(), places.rend());
      for (int place : places) {
        RemoveRecordAndCloseElsewhere(place, model);
      }
    }
  } else if (const auto* move = change.GetMove()) {
    const int from = move->from_index;
    const int to = move->to_index;
    if (model->IsTabPinned(to) && from < static_cast<int>(records_.size()) &&
        to < static_cast<int>(records_.size())) {
      ChangeSource source(this, model);
      // With records A, B, C, a move from 0 to 2 erases A and inserts it at 2, giving B, C, A, the
      // order the strip now has. The other windows repeat the move without selecting the moved
      // tab.
      Record record = records_[from];
      records_.erase(records_.begin() + from);
      records_.insert(records_.begin() + to, record);
      for (Browser* other : OtherWindows(model)) {
        other->tab_strip_model()->MoveWebContentsAt(from, to, /*select_after_move=*/false);
      }
    }
  }
  // Runs after the branches above, so the new active index is compared with records_ as already
  // updated.
  if (selection.active_tab_changed()) {
    CheckActiveTab(model);
  }
}

// Ends the sharing of one tab: its record goes, and so does its tab in the windows other than
// `source`, be it a placeholder or the real page. The caller has already dealt with the tab in
// `source`.
void SharedPinnedTabService::RemoveRecordAndCloseElsewhere(int record_index, TabStripModel* source) {
  ChangeSource change(this, source);
  // Copied out before the erase, as it is still needed to recognise the tab in the other windows.
  // It is only compared, never read.
  content::WebContents* shared = records_[record_index].shared_contents;
  records_.erase(records_.begin() + record_index);
  for (Browser* other : OtherWindows(source)) {
    TabStripModel* model = other->tab_strip_model();
    for (int i = 0; i < model->count(); ++i) {
      content::WebContents* c = model->GetWebContentsAt(i);
      DummyContentsData* dummy = DummyData(c);
      if (c == shared || (dummy && dummy->shared_contents() == shared)) {
        if (dummy) {
          dummy->set_replaced_by_service();
        } else {
          c->RemoveUserData(SharedContentsData::kKey);
        }
        ChangeSource other_source(this, model);
        model->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
        // A window has one tab for each shared page, and closing it shifts the indexes after it,
        // so the search stops here.
        break;
      }
    }
  }
  // A cached page that no window shows any more goes with its record.
  std::erase_if(cached_contents_, [shared](const auto& c) { return c.get() == shared; });
}

// Carries a title, sound or address change of a real page to its placeholders. Placeholders,
// ordinary tabs and cached pages are passed over.
void SharedPinnedTabService::TabChangedAt(content::WebContents* contents, int index,
                                          TabChangeType change_type) {
  if (change_source_ || IsDummyContents(contents)) {
    return;
  }
  const int record = FindRecord(contents);
  if (record < 0 || !records_[record].owner) {
    return;
  }
  TabStripModel* owner = records_[record].owner;
  ChangeSource source(this, owner);
  const int at = owner->GetIndexOfWebContents(contents);
  if (at == TabStripModel::kNoTab) {
    return;
  }
  // Refreshed before the other strips are told, because their placeholders read this record when
  // they repaint. The same index serves them all, as a shared tab has the same place in each
  // window.
  records_[record].data = BuildData(owner, at);
  for (Browser* other : OtherWindows(owner)) {
    other->tab_strip_model()->UpdateWebContentsStateAt(at, change_type);
  }
}

// Pinning is handled at once, since it only adds a record here and placeholders in other windows.
// Unpinning may have to replace the tab that is being notified about, so it is posted.
void SharedPinnedTabService::TabPinnedStateChanged(TabStripModel* model,
                                                   content::WebContents* contents, int index) {
  if (change_source_ || !IsParticipating(model)) {
    return;
  }
  if (model->IsTabPinned(index)) {
    ChangeSource source(this, model);
    MarkShared(contents);
    records_.insert(records_.begin() + std::min<size_t>(index, records_.size()),
                    {BuildData(model, index), contents, model});
    for (Browser* other : OtherWindows(model)) {
      InsertPlaceholder(other->tab_strip_model(), index, contents);
    }
    return;
  }
  // Unpinned: once the model is done. The step finds the tab again by its
  // page, so a tab closed or moved meanwhile is never touched.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&SharedPinnedTabService::OnUnpinnedStep, weak_factory_.GetWeakPtr(),
                                model, contents->GetWeakPtr()));
}

// Leaves the tab as an ordinary one in the window that unpinned it and ends its sharing elsewhere.
// If that window had only a placeholder, the real page is fetched first, from the cache or from
// its owner.
void SharedPinnedTabService::OnUnpinnedStep(TabStripModel* model,
                                            base::WeakPtr<content::WebContents> contents) {
  // The page went, or its window stopped taking part, meanwhile.
  if (!contents || !IsParticipating(model)) {
    return;
  }
  const int index = model->GetIndexOfWebContents(contents.get());
  // The user may have pinned the tab again before the step ran; it then stays shared.
  if (index == TabStripModel::kNoTab || model->IsTabPinned(index)) {
    return;
  }
  ChangeSource source(this, model);
  DummyContentsData* dummy = DummyData(contents.get());
  content::WebContents* shared = dummy ? dummy->shared_contents() : contents.get();
  const int record = FindRecord(shared);
  if (record < 0) {
    return;
  }
  if (dummy) {
    // The window that unpinned keeps the real page as an ordinary tab.
    TabStripModel* owner = records_[record].owner;
    if (!owner) {
      // The page is cached: it comes from there.
      auto it = std::find_if(cached_contents_.begin(), cached_contents_.end(),
                             [shared](const auto& c) { return c.get() == shared; });
      if (it == cached_contents_.end()) {
        return;
      }
      std::unique_ptr<content::WebContents> page = std::move(*it);
      cached_contents_.erase(it);
      page->RemoveUserData(SharedContentsData::kKey);
      dummy->set_replaced_by_service();
      // Inserted without ADD_PINNED, so the page arrives as an ordinary tab. It takes the
      // placeholder's index, which moves the placeholder to index + 1, where the next line closes
      // it.
      model->InsertWebContentsAt(index, std::move(page), TabStripModel::ADD_FORCE_INDEX);
      model->CloseWebContentsAt(index + 1, TabStripModel::CLOSE_NONE);
    } else {
      const int at = owner->GetIndexOfWebContents(shared);
      if (at == TabStripModel::kNoTab) {
        return;
      }
      ChangeSource owner_source(this, owner);
      std::unique_ptr<content::WebContents> page = owner->DetachWebContentsAtForInsertion(at);
      // The owner gets a placeholder for the moment; RemoveRecordAndCloseElsewhere finds it by its
      // page and closes it with the others.
      owner->InsertWebContentsAt(at, CreateDummyWebContents(shared),
                                 TabStripModel::ADD_PINNED | TabStripModel::ADD_FORCE_INDEX);
      page->RemoveUserData(SharedContentsData::kKey);
      dummy->set_replaced_by_service();
      model->InsertWebContentsAt(index, std::move(page), TabStripModel::ADD_FORCE_INDEX);
      model->CloseWebContentsAt(index + 1, TabStripModel::CLOSE_NONE);
    }
  } else {
    contents->RemoveUserData(SharedContentsData::kKey);
  }
  records_[record].owner = model;
  // Passing `model` as the source spares the tab just kept, since the source window is not
  // searched.
  RemoveRecordAndCloseElsewhere(record, model);
}

void SharedPinnedTabService::OnBrowserClosing(Browser* browser) {
  auto it = std::find(browsers_.begin(), browsers_.end(), browser);
  if (it == browsers_.end()) {
    return;
  }
  // From here on OtherWindows and IsParticipating leave the window out, so its tabs closing one by
  // one are not taken for the user closing shared tabs.
  browsers_.erase(it);
  closing_.insert(browser);
  if (last_active_ == browser) {
    last_active_ = nullptr;
  }
  TabStripModel* model = browser->tab_strip_model();
  if (browsers_.empty()) {
    // The last window takes every cached page back before it closes.
    for (Record& record : records_) {
      if (!record.owner) {
        // The record's position in the list, which is also the tab's index in the strip.
        const int at = static_cast<int>(&record - records_.data());
        auto cached = std::find_if(cached_contents_.begin(), cached_contents_.end(),
                                   [&](const auto& c) { return c.get() == record.shared_contents; });
        // With no page in the cache, or no tab at that index, there is nothing to swap and the
        // record is left as it is.
        if (cached == cached_contents_.end() || at >= model->count()) {
          continue;
        }
        ChangeSource source(this, model);
        content::WebContents* placeholder = model->GetWebContentsAt(at);
        std::unique_ptr<content::WebContents> page = std::move(*cached);
        cached_contents_.erase(cached);
        if (DummyContentsData* dummy = DummyData(placeholder)) {
          dummy->set_replaced_by_service();
        }
        model->InsertWebContentsAt(at, std::move(page),
                                   TabStripModel::ADD_PINNED | TabStripModel::ADD_FORCE_INDEX |
                                       TabStripModel::ADD_ACTIVE);
        model->CloseWebContentsAt(at + 1, TabStripModel::CLOSE_NONE);
        record.owner = model;
      }
    }
    tab_strip_observations_.RemoveObservation(model);
    return;
  }
  // Others remain: the real pages wait in the cache for the next window
  // that shows them.
  ChangeSource source(this, model);
  // Goes from the last pinned tab down, so a detach does not shift the indexes still to be
  // visited. Real pages move to the cache; a placeholder is destroyed at the end of its turn. The
  // order in the cache does not matter, as pages are looked up there by pointer.
  for (int i = model->IndexOfFirstNonPinnedTab() - 1; i >= 0; --i) {
    std::unique_ptr<content::WebContents> page = model->DetachWebContentsAtForInsertion(i);
    if (IsSharedContents(page.get())) {
      cached_contents_.push_back(std::move(page));
    }
  }
  // A null owner sends MoveSharedContentsTo to the cache and stops TabChangedAt from using the
  // strip of the closed window.
  for (Record& record : records_) {
    if (record.owner == model) {
      record.owner = nullptr;
    }
  }
  tab_strip_observations_.RemoveObservation(model);
}

void SharedPinnedTabService::OnBrowserRemoved(Browser* browser) {
  closing_.erase(browser);
}

void SharedPinnedTabService::OnTabStripModelDestroyed(TabStripModel* model) {
  // A window that went without closing first (its browser destroyed
  // outright): nothing of it is reached again.
  tab_strip_observations_.RemoveObservation(model);
  std::erase_if(browsers_, [model](Browser* b) { return b->tab_strip_model() == model; });
  if (last_active_ && last_active_->tab_strip_model() == model) {
    last_active_ = nullptr;
  }
  // Keeps later steps from calling into the destroyed model through a record.
  for (Record& record : records_) {
    if (record.owner == model) {
      record.owner = nullptr;
    }
  }
}

// Steps already posted can still run afterwards, but do nothing: the activation step stops at the
// null last_active_, and the unpin step finds its model no longer in browsers_.
void SharedPinnedTabService::Shutdown() {
  tab_strip_observations_.RemoveAllObservations();
  browsers_.clear();
  last_active_ = nullptr;
  closing_.clear();
  records_.clear();
  change_source_ = nullptr;
  BrowserList::RemoveObserver(this);
}
