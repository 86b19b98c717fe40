// SelectFileDialog: asks the user for a file or a folder (or, with
// SELECT_OPEN_MULTI_FILE, for files) and tells its listener the choice, or
// that there was none. The headless desktop has no dialog to show: the
// user's answer is one a test sets beforehand (SetAnswerForTesting,
// SetAnswersForTesting); without one every dialog ends cancelled. Answers
// come asynchronously, on the sequence that opened the dialog, and never to
// a listener that said it went. Lives on the UI thread.
#ifndef UI_SHELL_DIALOGS_SELECT_FILE_DIALOG_H_
#define UI_SHELL_DIALOGS_SELECT_FILE_DIALOG_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "ui/shell_dialogs/select_file_policy.h"

namespace ui {

class SelectFileDialog : public base::RefCounted<SelectFileDialog> {
 public:
  enum Type {
    SELECT_NONE,
    SELECT_FOLDER,
    SELECT_UPLOAD_FOLDER,
    SELECT_EXISTING_FOLDER,
    SELECT_SAVEAS_FILE,
    SELECT_OPEN_FILE,
    SELECT_OPEN_MULTI_FILE,
  };

  // File-type filters of a dialog (extensions per description).
  struct FileTypeInfo {
    FileTypeInfo();
    FileTypeInfo(const FileTypeInfo&);
    ~FileTypeInfo();
    std::vector<std::vector<base::FilePath::StringType>> extensions;
  };

  class Listener {
   public:
    virtual void FileSelected(const base::FilePath& path, int index) = 0;
    virtual void MultiFilesSelected(const std::vector<base::FilePath>& files) {}
    virtual void FileSelectionCanceled() {}

   protected:
    virtual ~Listener() = default;
  };

  // What a dialog was opened with, as tests read it back.
  struct Request {
    Type type = SELECT_NONE;
    std::u16string title;
    base::FilePath default_path;
    bool has_file_types = false;
    // The extensions of the dialog's filters, per description.
    std::vector<std::vector<base::FilePath::StringType>> extensions;
    const void* owning_window = nullptr;
  };

  // `policy` may be null (no restriction).
  static scoped_refptr<SelectFileDialog> Create(Listener* listener,
                                                std::unique_ptr<SelectFilePolicy> policy);

  SelectFileDialog(const SelectFileDialog&) = delete;
  SelectFileDialog& operator=(const SelectFileDialog&) = delete;

  // Opens the dialog. A refused one (policy) ends cancelled.
  void SelectFile(Type type, const std::u16string& title, const base::FilePath& default_path,
                  const FileTypeInfo* file_types, int file_type_index,
                  const base::FilePath::StringType& default_extension,
                  const void* owning_window);
  bool IsRunning() const { return running_; }
  // The listener is going: no answer reaches it any more.
  void ListenerDestroyed();

  // The answer of the next dialogs: a path is chosen, none cancels.
  static void SetAnswerForTesting(std::optional<base::FilePath> answer);
  // The files the user picks in the next dialogs (none: cancelled). A
  // dialog for one file gets the first.
  static void SetAnswersForTesting(std::vector<base::FilePath> answers);
  static void ClearAnswerForTesting();
  // What the last dialog was opened with; none before any.
  static std::optional<Request> GetLastRequestForTesting();

 private:
  friend class base::RefCounted<SelectFileDialog>;
  SelectFileDialog(Listener* listener, std::unique_ptr<SelectFilePolicy> policy);
  ~SelectFileDialog();

  void Answer(Type type, std::vector<base::FilePath> paths);

  Listener* listener_;
  const std::unique_ptr<SelectFilePolicy> policy_;
  bool running_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SelectFileDialog> weak_factory_{this};
};

}  // namespace ui

#endif  // UI_SHELL_DIALOGS_SELECT_FILE_DIALOG_H_
