// The About page's browser side: on the page's "refreshUpdateStatus" it
// starts a check with the embedder's version updater (none: updates are
// disabled) and passes every status the updater reports to the page's
// "update-status-changed" listeners as {status, progress, message,
// version}, `status` being the updater's status by name ("checking",
// "updated", ...) and `message` the updater's text, already escaped HTML.
// The updater lives while the page's document does.
//
// Owned by its WebUI; UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_HELP_HELP_HANDLER_H_
#define REDOZE_BROWSER_UI_WEBUI_HELP_HELP_HANDLER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "redoze/browser/ui/webui/help/version_updater.h"

class HelpHandler : public content::WebUIMessageHandler {
 public:
  static constexpr char kStatusEvent[] = "update-status-changed";

  HelpHandler();
  HelpHandler(const HelpHandler&) = delete;
  HelpHandler& operator=(const HelpHandler&) = delete;
  ~HelpHandler() override;

  // The name the page knows `status` by.
  static std::string_view StatusName(VersionUpdater::Status status);

  // content::WebUIMessageHandler:
  void RegisterMessages() override;

 protected:
  // content::WebUIMessageHandler:
  void OnJavascriptDisallowed() override;

 private:
  void HandleRefreshUpdateStatus(const base::Value::List& args);
  void SetUpdateStatus(VersionUpdater::Status status, int progress, bool rollback, bool powerwash,
                       const std::string& version, int64_t update_size,
                       const std::u16string& message);

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<VersionUpdater> version_updater_;
  base::WeakPtrFactory<HelpHandler> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_WEBUI_HELP_HELP_HANDLER_H_
