// The browser's view of the local node's IPNS keys (the named keys content
// is published under): lists, generates, removes and imports them through
// the node's HTTP API. Owned by the profile's IPFS service; main thread.
#ifndef COMPONENTS_IPFS_KEYS_IPNS_KEYS_MANAGER_H_
#define COMPONENTS_IPFS_KEYS_IPNS_KEYS_MANAGER_H_

#include <list>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/ipfs/ipfs_service_observer.h"
#include "url/gurl.h"

namespace api_request_helper {
// Forward declarations suffice here: the header names these classes only inside pointers,
// references and callback signatures.
class APIRequestHelper;
class APIRequestResult;
}  // namespace api_request_helper

namespace network {
class SharedURLLoaderFactory;
}

namespace ipfs {

// The largest key file an import reads.
inline constexpr int64_t kMaxKeyFileSize = 64 * 1024;

// Each request gets its own helper in helpers_ and carries an iterator to it through to the
// matching On... handler, so several requests can be in flight at once.
class IpnsKeysManager : public IpfsServiceObserver {
 public:
  using KeyMap = std::unordered_map<std::string, std::string>;
  using LoadKeysCallback = base::OnceCallback<void(bool)>;
  using GenerateKeyCallback =
      base::OnceCallback<void(bool success, const std::string& name, const std::string& id)>;
  using RemoveKeyCallback = base::OnceCallback<void(const std::string& name, bool success)>;
  using ImportKeyCallback = base::OnceCallback<void(const std::string& name,
                                                    const std::string& id, bool success)>;

  IpnsKeysManager(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                  const GURL& api_server);
  IpnsKeysManager(const IpnsKeysManager&) = delete;
  IpnsKeysManager& operator=(const IpnsKeysManager&) = delete;
  ~IpnsKeysManager() override;

  // Maps a key's name to its id. The reference is to the live map, which later calls change and a
  // node shutdown empties, so copy whatever must last.
  const KeyMap& GetKeys() const { return keys_; }

  // Callers that come while a listing runs share its outcome.
  void LoadKeys(LoadKeysCallback callback);
  // A name already in keys_ is answered from there without a request. Note the callback order:
  // success comes first here, but last for RemoveKey and ImportKey.
  void GenerateKey(const std::string& name, GenerateKeyCallback callback);
  void RemoveKey(const std::string& name, RemoveKeyCallback callback);
  void ImportKey(const base::FilePath& key_file, const std::string& name,
                 ImportKeyCallback callback);

  // IpfsServiceObserver:
  void OnIpfsShutdown() override;

 private:
  using Helpers = std::list<std::unique_ptr<api_request_helper::APIRequestHelper>>;

  // A std::list iterator stays valid while other entries come and go; with a vector, a second
  // request could invalidate the first one's iterator.
  Helpers::iterator NewHelper();
  // The answer goes to `callback`, which destroys `helper`.
  void Send(Helpers::iterator helper, const std::string& path, const std::string& name,
            const std::string& payload, const std::string& content_type,
            base::OnceCallback<void(api_request_helper::APIRequestResult)> callback);
  // The remaining state of the retry loop travels as an argument from here to OnKeysLoaded and is
  // not kept in a member.
  void RequestKeyList(int retries);
  void OnKeysLoaded(Helpers::iterator helper, int retries,
                    api_request_helper::APIRequestResult result);
  void OnKeyCreated(Helpers::iterator helper, GenerateKeyCallback callback,
                    api_request_helper::APIRequestResult result);
  void OnKeyRemoved(Helpers::iterator helper, const std::string& name,
                    RemoveKeyCallback callback, api_request_helper::APIRequestResult result);
  // An absent `data` is distinct from an empty file, which would be an empty string.
  void UploadKey(const std::string& name, const std::string& file_name,
                 ImportKeyCallback callback, std::optional<std::string> data);
  void OnKeyImported(Helpers::iterator helper, const std::string& name,
                     ImportKeyCallback callback, api_request_helper::APIRequestResult result);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  // Fixed at construction, so another server address needs another manager.
  const GURL api_server_;
  KeyMap keys_;
  // Callbacks of the LoadKeys callers that wait for the listing in progress.
  std::vector<LoadKeysCallback> pending_loads_;
  bool loading_ = false;
  Helpers helpers_;
  SEQUENCE_CHECKER(sequence_checker_);
  // Declared last so that it is destroyed first: weak pointers are dead before the other members
  // go.
  base::WeakPtrFactory<IpnsKeysManager> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_KEYS_IPNS_KEYS_MANAGER_H_
