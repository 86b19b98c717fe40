/*
 * Keeps a map from key name to key id in step with the keys of an IPFS node, through the node's
 * HTTP API. An operation takes a helper from NewHelper, posts through Send, and ends in a reply
 * handler that erases the helper, updates the map on success and runs the caller's callback.
 * Overlapping loads share one request. State is touched on one sequence; only the reading of a key
 * file goes to the thread pool. Replies are bound to weak pointers, so they are dropped once the
 * manager is gone.
 */
#include "components/ipfs/keys/ipns_keys_manager.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/ipfs/ipfs_json_parser.h"
#include "components/ipfs/ipfs_multipart.h"
#include "components/ipfs/ipfs_network_utils.h"
#include "components/ipfs/ipfs_utils.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/origin.h"

namespace ipfs {
namespace {

// Counts the repeats after the first try, so one load sends at most six requests.
constexpr int kKeyListRetries = 5;

// Runs on a pool thread and touches no manager state. A file larger than kMaxKeyFileSize makes the
// read fail, so the caller gets nullopt and not a cut-off key.
std::optional<std::string> ReadKeyFile(const base::FilePath& path) {
  std::string data;
  if (!base::ReadFileToStringWithMaxSize(path, &data, kMaxKeyFileSize)) {
    return std::nullopt;
  }
  return data;
}

}  // namespace

IpnsKeysManager::IpnsKeysManager(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                                 const GURL& api_server)
    : url_loader_factory_(std::move(url_loader_factory)), api_server_(api_server) {}

IpnsKeysManager::~IpnsKeysManager() = default;

// The returned iterator travels in the reply callback and names the helper to erase there. It must
// therefore stay valid while other requests add and remove helpers of their own.
IpnsKeysManager::Helpers::iterator IpnsKeysManager::NewHelper() {
  helpers_.push_front(std::make_unique<api_request_helper::APIRequestHelper>(
      kIpfsServiceTrafficAnnotation, url_loader_factory_));
  return helpers_.begin();
}

void IpnsKeysManager::Send(Helpers::iterator helper, const std::string& path,
                           const std::string& name, const std::string& payload,
                           const std::string& content_type,
                           base::OnceCallback<void(api_request_helper::APIRequestResult)> callback) {
  // An empty name means the call takes no argument, as for the key list. Otherwise the name goes
  // into the query as "arg", where NodeAPIURL escapes it, so a name with spaces or '&' stays one
  // value.
  const GURL url = name.empty() ? NodeAPIURL(api_server_, path, {})
                                : NodeAPIURL(api_server_, path, {{"arg", name}});
  PostToNode(**helper, url, payload, content_type, std::move(callback));
}

// Callers that arrive during a load just join the queue and share its result. The callback may be
// null, which refreshes the map without reporting back.
void IpnsKeysManager::LoadKeys(LoadKeysCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (callback) {
    pending_loads_.push_back(std::move(callback));
  }
  if (loading_) {
    return;
  }
  // Stays set through the waits between retries, so a call made during a wait does not start a
  // second chain of requests.
  loading_ = true;
  RequestKeyList(kKeyListRetries);
}

void IpnsKeysManager::RequestKeyList(int retries) {
  Helpers::iterator helper = NewHelper();
  Send(helper, "/api/v0/key/list", "", "", "",
       base::BindOnce(&IpnsKeysManager::OnKeysLoaded, weak_factory_.GetWeakPtr(), helper,
                      retries));
}

void IpnsKeysManager::OnKeysLoaded(Helpers::iterator helper, int retries,
                                   api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Done first in the reply handlers, before any early return, so that a finished request does not
  // leave its helper behind. `result` was passed by value and remains usable.
  helpers_.erase(helper);
  // Only a refused connection is tried again, as happens while no node is listening yet. The count
  // runs from 5 down to 0, and at 0 the refusal is handled as a failed load. Other errors fail at
  // once.
  if (retries > 0 && result.error_code() == net::ERR_CONNECTION_REFUSED) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&IpnsKeysManager::RequestKeyList, weak_factory_.GetWeakPtr(),
                       retries - 1),
        base::Milliseconds(base::RandInt(350, 1050)));
    return;
  }
  // The reply is parsed into a local map, so a failed or malformed one leaves the known keys as
  // they were. A good reply replaces the whole map, and keys the node no longer lists disappear
  // with it.
  KeyMap keys;
  const bool success = result.Is2XXResponseCode() &&
                       IpfsJsonParser::ParseKeyListReply(result.value_body(), &keys);
  if (success) {
    keys_ = std::move(keys);
  } else {
    VLOG(1) << "Fail to load keys, response_code = " << result.response_code();
  }
  // Cleared before the callbacks run, so a LoadKeys call made from one of them starts a new
  // request instead of being taken for part of this load.
  loading_ = false;
  // Callers that queue from inside a callback get this outcome too.
  while (!pending_loads_.empty()) {
    // Taken out of the queue before it runs: the callback may call LoadKeys, which appends to the
    // same container and could move its elements.
    LoadKeysCallback callback = std::move(pending_loads_.front());
    pending_loads_.erase(pending_loads_.begin());
    std::move(callback).Run(success);
  }
}

// A name already in the map is answered from it with success and the known id, without a request.
// The callback then runs before this method returns, so callers must be ready for that.
void IpnsKeysManager::GenerateKey(const std::string& name, GenerateKeyCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (auto it = keys_.find(name); it != keys_.end()) {
    VLOG(1) << "Key " << name << " already exists";
    if (callback) {
      std::move(callback).Run(true, name, it->second);
    }
    return;
  }
  Helpers::iterator helper = NewHelper();
  Send(helper, "/api/v0/key/gen", name, "", "",
       base::BindOnce(&IpnsKeysManager::OnKeyCreated, weak_factory_.GetWeakPtr(), helper,
                      std::move(callback)));
}

void IpnsKeysManager::OnKeyCreated(Helpers::iterator helper, GenerateKeyCallback callback,
                                   api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  helpers_.erase(helper);
  std::string name;
  std::string id;
  if (result.Is2XXResponseCode() &&
      IpfsJsonParser::ParseKeyReply(result.value_body(), &name, &id)) {
    // Stored under the name the node reports, and the callback gets that name too, not the one in
    // the request.
    keys_[name] = id;
    if (callback) {
      std::move(callback).Run(true, name, id);
    }
    return;
  }
  VLOG(1) << "Fail to generate new key, response_code = " << result.response_code();
  if (callback) {
    std::move(callback).Run(false, "", "");
  }
}

// Knows only names in the map, so before a successful LoadKeys a key that exists on the node is
// refused here without a request. The callback runs on every path without a null test and must be
// set, unlike the one for GenerateKey.
void IpnsKeysManager::RemoveKey(const std::string& name, RemoveKeyCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!keys_.count(name)) {
    VLOG(1) << "Key " << name << " doesn't exist";
    std::move(callback).Run(name, false);
    return;
  }
  Helpers::iterator helper = NewHelper();
  Send(helper, "/api/v0/key/rm", name, "", "",
       base::BindOnce(&IpnsKeysManager::OnKeyRemoved, weak_factory_.GetWeakPtr(), helper, name,
                      std::move(callback)));
}

void IpnsKeysManager::OnKeyRemoved(Helpers::iterator helper, const std::string& name,
                                   RemoveKeyCallback callback,
                                   api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  helpers_.erase(helper);
  // The node answers a removal with a list in the same form as the key list, hence the shared
  // parser. The map entry goes only if that list names the key.
  KeyMap removed;
  if (!result.Is2XXResponseCode() ||
      !IpfsJsonParser::ParseKeyListReply(result.value_body(), &removed)) {
    VLOG(1) << "Fail to remove key, response_code = " << result.response_code();
    std::move(callback).Run(name, false);
    return;
  }
  if (removed.count(name)) {
    keys_.erase(name);
  }
  std::move(callback).Run(name, true);
}

void IpnsKeysManager::ImportKey(const base::FilePath& key_file, const std::string& name,
                                ImportKeyCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Reading the file may block, so it happens on the pool; UploadKey then continues on this
  // sequence. Of the path, only the base name is passed on as the file name for the upload.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadKeyFile, key_file),
      base::BindOnce(&IpnsKeysManager::UploadKey, weak_factory_.GetWeakPtr(), name,
                     key_file.BaseName().value(), std::move(callback)));
}

void IpnsKeysManager::UploadKey(const std::string& name, const std::string& file_name,
                                ImportKeyCallback callback, std::optional<std::string> data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The boundary goes into the body and into the content type header below. The two must agree, or
  // the node could not find the parts.
  const std::string boundary = GenerateMultipartBoundary();
  std::optional<std::string> body =
      data ? BuildMultipartBody(boundary, {{file_name, "application/octet-stream", std::nullopt,
                                            *data}})
           : std::nullopt;
  // An unreadable file and a body that could not be built both end here: the callback gets an
  // empty id and false, and nothing is sent.
  if (!body) {
    std::move(callback).Run(name, "", false);
    return;
  }
  Helpers::iterator helper = NewHelper();
  Send(helper, "/api/v0/key/import", name, *body, MultipartContentType(boundary),
       base::BindOnce(&IpnsKeysManager::OnKeyImported, weak_factory_.GetWeakPtr(), helper, name,
                      std::move(callback)));
}

void IpnsKeysManager::OnKeyImported(Helpers::iterator helper, const std::string& name,
                                    ImportKeyCallback callback,
                                    api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  helpers_.erase(helper);
  std::string imported_name;
  std::string id;
  // Narrower than the other handlers, which accept any 2xx code: an import has to come back
  // without a network error and with exactly 200.
  if (result.error_code() == net::OK && result.response_code() == 200 &&
      IpfsJsonParser::ParseKeyReply(result.value_body(), &imported_name, &id)) {
    // The map uses the name from the node's reply, while the callback gets the name the caller
    // asked for, so that it can match the answer to its request.
    keys_[imported_name] = id;
    std::move(callback).Run(name, id, true);
    return;
  }
  VLOG(1) << "Fail to import key, error_code = " << result.error_code()
          << " response_code = " << result.response_code();
  std::move(callback).Run(name, "", false);
}

// The map mirrors a running node, so it is emptied when the node stops. Afterwards GenerateKey
// asks the node again even for names it knew, and RemoveKey refuses them until they are loaded
// anew.
void IpnsKeysManager::OnIpfsShutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  keys_.clear();
}

}  // namespace ipfs
