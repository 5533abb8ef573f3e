/*
 * Launches a shell with posix_spawn and returns at once, without waiting for it. The caller still
 * has to quit afterwards, since the script it starts polls the given pid and opens the bundle only
 * when that process is gone or the wait runs out.
 */
#include "RumoApp/Update/Restart.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace rumo::app {

std::optional<std::string> Restart::start(const std::string& shell, pid_t pid,
                                          const std::filesystem::path& bundle) {
    // argv wants writable char pointers, so each string gets a local copy that must live until
    // posix_spawn returns.
    std::string code(script);
    std::string waitFor = std::to_string(pid);
    std::string path = bundle.string();
    char dashC[] = "-c";
    std::string name = shell;
    char* argv[] = {name.data(), dashC, code.data(), waitFor.data(), path.data(), nullptr};

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    // A session of its own: no controlling terminal, and nothing that ends ours ends it. Signals as new.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    // posix_spawn returns the error number itself and does not rely on errno, so strerror takes
    // the result directly.
    int error = ::posix_spawn(&child, shell.c_str(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return shell + ": " + std::strerror(error);
    }
    return std::nullopt;
}

} // namespace rumo::app
