// Tells the browser what a main frame's document shows, as the window
// draws a web view: its visible blocks of text in tree order (headings,
// lines of text, list items, buttons, check boxes and text fields), each
// with its text. Elements the style hides (display: none, the hidden
// attribute) are left out. Changes are gathered for a short while and the
// outline is read once; only an outline that differs from the last one
// sent goes out.
//
// The outline is bounded (kMaxBlocks blocks of at most kMaxTextBytes
// bytes, and at most kMaxVisitedNodes nodes looked at), so a huge page
// costs no more than a small one.
//
// One per document of a main frame, owned by its frame; lives on the
// renderer's main thread and goes before its document.
#ifndef RENDERER_FRAME_DOCUMENT_OUTLINE_NOTIFIER_H_
#define RENDERER_FRAME_DOCUMENT_OUTLINE_NOTIFIER_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "renderer/dom/document.h"

namespace content {

class DocumentOutlineNotifier : public dom::DocumentObserver {
 public:
  static constexpr size_t kMaxBlocks = 64;
  static constexpr size_t kMaxTextBytes = 200;
  static constexpr size_t kMaxVisitedNodes = 5000;
  // How long changes are gathered before the outline is read again.
  static constexpr base::TimeDelta kGatherDelay = base::Milliseconds(30);

  // `notify` gets the document's first outline and each change, as
  // Outline() writes it.
  DocumentOutlineNotifier(dom::Document* document,
                          scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                          base::RepeatingCallback<void(const std::string&)> notify);
  DocumentOutlineNotifier(const DocumentOutlineNotifier&) = delete;
  DocumentOutlineNotifier& operator=(const DocumentOutlineNotifier&) = delete;
  ~DocumentOutlineNotifier() override;

  // The outline of `document`: one line per block, "<kind> <text>\n", where
  // kind is h1 to h6, p (a line of text), li (a list item), button, check
  // or checked (a check box or radio button), or field (a text field, its
  // value or placeholder; a password's characters as dots).
  static std::string Outline(const dom::Document& document);

  // dom::DocumentObserver:
  void OnMutation(const dom::MutationRecord& record) override;

 private:
  void ScheduleCheck();
  void Check();

  // Owned by the frame, which destroys this first.
  dom::Document* const document_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const base::RepeatingCallback<void(const std::string&)> notify_;
  bool check_posted_ = false;
  bool reported_once_ = false;
  std::string reported_;
  base::WeakPtrFactory<DocumentOutlineNotifier> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_DOCUMENT_OUTLINE_NOTIFIER_H_
