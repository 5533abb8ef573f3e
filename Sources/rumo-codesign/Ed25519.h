#pragma once
// Ed25519 keys and signatures through OpenSSL 3. Public keys travel as their 32 raw bytes; private keys
// are read from PEM files (openssl genpkey -algorithm ed25519) and never written by us.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::codesign {

class PrivateKey {
public:
    // None (with `problem` set) unless the file is a PEM Ed25519 private key.
    static std::optional<PrivateKey> read(const std::filesystem::path& file, std::string& problem);

    std::string publicKey() const;                    // 32 raw bytes
    std::string sign(std::string_view message) const; // 64 bytes; empty when OpenSSL fails

    PrivateKey(PrivateKey&&) noexcept;
    PrivateKey& operator=(PrivateKey&&) noexcept;
    ~PrivateKey();

private:
    struct Key;
    explicit PrivateKey(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

// The raw key of a PEM public or private key, or of the base64 body of a PEM public key (the line
// `openssl pkey -pubout` prints between its armour lines). None for anything else.
std::optional<std::string> publicKeyFromPem(std::string_view pem);
std::optional<std::string> publicKeyFromBase64(std::string_view body);

bool verifySignature(std::string_view publicKey, std::string_view message, std::string_view signature);

} // namespace rumo::codesign
