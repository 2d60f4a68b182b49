#include "number_format.h"

#include <algorithm>

namespace quendra {
namespace {

bool IsCurrencySymbol(char16_t c) {
    return c == u'$' || (c >= 0x00A2 && c <= 0x00A5) || (c >= 0x20A0 && c <= 0x20BF) || c == 0xFFE0 ||
           c == 0xFFE1 || c == 0xFFE5 || c == 0xFFE6;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char16_t a, char16_t b) { return AsciiLower(a) == AsciiLower(b); });
}

// "General" and its name in Chinese versions, "G/通用格式" (escaped: the
// fuzz build reads this file as GBK); either may follow a locale or numeral
// tag such as "[DBNum1][$-804]".
constexpr std::u16string_view kGeneralNames[] = {u"general", u"G/\u901A\u7528\u683C\u5F0F"};

size_t GeneralNameLength(std::u16string_view rest) {
    for (std::u16string_view name : kGeneralNames) {
        if (StartsWithIgnoringCase(rest, name)) return name.size();
    }
    return 0;
}

struct Findings {
    bool date = false;
    bool currency = false;
};

// A bracketed part: [h], [mm], [ss] are elapsed times; [$¥-804] names a
// currency symbol before the locale; colours, conditions and the like say
// nothing about the kind.
void ClassifyBracket(std::u16string_view content, Findings& findings) {
    if (content.starts_with(u'$')) {
        std::u16string_view symbol = content.substr(1);
        if (!symbol.substr(0, symbol.find(u'-')).empty()) findings.currency = true;
        return;
    }
    bool elapsed = !content.empty() && std::ranges::all_of(content, [](char16_t c) {
        char16_t lower = AsciiLower(c);
        return lower == u'h' || lower == u'm' || lower == u's';
    });
    if (elapsed) findings.date = true;
}

bool IsDateToken(std::u16string_view rest) {
    char16_t lower = AsciiLower(rest[0]);
    if (lower == u'e') return rest.size() < 2 || (rest[1] != u'+' && rest[1] != u'-');
    // "aaa" and "aaaa" are the East Asian weekday, "bb" and "bbbb" the
    // Buddhist year.
    if (lower == u'a') return StartsWithIgnoringCase(rest, u"aaa");
    if (lower == u'b') return StartsWithIgnoringCase(rest, u"bb");
    return lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's' || lower == u'g';
}

}  // namespace

NumberFormatKind ClassifyBuiltInFormat(uint16_t index) {
    auto within = [index](int first, int last) { return index >= first && index <= last; };
    if (within(5, 8) || index == 42 || index == 44) return NumberFormatKind::kCurrency;
    if (within(14, 22) || within(27, 36) || within(45, 47) || within(50, 58) || within(71, 81)) {
        return NumberFormatKind::kDateTime;
    }
    return NumberFormatKind::kPlain;
}

NumberFormatKind ClassifyFormatCode(std::u16string_view code) {
    Findings findings;
    size_t i = 0;
    while (i < code.size()) {
        char16_t c = code[i];
        std::u16string_view rest = code.substr(i);
        if (c == u'"') {
            size_t end = code.find(u'"', i + 1);
            std::u16string_view quoted = code.substr(i + 1, end == std::u16string_view::npos ? end : end - i - 1);
            if (std::ranges::any_of(quoted, IsCurrencySymbol)) findings.currency = true;
            i = end == std::u16string_view::npos ? code.size() : end + 1;
        } else if (c == u'[') {
            size_t end = code.find(u']', i + 1);
            ClassifyBracket(code.substr(i + 1, end == std::u16string_view::npos ? end : end - i - 1), findings);
            i = end == std::u16string_view::npos ? code.size() : end + 1;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            if (c == u'\\' && i + 1 < code.size() && IsCurrencySymbol(code[i + 1])) findings.currency = true;
            i += 2;
        } else if (size_t general = GeneralNameLength(rest); general > 0) {
            i += general;
        } else {
            if (IsCurrencySymbol(c)) findings.currency = true;
            if (IsDateToken(rest)) findings.date = true;
            ++i;
        }
    }
    if (findings.date) return NumberFormatKind::kDateTime;
    return findings.currency ? NumberFormatKind::kCurrency : NumberFormatKind::kPlain;
}

}  // namespace quendra
