/*
 * Serves a fixed HTML document, fills the data source with the texts it shows, and attaches the
 * handler that feeds it update states. The document's script sets the title, name and version,
 * registers its status listener and only then sends the refresh request, because the handler may
 * answer at once and an event without a listener would be lost. The version is compiled in, and
 * the build stops if it is not defined.
 */
#include "redoze/browser/ui/webui/help/help_ui.h"

#include <memory>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/ui/webui/help/help_handler.h"
#include "redoze/browser/ui/webui/help/help_strings.h"
#include "ui/base/l10n/l10n_util.h"

#ifndef TALVEX_VERSION
#error "TALVEX_VERSION is set by the build"
#endif

namespace {

// The page: the name and version, then one line for the update state in
// the words of its status, and the updater's own message (HTML it
// escaped) beneath a failure.
constexpr char kHelpPage[] = R"(<!doctype html>
<meta charset="utf-8">
<script src="strings.js"></script>
<h1 id="product"></h1>
<p id="version"></p>
<p id="status"></p>
<div id="message"></div>
<script>
'use strict';
document.title = loadTimeData.getString('aboutTitle');
document.getElementById('product').textContent = loadTimeData.getString('aboutProductName');
document.getElementById('version').textContent = loadTimeData.getString('aboutVersion');
const statusTexts = {
  checking: 'aboutUpgradeCheckStarted',
  updating: 'aboutUpgradeUpdating',
  nearly_updated: 'aboutUpgradeRelaunch',
  updated: 'aboutUpgradeUpToDate',
  disabled: 'aboutUpgradeDisabled',
  disabled_by_admin: 'aboutUpgradeDisabledByAdmin',
  failed: 'aboutUpgradeError',
};
cr.addWebUIListener('update-status-changed', update => {
  const key = statusTexts[update.status] || 'aboutUpgradeError';
  document.getElementById('status').textContent = loadTimeData.getString(key);
  document.getElementById('status').dataset.status = update.status;
  document.getElementById('message').innerHTML = update.message;
});
redoze.send('refreshUpdateStatus', []);
</script>
)";

}  // namespace

HelpUI::HelpUI(content::WebUI* web_ui) : content::WebUIController(web_ui) {
  content::BrowserContext* context = web_ui->GetWebContents()->GetBrowserContext();
  // The keys added below are those the script in kHelpPage reads through loadTimeData; a key
  // renamed on one side must be renamed on the other.
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(context, kHost);
  source->AddLocalizedString("aboutTitle", IDS_ABOUT_TITLE);
  source->AddLocalizedString("aboutProductName", IDS_ABOUT_PRODUCT_NAME);
  // The number is put into the sentence here, so the page receives finished text: "Version $1"
  // with 1.2.3 becomes "Version 1.2.3".
  source->AddString("aboutVersion", l10n_util::GetStringFUTF16(IDS_ABOUT_VERSION,
                                                               base::UTF8ToUTF16(TALVEX_VERSION)));
  // From here on the keys are the values of the script's statusTexts map, whose own keys are the
  // names from HelpHandler::StatusName(). A new status text needs a change in all three places.
  source->AddLocalizedString("aboutUpgradeCheckStarted", IDS_UPGRADE_CHECK_STARTED);
  source->AddLocalizedString("aboutUpgradeUpdating", IDS_UPGRADE_UPDATING);
  source->AddLocalizedString("aboutUpgradeRelaunch", IDS_UPGRADE_SUCCESSFUL_RELAUNCH);
  source->AddLocalizedString("aboutUpgradeUpToDate", IDS_UPGRADE_UP_TO_DATE);
  source->AddLocalizedString("aboutUpgradeDisabled", IDS_UPGRADE_DISABLED);
  source->AddLocalizedString("aboutUpgradeDisabledByAdmin", IDS_UPGRADE_DISABLED_BY_ADMIN);
  // Also the text shown for a status name that the map does not contain.
  source->AddLocalizedString("aboutUpgradeError", IDS_UPGRADE_ERROR);
  source->SetDefaultContent(kHelpPage);
  // Attached during construction, so that a receiver for "refreshUpdateStatus" is in place when
  // the script sends it.
  web_ui->AddMessageHandler(std::make_unique<HelpHandler>());
}

HelpUI::~HelpUI() = default;
