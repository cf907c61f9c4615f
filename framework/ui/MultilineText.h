#pragma once
// MultilineText::SplitLineToMultiline: word wrap at spaces. Each word is followed by one space,
// which counts towards the next word's fit, so every line, the last too, ends with a space; a
// line is ended (with '\n') before a word that would take it past rowLength; a word longer than
// rowLength is cut into pieces of rowLength. Consecutive spaces give empty words. Empty input is
// returned as it is; rowLength must be at least 1.
#include <string>
#include <string_view>

namespace Tovik::Framework::TextUtility {

class MultilineText {
public:
    MultilineText() = delete;
    static std::string SplitLineToMultiline(std::string_view input, int rowLength);
};

}  // namespace Tovik::Framework::TextUtility
