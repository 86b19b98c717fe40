#include "content/public/browser/session_storage_namespace.h"

namespace content {

SessionStorageNamespace::SessionStorageNamespace() = default;
SessionStorageNamespace::~SessionStorageNamespace() = default;

StorageArea* SessionStorageNamespace::BindStorageArea(const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (origin.opaque()) {
    return nullptr;
  }
  std::unique_ptr<StorageArea>& area = areas_[origin.Serialize()];
  if (!area) {
    area = std::make_unique<StorageArea>();
  }
  return area.get();
}

size_t SessionStorageNamespace::DeleteStorageForOrigin(const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return areas_.erase(origin.Serialize());
}

}  // namespace content
