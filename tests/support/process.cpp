// Forking, limiting and executing a child, and collecting its output.
#include "tests/support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace zendrel::testing {
namespace {

constexpr uid_t kNobody = 65534;

struct Pipe {
  int read = -1;
  int write = -1;
};

// pipe2 with O_CLOEXEC keeps both ends from leaking into the executed program; only the copies
// that dup2 places on descriptors 0 to 3 survive exec. On failure both ends stay -1, so the
// child's dup2 fails and reports it.
Pipe makePipe() {
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  return {fds[0], fds[1]};
}

// Resetting to -1 makes repeated calls harmless, which runChild relies on when the error pipe was
// never made under sharedOutput.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Soft and hard limits get the same value, so the child cannot raise the limit again.
bool setLimit(int resource, rlim_t bytes) {
  const rlimit limit = {bytes, bytes};
  return ::setrlimit(resource, &limit) == 0;
}

// It uses write and _exit rather than stdio and exit, so buffers copied from the parent are not
// flushed twice and no exit handlers run.
[[noreturn]] void failInChild(const char* what) {
  const std::string line =
      std::string("cannot start child: ") + what + ": " + std::strerror(errno) + "\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(127);
}

// Everything the child does between fork and exec; returns only on failure.
void becomeChild(const std::string& program, std::vector<char*>& argv, const ChildSetup& setup,
                 const Pipe& out, const Pipe& err) {
  const int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0) failInChild("stdin");
  const int stdoutFd =
      setup.outputPath.empty() ? out.write : ::open(setup.outputPath.c_str(), O_WRONLY);
  if (stdoutFd < 0 || ::dup2(stdoutFd, STDOUT_FILENO) < 0) failInChild("stdout");
  // dup2 clears close-on-exec on descriptor 3, so extraFd survives execv.
  if (setup.extraFd >= 0 && ::dup2(setup.extraFd, 3) < 0) failInChild("descriptor 3");
  if (::dup2(setup.sharedOutput ? out.write : err.write, STDERR_FILENO) < 0) failInChild("stderr");
  if (!setLimit(RLIMIT_CORE, 0)) failInChild("RLIMIT_CORE");
  if (setup.fileSizeLimit) {
    // SIGXFSZ is chosen before the limit is set; an ignored disposition survives exec, and the
    // default one kills the child at the limit.
    if (std::signal(SIGXFSZ, setup.fileSizeSignalIgnored ? SIG_IGN : SIG_DFL) == SIG_ERR) {
      failInChild("SIGXFSZ");
    }
    if (!setLimit(RLIMIT_FSIZE, *setup.fileSizeLimit)) failInChild("RLIMIT_FSIZE");
  }
  if (setup.addressSpaceLimit && !setLimit(RLIMIT_AS, *setup.addressSpaceLimit)) {
    failInChild("RLIMIT_AS");
  }
  if (setup.umask) ::umask(*setup.umask);
  // setgroups and setgid come before setuid, because once the user is nobody they can no longer
  // change groups.
  if (setup.unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      failInChild("setuid");
    }
  }
  // chdir runs after dropping privileges, so the directory must be reachable by nobody.
  if (!setup.workingDirectory.empty() && ::chdir(setup.workingDirectory.c_str()) != 0) {
    failInChild("chdir");
  }
  ::execv(program.c_str(), argv.data());
  failInChild("exec");
}

// Reads both pipes until the child has closed them, so that neither fills up,
// and signals the child or closes its output when its output asks for it.
void collect(pid_t pid, const ChildSetup& setup, int& outFd, int errFd, std::string& out,
             std::string& err) {
  // A signal of 0 means none is wanted, so it counts as already sent.
  bool signalled = setup.signal == 0;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  // With sharedOutput errFd is -1, so only one stream is counted; poll skips negative descriptors.
  int open = errFd >= 0 ? 2 : 1;
  while (open > 0) {
    // There is no timeout, and any error other than EINTR ends collection early.
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
        // The trigger is searched for in the accumulated standard output, even after a read from
        // standard error, and it fires at most once.
        if (!signalled && out.find(setup.signalOnOutput) != std::string::npos) {
          ::kill(pid, setup.signal);
          signalled = true;
        }
        if (i == 0 && !setup.closeOutputOn.empty() &&
            out.find(setup.closeOutputOn) != std::string::npos) {
          closeFd(outFd);  // as `| head` does once it has what it wants
          fds[0].fd = -1;
          --open;
        }
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const ChildSetup& setup) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers point into words, which must outlive execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  ChildResult result;
  Pipe out = makePipe();
  Pipe err = setup.sharedOutput ? Pipe{} : makePipe();
  const pid_t pid = ::fork();
  if (pid == 0) becomeChild(program, argv, setup, out, err);
  // The parent closes its write ends, or collect would never see end of file.
  closeFd(out.write);
  closeFd(err.write);
  if (pid > 0) collect(pid, setup, out.read, err.read, result.out, result.err);
  closeFd(out.read);
  closeFd(err.read);
  int status = 0;
  // If fork or waitpid fails, exitStatus stays -1 and signal stays 0.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace zendrel::testing
