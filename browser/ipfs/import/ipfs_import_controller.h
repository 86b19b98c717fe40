// Puts things from a tab into the profile's local IPFS node: the whole page
// (saved with its resources into a temporary folder first), a link, a
// selected text, or a file or folder the user picks in a file dialog. When an import ends, the shareable
// public-gateway link (ipns:// when it was published under a known key)
// goes to the clipboard, a system notification tells the outcome, and on
// success the node's web interface opens at the import's folder in a new
// foreground tab.
//
// A base of the tab's IPFS tab helper, so one per tab of a profile with an
// IPFS service. Lives on the UI thread; import answers hold weak pointers.
#ifndef BROWSER_IPFS_IMPORT_IPFS_IMPORT_CONTROLLER_H_
#define BROWSER_IPFS_IMPORT_IPFS_IMPORT_CONTROLLER_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "ui/shell_dialogs/select_file_dialog.h"
#include "url/gurl.h"

namespace download {
class DownloadItem;
}

namespace content {
class WebContents;
}

namespace ipfs {

class IpfsImportDownloadObserver;
class IpfsService;
struct ImportedData;
enum class ImportState;

inline constexpr char kIpfsImportNotifierId[] = "service.ipfs";
inline constexpr char kIpfsInternalsURL[] = "redoze://ipfs-internals/";

class IpfsImportController : public ui::SelectFileDialog::Listener {
 public:
  explicit IpfsImportController(content::WebContents* web_contents);
  IpfsImportController(const IpfsImportController&) = delete;
  IpfsImportController& operator=(const IpfsImportController&) = delete;
  ~IpfsImportController() override;

  // Saves the tab's page as a complete web page into a new temporary folder
  // named after it, imports that folder and removes it afterwards. A newer
  // page import replaces a save still under way.
  void ImportCurrentPageToIpfs();
  // A file (SELECT_OPEN_FILE) or folder (SELECT_EXISTING_FOLDER) dialog;
  // the choice is imported and published under `key` (none when empty).
  // The dialog opens on `default_path` when given (a file the user is asked
  // to confirm), else in the profile's last folder.
  void ShowImportDialog(ui::SelectFileDialog::Type type, const std::string& key,
                        const base::FilePath& default_path = base::FilePath());

  // ui::SelectFileDialog::Listener:
  void FileSelected(const base::FilePath& path, int index) override;
  void FileSelectionCanceled() override;

  void ImportLinkToIpfs(const GURL& url);
  // The text, named after the host of the tab's page.
  void ImportTextToIpfs(const std::string& text);
  void ImportFileToIpfs(const base::FilePath& path, const std::string& key);
  void ImportDirectoryToIpfs(const base::FilePath& folder, const std::string& key);

  // The end of an import: link, notification, and the node's files page.
  void OnImportCompleted(const ImportedData& data, ImportState state);

 private:
  GURL ShareableLink(const ImportedData& data) const;
  void OnPageTempDirCreated(const base::FilePath& folder);
  void OnDownloadFinished(const base::FilePath& folder, download::DownloadItem* item);
  void OnWebPageImportCompleted(const base::FilePath& folder, const ImportedData& data,
                                ImportState state);

  std::unique_ptr<IpfsImportDownloadObserver> download_observer_;
  scoped_refptr<ui::SelectFileDialog> file_dialog_;
  ui::SelectFileDialog::Type dialog_type_ = ui::SelectFileDialog::SELECT_NONE;
  std::string dialog_key_;
  content::WebContents* const web_contents_;
  IpfsService* const ipfs_service_;
  // Makes the temporary folders of page imports.
  const scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsImportController> weak_factory_{this};
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IMPORT_IPFS_IMPORT_CONTROLLER_H_
