/*
 * Answers authorization requests with a grant or refusal set beforehand, refusing by default, and
 * runs a tool for a caller that holds a grant. The tool starts as an ordinary child process.
 */
#include "mac/authorization.h"

#include "base/process/process.h"

namespace mac {
namespace {

struct TestAnswers {
  bool grant = false;
  std::string last_prompt;
};

TestAnswers& Answers() {
  static TestAnswers* answers = new TestAnswers();
  return *answers;
}

}  // namespace

AuthorizationRef::AuthorizationRef(std::string right) : right_(std::move(right)) {}
AuthorizationRef::~AuthorizationRef() = default;

std::unique_ptr<AuthorizationRef> AuthorizationCreateToRunAsRoot(const std::string& right,
                                                                 const std::string& prompt) {
  // Recorded before the decision, so a refused request leaves its prompt too.
  Answers().last_prompt = prompt;
  return Answers().grant ? std::make_unique<AuthorizationRef>(right) : nullptr;
}

void SetAuthorizationAnswerForTesting(bool grant) {
  Answers().grant = grant;
}

const std::string& LastAuthorizationPromptForTesting() {
  return Answers().last_prompt;
}

// No value means the tool was not started. The call blocks until the tool exits, for up to ten
// minutes; after that the tool is terminated and the result is -1.
std::optional<int> ExecuteWithPrivileges(const AuthorizationRef* rights,
                                         const base::FilePath& tool,
                                         const std::vector<std::string>& arguments) {
  if (!rights || tool.empty()) {
    return std::nullopt;
  }
  // Each argument stays one entry with no shell in between, so "a b" arrives as a single argument.
  std::vector<std::string> argv = {tool.value()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  base::Process process = base::LaunchProcess(argv, base::LaunchOptions());
  if (!process.IsValid()) {
    return std::nullopt;
  }
  std::optional<int> status = process.WaitForExitWithTimeout(base::Minutes(10));
  if (!status) {
    process.Terminate(base::Seconds(1));
    return -1;
  }
  return status;
}

}  // namespace mac
