/*
 * Seals a bundle by writing a signed manifest of its entries into it, and checks such a seal by
 * reading the tree again and comparing. Both directions use the same tree reader, the same filter
 * for the two signature files and the same mode rule, so a change to one of these must suit both.
 * Signing signs the very bytes it writes, and verifying checks the bytes as read, so the manifest
 * is never encoded anew for a check. Who signed matters only when a requirement is given.
 */
#include "rumo-codesign/CodeSigning.h"

#include "rumo-codesign/BundleTree.h"
#include "rumo-codesign/Identity.h"
#include "rumo-codesign/InfoPlist.h"
#include "rumo-codesign/Manifest.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo::codesign {

namespace {

constexpr std::string_view infoPlistPath = "Contents/Info.plist";

// These two files cannot be listed in a manifest that one of them holds and the other signs. Their
// folder, and anything else put into it, is still listed.
bool isSignatureFile(std::string_view path) {
    return path == manifestPath || path == signaturePath;
}

// None both when the file cannot be read within its limit and when its text cannot be parsed.
std::optional<InfoPlist> infoOf(const std::filesystem::path& bundle) {
    auto bytes = readBeneath(bundle, infoPlistPath, infoPlistLimit);
    return bytes ? parseInfoPlist(*bytes) : std::nullopt;
}

std::string modeText(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// Replaces `name` in the folder with a new file holding `bytes`, never writing through a link.
bool writeInto(int folder, const char* name, std::string_view bytes) {
    // O_EXCL below insists on a new file, so the old one has to go first; having none is fine.
    // Another hard link to the old file keeps its content.
    if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
        return false;
    }
    int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as a failure, otherwise the loop could spin without
        // advancing.
        written = put > 0;
        done += written ? static_cast<std::size_t>(put) : 0;
    }
    // The mode is the signed one whatever the umask.
    written = written && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

// The signature folder, made when missing; -1 when Contents or the folder is a link or cannot be made.
int signatureFolderOf(const std::filesystem::path& bundle) {
    int contents = ::open((bundle / "Contents").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (contents < 0) {
        return -1;
    }
    // Drops the leading "Contents/", since the folder is made relative to the open Contents
    // descriptor.
    std::string name(signatureFolder.substr(signatureFolder.find('/') + 1));
    if (::mkdirat(contents, name.c_str(), 0755) != 0 && errno != EEXIST) {
        ::close(contents);
        return -1;
    }
    int folder = ::openat(contents, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(contents);
    // The umask may have narrowed the mode of a new folder, and an existing one may have any mode.
    // The manifest records this folder's mode, so it is set before the tree is read.
    if (folder >= 0 && ::fchmod(folder, 0755) != 0) {
        ::close(folder);
        return -1;
    }
    return folder;
}

// The first difference between what was signed and what is there.
std::string difference(const std::vector<Entry>& signedEntries, const std::vector<Entry>& found) {
    // Walks both lists in step and relies on both being sorted by path. With a, c signed and a, b,
    // c found, the first round matches a; then b sorts before c, so the answer is "added: b".
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < signedEntries.size() || k < found.size()) {
        if (k == found.size() || (i < signedEntries.size() && signedEntries[i].path < found[k].path)) {
            return "missing: " + signedEntries[i].path;
        }
        if (i == signedEntries.size() || found[k].path < signedEntries[i].path) {
            return "added: " + found[k].path;
        }
        // Compares every field of the entry, so a different mode, size, digest, type or link
        // target counts as a change.
        if (!(signedEntries[i] == found[k])) {
            return "changed: " + found[k].path;
        }
        ++i;
        ++k;
    }
    return {};
}

} // namespace

// Nothing is written to the signature files until the tree has been read, its modes accepted and
// the manifest signed, so a refusal before that leaves an earlier signature's files in place. The
// signature folder may already have been made or had its mode set.
std::string sign(const std::filesystem::path& bundle, const PrivateKey& key) {
    auto info = infoOf(bundle);
    if (!info) {
        return "the bundle has no readable Contents/Info.plist";
    }
    auto identifier = info->find(identifierKey);
    auto version = info->find(versionKey);
    if (identifier == info->end() || identifier->second.empty() || version == info->end() ||
        version->second.empty()) {
        return "Contents/Info.plist names no bundle identifier or version";
    }
    // This comes before readTree() because the folder is itself an entry; made afterwards, it
    // would show up in verify() as added.
    int folder = signatureFolderOf(bundle);
    if (folder < 0) {
        return "cannot make " + std::string(signatureFolder);
    }
    Tree tree = readTree(bundle, isSignatureFile);
    if (!tree.problem.empty()) {
        ::close(folder);
        return tree.problem;
    }
    for (const Entry& entry : tree.entries) {
        if (unsafeMode(entry)) {
            ::close(folder);
            return entry.path + " has the mode " + modeText(entry.mode) + ", which a bundle may not have";
        }
    }
    Manifest manifest{identifier->second, version->second, key.publicKey(), std::move(tree.entries)};
    auto text = manifest.encode();
    // An empty signature is how sign() reports failure; without a text it is not called at all.
    std::string signature = text ? key.sign(*text) : std::string();
    if (!text || signature.empty()) {
        ::close(folder);
        return text ? "signing failed" : "a name in the bundle is not UTF-8";
    }
    bool written = writeInto(folder, "CodeResources", *text) && writeInto(folder, "signature", signature);
    ::close(folder);
    return written ? std::string() : "cannot write " + std::string(signatureFolder);
}

// Checks run from the manifest's own signature to the folder's contents and last to the maker, and
// the first failure decides the verdict. requirementUnmet therefore means that the bundle passed
// all the checks before it.
Verdict verify(const std::filesystem::path& bundle, const std::optional<std::string>& requirement,
               std::string_view makerKey) {
    std::optional<std::string> identity;
    if (requirement) {
        // Parsed before the bundle is touched, so an unreadable requirement gives `usage` whatever
        // state the bundle is in.
        identity = requiredIdentity(*requirement);
        if (!identity) {
            return {usage, "the requirement cannot be read: " + *requirement};
        }
    }
    auto text = readBeneath(bundle, manifestPath, manifestLimit);
    // A longer file gives none here and is reported as not signed; a shorter one is read but fails
    // verifySignature(), which wants exactly 64 bytes.
    auto signature = readBeneath(bundle, signaturePath, 64);
    if (!text || !signature) {
        return {invalid, "code object is not signed at all"};
    }
    auto manifest = Manifest::decode(*text);
    if (!manifest) {
        return {invalid, "the signature's manifest is damaged"};
    }
    // The key comes from the manifest itself, so this shows that the text and signature belong
    // together, not whose key it is.
    if (!verifySignature(manifest->publicKey, *text, *signature)) {
        return {invalid, "the signature does not match its manifest"};
    }
    Tree tree = readTree(bundle, isSignatureFile);
    if (!tree.problem.empty()) {
        return {invalid, tree.problem};
    }
    if (std::string diff = difference(manifest->entries, tree.entries); !diff.empty()) {
        return {invalid, "a sealed resource is missing or invalid: " + diff};
    }
    // The modes already match the manifest, but a manifest may list modes that sign() would have
    // refused.
    for (const Entry& entry : tree.entries) {
        if (unsafeMode(entry)) {
            return {invalid, entry.path + " has the mode " + modeText(entry.mode)};
        }
    }
    // The manifest holds identifier and version apart from its entries, so matching entries alone
    // do not prove that these agree with the file.
    auto info = infoOf(bundle);
    if (!info || info->find(identifierKey) == info->end() || info->find(versionKey) == info->end() ||
        info->find(identifierKey)->second != manifest->identifier ||
        info->find(versionKey)->second != manifest->version) {
        return {invalid, "Contents/Info.plist does not name what was signed"};
    }
    if (identity) {
        if (makerKey.empty()) {
            return {requirementUnmet, "this build trusts no maker's key"};
        }
        // Compares only the short identities; the comparison of whole keys below is what settles
        // the signer.
        if (*identity != identityOf(makerKey)) {
            return {requirementUnmet, "the requirement names a maker this build does not trust"};
        }
        if (manifest->publicKey != makerKey) {
            return {requirementUnmet,
                    "signed by " + identityOf(manifest->publicKey) + ", not by " + *identity};
        }
    }
    return {valid, "valid on disk, signed by " + identityOf(manifest->publicKey)};
}

} // namespace rumo::codesign
