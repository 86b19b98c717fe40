/*
 * Keeps content pinned on the local IPFS node on behalf of string keys, and records in a
 * preference which keys want which CID, as mode, then CID, then list of keys. Adding, removing and
 * validating become jobs on base_service_; a job's completion returns to a method here that
 * answers the caller and then calls OnJobDone, so the queue moves on. Removal edits only the
 * record, and a garbage collection job scheduled afterwards unpins what no key wants. Reset works
 * beside the queue: it drops the jobs, has the listed pins removed and clears the record.
 */
#include "components/ipfs/pin/ipfs_local_pin_service.h"

#include <set>
#include <utility>

#include "base/barrier_callback.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "components/ipfs/ipfs_json_parser.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/pin/ipfs_base_pin_service.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "url/gurl.h"

namespace ipfs {
namespace {

// Both strings serve as the pin type asked of the node and as the top-level names in the stored
// record, so changing one would cut off entries already saved.
constexpr char kRecursiveMode[] = "recursive";
constexpr char kDirectMode[] = "direct";
constexpr base::TimeDelta kGcDelay = base::Seconds(60);

// An unset `recursive` takes every prefix, a set one only those whose flag equals it. The input
// order is kept.
std::vector<std::string> PathsOf(const std::vector<PinPrefix>& prefixes,
                                 std::optional<bool> recursive) {
  std::vector<std::string> paths;
  for (const PinPrefix& prefix : prefixes) {
    if (!recursive || prefix.recursive == *recursive) {
      paths.push_back(prefix.path);
    }
  }
  return paths;
}

// Pins the prefixes (recursive ones, then direct ones) and records the key
// under every CID the node pinned.
class PinAddJob : public IpfsPinJob {
 public:
  PinAddJob(PrefService* prefs, IpfsService* ipfs_service, std::string key,
            std::vector<PinPrefix> prefixes, base::OnceCallback<void(bool)> callback)
      : prefs_(prefs),
        ipfs_service_(ipfs_service),
        key_(std::move(key)),
        prefixes_(std::move(prefixes)),
        callback_(std::move(callback)) {}

  void Start() override {
    // The barrier fires once both AddPin replies are in and holds them in order of arrival, so the
    // mode must be read from each result and not from its index.
    auto collector = base::BarrierCallback<const std::optional<AddPinResult>&>(
        2, base::BindOnce(&PinAddJob::OnAddPinResult, weak_factory_.GetWeakPtr()));
    auto check = [](base::WeakPtr<PinAddJob> self,
                    base::RepeatingCallback<void(const std::optional<AddPinResult>&)> collector,
                    std::optional<AddPinResult> result) {
      if (!self) return;
      // Set before the collector runs, because the second reply calls OnAddPinResult from inside
      // that call. OnAddPinResult relies on this flag when it dereferences both results.
      if (!result) self->failed_ = true;
      collector.Run(result);
    };
    ipfs_service_->AddPin(PathsOf(prefixes_, true), true,
                          base::BindOnce(check, weak_factory_.GetWeakPtr(), collector));
    ipfs_service_->AddPin(PathsOf(prefixes_, false), false,
                          base::BindOnce(check, weak_factory_.GetWeakPtr(), collector));
  }

 private:
  // If either mode failed, nothing is recorded, not even for the mode that worked. An add only
  // ever extends the record: CIDs that the same key got from an earlier add keep it.
  void OnAddPinResult(std::vector<std::optional<AddPinResult>> results) {
    if (cancelled() || failed_) {
      // What the node did pin goes at a later garbage collection.
      std::move(callback_).Run(false);
      return;
    }
    {
      // The enclosing block ends the update before the callback runs, so the change has been
      // reported to the preference service when the caller hears of success.
      ScopedDictPrefUpdate update(prefs_, kIpfsLocalPinnedCidsPref);
      for (const std::optional<AddPinResult>& result : results) {
        const char* mode = result->recursive ? kRecursiveMode : kDirectMode;
        if (!update->FindDict(mode)) {
          update->Set(mode, base::Value::Dict());
        }
        base::Value::Dict* cids = update->FindDict(mode);
        for (const std::string& cid : result->pins) {
          if (!cids->FindList(cid)) {
            cids->Set(cid, base::Value::List());
          }
          base::Value::List* keys = cids->FindList(cid);
          // Erasing before appending keeps a key once per list: adding k to [k, m] gives [m, k],
          // and repeating an add does not make the list longer.
          keys->EraseValue(base::Value(key_));
          keys->Append(key_);
        }
      }
    }
    // The completion leads to OnJobDone, which destroys this job, so no member may be touched
    // after this call.
    std::move(callback_).Run(true);
  }

  PrefService* const prefs_;
  IpfsService* const ipfs_service_;
  const std::string key_;
  const std::vector<PinPrefix> prefixes_;
  base::OnceCallback<void(bool)> callback_;
  bool failed_ = false;
  base::WeakPtrFactory<PinAddJob> weak_factory_{this};
};

// Removes the key from the record; CIDs left without keys are deleted.
class PinRemoveJob : public IpfsPinJob {
 public:
  PinRemoveJob(PrefService* prefs, std::string key, base::OnceCallback<void(bool)> callback)
      : prefs_(prefs), key_(std::move(key)), callback_(std::move(callback)) {}

  // Works on the preference alone and finishes inside Start(), without asking the node. The node's
  // pins stay until a garbage collection.
  void Start() override {
    {
      ScopedDictPrefUpdate update(prefs_, kIpfsLocalPinnedCidsPref);
      for (auto [mode, value] : *update) {
        base::Value::Dict* cids = value.GetIfDict();
        if (!cids) {
          // A malformed mode is skipped so that the other one is still processed, and the job ends
          // in success all the same.
          LOG(ERROR) << "IpfsLocalPinService: pin record of mode " << mode
                     << " is not a dictionary";
          continue;
        }
        // CIDs to delete are collected first, since removing entries while iterating over the
        // dictionary would invalidate the iteration.
        std::vector<std::string> emptied;
        for (auto [cid, keys] : *cids) {
          if (base::Value::List* list = keys.GetIfList()) {
            list->EraseValue(base::Value(key_));
            // Removing k from [k] empties the list and the CID goes; removing it from [k, m]
            // leaves [m] and the CID stays.
            if (list->empty()) {
              emptied.push_back(cid);
            }
          }
        }
        for (const std::string& cid : emptied) {
          cids->Remove(cid);
        }
      }
    }
    std::move(callback_).Run(true);  // May destroy this job.
  }

 private:
  PrefService* const prefs_;
  const std::string key_;
  base::OnceCallback<void(bool)> callback_;
};

// Whether the node holds a pin for every prefix.
class PinVerifyJob : public IpfsPinJob {
 public:
  PinVerifyJob(IpfsService* ipfs_service, std::vector<PinPrefix> prefixes,
               base::OnceCallback<void(std::optional<bool>)> callback)
      : ipfs_service_(ipfs_service),
        prefixes_(std::move(prefixes)),
        callback_(std::move(callback)) {}

  void Start() override {
    ipfs_service_->GetPins(PathsOf(prefixes_, std::nullopt), "all", true,
                           base::BindOnce(&PinVerifyJob::OnGetPinsResult,
                                          weak_factory_.GetWeakPtr()));
  }

 private:
  void OnGetPinsResult(std::optional<GetPinsResult> result) {
    // std::nullopt stands for "not known", whereas a request without a result counts as not
    // pinned.
    if (cancelled()) {
      std::move(callback_).Run(std::nullopt);
      return;
    }
    if (!result) {
      std::move(callback_).Run(false);
      return;
    }
    // One entry per distinct CID.
    std::move(callback_).Run(result->size() == prefixes_.size());
  }

  IpfsService* const ipfs_service_;
  const std::vector<PinPrefix> prefixes_;
  base::OnceCallback<void(std::optional<bool>)> callback_;
  base::WeakPtrFactory<PinVerifyJob> weak_factory_{this};
};

// Unpins what the node holds and no key wants.
class PinGarbageCollectionJob : public IpfsPinJob {
 public:
  PinGarbageCollectionJob(PrefService* prefs, IpfsService* ipfs_service,
                          base::OnceCallback<void(bool)> callback)
      : prefs_(prefs), ipfs_service_(ipfs_service), callback_(std::move(callback)) {}

  // Gives no paths, unlike PinVerifyJob, and so asks for everything the node pins in these two
  // modes. Pins of other types are not requested and cannot land on the unpin list.
  void Start() override {
    auto collector = base::BarrierCallback<const std::optional<GetPinsResult>&>(
        2, base::BindOnce(&PinGarbageCollectionJob::OnGetPinsResult,
                          weak_factory_.GetWeakPtr()));
    auto check = [](base::WeakPtr<PinGarbageCollectionJob> self,
                    base::RepeatingCallback<void(const std::optional<GetPinsResult>&)> collector,
                    std::optional<GetPinsResult> result) {
      if (!self) return;
      if (!result) self->failed_ = true;
      collector.Run(result);
    };
    ipfs_service_->GetPins(std::nullopt, kRecursiveMode, true,
                           base::BindOnce(check, weak_factory_.GetWeakPtr(), collector));
    ipfs_service_->GetPins(std::nullopt, kDirectMode, true,
                           base::BindOnce(check, weak_factory_.GetWeakPtr(), collector));
  }

 private:
  void OnGetPinsResult(std::vector<std::optional<GetPinsResult>> results) {
    // Both lists are needed before anything is unpinned; the flag also guards the dereference of
    // each result below.
    if (cancelled() || failed_) {
      std::move(callback_).Run(false);
      return;
    }
    // Read only now, after the node's replies. Jobs run one at a time, so no add job can be
    // between pinning its content and recording it at this point.
    const base::Value::Dict& record = prefs_->GetDict(kIpfsLocalPinnedCidsPref);
    std::vector<std::string> unpin;
    // If the record holds a under "recursive" and the node pins a and b, only b is unpinned.
    // Content left by a failed add has no entry and is picked up here too.
    for (const std::optional<GetPinsResult>& result : results) {
      for (const auto& [cid, type] : *result) {
        // Either mode keeps the content, whatever the node calls its pin.
        if (!record.FindListByDottedPath(std::string(kRecursiveMode) + "." + cid) &&
            !record.FindListByDottedPath(std::string(kDirectMode) + "." + cid)) {
          unpin.push_back(cid);
        }
      }
    }
    if (unpin.empty()) {
      std::move(callback_).Run(true);
      return;
    }
    ipfs_service_->RemovePin(unpin, base::BindOnce(
                                        [](base::WeakPtr<PinGarbageCollectionJob> self,
                                           std::optional<RemovePinResult> removed) {
                                          // A node shutdown destroys the running job, so the reply
                                          // may find it gone and is then dropped.
                                          if (self) {
                                            std::move(self->callback_).Run(removed.has_value());
                                          }
                                        },
                                        weak_factory_.GetWeakPtr()));
  }

  PrefService* const prefs_;
  IpfsService* const ipfs_service_;
  base::OnceCallback<void(bool)> callback_;
  bool failed_ = false;
  base::WeakPtrFactory<PinGarbageCollectionJob> weak_factory_{this};
};

}  // namespace

std::optional<std::vector<PinPrefix>> BuildPinPrefixList(const std::vector<std::string>& urls) {
  std::vector<PinPrefix> result;
  for (const std::string& text : urls) {
    const GURL url(text);
    if (!url.is_valid() || url.scheme() != "ipfs") {
      return std::nullopt;
    }
    // The CID may be parsed as the host or as the path's first part.
    std::vector<std::string> pieces = base::SplitString(
        url.host() + url.path(), "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    // Without a piece the prefix list would stay empty, and calling back() on it below would be
    // undefined.
    if (pieces.empty()) {
      return std::nullopt;
    }
    std::vector<PinPrefix> prefixes;
    std::string path = "/ipfs";
    for (const std::string& piece : pieces) {
      path += "/" + piece;
      prefixes.push_back({path, false});
    }
    prefixes.back().recursive = true;
    for (const PinPrefix& prefix : prefixes) {
      if (std::find(result.begin(), result.end(), prefix) == result.end()) {
        result.push_back(prefix);
      }
    }
  }
  return result;
}

IpfsLocalPinService::IpfsLocalPinService(PrefService* prefs, IpfsService* ipfs_service)
    : gc_delay_(kGcDelay),
      base_service_(std::make_unique<IpfsBasePinService>(ipfs_service)),
      prefs_(prefs),
      ipfs_service_(ipfs_service) {}

IpfsLocalPinService::~IpfsLocalPinService() = default;

void IpfsLocalPinService::SetDelaysForTesting(base::TimeDelta probe_step,
                                              base::TimeDelta gc_delay) {
  // Kept here as well because Reset builds another queue, which starts with the default step.
  probe_step_for_testing_ = probe_step;
  base_service_->SetProbeStepForTesting(probe_step);
  gc_delay_ = gc_delay;
}

void IpfsLocalPinService::AddPins(const std::string& key, const std::vector<std::string>& urls,
                                  AddPinCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::vector<PinPrefix>> prefixes = BuildPinPrefixList(urls);
  // Answered before AddPins returns and without a job, so OnJobDone must not be called on this
  // path.
  if (!prefixes) {
    LOG(ERROR) << "IpfsLocalPinService: only ipfs:// content can be pinned";
    std::move(callback).Run(false);
    return;
  }
  // The completion is bound weakly: after a Reset or the destruction of this service it does
  // nothing, and the caller gets no answer.
  base_service_->AddJob(std::make_unique<PinAddJob>(
      prefs_, ipfs_service_, key, std::move(*prefixes),
      base::BindOnce(&IpfsLocalPinService::OnAddJobFinished, weak_factory_.GetWeakPtr(),
                     std::move(callback))));
}

void IpfsLocalPinService::OnAddJobFinished(AddPinCallback callback, bool result) {
  // The caller is answered before OnJobDone, which destroys the finished job and may run the next
  // one within the same call; answers therefore come in queue order.
  std::move(callback).Run(result);
  base_service_->OnJobDone(result);
}

// Success means that the key has left the record; the node may hold the content until the
// collection runs. Although the job needs nothing from the node, it waits in the same queue, so it
// cannot overtake an earlier AddPins for the same key.
void IpfsLocalPinService::RemovePins(const std::string& key, RemovePinCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base_service_->AddJob(std::make_unique<PinRemoveJob>(
      prefs_, key,
      base::BindOnce(&IpfsLocalPinService::OnRemovePinsFinished, weak_factory_.GetWeakPtr(),
                     std::move(callback))));
}

void IpfsLocalPinService::OnRemovePinsFinished(RemovePinCallback callback, bool result) {
  std::move(callback).Run(result);
  // Only a changed record can leave pins that no key wants, so a failed removal schedules nothing.
  if (result) {
    ScheduleGcTask();
  }
  base_service_->OnJobDone(result);
}

void IpfsLocalPinService::ValidatePins(const std::string& key,
                                       const std::vector<std::string>& urls,
                                       ValidatePinsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::vector<PinPrefix>> prefixes = BuildPinPrefixList(urls);
  if (!prefixes) {
    LOG(ERROR) << "IpfsLocalPinService: only ipfs:// content can be checked";
    // The same value as for a cancelled check: the caller learns that there is no verdict, not
    // that pins are missing.
    std::move(callback).Run(std::nullopt);
    return;
  }
  base_service_->AddJob(std::make_unique<PinVerifyJob>(
      ipfs_service_, std::move(*prefixes),
      base::BindOnce(&IpfsLocalPinService::OnValidateJobFinished, weak_factory_.GetWeakPtr(),
                     std::move(callback))));
}

void IpfsLocalPinService::OnValidateJobFinished(ValidatePinsCallback callback,
                                                std::optional<bool> result) {
  std::move(callback).Run(result);
  // The queue ignores this value, so turning "not known" into false loses nothing; the caller
  // already has the full result.
  base_service_->OnJobDone(result.value_or(false));
}

// Each successful removal posts its own task, 60 seconds ahead by default, and removals within
// that time can share one collection. The tasks are bound weakly, so a Reset also voids those
// still waiting.
void IpfsLocalPinService::ScheduleGcTask() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&IpfsLocalPinService::AddGcJob, weak_factory_.GetWeakPtr()),
      gc_delay_);
}

void IpfsLocalPinService::AddGcJob() {
  if (gc_pending_) {
    return;
  }
  gc_pending_ = true;
  base_service_->AddJob(std::make_unique<PinGarbageCollectionJob>(
      prefs_, ipfs_service_,
      base::BindOnce(&IpfsLocalPinService::OnGcFinished, weak_factory_.GetWeakPtr())));
}

void IpfsLocalPinService::OnGcFinished(bool result) {
  gc_pending_ = false;
  base_service_->OnJobDone(result);
}

void IpfsLocalPinService::Reset(ResetCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Old jobs, pending collections and an earlier reset are dropped unanswered.
  weak_factory_.InvalidateWeakPtrs();
  // Replacing the queue destroys the running job and the waiting ones. The replacement starts with
  // daemon_ready_ false, so its first job probes the node again even if the node is already
  // running.
  base_service_ = std::make_unique<IpfsBasePinService>(ipfs_service_);
  if (probe_step_for_testing_) {
    base_service_->SetProbeStepForTesting(*probe_step_for_testing_);
  }
  gc_pending_ = false;
  // Bound after the invalidation above, so this pointer is live; bound earlier, the reply would be
  // lost. This request bypasses the job queue and does not wait for the probes.
  ipfs_service_->ListRecursivePinsByCommand(
      base::BindOnce(&IpfsLocalPinService::OnRecursivePinsListed, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void IpfsLocalPinService::OnRecursivePinsListed(ResetCallback callback,
                                                std::optional<std::string> output) {
  // Without a listing neither the pins nor the record are touched.
  if (!output) {
    std::move(callback).Run(false);
    return;
  }
  // Either line ending separates entries, and blank pieces are dropped: "a\r\nb\n" yields a and b.
  std::vector<std::string> pieces =
      base::SplitString(*output, "\n\r", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  // Nothing to unpin counts as success, so the record is still cleared.
  if (pieces.empty()) {
    OnAllPinsRemoved(std::move(callback), true);
    return;
  }
  // The set passes each listed entry once, even if the output repeats it.
  ipfs_service_->RemovePinsByCommand(
      std::set<std::string>(pieces.begin(), pieces.end()),
      base::BindOnce(&IpfsLocalPinService::OnAllPinsRemoved, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void IpfsLocalPinService::OnAllPinsRemoved(ResetCallback callback, bool result) {
  // Cleared only after the removal succeeded. Clearing after a failure would strip the remaining
  // pins of their entries, and the next garbage collection would unpin content that keys still
  // want.
  if (result) {
    prefs_->ClearPref(kIpfsLocalPinnedCidsPref);
  }
  std::move(callback).Run(result);
}

}  // namespace ipfs
