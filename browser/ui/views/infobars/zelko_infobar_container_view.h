// The product's infobar container: the platform's, without the shadow line
// under the infobars (the product's page area has a look of its own), and
// with the product's confirm infobar for product delegates.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_INFOBARS_ZELKO_INFOBAR_CONTAINER_VIEW_H_
#define BROWSER_UI_VIEWS_INFOBARS_ZELKO_INFOBAR_CONTAINER_VIEW_H_

#include "redoze/browser/ui/views/infobars/infobar_container_view.h"

class ZelkoInfoBarContainerView : public InfoBarContainerView {
  METADATA_HEADER(ZelkoInfoBarContainerView, InfoBarContainerView)

 public:
  ZelkoInfoBarContainerView();
  ~ZelkoInfoBarContainerView() override;
};

#endif  // BROWSER_UI_VIEWS_INFOBARS_ZELKO_INFOBAR_CONTAINER_VIEW_H_
