// A document's form submissions go to the browser from here: the form's
// script (dom.js) builds the request (the action's URL, the body in its
// encoding, the target) and hands it to the `submitForm` native this
// defines, which checks what the page gave before the frame sends it.
#ifndef RENDERER_FRAME_FORM_SUBMISSION_H_
#define RENDERER_FRAME_FORM_SUBMISSION_H_

#include <jsapi.h>

#include <cstddef>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// The largest form body a document may send (the browser holds it to the
// same bound).
inline constexpr size_t kMaxFormBodySize = 16 << 20;

// Defines natives.submitForm(url, method, contentType, body, target) for
// `frame`'s documents. Inside `context`'s realm.
bool DefineFormSubmissionNatives(RenderFrame* frame, script::ScriptContext* context,
                                 JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_FORM_SUBMISSION_H_
