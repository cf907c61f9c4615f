#include "framework/ui/NumberFormat.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Font.h"  // NextCodePoint

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Tovik::Framework {
namespace {

int64_t PowerOfThousand(int k) {
    int64_t p = 1;
    for (int i = 0; i < k; ++i) p *= NumberFormat::Thousand;
    return p;
}

// "#,0": digit groups of three, no decimals.
std::string Grouped(int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// "0.#" of sign x magnitude / divisor, halves away from zero. The quotient is a short decimal
// (a 32-bit integer over a power of 1000), so it is rounded exactly in integers: 12.35 is a half
// here, as it is on paper, whatever its nearest double would say.
std::string OneDecimal(int sign, int64_t magnitude, int64_t divisor) {
    const int64_t tenths = (magnitude * 10 + divisor / 2) / divisor;
    std::string out = sign < 0 ? "-" : "";
    out += std::to_string(tenths / 10);
    if (tenths % 10 != 0) out += '.' + std::to_string(tenths % 10);
    return out;
}

}  // namespace

std::string NumberFormat::FormatHuge(int number) {
    const int64_t n = number;  // 64 bits: the size of INT_MIN fits
    const int sign = (n > 0) - (n < 0);
    const int64_t a = n < 0 ? -n : n;
    int k = 0;
    int64_t m = a;
    while (m >= Thousand) {
        m /= Thousand;
        ++k;
    }
    std::string text;
    if (m <= 9) {
        int64_t d = 1;
        if (k > 0) {
            d = PowerOfThousand(k - 1);
            k -= 1;
        } else {
            k = -1;
        }
        text = Grouped(sign * (a / d));
    } else if (m <= 99) {
        text = OneDecimal(sign, a, PowerOfThousand(k));
    } else {
        text = std::to_string(sign * m);
    }
    return text + GetUnitSymbol(k);
}

std::string NumberFormat::FormatHuge(float number, int floatingPrecision) {
    if (std::isnan(number)) number = 0;
    const float whole = std::trunc(number);
    const int integer = whole >= 2147483648.0f ? INT_MAX : whole <= -2147483648.0f ? INT_MIN : static_cast<int>(whole);
    std::string text = FormatHuge(integer);
    if (number <= -TenThousand || number >= TenThousand) return text;

    const float magnitude = std::fabs(number);
    float fraction = magnitude - std::trunc(magnitude);  // exact in floats
    const int p = std::clamp(floatingPrecision, 0, 9);
    if (p == 0) return text + ".0";
    // In single precision on purpose: 0.29f is just below 0.29 and shows as 0.28. The product stays
    // below 10^p for every float fraction, so q has at most p digits.
    for (int i = 0; i < p; ++i) fraction *= 10.0f;
    const int q = static_cast<int>(fraction);
    const std::string digits = q > 0 ? std::to_string(q) : std::string();
    const int zeros = std::max(0, p - static_cast<int>(digits.size()));
    return text + '.' + std::string(static_cast<size_t>(zeros), '0') + digits;
}

std::string NumberFormat::GetUnitSymbol(int thousandCount) {
    if (thousandCount < 1) return {};
    switch (thousandCount) {
        case 1: return "K";
        case 2: return "M";
        case 3: return "B";
        default:
            throw Engine::ArgumentOutOfRangeException(
                "thousandCount",
                fmt::format("The number is too big! Unit for more than billion is not supported. Thousand count: {0} "
                            "should be between0 and 3",
                            thousandCount));
    }
}

std::string NumberFormat::PersianizeDigits(int number) { return PersianizeDigits(std::to_string(number)); }

// The shortest text that reads back as the same float ("3.14", "0.1", "1e+10").
std::string NumberFormat::PersianizeDigits(float number) { return PersianizeDigits(fmt::format("{}", number)); }

std::string NumberFormat::PersianizeDigits(std::string_view text) {
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    });
    if (blank) return {};
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // U+0660 + d in UTF-8: D9 A0+d
            out += static_cast<char>(0xD9);
            out += static_cast<char>(0xA0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

std::string NumberFormat::Reverse(std::string_view text) {
    std::string out(text.size(), '\0');
    size_t write = text.size();
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        Engine::NextCodePoint(text, i);  // a code point's bytes move together
        write -= i - start;
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(i),
                  out.begin() + static_cast<std::ptrdiff_t>(write));
    }
    return out;
}

}  // namespace Tovik::Framework
