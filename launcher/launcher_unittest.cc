// Starts the real launcher and framework as child processes.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/test_data_util.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kFrameworkRelativePath[] =
    "../Frameworks/Talvex Browser Framework.framework/Versions/" TALVEX_VERSION
    "/Talvex Browser Framework";

struct RunResult {
  bool exited = false;
  int exit_code = -1;
  int signal = 0;
  std::string standard_error;
  std::string standard_output;
};

// How a run ended and what it wrote to standard error. Every assertion on a
// run streams it, so that a failure in CI says why the launcher ended.
std::ostream& operator<<(std::ostream& out, const RunResult& result) {
  if (result.exited) {
    out << "exited with status " << result.exit_code;
  } else {
    out << "ended by signal " << result.signal;
  }
  return out << "; standard error:\n" << result.standard_error;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Runs `program` with `args`, standard error and output captured through
// files so that no pipe can fill up.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
              const fs::path& scratch) {
  fs::path error_file = scratch / "stderr.txt";
  fs::path output_file = scratch / "stdout.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  RunResult result;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr,
                            argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << spawned;
    return result;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "waitpid failed";
    return result;
  }
  result.exited = WIFEXITED(status);
  result.exit_code = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.standard_error = ReadFile(error_file);
  result.standard_output = ReadFile(output_file);
  return result;
}

// What the loader says about a path or symbol, asked in this process.
std::string DlopenError(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  EXPECT_EQ(nullptr, handle) << path << " loads";
  if (handle) {
    dlclose(handle);
    return std::string();
  }
  return dlerror();
}

std::string DlsymError(const std::string& path, const char* symbol) {
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  EXPECT_NE(nullptr, handle) << dlerror();
  if (!handle) {
    return std::string();
  }
  EXPECT_EQ(nullptr, dlsym(handle, symbol));
  std::string error = dlerror();
  dlclose(handle);
  return error;
}

class LauncherTest : public testing::Test {
 protected:
  void SetUp() override {
    build_root_ = fs::canonical(base::test::BuildRoot());
    bundle_ = build_root_ / "Talvex Browser.app";
    launcher_ = bundle_ / "Contents/MacOS/Talvex Browser";
    ASSERT_TRUE(fs::exists(launcher_)) << launcher_;
    char pattern[] = "/tmp/talvex_launcher_test_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    scratch_ = fs::canonical(pattern);
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  // A bundle tree under the scratch directory with a copy of the launcher;
  // returns the launcher's path.
  fs::path MakeBundle(const fs::path& root) {
    fs::path mac_os = root / "Talvex Browser.app/Contents/MacOS";
    fs::create_directories(mac_os);
    fs::copy_file(launcher_, mac_os / "Talvex Browser");
    return mac_os / "Talvex Browser";
  }

  // A helper application inside a copy of the framework's versioned
  // directory (under an outer application with `outer_bundle_id`), running
  // a copy of the launcher that loads the real framework. Returns the
  // helper's executable.
  fs::path MakeHelper(const std::string& name, bool background_only) {
    fs::path outer = scratch_ / "Outer.app";
    WriteInfoPlist(outer / "Contents/Info.plist", "org.talvex.outer-test",
                   false);
    fs::path versioned = outer / "Contents/Frameworks/Talvex Browser "
                                 "Framework.framework/Versions/" TALVEX_VERSION;
    fs::path helper = versioned / "Helpers" / (name + ".app");
    WriteInfoPlist(helper / "Contents/Info.plist", "org.talvex.helper-test",
                   background_only);
    fs::create_directories(helper / "Contents/MacOS");
    fs::path executable = helper / "Contents/MacOS" / name;
    fs::copy_file(launcher_, executable);
    // The launcher finds its framework beside its own MacOS directory.
    fs::path framework = helper / "Contents/MacOS" / kFrameworkRelativePath;
    fs::create_directories(framework.parent_path());
    fs::create_symlink(bundle_ / "Contents/Frameworks/Talvex Browser "
                                 "Framework.framework/Versions/" TALVEX_VERSION
                                 "/Talvex Browser Framework",
                       framework);
    return executable;
  }

  static void WriteInfoPlist(const fs::path& path, const std::string& id,
                             bool background_only) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
           "<dict><key>CFBundleIdentifier</key><string>"
        << id << "</string><key>LSUIElement</key>"
        << (background_only ? "<true/>" : "<false/>") << "</dict></plist>\n";
  }

  RunResult RunLauncher(const std::vector<std::string>& args) {
    return RunProgram(launcher_.string(), args, scratch_);
  }

  fs::path build_root_;
  fs::path bundle_;
  fs::path launcher_;
  fs::path scratch_;
};

TEST_F(LauncherTest, InItsBundleExitsWithTheEntryPointsStatus) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {{}, 0},
      {{"--browser-exit-code-for-testing=42"}, 42},
      {{"--browser-exit-code-for-testing=25"}, 25},
      // Normal exits with codes of their own are successes.
      {{"--browser-exit-code-for-testing=24"}, 0},
      {{"--browser-exit-code-for-testing=35"}, 0},
      {{"--browser-exit-code-for-testing=36"}, 0},
      {{"--type=renderer"}, 0},
      {{"--type=no-such-type"}, 4},
      // Headless runs stay up until told to quit; the test switch tells them
      // (once the page they were given is done: this one cannot load, as the
      // network reaches the loopback interface only, which fails the run).
      {{"--headless", "--quit-after-startup-for-testing"}, 0},
      {{"--headless", "--quit-after-startup-for-testing", "https://one.test/"}, 14},
      // The separate headless shell: about:blank when no page is named;
      // what it does not do is refused, not ignored.
      {{"--headless=old"}, 0},
      {{"--headless=old", "--screenshot", "http://127.0.0.1:9/"}, 13},
      {{"--headless=old", "http://127.0.0.1:9/a", "http://127.0.0.1:9/b"}, 13},
  };
  for (const Case& c : cases) {
    RunResult result = RunLauncher(c.args);
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    EXPECT_TRUE(result.exited) << line << result;
    EXPECT_EQ(c.exit_code, result.exit_code) << line << result;
  }
}

TEST_F(LauncherTest, HeadlessWithTwoTargetsIsAnUnsupportedParameter) {
  RunResult result =
      RunLauncher({"--headless", "https://one.test/", "https://two.test/"});
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(13, result.exit_code) << result;
  EXPECT_NE(std::string::npos,
            result.standard_error.find(
                "Multiple targets are not supported in headless mode."))
      << result;
}

TEST_F(LauncherTest, FrameworkAndHelperAreFoundFromTheBundle) {
  RunResult result = RunLauncher({"--v=1"});
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(0, result.exit_code) << result;
  std::string versioned =
      (bundle_ / "Contents/Frameworks/Talvex Browser Framework.framework/"
                 "Versions/" TALVEX_VERSION)
          .string();
  EXPECT_NE(std::string::npos,
            result.standard_error.find(
                "framework bundle " + versioned +
                ", bundle id " TALVEX_BUNDLE_ID ", child processes from " +
                versioned +
                "/Helpers/Talvex Browser Helper.app/Contents/MacOS/"
                "Talvex Browser Helper\n"))
      << result;
}

// The pages the headless shell is pointed at, and the paths it asked for.
class ShellPages {
 public:
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      paths_.push_back(request.relative_url);
    }
    if (request.relative_url == "/stalls.js") {
      return std::make_unique<net::test_server::HungResponse>();
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/add.js") {
      response->set_content_type("text/javascript");
      response->set_content(
          "const s = document.createElement('span'); s.id = 'external';"
          "s.textContent = 'loaded'; document.body.appendChild(s);");
      return response;
    }
    response->set_content_type("text/html");
    const std::string stall =
        request.relative_url == "/stalling" ? "<script src=\"/stalls.js\"></script>" : "";
    response->set_content(
        "<!DOCTYPE html><html><head><title>Shell page</title></head><body>"
        "<p id=\"static\">as served &amp; kept</p>"
        "<script>const d = document.createElement('div'); d.id = 'made';"
        "d.textContent = 'by script ' + (6 * 7); document.body.appendChild(d);</script>"
        "<script src=\"/add.js\"></script>" + stall + "</body></html>");
    return response;
  }

  std::vector<std::string> paths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

// "--headless=old" runs the separate shell on the real framework: the page
// loads from a loopback server, its scripts run, and --dump-dom writes the
// markup they left.
TEST_F(LauncherTest, OldHeadlessModeDumpsThePageItsScriptsMade) {
  ShellPages pages;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ShellPages::Serve, base::Unretained(&pages)));
  ASSERT_TRUE(server.Start());

  RunResult result =
      RunLauncher({"--headless=old", "--dump-dom", server.GetURL("/page").spec()});
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(0, result.exit_code) << result;
  EXPECT_EQ("<html><head><title>Shell page</title></head><body>"
            "<p id=\"static\">as served &amp; kept</p>"
            "<script>const d = document.createElement('div'); d.id = 'made';"
            "d.textContent = 'by script ' + (6 * 7); document.body.appendChild(d);</script>"
            "<div id=\"made\">by script 42</div>"
            "<script src=\"/add.js\"></script><span id=\"external\">loaded</span>"
            "</body></html>\n",
            result.standard_output)
      << result;
  EXPECT_EQ((std::vector<std::string>{"/page", "/add.js"}), pages.paths());

  // about:blank, also when no page is named, is the empty document.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless=old", "--dump-dom"},
        std::vector<std::string>{"--headless=old", "--dump-dom", "about:blank"}}) {
    result = RunLauncher(args);
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(0, result.exit_code) << result;
    EXPECT_EQ("<html><head></head><body></body></html>\n", result.standard_output);
  }

  // Without --dump-dom the page loads and nothing is written.
  result = RunLauncher({"--headless=old", server.GetURL("/page").spec()});
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(0, result.exit_code) << result;
  EXPECT_EQ("", result.standard_output);
}

// A page that never finishes loading is cut off by --timeout and dumped as
// it is; a page that cannot load at all fails the run.
TEST_F(LauncherTest, OldHeadlessModeStopsAtItsTimeoutAndFailsOnAFailedLoad) {
  ShellPages pages;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ShellPages::Serve, base::Unretained(&pages)));
  ASSERT_TRUE(server.Start());
  RunResult result = RunLauncher(
      {"--headless=old", "--dump-dom", "--timeout=1500", server.GetURL("/stalling").spec()});
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(0, result.exit_code) << result;
  EXPECT_NE(std::string::npos, result.standard_output.find("<div id=\"made\">by script 42</div>"))
      << result.standard_output;
  EXPECT_NE(std::string::npos, result.standard_error.find("had not loaded after 1500 ms"))
      << result;
  const std::string closed = server.GetURL("/page").spec();
  ASSERT_TRUE(server.ShutdownAndWaitUntilComplete());

  // The same port, now closed.
  result = RunLauncher({"--headless=old", "--dump-dom", closed});
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(1, result.exit_code) << result;
  EXPECT_EQ("", result.standard_output);
  EXPECT_NE(std::string::npos,
            result.standard_error.find("Failed to load " + closed))
      << result;
}

TEST_F(LauncherTest, HelperFindsTheFrameworkFromItsPositionInIt) {
  fs::path helper = MakeHelper("Talvex Browser Helper", true);
  RunResult result = RunProgram(helper.string(), {"--v=1"}, scratch_);
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(0, result.exit_code) << result;
  // Three levels above the helper's Contents, with no argument to say so;
  // bundles are named after the outer application.
  std::string versioned = helper.parent_path()
                              .parent_path()
                              .parent_path()
                              .parent_path()
                              .parent_path()
                              .string();
  EXPECT_NE(std::string::npos,
            result.standard_error.find("framework bundle " + versioned +
                                       ", bundle id org.talvex.outer-test,"))
      << result;
}

TEST_F(LauncherTest, NotificationAlertsHelperRunsNothing) {
  fs::path alerts = MakeHelper("Talvex Browser Helper (Alerts)", true);
  RunResult result = RunProgram(
      alerts.string(), {"--browser-exit-code-for-testing=42"}, scratch_);
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(0, result.exit_code) << result;

  // Started by the platform with a process type it is an ordinary process.
  result = RunProgram(alerts.string(), {"--type=no-such-type"}, scratch_);
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(4, result.exit_code) << result;
}

TEST_F(LauncherTest, AlertsNameAloneDoesNotMakeAnAlertsHelper) {
  fs::path alerts = MakeHelper("Talvex Browser (Alerts)", false);
  RunResult result = RunProgram(
      alerts.string(), {"--browser-exit-code-for-testing=42"}, scratch_);
  ASSERT_TRUE(result.exited) << result;
  EXPECT_EQ(42, result.exit_code) << result;
}

TEST_F(LauncherTest, OutOfItsBundleTheFrameworkIsNotFound) {
  fs::copy_file(launcher_, scratch_ / "Talvex Browser");
  std::string framework =
      scratch_.string() + "/" + kFrameworkRelativePath;
  RunResult result = RunProgram((scratch_ / "Talvex Browser").string(), {}, scratch_);
  EXPECT_FALSE(result.exited) << result;
  EXPECT_EQ(SIGABRT, result.signal) << result;
  // No newline after the full stop.
  EXPECT_EQ("dlopen " + framework + ": " + DlopenError(framework) + ".",
            result.standard_error);
}

TEST_F(LauncherTest, FrameworkOfAnotherVersionIsNotFound) {
  fs::path launcher = MakeBundle(scratch_);
  fs::path other_version =
      scratch_ / "Talvex Browser.app/Contents/Frameworks/"
                 "Talvex Browser Framework.framework/Versions/1.0.0.0";
  fs::create_directories(other_version);
  fs::create_symlink(bundle_ / "Contents/Frameworks/Talvex Browser "
                               "Framework.framework/Versions/" TALVEX_VERSION
                               "/Talvex Browser Framework",
                     other_version / "Talvex Browser Framework");
  RunResult result = RunProgram(launcher.string(), {}, scratch_);
  EXPECT_EQ(SIGABRT, result.signal) << result;
  std::string framework = launcher.parent_path().string() + "/" +
                          kFrameworkRelativePath;
  EXPECT_EQ("dlopen " + framework + ": " + DlopenError(framework) + ".",
            result.standard_error);
}

TEST_F(LauncherTest, FrameworkWithoutTheEntryPointFailsInDlsym) {
  fs::path launcher = MakeBundle(scratch_);
  fs::path framework = launcher.parent_path() / kFrameworkRelativePath;
  fs::create_directories(framework.parent_path());
  fs::copy_file(build_root_ / "test_data/launcher" / FRAMEWORK_WITHOUT_ENTRY_NAME,
                framework);
  RunResult result = RunProgram(launcher.string(), {}, scratch_);
  EXPECT_FALSE(result.exited) << result;
  EXPECT_EQ(SIGABRT, result.signal) << result;
  EXPECT_EQ("dlsym RedozeMain: " +
                DlsymError(framework.string(), "RedozeMain") + ".",
            result.standard_error);
}

TEST_F(LauncherTest, OverlongMessageIsCutTo4095Characters) {
  // An executable path close to the system's limit makes the framework path,
  // and so the message, longer than the reporter's buffer.
  fs::path directory = scratch_;
  const std::string component(200, 'd');
  while (directory.string().size() + component.size() + 40 < PATH_MAX - 100) {
    directory /= component;
  }
  fs::create_directories(directory);
  fs::path launcher = directory / "Talvex Browser";
  fs::copy_file(launcher_, launcher);
  ASSERT_LT(launcher.string().size(), static_cast<size_t>(PATH_MAX));

  RunResult result = RunProgram(launcher.string(), {}, scratch_);
  EXPECT_EQ(SIGABRT, result.signal) << result;
  std::string framework = directory.string() + "/" + kFrameworkRelativePath;
  std::string full_message =
      "dlopen " + framework + ": " + DlopenError(framework) + ".";
  ASSERT_GT(full_message.size(), 4095u);
  EXPECT_EQ(4095u, result.standard_error.size()) << result;
  EXPECT_EQ(full_message.substr(0, 4095), result.standard_error);
}

}  // namespace
