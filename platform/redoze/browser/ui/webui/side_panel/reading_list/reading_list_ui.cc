#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_page_handler.h"

namespace {

// The panel's document: its strings, then the page's own script.
constexpr char kReadingListPage[] =
    "<!doctype html><title>Reading list</title>"
    "<script src=\"strings.js\"></script>";

}  // namespace

ReadingListUI::ReadingListUI(content::WebUI* web_ui) : content::WebUIController(web_ui) {
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      web_ui->GetWebContents()->GetBrowserContext(), kHost);
  source->SetDefaultContent(kReadingListPage);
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
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  page_handler_ = embedder ? embedder->CreateReadingListPageHandler(std::move(receiver),
                                                                    std::move(page), this, web_ui())
                           : std::make_unique<ReadingListPageHandler>(
                                 std::move(receiver), std::move(page), this, web_ui());
}
