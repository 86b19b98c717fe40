// A tab's session storage: one storage area per origin, living as long as
// the tab (it is never written to disk and no other tab sees it).
//
// Owned by its WebContents; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_SESSION_STORAGE_NAMESPACE_H_
#define CONTENT_PUBLIC_BROWSER_SESSION_STORAGE_NAMESPACE_H_

#include <map>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/local_storage_control.h"
#include "url/origin.h"

namespace content {

class StoragePartition;

class SessionStorageNamespace {
 public:
  using AreaPredicate =
      base::RepeatingCallback<bool(const url::Origin& origin, const StorageArea& area)>;

  SessionStorageNamespace();
  // A tab's: the partition its frames use reaches it (to forget a site,
  // clear browsing data) for as long as both live.
  explicit SessionStorageNamespace(StoragePartition* partition);
  SessionStorageNamespace(const SessionStorageNamespace&) = delete;
  SessionStorageNamespace& operator=(const SessionStorageNamespace&) = delete;
  ~SessionStorageNamespace();

  // The origin's area, made on first use; none for an opaque origin.
  StorageArea* BindStorageArea(const url::Origin& origin);
  size_t DeleteStorageForOrigin(const url::Origin& origin);
  // Deletes the areas for which `predicate` holds; answers how many.
  size_t DeleteStorageMatching(const AreaPredicate& predicate);
  size_t area_count() const { return areas_.size(); }

 private:
  std::map<std::string, std::unique_ptr<StorageArea>> areas_;
  base::WeakPtr<StoragePartition> partition_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SESSION_STORAGE_NAMESPACE_H_
