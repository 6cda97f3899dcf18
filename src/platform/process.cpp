// The system process runner: fork and exec, no shell, waiting for the child.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system.h"
#include "platform/terminal_mode.h"

namespace mirvel {
namespace {

// The child's exit code when exec fails; the parent reports -1 instead.
constexpr int kExecFailed = 127;

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

class SystemProcess : public Process {
  public:
    int run(const std::string& program, const std::vector<std::string>& args) override {
        if (program.empty()) return -1;
        std::vector<std::string> words;
        words.reserve(args.size() + 1);
        words.push_back(program);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        terminal_mode::CookedModeForChild cooked;
        // The child reports a failed exec through this pipe; a successful exec
        // closes it unwritten (close-on-exec), which tells the two cases apart.
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) return -1;
        pid_t child = fork();
        if (child < 0) {
            close(report[0]);
            close(report[1]);
            return -1;
        }
        if (child == 0) {
            close(report[0]);
            execvp(argv[0], argv.data());
            int error = errno;
            ssize_t ignored = ::write(report[1], &error, sizeof error);
            (void)ignored;
            _exit(kExecFailed);  // no atexit hooks: our buffers belong to the parent
        }
        close(report[1]);
        int error = 0;
        ssize_t got;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        close(report[0]);
        int code = wait_for(child);
        return got > 0 ? -1 : code;
    }
};

}  // namespace

std::unique_ptr<Process> make_system_process() {
    return std::make_unique<SystemProcess>();
}

}  // namespace mirvel
