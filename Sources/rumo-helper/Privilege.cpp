/*
 * Prepares a process that may have been started with more privilege than its user has. One
 * function fills closed standard descriptors, the other returns to the real user and group and
 * cuts the capabilities down to one or none. The order in dropPrivilege matters: group, user, then
 * capabilities. After the ids and again after the capabilities it reads the state back from the
 * kernel and gives up if it differs from what was wanted.
 */
#include "rumo-helper/Privilege.h"

#include "Platform/Proc/ProcMounts.h"
#include "Platform/Root.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rumo::helper {

namespace {

struct Capabilities {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};

    bool permits(int capability) const {
        // The capability number picks a 32-bit word and a bit in it: CAP_SYS_PTRACE is 19, so bit
        // 19 of word 0.
        return (data[CAP_TO_INDEX(capability)].permitted & CAP_TO_MASK(capability)) != 0;
    }
    bool empty() const {
        for (const auto& word : data) {
            if (word.effective != 0 || word.permitted != 0 || word.inheritable != 0) {
                return false;
            }
        }
        return true;
    }
};

bool readCapabilities(Capabilities& caps) {
    // A pid of 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, caps.data) == 0;
}

bool setCapabilities(const Capabilities& caps) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, caps.data) == 0;
}

} // namespace

bool ensureStandardDescriptors() {
    // Going upwards matters: when fd is reached, all lower descriptors are open, so open can only
    // return fd itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is the closed one.
        if (::open("/dev/null", O_RDWR) != fd) {
            return false;
        }
    }
    return true;
}

bool dropPrivilege() {
    uid_t ruid, euid, suid;
    gid_t rgid, egid, sgid;
    if (::getresuid(&ruid, &euid, &suid) != 0 || ::getresgid(&rgid, &egid, &sgid) != 0) {
        return false;
    }
    // Noted before the ids change, as they no longer show it afterwards. A saved id of 0 counts
    // too, because it is enough to become root again.
    const bool wasRoot = euid == 0 || suid == 0;

    // The group first: changing it needs the privilege that the next step gives up.
    if ((egid != rgid || sgid != rgid) && ::setresgid(rgid, rgid, rgid) != 0) {
        return false;
    }
    if (euid != ruid || suid != ruid) {
        // Keep the permitted capabilities across the change of user, so that one can be kept below.
        ::prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0);
        const bool changed = ::setresuid(ruid, ruid, ruid) == 0;
        ::prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0);
        // Tested only after the keep flag is cleared, so the flag is reset on both paths.
        if (!changed) {
            return false;
        }
    }
    uid_t r, e, s;
    gid_t gr, ge, gs;
    if (::getresuid(&r, &e, &s) != 0 || r != ruid || e != ruid || s != ruid ||
        ::getresgid(&gr, &ge, &gs) != 0 || gr != rgid || ge != rgid || gs != rgid) {
        return false;
    }

    Capabilities held;
    if (!readCapabilities(held)) {
        return false;
    }
    bool keepTrace = false;
    if (held.permits(CAP_SYS_PTRACE)) {
        auto mountinfo = sys::Root::system().read("proc/self/mountinfo");
        // When mountinfo cannot be read, the capability is given up rather than kept.
        keepTrace = mountinfo && sys::procHidesOtherUsers(*mountinfo);
    }
    Capabilities wanted;
    if (keepTrace) {
        auto& word = wanted.data[CAP_TO_INDEX(CAP_SYS_PTRACE)];
        // The effective bit has to be set again, because leaving user 0 clears the effective set
        // even when the permitted one is kept.
        word.effective = word.permitted = CAP_TO_MASK(CAP_SYS_PTRACE);
    }
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    // A refusal is tolerated only if nothing was held to begin with; the comparison below must
    // still succeed.
    if (!setCapabilities(wanted) && !held.empty()) {
        return false;
    }
    Capabilities now;
    if (!readCapabilities(now)) {
        return false;
    }
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) {
        if (now.data[i].permitted != wanted.data[i].permitted || now.data[i].inheritable != 0) {
            return false;
        }
    }
    // Proof that root is gone: getting it back must fail.
    if (wasRoot && ruid != 0 && ::setuid(0) == 0) {
        return false;
    }
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    if (wasRoot) {
        // It has seen other users' processes: no core file, no tracing by the user.
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    }
    return true;
}

} // namespace rumo::helper
