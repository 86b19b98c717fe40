// The files a file input has selected, as its value sees them: the layer
// that picks files (the frame's file chooser) keeps one in the input's
// api_data under kKey. Its value reads "C:\fakepath\" and the first
// file's name; setting its value to "" empties it.
//
// Renderer main thread.
#ifndef RENDERER_DOM_FILE_SELECTION_H_
#define RENDERER_DOM_FILE_SELECTION_H_

#include <optional>
#include <string>

#include "base/supports_user_data.h"
#include "renderer/dom/element.h"

namespace dom {

class FileSelection : public base::SupportsUserData::Data {
 public:
  static constexpr char kKey[] = "dom::FileSelection";

  // `input`'s selection; null when nothing was ever selected for it.
  static FileSelection* Of(Element& input) {
    return static_cast<FileSelection*>(input.api_data().GetUserData(kKey));
  }

  // The first selected file's name; none when nothing is selected.
  virtual std::optional<std::string> FirstName() const = 0;
  // Selects nothing.
  virtual void Clear() = 0;
};

}  // namespace dom

#endif  // RENDERER_DOM_FILE_SELECTION_H_
