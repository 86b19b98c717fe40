/*
 * Switches LC_NUMERIC to a comma locale, trying the installed one first and then one compiled into
 * a temporary directory. The destructor restores the saved name.
 */
#include "base/test/scoped_decimal_comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace base::test {
namespace {

constexpr char kLocale[] = "de_DE.UTF-8";

bool DecimalPointIsComma() {
  const std::lconv* conventions = std::localeconv();
  return conventions && conventions->decimal_point && conventions->decimal_point[0] == ',';
}

}  // namespace

ScopedDecimalCommaLocale::ScopedDecimalCommaLocale() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the returned string.
  previous_ = current ? current : "C";
  if (std::setlocale(LC_NUMERIC, kLocale) && DecimalPointIsComma()) {
    is_set_ = true;
    return;
  }
  // Not installed: compile it for this process only. The command has no
  // outside input.
  if (!locales_.CreateUniqueTempDir()) {
    return;
  }
  const std::string dir = locales_.GetPath().value();
  const std::string command = "localedef -i de_DE -f UTF-8 '" + dir + "/" + kLocale +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    return;
  }
  // The C library looks for locales in this directory, so it must be set before the second try.
  setenv("LOCPATH", dir.c_str(), 1);
  is_set_ = std::setlocale(LC_NUMERIC, kLocale) && DecimalPointIsComma();
  if (!is_set_) {
    std::setlocale(LC_NUMERIC, previous_.c_str());
  }
}

ScopedDecimalCommaLocale::~ScopedDecimalCommaLocale() {
  // Runs before the members are destroyed, so the process has left the compiled locale by the time
  // its directory goes.
  std::setlocale(LC_NUMERIC, previous_.c_str());
  if (locales_.IsValid()) {
    unsetenv("LOCPATH");
  }
}

}  // namespace base::test
