#include "components/services/ipfs/ipfs_service_impl.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/child_process_monitor/child_process_monitor.h"
#include "components/services/ipfs/ipfs_service_utils.h"

namespace ipfs {
namespace {

// What a node command may print before it is taken for broken.
constexpr size_t kMaxCommandOutput = 1024 * 1024;

// Runs "<program> <command>" to its end (bounded by `timeout`). "shutdown"
// succeeds whatever its exit code: it only makes sure no daemon of this
// repository is left running.
bool RunNodeCommandAndWait(const base::FilePath& program, const std::string& command,
                           const base::LaunchOptions& options, base::TimeDelta timeout) {
  const std::vector<std::string> argv = {program.value(), command};
  const std::string text = program.value() + " " + command;
  std::optional<base::AppOutput> result =
      base::GetAppOutputWithTimeout(argv, options, timeout, kMaxCommandOutput);
  if (!result) {
    LOG(INFO) << "Failed to wait the process, cmd: " << text;
    return false;
  }
  if (command == "shutdown" || result->exit_code == 0) {
    return true;
  }
  LOG(INFO) << "Failed at running cmd: " << text;
  return false;
}

// A repository lock left behind means a daemon of this repository may still
// run. Only the daemon this service recorded is ended, and only while it is
// still that program running "daemon": another profile's node, or a process
// that reuses the id, is never touched.
void EndRecordedDaemon(const base::FilePath& data_root, const base::FilePath& program) {
  const base::FilePath pid_file = data_root.Append(kDaemonPidFileName);
  std::string text;
  int pid = 0;
  if (!base::ReadFileToStringWithMaxSize(pid_file, &text, 32) ||
      !base::StringToInt(base::TrimWhitespaceASCII(text, base::TRIM_ALL), &pid) || pid <= 0) {
    return;
  }
  const std::vector<std::string> args = base::GetProcessCommandLine(pid);
  // A script node runs as "<interpreter> <program> daemon ...".
  const bool is_program = !args.empty() && (args[0] == program.value() ||
                                            (args.size() > 1 && args[1] == program.value()));
  const bool is_daemon = std::find(args.begin(), args.end(), "daemon") != args.end();
  if (is_program && is_daemon) {
    base::Process(pid).Terminate(base::Seconds(10));
  }
  [[maybe_unused]] bool deleted = base::DeleteFile(pid_file);
}

}  // namespace

IpfsServiceImpl::IpfsServiceImpl(mojo::PendingReceiver<mojom::IpfsService> receiver)
    : receiver_(this) {
  if (!receiver.is_valid()) {
    return;
  }
  receiver_.Bind(std::move(receiver));
  receiver_.set_disconnect_handler(
      base::BindOnce(&IpfsServiceImpl::StopDaemon, weak_factory_.GetWeakPtr()));
}

IpfsServiceImpl::~IpfsServiceImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopDaemon();
  crash_handler_ = NotifyOnDaemonCrashCallback();
  receiver_.reset();
}

void IpfsServiceImpl::SetDisconnectHandler(base::OnceClosure handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receiver_.set_disconnect_handler(base::BindOnce(
      [](base::WeakPtr<IpfsServiceImpl> self, base::OnceClosure handler) {
        if (self) {
          self->StopDaemon();
        }
        std::move(handler).Run();
      },
      weak_factory_.GetWeakPtr(), std::move(handler)));
}

void IpfsServiceImpl::StartDaemon(mojom::IpfsNodeConfigPtr config, StartDaemonCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutting_down_) {
    std::move(callback).Run(false, -1);
    return;
  }
  base::LaunchOptions options;
  options.environment["IPFS_PATH"] = config->data_root.value();
  options.silence_stdout = true;

  const base::FilePath lock = config->data_root.Append("repo.lock");
  if (base::PathExists(lock)) {
    EndRecordedDaemon(config->data_root, config->node_program_path);
    [[maybe_unused]] bool deleted = base::DeleteFile(lock);
  }
  if (!base::PathExists(config->config_path) &&
      !RunNodeCommandAndWait(config->node_program_path, "init", options, kNodeInitTimeout)) {
    std::move(callback).Run(false, -1);
    return;
  }
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(config->config_path, &text, kMaxNodeConfigSize)) {
    VLOG(1) << "Unable to read the ipfs config:" << config->config_path.value();
    std::move(callback).Run(false, -1);
    return;
  }
  std::optional<std::string> patched = PatchNodeConfig(text, *config);
  if (!patched) {
    VLOG(1) << "Unable to update the ipfs config:" << config->config_path.value();
    std::move(callback).Run(false, -1);
    return;
  }
  // Beside the old file, then renamed over it: never left half written.
  if (!base::ImportantFileWriter::WriteFileAtomically(config->config_path, *patched,
                                                      "IpfsNodeConfig")) {
    VLOG(1) << "Unable to write the ipfs config:" << config->config_path.value();
    std::move(callback).Run(false, -1);
    return;
  }
  if (!RunNodeCommandAndWait(config->node_program_path, "shutdown", options, kNodeShutdownTimeout)) {
    std::move(callback).Run(false, -1);
    return;
  }

  // One monitor per process: the old one goes (ending its daemon) first.
  monitor_.reset();
  monitor_ = std::make_unique<child_process_monitor::ChildProcessMonitor>();

  std::vector<std::string> argv = {config->node_program_path.value(), "daemon", "--migrate=true",
                                   "--enable-gc"};
  if (NodeVersionTakesAgentSuffix(config->node_program_path.BaseName().value())) {
    argv.push_back("--agent-version-suffix=zelko");
  }
  base::Process daemon = base::LaunchProcess(argv, options);
  if (!daemon.IsValid()) {
    std::move(callback).Run(false, 0);
    return;
  }
  const base::ProcessId pid = daemon.Pid();
  [[maybe_unused]] bool recorded = base::WriteFile(
      config->data_root.Append(kDaemonPidFileName), base::NumberToString(pid));
  std::move(callback).Run(true, pid);
  monitor_->Start(std::move(daemon),
                  base::BindOnce(&IpfsServiceImpl::OnDaemonExited, weak_factory_.GetWeakPtr()));
}

void IpfsServiceImpl::StopDaemon() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutting_down_) {
    return;
  }
  shutting_down_ = true;
  monitor_.reset();
}

void IpfsServiceImpl::NotifyOnDaemonCrash(NotifyOnDaemonCrashCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  crash_handler_ = std::move(callback);
}

void IpfsServiceImpl::OnDaemonExited(base::ProcessId pid) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!receiver_.is_bound() || !crash_handler_ || shutting_down_) {
    return;
  }
  std::move(crash_handler_).Run(static_cast<int64_t>(pid));
}

}  // namespace ipfs
