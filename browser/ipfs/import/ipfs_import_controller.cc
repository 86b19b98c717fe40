#include "browser/ipfs/import/ipfs_import_controller.h"

#include <cinttypes>

#include "base/functional/bind.h"
#include "base/rand_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/ipfs/import/ipfs_import_worker.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "net/base/url_util.h"
#include "redoze/browser/notifications/notification_display_service.h"
#include "redoze/browser/notifications/notification_display_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/clipboard/clipboard.h"

namespace ipfs {
namespace {

// A random version-4 identifier.
std::string NewNotificationId() {
  uint64_t high = base::RandUint64();
  uint64_t low = base::RandUint64();
  high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
  low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
  return base::StringPrintf("%08" PRIx64 "-%04" PRIx64 "-%04" PRIx64 "-%04" PRIx64 "-%012" PRIx64,
                            high >> 32, (high >> 16) & 0xffff, high & 0xffff, low >> 48,
                            low & 0xffffffffffffULL);
}

struct NotificationText {
  std::string title;
  std::string message;
};

NotificationText TextFor(ImportState state, const GURL& link) {
  switch (state) {
    case ImportState::kSuccess:
      return {"Imported to IPFS", "Shareable link: " + link.spec()};
    case ImportState::kRequestEmpty:
      return {"IPFS import failed", "There was nothing to import."};
    case ImportState::kAddFailed:
      return {"IPFS import failed", "The local IPFS node did not take the content."};
    case ImportState::kMkdirFailed:
    case ImportState::kCopyFailed:
      return {"IPFS import not saved",
              "The content is in the node but could not be placed in its files."};
    default:
      return {};
  }
}

}  // namespace

IpfsImportController::IpfsImportController(content::WebContents* web_contents)
    : web_contents_(web_contents),
      ipfs_service_(IpfsServiceFactory::GetForContext(web_contents->GetBrowserContext())) {}

IpfsImportController::~IpfsImportController() = default;

void IpfsImportController::ImportLinkToIpfs(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ipfs_service_) {
    ipfs_service_->ImportLinkToIpfs(url, base::BindOnce(&IpfsImportController::OnImportCompleted,
                                                        weak_factory_.GetWeakPtr()));
  }
}

void IpfsImportController::ImportTextToIpfs(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ipfs_service_) {
    return;
  }
  // The host of the committed page (its virtual address when it has one).
  std::string host;
  if (content::NavigationEntry* entry = web_contents_->GetController().GetLastCommittedEntry()) {
    host = entry->GetVirtualURL().is_empty() ? entry->GetURL().host()
                                             : entry->GetVirtualURL().host();
  }
  ipfs_service_->ImportTextToIpfs(text, host,
                                  base::BindOnce(&IpfsImportController::OnImportCompleted,
                                                 weak_factory_.GetWeakPtr()));
}

void IpfsImportController::ImportFileToIpfs(const base::FilePath& path, const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ipfs_service_) {
    ipfs_service_->ImportFileToIpfs(path, key,
                                    base::BindOnce(&IpfsImportController::OnImportCompleted,
                                                   weak_factory_.GetWeakPtr()));
  }
}

void IpfsImportController::ImportDirectoryToIpfs(const base::FilePath& folder,
                                                 const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ipfs_service_) {
    ipfs_service_->ImportDirectoryToIpfs(folder, key,
                                         base::BindOnce(&IpfsImportController::OnImportCompleted,
                                                        weak_factory_.GetWeakPtr()));
  }
}

GURL IpfsImportController::ShareableLink(const ImportedData& data) const {
  if (data.hash.empty()) {
    return GURL();
  }
  // 1.1-1.2 The content address, or the key's name when it was published
  // under a key whose id is known.
  GURL address("ipfs://" + data.hash);
  if (!data.published_key.empty() && ipfs_service_ && ipfs_service_->GetIpnsKeysManager()) {
    const auto& keys = ipfs_service_->GetIpnsKeysManager()->GetKeys();
    auto it = keys.find(data.published_key);
    if (it != keys.end() && !it->second.empty()) {
      address = GURL("ipns://" + it->second);
    }
  }
  // 1.3-1.4 On the public gateway, named after the file.
  Profile* profile = Profile::FromBrowserContext(web_contents_->GetBrowserContext());
  GURL link = RewriteToPublicGateway(address, profile ? profile->GetPrefs() : nullptr);
  if (!link.is_valid()) {
    return GURL();
  }
  if (!data.filename.empty()) {
    link = net::AppendQueryParameter(link, "filename", data.filename);
  }
  ui::ScopedClipboardWriter().WriteText(base::UTF8ToUTF16(link.spec()));
  if (ipfs_service_) {
    ipfs_service_->PreWarmShareableLink(link);
  }
  return link;
}

void IpfsImportController::OnImportCompleted(const ImportedData& data, ImportState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-2.
  GURL link = ShareableLink(data);
  if (!link.is_valid()) {
    link = GURL(kIpfsInternalsURL);
  }
  // 3.-4.
  const NotificationText text = TextFor(state, link);
  if (NotificationDisplayService* notifications =
          NotificationDisplayServiceFactory::GetForBrowserContext(
              web_contents_->GetBrowserContext())) {
    notifications->Display(
        {NewNotificationId(), kIpfsImportNotifierId, text.title, text.message, link});
  }
  // 5. The node's files page at the import's folder, in a new tab.
  if (state != ImportState::kSuccess) {
    return;
  }
  GURL files = GetAPIServer(GetIpfsChannel()).Resolve("/webui/");
  GURL::Replacements replacements;
  const std::string fragment = "/files" + data.directory;
  replacements.SetRefStr(fragment);
  files = files.ReplaceComponents(replacements);
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(web_contents_) !=
        TabStripModel::kNoTab) {
      browser->AddTabAt(files, -1, /*foreground=*/true);
      return;
    }
  }
}

}  // namespace ipfs
