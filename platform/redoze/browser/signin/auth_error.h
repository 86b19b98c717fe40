// Why a request to the identity provider failed. The state numbers are
// recorded in histograms: never renumber them.
#ifndef REDOZE_BROWSER_SIGNIN_AUTH_ERROR_H_
#define REDOZE_BROWSER_SIGNIN_AUTH_ERROR_H_

#include <string>

namespace signin {

class AuthError {
 public:
  enum State {
    NONE = 0,
    // The account's credentials were refused (revoked, expired or unknown).
    INVALID_GAIA_CREDENTIALS = 1,
    // The account has no credentials here (not signed in).
    USER_NOT_SIGNED_UP = 2,
    // The provider could not be reached.
    CONNECTION_FAILED = 3,
    SERVICE_UNAVAILABLE = 7,
    REQUEST_CANCELED = 9,
    // The provider's answer could not be read.
    UNEXPECTED_SERVICE_RESPONSE = 12,
    // The provider answered with an error of its own.
    SERVICE_ERROR = 13,
    CHALLENGE_RESPONSE_REQUIRED = 15,
    NUM_STATES = 16,
  };

  AuthError() = default;
  explicit AuthError(State state, std::string message = std::string())
      : state_(state), message_(std::move(message)) {}

  static AuthError AuthErrorNone() { return AuthError(); }

  State state() const { return state_; }
  const std::string& message() const { return message_; }

  // Worth asking again later: the provider or the network was in the way,
  // not the account.
  bool IsTransientError() const {
    return state_ == CONNECTION_FAILED || state_ == SERVICE_UNAVAILABLE ||
           state_ == REQUEST_CANCELED || state_ == CHALLENGE_RESPONSE_REQUIRED;
  }

 private:
  State state_ = NONE;
  std::string message_;
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_AUTH_ERROR_H_
