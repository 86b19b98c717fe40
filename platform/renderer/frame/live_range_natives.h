// The natives through which range.js keeps a Range's boundary points in a
// dom::LiveRange, so that they follow the tree's changes:
//   liveRange(node)               a handle of a range collapsed at (node, 0)
//   rangeContainer(handle, end)   the start's (or end's) node
//   rangeOffset(handle, end)      the start's (or end's) offset
//   setRange(handle, startNode, startOffset, endNode, endOffset)
//                                 both points, which the script has checked
//   rangeText(handle)             the text between the points
//   insertionError(parent, node, child)
//                                 why node may not go in before child, or ""
// A handle owns its range: the range is unlisted when the handle (and so the
// page's Range holding it) is collected.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_FRAME_LIVE_RANGE_NATIVES_H_
#define RENDERER_FRAME_LIVE_RANGE_NATIVES_H_

#include <jsapi.h>

namespace script {
class ScriptContext;
}  // namespace script

namespace content {

bool DefineLiveRangeNatives(script::ScriptContext* context, JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_LIVE_RANGE_NATIVES_H_
