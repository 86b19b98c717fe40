/*
 * Checks the environment switches through both the host they yield and the log lines they cause.
 * The fixture diverts log messages into a vector for the length of each test. Since the three
 * environments share one domain, the host can't show which one was chosen, so the counts of
 * warnings and errors are what tells a switch that was read from one that was ignored.
 */
#include "zelko_domains/service_domains.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "gtest/gtest.h"

namespace zelko_domains {
namespace {

struct LoggedLine {
  logging::LogSeverity severity;
  std::string message;
};

// The log handler is a plain function with no context argument, so it finds the running test's
// vector through this pointer. It doesn't own the vector.
std::vector<LoggedLine>* g_lines = nullptr;

bool CaptureLine(logging::LogSeverity severity, const char*, int,
                 const std::string& message) {
  if (g_lines) {
    g_lines->push_back({severity, message});
  }
  // True marks the message as handled, so logging doesn't print it as well.
  return true;
}

class ServiceDomainsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The vector is in place before the handler goes in, and TearDown removes the handler before
    // clearing the pointer, so a captured line has somewhere to go.
    g_lines = &lines_;
    previous_ = logging::GetLogMessageHandler();
    logging::SetLogMessageHandler(&CaptureLine);
  }
  void TearDown() override {
    logging::SetLogMessageHandler(previous_);
    g_lines = nullptr;
  }

  std::vector<LoggedLine> lines_;
  logging::LogMessageHandler previous_ = nullptr;
};

constexpr char kDomain[] = "talvex.com";

TEST_F(ServiceDomainsTest, EnvironmentFromSwitches) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> switches;
    std::string prefix;
    std::string expected_host;
    int warnings;
    int errors;
  };
  const std::string kApiHost = std::string("api.") + kDomain;
  // In "wrong own value", global "dev" logs one warning and own "qa" one error. "env-stats" is
  // never looked up for prefix "api", so it logs nothing.
  const std::vector<Case> cases = {
      {"no switch", {}, "api", kApiHost, 0, 0},
      {"empty prefix", {}, "", kDomain, 0, 0},
      {"global staging", {{"zelko-services-env", "staging"}}, "api", kApiHost,
       1, 0},
      {"global and own",
       {{"zelko-services-env", "staging"}, {"env-api", "dev"}}, "api",
       kApiHost, 2, 0},
      {"own switch of another service", {{"env-stats", "dev"}}, "api",
       kApiHost, 0, 0},
      {"wrong own value", {{"zelko-services-env", "dev"}, {"env-api", "qa"}},
       "api", kApiHost, 1, 1},
      {"capitals are invalid", {{"zelko-services-env", "Prod"}}, "api",
       kApiHost, 0, 1},
      {"leading space is invalid", {{"env-api", " dev"}}, "api", kApiHost, 0,
       1},
      {"empty prefix ignores per-service switches",
       {{"env-", "dev"}, {"env-api", "bogus"}}, "", kDomain, 0, 0},
      {"empty value is not reported", {{"zelko-services-env", ""}}, "api",
       kApiHost, 0, 0},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // The cases share one fixture, so lines left from the previous case would be counted again.
    lines_.clear();
    // A separate command line keeps the test runner's own switches out of the result.
    base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
    for (const auto& [name, value] : test_case.switches) {
      command_line.AppendSwitchASCII(name, value);
    }
    EXPECT_EQ(test_case.expected_host,
              GetServicesDomain(test_case.prefix, &command_line));
    int warnings = 0;
    int errors = 0;
    for (const LoggedLine& line : lines_) {
      warnings += line.severity == logging::LOGGING_WARNING;
      errors += line.severity == logging::LOGGING_ERROR;
    }
    EXPECT_EQ(test_case.warnings, warnings);
    EXPECT_EQ(test_case.errors, errors);
  }
}

TEST_F(ServiceDomainsTest, ParsesOnlyExactNames) {
  EXPECT_EQ(ServicesEnvironment::kDevelopment, ParseServicesEnvironment("dev"));
  EXPECT_EQ(ServicesEnvironment::kStaging, ParseServicesEnvironment("staging"));
  EXPECT_EQ(ServicesEnvironment::kProduction, ParseServicesEnvironment("prod"));
  // "prod " shows that nothing is trimmed, "stag" and "production" that a partial match isn't
  // enough.
  for (const char* wrong : {"", "DEV", "prod ", "production", "stag"}) {
    EXPECT_FALSE(ParseServicesEnvironment(wrong)) << wrong;
  }
}

TEST_F(ServiceDomainsTest, ReportLinesNameSwitchAndValue) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  command_line.AppendSwitchASCII("zelko-services-env", "staging");
  command_line.AppendSwitchASCII("env-api", "qa");
  EXPECT_EQ(std::string("api.") + kDomain,
            GetServicesDomain("api", &command_line));
  // Stops the test here on a wrong count, since the checks below index both lines. The global
  // switch is read first, so its line comes first.
  ASSERT_EQ(2u, lines_.size());
  EXPECT_EQ(logging::LOGGING_WARNING, lines_[0].severity);
  EXPECT_EQ(
      "Services domain(s) was overriden with the parameter: "
      "--zelko-services-env and value \"staging\"",
      lines_[0].message);
  EXPECT_EQ(logging::LOGGING_ERROR, lines_[1].severity);
  EXPECT_EQ(
      "The switch value for --env-api is \"qa\" which is not a valid value, "
      "please provide either \"dev\", \"staging\", or \"prod\" (default).",
      lines_[1].message);
}

TEST_F(ServiceDomainsTest, EveryEnvironmentHasABareDomain) {
  for (ServicesEnvironment environment :
       {ServicesEnvironment::kDevelopment, ServicesEnvironment::kStaging,
        ServicesEnvironment::kProduction}) {
    std::string_view domain = GetServicesDomainForEnvironment(environment);
    EXPECT_FALSE(domain.empty());
    // A colon, slash or space would mean that a scheme, port, path or stray blank had slipped into
    // the host.
    EXPECT_EQ(std::string_view::npos, domain.find_first_of(":/ "));
  }
}

}  // namespace
}  // namespace zelko_domains
