#pragma once
// NumberFormat: the one formatter of resource numbers in the UI. Large numbers are shortened with
// a thousands unit (12345 -> "12.3K"); separators are the invariant ones (',' groups thousands,
// '.' starts the decimals).
//
//   FormatHuge(int)         the leading group of thousands m (1..999) and the k groups after it:
//                           m <= 9: one more group is kept and the unit drops by one
//                                   (1234 -> "1,234", 5678901 -> "5,678K"; below 1000 no unit);
//                           m <= 99: one decimal at most, halves away from zero (12250 -> "12.3K",
//                                    15000 -> "15K", 99960 -> "100K");
//                           else the leading group alone (123456 -> "123K").
//   FormatHuge(float, p)    the whole part by FormatHuge(int); below 10000 in size, a point and
//                           exactly p (0..9) decimals, truncated in single precision, not rounded
//                           (3.14159 -> "3.14", 0.29 -> "0.28"); p = 0 gives ".0". The sign of a
//                           value between -1 and 0 is lost (-0.5 -> "0.50").
//   GetUnitSymbol(k)        "" below 1, "K", "M", "B"; above 3 an ArgumentOutOfRangeException.
//   PersianizeDigits(...)   digits 0-9 replaced by the Arabic-Indic digits U+0660..U+0669 (UTF-8);
//                           empty or blank text gives "". Numbers are turned into plain text first.
//   Reverse(text)           the characters (UTF-8 code points) in reverse order.
#include <string>
#include <string_view>

namespace Tovik::Framework {

class NumberFormat {
public:
    static constexpr int Thousand = 1000;
    static constexpr int TenThousand = 10000;

    NumberFormat() = delete;

    static std::string FormatHuge(int number);
    static std::string FormatHuge(float number, int floatingPrecision);
    static std::string GetUnitSymbol(int thousandCount);
    static std::string PersianizeDigits(int number);
    static std::string PersianizeDigits(float number);
    static std::string PersianizeDigits(std::string_view text);
    static std::string Reverse(std::string_view text);
};

}  // namespace Tovik::Framework
