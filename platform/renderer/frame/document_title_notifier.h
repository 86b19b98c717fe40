// Tells the browser the title of a main frame's document: what it is once
// the document starts, and each change after (a <title> the parser or a
// script adds or removes, its text changing, a write of document.title).
// Changes are gathered and the title is read once per task; only a title
// that differs from the last one sent goes out.
//
// One per document of a main frame, owned by its frame; lives on the
// renderer's main thread and goes before its document.
#ifndef RENDERER_FRAME_DOCUMENT_TITLE_NOTIFIER_H_
#define RENDERER_FRAME_DOCUMENT_TITLE_NOTIFIER_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "renderer/dom/document.h"

namespace content {

class DocumentTitleNotifier : public dom::DocumentObserver {
 public:
  // At most this many bytes of a title are sent (cut at a character's
  // start); the browser bounds what it shows further.
  static constexpr size_t kMaxSentTitleBytes = 4 * 1024;

  // `notify` gets the document's first title ("" for none) and each change.
  DocumentTitleNotifier(dom::Document* document,
                        scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                        base::RepeatingCallback<void(const std::string&)> notify);
  DocumentTitleNotifier(const DocumentTitleNotifier&) = delete;
  DocumentTitleNotifier& operator=(const DocumentTitleNotifier&) = delete;
  ~DocumentTitleNotifier() override;

  // The title as sent: `title` cut to kMaxSentTitleBytes.
  static std::string Bounded(std::string title);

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
  base::WeakPtrFactory<DocumentTitleNotifier> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_DOCUMENT_TITLE_NOTIFIER_H_
