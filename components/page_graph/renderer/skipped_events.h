// What a page can make the recorder leave out of its graph. A page causes
// these (a request another frame's recorder tracks, a listener of no
// script, a script engine out of memory), so they are counted and logged at
// verbose level, never as errors: a page must not be able to fill the
// renderer's error log.
//
// Renderer main thread.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_SKIPPED_EVENTS_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_SKIPPED_EVENTS_H_

#include <array>
#include <cstddef>

namespace page_graph {

enum class SkippedEvent {
  // An insertion whose node, parent or actor the graph does not know.
  kUnrecordedInsertion,
  // A listener removed that no script registered.
  kListenerWithoutScript,
  // An attribute's handler compiled for no element.
  kHandlerWithoutElement,
  // A request whose initiator kind the graph does not draw.
  kUnhandledRequestInitiator,
  // A load event of a request this recorder does not track (another
  // recorder of the frame tree may).
  kUntrackedRequest,
  // A further requester of a live request that is incomplete or asks for
  // another resource, or a finished request's id come back for another one.
  kRefusedRequester,
  // A second document request for a frame that has one.
  kSecondDocumentRequest,
  // A script id registered again with other data.
  kConflictingScript,
  // The builtins or Web APIs of a world that could not all be wrapped.
  kReportingNotInstalled,
};
inline constexpr size_t kSkippedEventKinds =
    static_cast<size_t>(SkippedEvent::kReportingNotInstalled) + 1;

class SkippedEventCounts {
 public:
  void Count(SkippedEvent event) { ++counts_[static_cast<size_t>(event)]; }
  size_t count(SkippedEvent event) const { return counts_[static_cast<size_t>(event)]; }
  size_t total() const {
    size_t sum = 0;
    for (size_t count : counts_) {
      sum += count;
    }
    return sum;
  }

 private:
  std::array<size_t, kSkippedEventKinds> counts_{};
};

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_SKIPPED_EVENTS_H_
