// The editing commands of a window's document (js/editing.js, behind
// editing.idl's glue), registered to run when a page first uses one. The
// natives it gets:
//   cssColor(text)        the colour a CSS colour value names, serialised
//                         ("rgb(255, 0, 0)"), or null when it names none
//   hasUserActivation()   whether the frame's document has the user's
//                         activation (false without a frame)
//   writeClipboard(text, html)  the text and its markup ("" for none) to
//                         the browser for the clipboard (which checks the
//                         activation again); false when not sent (no
//                         frame, no activation, too long)
//   readClipboard()       [text, html] of the clipboard as the browser gave
//                         them, or null (no frame, no activation, refused)
//   setInputEventExtras(event, transfer, ranges)  an InputEvent the script
//                         made gets its dataTransfer (or null) and target
//                         ranges (an array of StaticRanges)
// The script implements "Editing.userPaste" (text, html), which the frame
// calls when the user pastes.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_FRAME_EDITING_BINDING_H_
#define RENDERER_FRAME_EDITING_BINDING_H_

namespace script {
class ScriptContext;
}  // namespace script

namespace content {

class RenderFrame;

// `frame` may be null (a world of no frame): no command then reaches the
// clipboard. False when the engine ran out of memory.
bool AddEditing(script::ScriptContext* context, RenderFrame* frame);

}  // namespace content

#endif  // RENDERER_FRAME_EDITING_BINDING_H_
