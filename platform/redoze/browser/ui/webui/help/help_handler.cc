/*
 * Relays the state of the browser's updates to the About page. A page message creates the updater
 * on first use and starts a check; each report returns through SetUpdateStatus(), which packs it
 * into a dictionary and fires it as a listener event. When the document goes away, the updater and
 * its pending reports go with it, and the next document's request creates a new one.
 */
#include "redoze/browser/ui/webui/help/help_handler.h"

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_ui.h"

HelpHandler::HelpHandler() = default;

HelpHandler::~HelpHandler() = default;

// static
std::string_view HelpHandler::StatusName(VersionUpdater::Status status) {
  // The six failure kinds share one name, so the page tells them apart only by the updater's
  // message. The return after the switch covers values outside the enum.
  switch (status) {
    case VersionUpdater::CHECKING:
      return "checking";
    case VersionUpdater::NEED_PERMISSION_TO_UPDATE:
      return "need_permission_to_update";
    case VersionUpdater::UPDATING:
      return "updating";
    case VersionUpdater::NEARLY_UPDATED:
      return "nearly_updated";
    case VersionUpdater::UPDATED:
      return "updated";
    case VersionUpdater::FAILED:
    case VersionUpdater::FAILED_OFFLINE:
    case VersionUpdater::FAILED_CONNECTION_TYPE_DISALLOWED:
    case VersionUpdater::FAILED_HTTP:
    case VersionUpdater::FAILED_DOWNLOAD:
    case VersionUpdater::UPDATE_TO_ROLLBACK_VERSION_DISALLOWED:
      return "failed";
    case VersionUpdater::DISABLED:
      return "disabled";
    case VersionUpdater::DISABLED_BY_ADMIN:
      return "disabled_by_admin";
  }
  return "failed";
}

void HelpHandler::RegisterMessages() {
  // Unretained: the WebUI owns this handler and the callbacks alike.
  web_ui()->RegisterMessageCallback(
      "refreshUpdateStatus",
      base::BindRepeating(&HelpHandler::HandleRefreshUpdateStatus, base::Unretained(this)));
}

void HelpHandler::OnJavascriptDisallowed() {
  // The document that asked is gone: so is its check's reporting.
  weak_factory_.InvalidateWeakPtrs();
  // Reset after the weak pointers are invalidated, so a status reported during the updater's
  // destruction no longer reaches this handler.
  version_updater_.reset();
}

void HelpHandler::HandleRefreshUpdateStatus(const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Has to precede any status report: firing a listener event requires JavaScript to be allowed.
  AllowJavascript();
  if (!version_updater_) {
    version_updater_ = VersionUpdater::Create(web_ui()->GetWebContents());
  }
  // The pointer stays null in this case, so the next request asks the embedder again.
  if (!version_updater_) {
    SetUpdateStatus(VersionUpdater::DISABLED, 0, false, false, std::string(), 0,
                    std::u16string());
    return;
  }
  version_updater_->CheckForUpdate(
      base::BindRepeating(&HelpHandler::SetUpdateStatus, weak_factory_.GetWeakPtr()),
      VersionUpdater::PromoteCallback());
}

void HelpHandler::SetUpdateStatus(VersionUpdater::Status status, int progress, bool rollback,
                                  bool powerwash, const std::string& version,
                                  int64_t update_size, const std::u16string& message) {
  // The rollback, powerwash and size arguments are there to match StatusCallback; the page is not
  // sent them.
  base::Value::Dict event;
  event.Set("status", std::string(StatusName(status)));
  event.Set("progress", progress);
  event.Set("message", base::UTF16ToUTF8(message));
  event.Set("version", version);
  FireWebUIListener(kStatusEvent, base::Value(std::move(event)));
}
