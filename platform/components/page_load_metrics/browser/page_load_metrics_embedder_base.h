// What the embedder decides about page-load metrics: which observers each
// new page load gets. The platform's own observers are registered by
// RegisterObservers here; an embedder that adds its own overrides it and
// runs this one first.
#ifndef COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_METRICS_EMBEDDER_BASE_H_
#define COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_METRICS_EMBEDDER_BASE_H_

namespace content {
class NavigationHandle;
class WebContents;
}  // namespace content

namespace page_load_metrics {

class PageLoadTracker;

class PageLoadMetricsEmbedderBase {
 public:
  explicit PageLoadMetricsEmbedderBase(content::WebContents* web_contents);
  PageLoadMetricsEmbedderBase(const PageLoadMetricsEmbedderBase&) = delete;
  PageLoadMetricsEmbedderBase& operator=(const PageLoadMetricsEmbedderBase&) = delete;
  virtual ~PageLoadMetricsEmbedderBase();

  // Registers the observers of the page load `tracker` starts for
  // `navigation_handle`. The platform itself registers none in this browser.
  virtual void RegisterObservers(PageLoadTracker* tracker,
                                 content::NavigationHandle* navigation_handle);

  content::WebContents* web_contents() const { return web_contents_; }

 private:
  content::WebContents* const web_contents_;
};

}  // namespace page_load_metrics

#endif  // COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_METRICS_EMBEDDER_BASE_H_
