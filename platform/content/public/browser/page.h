// One document of a tab's main frame and what belongs to it: a tab's
// primary page is replaced each time its main frame commits a new document
// (a same-document navigation keeps it). Owned by the tab; a reference is
// good until the next primary page replaces it.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_H_

namespace content {

class RenderFrameHost;

class Page {
 public:
  explicit Page(RenderFrameHost& main_document) : main_document_(main_document) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // The main frame's host that shows the page's document.
  RenderFrameHost& GetMainDocument() const { return main_document_; }

 private:
  RenderFrameHost& main_document_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_H_
