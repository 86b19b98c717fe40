// Reads what the identity provider puts into an account's identity token (a
// JSON web token): who the account is ("sub" and "email") and a list
// "services" of flag names. The signature is the provider's business: the
// token came over the provider's own authenticated channel and only says
// which services the account takes part in.
#ifndef REDOZE_BROWSER_SIGNIN_ID_TOKEN_PARSER_H_
#define REDOZE_BROWSER_SIGNIN_ID_TOKEN_PARSER_H_

#include <string>
#include <string_view>

namespace signin {

struct IdTokenServiceFlags {
  bool is_under_advanced_protection = false;
  bool is_child_account = false;
};

// The flag names of the payload's "services" list.
inline constexpr char kAdvancedProtectionServiceFlag[] = "adv_prot";
inline constexpr char kChildAccountServiceFlag[] = "child";

// No flags for a token that is not three dot-separated base64url parts with
// a JSON object in the middle.
IdTokenServiceFlags ParseIdTokenServiceFlags(std::string_view id_token);

// The account a token names: its subject (the provider's account id) and
// e-mail address. Both empty for a token that is not one, or that lacks
// either text.
struct IdTokenAccount {
  std::string subject;
  std::string email;
};
IdTokenAccount ParseIdTokenAccount(std::string_view id_token);

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_ID_TOKEN_PARSER_H_
