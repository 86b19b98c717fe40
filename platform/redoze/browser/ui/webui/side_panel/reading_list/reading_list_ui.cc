#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "url/gurl.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_page_handler.h"

namespace {

// The panel's document: its strings, then the page's own script.
constexpr char kReadingListPage[] = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Reading list</title>
<script src="strings.js"></script></head>
<body data-state="loading">
<button id="current-page" type="button" hidden></button>
<p id="empty" hidden>Pages you save to read later show here</p>
<section id="unread-section"><h2>Unread</h2><ul id="unread"></ul></section>
<section id="read-section"><h2>Read</h2><ul id="read"></ul></section>
<script src="reading_list.js"></script>
</body></html>
)html";

// One row per entry (unread first, then read): its title opens it in the
// window's active tab and marks it read; its buttons mark it read or
// unread and remove it. The button at the top adds or marks the page of
// the active tab, as the browser says it may. Texts go in as text, never
// as markup: titles and addresses are the sites'.
constexpr char kReadingListScript[] = R"js((function () {
  'use strict';
  const M = 'reading_list.mojom.';
  const $ = (id) => document.getElementById(id);
  const kAdd = 0, kMarkAsRead = 1;
  const pipe = mojoBridge.newPipe(M + 'PageHandler');
  const handler = pipe.remote;
  let refreshing = Promise.resolve();

  function button(className, text, onClick) {
    const b = document.createElement('button');
    b.setAttribute('type', 'button');
    b.setAttribute('class', className);
    b.textContent = text;
    b.addEventListener('click', onClick);
    return b;
  }

  function row(entry) {
    const li = document.createElement('li');
    li.setAttribute('data-url', entry.url);
    const link = document.createElement('a');
    link.setAttribute('class', 'title');
    link.setAttribute('href', entry.url);
    link.textContent = entry.title || entry.url;
    link.addEventListener('click', (event) => {
      event.preventDefault();
      handler.openURL(entry.url, true);
    });
    li.appendChild(link);
    li.appendChild(button('mark', entry.read ? 'Mark as unread' : 'Mark as read',
                          () => handler.updateReadStatus(entry.url, !entry.read)));
    li.appendChild(button('remove', 'Remove', () => handler.removeEntry(entry.url)));
    return li;
  }

  function fill(list, entries) {
    while (list.firstChild) { list.removeChild(list.firstChild); }
    for (const entry of entries) { list.appendChild(row(entry)); }
  }

  function refresh() {
    refreshing = handler.getReadLaterEntries().then(({unread, read}) => {
      fill($('unread'), unread);
      fill($('read'), read);
      $('unread-section').hidden = unread.length === 0;
      $('read-section').hidden = read.length === 0;
      $('empty').hidden = unread.length + read.length > 0;
      document.body.setAttribute('data-state', 'ready');
    });
    return refreshing;
  }

  function showCurrentPageButton(state) {
    const current = $('current-page');
    current.hidden = state !== kAdd && state !== kMarkAsRead;
    current.textContent = state === kAdd ? 'Add current tab' : 'Mark current tab as read';
    current.setAttribute('data-action', String(state));
  }

  $('current-page').addEventListener('click', () => {
    const state = Number($('current-page').getAttribute('data-action'));
    if (state === kAdd) {
      handler.addCurrentTab();
    } else if (state === kMarkAsRead) {
      handler.markCurrentTabAsRead();
    }
  });

  const page = mojoBridge.newReceiver(M + 'Page', {
    itemsChanged() { refresh(); },
    currentPageActionButtonStateChanged(state) { showCurrentPageButton(state); },
  });
  mojoBridge.getInterface(M + 'PageHandlerFactory').createPageHandler(page, pipe.receiver);
  refresh();
})();
)js";

// Whether `web_ui` shows the panel's own page (and not a page that took
// its place in the same contents).
bool ShowsReadingListPage(content::WebUI* web_ui) {
  const GURL& url = web_ui->GetWebContents()->GetLastCommittedURL();
  const GURL& visible = url.is_empty() ? web_ui->GetWebContents()->GetVisibleURL() : url;
  return visible.SchemeIs("redoze") && visible.host() == ReadingListUI::kHost;
}

}  // namespace

ReadingListUI::ReadingListUI(content::WebUI* web_ui) : content::WebUIController(web_ui) {
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      web_ui->GetWebContents()->GetBrowserContext(), kHost);
  source->SetDefaultContent(kReadingListPage);
  source->AddResourceContent("reading_list.js", kReadingListScript);
  web_ui->interfaces().AddInterface<reading_list::mojom::PageHandlerFactory>(base::BindRepeating(
      &ReadingListUI::BindPageHandlerFactory, weak_factory_.GetWeakPtr()));
}

ReadingListUI::~ReadingListUI() = default;

void ReadingListUI::BindPageHandlerFactory(
    mojo::PendingReceiver<reading_list::mojom::PageHandlerFactory> receiver) {
  factory_receivers_.Add(this, std::move(receiver));
}

void ReadingListUI::CreatePageHandler(
    mojo::PendingRemote<reading_list::mojom::Page> page,
    mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver) {
  // The old handler goes first: it must stop watching before another starts.
  page_handler_.reset();
  // The handler serves the panel's page only.
  if (!ShowsReadingListPage(web_ui())) {
    return;
  }
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  page_handler_ = embedder ? embedder->CreateReadingListPageHandler(std::move(receiver),
                                                                    std::move(page), this, web_ui())
                           : std::make_unique<ReadingListPageHandler>(
                                 std::move(receiver), std::move(page), this, web_ui());
}
