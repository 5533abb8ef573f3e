// rumo-codesign: signs a bundle folder for a release, and verifies one before the updater installs it.
//
//   rumo-codesign --sign --key KEYFILE BUNDLE
//   rumo-codesign --verify [--deep] [--strict] [-R=REQUIREMENT] BUNDLE
//   rumo-codesign --identity [KEYFILE]
//
// Verifying is always deep and strict (every entry, nothing unsealed); the flags are accepted so callers
// can say so. Exit status 0 only when everything matched.
#include "rumo-codesign/CodeSigning.h"
#include "rumo-codesign/Identity.h"
#include "rumo-codesign/MakerKey.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace rumo::codesign;

namespace {

// Returns the exit status instead of exiting, so main can return the call directly. The text is
// printed with its length because a string_view need not end in a zero byte.
int usageError(std::string_view problem) {
    std::fprintf(stderr, "rumo-codesign: %.*s\n", static_cast<int>(problem.size()), problem.data());
    std::fprintf(stderr, "usage: rumo-codesign --sign --key KEYFILE BUNDLE\n"
                         "       rumo-codesign --verify [--deep] [--strict] [-R=REQUIREMENT] BUNDLE\n"
                         "       rumo-codesign --identity [KEYFILE]\n");
    return usage;
}

// Success goes to stdout and any other status to stderr. The status comes back unchanged, to serve
// as the exit status.
int say(const std::string& bundle, int status, const std::string& message) {
    std::fprintf(status == valid ? stdout : stderr, "%s: %s\n", bundle.c_str(), message.c_str());
    return status;
}

// Takes the pinned key when no file is named, otherwise the key in the first file; main makes sure
// there is at most one.
int identity(const std::vector<std::string>& rest) {
    std::string key;
    if (rest.empty()) {
        key = pinnedMakerKey();
        if (key.empty()) {
            std::fprintf(stderr, "rumo-codesign: this build trusts no maker's key\n");
            return invalid;
        }
    } else {
        std::ifstream in(rest[0], std::ios::binary);
        std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves the stream failed and gets the same answer as one
        // with the wrong contents. Reading through the buffer iterators does not set the stream's
        // state, so reaching the end is no failure.
        auto raw = in ? publicKeyFromPem(pem) : std::nullopt;
        if (!raw) {
            std::fprintf(stderr, "rumo-codesign: %s is not an Ed25519 key\n", rest[0].c_str());
            return invalid;
        }
        key = *raw;
    }
    std::printf("%s\n", identityOf(key).c_str());
    return valid;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usageError("nothing to do");
    }
    std::string command = args.front();
    std::vector<std::string> rest;
    std::optional<std::string> requirement;
    std::optional<std::string> keyFile;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options belong to one command: --deep after --sign falls through to the unknown option
        // error.
        if (command == "--verify" && (arg == "--deep" || arg == "--strict")) {
            continue;
        }
        if (command == "--verify" && arg.starts_with("-R=")) {
            // Drops the three characters of "-R=". With nothing after them the requirement is an
            // empty text, which is not the same as having none. The last one given wins.
            requirement = arg.substr(3);
        } else if (command == "--sign" && arg == "--key" && i + 1 < args.size()) {
            // Takes the next argument whatever it looks like and steps over it. A --key in last
            // place fails the bounds test above and is reported as an unknown option.
            keyFile = args[++i];
        } else if (arg.starts_with("-") && arg != "-") {
            return usageError("unknown option " + arg);
        } else {
            rest.push_back(arg);
        }
    }
    if (command == "--identity") {
        return rest.size() <= 1 ? identity(rest) : usageError("one key file at most");
    }
    // This comes before the command is judged, so an unknown command without exactly one name gets
    // this message rather than the one at the end.
    if (rest.size() != 1) {
        return usageError("name one bundle");
    }
    const std::string& bundle = rest.front();
    if (command == "--verify") {
        // The pinned key may be empty, when the build has none; it is handed over as it is, and
        // verify decides the verdict.
        Verdict verdict = verify(bundle, requirement, pinnedMakerKey());
        return say(bundle, verdict.status, verdict.message);
    }
    if (command == "--sign") {
        if (!keyFile) {
            return usageError("--sign needs --key KEYFILE");
        }
        std::string problem;
        auto key = PrivateKey::read(*keyFile, problem);
        if (!key) {
            return say(bundle, invalid, problem);
        }
        // An empty text means success; anything else is the reason for the failure.
        problem = sign(bundle, *key);
        return problem.empty() ? say(bundle, valid, "signed by " + identityOf(key->publicKey()))
                               : say(bundle, invalid, problem);
    }
    return usageError("unknown command " + command);
}
