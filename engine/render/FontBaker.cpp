/*
 * Turns a TrueType file into glyph boxes and a coverage bitmap. BakedFont::Bake loads the file,
 * lets CheckTrueTypeData walk its headers and tables, and only then opens it with stb_truetype,
 * looks up each wanted code point and packs the ranges. CheckCharacterMap is the last step of that
 * walk. The presence flags, the packed glyphs and IndexOf share one numbering, range after range
 * in the order given, so a change to it must be made in all of them.
 */
#include "engine/render/FontBaker.h"

#include "engine/log/Log.h"

#include <fstream>
#include <iterator>

// The only copy of the rasteriser in the program; Font and UIFont reach it through BakedFont.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {
namespace {

// Big-endian reads; callers have checked that the bytes are there.
uint32_t U16(std::span<const uint8_t> d, size_t at) { return static_cast<uint32_t>(d[at] << 8 | d[at + 1]); }
uint32_t U32(std::span<const uint8_t> d, size_t at) { return U16(d, at) << 16 | U16(d, at + 2); }
bool TagIs(std::span<const uint8_t> d, size_t at, const char* tag) {
    for (size_t k = 0; k < 4; ++k)
        if (d[at + k] != static_cast<uint8_t>(tag[k])) return false;
    return true;
}

struct Table {
    size_t offset = 0, length = 0;
    bool found = false;
};

// The character map the rasteriser reads: the last Unicode one in the list, as it chooses. Checks
// that every read a lookup makes lies inside the map (so inside the data).
std::string CheckCharacterMap(std::span<const uint8_t> d, const Table& cmap) {
    if (cmap.length < 4) return "its 'cmap' table is too short";
    const uint32_t count = U16(d, cmap.offset + 2);
    if (4 + 8 * static_cast<size_t>(count) > cmap.length) return "its 'cmap' table ends inside its list of maps";
    size_t chosen = 0;
    // The loop goes on after a match, so a later Unicode map replaces an earlier one, yet each
    // match must lie inside the table.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = cmap.offset + 4 + 8 * static_cast<size_t>(i);
        const uint32_t platform = U16(d, record), encoding = U16(d, record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = U32(d, record + 4);
            // An offset of 0 would point at the table's own header, and 0 also stands for "none
            // found" after the loop. The 4 bytes cover the format and the field after it.
            if (chosen == 0 || chosen + 4 > cmap.length) return "a 'cmap' map lies outside the table";
        }
    }
    if (chosen == 0) return "its 'cmap' table has no Unicode map";
    const size_t at = cmap.offset + chosen;  // the map, in the data
    const size_t room = cmap.length - chosen;
    const uint32_t format = U16(d, at);
    switch (format) {
        case 0:
            if (U16(d, at + 2) > room) return "its 'cmap' byte map runs past the table";
            return {};
        case 6: {
            if (room < 10 || 10 + 2 * static_cast<size_t>(U16(d, at + 8)) > room)
                return "its 'cmap' trimmed map runs past the table";
            return {};
        }
        case 4: {
            if (room < 14) return "its 'cmap' segment map is too short";
            const uint32_t segments = U16(d, at + 6) / 2;
            // Sixteen bytes of fixed fields and four arrays of 2 bytes per segment: 3 segments
            // need 40 bytes.
            if (segments == 0 || 16 + 8 * static_cast<size_t>(segments) > room)
                return "its 'cmap' segment map runs past the table";
            // The lookup is a binary search steered by these three fields: they must be the ones
            // the segment count gives.
            uint32_t power = 1, log2 = 0;
            while (power * 2 <= segments) power *= 2, ++log2;
            // For 5 segments power is 4 and log2 is 2, so the fields must hold 8, 2 and 2.
            if (U16(d, at + 8) != 2 * power || U16(d, at + 10) != log2 || U16(d, at + 12) != 2 * (segments - power))
                return "its 'cmap' segment map has a broken search header";
            const size_t ends = at + 14, starts = ends + 2 * segments + 2, ranges = starts + 4 * segments;
            for (uint32_t s = 0; s < segments; ++s) {
                const uint32_t end = U16(d, ends + 2 * s), start = U16(d, starts + 2 * s);
                const uint32_t rangeOffset = U16(d, ranges + 2 * s);
                // With an offset of 0 the glyph comes from the segment's delta without a further
                // read, and a segment whose start is above its end matches no character.
                if (rangeOffset == 0 || start > end) continue;
                // The glyph numbers of the segment's last character must lie inside the map.
                const size_t last = ranges + 2 * s + rangeOffset + 2 * static_cast<size_t>(end - start);
                // The offset counts from its own slot: slot 100, offset 20 and characters 10..14
                // put the last glyph number at 128, so bytes 128 and 129 must be inside.
                if (last + 2 > at + room) return "its 'cmap' segment map points past the table";
            }
            return {};
        }
        case 12:
        case 13: {
            if (room < 16 || U32(d, at + 4) > room || 16 + 12 * static_cast<size_t>(U32(d, at + 12)) > U32(d, at + 4))
                return "its 'cmap' group map runs past the table";
            return {};
        }
        default:
            return fmt::format("its 'cmap' map has format {}, which is not read", format);
    }
}

}  // namespace

// Each test makes the reads after it valid, so their order matters: header, directory, table
// bounds, table lengths, then contents. The first problem found is returned, and `offset` stays 0
// with it.
std::string CheckTrueTypeData(std::span<const uint8_t> d, int& offset) {
    offset = 0;
    if (d.empty()) return "the file is empty";
    if (d.size() < 12) return fmt::format("the file ends inside the font's header ({} bytes)", d.size());
    size_t start = 0;
    if (TagIs(d, 0, "ttcf")) {  // a collection: its first font
        if (d.size() < 16) return "the file ends inside the collection's header";
        if (U32(d, 4) != 0x00010000u && U32(d, 4) != 0x00020000u) return "the collection's header has an unknown version";
        if (U32(d, 8) == 0) return "the collection holds no font";
        start = U32(d, 12);
        // The size is at least 12 here, so the subtraction can't wrap, and a whole header fits at
        // `start`.
        if (start > d.size() - 12) return "the collection's first font lies past the end of the file";
    }
    const uint32_t version = U32(d, start);
    if (version != 0x00010000u && !TagIs(d, start, "true"))
        return TagIs(d, start, "OTTO") ? "its outlines are not TrueType outlines" : "it does not start like a TrueType font";
    const size_t tableCount = U16(d, start + 4);
    if (start + 12 + 16 * tableCount > d.size())
        return fmt::format("the file ends inside its table directory ({} tables)", tableCount);

    // The references bound after the search rely on this order; change both together.
    const char* const required[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
    Table tables[std::size(required)];
    for (size_t i = 0; i < tableCount; ++i) {
        const size_t record = start + 12 + 16 * i;
        const size_t at = U32(d, record + 8), length = U32(d, record + 12);
        const std::string tag(reinterpret_cast<const char*>(&d[record]), 4);
        // Testing `at` first keeps the subtraction from wrapping. Tables that are not required are
        // held to this too.
        if (at > d.size() || length > d.size() - at)
            return fmt::format("its '{}' table lies past the end of the file", tag);
        for (size_t k = 0; k < std::size(required); ++k)
            if (!tables[k].found && TagIs(d, record, required[k])) tables[k] = {at, length, true};
    }
    for (size_t k = 0; k < std::size(required); ++k)
        if (!tables[k].found) return fmt::format("it has no '{}' table", required[k]);
    const Table &cmap = tables[0], &head = tables[1], &hhea = tables[2], &hmtx = tables[3], &loca = tables[4],
                &glyf = tables[5], &maxp = tables[6];

    if (head.length < 54) return "its 'head' table is too short";
    if (hhea.length < 36) return "its 'hhea' table is too short";
    if (maxp.length < 6) return "its 'maxp' table is too short";
    if (U16(d, head.offset + 18) == 0) return "its 'head' table gives an em of 0 units";
    const size_t glyphs = U16(d, maxp.offset + 4);
    const uint32_t locaFormat = U16(d, head.offset + 50);
    if (locaFormat > 1) return fmt::format("its 'head' table gives glyph locations format {}", locaFormat);

    const size_t longMetrics = U16(d, hhea.offset + 34);
    // Glyphs past the long entries reuse the last one's advance, so there must be at least one.
    if (longMetrics == 0) return "its 'hhea' table gives no glyph advances";
    // Long entries take 4 bytes and the remaining glyphs 2 each: 100 glyphs with 98 long entries
    // need 396. The condition keeps the subtraction from wrapping when there are fewer glyphs than
    // entries.
    if (4 * longMetrics + (glyphs > longMetrics ? 2 * (glyphs - longMetrics) : 0) > hmtx.length)
        return "its 'hmtx' table is shorter than its glyph count needs";

    const size_t entry = locaFormat == 1 ? 4 : 2;
    // A glyph ends where the next one begins, hence one entry more than there are glyphs: 100
    // glyphs take 202 or 404 bytes.
    if ((glyphs + 1) * entry > loca.length) return "its 'loca' table is shorter than its glyph count needs";
    size_t previous = 0;
    for (size_t g = 0; g <= glyphs; ++g) {
        const size_t at = loca.offset + g * entry;
        // The short format stores half the byte position: 150 means byte 300.
        const size_t place = entry == 4 ? U32(d, at) : 2 * static_cast<size_t>(U16(d, at));
        // Positions that never fall and stay within the table give every glyph a length of 0 or
        // more inside it.
        if (place < previous || place > glyf.length)
            return fmt::format("its 'loca' table places glyph {} outside the 'glyf' table", g);
        previous = place;
    }

    std::string problem = CheckCharacterMap(d, cmap);
    if (problem.empty()) offset = static_cast<int>(start);
    return problem;
}

// Resets the font, then fills it stage by stage. A failed stage logs and leaves m_Baked false,
// with no glyphs and no bitmap. Baking again invalidates pointers got earlier from Find.
bool BakedFont::Bake(const std::string& path, const FontBakeSettings& settings) {
    m_Baked = false;
    m_Ranges.assign(settings.ranges.begin(), settings.ranges.end());
    m_Glyphs.clear();
    m_Present.clear();
    m_Bitmap.clear();
    m_Width = m_Height = 0;
    const std::string_view consequence = settings.consequence;

    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(fmt::format("The font \"{}\" could not be opened; {}.", path, consequence));
        return false;
    }
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration. The rasteriser's info points into this buffer, so it must outlive `info`.
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int offset = 0;
    const std::string problem = CheckTrueTypeData(data, offset);
    stbtt_fontinfo info;
    if (!problem.empty() || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Error(fmt::format("The font \"{}\" can't be read: {}; {}.", path,
                               problem.empty() ? "the rasteriser refused it" : problem, consequence));
        return false;
    }

    size_t total = 0;
    for (const CodeRange& r : m_Ranges) total += static_cast<size_t>(r.count);
    m_Present.assign(total, 0);
    size_t index = 0;
    for (const CodeRange& r : m_Ranges) {
        for (int k = 0; k < r.count; ++k, ++index) {
            const int codePoint = static_cast<int>(r.first) + k;
            const int glyph = stbtt_FindGlyphIndex(&info, codePoint);
            // The location table was checked only for the glyphs 'maxp' counts, while the
            // character map may name a higher number. Each code point is tested here, before
            // packing looks the same ones up.
            if (glyph >= info.numGlyphs) {
                Log::Error(fmt::format("The font \"{}\" can't be read: its 'cmap' table gives U+{:04X} glyph {} of {}; {}.",
                                       path, codePoint, glyph, info.numGlyphs, consequence));
                m_Present.clear();
                return false;
            }
            // Glyph 0 is the font's "missing" glyph. Such a code point keeps its slot, so the
            // numbering of the others does not shift, but IndexOf reports it as absent.
            m_Present[index] = glyph != 0;
        }
    }

    std::vector<uint8_t> bitmap(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height), 0);
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> ranges;
    size_t first = 0;
    for (const CodeRange& r : m_Ranges) {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE negates the size, which tells the library to measure the em square
        // instead of ascent minus descent.
        range.font_size = settings.scale == FontScale::Em ? STBTT_POINT_SIZE(settings.pixels) : settings.pixels;
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = r.count;
        // Each range writes to its own stretch of `packed`, which must not be resized while these
        // pointers are in use.
        range.chardata_for_range = packed.data() + first;
        ranges.push_back(range);
        first += static_cast<size_t>(r.count);
    }
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, bitmap.data(), settings.width, settings.height, 0, settings.padding, nullptr)) {
        Log::Error(fmt::format("The font \"{}\" could not start packing; {}.", path, consequence));
        m_Present.clear();
        return false;
    }
    // Font index 0 selects the same first font of a collection that the check went through.
    const int fitted = stbtt_PackFontRanges(&context, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Ends the packing before the result is tested, so its working memory is freed on failure too.
    stbtt_PackEnd(&context);
    if (!fitted) {
        Log::Error(fmt::format("The font \"{}\" does not fit a {}x{} bitmap at {} pixels; {}.", path, settings.width,
                               settings.height, settings.pixels, consequence));
        m_Present.clear();
        return false;
    }

    m_Glyphs.resize(total);
    for (size_t i = 0; i < total; ++i) {
        const stbtt_packedchar& p = packed[i];
        m_Glyphs[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    stbtt_GetFontVMetrics(&info, &m_Metrics.ascent, &m_Metrics.descent, &m_Metrics.lineGap);
    m_Metrics.unitsPerEm = static_cast<int>(U16(data, static_cast<size_t>(info.head) + 18));
    m_Bitmap = std::move(bitmap);
    m_Width = settings.width;
    m_Height = settings.height;
    // Set last, once the glyphs, metrics and bitmap are all in place.
    m_Baked = true;
    return true;
}

// Adds up the counts of the ranges passed over. With ranges 32..126 and 160..255, code point 233
// gives 95 + 73 = 168. The m_Baked test comes first because a failed Bake keeps m_Ranges but
// empties m_Present, which would then be indexed out of bounds. Where ranges overlap, the first
// one holding the code point decides.
int BakedFont::IndexOf(uint32_t codePoint) const {
    if (!m_Baked) return -1;
    int base = 0;
    for (const CodeRange& r : m_Ranges) {
        if (codePoint >= r.first && codePoint < r.first + static_cast<uint32_t>(r.count)) {
            const int index = base + static_cast<int>(codePoint - r.first);
            return m_Present[static_cast<size_t>(index)] ? index : -1;
        }
        base += r.count;
    }
    return -1;
}

}  // namespace Engine
