// The browser layer's part of removing a profile's browsing data: the data
// types it keeps above the content layer's. Of those, a profile holds site
// settings (its content-settings rules); history, downloads, passwords and
// form data have no store in this build, so their removal has nothing to do
// and reports success.
//
// Owned by its profile; lives on the UI thread.
#ifndef REDOZE_BROWSER_BROWSING_DATA_DUREZEVI_BROWSING_DATA_REMOVER_DELEGATE_H_
#define REDOZE_BROWSER_BROWSING_DATA_DUREZEVI_BROWSING_DATA_REMOVER_DELEGATE_H_

#include <cstdint>

#include "content/public/browser/browsing_data_remover.h"

class Profile;

namespace durezevi_browsing_data {

// The browser layer's data types, from the content layer's end upwards.
inline constexpr uint64_t DATA_TYPE_HISTORY = 1ull << 24;
inline constexpr uint64_t DATA_TYPE_FORM_DATA = 1ull << 25;
inline constexpr uint64_t DATA_TYPE_PASSWORDS = 1ull << 26;
inline constexpr uint64_t DATA_TYPE_CONTENT_SETTINGS = 1ull << 32;

}  // namespace durezevi_browsing_data

class DurezeviBrowsingDataRemoverDelegate
    : public content::BrowsingDataRemoverDelegate {
 public:
  // `profile` owns the delegate.
  explicit DurezeviBrowsingDataRemoverDelegate(Profile* profile);
  DurezeviBrowsingDataRemoverDelegate(const DurezeviBrowsingDataRemoverDelegate&) =
      delete;
  DurezeviBrowsingDataRemoverDelegate& operator=(
      const DurezeviBrowsingDataRemoverDelegate&) = delete;
  ~DurezeviBrowsingDataRemoverDelegate() override;

  // content::BrowsingDataRemoverDelegate: finishes on a later task.
  void RemoveEmbedderData(
      base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
      uint64_t origin_type_mask,
      base::OnceCallback<void(uint64_t failed_data_types)> done) override;

 private:
  // Removes the user's site-setting rules changed within [begin, end); a
  // null begin and a maximum end mean all time. False when the profile has
  // no content-settings map.
  bool RemoveSiteSettings(base::Time delete_begin, base::Time delete_end);

  Profile* const profile_;
};

#endif  // REDOZE_BROWSER_BROWSING_DATA_DUREZEVI_BROWSING_DATA_REMOVER_DELEGATE_H_
