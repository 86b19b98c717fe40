// The page-info bubble's views for one tab's page: its security subpage is
// a header with the site's name, the security content below it, and a
// container that an embedder may add rows of its own to (hover-button rows
// with an icon, a title and a tooltip).
//
// Lives on the UI thread; the views belong to the bubble's tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_VIEW_FACTORY_H_
#define REDOZE_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_VIEW_FACTORY_H_

#include <memory>
#include <string>

#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

// What the bubble's views ask of the browser for their tab.
class PageInfoUiDelegate {
 public:
  explicit PageInfoUiDelegate(content::WebContents* web_contents);
  PageInfoUiDelegate(const PageInfoUiDelegate&) = delete;
  PageInfoUiDelegate& operator=(const PageInfoUiDelegate&) = delete;
  virtual ~PageInfoUiDelegate();

  content::WebContents* web_contents() const { return web_contents_; }

 private:
  content::WebContents* const web_contents_;
};

// One row of the bubble: an icon, a title; pressing runs its callback.
class PageInfoHoverButton : public views::Button {
  METADATA_HEADER(PageInfoHoverButton, views::Button)

 public:
  PageInfoHoverButton(PressedCallback callback, const std::u16string& title,
                      const std::u16string& tooltip);
  ~PageInfoHoverButton() override;

  const std::u16string& title() const { return title_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string title_;
};

class PageInfoViewFactory {
 public:
  PageInfoViewFactory(const GURL& site_url, PageInfoUiDelegate* ui_delegate);
  PageInfoViewFactory(const PageInfoViewFactory&) = delete;
  PageInfoViewFactory& operator=(const PageInfoViewFactory&) = delete;
  ~PageInfoViewFactory();

  // The security subpage; the embedder adds its rows to its container.
  std::unique_ptr<views::View> CreateSecurityPageView();

  const GURL& site_url() const { return site_url_; }
  PageInfoUiDelegate* ui_delegate() const { return ui_delegate_; }

 private:
  const GURL site_url_;
  PageInfoUiDelegate* const ui_delegate_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_VIEW_FACTORY_H_
