/*
 * Exchanges the installed bundle with the fresh one, or moves it through the spare path when the
 * file system cannot exchange. swap() records in exchanged_ which way it took, and undoSwap() and
 * old() go by that, so both have a meaning only after a swap() that succeeded.
 */
#include "RumoApp/Update/BundleSwap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace rumo::app {

namespace {

std::string failure(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

int exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

} // namespace

std::optional<std::string> BundleSwap::swap() {
    if (allowExchange) {
        if (exchange(fresh, installed) == 0) {
            exchanged_ = true;
            return std::nullopt;
        }
        // Only a file system without the exchange gets the two renames; any other error stands.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            return failure("cannot replace the installed bundle", errno);
        }
    }
    exchanged_ = false;
    if (::rename(installed.c_str(), spare.c_str()) != 0) {
        return failure("cannot move the installed bundle aside", errno);
    }
    if (::rename(fresh.c_str(), installed.c_str()) != 0) {
        // Saved before the rollback, whose own rename may overwrite errno; the caller should learn
        // why the new bundle could not move.
        int error = errno;
        if (::rename(spare.c_str(), installed.c_str()) != 0) {
            return failure("cannot put the installed bundle back", errno);
        }
        return failure("cannot move the new bundle into place", error);
    }
    return std::nullopt;
}

std::optional<std::string> BundleSwap::undoSwap() {
    // An exchange is its own inverse, so the same call brings the old bundle back.
    if (exchanged_) {
        return exchange(fresh, installed) == 0
                   ? std::nullopt
                   : std::optional(failure("cannot put the old bundle back", errno));
    }
    // The new bundle must leave the installed path first; its old place became free during the
    // swap.
    if (::rename(installed.c_str(), fresh.c_str()) != 0 || ::rename(spare.c_str(), installed.c_str()) != 0) {
        return failure("cannot put the old bundle back", errno);
    }
    return std::nullopt;
}

} // namespace rumo::app
