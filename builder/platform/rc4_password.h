// The RC4 encryption of binary office files with a password to open, in
// both published forms: the RC4 form (MD5, a 40-bit key) and the CryptoAPI
// RC4 form (SHA-1, a key of 40 to 128 bits). Each block of the encrypted
// data has a key of its own, derived from the password, the header's salt
// and the block number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct nettle_hash;

namespace quendra {

class Rc4PasswordKeys {
public:
    enum class HeaderProblem { kNone, kUnknownForm, kDamaged };

    // Reads an RC4 encryption header (its version first). kUnknownForm for
    // a version, algorithm or key size of neither form; kDamaged for a
    // header too short for its own fields.
    static std::optional<Rc4PasswordKeys> Read(std::string_view header, HeaderProblem& problem);

    // Derives the keys from `password` (UTF-16LE bytes) when the header's
    // verifier accepts it; false otherwise.
    bool UsePassword(std::string_view utf16Password);

    // The RC4 key of a block; only after UsePassword() has accepted one.
    std::vector<uint8_t> BlockKey(uint32_t block) const;

private:
    enum class Form { kRc4, kCryptoApi };

    Rc4PasswordKeys() = default;
    static std::optional<Rc4PasswordKeys> ReadRc4(std::string_view header);
    static std::optional<Rc4PasswordKeys> ReadCryptoApi(std::string_view header, HeaderProblem& problem);
    const nettle_hash& Hash() const;  // MD5 for the RC4 form, SHA-1 for CryptoAPI
    std::vector<uint8_t> BlockKeyFrom(const std::vector<uint8_t>& passwordHash, uint32_t block) const;

    Form form_ = Form::kRc4;
    size_t keyBytes_ = 16;
    std::string salt_;
    std::string encryptedVerifier_;      // 16 bytes
    std::string encryptedVerifierHash_;  // 16 bytes (MD5) or 20 (SHA-1)
    std::vector<uint8_t> passwordHash_;  // what the block keys are derived from
};

}  // namespace quendra
