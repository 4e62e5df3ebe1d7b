// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/soundfont/SoundFontIndex.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace fretlark {

namespace {

// The chunks of a SoundFont's preset data, in the order the format keeps
// them, with the size of one record of each.
struct ListFormat {
    const char* id;
    std::size_t recordSize;
};
// List values index this table: read() and image() walk the lists by index and take each list's id
// and record size from here.
constexpr ListFormat kLists[] = { { "phdr", 38 }, { "pbag", 4 }, { "pmod", 10 }, { "pgen", 4 },
    { "inst", 22 }, { "ibag", 4 }, { "imod", 10 }, { "igen", 4 }, { "shdr", 46 } };

// Where a record's first zone is named: after the preset's name, program and
// bank; after the instrument's name.
constexpr std::size_t kPresetZoneField = 24;
constexpr std::size_t kInstrumentZoneField = 20;
constexpr std::size_t kPresetProgramField = 20;
// The word in a sample header that names its stereo partner.
constexpr std::size_t kSampleLinkField = 42;
// The generators that name what a zone plays.
constexpr unsigned kInstrumentGenerator = 41;
constexpr unsigned kSampleGenerator = 53;

// RIFF stores numbers little-endian.
unsigned u16(const unsigned char* at) { return at[0] | (at[1] << 8); }
std::uint32_t u32(const unsigned char* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t(at[3]) << 24);
}
void put16(std::string& record, std::size_t at, std::size_t value)
{
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
// Only the low 32 bits are kept.
std::string le32(std::uint64_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}
// No pad byte is added. Every record size in kLists is even, so bodies made of whole records, and
// the pdta list built from them, have even lengths.
std::string chunk(const char* id, const std::string& body)
{
    return std::string(id, 4) + le32(body.size()) + body;
}

class Reader {
public:
    explicit Reader(const std::filesystem::path& file)
        : in_(file, std::ios::binary)
    {
    }
    bool ok() const { return static_cast<bool>(in_); }
    // The seek happens first, then count bytes are read into out. Once a read fails, the stream
    // stays failed, so every later call returns false too.
    bool bytes(std::uint64_t at, std::size_t count, std::string& out)
    {
        out.resize(count);
        in_.seekg(static_cast<std::streamoff>(at));
        in_.read(out.data(), static_cast<std::streamsize>(count));
        return static_cast<bool>(in_);
    }

private:
    std::ifstream in_;
};

struct Chunk {
    std::uint64_t offset = 0; // of its header
    std::uint64_t size = 0; // of its body
    // The 8 covers the id and size words in front of the body.
    std::uint64_t end() const { return offset + 8 + size; }
};

// The LIST chunk of `type` at `at`, if it is one and fits in the file.
std::optional<Chunk> listAt(Reader& in, std::uint64_t at, std::uint64_t fileSize, const char* type)
{
    // A LIST header is 12 bytes: "LIST", the size, then the list's type. The type is counted in
    // the size, which is why the size must be at least 4.
    std::string header;
    if (at + 12 > fileSize || !in.bytes(at, 12, header))
        return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    const Chunk list { at, u32(h + 4) };
    if (header.compare(0, 4, "LIST") != 0 || header.compare(8, 4, type) != 0 || list.size < 4
        || list.end() > fileSize)
        return std::nullopt;
    return list;
}

// The major version in the information list's "ifil" chunk, 0 without one.
unsigned formatVersion(const std::string& info)
{
    // Walks the subchunks that follow the 12-byte LIST header, each one 8 bytes of id and size
    // plus its body. The first word of ifil's body is the major version. A size that runs past the
    // end simply ends the walk.
    for (std::size_t at = 12; at + 8 <= info.size();) {
        const auto* h = reinterpret_cast<const unsigned char*>(info.data() + at);
        const std::uint32_t size = u32(h + 4);
        if (info.compare(at, 4, "ifil") == 0 && size >= 4 && at + 12 <= info.size())
            return u16(h + 8);
        at += 8 + std::uint64_t(size);
    }
    return 0;
}

} // namespace

std::unique_ptr<SoundFontIndex> SoundFontIndex::read(
    const std::filesystem::path& file, std::string& whyNot)
{
    std::error_code error;
    const std::uint64_t fileSize = std::filesystem::file_size(file, error);
    Reader in(file);
    // A failed size query and a failed open are reported the same way.
    if (error || !in.ok()) {
        whyNot = "it cannot be read";
        return nullptr;
    }
    std::string header;
    if (fileSize < 12 || !in.bytes(0, 12, header) || header.compare(0, 4, "RIFF") != 0
        || header.compare(8, 4, "sfbk") != 0) {
        whyNot = "it is not a SoundFont";
        return nullptr;
    }
    // RIFF's size counts everything after its first 8 bytes, so a file that is cut short or has
    // trailing bytes fails here.
    if (u32(reinterpret_cast<const unsigned char*>(header.data()) + 4) + 8ULL != fileSize) {
        whyNot = "it is not as long as its header says: cut short or damaged";
        return nullptr;
    }

    // INFO must start at 12, sdta right after it, and pdta right after that. Each missing list
    // makes every list after it null.
    const auto info = listAt(in, 12, fileSize, "INFO");
    const auto samples = info ? listAt(in, info->end(), fileSize, "sdta") : std::nullopt;
    const auto presets = samples ? listAt(in, samples->end(), fileSize, "pdta") : std::nullopt;
    std::string infoBytes, presetBytes;
    // A present pdta implies that the other two lists are present. The whole INFO list, header
    // included, is read so that its version can be checked. Of pdta, only what follows its "pdta"
    // type is read: the nine subchunks.
    if (!presets || !in.bytes(info->offset, info->end() - info->offset, infoBytes)
        || !in.bytes(presets->offset + 12, presets->size - 4, presetBytes)) {
        whyNot = "its parts are not where a SoundFont keeps them";
        return nullptr;
    }
    const unsigned version = formatVersion(infoBytes);
    if (version == 0) {
        whyNot = "it does not say which version of SoundFont it is";
        return nullptr;
    }
    if (version != 2 && version != 3) {
        whyNot = "SoundFont version " + std::to_string(version) + " is not one this program reads";
        return nullptr;
    }

    // Only the places and sizes of INFO and sdta are kept, headers included; image() takes them
    // from the file unchanged.
    std::unique_ptr<SoundFontIndex> index(new SoundFontIndex);
    index->file_ = file;
    index->infoOffset_ = info->offset;
    index->infoSize_ = info->end() - info->offset;
    index->sampleOffset_ = samples->offset;
    index->sampleSize_ = samples->end() - samples->offset;
    std::size_t at = 0;
    // The nine subchunks must come in kLists' order, and each must hold at least one whole record
    // and fit. A phdr of 114 bytes is 3 records of 38: two presets and the closing one. Because
    // every list has at least one record, later count() - 1 never wraps.
    for (std::size_t list = 0; list < ListCount; ++list) {
        const auto* h = reinterpret_cast<const unsigned char*>(presetBytes.data() + at);
        const std::uint64_t size = at + 8 <= presetBytes.size() ? u32(h + 4) : 0;
        // Each list ends with a record of its own that closes it.
        if (at + 8 > presetBytes.size() || presetBytes.compare(at, 4, kLists[list].id) != 0
            || size < kLists[list].recordSize || size % kLists[list].recordSize != 0
            || at + 8 + size > presetBytes.size()) {
            whyNot = std::string("its preset data is damaged (the ") + kLists[list].id + " list)";
            return nullptr;
        }
        index->lists_[list] = presetBytes.substr(at + 8, size);
        at += 8 + size;
    }
    if (const auto fault = index->check()) {
        whyNot = "its preset data is damaged (" + *fault + ")";
        return nullptr;
    }
    return index;
}

// The closing record is included in this count.
std::size_t SoundFontIndex::count(List list) const
{
    return lists_[list].size() / kLists[list].recordSize;
}

const unsigned char* SoundFontIndex::record(List list, std::size_t index) const
{
    return reinterpret_cast<const unsigned char*>(lists_[list].data())
        + index * kLists[list].recordSize;
}

// Callers keep index below count(list), which check() and the loops that depend on it guarantee.
unsigned SoundFontIndex::word(List list, std::size_t index, std::size_t at) const
{
    return u16(record(list, index) + at);
}

// Each header's zones run up to the next header's first; each zone's
// generators and modulators likewise.
struct SoundFontIndex::Level {
    List headers, zones, modulators, generators;
    std::size_t zoneField;
    unsigned referenceGenerator; // names a record of the level below
};

const SoundFontIndex::Level SoundFontIndex::kPresetLevel { Presets, PresetZones, PresetModulators,
    PresetGenerators, kPresetZoneField, kInstrumentGenerator };
const SoundFontIndex::Level SoundFontIndex::kInstrumentLevel { Instruments, InstrumentZones,
    InstrumentModulators, InstrumentGenerators, kInstrumentZoneField, kSampleGenerator };

// The record copied whole, so it can be patched before it is written out again.
std::string SoundFontIndex::recordBytes(List list, std::size_t index) const
{
    return std::string(reinterpret_cast<const char*>(record(list, index)), kLists[list].recordSize);
}

std::optional<std::string> SoundFontIndex::check() const
{
    const Level* levels[] = { &kPresetLevel, &kInstrumentLevel };
    // A reference must stay below the closing record. With 5 instruments, 4 plus the closing one,
    // only 0 to 3 can be named, so the bound is the count less one.
    const std::size_t referable[] = { count(Instruments) - 1, count(Samples) - 1 };
    for (std::size_t l = 0; l < 2; ++l) {
        const Level& level = *levels[l];
        const auto headers = level.headers, zones = level.zones;
        const auto modulators = level.modulators, generators = level.generators;
        const char* name = kLists[level.headers].id;
        // Each header's first zone must not go down from one header to the next. The closing
        // header's first zone marks the end of the zone list and must itself be a zone record.
        for (std::size_t h = 0; h + 1 < count(headers); ++h)
            if (word(headers, h, level.zoneField) > word(headers, h + 1, level.zoneField))
                return std::string(name) + ": zones out of order";
        if (word(headers, count(headers) - 1, level.zoneField) >= count(zones))
            return std::string(name) + ": more zones than there are";
        // Word 0 of a zone is its first generator and word 2 is its first modulator; both follow
        // the same rule as the headers' zones.
        for (std::size_t z = 0; z + 1 < count(zones); ++z)
            if (word(zones, z, 0) > word(zones, z + 1, 0)
                || word(zones, z, 2) > word(zones, z + 1, 2))
                return std::string(kLists[level.zones].id) + ": generators out of order";
        if (word(zones, count(zones) - 1, 0) >= count(generators)
            || word(zones, count(zones) - 1, 2) >= count(modulators))
            return std::string(kLists[level.zones].id) + ": more generators than there are";
        // Only generators that name a record of the level below are checked, and the closing
        // generator is skipped. Together, these checks keep every index that owned(), used() and
        // write() read inside its list.
        for (std::size_t g = 0; g + 1 < count(generators); ++g)
            if (word(generators, g, 0) == level.referenceGenerator
                && word(generators, g, 2) >= referable[l])
                return std::string(kLists[level.generators].id) + ": a reference to nothing";
    }
    return std::nullopt;
}

std::shared_ptr<const SoundFontImage> SoundFontIndex::program(int program) const
{
    // Every preset with this program number is kept, whatever its bank; the closing header is
    // never a match. No matching preset means null.
    std::vector<std::size_t> presets;
    for (std::size_t p = 0; p + 1 < count(Presets); ++p)
        if (word(Presets, p, kPresetProgramField) == unsigned(program))
            presets.push_back(p);
    if (presets.empty())
        return nullptr;

    // First the instruments the kept presets use, then the samples those instruments use, each
    // renumbered in their old order.
    const Kept instruments = used(kPresetLevel, presets, count(Instruments) - 1);
    const Kept samples = used(kInstrumentLevel, instruments.records, count(Samples) - 1);
    Lists lists;
    write(kPresetLevel, presets, instruments.number, lists);
    write(kInstrumentLevel, instruments.records, samples.number, lists);
    writeSamples(samples, lists);
    return image(lists);
}

SoundFontIndex::Range SoundFontIndex::zonesOf(const Level& level, std::size_t header) const
{
    return owned(level.headers, header, level.zoneField);
}

SoundFontIndex::Range SoundFontIndex::generatorsOf(const Level& level, std::size_t zone) const
{
    return owned(level.zones, zone, 0);
}

SoundFontIndex::Range SoundFontIndex::modulatorsOf(const Level& level, std::size_t zone) const
{
    return owned(level.zones, zone, 2);
}

SoundFontIndex::Range SoundFontIndex::owned(List list, std::size_t index, std::size_t field) const
{
    // check() turns away lists whose firsts go backwards; past it, such a
    // range would be empty, as the loops over it always were.
    const unsigned first = word(list, index, field);
    // index + 1 always exists here: callers pass only headers other than the closing one, and
    // zones below the next header's first zone, and check() has bounded both.
    return Range(first, std::max(first, word(list, index + 1, field)));
}

SoundFontIndex::Kept SoundFontIndex::used(
    const Level& level, const std::vector<std::size_t>& chosen, std::size_t below) const
{
    // Every record below starts at -1; below leaves out the closing record. A 0 marks a record
    // that a chosen header's zone names.
    Kept kept { {}, std::vector<int>(below, -1) };
    for (const std::size_t h : chosen)
        for (const unsigned z : zonesOf(level, h))
            for (const unsigned g : generatorsOf(level, z))
                if (word(level.generators, g, 0) == level.referenceGenerator)
                    kept.number[word(level.generators, g, 2)] = 0;
    // Marked records are renumbered densely in index order. If only instruments 2 and 5 are used,
    // they become 0 and 1, and the rest stay -1.
    for (std::size_t i = 0; i < below; ++i)
        if (kept.number[i] == 0) {
            kept.number[i] = static_cast<int>(kept.records.size());
            kept.records.push_back(i);
        }
    return kept;
}

void SoundFontIndex::write(const Level& level, const std::vector<std::size_t>& chosen,
    const std::vector<int>& below, Lists& lists) const
{
    // What is written so far is where the next record's zones, generators and
    // modulators start.
    const auto written
        = [&lists](List list) { return lists[list].size() / kLists[list].recordSize; };
    // The generators and modulators written so far are where this zone's own will land, since they
    // are appended right after it.
    const auto zoneRecord = [&] {
        std::string zone(4, '\0');
        put16(zone, 0, written(level.generators));
        put16(zone, 2, written(level.modulators));
        return zone;
    };
    // Each chosen header is copied with its first zone pointed at the new zone list, then its
    // zones, their generators and their modulators follow in order.
    for (const std::size_t h : chosen) {
        std::string header = recordBytes(level.headers, h);
        put16(header, level.zoneField, written(level.zones));
        lists[level.headers] += header;
        for (const unsigned z : zonesOf(level, h)) {
            lists[level.zones] += zoneRecord();
            for (const unsigned g : generatorsOf(level, z)) {
                std::string generator = recordBytes(level.generators, g);
                if (word(level.generators, g, 0) == level.referenceGenerator)
                    put16(generator, 2, std::size_t(below[word(level.generators, g, 2)]));
                lists[level.generators] += generator;
            }
            for (const unsigned m : modulatorsOf(level, z))
                lists[level.modulators] += recordBytes(level.modulators, m);
        }
    }
    // Each list is closed with the source's closing record. The closing header and zone point just
    // past what was written, which is what check() expects; the closing modulator and generator
    // are copied as they are.
    std::string last = recordBytes(level.headers, count(level.headers) - 1);
    put16(last, level.zoneField, written(level.zones));
    lists[level.headers] += last;
    lists[level.zones] += zoneRecord();
    lists[level.modulators] += recordBytes(level.modulators, count(level.modulators) - 1);
    lists[level.generators] += recordBytes(level.generators, count(level.generators) - 1);
}

void SoundFontIndex::writeSamples(const Kept& samples, Lists& lists) const
{
    // Only the link word changes. Offsets into the sample data stay as they were, because image()
    // reuses the sdta list whole.
    for (const std::size_t s : samples.records) {
        std::string header = recordBytes(Samples, s);
        const unsigned link = u16(record(Samples, s) + kSampleLinkField);
        // A stereo partner left out of the program: the link points at the
        // first sample instead, which is there.
        const bool kept = link < samples.number.size() && samples.number[link] >= 0;
        put16(header, kSampleLinkField, kept ? std::size_t(samples.number[link]) : 0);
        lists[Samples] += header;
    }
    // The source's closing sample header ends the list.
    lists[Samples] += recordBytes(Samples, count(Samples) - 1);
}

std::shared_ptr<const SoundFontImage> SoundFontIndex::image(const Lists& lists) const
{
    std::string presetData = "pdta";
    for (std::size_t list = 0; list < ListCount; ++list)
        presetData += chunk(kLists[list].id, lists[list]);
    const std::string presetList = chunk("LIST", presetData);
    // RIFF's size counts the 4-byte "sfbk" type plus the three lists. The INFO and sdta sizes
    // already include their own 8-byte headers.
    const std::uint64_t riffSize = 4 + infoSize_ + sampleSize_ + presetList.size();
    // Four pieces: the new 12-byte RIFF header, INFO and sdta read from the file at their old
    // offsets, and the new pdta list held in memory.
    std::vector<SoundFontImage::Piece> pieces {
        { 12, "RIFF" + le32(riffSize) + "sfbk", 0 },
        { infoSize_, {}, infoOffset_ },
        { sampleSize_, {}, sampleOffset_ },
        { presetList.size(), presetList, 0 },
    };
    return std::make_shared<const SoundFontImage>(file_, std::move(pieces));
}

} // namespace fretlark
