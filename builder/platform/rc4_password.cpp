#include "rc4_password.h"

#include "little_endian.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <algorithm>

namespace quendra {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kVerifierBytes = 16;
constexpr uint32_t kCryptoApiFlag = 0x04;  // EncryptionHeader.Flags: fCryptoAPI
constexpr uint32_t kAesFlag = 0x20;        // fAES
constexpr uint32_t kRc4Algorithm = 0x6801;
constexpr uint32_t kSha1Algorithm = 0x8004;
constexpr size_t kHeaderFixedBytes = 32;  // EncryptionHeader up to its provider name

const uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

std::vector<uint8_t> Md5(std::initializer_list<std::string_view> parts) {
    md5_ctx context;
    md5_init(&context);
    for (std::string_view part : parts) md5_update(&context, part.size(), Bytes(part));
    std::vector<uint8_t> digest(MD5_DIGEST_SIZE);
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}

std::vector<uint8_t> Sha1(std::initializer_list<std::string_view> parts) {
    sha1_ctx context;
    sha1_init(&context);
    for (std::string_view part : parts) sha1_update(&context, part.size(), Bytes(part));
    std::vector<uint8_t> digest(SHA1_DIGEST_SIZE);
    sha1_digest(&context, digest.size(), digest.data());
    return digest;
}

std::string_view View(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string Rc4(const std::vector<uint8_t>& key, std::string_view data) {
    arcfour_ctx context;
    arcfour_set_key(&context, key.size(), key.data());
    std::string out(data.size(), '\0');
    arcfour_crypt(&context, data.size(), reinterpret_cast<uint8_t*>(out.data()), Bytes(data));
    return out;
}

}  // namespace

std::optional<Rc4PasswordKeys> Rc4PasswordKeys::Read(std::string_view header, HeaderProblem& problem) {
    problem = HeaderProblem::kDamaged;
    if (header.size() < 4) return std::nullopt;
    uint16_t major = ReadU16At(header, 0);
    uint16_t minor = ReadU16At(header, 2);
    Rc4PasswordKeys keys;
    if (major == 1 && minor == 1) {
        if (header.size() < 4 + kSaltBytes + 2 * kVerifierBytes) return std::nullopt;
        keys.salt_ = header.substr(4, kSaltBytes);
        keys.encryptedVerifier_ = header.substr(20, kVerifierBytes);
        keys.encryptedVerifierHash_ = header.substr(36, MD5_DIGEST_SIZE);
    } else if (major >= 2 && major <= 4 && minor == 2) {
        if (header.size() < 12) return std::nullopt;
        uint32_t headerSize = ReadU32At(header, 8);
        size_t verifierAt = 12 + static_cast<size_t>(headerSize);
        if (headerSize < kHeaderFixedBytes || header.size() < verifierAt + 4 + kSaltBytes + kVerifierBytes + 4) {
            return std::nullopt;
        }
        uint32_t flags = ReadU32At(header, 12);
        uint32_t algorithm = ReadU32At(header, 20);
        uint32_t hash = ReadU32At(header, 24);
        uint32_t keyBits = ReadU32At(header, 28);
        if (keyBits == 0) keyBits = 40;  // the base provider's size
        uint32_t saltSize = ReadU32At(header, verifierAt);
        uint32_t hashSize = ReadU32At(header, verifierAt + 4 + kSaltBytes + kVerifierBytes);
        bool rc4 = algorithm == kRc4Algorithm || (algorithm == 0 && (flags & kAesFlag) == 0);
        bool known = (flags & kCryptoApiFlag) != 0 && rc4 && (hash == 0 || hash == kSha1Algorithm) &&
                     keyBits >= 40 && keyBits <= 128 && keyBits % 8 == 0 && saltSize == kSaltBytes &&
                     hashSize == SHA1_DIGEST_SIZE;
        if (!known) {
            problem = HeaderProblem::kUnknownForm;
            return std::nullopt;
        }
        size_t hashAt = verifierAt + 4 + kSaltBytes + kVerifierBytes + 4;
        if (header.size() < hashAt + SHA1_DIGEST_SIZE) return std::nullopt;
        keys.form_ = Form::kCryptoApi;
        keys.keyBytes_ = keyBits / 8;
        keys.salt_ = header.substr(verifierAt + 4, kSaltBytes);
        keys.encryptedVerifier_ = header.substr(verifierAt + 4 + kSaltBytes, kVerifierBytes);
        keys.encryptedVerifierHash_ = header.substr(hashAt, SHA1_DIGEST_SIZE);
    } else {
        problem = HeaderProblem::kUnknownForm;
        return std::nullopt;
    }
    problem = HeaderProblem::kNone;
    return keys;
}

bool Rc4PasswordKeys::UsePassword(std::string_view utf16Password) {
    std::vector<uint8_t> passwordHash;
    if (form_ == Form::kRc4) {
        std::vector<uint8_t> h0 = Md5({utf16Password});
        std::string repeated;
        for (int i = 0; i < 16; ++i) repeated += std::string(View(h0).substr(0, 5)) + salt_;
        passwordHash = Md5({repeated});
        passwordHash.resize(5);
    } else {
        passwordHash = Sha1({salt_, utf16Password});
    }
    std::string verifier = Rc4(BlockKeyFrom(passwordHash, 0), encryptedVerifier_ + encryptedVerifierHash_);
    std::string_view plain(verifier);
    std::vector<uint8_t> expected = form_ == Form::kRc4 ? Md5({plain.substr(0, kVerifierBytes)})
                                                        : Sha1({plain.substr(0, kVerifierBytes)});
    if (View(expected) != plain.substr(kVerifierBytes)) return false;
    passwordHash_ = std::move(passwordHash);
    return true;
}

std::vector<uint8_t> Rc4PasswordKeys::BlockKey(uint32_t block) const { return BlockKeyFrom(passwordHash_, block); }

std::vector<uint8_t> Rc4PasswordKeys::BlockKeyFrom(const std::vector<uint8_t>& passwordHash, uint32_t block) const {
    std::string blockNumber = LittleEndian32(block);
    if (form_ == Form::kRc4) return Md5({View(passwordHash), blockNumber});
    std::vector<uint8_t> key = Sha1({View(passwordHash), blockNumber});
    key.resize(keyBytes_);
    // A 40-bit key is used as 128 bits whose last 88 are zero.
    if (keyBytes_ == 5) key.resize(16, 0);
    return key;
}

}  // namespace quendra
