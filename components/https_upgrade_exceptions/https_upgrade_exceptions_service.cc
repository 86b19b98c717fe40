/*
 * Answers whether a URL may be upgraded to HTTPS, from a set of excepted hosts read from disk.
 * Each announced component version starts a file read on the thread pool; the reply parses the
 * text and swaps the set in. Until a first usable list arrives the answer is no, and an empty or
 * blank file leaves the earlier list in force.
 */
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"

#include "base/functional/bind.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "components/zelko_component_updater/dat_file_util.h"
#include "url/gurl.h"

namespace https_upgrade_exceptions {
namespace {

// The newline is absent because the text is split at it before the lines are trimmed; \r is here
// so that files with CRLF endings give the same hosts.
constexpr char kLineBlanks[] = " \t\r\v\f";

}  // namespace

HttpsUpgradeExceptionsService::HttpsUpgradeExceptionsService(LocalDataUpdaterService* service)
    : LocalDataUpdaterObserver(service) {}

HttpsUpgradeExceptionsService::~HttpsUpgradeExceptionsService() = default;

// static
std::set<std::string> HttpsUpgradeExceptionsService::ParseExceptions(const std::string& text) {
  std::set<std::string> hosts;
  for (std::string_view line : base::SplitStringPiece(text, "\n", base::KEEP_WHITESPACE,
                                                      base::SPLIT_WANT_ALL)) {
    line = base::TrimString(line, kLineBlanks, base::TRIM_ALL);
    if (!line.empty()) {
      hosts.emplace(line);
    }
  }
  return hosts;
}

void HttpsUpgradeExceptionsService::OnComponentReady(const std::string& component_id,
                                                     const base::FilePath& install_dir,
                                                     const std::string& manifest) {
  LoadHTTPSUpgradeExceptions(install_dir);
}

void HttpsUpgradeExceptionsService::LoadHTTPSUpgradeExceptions(const base::FilePath& install_dir) {
  const base::FilePath path = install_dir.AppendASCII(kLocalDataFilesVersion)
                                  .AppendASCII(kHttpsUpgradeExceptionsFile);
  // Reading may block, so it leaves this sequence. The reply comes back to it, and the weak
  // pointer drops that reply if the service has been destroyed by then.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&zelko_component_updater::GetDATFileAsString, path),
      base::BindOnce(&HttpsUpgradeExceptionsService::OnDATFileDataReady,
                     weak_factory_.GetWeakPtr()));
}

void HttpsUpgradeExceptionsService::OnDATFileDataReady(const std::string& contents) {
  if (contents.empty()) {
    return;
  }
  std::set<std::string> hosts = ParseExceptions(contents);
  if (hosts.empty()) {
    return;
  }
  // A new version replaces the list: hosts it no longer names are upgraded
  // again.
  exceptional_domains_ = std::move(hosts);
  is_ready_ = true;
}

bool HttpsUpgradeExceptionsService::CanUpgradeToHTTPS(const GURL& url) const {
  if (!is_ready_) {
    // Without a list an excepted host can't be told from any other, so nothing is upgraded.
    return false;
  }
  return exceptional_domains_.find(std::string(url.host())) == exceptional_domains_.end();
}

}  // namespace https_upgrade_exceptions
