/*
 * Reads a level description into template uses, a track and placements, collecting errors rather
 * than stopping at the first. ParseLevelDescription hands each line to a Parser, which checks what
 * can be judged at that line; Finish then checks placements against the track, whose line may come
 * after them. CheckTemplatesExist is a later pass that looks on the disk. Numbers carry the
 * decimal places they were written with, and adding or subtracting rounds to them, so positions
 * stay the decimals an author would work out by hand.
 */
#include "tools/level-builder/LevelDescription.h"

#include "engine/assets/JsonFile.h"
#include "engine/math/MathJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>

namespace LevelBuilder {

namespace {

// More coins than this in one row is a typing mistake, not a level.
constexpr int MaxCoinsInRow = 1000;

// Past this many places a double holds nothing more; it also bounds the rounding's text.
constexpr int MaxPlaces = 400;

// Counts the decimal places a number was written with, less its exponent: "2.50" has 2, "1.5e-3"
// has 1 + 3 = 4, "1.25e1" has 2 - 1 = 1, and "1e3" would have -3, which becomes 0. The token must
// already have parsed as a number.
int PlacesOf(std::string_view token) {
    size_t e = token.find_first_of("eE");
    std::string_view mantissa = token.substr(0, e);
    size_t dot = mantissa.find('.');
    long places = dot == std::string_view::npos ? 0 : static_cast<long>(mantissa.size() - dot - 1);
    if (e != std::string_view::npos) {
        std::string_view exponent = token.substr(e + 1);
        // from_chars takes no leading '+', though "1e+3" is a valid number.
        if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
        long value = 0;
        auto [end, ec] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
        // An exponent too long to hold only occurs with a zero mantissa ("0e99999"), where any
        // number of places reads the same.
        if (ec != std::errc()) value = 0;
        // Clamped before the subtraction, so that a huge exponent cannot overflow it.
        places -= std::clamp(value, -long(MaxPlaces), long(MaxPlaces));
    }
    return static_cast<int>(std::clamp(places, 0L, long(MaxPlaces)));
}

// Rounds a result to the given places: 0.1 + 0.2 is 0.30000000000000004 in binary and comes back
// as 0.3 at one place.
Number Rounded(double value, int places) {
    // Finite inputs can still add up to infinity; that is passed on unrounded, for GameReads to
    // judge.
    if (!std::isfinite(value)) return {value, places};
    // The fixed-point text is rounded correctly from the exact binary value; reading it back gives
    // the double nearest the decimal result.
    std::string text = fmt::format("{:.{}f}", value, places);
    // Keeps the unrounded value if the text cannot be read back.
    double rounded = value;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return {rounded, places};
}

// Adding 0.0 turns a negative zero into plain zero, so messages never show "-0".
std::string Num(Number n) { return fmt::format("{}", n.value + 0.0); }

// Whether the scene reader takes the value: it keeps positions and scales as floats and refuses a
// number beyond their range.
bool GameReads(double value) {
    // Only the yes or no is wanted; the converted float is thrown away.
    float ignored = 0;
    return Engine::FloatFromJson(nlohmann::json(value), ignored);
}

std::string GameRangeText() { return fmt::format("the game reads at most {} either way", FLT_MAX); }

std::string Range(Number from, Number to) { return Num(from) + " to " + Num(to); }

// The expected form shown in a wrong-count message. Floor answers for 'track' lines, as there is
// no 'floor' line.
const char* Usage(Kind kind, bool use) {
    if (use) return kind == Kind::Bar ? "use bar <template> <design height>" : "use <kind> <template>";
    switch (kind) {
        case Kind::Floor: return "track <z start> <z end> <width>";
        case Kind::Bar: return "bar <z> <height>";
        case Kind::Jump: return "jump <z> <length>";
        case Kind::Water: return "water <z> <length>";
        case Kind::End: return "end <z>";
        case Kind::Wall: return "wall <z>";
        case Kind::Coin: return "coin <z> <count> <spacing> <height> [<x>]";
        case Kind::Ending: return "ending <z>";
        case Kind::Object: return "object <template> [<x> <y> <z>]";
    }
    return "";
}

std::optional<Kind> KindNamed(std::string_view word) {
    // Tries the enum values from 0 to below UseKindCount, so the kinds allowed after 'use' must be
    // numbered first and without gaps.
    for (int i = 0; i < UseKindCount; ++i)
        if (Keyword(static_cast<Kind>(i)) == word) return static_cast<Kind>(i);
    return std::nullopt;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    // The carriage return counts as space, so files with Windows line ends read the same. The
    // tokens are views into the line and must not outlive its text.
    const char* space = " \t\r\v\f";
    size_t at = line.find_first_not_of(space);
    while (at != std::string_view::npos) {
        size_t end = line.find_first_of(space, at);
        tokens.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? end : line.find_first_not_of(space, end);
    }
    return tokens;
}

void SortByLine(std::vector<LevelError>& errors) {
    std::stable_sort(errors.begin(), errors.end(), [](const LevelError& a, const LevelError& b) {
        return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
    });
}

// Fills the description it was given, which must outlive it. Line is called for each line in order
// and Finish once at the end; m_Line is the line that Error reports against.
class Parser {
public:
    explicit Parser(LevelDescription& out) : m_Out(out) {}

    void Line(int line, std::string_view text) {
        // A '#' starts a comment anywhere on a line, even inside a path. Without one, find gives
        // npos and substr keeps the whole text.
        text = text.substr(0, text.find('#'));
        std::vector<std::string_view> tokens = Tokens(text);
        if (tokens.empty()) return;
        m_Line = line;
        std::string_view keyword = tokens.front();
        std::vector<std::string_view> args(tokens.begin() + 1, tokens.end());
        if (keyword == "use") return Use(args);
        if (keyword == "track") return TrackLine(args);
        if (keyword == "object") return Object(args);
        if (keyword == "coin") return CoinRow(args);
        // 'coin' is taken above because its arguments differ. 'floor' is a known kind but not a
        // line keyword, so it drops through to the unknown keyword error.
        if (auto kind = KindNamed(keyword); kind && *kind != Kind::Floor) return Feature(*kind, args);
        Error(fmt::format("unknown keyword '{}'", keyword));
    }

    // The checks that need the whole file: the track's presence and what lies on it.
    void Finish() {
        // A track line that was present but faulty has already been reported. Placements are then
        // left unchecked, as there is no range to hold them against.
        if (m_TrackLine == 0) {
            m_Out.errors.push_back({0, "no 'track' line"});
        } else if (m_Out.track) {
            CheckOnTrack(*m_Out.track);
        }
        SortByLine(m_Out.errors);
    }

private:
    void Error(std::string message) { m_Out.errors.push_back({m_Line, std::move(message)}); }

    void WrongCount(Kind kind, bool use) {
        Error(fmt::format("wrong number of arguments to '{}' (expected: {})", use ? "use" : Keyword(kind),
                          Usage(kind, use)));
    }

    // Every token as a number, or false with the first bad one reported.
    bool Numbers(const std::vector<std::string_view>& tokens, std::vector<Number>& out) {
        for (std::string_view token : tokens) {
            auto n = ParseNumber(token);
            if (!n) {
                Error(fmt::format("'{}' is not a number", token));
                return false;
            }
            if (!GameReads(n->value)) {
                Error(fmt::format("'{}' is out of range ({})", token, GameRangeText()));
                return false;
            }
            // On a bad token the numbers before it stay in `out`, so callers must stop when this
            // returns false.
            out.push_back(*n);
        }
        return true;
    }

    bool TemplatePath(std::string_view path) {
        std::string problem = Engine::CheckAssetPath(path);
        if (!problem.empty()) Error(fmt::format("bad template path '{}': {}", path, problem));
        return problem.empty();
    }

    bool Used(Kind kind, std::string_view keyword) {
        // A line of 0 means no accepted 'use' so far. Order therefore matters: a 'bar' line above
        // 'use bar' is an error, and so is one below a 'use bar' line that was refused.
        if (m_Out.Use(kind).line != 0) return true;
        Error(fmt::format("'{}' before any 'use {}' line", keyword, Keyword(kind)));
        return false;
    }

    bool Positive(Number n, std::string_view what) {
        if (n.value > 0) return true;
        Error(fmt::format("the {} must be positive, not {}", what, Num(n)));
        return false;
    }

    void Use(const std::vector<std::string_view>& args) {
        // With no kind to go by, any kind but Bar gives the general usage text.
        if (args.empty()) return WrongCount(Kind::Floor, true);
        auto kind = KindNamed(args[0]);
        if (!kind) return Error(fmt::format("unknown kind '{}' (expected floor, bar, jump, water, end, wall, coin or ending)", args[0]));
        // Only a bar takes a third argument, its design height; for the other kinds the number
        // list below is empty.
        if (args.size() != (*kind == Kind::Bar ? 3u : 2u)) return WrongCount(*kind, true);
        std::vector<Number> numbers;
        if (!TemplatePath(args[1]) || !Numbers({args.begin() + 2, args.end()}, numbers)) return;
        // The kind's value is its index in `uses`.
        TemplateUse& use = m_Out.uses[static_cast<size_t>(*kind)];
        if (use.line != 0)
            return Error(fmt::format("a second 'use {}' line (the first is at line {})", Keyword(*kind), use.line));
        use.path = std::string(args[1]);
        if (!numbers.empty()) use.designHeight = numbers[0];
        // A nonzero line marks the entry as given, so it is set only once every check has passed;
        // a refused line leaves room for a corrected one later.
        use.line = m_Line;
    }

    void TrackLine(const std::vector<std::string_view>& args) {
        if (m_TrackLine != 0) return Error(fmt::format("a second 'track' line (the first is at line {})", m_TrackLine));
        // Noted before the checks, so a faulty track line still counts as the track: Finish does
        // not call it missing, and a later one is reported as a second.
        m_TrackLine = m_Line;
        if (args.size() != 3) return WrongCount(Kind::Floor, false);
        std::vector<Number> n;
        if (!Numbers(args, n) || !Used(Kind::Floor, "track")) return;
        if (n[1].value <= n[0].value)
            return Error(fmt::format("the track's length must be positive (it runs from {})", Range(n[0], n[1])));
        if (!Positive(n[2], "width")) return;
        // Both ends can fit a float while their difference does not: -3e38 to 3e38 is 6e38 long,
        // past the limit of about 3.4e38.
        if (!GameReads((n[1] - n[0]).value))
            return Error(fmt::format("the track is too long ({}; {})", Range(n[0], n[1]), GameRangeText()));
        m_Out.track = Track{n[0], n[1], n[2], m_Line};
    }

    void Object(const std::vector<std::string_view>& args) {
        // Either the template alone, which keeps the placement's default position, or all three
        // coordinates. No 'use' line is needed, since the line names its own template.
        if (args.size() != 1 && args.size() != 4) return WrongCount(Kind::Object, false);
        std::vector<Number> n;
        if (!TemplatePath(args[0]) || !Numbers({args.begin() + 1, args.end()}, n)) return;
        Placement p;
        p.kind = Kind::Object;
        p.line = m_Line;
        p.templatePath = std::string(args[0]);
        if (!n.empty()) {
            p.x = n[0];
            p.y = n[1];
            p.z = n[2];
        }
        m_Out.placements.push_back(std::move(p));
    }

    void CoinRow(const std::vector<std::string_view>& args) {
        if (args.size() != 4 && args.size() != 5) return WrongCount(Kind::Coin, false);
        std::vector<Number> n;
        if (!Numbers(args, n) || !Used(Kind::Coin, "coin")) return;
        // The count must also be written whole: "3" and "1e2" pass, "3.0" has one decimal place
        // and is refused. The range is checked before the cast to int below, so the value fits.
        if (n[1].places != 0 || n[1].value != std::floor(n[1].value) || n[1].value < 1 || n[1].value > MaxCoinsInRow)
            return Error(fmt::format("the coin count must be a whole number from 1 to {}, not '{}'", MaxCoinsInRow, args[1]));
        Placement p;
        p.kind = Kind::Coin;
        p.line = m_Line;
        p.z = n[0];
        p.count = static_cast<int>(n[1].value);
        p.size = n[2];
        p.y = n[3];
        if (n.size() == 5) p.x = n[4];
        // A single coin has no neighbour, so its spacing may be anything, zero included.
        if (p.count > 1 && !Positive(p.size, "coin spacing")) return;
        m_Out.placements.push_back(p);
    }

    void Feature(Kind kind, const std::vector<std::string_view>& args) {
        // These three take only z; bar, jump and water take a second number.
        const size_t count = kind == Kind::End || kind == Kind::Wall || kind == Kind::Ending ? 1 : 2;
        if (args.size() != count) return WrongCount(kind, false);
        std::vector<Number> n;
        if (!Numbers(args, n) || !Used(kind, Keyword(kind))) return;
        // A bar's second number is a height, not a length, and may be zero or negative as far as
        // this check goes.
        if ((kind == Kind::Jump || kind == Kind::Water) && !Positive(n[1], "length")) return;
        Placement p;
        p.kind = kind;
        p.line = m_Line;
        p.z = n[0];
        // What size means depends on the kind: a height for a bar, a length for a jump or water,
        // the spacing for coins.
        if (count == 2) p.size = n[1];
        m_Out.placements.push_back(p);
    }

    void CheckOnTrack(const Track& track) {
        // Both ends of the track count as on it. This relies on the rounded sums: a jump from 0.1
        // of length 0.2 ends at exactly 0.3 and fits a track ending there, where the raw sum would
        // fall just outside.
        auto on = [&](Number z) { return z.value >= track.start.value && z.value <= track.end.value; };
        const std::string trackRange = Range(track.start, track.end);
        struct Gap {
            Number start, end;
            int line;
        };
        std::map<double, Gap> gaps;  // the accepted gaps by where they start
        for (const Placement& p : m_Out.placements) {
            // Error reports against m_Line, so it is set back to the line each placement came
            // from.
            m_Line = p.line;
            // Meaningful for jump and water only; for other kinds size is not a length and this
            // goes unused.
            const Number end = p.z + p.size;
            switch (p.kind) {
                case Kind::Bar:
                    // Each height fits a float by itself, but their difference may not.
                    if (!GameReads((p.size - m_Out.Use(Kind::Bar).designHeight).value)) {
                        Error(fmt::format("bar height {} is too far from the design height {} ({})", Num(p.size),
                                          Num(m_Out.Use(Kind::Bar).designHeight), GameRangeText()));
                        break;
                    }
                    // A bar of acceptable height still has to stand on the track, like the kinds
                    // below.
                    [[fallthrough]];
                case Kind::End:
                case Kind::Wall:
                case Kind::Ending:
                    if (!on(p.z))
                        Error(fmt::format("{} at z={} is outside the track ({})", Keyword(p.kind), Num(p.z), trackRange));
                    break;
                case Kind::Jump:
                    if (!on(p.z) || !on(end))
                        Error(fmt::format("jump zone from {} is outside the track ({})", Range(p.z, end), trackRange));
                    break;
                case Kind::Coin: {
                    // Only the first and last coin are checked, since the ones between lie between
                    // them. A row outside in z is not also checked for x, so it gives one error.
                    const Number last = LastCoinZ(p);
                    if (!on(p.z) || !on(last))
                        Error(fmt::format("coin row from {} is outside the track ({})", Range(p.z, last), trackRange));
                    else if (std::fabs(p.x.value) > track.width.value / 2)
                        Error(fmt::format("coin row at x={} is off the side of the track ({} wide)", Num(p.x), Num(track.width)));
                    break;
                }
                case Kind::Water: {
                    if (!on(p.z) || !on(end)) {
                        Error(fmt::format("water gap from {} is outside the track ({})", Range(p.z, end), trackRange));
                        break;
                    }
                    // The accepted gaps do not overlap, so only the nearest one starting before this
                    // gap's end can reach into it.
                    auto next = gaps.lower_bound(end.value);
                    // `next` is the first gap starting at or after this one's end, so the gap
                    // before it is the one to compare with. Given 10 to 14, a new gap 12 to 16
                    // overlaps because 12 < 14, while 14 to 18 only touches and is accepted.
                    if (next != gaps.begin()) {
                        const Gap& g = std::prev(next)->second;
                        if (p.z.value < g.end.value) {
                            Error(fmt::format("water gap from {} overlaps the one at line {} (from {})", Range(p.z, end),
                                              g.line, Range(g.start, g.end)));
                            break;
                        }
                    }
                    // Gaps reported as errors are not stored, so later ones are compared with
                    // accepted gaps only. The map orders them by z, as the file may list them in
                    // any order.
                    gaps.emplace(p.z.value, Gap{p.z, end, p.line});
                    break;
                }
                // Objects may stand anywhere, on the track or off it.
                default: break;
            }
        }
    }

    LevelDescription& m_Out;
    int m_Line = 0;
    int m_TrackLine = 0;  // the first `track` line, valid or not
};

}  // namespace

std::optional<Number> ParseNumber(std::string_view token) {
    double value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be used up, so "12m" is refused. from_chars also reads "inf" and "nan",
    // which the last test turns away, and it accepts no leading '+', so "+5" is not a number here.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return Number{value, PlacesOf(token)};
}

Number operator+(Number a, Number b) {
    // The finer of the two operands sets the places: 1.5 + 0.25 is kept to two, giving 1.75.
    return Rounded(a.value + b.value, std::max(a.places, b.places));
}

Number operator-(Number a, Number b) {
    return Rounded(a.value - b.value, std::max(a.places, b.places));
}

// These words are both what KindNamed matches in the file and what messages print, so changing one
// changes the description language.
std::string_view Keyword(Kind kind) {
    switch (kind) {
        case Kind::Floor: return "floor";
        case Kind::Bar: return "bar";
        case Kind::Jump: return "jump";
        case Kind::Water: return "water";
        case Kind::End: return "end";
        case Kind::Wall: return "wall";
        case Kind::Coin: return "coin";
        case Kind::Ending: return "ending";
        case Kind::Object: return "object";
    }
    return "";
}

Number CoinZ(const Placement& row, int index) {
    Number z = row.z;
    // Steps coin by coin, rounding each time, instead of multiplying: from 10 with spacing 2.5,
    // index 3 goes 12.5, 15, 17.5. Index 0 is the row's own z.
    for (int i = 0; i < index; ++i) z = z + row.size;
    return z;
}

// Five coins from 10 at 2.5 apart end at index 4, z = 20. CoinRow has made sure the count is at
// least 1.
Number LastCoinZ(const Placement& row) { return CoinZ(row, row.count - 1); }

std::string LevelDescription::ErrorText(const LevelError& error) const {
    // Lines count from 1, which leaves 0 free to mean the whole file.
    if (error.line == 0) return fmt::format("{}: {}", file, error.message);
    return fmt::format("{}:{}: {}", file, error.line, error.message);
}

LevelDescription ParseLevelDescription(std::string_view text, std::string file) {
    LevelDescription out;
    out.file = std::move(file);
    Parser parser(out);
    int line = 1;
    size_t at = 0;
    // The comparison includes the end, so an empty text or a final newline gives one last empty
    // line, which the parser skips. After the last line `at` is size + 1 and the loop stops.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        parser.Line(line++, text.substr(at, end - at));
        at = end + 1;
    }
    parser.Finish();
    return out;
}

void CheckTemplatesExist(LevelDescription& description, const std::string& assetsFolder) {
    // Remembers the answer for each path, so a template used many times is looked up on disk once,
    // while every line naming a missing one still gets its own error.
    std::map<std::string, bool, std::less<>> found;
    auto check = [&](const std::string& path, int line) {
        const std::string file = assetsFolder + "/" + path + ".template.json";
        auto [at, added] = found.try_emplace(path, false);
        if (added) {
            std::error_code ec;
            // With the error code, a failed lookup counts as not there instead of throwing.
            at->second = std::filesystem::is_regular_file(file, ec);
        }
        if (!at->second) description.errors.push_back({line, fmt::format("no template '{}' ({} is not there)", path, file)});
    };
    for (const TemplateUse& use : description.uses)
        if (use.line != 0) check(use.path, use.line);
    for (const Placement& p : description.placements)
        if (p.kind == Kind::Object) check(p.templatePath, p.line);
    // The new errors were added behind the parser's sorted ones, so the list is sorted again
    // before anyone prints it.
    SortByLine(description.errors);
}

}  // namespace LevelBuilder
