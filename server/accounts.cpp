// Argon2id password hashes, random session tokens and their stored form, from libsodium.
#include "accounts.h"

#include <sodium.h>

#include <array>

namespace pinfall::server {

namespace {

// Wraps libsodium for passwords and session tokens. A password becomes a hash string that later
// attempts are verified against; a token is random bytes, and its stored key a digest of the
// token's text, both written as hex.
std::string hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and pop_back leaves
    // 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

}  // namespace

bool startCrypto() {
    // A repeated call returns 1, which counts as success too.
    return sodium_init() >= 0;
}

std::string hashPassword(const std::string& password) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out.data();
}

bool passwordMatches(const std::string& hash, const std::string& password) {
    // Salt and limits are read from the hash string itself.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string newToken() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return hex(bytes.data(), bytes.size());
}

std::string storedTokenKey(const std::string& token) {
    std::array<unsigned char, 32> digest{};
    // Unkeyed, so equal tokens give equal keys.
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    return hex(digest.data(), digest.size());
}

}  // namespace pinfall::server
