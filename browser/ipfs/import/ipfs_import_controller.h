// Puts things from a tab into the profile's local IPFS node: a link, a
// selected text, a file or a folder. When an import ends, the shareable
// public-gateway link (ipns:// when it was published under a known key)
// goes to the clipboard, a system notification tells the outcome, and on
// success the node's web interface opens at the import's folder in a new
// foreground tab.
//
// A base of the tab's IPFS tab helper, so one per tab of a profile with an
// IPFS service. Lives on the UI thread; import answers hold weak pointers.
#ifndef BROWSER_IPFS_IMPORT_IPFS_IMPORT_CONTROLLER_H_
#define BROWSER_IPFS_IMPORT_IPFS_IMPORT_CONTROLLER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace ipfs {

class IpfsService;
struct ImportedData;
enum class ImportState;

inline constexpr char kIpfsImportNotifierId[] = "service.ipfs";
inline constexpr char kIpfsInternalsURL[] = "redoze://ipfs-internals/";

class IpfsImportController {
 public:
  explicit IpfsImportController(content::WebContents* web_contents);
  IpfsImportController(const IpfsImportController&) = delete;
  IpfsImportController& operator=(const IpfsImportController&) = delete;
  virtual ~IpfsImportController();

  void ImportLinkToIpfs(const GURL& url);
  // The text, named after the host of the tab's page.
  void ImportTextToIpfs(const std::string& text);
  void ImportFileToIpfs(const base::FilePath& path, const std::string& key);
  void ImportDirectoryToIpfs(const base::FilePath& folder, const std::string& key);

  // The end of an import: link, notification, and the node's files page.
  void OnImportCompleted(const ImportedData& data, ImportState state);

 private:
  GURL ShareableLink(const ImportedData& data) const;

  content::WebContents* const web_contents_;
  IpfsService* const ipfs_service_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsImportController> weak_factory_{this};
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IMPORT_IPFS_IMPORT_CONTROLLER_H_
