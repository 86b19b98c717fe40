// A tab's session storage: one storage area per origin, living as long as
// the tab (it is never written to disk and no other tab sees it).
//
// Owned by its WebContents; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_SESSION_STORAGE_NAMESPACE_H_
#define CONTENT_PUBLIC_BROWSER_SESSION_STORAGE_NAMESPACE_H_

#include <map>
#include <memory>
#include <string>

#include "base/sequence_checker.h"
#include "content/public/browser/local_storage_control.h"
#include "url/origin.h"

namespace content {

class SessionStorageNamespace {
 public:
  SessionStorageNamespace();
  SessionStorageNamespace(const SessionStorageNamespace&) = delete;
  SessionStorageNamespace& operator=(const SessionStorageNamespace&) = delete;
  ~SessionStorageNamespace();

  // The origin's area, made on first use; none for an opaque origin.
  StorageArea* BindStorageArea(const url::Origin& origin);
  size_t DeleteStorageForOrigin(const url::Origin& origin);
  size_t area_count() const { return areas_.size(); }

 private:
  std::map<std::string, std::unique_ptr<StorageArea>> areas_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SESSION_STORAGE_NAMESPACE_H_
