/*
 * Loads Ed25519 keys from PEM or base64 text, and signs and verifies with them through OpenSSL.
 * Public keys leave here as 32 raw bytes, whatever form they came in, so callers can compare them
 * as strings. Private keys stay inside PrivateKey, which read() creates only after checking the
 * key type. OpenSSL objects are held by owning pointers, so early returns release them.
 */
#include "rumo-codesign/Ed25519.h"

#include "rumo-codesign/Base64.h"

#include <fstream>
#include <iterator>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace rumo::codesign {

namespace {

constexpr std::size_t publicKeySize = 32;
constexpr std::size_t signatureSize = 64;
// Key files are tiny; anything larger is not one.
constexpr std::size_t pemLimit = 16 * 1024;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// Accepts null and other key types and answers none for them, which lets callers pass on whatever
// was parsed.
std::optional<std::string> rawPublicKey(EVP_PKEY* key) {
    if (!key || EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        return std::nullopt;
    }
    std::string raw(publicKeySize, '\0');
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &length) != 1 ||
        length != publicKeySize) {
        return std::nullopt;
    }
    return raw;
}

// The BIO reads the caller's bytes in place, so they must outlive it. The cast to int holds
// because callers cap the text at pemLimit first.
std::unique_ptr<BIO, BioFree> memoryBio(std::string_view bytes) {
    return std::unique_ptr<BIO, BioFree>(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

} // namespace

// Within PrivateKey the name Key means this struct, so the owning pointer type has to be written
// codesign::Key.
struct PrivateKey::Key {
    codesign::Key key;
};

PrivateKey::PrivateKey(std::unique_ptr<Key> key)
    : key_(std::move(key)) {}
// The moves and the destructor are defined here, where the nested Key is complete, because
// unique_ptr needs the whole type to delete it.
PrivateKey::PrivateKey(PrivateKey&&) noexcept = default;
PrivateKey& PrivateKey::operator=(PrivateKey&&) noexcept = default;
PrivateKey::~PrivateKey() = default;

std::optional<PrivateKey> PrivateKey::read(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string pem;
    // One byte more than the limit is asked for, so a file of exactly 16384 bytes passes and a
    // larger one is noticed without reading it all. Reaching the end early is normal; gcount()
    // gives the true length.
    pem.resize(pemLimit + 1);
    in.read(pem.data(), static_cast<std::streamsize>(pem.size()));
    pem.resize(static_cast<std::size_t>(in.gcount()));
    if (pem.size() > pemLimit) {
        problem = file.string() + " is too large to be a key";
        return std::nullopt;
    }
    auto bio = memoryBio(pem);
    codesign::Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        problem = file.string() + " is not an Ed25519 private key";
        return std::nullopt;
    }
    return PrivateKey(std::make_unique<Key>(Key{std::move(key)}));
}

// Empty if OpenSSL cannot hand out the raw key.
std::string PrivateKey::publicKey() const {
    return rawPublicKey(key_->key.get()).value_or(std::string());
}

std::string PrivateKey::sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    std::string signature(signatureSize, '\0');
    std::size_t length = signature.size();
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL takes the message
    // in one call, not in pieces.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_->key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        length != signatureSize) {
        return {};
    }
    return signature;
}

// Tries the text as a public key and then as a private key, whose public half it returns. Each try
// needs a new BIO, since the first has already consumed its input. A key of another type ends the
// search with none.
std::optional<std::string> publicKeyFromPem(std::string_view pem) {
    if (pem.size() > pemLimit) {
        return std::nullopt;
    }
    if (auto bio = memoryBio(pem)) {
        codesign::Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
        if (key) {
            return rawPublicKey(key.get());
        }
    }
    if (auto bio = memoryBio(pem)) {
        codesign::Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
        if (key) {
            return rawPublicKey(key.get());
        }
    }
    return std::nullopt;
}

// Expects the base64 body of a public key PEM without its header and footer lines, and without
// line breaks, which base64Decode() refuses.
std::optional<std::string> publicKeyFromBase64(std::string_view body) {
    auto der = base64Decode(body);
    if (!der) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(der->data());
    const unsigned char* end = bytes;
    codesign::Key key(d2i_PUBKEY(nullptr, &end, static_cast<long>(der->size())));
    // d2i_PUBKEY moves `end` past what it parsed, so bytes left over after the key are refused.
    if (!key || end != bytes + der->size()) {
        return std::nullopt;
    }
    return rawPublicKey(key.get());
}

// Wrong lengths, a key OpenSSL refuses and a failed check all give false alike.
bool verifySignature(std::string_view publicKey, std::string_view message, std::string_view signature) {
    if (publicKey.size() != publicKeySize || signature.size() != signatureSize) {
        return false;
    }
    codesign::Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                  reinterpret_cast<const unsigned char*>(publicKey.data()),
                                                  publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // EVP_DigestVerify may return a negative number on error, so only a comparison with 1 counts
    // as a match.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

} // namespace rumo::codesign
