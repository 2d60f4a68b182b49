#include "rc4_password.h"

#include "little_endian.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>

#include <cstddef>
#include <initializer_list>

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

// MD5 or SHA-1 (nettle_md5, nettle_sha1) of the parts one after another.
std::vector<uint8_t> Digest(const nettle_hash& hash, std::initializer_list<std::string_view> parts) {
    std::vector<std::max_align_t> context(hash.context_size / sizeof(std::max_align_t) + 1);
    hash.init(context.data());
    for (std::string_view part : parts) hash.update(context.data(), part.size(), Bytes(part));
    std::vector<uint8_t> digest(hash.digest_size);
    hash.digest(context.data(), digest.size(), digest.data());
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
    std::optional<Rc4PasswordKeys> keys;
    if (major == 1 && minor == 1) {
        keys = ReadRc4(header);
    } else if (major >= 2 && major <= 4 && minor == 2) {
        keys = ReadCryptoApi(header, problem);
    } else {
        problem = HeaderProblem::kUnknownForm;
    }
    if (keys) problem = HeaderProblem::kNone;
    return keys;
}

// Version, salt, verifier and its MD5 hash.
std::optional<Rc4PasswordKeys> Rc4PasswordKeys::ReadRc4(std::string_view header) {
    if (header.size() < 4 + kSaltBytes + kVerifierBytes + MD5_DIGEST_SIZE) return std::nullopt;
    Rc4PasswordKeys keys;
    keys.salt_ = header.substr(4, kSaltBytes);
    keys.encryptedVerifier_ = header.substr(4 + kSaltBytes, kVerifierBytes);
    keys.encryptedVerifierHash_ = header.substr(4 + kSaltBytes + kVerifierBytes, MD5_DIGEST_SIZE);
    return keys;
}

// Version, flags, the encryption header (algorithms and key size), then the
// verifier: salt size, salt, verifier, hash size and its SHA-1 hash.
std::optional<Rc4PasswordKeys> Rc4PasswordKeys::ReadCryptoApi(std::string_view header, HeaderProblem& problem) {
    if (header.size() < 12) return std::nullopt;
    uint32_t headerSize = ReadU32At(header, 8);
    size_t saltAt = 12 + static_cast<size_t>(headerSize) + 4;
    size_t hashAt = saltAt + kSaltBytes + kVerifierBytes + 4;
    if (headerSize < kHeaderFixedBytes || header.size() < hashAt) return std::nullopt;
    uint32_t flags = ReadU32At(header, 12);
    uint32_t algorithm = ReadU32At(header, 20);
    uint32_t hash = ReadU32At(header, 24);
    uint32_t keyBits = ReadU32At(header, 28);
    if (keyBits == 0) keyBits = 40;  // the base provider's size
    bool rc4 = algorithm == kRc4Algorithm || (algorithm == 0 && (flags & kAesFlag) == 0);
    bool known = (flags & kCryptoApiFlag) != 0 && rc4 && (hash == 0 || hash == kSha1Algorithm) && keyBits >= 40 &&
                 keyBits <= 128 && keyBits % 8 == 0 && ReadU32At(header, saltAt - 4) == kSaltBytes &&
                 ReadU32At(header, hashAt - 4) == SHA1_DIGEST_SIZE;
    if (!known) {
        problem = HeaderProblem::kUnknownForm;
        return std::nullopt;
    }
    if (header.size() < hashAt + SHA1_DIGEST_SIZE) return std::nullopt;
    Rc4PasswordKeys keys;
    keys.form_ = Form::kCryptoApi;
    keys.keyBytes_ = keyBits / 8;
    keys.salt_ = header.substr(saltAt, kSaltBytes);
    keys.encryptedVerifier_ = header.substr(saltAt + kSaltBytes, kVerifierBytes);
    keys.encryptedVerifierHash_ = header.substr(hashAt, SHA1_DIGEST_SIZE);
    return keys;
}

bool Rc4PasswordKeys::UsePassword(std::string_view utf16Password) {
    std::vector<uint8_t> passwordHash;
    if (form_ == Form::kRc4) {
        std::vector<uint8_t> h0 = Digest(nettle_md5, {utf16Password});
        std::string repeated;
        for (int i = 0; i < 16; ++i) repeated += std::string(View(h0).substr(0, 5)) + salt_;
        passwordHash = Digest(nettle_md5, {repeated});
        passwordHash.resize(5);
    } else {
        passwordHash = Digest(nettle_sha1, {salt_, utf16Password});
    }
    // The verifier and its hash are enciphered as one run with the key of block 0.
    std::string verifier = Rc4(BlockKeyFrom(passwordHash, 0), encryptedVerifier_ + encryptedVerifierHash_);
    std::string_view plain(verifier);
    std::vector<uint8_t> expected = Digest(Hash(), {plain.substr(0, kVerifierBytes)});
    if (View(expected) != plain.substr(kVerifierBytes)) return false;
    passwordHash_ = std::move(passwordHash);
    return true;
}

const nettle_hash& Rc4PasswordKeys::Hash() const { return form_ == Form::kRc4 ? nettle_md5 : nettle_sha1; }

std::vector<uint8_t> Rc4PasswordKeys::BlockKey(uint32_t block) const { return BlockKeyFrom(passwordHash_, block); }

std::vector<uint8_t> Rc4PasswordKeys::BlockKeyFrom(const std::vector<uint8_t>& passwordHash, uint32_t block) const {
    std::string blockNumber = LittleEndian32(block);
    std::vector<uint8_t> key = Digest(Hash(), {View(passwordHash), blockNumber});
    if (form_ == Form::kRc4) return key;
    key.resize(keyBytes_);
    // A 40-bit key is used as 128 bits whose last 88 are zero.
    if (keyBytes_ == 5) key.resize(16, 0);
    return key;
}

}  // namespace quendra
