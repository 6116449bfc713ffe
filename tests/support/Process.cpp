/*
 * Runs a program in a forked child and collects its exit code and both output streams. The parent
 * reads the two pipes together through poll, because a child blocked on one full pipe would never
 * finish the other. Reading ends when both pipes close or the deadline passes, and then the child
 * is reaped.
 */
#include "support/Process.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

int UnprivilegedUid() {
    return ::geteuid() == 0 ? 65534 : -1;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& dir, int timeoutSeconds,
                         int asUser) {
    ProcessResult r;
    int outPipe[2], errPipe[2];
    // The copies made by dup2 lose the close-on-exec flag, so the program inherits the streams but
    // not the spare pipe ends.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return r;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, 0);
        // Comes before execv, so a relative argv[0] is looked up from dir, and before the change
        // of user, so dir is entered with the original rights.
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
        // The group goes first, since after setuid the child may no longer change it.
        if (asUser >= 0 && (::setgid(asUser) != 0 || ::setuid(asUser) != 0)) ::_exit(125);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // A child ended by this SIGKILL leaves exitCode at -1, with the output read so far kept.
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP can arrive with data still buffered, so reading goes on until read returns
            // 0.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can still be waited on alone.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}
