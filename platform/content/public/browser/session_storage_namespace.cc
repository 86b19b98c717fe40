/*
 * Maps each serialized origin to its storage area, and deletes areas by origin or by predicate.
 * Given a partition, the namespace registers itself there on construction and unregisters on
 * destruction, through a weak pointer because the partition may go first.
 */
#include "content/public/browser/session_storage_namespace.h"

#include "content/public/browser/storage_partition.h"
#include "url/gurl.h"

namespace content {

SessionStorageNamespace::SessionStorageNamespace() = default;

SessionStorageNamespace::SessionStorageNamespace(StoragePartition* partition) {
  if (partition) {
    partition_ = partition->GetWeakPtr();
    partition->AddSessionStorageNamespace(this);
  }
}

SessionStorageNamespace::~SessionStorageNamespace() {
  if (partition_) {
    partition_->RemoveSessionStorageNamespace(this);
  }
}

StorageArea* SessionStorageNamespace::BindStorageArea(const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Opaque origins all serialize to "null", so they would end up sharing one area.
  if (origin.opaque()) {
    return nullptr;
  }
  std::unique_ptr<StorageArea>& area = areas_[origin.Serialize()];
  if (!area) {
    area = std::make_unique<StorageArea>();
  }
  return area.get();
}

size_t SessionStorageNamespace::DeleteStorageMatching(const AreaPredicate& predicate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  size_t deleted = 0;
  for (auto it = areas_.begin(); it != areas_.end();) {
    const url::Origin origin = url::Origin::Create(GURL(it->first));
    if (it->second && predicate.Run(origin, *it->second)) {
      // erase() already returns the next entry; stepping again would skip one.
      it = areas_.erase(it);
      ++deleted;
    } else {
      ++it;
    }
  }
  return deleted;
}

size_t SessionStorageNamespace::DeleteStorageForOrigin(const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Answers 1 or 0, as keys are unique; pointers from BindStorageArea() to the erased area dangle.
  return areas_.erase(origin.Serialize());
}

}  // namespace content
