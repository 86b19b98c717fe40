/*
 * Checks the order of precedence between environment and build settings. ScopedVariable changes
 * the real process environment, so each case sits in its own block and restores the earlier value
 * on leaving it.
 */
#include "browser/ethereum_remote_client/legacy_wallet_keys.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "gtest/gtest.h"

namespace legacy_wallet {
namespace {

// Sets a variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied at once, because the pointer from getenv may not stay valid after setenv or
      // unsetenv.
      old_ = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // An earlier empty value is set again as empty; only a variable that did not exist is removed.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LegacyWalletKeysTest, TheEnvironmentReplacesTheBuildSettingsEvenWhenEmpty) {
  {
    ScopedVariable project("ZELKO_INFURA_PROJECT_ID", "0123456789abcdef0123456789abcdef");
    ScopedVariable key("ZELKO_SERVICES_KEY", "key=");
    EXPECT_EQ("0123456789abcdef0123456789abcdef", GetInfuraProjectID());
    EXPECT_EQ("key=", GetZelkoServicesKey());
    EXPECT_TRUE(HasInfuraProjectID());
  }
  {
    ScopedVariable project("ZELKO_INFURA_PROJECT_ID", "");
    EXPECT_EQ("", GetInfuraProjectID());
    EXPECT_TRUE(HasInfuraProjectID());
  }
  {
    // This build names no project identifier.
    ScopedVariable project("ZELKO_INFURA_PROJECT_ID", nullptr);
    // Compares the two answers instead of fixing one, so it holds whatever the build names.
    EXPECT_EQ(!GetInfuraProjectID().empty(), HasInfuraProjectID());
  }
}

}  // namespace
}  // namespace legacy_wallet
