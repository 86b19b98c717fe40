// The browser layer's part of removing a profile's browsing data: the data
// types it keeps above the content layer's. Of those, a profile holds site
// settings (its content-settings rules); history, downloads, passwords and
// form data have no store in this build, so their removal has nothing to do
// and reports success.
//
// Every step of a removal registers a pending task of its type; the removal
// is reported once none is pending, and each task's duration is recorded in
// "History.ClearBrowsingData.Duration.RedozeTask.<type name>". An embedder's
// subclass adds its own steps after this class's RemoveEmbedderData has
// returned, through CreateTaskCompletionClosure.
//
// Owned by its profile; lives on the UI thread.
#ifndef REDOZE_BROWSER_BROWSING_DATA_DUREZEVI_BROWSING_DATA_REMOVER_DELEGATE_H_
#define REDOZE_BROWSER_BROWSING_DATA_DUREZEVI_BROWSING_DATA_REMOVER_DELEGATE_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "content/public/browser/browsing_data_remover.h"

class ContentSettingsPattern;
class Profile;

namespace content {
class BrowsingDataFilterBuilder;
}

namespace durezevi_browsing_data {

// The browser layer's data types, from the content layer's end upwards.
inline constexpr uint64_t DATA_TYPE_HISTORY = 1ull << 24;
inline constexpr uint64_t DATA_TYPE_FORM_DATA = 1ull << 25;
inline constexpr uint64_t DATA_TYPE_PASSWORDS = 1ull << 26;
inline constexpr uint64_t DATA_TYPE_CONTENT_SETTINGS = 1ull << 32;

// Whether a site-settings rule whose primary pattern is `pattern` belongs to
// the sites `filter` selects. A rule for every host belongs to a removal
// only when it is not restricted by site.
bool FilterMatchesPattern(const content::BrowsingDataFilterBuilder& filter,
                          const ContentSettingsPattern& pattern);

}  // namespace durezevi_browsing_data

class DurezeviBrowsingDataRemoverDelegate
    : public content::BrowsingDataRemoverDelegate {
 public:
  // The types of a removal's pending tasks, by number.
  enum class TaskType {
    kSynchronous = 0,
    kSiteSettings = 1,
    // The embedder's IPFS repository collection.
    kIpfsCache = 47,
  };
  static std::string_view GetTaskTypeName(TaskType type);

  // `profile` owns the delegate.
  explicit DurezeviBrowsingDataRemoverDelegate(Profile* profile);
  DurezeviBrowsingDataRemoverDelegate(const DurezeviBrowsingDataRemoverDelegate&) =
      delete;
  DurezeviBrowsingDataRemoverDelegate& operator=(
      const DurezeviBrowsingDataRemoverDelegate&) = delete;
  ~DurezeviBrowsingDataRemoverDelegate() override;

  // content::BrowsingDataRemoverDelegate: finishes on a later task, once no
  // task of the removal is pending.
  void RemoveEmbedderData(
      base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
      content::BrowsingDataFilterBuilder* filter_builder, uint64_t origin_type_mask,
      base::OnceCallback<void(uint64_t failed_data_types)> done) override;

 protected:
  // Registers a pending task of the current removal; running the closure
  // (on the UI thread) ends it as a success. A closure that outlives the
  // delegate does nothing. When the removal was already reported, the
  // closure only records the duration.
  base::OnceClosure CreateTaskCompletionClosure(TaskType type);

  Profile* profile() const { return profile_; }

 private:
  // Removes the user's site-setting rules of the filter's sites changed
  // within [begin, end); a null begin and a maximum end mean all time.
  // False when the profile has no content-settings map.
  bool RemoveSiteSettings(base::Time delete_begin, base::Time delete_end,
                          const content::BrowsingDataFilterBuilder& filter);
  void OnTaskComplete(TaskType type, base::TimeTicks started);

  Profile* const profile_;
  int pending_tasks_ = 0;
  uint64_t failed_data_types_ = 0;
  base::OnceCallback<void(uint64_t)> done_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DurezeviBrowsingDataRemoverDelegate> weak_factory_{this};
};

// Builds each profile's delegate: the platform's own, unless the embedder
// has put a builder of its subclass in place. Set before the first removal;
// the profile asks once, when its remover is made.
class DurezeviBrowsingDataRemoverDelegateFactory {
 public:
  using Builder =
      std::unique_ptr<DurezeviBrowsingDataRemoverDelegate> (*)(Profile* profile);

  static std::unique_ptr<DurezeviBrowsingDataRemoverDelegate> BuildForProfile(
      Profile* profile);
  // Null puts the platform's delegate back.
  static void SetEmbedderBuilder(Builder builder);
};

#endif  // REDOZE_BROWSER_BROWSING_DATA_DUREZEVI_BROWSING_DATA_REMOVER_DELEGATE_H_
