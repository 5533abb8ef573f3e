/*
 * Computes SHA-256 digests with OpenSSL, either in one step from memory or chunk by chunk from a
 * descriptor. Both ways start and finish through the same two helpers, which report failure as a
 * null context or an empty string, and the owning pointer frees the context on each return path.
 */
#include "rumo-codesign/Digest.h"

#include <cerrno>
#include <memory>
#include <openssl/evp.h>
#include <unistd.h>
#include <vector>

namespace rumo::codesign {

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

Context started() {
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return nullptr;
    }
    return context;
}

// A real digest is 32 bytes long, so an empty string can only mean failure.
std::string finished(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace

std::string sha256(std::string_view bytes) {
    Context context = started();
    if (!context || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) {
        return {};
    }
    return finished(context.get());
}

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // A plain char may be negative and would then index outside the digits. Byte 0xAF gives
        // 'a' from the upper four bits and 'f' from the lower.
        auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Starts at the descriptor's current offset, leaves it at the end and does not close it. An
// interrupted read is tried again; any other read error discards the partial digest.
std::optional<FileDigest> sha256OfFile(int fd) {
    Context context = started();
    if (!context) {
        return std::nullopt;
    }
    std::vector<char> buffer(1 << 16);
    FileDigest result;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
            return std::nullopt;
        }
        result.size += static_cast<unsigned long long>(got);
    }
    std::string digest = finished(context.get());
    if (digest.empty()) {
        return std::nullopt;
    }
    result.sha256Hex = hex(digest);
    return result;
}

} // namespace rumo::codesign
