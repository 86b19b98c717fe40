/*
 * Imports a tab's page, a link, a text, a file or a folder into IPFS and reports the outcome. A
 * page import goes through several asynchronous steps: a temporary folder is made on
 * file_task_runner_, SavePage writes into it, OnDownloadFinished hands it to the service, and
 * OnWebPageImportCompleted deletes it. The other imports go straight to the service, files and
 * folders optionally after a dialog. Completed imports meet in OnImportCompleted, which makes the
 * link, shows a notification and on success opens the node's files page. Callbacks hold weak
 * pointers, so a destroyed controller is not called.
 */
#include "browser/ipfs/import/ipfs_import_controller.h"

#include <cinttypes>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "browser/ipfs/import/ipfs_import_download_observer.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/ipfs/import/ipfs_import_worker.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/download_manager.h"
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
  // Bits 12 to 15 of high become the version, 4, and the top two bits of low become binary 10, the
  // variant. The third group of the text therefore starts with 4 and the fourth with 8, 9, a or b.
  high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
  low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
  // high supplies the first three groups and low the last two. The zero padding keeps the widths
  // at 8, 4, 4, 4 and 12 digits, 36 characters with the hyphens.
  return base::StringPrintf("%08" PRIx64 "-%04" PRIx64 "-%04" PRIx64 "-%04" PRIx64 "-%012" PRIx64,
                            high >> 32, (high >> 16) & 0xffff, high & 0xffff, low >> 48,
                            static_cast<uint64_t>(low & 0xffffffffffffULL));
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
    // The default also silences the compiler about a state not listed, so a new ImportState value
    // needs its own case or its notification has an empty title and message.
    default:
      return {};
  }
}

// The committed address of the tab (its virtual address when it has one).
GURL CommittedURL(content::WebContents* web_contents) {
  content::NavigationEntry* entry = web_contents->GetController().GetLastCommittedEntry();
  // Nothing has been committed yet. The empty address gives an empty page name, which
  // CreatePageTempDir replaces with "page".
  if (!entry) {
    return GURL();
  }
  return entry->GetVirtualURL().is_empty() ? entry->GetURL() : entry->GetVirtualURL();
}

// The host, followed by the path with its slashes as underscores unless
// the path is just "/".
std::string PageName(const GURL& url) {
  std::string path = url.path();
  if (path.empty() || path == "/") {
    return url.host();
  }
  // Host "h" with path "/a/b" gives "h_a_b". The query and fragment are not part of path(), so
  // pages that differ only there share a name; the unique outer folder keeps their imports apart.
  base::ReplaceChars(path, "/", "_", &path);
  return url.host() + path;
}

// A new uniquely named folder under the system's temporary folder with a
// folder named after the page inside; empty when either cannot be made.
base::FilePath CreatePageTempDir(const std::string& page_name) {
  base::FilePath temp;
  base::FilePath unique;
  if (!base::GetTempDir(&temp) || !base::CreateTemporaryDirInDir(temp, "", &unique)) {
    return base::FilePath();
  }
  // The name comes from an address: it may name nothing outside the folder.
  std::string safe = page_name;
  for (char& c : safe) {
    if (c == '/' || c == '\\' || c == '\0') {
      c = '_';
    }
  }
  // Appending "." or ".." would name the unique folder itself or the shared temporary folder, and
  // the import would then take in whatever lies there.
  if (safe.empty() || safe == "." || safe == "..") {
    safe = "page";
  }
  const base::FilePath folder = unique.Append(safe);
  if (!base::CreateDirectory(folder)) {
    return base::FilePath();
  }
  // The inner folder is what callers get; its parent, the unique one, is found again by
  // DeleteFolderLater.
  return folder;
}

// The main file's extension for the page's kind of document.
const char* MainFileExtension(const std::string& mime_type) {
  if (mime_type == "text/plain") {
    return ".txt";
  }
  if (mime_type == "application/xhtml+xml") {
    return ".xhtml";
  }
  return ".html";
}

// Removes a page import's folder together with the uniquely named folder
// made for it (nothing else lives there), so no empty folder is left behind.
void DeleteFolderLater(const base::FilePath& page_folder) {
  // For T/u/h_a this deletes T/u with everything in it. Pass only folders that CreatePageTempDir
  // returned: with any other, the siblings would be deleted too.
  const base::FilePath folder = page_folder.DirName();
  // Needs no controller, so the deletion goes on after the tab is closed. SKIP_ON_SHUTDOWN means
  // that a deletion not yet started when the browser exits is dropped and the folder stays on
  // disk.
  base::ThreadPool::PostTask(
      FROM_HERE,
      {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
       base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
      base::BindOnce(
          [](const base::FilePath& folder) {
            [[maybe_unused]] bool deleted = base::DeletePathRecursively(folder);
          },
          folder));
}

}  // namespace

// ipfs_service_ may be null, so the methods test it before use. BLOCK_SHUTDOWN makes shutdown wait
// for file work that was already posted.
IpfsImportController::IpfsImportController(content::WebContents* web_contents)
    : web_contents_(web_contents),
      ipfs_service_(IpfsServiceFactory::GetForContext(web_contents->GetBrowserContext())),
      file_task_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
           base::TaskShutdownBehavior::BLOCK_SHUTDOWN})) {}

IpfsImportController::~IpfsImportController() {
  // The dialog is reference counted and may outlive the controller while holding a plain pointer
  // to it as listener; this call makes it forget that pointer.
  if (file_dialog_) {
    file_dialog_->ListenerDestroyed();
  }
}

void IpfsImportController::ImportCurrentPageToIpfs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!web_contents_->IsSavable()) {
    VLOG(1) << "Unable to save pages with mime type:" << web_contents_->GetContentsMimeType();
    return;
  }
  // Cancels a load under way, so that load cannot replace the page whose address is read next.
  web_contents_->Stop();
  const std::string page_name = PageName(CommittedURL(web_contents_));
  // Making folders blocks, so it runs on the file sequence, and the reply comes back to this one,
  // where web_contents_ may be used.
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&CreatePageTempDir, page_name),
      base::BindOnce(&IpfsImportController::OnPageTempDirCreated, weak_factory_.GetWeakPtr()));
}

void IpfsImportController::OnPageTempDirCreated(const base::FilePath& folder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (folder.empty()) {
    VLOG(1) << "Unable to create temporary directory for import";
    return;
  }
  const base::FilePath main_file =
      folder.Append(std::string("index") + MainFileExtension(web_contents_->GetContentsMimeType()));
  // For index.html the resources go to index_files beside it. Both lie inside the folder, so
  // importing the folder takes the page with its resources.
  const base::FilePath resources =
      main_file.DirName().Append(main_file.BaseName().RemoveExtension().value() + "_files");
  // A newer page import replaces the save under way.
  download_observer_ = std::make_unique<IpfsImportDownloadObserver>(
      web_contents_->GetBrowserContext()->GetDownloadManager(), main_file,
      base::BindOnce(&IpfsImportController::OnDownloadFinished, weak_factory_.GetWeakPtr(),
                     folder));
  // The observer already exists at this point, so it can see the download that the save creates.
  // When SavePage answers false no save has begun and no callback will come, so the observer and
  // the folder are dropped here.
  if (!web_contents_->SavePage(main_file, resources,
                               content::WebContents::SAVE_PAGE_TYPE_AS_COMPLETE_HTML)) {
    download_observer_.reset();
    DeleteFolderLater(folder);
  }
}

void IpfsImportController::OnDownloadFinished(const base::FilePath& folder,
                                              download::DownloadItem* item) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (item->GetState()) {
    case download::DownloadItem::COMPLETE:
      if (ipfs_service_) {
        // The folder has to stay on disk while the service reads it, so its deletion waits for
        // OnWebPageImportCompleted. The empty second argument is the key: a page is not published
        // under one.
        ipfs_service_->ImportDirectoryToIpfs(
            folder, std::string(),
            base::BindOnce(&IpfsImportController::OnWebPageImportCompleted,
                           weak_factory_.GetWeakPtr(), folder));
      } else {
        DeleteFolderLater(folder);
      }
      break;
    case download::DownloadItem::CANCELLED:
      DeleteFolderLater(folder);
      break;
    default:
      break;
  }
  // Released last, after item and folder have been used, since both arrive through this observer's
  // callback.
  download_observer_.reset();
}

void IpfsImportController::OnWebPageImportCompleted(const base::FilePath& folder,
                                                    const ImportedData& data, ImportState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The folder goes on failure as well as on success; what follows needs just the data and the
  // state.
  DeleteFolderLater(folder);
  OnImportCompleted(data, state);
}

void IpfsImportController::ShowImportDialog(ui::SelectFileDialog::Type type,
                                            const std::string& key,
                                            const base::FilePath& default_path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An earlier dialog that is still open loses its listener, so it cannot report a path that would
  // be imported with the type and key stored below for the new one.
  if (file_dialog_) {
    file_dialog_->ListenerDestroyed();
  }
  file_dialog_ = ui::SelectFileDialog::Create(this, nullptr);
  if (!file_dialog_) {
    VLOG(1) << "Import already in progress";
    return;
  }
  // The answer comes later and brings just a path, so the type and key wait in members until
  // FileSelected reads them.
  dialog_type_ = type;
  dialog_key_ = key;
  Profile* profile = Profile::FromBrowserContext(web_contents_->GetBrowserContext());
  base::FilePath start = default_path;
  if (start.empty() && profile) {
    start = profile->last_selected_directory();
  }
  file_dialog_->SelectFile(type, std::u16string(), start,
                           nullptr, 0, base::FilePath::StringType(), web_contents_);
}

void IpfsImportController::FileSelected(const base::FilePath& path, int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The type the dialog was opened with decides how the path is imported; a type other than these
  // two imports nothing.
  if (dialog_type_ == ui::SelectFileDialog::SELECT_EXISTING_FOLDER) {
    ImportDirectoryToIpfs(path, dialog_key_);
  } else if (dialog_type_ == ui::SelectFileDialog::SELECT_OPEN_FILE) {
    ImportFileToIpfs(path, dialog_key_);
  }
  // The state is cleared after the import calls, which take dialog_key_ by reference; clearing it
  // first would pass them an empty key.
  dialog_type_ = ui::SelectFileDialog::SELECT_NONE;
  file_dialog_.reset();
  dialog_key_.clear();
}

void IpfsImportController::FileSelectionCanceled() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // dialog_type_ may keep its old value, because ShowImportDialog sets it again before the next
  // dialog opens.
  file_dialog_.reset();
  dialog_key_.clear();
}

void IpfsImportController::ImportLinkToIpfs(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a service nothing happens: OnImportCompleted is not reached and no notification
  // appears. The text, file and folder imports behave alike.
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
  // With no committed entry the host stays empty and the text is imported all the same.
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

// Despite being const, this has effects outside the object: a valid link replaces the clipboard's
// text and is passed to the service for pre-warming. Call it once per import.
GURL IpfsImportController::ShareableLink(const ImportedData& data) const {
  // Without a hash there is no content to point at; OnImportCompleted then uses the internals page
  // as the link.
  if (data.hash.empty()) {
    return GURL();
  }
  // 1.1-1.2 The content address, or the key's name when it was published
  // under a key whose id is known.
  GURL address("ipfs://" + data.hash);
  // If published_key is "k" and the keys map holds "k" with id "id1", the address becomes the ipns
  // one of id1. An unknown key, or one whose id is still empty, keeps the content address.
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
  // Leaving here keeps the clipboard as it was when no gateway link can be made.
  if (!link.is_valid()) {
    return GURL();
  }
  if (!data.filename.empty()) {
    // The value is escaped, so a file name such as "a b&c" remains one parameter.
    link = net::AppendQueryParameter(link, "filename", data.filename);
  }
  // The writer is a temporary whose destructor, at the end of this statement, puts the text on the
  // clipboard.
  ui::ScopedClipboardWriter().WriteText(base::UTF8ToUTF16(link.spec()));
  if (ipfs_service_) {
    ipfs_service_->PreWarmShareableLink(link);
  }
  return link;
}

void IpfsImportController::OnImportCompleted(const ImportedData& data, ImportState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Done whatever the state is, because content that reached the node but could not be placed in
  // its files may still have a hash to share.
  GURL link = ShareableLink(data);
  if (!link.is_valid()) {
    link = GURL(kIpfsInternalsURL);
  }
  const NotificationText text = TextFor(state, link);
  if (NotificationDisplayService* notifications =
          NotificationDisplayServiceFactory::GetForBrowserContext(
              web_contents_->GetBrowserContext())) {
    // A fresh identifier for each import keeps a new notification from replacing an earlier one.
    notifications->Display(
        {NewNotificationId(), kIpfsImportNotifierId, text.title, text.message, link});
  }
  // 5. The node's files page at the import's folder, in a new tab.
  if (state != ImportState::kSuccess) {
    return;
  }
  GURL files = GetAPIServer(GetIpfsChannel()).Resolve("/webui/");
  GURL::Replacements replacements;
  // data.directory follows "/files" directly, so it needs its own leading slash: "/a/b" gives
  // "/files/a/b". The string is a named variable because Replacements keeps a pointer to it rather
  // than a copy, and it must live until ReplaceComponents has run.
  const std::string fragment = "/files" + data.directory;
  replacements.SetRefStr(fragment);
  files = files.ReplaceComponents(replacements);
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    // Looks for the window that holds the imported tab now, as it may have moved during the
    // import. If no window has it, no files page is opened.
    if (browser->tab_strip_model()->GetIndexOfWebContents(web_contents_) !=
        TabStripModel::kNoTab) {
      browser->AddTabAt(files, -1, /*foreground=*/true);
      return;
    }
  }
}

}  // namespace ipfs
