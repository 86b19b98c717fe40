// The browser's end of a renderer frame's DOM storage
// (content.mojom.FrameStorage): the storage-access decisions (the content
// browser client's) and the frame's local- and session-storage areas,
// keyed by the browser: the frame's origin, under its top-level site when
// it asks for its ephemeral area, or under the first-party ephemeral token
// its tab holds for its site.
//
// One per frame host, bound on the renderer's first request; UI thread.
#ifndef CONTENT_BROWSER_RENDERER_HOST_FRAME_STORAGE_HOST_H_
#define CONTENT_BROWSER_RENDERER_HOST_FRAME_STORAGE_HOST_H_

#include <map>
#include <string>

#include "base/sequence_checker.h"
#include "content/common/frame_storage.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {

class RenderFrameHost;
class StorageArea;

class FrameStorageHost : public mojom::FrameStorage {
 public:
  explicit FrameStorageHost(RenderFrameHost* frame);
  FrameStorageHost(const FrameStorageHost&) = delete;
  FrameStorageHost& operator=(const FrameStorageHost&) = delete;
  ~FrameStorageHost() override;

  void Bind(mojo::PendingReceiver<mojom::FrameStorage> receiver);

  // mojom::FrameStorage:
  void AllowStorageAccess(int32_t type, AllowStorageAccessCallback callback) override;
  void AllowEphemeralStorageAccess(const std::string& origin, const std::string& site_for_cookies,
                                   const std::string& top_origin,
                                   AllowEphemeralStorageAccessCallback callback) override;
  void GetAll(int32_t type, const std::string& storage_origin, GetAllCallback callback) override;
  void Put(int32_t type, const std::string& storage_origin, const std::string& key,
           const std::string& value, PutCallback callback) override;
  void Remove(int32_t type, const std::string& storage_origin, const std::string& key) override;
  void Clear(int32_t type, const std::string& storage_origin) override;

 private:
  // The area a request names; null for an opaque origin, an unknown type
  // or an ephemeral origin the browser did not hand out for this frame.
  StorageArea* AreaFor(int32_t type, const std::string& storage_origin);

  RenderFrameHost* const frame_;
  mojo::ReceiverSet<mojom::FrameStorage> receivers_;
  // The ephemeral origins handed to the frame's documents.
  std::map<std::string, bool> granted_ephemeral_origins_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_FRAME_STORAGE_HOST_H_
