/*
 * Answers whether URLs, download chains and extension ids appear on locally stored hash lists, and
 * keeps those lists up to date. A check becomes a PendingCheck holding its full hashes, which the
 * database compares with its stored prefixes; a match usually goes on to a full-hash lookup, and
 * the ranked result reaches the client. Checks made before the database has loaded wait in
 * queued_checks_. Those with work in flight are tracked by raw pointer in pending_checks_, and
 * leaving that set is what cancels them. Start must run first, and Stop empties both containers
 * and drops the database.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_local_database_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/command_line.h"
#include "base/debug/dump_without_crashing.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_split.h"
#include "base/task/thread_pool.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_features.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_safe_browsing {

namespace {

// With this switch on the command line, CheckUrlForHighConfidenceAllowlist answers false for every
// URL and never reads the store.
constexpr char kSkipHighConfidenceAllowlist[] = "safe-browsing-skip-high-confidence-allowlist";
constexpr char kUnusedStoreFile[] = "IpMalware.store";
// An allowlist smaller than 100 full hashes is not worth trusting.
constexpr int64_t kHighConfidenceAllowlistMinimumSize = 3200;

// These identifiers tie a check to its stores and an answer to its list. A list used in a check
// must also stand in BuildListInfos, because OnFullHashResponse skips answers for lists it does
// not find there.
const ListIdentifier kUrlSoceng(OSX, URL, SOCIAL_ENGINEERING_URLS);
const ListIdentifier kUrlMalware(OSX, URL, MALWARE);
const ListIdentifier kUrlUws(OSX, URL, UNWANTED_SOFTWARE);
const ListIdentifier kUrlMalBin(OSX, URL, MALICIOUS_BINARY);
const ListIdentifier kExtMalware(REDOZE, REDOZE_EXTENSION, MALWARE);
const ListIdentifier kUrlClientIncident(REDOZE, URL, CLIENT_INCIDENT);
const ListIdentifier kUrlBilling(OSX, URL, BILLING);
const ListIdentifier kUrlCsdDownloadAllowlist(OSX, URL, CSD_DOWNLOAD_ALLOWLIST);
const ListIdentifier kUrlCsdAllowlist(OSX, URL, CSD_ALLOWLIST);
const ListIdentifier kUrlSubresourceFilter(OSX, URL, SUBRESOURCE_FILTER);
const ListIdentifier kUrlSuspiciousSite(OSX, URL, SUSPICIOUS_SITE);
const ListIdentifier kUrlApiBlocklist(OSX, URL, API_BLOCKLIST);
const ListIdentifier kUrlHighConfidenceAllowlist(OSX, URL, HIGH_CONFIDENCE_ALLOWLIST);
const ListIdentifier kUrlScamWeb3(ALL_PLATFORMS, URL, SCAM_WEB3);

// Execution goes on after the dump, so a caller must still return a usable value or leave its
// state consistent.
void ReportProgrammingError(const char* what) {
  LOG(ERROR) << what;
  base::debug::DumpWithoutCrashing();
}

// An unmapped type is reported and then checked against the malware list, so the check still has a
// store to look in rather than an empty set.
ListIdentifier ListForThreatType(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING:
      return kUrlSoceng;
    case SB_THREAT_TYPE_URL_MALWARE:
      return kUrlMalware;
    case SB_THREAT_TYPE_URL_UNWANTED:
      return kUrlUws;
    case SB_THREAT_TYPE_SUSPICIOUS_SITE:
      return kUrlSuspiciousSite;
    case SB_THREAT_TYPE_BILLING:
      return kUrlBilling;
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return kUrlScamWeb3;
    default:
      ReportProgrammingError("A browse check for a threat type without a list");
      return kUrlMalware;
  }
}

// A lower rank is more severe. The max() given to unranked types is also the starting value in
// OnFullHashResponse, which compares with a strict less-than, so such a type can never become the
// verdict. A new threat type needs a rank here before its list can decide a check.
uint32_t SeverityRank(ThreatType threat_type) {
  switch (threat_type) {
    case MALWARE:
    case SOCIAL_ENGINEERING_URLS:
    case MALICIOUS_BINARY:
    case SCAM_WEB3:
      return 0;
    case UNWANTED_SOFTWARE:
      return 1;
    case API_BLOCKLIST:
    case CLIENT_INCIDENT:
    case SUBRESOURCE_FILTER:
      return 2;
    case CSD_ALLOWLIST:
    case HIGH_CONFIDENCE_ALLOWLIST:
      return 3;
    case SUSPICIOUS_SITE:
      return 4;
    case BILLING:
      return 15;
    case THREAT_TYPE_UNSPECIFIED:
    case SOCIAL_ENGINEERING:
    case POTENTIALLY_HARMFUL_APPLICATION:
    case CSD_DOWNLOAD_ALLOWLIST:
      ReportProgrammingError("A full-hash answer for a list without a severity");
      break;
  }
  return std::numeric_limits<uint32_t>::max();
}

void DeleteUnusedStoreFileOnTaskRunner(const base::FilePath& path) {
  // Recorded before the loop below, which may delete the file. For "IpMalware.store" the extension
  // is cut off, so the histogram name ends in "IpMalware".
  base::UmaHistogramBoolean("SafeBrowsing.V4UnusedStoreFileExists." +
                                path.BaseName().RemoveExtension().MaybeAsASCII(),
                            base::PathExists(path));
  const std::string name = path.BaseName().value();
  base::FileEnumerator files(path.DirName(), /*recursive=*/false, base::FileEnumerator::FILES);
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    // Comparing only the start of the name also catches files with something appended:
    // "IpMalware.store" and "IpMalware.store.1" both go, while "TalvexUrlUws.store" stays. A file
    // name shorter than the prefix simply compares unequal.
    if (file.BaseName().value().compare(0, name.size(), name) == 0) {
      (void)base::DeleteFile(file);
    }
  }
}

}  // namespace

// Hashes of all the URLs land in one list, so for a redirect chain a match on any hop counts for
// the whole check.
V4LocalDatabaseManager::PendingCheck::PendingCheck(Client* client, CheckKind kind,
                                                   const StoreSet& stores_to_check,
                                                   const std::vector<GURL>& urls,
                                                   ExperimentCacheSlot cache_slot)
    : client(client),
      kind(kind),
      stores_to_check(stores_to_check),
      urls(urls),
      cache_slot(cache_slot) {
  for (const GURL& url : urls) UrlToFullHashes(url, &full_hashes);
  // Runs parallel to full_hashes: entry i is the verdict for hash i, and RespondToClient relies on
  // the two having equal length.
  full_hash_threat_types.assign(full_hashes.size(), SB_THREAT_TYPE_SAFE);
}

// For callers that already have hashes. `urls` stays empty here, which is why code reporting
// urls[0] tests for emptiness first. Coming from a set, the hashes are sorted and distinct.
V4LocalDatabaseManager::PendingCheck::PendingCheck(Client* client,
                                                   CheckKind kind,
                                                   const StoreSet& stores_to_check,
                                                   const std::set<FullHashStr>& full_hashes_set)
    : client(client), kind(kind), stores_to_check(stores_to_check) {
  full_hashes.assign(full_hashes_set.begin(), full_hashes_set.end());
  full_hash_threat_types.assign(full_hashes.size(), SB_THREAT_TYPE_SAFE);
}

V4LocalDatabaseManager::PendingCheck::~PendingCheck() = default;

// static
ListInfos V4LocalDatabaseManager::BuildListInfos() {
  // The database is created from this table, and full-hash answers are translated to threat types
  // through it. The download allowlist maps to SB_THREAT_TYPE_NONE because
  // MatchDownloadAllowlistUrl settles on local prefixes alone and never asks for a full-hash
  // answer.
  return ListInfos{
      ListInfo(true, "TalvexUrlSoceng.store", kUrlSoceng, SB_THREAT_TYPE_URL_PHISHING),
      ListInfo(true, "TalvexUrlMalware.store", kUrlMalware, SB_THREAT_TYPE_URL_MALWARE),
      ListInfo(true, "TalvexUrlUws.store", kUrlUws, SB_THREAT_TYPE_URL_UNWANTED),
      ListInfo(true, "TalvexUrlMalBin.store", kUrlMalBin, SB_THREAT_TYPE_URL_BINARY_MALWARE),
      ListInfo(true, "TalvexRedozeExtMalware.store", kExtMalware, SB_THREAT_TYPE_EXTENSION),
      ListInfo(false, "TalvexRedozeUrlClientIncident.store", kUrlClientIncident,
               SB_THREAT_TYPE_CLIENT_INCIDENT),
      ListInfo(true, "TalvexUrlBilling.store", kUrlBilling, SB_THREAT_TYPE_BILLING),
      ListInfo(true, "TalvexUrlCsdDownloadAllowlist.store", kUrlCsdDownloadAllowlist,
               SB_THREAT_TYPE_NONE),
      ListInfo(false, "TalvexUrlCsdAllowlist.store", kUrlCsdAllowlist,
               SB_THREAT_TYPE_CSD_ALLOWLIST),
      ListInfo(false, "TalvexUrlSubresourceFilter.store", kUrlSubresourceFilter,
               SB_THREAT_TYPE_SUBRESOURCE_FILTER),
      ListInfo(false, "TalvexUrlSuspiciousSite.store", kUrlSuspiciousSite,
               SB_THREAT_TYPE_SUSPICIOUS_SITE),
      ListInfo(false, "", kUrlApiBlocklist, SB_THREAT_TYPE_API_ABUSE),
      ListInfo(false, "TalvexUrlHighConfidenceAllowlist.store", kUrlHighConfidenceAllowlist,
               SB_THREAT_TYPE_HIGH_CONFIDENCE_ALLOWLIST),
      ListInfo(true, "TalvexUrlScamWeb3.store", kUrlScamWeb3, SB_THREAT_TYPE_URL_SCAM_WEB3),
  };
}

// The default runner is sequenced, so tasks posted to it run one at a time and in order. MayBlock
// permits disk access, and SKIP_ON_SHUTDOWN drops tasks that have not started when shutdown
// begins. The body reads base_path_ and list_infos_, so both must be initialized before it.
V4LocalDatabaseManager::V4LocalDatabaseManager(
    const base::FilePath& base_path,
    ExtendedReportingLevelCallback extended_reporting_level_callback,
    MigrateResultCallback migrate_result_callback,
    scoped_refptr<base::SequencedTaskRunner> ui_task_runner,
    scoped_refptr<base::SequencedTaskRunner> io_task_runner,
    scoped_refptr<base::SequencedTaskRunner> task_runner_for_tests)
    : SafeBrowsingDatabaseManager(std::move(ui_task_runner), std::move(io_task_runner)),
      base_path_(base_path),
      extended_reporting_level_callback_(std::move(extended_reporting_level_callback)),
      migrate_result_callback_(std::move(migrate_result_callback)),
      list_infos_(BuildListInfos()),
      task_runner_(task_runner_for_tests
                       ? std::move(task_runner_for_tests)
                       : base::ThreadPool::CreateSequencedTaskRunner(
                             {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
                              base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN})) {
  DeleteUnusedStoreFiles();
}

V4LocalDatabaseManager::~V4LocalDatabaseManager() = default;

// Scans the table first, because deleting a file that a listed store uses would destroy live data.
// In that case nothing is deleted at all.
void V4LocalDatabaseManager::DeleteUnusedStoreFiles() {
  for (const ListInfo& info : list_infos_) {
    if (info.filename() == kUnusedStoreFile) {
      ReportProgrammingError("An unused store file name is in the list table");
      return;
    }
  }
  base::ThreadPool::PostTask(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&DeleteUnusedStoreFileOnTaskRunner, base_path_.Append(kUnusedStoreFile)));
}

// What a rejected scheme means depends on the caller: blocklist checks take it as no match, while
// CheckCsdAllowlistUrl and CheckUrlForHighConfidenceAllowlist take it as a match.
bool V4LocalDatabaseManager::CanCheckUrl(const GURL& url) const {
  return url.SchemeIsHTTPOrHTTPS() || url.SchemeIs("ftp") || url.SchemeIsWSOrWSS();
}

// The two conditions become true at different times: Start sets `enabled_`, and
// DatabaseReadyForChecks supplies the database later. In between, HandleCheck queues.
bool V4LocalDatabaseManager::IsDatabaseReady() const {
  return enabled_ && v4_database_;
}

bool V4LocalDatabaseManager::IsStoreAvailable(const ListIdentifier& id) const {
  return v4_database_ && v4_database_->IsStoreAvailable(id);
}

StoreSet V4LocalDatabaseManager::GetStoresForFullHashRequests() {
  StoreSet stores;
  for (const ListInfo& info : list_infos_) stores.insert(info.list_id());
  return stores;
}

// Without a database callers get an empty map rather than null.
std::unique_ptr<StoreStateMap> V4LocalDatabaseManager::GetStoreStateMap() {
  return v4_database_ ? v4_database_->GetStoreStateMap() : std::make_unique<StoreStateMap>();
}

// SB_THREAT_TYPE_NONE has two meanings here: the list is not in the table, or it is the download
// allowlist, whose entry carries that value. OnFullHashResponse has to tell them apart, so it
// walks the table itself with a separate `listed` flag.
SBThreatType V4LocalDatabaseManager::GetSBThreatTypeForList(const ListIdentifier& list_id) const {
  for (const ListInfo& info : list_infos_) {
    if (info.list_id() == list_id) return info.sb_threat_type();
  }
  return SB_THREAT_TYPE_NONE;
}

bool V4LocalDatabaseManager::CheckBrowseUrl(const GURL& url,
                                            const std::vector<SBThreatType>& threat_types,
                                            Client* client, ExperimentCacheSlot cache_slot,
                                            ListCheckType /*check_type*/) {
  // Both kinds of check are answered from the lists: this manager reaches
  // no hash real-time service of its own.
  if (!enabled_ || !CanCheckUrl(url)) return true;
  // A set, so two threat types that map to the same list lead to one lookup in it.
  StoreSet stores;
  for (SBThreatType threat_type : threat_types) stores.insert(ListForThreatType(threat_type));
  auto check = std::make_unique<PendingCheck>(client, CheckKind::kBrowseUrl, stores,
                                              std::vector<GURL>{url}, cache_slot);
  const bool safe = HandleCheck(std::move(check));
  base::UmaHistogramBoolean("SafeBrowsing.CheckBrowseUrl.HasLocalMatch", !safe);
  // Before the first update response the time is null, and the difference from now would be
  // meaningless.
  if (v4_update_protocol_manager_ &&
      !v4_update_protocol_manager_->last_response_time().is_null()) {
    base::UmaHistogramCustomTimes(
        "SafeBrowsing.V4LocalDatabaseManager.TimeSinceLastUpdateResponse",
        base::Time::Now() - v4_update_protocol_manager_->last_response_time(),
        base::Milliseconds(1), base::Hours(1), 100);
  }
  return safe;
}

// An empty chain gives no hashes to look up, so it is answered at once.
bool V4LocalDatabaseManager::CheckDownloadUrl(const std::vector<GURL>& url_chain, Client* client) {
  if (!enabled_ || url_chain.empty()) return true;
  return HandleCheck(std::make_unique<PendingCheck>(client, CheckKind::kDownloadUrls,
                                                    StoreSet{kUrlMalBin}, url_chain,
                                                    ExperimentCacheSlot::kOrdinarySlot));
}

bool V4LocalDatabaseManager::CheckExtensionIds(const std::set<FullHashStr>& extension_ids,
                                               Client* client) {
  if (!enabled_) return true;
  return HandleCheck(std::make_unique<PendingCheck>(client, CheckKind::kExtensionIds,
                                                    StoreSet{kExtMalware}, extension_ids));
}

// Without a database or its one store, this check is answered with true at once, whereas a browse
// check would be queued by HandleCheck.
bool V4LocalDatabaseManager::CheckResourceUrl(const GURL& url, Client* client) {
  if (!CanCheckUrl(url) || !enabled_ || !v4_database_ || !IsStoreAvailable(kUrlClientIncident)) {
    return true;
  }
  return HandleCheck(
      std::make_unique<PendingCheck>(client, CheckKind::kResourceUrl, StoreSet{kUrlClientIncident},
                                     std::vector<GURL>{url}, ExperimentCacheSlot::kOrdinarySlot));
}

// One available store out of the two is enough to go on, though the check still names both.
// Without a database the answer is true at once, with no queueing.
bool V4LocalDatabaseManager::CheckUrlForSubresourceFilter(const GURL& url, Client* client) {
  const StoreSet stores{kUrlSoceng, kUrlSubresourceFilter};
  if (!enabled_ || !v4_database_ || !v4_database_->AreAnyStoresAvailable(stores) ||
      !CanCheckUrl(url)) {
    return true;
  }
  return HandleCheck(std::make_unique<PendingCheck>(client, CheckKind::kSubresourceFilter, stores,
                                                    std::vector<GURL>{url},
                                                    ExperimentCacheSlot::kOrdinarySlot));
}

// is_in_pending_checks mirrors membership of pending_checks_, so the two must change together. The
// set does not own the check; the callback carrying it does.
void V4LocalDatabaseManager::AddToPending(PendingCheck* check) {
  check->is_in_pending_checks = true;
  pending_checks_.insert(check);
}

// False means the check was cancelled, or Stop ran, while work was in flight. The caller must then
// drop the check without answering, since the client may be gone or already answered.
bool V4LocalDatabaseManager::RemoveFromPending(PendingCheck* check) {
  if (!pending_checks_.erase(check)) return false;
  check->is_in_pending_checks = false;
  return true;
}

// True means no match and no later call to the client. False means the answer comes later: the
// check was queued, the lookup is asynchronous, or a local match needs confirming.
bool V4LocalDatabaseManager::HandleCheck(std::unique_ptr<PendingCheck> check) {
  if (!v4_database_) {
    queued_checks_.push_back(std::move(check));
    return false;
  }
  // Decides who reports the result. In synchronous mode the continuation writes to `result` on
  // this stack frame, which works only because the database runs it before returning. In
  // asynchronous mode this frame is gone by then, so a null pointer is passed instead.
  const bool async = IsAsyncLookupEnabled();
  MatchResult result = MatchResult::kNoMatch;
  PendingCheck* raw = check.get();
  // The hashes and stores are copied because `check` is moved into the callback within the same
  // call expression. `raw` stays valid, as moving a unique_ptr does not move the object.
  const std::vector<FullHashStr> full_hashes = raw->full_hashes;
  const StoreSet stores = raw->stores_to_check;
  if (async) AddToPending(raw);
  v4_database_->GetStoresMatchingFullHash(
      full_hashes, stores,
      base::BindOnce(&V4LocalDatabaseManager::HandleCheckContinuation, weak_factory_.GetWeakPtr(),
                     std::move(check), async ? nullptr : &result));
  if (async) return false;
  return result == MatchResult::kNoMatch;
}

// A null `result` marks the asynchronous mode. Only then was the check put in pending_checks_ by
// HandleCheck, so only then must it be taken out here.
void V4LocalDatabaseManager::HandleCheckContinuation(std::unique_ptr<PendingCheck> check,
                                                     MatchResult* result,
                                                     FullHashMatchMap matches) {
  const bool async = result == nullptr;
  if (async) {
    if (!enabled_ || !v4_database_ || !RemoveFromPending(check.get())) return;
  }
  check->full_hash_to_store_and_hash_prefixes = std::move(matches);
  GetArtificialPrefixMatches(check.get());
  if (!check->full_hash_to_store_and_hash_prefixes.empty() ||
      !check->artificial_full_hash_to_store_and_hash_prefixes.empty()) {
    // kAsync makes HandleCheck return false, which promises the client a later answer.
    // ScheduleFullHashCheck keeps that promise.
    if (result) *result = MatchResult::kAsync;
    ScheduleFullHashCheck(std::move(check));
    return;
  }
  if (result) *result = MatchResult::kNoMatch;
  // In synchronous mode the caller has its answer from the return value, so calling the client as
  // well would answer twice.
  if (async) RespondToClient(std::move(check));
}

// The check goes into pending_checks_ whichever mode the lookup had, because both
// PerformFullHashCheck and OnFullHashResponse drop a check that is not there.
void V4LocalDatabaseManager::ScheduleFullHashCheck(std::unique_ptr<PendingCheck> check) {
  AddToPending(check.get());
  // Command-line marks are confirmed locally: each becomes a made-up full-hash answer valid for an
  // hour, and no request is sent. If the check also has real prefix matches, these are not looked
  // up.
  if (!check->artificial_full_hash_to_store_and_hash_prefixes.empty()) {
    std::vector<FullHashInfo> infos;
    for (const auto& [full_hash, entries] : check->artificial_full_hash_to_store_and_hash_prefixes) {
      for (const StoreAndHashPrefix& entry : entries) {
        infos.emplace_back(full_hash, entry.list_id, base::Time::Now() + base::Hours(1));
      }
    }
    owning_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&V4LocalDatabaseManager::OnFullHashResponse,
                                  weak_factory_.GetWeakPtr(), std::move(check), std::move(infos),
                                  FullHashLookupStatus::kComplete));
    return;
  }
  // Posted rather than called directly, so the client cannot hear back before its own check call
  // has returned.
  owning_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&V4LocalDatabaseManager::PerformFullHashCheck,
                                weak_factory_.GetWeakPtr(), std::move(check)));
}

void V4LocalDatabaseManager::PerformFullHashCheck(std::unique_ptr<PendingCheck> check) {
  if (!enabled_ || !v4_database_ || !v4_get_hash_protocol_manager_) return;
  // Cancelled while this task waited: nobody is left to ask for.
  if (!pending_checks_.count(check.get())) return;
  // Copied out before `check` is moved into the callback, since the order in which the arguments
  // are evaluated is not fixed.
  const FullHashMatchMap matches = check->full_hash_to_store_and_hash_prefixes;
  const ExperimentCacheSlot cache_slot = check->cache_slot;
  // Serves as a key for the lookup: CancelCheck passes the same address to CancelLookups to end
  // it.
  const void* owner = check.get();
  v4_get_hash_protocol_manager_->GetFullHashes(
      matches, list_client_states_,
      base::BindOnce(&V4LocalDatabaseManager::OnFullHashResponse, weak_factory_.GetWeakPtr(),
                     std::move(check)),
      cache_slot, owner);
}

// Reached from a real lookup and from the marks in ScheduleFullHashCheck. It folds the answers
// into one verdict for the check and one threat type per hash, then removes the check and answers
// the client.
void V4LocalDatabaseManager::OnFullHashResponse(std::unique_ptr<PendingCheck> check,
                                                const std::vector<FullHashInfo>& full_hash_infos,
                                                FullHashLookupStatus status) {
  if (!enabled_ || !v4_database_ || !pending_checks_.count(check.get())) return;
  base::UmaHistogramCustomCounts("SafeBrowsing.V4LocalDatabaseManager.ThreatInfoSize",
                                 static_cast<int>(full_hash_infos.size()), 1, 100, 50);
  uint32_t most_severe = std::numeric_limits<uint32_t>::max();
  for (const FullHashInfo& info : full_hash_infos) {
    const uint32_t rank = SeverityRank(info.list_id.threat_type());
    bool listed = false;
    SBThreatType threat = SB_THREAT_TYPE_NONE;
    for (const ListInfo& list : list_infos_) {
      if (list.list_id() == info.list_id) {
        listed = true;
        threat = list.sb_threat_type();
        break;
      }
    }
    if (!listed) continue;
    auto it = std::find(check->full_hashes.begin(), check->full_hashes.end(), info.full_hash);
    if (it == check->full_hashes.end()) continue;
    // The iterator offset is the index shared by the two parallel vectors. Each later answer for
    // the same hash overwrites the earlier one here, whatever its rank; only the overall verdict
    // below goes by severity.
    check->full_hash_threat_types[it - check->full_hashes.begin()] = threat;
    // Among equals the first wins. With UNWANTED_SOFTWARE (1), MALWARE (0) and
    // SOCIAL_ENGINEERING_URLS (0) in that order, malware replaces unwanted software and then
    // stays, as 0 < 0 is false. Metadata and hash are taken from the same answer as the threat, so
    // the three belong together.
    if (rank < most_severe) {
      most_severe = rank;
      check->most_severe_threat_type = threat;
      check->url_metadata = info.metadata;
      check->matching_full_hash = info.full_hash;
    }
  }
  if (status == FullHashLookupStatus::kIncomplete &&
      check->most_severe_threat_type == SB_THREAT_TYPE_SAFE) {
    // A local match that could not be confirmed either way: the answer says so.
    check->url_metadata.unconfirmed_local_match = true;
  }
  // Removal comes before the answer, so a client that calls CancelCheck from its callback no
  // longer finds this check.
  RemoveFromPending(check.get());
  RespondToClient(std::move(check));
}

// Takes ownership, so the check is destroyed once the client has been told. Stop repeats these
// answers for checks it does not own; a new CheckKind needs handling in both places.
void V4LocalDatabaseManager::RespondToClient(std::unique_ptr<PendingCheck> check) {
  Client* client = check->client;
  switch (check->kind) {
    case CheckKind::kBrowseUrl:
    case CheckKind::kSubresourceFilter:
      if (client) {
        client->OnCheckBrowseUrlResult(check->urls.empty() ? GURL() : check->urls[0],
                                       check->most_severe_threat_type, check->url_metadata);
      }
      break;
    case CheckKind::kDownloadUrls:
      if (client) client->OnCheckDownloadUrlResult(check->urls, check->most_severe_threat_type);
      break;
    case CheckKind::kResourceUrl:
      break;
    // Extensions are reported one by one, so this goes by the type stored for each hash and not by
    // the overall verdict.
    case CheckKind::kExtensionIds: {
      std::set<FullHashStr> unsafe;
      for (size_t i = 0; i < check->full_hashes.size(); ++i) {
        if (check->full_hash_threat_types[i] == SB_THREAT_TYPE_EXTENSION) {
          unsafe.insert(check->full_hashes[i]);
        }
      }
      if (client) client->OnCheckExtensionsResult(unsafe);
      break;
    }
    case CheckKind::kCsdAllowlist:
      if (client) {
        client->OnCheckAllowlistUrlResult(check->most_severe_threat_type ==
                                          SB_THREAT_TYPE_CSD_ALLOWLIST);
      }
      break;
    // Checks of this kind are created with a null client and answer through a callback, so they
    // should not arrive here.
    case CheckKind::kOther:
      ReportProgrammingError("A check without a client answer");
      break;
  }
}

// The client is held as a raw pointer, so this must run before a client with an open check is
// destroyed. One call removes at most one pending and one queued check.
void V4LocalDatabaseManager::CancelCheck(Client* client) {
  for (PendingCheck* check : pending_checks_) {
    if (check->client == client) {
      // Cleared while the check still exists, since CancelLookups below may destroy it. Work that
      // cannot be recalled finds the check missing from the set later and drops it.
      check->is_in_pending_checks = false;
      pending_checks_.erase(check);
      // Its full-hash lookup goes too (which destroys the check), instead
      // of staying held for a caller that is gone.
      if (v4_get_hash_protocol_manager_) v4_get_hash_protocol_manager_->CancelLookups(check);
      // Leaving the loop here is required: the erase above invalidated the iterator the loop
      // stands on.
      break;
    }
  }
  for (auto it = queued_checks_.begin(); it != queued_checks_.end(); ++it) {
    if ((*it)->client == client) {
      queued_checks_.erase(it);
      break;
    }
  }
}

// The prefix map is filled only after the local lookup, so a check still in that lookup does not
// count. Nor does one that matched only a command-line mark, which needs no outside confirmation.
bool V4LocalDatabaseManager::AwaitsFullHashConfirmation(const Client* client) const {
  for (const PendingCheck* check : pending_checks_) {
    if (check->client == client && check->kind == CheckKind::kBrowseUrl &&
        !check->full_hash_to_store_and_hash_prefixes.empty()) {
      return true;
    }
  }
  return false;
}

// An allowlist that cannot be consulted counts as a match. The client hears back only when the
// return value is kAsync. Marks keep the check going even if the store is unavailable, because
// they are held in memory.
MatchResult V4LocalDatabaseManager::CheckCsdAllowlistUrl(const GURL& url, Client* client) {
  const StoreSet stores{kUrlCsdAllowlist};
  if (!v4_database_ ||
      (!IsStoreAvailable(kUrlCsdAllowlist) && artificially_marked_store_and_hash_prefixes_.empty())) {
    return MatchResult::kMatch;
  }
  if (!CanCheckUrl(url)) return MatchResult::kMatch;
  return HandleAllowlistCheck(
      std::make_unique<PendingCheck>(client, CheckKind::kCsdAllowlist, stores,
                                     std::vector<GURL>{url}, ExperimentCacheSlot::kOrdinarySlot),
      /*allow_full_hash_check=*/true, base::OnceCallback<void(bool)>());
}

void V4LocalDatabaseManager::CheckUrlForHighConfidenceAllowlist(
    const GURL& url,
    const std::string& metric_variation,
    base::OnceCallback<void(bool)> callback) {
  // ForCurrentProcess may be used only after the command line has been initialized, hence the
  // first test.
  if (base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(kSkipHighConfidenceAllowlist)) {
    owning_task_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(callback), false));
    return;
  }
  const bool all_available = enabled_ && v4_database_ && IsStoreAvailable(kUrlHighConfidenceAllowlist);
  base::UmaHistogramBoolean("SafeBrowsing." + metric_variation + ".AllStoresAvailable",
                            all_available);
  // The first operand keeps the store size from being read through a null database, so a missing
  // database is also recorded as too small. The limit of 3200 bytes equals 100 hashes of 32 bytes.
  const bool too_small =
      !(enabled_ && v4_database_) ||
      v4_database_->GetStoreSizeInBytes(kUrlHighConfidenceAllowlist) <
          kHighConfidenceAllowlistMinimumSize;
  base::UmaHistogramBoolean("SafeBrowsing." + metric_variation + ".AllowlistSizeTooSmall",
                            too_small);
  const bool marks = !artificially_marked_store_and_hash_prefixes_.empty();
  if (!enabled_ || !v4_database_ || (too_small && !marks) || !CanCheckUrl(url) ||
      (!all_available && !marks)) {
    // An unusable allowlist counts as a match.
    owning_task_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(callback), true));
    return;
  }
  // With full-hash checks disallowed, the answer comes from local data alone: a stored prefix
  // shorter than a full hash is not enough and gives false.
  HandleAllowlistCheck(std::make_unique<PendingCheck>(
                           nullptr, CheckKind::kOther, StoreSet{kUrlHighConfidenceAllowlist},
                           std::vector<GURL>{url}, ExperimentCacheSlot::kOrdinarySlot),
                       /*allow_full_hash_check=*/false, std::move(callback));
}

// Any local prefix match counts, with no full-hash confirmation. If the list cannot be used the
// answer is false, the opposite of the high-confidence allowlist.
void V4LocalDatabaseManager::MatchDownloadAllowlistUrl(const GURL& url,
                                                       base::OnceCallback<void(bool)> callback) {
  const StoreSet stores{kUrlCsdDownloadAllowlist};
  if (!enabled_ || !v4_database_ || !IsStoreAvailable(kUrlCsdDownloadAllowlist) ||
      !CanCheckUrl(url)) {
    owning_task_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(callback), false));
    return;
  }
  // Used only to compute the hashes. It never enters pending_checks_, so this lookup cannot be
  // cancelled through CancelCheck.
  PendingCheck check(nullptr, CheckKind::kOther, stores, std::vector<GURL>{url},
                     ExperimentCacheSlot::kOrdinarySlot);
  const bool async = IsAsyncLookupEnabled();
  scoped_refptr<base::SequencedTaskRunner> current = base::SequencedTaskRunner::GetCurrentDefault();
  v4_database_->GetStoresMatchingFullHash(
      check.full_hashes, stores,
      base::BindOnce(
          [](bool async, scoped_refptr<base::SequencedTaskRunner> current,
             base::OnceCallback<void(bool)> callback, FullHashMatchMap matches) {
            const bool matched = !matches.empty();
            if (async) {
              std::move(callback).Run(matched);
            } else {
              // A synchronous lookup ends inside the outer call, so the answer is posted to keep
              // the caller's callback from running before that call returns.
              current->PostTask(FROM_HERE, base::BindOnce(std::move(callback), matched));
            }
          },
          async, current, std::move(callback)));
}

// Uses the same stack-slot scheme as HandleCheck. It dereferences the database without a test and
// has no queue, so callers must make sure a database is present.
MatchResult V4LocalDatabaseManager::HandleAllowlistCheck(std::unique_ptr<PendingCheck> check,
                                                         bool allow_full_hash_check,
                                                         base::OnceCallback<void(bool)> callback) {
  const bool async = IsAsyncLookupEnabled();
  MatchResult result = MatchResult::kNoMatch;
  PendingCheck* raw = check.get();
  const std::vector<FullHashStr> full_hashes = raw->full_hashes;
  const StoreSet stores = raw->stores_to_check;
  if (async) AddToPending(raw);
  v4_database_->GetStoresMatchingFullHash(
      full_hashes, stores,
      base::BindOnce(&V4LocalDatabaseManager::HandleAllowlistCheckContinuation,
                     weak_factory_.GetWeakPtr(), std::move(check), allow_full_hash_check,
                     std::move(callback), async ? nullptr : &result));
  return async ? MatchResult::kAsync : result;
}

// Sorts the matches into three outcomes: none is no match, a full-length hash is a match, and a
// shorter prefix is either sent for confirmation or counted as no match, depending on
// allow_full_hash_check.
void V4LocalDatabaseManager::HandleAllowlistCheckContinuation(
    std::unique_ptr<PendingCheck> check,
    bool allow_full_hash_check,
    base::OnceCallback<void(bool)> callback,
    MatchResult* result_slot,
    FullHashMatchMap matches) {
  const bool async = result_slot == nullptr;
  if (async) {
    // The check was dropped during the lookup. A waiting callback still gets true, in line with
    // the rule that an unusable allowlist counts as a match.
    if (!enabled_ || !v4_database_ || !RemoveFromPending(check.get())) {
      if (callback) std::move(callback).Run(true);
      return;
    }
  }
  check->full_hash_to_store_and_hash_prefixes = std::move(matches);
  GetArtificialPrefixMatches(check.get());
  MatchResult result;
  // An entry of kMaxHashPrefixLength holds the whole hash, so nothing is left to confirm and no
  // request is needed.
  bool has_full_hash = false;
  for (const auto& [full_hash, entries] : check->full_hash_to_store_and_hash_prefixes) {
    for (const StoreAndHashPrefix& entry : entries) {
      if (entry.hash_prefix.size() == kMaxHashPrefixLength) has_full_hash = true;
    }
  }
  if (check->full_hash_to_store_and_hash_prefixes.empty() &&
      check->artificial_full_hash_to_store_and_hash_prefixes.empty()) {
    result = MatchResult::kNoMatch;
  } else if (has_full_hash) {
    result = MatchResult::kMatch;
  } else if (allow_full_hash_check) {
    // kAsync tells the caller of CheckCsdAllowlistUrl to wait for the client call, which
    // OnFullHashResponse makes later.
    if (result_slot) *result_slot = MatchResult::kAsync;
    ScheduleFullHashCheck(std::move(check));
    return;
  } else {
    result = MatchResult::kNoMatch;
  }
  if (result_slot) *result_slot = result;
  switch (check->kind) {
    case CheckKind::kCsdAllowlist:
      // In synchronous mode the caller reads the result from the return value. Otherwise
      // RespondToClient derives its bool from most_severe_threat_type, so that must be set first.
      if (async) {
        check->most_severe_threat_type = result == MatchResult::kMatch
                                             ? SB_THREAT_TYPE_CSD_ALLOWLIST
                                             : SB_THREAT_TYPE_SAFE;
        RespondToClient(std::move(check));
      }
      break;
    case CheckKind::kOther:
      if (callback) {
        if (async) {
          std::move(callback).Run(result == MatchResult::kMatch);
        } else {
          owning_task_runner_->PostTask(
              FROM_HERE, base::BindOnce(std::move(callback), result == MatchResult::kMatch));
        }
      }
      break;
    default:
      ReportProgrammingError("An allowlist check of another kind");
  }
}

// Runs over every hash of the check but honours a mark only if the check asked for that list, so a
// URL marked as malware does not turn up in an allowlist check.
void V4LocalDatabaseManager::GetArtificialPrefixMatches(PendingCheck* check) {
  for (const FullHashStr& full_hash : check->full_hashes) {
    for (const auto& [list_id, marked_hash] : artificially_marked_store_and_hash_prefixes_) {
      if (marked_hash == full_hash && check->stores_to_check.count(list_id)) {
        // Assignment, not append: if several marks fit the same hash, the last one stays. A browse
        // URL marked as both phishing and malware comes back as malware, since
        // PopulateArtificialDatabase adds those marks later.
        check->artificial_full_hash_to_store_and_hash_prefixes[full_hash] = {
            StoreAndHashPrefix(list_id, marked_hash)};
      }
    }
  }
}

// Each switch takes several URLs separated by commas or whitespace. An absent switch yields an
// empty string, which splits into nothing and adds no mark.
void V4LocalDatabaseManager::PopulateArtificialDatabase() {
  if (!base::CommandLine::InitializedForCurrentProcess()) return;
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  const std::pair<const char*, ListIdentifier> kMarks[] = {
      {"mark_as_allowlisted_for_phish_guard", kUrlCsdAllowlist},
      {"mark_as_allowlisted_for_real_time", kUrlHighConfidenceAllowlist},
      {"mark_as_phishing", kUrlSoceng},
      {"mark_as_malware", kUrlMalware},
      {"mark_as_uws", kUrlUws},
  };
  for (const auto& [name, list_id] : kMarks) {
    const std::string value = command_line->GetSwitchValueASCII(name);
    for (const std::string& piece : base::SplitString(value, ", \t\v\f\n\r", base::TRIM_WHITESPACE,
                                                      base::SPLIT_WANT_NONEMPTY)) {
      // Only the hash of the exact URL given is stored. A check hits the mark when that hash is
      // among the ones computed for it.
      artificially_marked_store_and_hash_prefixes_.emplace_back(list_id, GetFullHash(GURL(piece)));
    }
  }
}

// The base class gets its own reference to the loader factory first, because the parameter is
// moved into the update manager afterwards.
void V4LocalDatabaseManager::Start(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const V4ProtocolConfig& config) {
  SafeBrowsingDatabaseManager::Start(url_loader_factory, config);
  // Kept as a member because every ApplyUpdate call needs it again. Stop resets it and a new Start
  // rebuilds it.
  db_updated_callback_ =
      base::BindRepeating(&V4LocalDatabaseManager::DatabaseUpdated, weak_factory_.GetWeakPtr());
  v4_update_protocol_manager_ = V4UpdateProtocolManager::Create(
      std::move(url_loader_factory), config,
      base::BindRepeating(&V4LocalDatabaseManager::UpdateRequestCompleted,
                          weak_factory_.GetWeakPtr()),
      extended_reporting_level_callback_);
  V4Database::Create(task_runner_, base_path_, list_infos_,
                     base::BindOnce(&V4LocalDatabaseManager::DatabaseReadyForChecks,
                                    weak_factory_.GetWeakPtr()));
  enabled_ = true;
}

// Checks are served from here on, without waiting for the checksum verification. Updates do wait
// for it, as they are first scheduled in DatabaseReadyForUpdates.
void V4LocalDatabaseManager::DatabaseReadyForChecks(V4DatabasePtr v4_database) {
  if (!enabled_) return;  // `v4_database` goes on its own task runner
  v4_database_ = std::move(v4_database);
  v4_database_->RecordFileSizeHistograms();
  // Moving the callback out leaves it null, so the result is reported once even if the manager is
  // stopped and started again.
  if (migrate_result_callback_) {
    ui_task_runner_->PostTask(FROM_HERE,
                              base::BindOnce(std::move(migrate_result_callback_),
                                             GetMigrateResult()));
  }
  PopulateArtificialDatabase();
  v4_database_->VerifyChecksum(base::BindOnce(&V4LocalDatabaseManager::DatabaseReadyForUpdates,
                                              weak_factory_.GetWeakPtr()));
  ProcessQueuedChecks();
}

// Stores that agree give their common value, and a failure ends the search. Two different results
// give kUnknown, as does an empty store map. Needs v4_database_ to be set.
MigrateResult V4LocalDatabaseManager::GetMigrateResult() const {
  MigrateResult running = MigrateResult::kUnknown;
  for (const auto& [identifier, store] : v4_database_->store_map()) {
    const MigrateResult value = store->migrate_result();
    if (value == MigrateResult::kFailure) return MigrateResult::kFailure;
    if (running == MigrateResult::kUnknown) {
      running = value;
    } else if (value != running) {
      return MigrateResult::kUnknown;
    }
  }
  return running;
}

// Every queued check already returned false to its caller, so each client is owed a call even when
// nothing matches.
void V4LocalDatabaseManager::ProcessQueuedChecks() {
  std::vector<std::unique_ptr<PendingCheck>> checks;
  checks.swap(queued_checks_);
  const bool async = IsAsyncLookupEnabled();
  for (std::unique_ptr<PendingCheck>& check : checks) {
    if (async) AddToPending(check.get());
    const std::vector<FullHashStr> full_hashes = check->full_hashes;
    const StoreSet stores = check->stores_to_check;
    v4_database_->GetStoresMatchingFullHash(
        full_hashes, stores,
        base::BindOnce(&V4LocalDatabaseManager::ProcessQueuedCheckContinuation,
                       weak_factory_.GetWeakPtr(), std::move(check)));
  }
}

void V4LocalDatabaseManager::ProcessQueuedCheckContinuation(std::unique_ptr<PendingCheck> check,
                                                            FullHashMatchMap matches) {
  // Membership is tested only in asynchronous mode, because ProcessQueuedChecks adds the check to
  // the set only then.
  if (IsAsyncLookupEnabled() && !RemoveFromPending(check.get())) return;
  if (matches.empty()) {
    RespondToClient(std::move(check));
    return;
  }
  check->full_hash_to_store_and_hash_prefixes = std::move(matches);
  // PerformFullHashCheck ignores checks that are not in the set, so this has to come first.
  // Calling it directly is fine here, as the client's original call returned long ago.
  AddToPending(check.get());
  PerformFullHashCheck(std::move(check));
}

// Full-hash requests send these states along, so they must be rebuilt whenever the stores change.
// Callers make sure the database exists.
void V4LocalDatabaseManager::RefreshListClientStates() {
  list_client_states_.clear();
  GetListClientStates(*v4_database_->GetStoreStateMap(), &list_client_states_);
}

// Resetting the stores comes first, so that both the client states and the update request describe
// the stores as they are after the reset.
void V4LocalDatabaseManager::DatabaseReadyForUpdates(
    const std::vector<ListIdentifier>& stores_to_reset) {
  if (!enabled_ || !v4_database_) return;
  v4_database_->ResetStores(stores_to_reset);
  RefreshListClientStates();
  v4_update_protocol_manager_->ScheduleNextUpdate(v4_database_->GetStoreStateMap());
  if (update_now_requested_) {
    update_now_requested_ = false;
    v4_update_protocol_manager_->ScheduleUpdateNow();
  }
}

// Until an update is scheduled there is nothing to bring forward. The wish is remembered, and
// DatabaseReadyForUpdates acts on it once it has scheduled the first update.
void V4LocalDatabaseManager::RequestUpdateNow() {
  if (v4_update_protocol_manager_ && v4_update_protocol_manager_->IsUpdateScheduled()) {
    v4_update_protocol_manager_->ScheduleUpdateNow();
    return;
  }
  update_now_requested_ = true;
}

// Together with DatabaseUpdated this forms the update cycle: response, apply, schedule the next
// request. Without a database the responses are dropped and the cycle ends.
void V4LocalDatabaseManager::UpdateRequestCompleted(
    std::unique_ptr<ListUpdateResponses> responses) {
  if (!v4_database_) return;
  v4_database_->ApplyUpdate(std::move(*responses), db_updated_callback_);
}

void V4LocalDatabaseManager::DatabaseUpdated() {
  if (!enabled_ || !v4_database_) return;
  v4_update_protocol_manager_->ScheduleNextUpdate(v4_database_->GetStoreStateMap());
  v4_database_->RecordFileSizeHistograms();
  RefreshListClientStates();
  // Holds a strong reference, unlike the weak pointers used elsewhere here, so the manager stays
  // alive until the UI task has run.
  ui_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&SafeBrowsingDatabaseManager::NotifyDatabaseUpdateFinished,
                     scoped_refptr<SafeBrowsingDatabaseManager>(this)));
}

// `enabled_` goes first, so a client that starts a new blocklist check from within its answer gets
// true at once and adds nothing to the queue or the set.
void V4LocalDatabaseManager::Stop(bool shutdown) {
  enabled_ = false;
  std::vector<std::unique_ptr<PendingCheck>> queued;
  // Both containers are emptied into locals before any client is called. A client may call
  // CancelCheck from its callback, which would otherwise alter a container while it is being
  // walked.
  queued.swap(queued_checks_);
  std::unordered_set<PendingCheck*> pending;
  pending.swap(pending_checks_);
  for (PendingCheck* check : pending) check->is_in_pending_checks = false;
  if (!shutdown) {
    for (std::unique_ptr<PendingCheck>& check : queued) RespondToClient(std::move(check));
    const bool async = IsAsyncLookupEnabled();
    for (PendingCheck* check : pending) {
      if (async && check->kind == CheckKind::kOther) continue;
      // Answered, not freed: the work in flight still owns the check.
      Client* client = check->client;
      if (client && (check->kind == CheckKind::kBrowseUrl ||
                     check->kind == CheckKind::kSubresourceFilter)) {
        client->OnCheckBrowseUrlResult(check->urls.empty() ? GURL() : check->urls[0],
                                       check->most_severe_threat_type, check->url_metadata);
      } else if (client && check->kind == CheckKind::kDownloadUrls) {
        client->OnCheckDownloadUrlResult(check->urls, check->most_severe_threat_type);
      } else if (client && check->kind == CheckKind::kExtensionIds) {
        // Unfinished extension checks report no unsafe ids, and unfinished allowlist checks report
        // no match.
        client->OnCheckExtensionsResult({});
      } else if (client && check->kind == CheckKind::kCsdAllowlist) {
        client->OnCheckAllowlistUrlResult(false);
      }
    }
  }
  // Happens after the clients were answered, since the checks read above are owned by callbacks of
  // work still in flight.
  if (v4_database_) {
    v4_database_->InvalidateWeakPtrs();
    v4_database_.reset();
  }
  v4_update_protocol_manager_.reset();
  db_updated_callback_.Reset();
  // Callbacks already posted with a weak pointer will no longer run, so results from before the
  // stop cannot reach a manager that has been started again.
  weak_factory_.InvalidateWeakPtrs();
  SafeBrowsingDatabaseManager::Stop(shutdown);
}

}  // namespace talvex_safe_browsing
