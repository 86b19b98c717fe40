/*
 * Serves three small pages whose content is a string made in the browser process: an index of
 * internal hosts, a credits text and a terms text. The constructor registers a data source for its
 * host and fills it according to that host. For the index it gathers the host list, has a
 * predicate decide which entries become links, and lets the embedder replace the finished HTML.
 * The embedder is looked up anew at each step and may be absent; the platform's own list and page
 * then stand as they are.
 */
#include "redoze/browser/ui/webui/about_ui.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/strings/escape.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/webui/help/help_ui.h"
#include "redoze/browser/ui/webui/platform_page_ui.h"
#include "redoze/browser/ui/webui/signin_ui.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_ui.h"

namespace {

// The internal pages the platform lists, in its order.
constexpr const char* kPlatformHosts[] = {
    "about",          "accessibility",     "attribution-internals", "autofill-internals",
    "blob-internals", "bookmarks",         "components",            "credits",
    "device-log",     "download-internals", "downloads",            "extensions",
    "flags",          "gpu",               "help",                  "histograms",
    "history",        "indexeddb-internals", "inspect",             "media-internals",
    "net-export",     "net-internals",     "network-errors",        "new-tab-page",
    "password-manager", "policy",          "predictors",            "prefs-internals",
    "process-internals", "quota-internals", "redoze-urls",          "reset-password",
    "safe-browsing",  "serviceworker-internals", "settings",         "signin-internals",
    "site-engagement", "sync-internals",   "system",                "terms",
    "tracing",        "translate-internals", "ukm",                 "usb-internals",
    "user-actions",   "version",           "web-app-internals",     "webrtc-internals",
};

// Debug pages: listed apart, never linked (they act on the browser when
// opened).
constexpr const char* kDebugURLs[] = {
    "redoze://crash/", "redoze://hang/", "redoze://kill/", "redoze://quit/", "redoze://restart/",
};

// Covers the same hosts for which RedozeWebUIControllerFactory creates a controller. The two are
// kept in step by hand: a page added only to the factory would open, yet stay plain text in the
// list.
bool IsPlatformServed(std::string_view host) {
  return AboutUI::IsAboutHost(host) || PlatformPageUI::IsPlatformPageHost(host) ||
         host == ReadingListUI::kHost || host == HelpUI::kHost || host == SigninUI::kHost;
}

// The platform's own pages are settled first, so the embedder is asked only about the remaining
// hosts. With no embedder those count as not served.
bool IsServed(std::string_view host) {
  if (IsPlatformServed(host)) {
    return true;
  }
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  return embedder && embedder->ServesInternalPage(host);
}

}  // namespace

// static
bool AboutUI::IsAboutHost(std::string_view host) {
  // A host accepted here needs its own branch in the constructor, whose last branch gives the
  // terms text to whatever is left.
  return host == kRedozeURLsHost || host == kCreditsHost || host == kTermsHost;
}

// static
std::vector<std::string> AboutUI::GetInternalPageHosts() {
  // A fresh copy for each call, because the embedder is handed the vector itself to add to.
  std::vector<std::string> hosts(std::begin(kPlatformHosts), std::end(kPlatformHosts));
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    embedder->AddInternalPageHosts(hosts);
  }
  return hosts;
}

// static
std::string AboutUI::BuildRedozeURLsPage(
    const std::vector<std::string>& hosts,
    const base::RepeatingCallback<bool(std::string_view)>& is_served) {
  std::string page =
      "<!doctype html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Redoze URLs</title>\n"
      "</head>\n<body>\n<h2>List of Redoze URLs</h2>\n<ul>\n";
  std::vector<std::string> internals;
  for (const std::string& host : hosts) {
    // Escaped once, as a whole, because the same text goes into both the href attribute and the
    // element's body. An ampersand in an embedder's host thus cannot end up as markup.
    const std::string url = base::EscapeForHTML("redoze://" + host + "/");
    if (is_served.Run(host)) {
      page += "<li><a href=\"" + url + "\">" + url + "</a></li>\n";
    } else {
      page += "<li>" + url + "</li>\n";
    }
    // Chosen by suffix alone, whether or not the host is served: "net-internals" appears in both
    // lists, "net-export" only in the first.
    if (host.ends_with("-internals")) {
      internals.push_back(url);
    }
  }
  page += "</ul>\n<h2>List of redoze://internals pages</h2>\n<ul>\n";
  for (const std::string& url : internals) {
    page += "<li>" + url + "</li>\n";
  }
  page +=
      "</ul>\n<h2>For Debug</h2>\n<p>These pages act on the browser as soon as they open "
      "(they stop or break parts of it), so none is a link: type one into the address bar "
      "to use it.</p>\n<ul>\n";
  // These go in unescaped, which works because they are literals from the table above without HTML
  // special characters.
  for (const char* url : kDebugURLs) {
    page += std::string("<li>") + url + "</li>\n";
  }
  page += "</ul>\n</body>\n</html>\n";
  return page;
}

// Callers check IsAboutHost() first, as the factory does; the constructor itself does not reject
// an unknown host.
AboutUI::AboutUI(content::WebUI* web_ui, std::string_view host)
    : content::WebUIController(web_ui) {
  content::BrowserContext* context = web_ui->GetWebContents()->GetBrowserContext();
  content::WebUIDataSource* source =
      content::WebUIDataSource::CreateAndAdd(context, std::string(host));
  if (host == kRedozeURLsHost) {
    std::string page = BuildRedozeURLsPage(GetInternalPageHosts(), base::BindRepeating(&IsServed));
    if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
      // The return value replaces the page, so an embedder with nothing to change has to hand back
      // the text it was given.
      page = embedder->AdjustRedozeURLsPage(std::move(page));
    }
    source->SetDefaultContent(std::move(page));
  } else if (host == kCreditsHost) {
    source->SetDefaultContent(
        "<!doctype html><title>Credits</title><h1>Credits</h1>"
        "<p>The browser is built on open-source software; each component's licence ships with "
        "it.</p>");
  } else {
    source->SetDefaultContent(
        "<!doctype html><title>Terms of Service</title><h1>Terms of Service</h1>"
        "<p>Use of the browser is subject to the terms that came with it.</p>");
  }
}

AboutUI::~AboutUI() = default;
