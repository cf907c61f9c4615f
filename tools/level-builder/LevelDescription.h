#pragma once
// A level description: the short text a level is written in (the templates it uses, the track and
// the features along it), parsed into a struct, with every mistake found named by file and line.
//
// The text has one statement a line; '#' starts a comment; tokens are separated by spaces or tabs.
// Distances along the track (z) are in world units, heights are above the floor:
//   use <kind> <template>                  kind: floor, jump, water, end, wall, coin or ending
//   use bar <template> <design height>     the height of the bar's underside the template is built for
//   track <z start> <z end> <width>        the floor runs from z start to z end (one `track` line)
//   object <template> [<x> <y> <z>]        any template, at the origin unless a position is given
//   bar <z> <height>                       a limbo bar whose underside is <height> above the floor
//   jump <z> <length>                      a jump zone from z to z + length
//   water <z> <length>                     a water gap from z to z + length (no floor there)
//   end <z>                                the end of the track
//   wall <z>                               a brick wall standing at <z> (its zone just before it)
//   ending <z>                             the bonus run that ends the level, from <z> on
//   coin <z> <count> <spacing> <height> [<x>]
//                                          a row of <count> coins from <z> on, <spacing> apart along
//                                          the track, centred <height> above the floor, <x> across it
//                                          (0, the middle, when not given)
// Numbers are decimal ("12", "-2.5", "1e-3"). A feature line needs its kind's `use` line above it
// (`track` needs `use floor`); `track` may come anywhere. Features lie on the track (ends included);
// water gaps do not overlap (touching is fine); lengths and the width are positive. A coin row's count
// is a whole number of at least 1, its spacing is positive (any value for a single coin), and all
// its coins lie on the track, between its sides.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LevelBuilder {

// A number as written, with the decimal places its text shows ("2.40": 2, "1e-3": 3, "1.5e1": 0), so
// that sums and differences come out as the decimal result (2.4 - 2 is 0.4, not 0.3999999999999999).
struct Number {
    double value = 0;
    int places = 0;
};

// The whole token as a finite decimal number, or nothing ("2.4x", "inf", "" are refused).
std::optional<Number> ParseNumber(std::string_view token);
// The sum or difference, rounded to the larger number of places of the two.
Number operator+(Number a, Number b);
Number operator-(Number a, Number b);

// What a line places. All but the last are the kinds a `use` line names, in this order.
enum class Kind { Floor, Bar, Jump, Water, End, Wall, Coin, Ending, Object };
constexpr int UseKindCount = 8;
std::string_view Keyword(Kind kind);  // "floor", "bar", ..., "wall", "coin", "ending", "object"

struct TemplateUse {
    std::string path;     // empty: no `use` line for this kind
    Number designHeight;  // bar only
    int line = 0;
};

struct Track {
    Number start, end, width;
    int line = 0;
};

// One line that places an instance (an object or a feature), in the order written.
struct Placement {
    Kind kind = Kind::Object;
    int line = 0;
    std::string templatePath;  // object only
    Number x, y, z;            // object: its position; a coin row: its first coin; other features: z alone
    Number size;               // bar: the underside height; jump, water: the length; coin: the spacing
    int count = 1;             // coin: how many in the row
};

// Where coin `index` (from 0) of a row lies along the track, and where its last one does.
Number CoinZ(const Placement& row, int index);
Number LastCoinZ(const Placement& row);

struct LevelError {
    int line = 0;  // 0: the file as a whole
    std::string message;
};

struct LevelDescription {
    std::string file;                                // as given, for messages
    std::array<TemplateUse, UseKindCount> uses;      // by kind, Floor to Ending
    std::optional<Track> track;                      // when a valid `track` line was given
    std::vector<Placement> placements;               // the lines that parsed
    std::vector<LevelError> errors;                  // by line; whole-file errors last

    const TemplateUse& Use(Kind kind) const { return uses[static_cast<size_t>(kind)]; }
    bool Ok() const { return errors.empty(); }
    // "<file>:<line>: <message>", or "<file>: <message>" for an error of the whole file.
    std::string ErrorText(const LevelError& error) const;
};

// Parses a description; `file` names it in the error texts.
LevelDescription ParseLevelDescription(std::string_view text, std::string file);

// Adds an error for each `use` and `object` line whose template has no file
// (<assets folder>/<template>.template.json), each at its line.
void CheckTemplatesExist(LevelDescription& description, const std::string& assetsFolder);

}  // namespace LevelBuilder
