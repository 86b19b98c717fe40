// Installs one extension from the store after asking the user: the item's
// data comes from the store feed ("<feed URL>?id=<id>", a JSON object with
// "id", "name", "version", "author", "description" and "crx_url"), the user
// is asked in the parent window, and on "Add" the package is downloaded,
// checked (its signature, and that its key gives the id asked for) and
// installed into the profile, enabled. The completion callback runs exactly
// once, with success only for kSuccess.
//
// Reference-counted: the flow holds a reference of its own from Begin
// until it completes. UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_WEBSTORE_INSTALL_WITH_PROMPT_H_
#define REDOZE_BROWSER_EXTENSIONS_WEBSTORE_INSTALL_WITH_PROMPT_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/ref_counted.h"
#include "redoze/browser/extensions/extension_install_prompt.h"
#include "redoze/browser/profiles/profile.h"
#include "url/gurl.h"

namespace network {
class SimpleURLLoader;
}

namespace extensions {

namespace webstore_install {
// How an install ended.
enum Result {
  kSuccess = 0,
  kOtherError = 1,
  kAborted = 2,
  kInstallInProgress = 3,
  kInvalidId = 5,
  kWebstoreRequestError = 6,
  kInvalidWebstoreResponse = 7,
  kUserCancelled = 10,
  kCrxInstallError = 12,
};
inline constexpr char kUserCancelledError[] = "User cancelled install";
inline constexpr char kInstallInProgressError[] = "An install is already in progress";
inline constexpr char kProfileShuttingDownError[] = "The profile is shutting down.";
inline constexpr char kInvalidIdError[] = "Invalid id";
inline constexpr char kWebstoreRequestFailedError[] = "Could not fetch data from the store";
inline constexpr char kInvalidWebstoreResponseError[] = "Invalid store response";
inline constexpr char kDownloadFailedError[] = "Could not download the package";
}  // namespace webstore_install

// Where the item data is fetched; process-wide, the embedder or a test may
// point it elsewhere (tests at a loopback store).
inline constexpr char kDefaultWebstoreFeedURL[] = "https://webstore.rozido.com/itemdata";
void SetWebstoreFeedURL(const GURL& url);
GURL GetWebstoreFeedURL();

// Limits of what the store sends.
inline constexpr size_t kMaxWebstoreItemDataSize = 64 * 1024;
inline constexpr size_t kMaxWebstoreCrxSize = 64 * 1024 * 1024;

class WebstoreInstallWithPrompt : public base::RefCountedThreadSafe<WebstoreInstallWithPrompt>,
                                  public ProfileObserver {
 public:
  using Callback = base::OnceCallback<void(bool success, const std::string& error,
                                           webstore_install::Result result)>;

  // `parent_window` may be null: the prompt then has nowhere to show and
  // the install ends as aborted.
  WebstoreInstallWithPrompt(const std::string& webstore_item_id, Profile* profile,
                            views::Widget* parent_window, Callback callback);
  WebstoreInstallWithPrompt(const WebstoreInstallWithPrompt&) = delete;
  WebstoreInstallWithPrompt& operator=(const WebstoreInstallWithPrompt&) = delete;

  // Starts the flow; call once, after taking a reference.
  void BeginInstall();

  // Whether an install of `id` runs in this process now.
  static bool IsInstallInProgress(const std::string& id);

  const std::string& id() const { return id_; }

 protected:
  friend class base::RefCountedThreadSafe<WebstoreInstallWithPrompt>;
  virtual ~WebstoreInstallWithPrompt();

  // Whether the post-install UI shows once the extension is added.
  virtual bool ShouldShowPostInstallUI() const;
  // The prompt that asks the user, made just before asking.
  virtual std::unique_ptr<ExtensionInstallPrompt> CreateInstallPrompt();

  Profile* profile() const { return profile_; }
  views::Widget* parent_window() const;

 private:
  // ProfileObserver:
  void OnProfileWillBeDestroyed(Profile* profile) override;

  void OnItemDataFetched(std::optional<std::string> body);
  void OnPromptAnswered(ExtensionInstallPrompt::Result result);
  void OnCrxDownloaded(std::optional<std::string> body);
  void OnCrxWritten(base::FilePath path);
  void OnInstalled(base::FilePath path, bool installed, const std::string& error);
  // Whether the flow may go on; ends it as aborted when the window closed.
  bool CheckParentWindowOpen();
  void Complete(webstore_install::Result result, const std::string& error);

  const std::string id_;
  raw_ptr<Profile> profile_;
  Callback callback_;
  ExtensionInstallPrompt::WindowTracker parent_window_tracker_;
  bool started_ = false;
  bool owns_in_progress_mark_ = false;
  ExtensionInstallPrompt::Item item_;
  GURL crx_url_;
  std::unique_ptr<ExtensionInstallPrompt> prompt_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  // The flow's own reference, from BeginInstall until Complete.
  scoped_refptr<WebstoreInstallWithPrompt> self_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_WEBSTORE_INSTALL_WITH_PROMPT_H_
