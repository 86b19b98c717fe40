// What the user left in a document's form controls, kept with its history
// entry so that the document, loaded again for that entry (back, forward,
// reload), shows it again: a text control's value, a check box's or radio
// button's checkedness and a select's selected options, each as the user
// or a script changed them (a control left as its markup made it has no
// state to keep). A password field, a file input and a control whose
// autocomplete (or its form's) is "off" keep nothing.
//
// Controls are matched again by what they are (their tag, type and name)
// and their place among the document's controls of that kind, so a page
// whose form changed meanwhile gets only what still fits; a value is set
// as the control's type sanitises it.
//
// The state is bytes of our own (a JSON list) that go through the browser
// and come back: every read of them is checked, and a state that does not
// parse restores nothing. At most kMaxFormStateBytes are kept for one
// document: the controls past that keep nothing.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_FORM_STATE_H_
#define RENDERER_FRAME_FORM_STATE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dom {
class Document;
}  // namespace dom

namespace content {

inline constexpr size_t kMaxFormStateBytes = 256u << 10;

// A form-associated custom element's state (the string it gave
// setFormValue), as its world's script finds the element again: its key
// (its local name and name) and its place among the elements of that key.
struct CustomElementFormState {
  std::string key;
  int ordinal = 0;
  std::string state;
};

// The document's controls' state, with `custom` elements'; empty when
// none has any.
std::vector<uint8_t> SaveFormState(const dom::Document& document,
                                   const std::vector<CustomElementFormState>& custom = {});

// Gives the document's controls the state `state` holds for them: how many
// took one, and the custom elements' states, for their script to give them
// (formStateRestoreCallback).
struct RestoredFormState {
  int restored = 0;
  std::vector<CustomElementFormState> custom;
};
RestoredFormState RestoreFormState(dom::Document& document, std::span<const uint8_t> state);

}  // namespace content

#endif  // RENDERER_FRAME_FORM_STATE_H_
