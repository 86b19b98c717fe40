// The ways a form control can fail its constraints (HTML's validity
// states), as ValidityState reads them.
#ifndef RENDERER_DOM_VALIDITY_FLAGS_H_
#define RENDERER_DOM_VALIDITY_FLAGS_H_

namespace dom {

struct ValidityFlags {
  bool value_missing = false;
  bool type_mismatch = false;
  bool pattern_mismatch = false;
  bool too_long = false;
  bool too_short = false;
  bool range_underflow = false;
  bool range_overflow = false;
  bool step_mismatch = false;
  bool bad_input = false;
  bool custom_error = false;
  bool Valid() const {
    return !value_missing && !type_mismatch && !pattern_mismatch && !too_long && !too_short &&
           !range_underflow && !range_overflow && !step_mismatch && !bad_input && !custom_error;
  }
};

}  // namespace dom

#endif  // RENDERER_DOM_VALIDITY_FLAGS_H_
