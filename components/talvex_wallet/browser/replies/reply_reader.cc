/*
 * Reads single JSON values into C++ values, checking the kind before touching the output, so a
 * mismatch leaves it unchanged.
 */
#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::replies {

bool ReadAs(const base::Value& value, std::string& out) {
  if (!value.is_string()) {
    return false;
  }
  out = value.GetString();
  return true;
}

bool ReadAs(const base::Value& value, bool& out) {
  if (!value.is_bool()) {
    return false;
  }
  out = value.GetBool();
  return true;
}

bool ReadAs(const base::Value& value, int& out) {
  if (!value.is_int()) {
    return false;
  }
  out = value.GetInt();
  return true;
}

bool ReadAs(const base::Value& value, double& out) {
  if (!value.is_double() && !value.is_int()) {
    return false;
  }
  // GetDouble also accepts an integer value and converts it, so 2 gives 2.0.
  out = value.GetDouble();
  return true;
}

bool ReadAs(const base::Value& value, base::Value& out) {
  // Cloned because base::Value has no copy assignment.
  out = value.Clone();
  return true;
}

}  // namespace talvex_wallet::replies
