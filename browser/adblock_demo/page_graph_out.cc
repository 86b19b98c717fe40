/*
 * Asks the frames of a tab for their page graphs, saves them and prints the outcome. Write sends
 * one request per frame, and the answers meet in OnFrameGraph, which counts pending_ down and
 * hands the texts to a thread pool task after the last one. OnWritten prints that task's lines,
 * then either goes to Done or first asks for the node report, which OnNodeReport prints. Callbacks
 * hold weak pointers, so destroying the object drops the answers still due, and `done` then does
 * not run.
 */
#include "browser/adblock_demo/page_graph_out.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/thread_pool.h"
#include "components/page_graph/browser/page_graph_devtools_client.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace talvex_demo {
namespace {

// Owns copies of what the pool task needs, so the task never reaches back into PageGraphOut.
struct GraphFile {
  base::FilePath path;
  GURL url;
  std::optional<std::string> graphml;
};

std::vector<std::string> WriteGraphFiles(base::FilePath directory, std::vector<GraphFile> files) {
  std::vector<std::string> lines;
  // An existing directory counts as success, and missing parents are created too.
  if (!base::CreateDirectory(directory)) {
    lines.push_back("page graph: cannot create " + directory.value());
    return lines;
  }
  for (const GraphFile& file : files) {
    if (!file.graphml) {
      lines.push_back("page graph: no graph for " + file.url.spec() +
                      " (the feature PageGraph is off: --enable-features=PageGraph)");
      continue;
    }
    // Replaces a file left from an earlier run. A failure costs this frame only; the loop goes on
    // with the next.
    if (!base::WriteFile(file.path, *file.graphml)) {
      lines.push_back("page graph: cannot write " + file.path.value());
      continue;
    }
    lines.push_back("page graph: " + file.path.value() + " (" +
                    base::NumberToString(file.graphml->size()) + " bytes) for " +
                    file.url.spec());
  }
  return lines;
}

}  // namespace

PageGraphOut::PageGraphOut(base::FilePath directory, std::optional<int> node_report,
                           std::ostream& out)
    : directory_(std::move(directory)), node_report_(node_report), out_(out) {}

PageGraphOut::~PageGraphOut() = default;

void PageGraphOut::Write(content::WebContents* web_contents, base::OnceClosure done) {
  // Holds the state of one run: call Write again only after `done` has run.
  done_ = std::move(done);
  web_contents_ = web_contents;
  std::vector<content::RenderFrameHost*> hosts;
  web_contents->ForEachRenderFrameHost(
      [&](content::RenderFrameHost* frame) { hosts.push_back(frame); });
  frames_.resize(hosts.size());
  // Set before the first request, so an answer that comes at once cannot bring the count to zero
  // while other frames are still unasked.
  pending_ = hosts.size();
  // Without a frame no answer would ever count pending_ down, so the run is finished from here.
  if (hosts.empty()) {
    OnWritten({"page graph: the tab has no frame"});
    return;
  }
  for (size_t i = 0; i < hosts.size(); ++i) {
    frames_[i].url = hosts[i]->GetLastCommittedURL();
    if (hosts[i] == web_contents->GetPrimaryMainFrame()) {
      // The main frame's graph comes as a DevTools client gets it.
      page_graph::SendPageGraphCommand(
          hosts[i], "Page.generatePageGraph", base::Value::Dict(),
          base::BindOnce(&PageGraphOut::OnMainFrameGraph, weak_factory_.GetWeakPtr(), i));
      continue;
    }
    page_graph::GenerateFrameGraph(
        hosts[i], base::BindOnce(&PageGraphOut::OnFrameGraph, weak_factory_.GetWeakPtr(), i));
  }
}

void PageGraphOut::OnMainFrameGraph(size_t index, base::Value::Dict reply) {
  // Null for a missing or non-string value: {"result": {"data": "abc"}} gives "abc", while a reply
  // with only "error" gives nullopt and is reported as a frame without a graph.
  const std::string* data = reply.FindStringByDottedPath("result.data");
  OnFrameGraph(index, data ? std::optional<std::string>(*data) : std::nullopt);
}

void PageGraphOut::OnFrameGraph(size_t index, std::optional<std::string> graphml) {
  // The index was bound with the request, so answers may come in any order.
  frames_[index].graphml = std::move(graphml);
  // Relies on exactly one answer per frame: with three frames the first two leave 2 and 1 and
  // return, the third goes on. An extra answer would wrap the unsigned count.
  if (--pending_ > 0) {
    return;
  }
  std::vector<GraphFile> files;
  for (size_t i = 0; i < frames_.size(); ++i) {
    // Numbers follow the slots, so a frame without a graph leaves a gap: frame_0 and frame_2 when
    // slot 1 has none.
    files.push_back({directory_.Append("frame_" + base::NumberToString(i) + ".graphml"),
                     frames_[i].url, std::move(frames_[i].graphml)});
  }
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&WriteGraphFiles, directory_, std::move(files)),
      base::BindOnce(&PageGraphOut::OnWritten, weak_factory_.GetWeakPtr()));
}

void PageGraphOut::OnWritten(std::vector<std::string> lines) {
  for (const std::string& line : lines) {
    out_ << line << "\n";
  }
  out_.flush();
  if (!node_report_ || !web_contents_) {
    Done();
    return;
  }
  base::Value::Dict params;
  params.Set("nodeId", *node_report_);
  page_graph::SendPageGraphCommand(
      web_contents_->GetPrimaryMainFrame(), "Page.generatePageGraphNodeReport", std::move(params),
      base::BindOnce(&PageGraphOut::OnNodeReport, weak_factory_.GetWeakPtr()));
}

void PageGraphOut::OnNodeReport(base::Value::Dict reply) {
  const std::string head = "page graph node report (node " + base::NumberToString(*node_report_) + ")";
  // Tested before the result, so an error reply is not taken for a missing report. A missing code
  // prints as 0.
  if (const base::Value::Dict* error = reply.FindDict("error")) {
    const std::string* message = error->FindString("message");
    out_ << head << ": error " << error->FindInt("code").value_or(0) << " \""
         << (message ? *message : std::string()) << "\"\n";
  } else if (const base::Value::List* report = reply.FindListByDottedPath("result.report")) {
    out_ << head << ": " << report->size() << (report->size() == 1 ? " entry" : " entries")
         << "\n";
    for (const base::Value& entry : *report) {
      // An entry is "<edge>\r\n\r\nby: <actor>": one line each here.
      std::string line = entry.is_string() ? entry.GetString() : std::string();
      // The four break characters between edge and actor become four spaces. A non-string entry
      // prints as an indented blank line, which keeps the lines equal to the count above.
      for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
      }
      out_ << "  " << line << "\n";
    }
  } else {
    out_ << head << ": no report in the reply\n";
  }
  out_.flush();
  Done();
}

void PageGraphOut::Done() {
  // Running the closure empties done_, so it runs once per Write. No member is touched after it.
  if (done_) {
    std::move(done_).Run();
  }
}

}  // namespace talvex_demo
