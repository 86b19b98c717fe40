// The main job's "--page-graph-out=<dir>": once the page has loaded, every
// frame of the tab is asked for its page graph, and each one's GraphML is
// written to "<dir>/frame_<n>.graphml" (n counts the tab's frames from 0,
// the main frame first), with a line per file. A frame without a graph (the
// feature "PageGraph" is off) is said so and skipped.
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
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace talvex_demo {

class PageGraphOut {
 public:
  static constexpr char kSwitch[] = "page-graph-out";

  PageGraphOut(base::FilePath directory, std::ostream& out);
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
  void OnWritten(std::vector<std::string> lines);

  const base::FilePath directory_;
  std::ostream& out_;
  std::vector<FrameGraph> frames_;
  size_t pending_ = 0;
  base::OnceClosure done_;
  base::WeakPtrFactory<PageGraphOut> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_PAGE_GRAPH_OUT_H_
