// Puts the process's numeric locale in one whose decimal point is a comma
// (German) for the life of the object, and back afterwards, so tests can
// show that a reader does not lean on the C library's locale. When the
// machine has no such locale it is made with localedef into a temporary
// directory (the "locales" package provides the tool and its data).
//
// Not thread-safe: the locale is process-wide.
#ifndef BASE_TEST_SCOPED_DECIMAL_COMMA_LOCALE_H_
#define BASE_TEST_SCOPED_DECIMAL_COMMA_LOCALE_H_

#include <string>

#include "base/files/scoped_temp_dir.h"

namespace base::test {

class ScopedDecimalCommaLocale {
 public:
  ScopedDecimalCommaLocale();
  ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
  ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;
  ~ScopedDecimalCommaLocale();

  // False when no such locale could be set; the process's is unchanged.
  bool is_set() const { return is_set_; }

 private:
  std::string previous_;
  bool is_set_ = false;
  ScopedTempDir locales_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_DECIMAL_COMMA_LOCALE_H_
