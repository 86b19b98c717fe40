// The main job's "--page-graph-out=<dir>": once the page has loaded, every
// frame of the tab is asked for its page graph, and each one's GraphML is
// written to "<dir>/frame_<n>.graphml" (n counts the tab's frames from 0,
// the main frame first, whose graph is asked for with the DevTools command
// "Page.generatePageGraph"), with a line per file. A frame without a graph (the
// feature "PageGraph" is off) is said so and skipped. With
// "--page-graph-node-report=<DOM node id>" the main frame is then sent the
// DevTools command "Page.generatePageGraphNodeReport" for that node, and
// each entry of its report (or the command's error) is printed.
//
// UI thread; files are written on the thread pool.
#ifndef BROWSER_ADBLOCK_DEMO_PAGE_GRAPH_OUT_H_
#define BROWSER_ADBLOCK_DEMO_PAGE_GRAPH_OUT_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace talvex_demo {

class PageGraphOut {
 public:
  static constexpr char kSwitch[] = "page-graph-out";
  static constexpr char kNodeReportSwitch[] = "page-graph-node-report";

  PageGraphOut(base::FilePath directory, std::optional<int> node_report, std::ostream& out);
  PageGraphOut(const PageGraphOut&) = delete;
  PageGraphOut& operator=(const PageGraphOut&) = delete;
  ~PageGraphOut();

  // `done` runs once every frame answered and the files are written.
  void Write(content::WebContents* web_contents, base::OnceClosure done);

 private:
  struct FrameGraph {
    GURL url;
    std::optional<std::string> graphml;
  };
  void OnFrameGraph(size_t index, std::optional<std::string> graphml);
  // The reply of "Page.generatePageGraph": its "data", or an error.
  void OnMainFrameGraph(size_t index, base::Value::Dict reply);
  void OnWritten(std::vector<std::string> lines);
  void OnNodeReport(base::Value::Dict reply);
  void Done();

  const base::FilePath directory_;
  const std::optional<int> node_report_;
  // The main frame, for the node report; null once the tab has none.
  content::WebContents* web_contents_ = nullptr;
  std::ostream& out_;
  std::vector<FrameGraph> frames_;
  size_t pending_ = 0;
  base::OnceClosure done_;
  base::WeakPtrFactory<PageGraphOut> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_PAGE_GRAPH_OUT_H_
