#include "text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace quendra {
namespace {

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

    // skipBad(in, left) tells how many input bytes make the unconvertible
    // character at `in`; each such character becomes one '?'.
    template <typename SkipBad>
    std::string Convert(const char* in, size_t left, SkipBad skipBad) {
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
            size_t skip = std::min(left, skipBad(input, left));
            input += skip;
            left -= skip;
            if (done == out.size()) out.resize(out.size() * 2);
            out[done++] = '?';
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(done);
        return out;
    }

private:
    iconv_t handle_;
};

size_t Utf8SequenceLength(const char* in, size_t left) {
    auto lead = static_cast<unsigned char>(in[0]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t i = 1;
    while (i < length && i < left && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter converter("UTF-8", "GBK");
    return converter.Convert(gbk.data(), gbk.size(), [](const char*, size_t) { return size_t{1}; });
}

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    return converter.Convert(utf8.data(), utf8.size(), Utf8SequenceLength);
}

std::string Utf16ToGbk(std::u16string_view utf16) {
    thread_local Converter converter("GBK", "UTF-16LE");
    const char* bytes = reinterpret_cast<const char*>(utf16.data());
    return converter.Convert(bytes, utf16.size() * 2, [](const char* in, size_t left) {
        // A high surrogate followed by a low one is one character.
        auto unit = static_cast<unsigned char>(in[1]);
        bool pair = (unit & 0xFC) == 0xD8 && left >= 4 && (static_cast<unsigned char>(in[3]) & 0xFC) == 0xDC;
        return size_t{pair ? 4u : 2u};
    });
}

}  // namespace quendra
