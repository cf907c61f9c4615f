/*
 * Wraps text greedily at spaces, building one row at a time and cutting words that are longer than
 * a row.
 */
#include "framework/ui/MultilineText.h"

#include <algorithm>

namespace Tovik::Framework::TextUtility {

std::string MultilineText::SplitLineToMultiline(std::string_view input, int rowLength) {
    if (input.empty()) return std::string(input);
    // At least 1, because a row of 0 would cut empty pieces from a word and never finish.
    const size_t row = static_cast<size_t>(std::max(rowLength, 1));
    std::string result, line;
    size_t begin = 0;
    while (true) {
        const size_t space = input.find(' ', begin);
        std::string_view word = input.substr(begin, space == std::string_view::npos ? std::string_view::npos : space - begin);
        // A word too long for a row is taken a row at a time.
        while (true) {
            const std::string_view piece = word.substr(0, std::min(word.size(), row));
            // The trailing space is already in line: with row 5, "ab cd" fits (3 + 2), while "abc
            // de" breaks (4 + 2).
            if (line.size() + piece.size() > row) {
                result += line;
                result += '\n';
                line.clear();
            }
            line += piece;
            line += ' ';
            if (word.size() <= row) break;
            word.remove_prefix(row);
        }
        if (space == std::string_view::npos) break;
        begin = space + 1;
    }
    result += line;
    return result;
}

}  // namespace Tovik::Framework::TextUtility
