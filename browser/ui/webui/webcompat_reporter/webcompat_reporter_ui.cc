/*
 * Serves the broken-site report form and connects it to the dialog that opened it. The constructor
 * adds the page and its script and, when the page's contents carry a dialog host, offers the
 * handler interface. The script then asks for the dialog's arguments, decides whether the site can
 * be reported, and sends the report or the close request back through the handler, which passes it
 * to the dialog host.
 */
#include "browser/ui/webui/webcompat_reporter/webcompat_reporter_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "url/gurl.h"

WebcompatReporterHandlerImpl::WebcompatReporterHandlerImpl(
    mojo::PendingReceiver<webcompat_reporter::mojom::WebcompatReporterHandler> receiver,
    content::WebContents* web_contents)
    : receiver_(this, std::move(receiver)), web_contents_(web_contents) {}

WebcompatReporterHandlerImpl::~WebcompatReporterHandlerImpl() = default;

// The host is looked up anew on each call. Without one the reply is still sent, but empty; the
// script reads that as "{}", finds no URL and disables the submit button.
void WebcompatReporterHandlerImpl::GetDialogArgs(GetDialogArgsCallback callback) {
  auto* host = webcompat_reporter::WebcompatDialogHost::FromWebContents(web_contents_);
  std::move(callback).Run(host ? host->args_json() : std::string());
}

// Sends no reply: the form shows its thanks at once, whether or not a host was there to take the
// report.
void WebcompatReporterHandlerImpl::SubmitReport(const std::string& details,
                                                const std::string& contact,
                                                bool attach_screenshot) {
  if (auto* host = webcompat_reporter::WebcompatDialogHost::FromWebContents(web_contents_)) {
    host->Submit(details, contact, attach_screenshot);
  }
}

// Serves the form's one dismiss button, labelled as cancel before sending and as close afterwards.
void WebcompatReporterHandlerImpl::CloseDialog() {
  if (auto* host = webcompat_reporter::WebcompatDialogHost::FromWebContents(web_contents_)) {
    host->CloseDialog();
  }
}

// static
bool WebcompatReporterUI::Serves(const GURL& url) {
  // An exact match: a longer path or any query, even an empty one, is refused, while a fragment is
  // not looked at.
  return url.SchemeIs("redoze") && url.host() == kHost && url.path() == "/" && !url.has_query();
}

WebcompatReporterUI::WebcompatReporterUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      web_ui->GetWebContents()->GetBrowserContext(), kHost);
  // The form and its script, nothing else: no default document.
  talvex_webui::AddWebUITableEntries(source, kHost);
  source->AddResourceContent("", Html());
  // Html() loads "/webcompat_reporter.js", so kScriptPath has to name that same file.
  source->AddResourceContent(kScriptPath, Script());
  // Checked once, so the dialog host must be attached before this controller is made. Otherwise
  // the interface is not offered.
  if (webcompat_reporter::WebcompatDialogHost::FromWebContents(web_ui->GetWebContents())) {
    // The weak pointer turns a request that arrives after the controller is gone into a no-op.
    web_ui->interfaces().AddInterface<webcompat_reporter::mojom::WebcompatReporterHandler>(
        base::BindRepeating(&WebcompatReporterUI::BindHandler, weak_factory_.GetWeakPtr()));
  }
}

WebcompatReporterUI::~WebcompatReporterUI() = default;

void WebcompatReporterUI::BindHandler(
    mojo::PendingReceiver<webcompat_reporter::mojom::WebcompatReporterHandler> receiver) {
  // One handler at a time: the old one goes first, closing its pipe, even if the new receiver
  // turns out invalid.
  handler_.reset();
  if (receiver.is_valid()) {
    handler_ = std::make_unique<WebcompatReporterHandlerImpl>(std::move(receiver),
                                                              web_ui()->GetWebContents());
  }
}

// static
std::string WebcompatReporterUI::Html() {
  // Labels are empty because Script() fills them by element id, so ids must change in both places.
  // "/strings.js" comes first to provide loadTimeData, and the form's script comes last so that
  // the elements exist when it runs.
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Report a broken site</title>
<script src="/strings.js"></script></head>
<body data-state="starting">
<h1 id="title"></h1>
<p id="explanation"></p>
<dl id="details">
<dt>URL</dt><dd id="url"></dd>
<dt>Shields</dt><dd id="shields"></dd>
<dt>Ads and trackers</dt><dd id="adblock"></dd>
<dt>Fingerprinting</dt><dd id="fingerprinting"></dd>
</dl>
<p id="disclaimer"></p>
<label for="report-details" id="details-label"></label>
<textarea id="report-details" maxlength="4096"></textarea>
<label for="contact" id="contact-label"></label>
<input id="contact" maxlength="4096">
<label><input type="checkbox" id="screenshot"> <span id="screenshot-label"></span></label>
<button id="cancel" type="button"></button>
<button id="submit" type="button"></button>
<p id="thanks" hidden></p>
<script src="/webcompat_reporter.js"></script>
</body></html>
)html";
}

// The form reads the dialog's arguments, says what will be sent (or why
// this page cannot be reported), then hands the report to the dialog.
std::string WebcompatReporterUI::Script() {
  return R"js((function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  const text = (key) => strings[key] || '';
  $('title').textContent = text('reportModalTitle');
  $('disclaimer').textContent = text('reportDisclaimer');
  $('details-label').textContent = text('reportDetails');
  $('contact-label').textContent = text('reportContactLabel');
  $('contact').setAttribute('placeholder', text('reportContactPlaceholder'));
  $('screenshot-label').textContent = text('attachScreenshotLabel');
  $('cancel').textContent = text('cancel');
  $('submit').textContent = text('submit');
  const handler = mojoBridge.getInterface('webcompat_reporter.mojom.WebcompatReporterHandler');
  $('cancel').addEventListener('click', () => handler.closeDialog());
  handler.getDialogArgs().then((reply) => {
    let args = {};
    try { args = JSON.parse(reply.args || '{}') || {}; } catch (e) { args = {}; }
    const url = typeof args.url === 'string' ? args.url : '';
    $('url').textContent = url;
    $('shields').textContent = args.shieldsEnabled ? 'on' : 'off';
    $('adblock').textContent = String(args.adBlockSetting || '');
    $('fingerprinting').textContent = String(args.fpBlockSetting || '');
    let reportable = true;
    let explanation = text('reportExplanation');
    const match = /^https?:\/\/(?:[^@\/]*@)?(\[[^\]]*\]|[^\/:?#]*)/i.exec(url);
    const host = match ? match[1].toLowerCase() : '';
    if (args.isErrorPage) {
      reportable = false;
      explanation = text('reportErrorPageExplanation');
    } else if (!/^https?:/.test(url)) {
      reportable = false;
      explanation = text('reportNonHttpExplanation');
    } else if (host === 'localhost' || host.endsWith('.localhost') || host === '[::1]' ||
               /^127\./.test(host)) {
      reportable = false;
      explanation = text('reportLocalExplanation');
    }
    $('explanation').textContent = explanation;
    $('submit').disabled = !reportable;
    $('submit').addEventListener('click', () => {
      if (!reportable) return;
      handler.submitReport($('report-details').value, $('contact').value,
                           $('screenshot').checked);
      $('thanks').textContent = text('thankYou') + ' ' + text('confirmationNotice');
      $('thanks').hidden = false;
      $('cancel').textContent = text('close');
      document.body.setAttribute('data-state', 'sent');
    });
    document.body.setAttribute('data-state', reportable ? 'ready' : 'not-reportable');
  }, () => document.body.setAttribute('data-state', 'no-dialog'));
})();
)js";
}
