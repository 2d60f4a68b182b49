#include "text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace quendra {
namespace {

// What stands in the output for a sequence that the converter refuses.
struct Replacement {
    size_t inputBytes;
    std::string_view text;
};

constexpr std::string_view kDefaultCharacter = "?";
// The one character that GBK holds in a single byte and GB18030 in two.
constexpr std::string_view kEuroGbk = "\x80";
constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";

// One converter per direction and thread, opened on first use; iconv_open is
// far too slow to pay for every cell of a workbook.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // replace(in, left) tells how many input bytes make the unconvertible
    // character at `in` and what stands for it.
    template <typename Replace>
    std::string Convert(const char* in, size_t left, Replace replace) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out(left * 2 + 16, '\0');
        char* input = const_cast<char*>(in);
        size_t done = 0;
        while (left > 0) {
            char* output = out.data() + done;
            size_t room = out.size() - done;
            size_t result = iconv(handle_, &input, &left, &output, &room);
            done = out.size() - room;
            if (result != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut off at the end): replace it.
            Replacement replacement = replace(input, left);
            size_t skip = std::min(left, replacement.inputBytes);
            input += skip;
            left -= skip;
            if (out.size() - done < replacement.text.size()) out.resize(out.size() * 2 + replacement.text.size());
            done += replacement.text.copy(out.data() + done, replacement.text.size());
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(done);
        return out;
    }

private:
    iconv_t handle_;
};

Replacement BadUtf8Character(const char* in, size_t left) {
    auto lead = static_cast<unsigned char>(in[0]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t i = 1;
    while (i < length && i < left && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80) ++i;
    return {i, kDefaultCharacter};
}

// The bytes of a UTF-8 sequence that begins with `lead`; 0 for a byte that
// begins none.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

constexpr char32_t kNoCharacter = 0xFFFD;

// The code point of a whole UTF-8 sequence; kNoCharacter for bytes that
// make none.
char32_t CodePointOf(std::string_view sequence) {
    if (!IsUtf8(sequence) || sequence.empty()) return kNoCharacter;
    auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead;
    char32_t code = lead & (0x7F >> sequence.size());
    for (std::size_t k = 1; k < sequence.size(); ++k) code = code << 6 | (static_cast<unsigned char>(sequence[k]) & 0x3F);
    return code;
}

std::string Utf8Of(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | code >> 6);
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | code >> 12);
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | code >> 18);
        bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // GB18030 reads every GBK character as GBK does, except the euro sign's
    // single byte, which it refuses.
    thread_local Converter converter("UTF-8", "GB18030");
    return converter.Convert(gbk.data(), gbk.size(), [](const char* in, size_t) {
        return in[0] == kEuroGbk[0] ? Replacement{1, kEuroUtf8} : Replacement{1, kDefaultCharacter};
    });
}

std::string Utf8ToGbk(std::string_view utf8) {
    std::u32string outsideGbk;
    return Utf8ToGbk(utf8, outsideGbk);
}

std::string Utf8ToGbk(std::string_view utf8, std::u32string& outsideGbk) {
    thread_local Converter converter("GBK", "UTF-8");
    return converter.Convert(utf8.data(), utf8.size(), [&](const char* in, size_t left) {
        Replacement replacement = BadUtf8Character(in, left);
        outsideGbk += CodePointOf(std::string_view(in, replacement.inputBytes));
        return replacement;
    });
}

std::string Utf8ToGb18030(std::string_view utf8) {
    thread_local Converter converter("GB18030", "UTF-8");
    // The euro sign keeps its GBK byte, so that a GBK path maps to itself.
    std::string gbk;
    for (std::size_t start = 0;;) {
        std::size_t euro = utf8.find(kEuroUtf8, start);
        std::string_view piece = utf8.substr(start, euro - start);
        gbk += converter.Convert(piece.data(), piece.size(), BadUtf8Character);
        if (euro == std::string_view::npos) return gbk;
        gbk += kEuroGbk;
        start = euro + kEuroUtf8.size();
    }
}

bool IsUtf8(std::string_view bytes) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = Utf8SequenceLength(at(i));
        if (length == 0 || i + length > bytes.size()) return false;
        // The second byte's range rules out overlong forms, surrogates and
        // code points above U+10FFFF.
        unsigned char lead = at(i);
        unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (length > 1 && (at(i + 1) < low || at(i + 1) > high)) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if ((at(i + k) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::size_t GbkCharacterLength(std::string_view text, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    auto isLead = [](unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; };
    auto isDigit = [](unsigned char byte) { return byte >= '0' && byte <= '9'; };
    if (!isLead(at(i))) return 1;
    if (i + 1 < text.size() && at(i + 1) >= 0x40 && at(i + 1) <= 0xFE) return 2;
    if (i + 3 < text.size() && isDigit(at(i + 1)) && isLead(at(i + 2)) && isDigit(at(i + 3))) return 4;
    return 1;
}

bool IsGbk(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = GbkCharacterLength(bytes, i);
        auto byte = static_cast<unsigned char>(bytes[i]);
        bool wellFormed = length == 1 ? byte < 0x81 : length == 2 && bytes[i + 1] != '\x7F';
        if (!wellFormed) return false;
        i += length;
    }
    return true;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
    std::u32string outsideGbk;
    return Utf16ToGbk(utf16, outsideGbk);
}

std::string Utf16ToGbk(std::u16string_view utf16, std::u32string& outsideGbk) {
    thread_local Converter converter("GBK", "UTF-16LE");
    const char* bytes = reinterpret_cast<const char*>(utf16.data());
    return converter.Convert(bytes, utf16.size() * 2, [&](const char* in, size_t left) {
        auto unitAt = [&](size_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(in[k]) | static_cast<unsigned char>(in[k + 1]) << 8);
        };
        // A high surrogate followed by a low one is one character.
        char32_t unit = unitAt(0);
        bool pair = (unit & 0xFC00) == 0xD800 && left >= 4 && (unitAt(2) & 0xFC00) == 0xDC00;
        if (pair) {
            outsideGbk += 0x10000 + ((unit - 0xD800) << 10) + (unitAt(2) - 0xDC00);
        } else {
            outsideGbk += unit;  // a lone surrogate as itself: no character stood there
        }
        return Replacement{pair ? 4u : 2u, kDefaultCharacter};
    });
}

bool IsSurrogate(char32_t unit) { return (unit & 0xFFFFF800) == 0xD800; }

std::string CharactersForMessage(std::u32string_view characters) {
    std::u32string listed;
    std::string message;
    for (char32_t character : characters) {
        if (listed.find(character) != std::u32string::npos) continue;
        listed += character;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
        if (!message.empty()) message += ", ";
        message += IsSurrogate(character) ? std::string(code)
                                          : "\"" + Utf8ToGb18030(Utf8Of(character)) + "\" (" + code + ")";
    }
    return message;
}

}  // namespace quendra
