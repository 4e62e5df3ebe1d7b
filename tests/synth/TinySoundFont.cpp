// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinySoundFont.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace fretlark::test {

namespace {

// Builds tiny SoundFont files in memory for tests. Bytes writes little-endian fields, chunk and
// list wrap them as RIFF chunks, and soundFont lays out one preset, one instrument and one sample
// header, each followed by its end record. tinySf2 stores a second of sine as 16-bit samples.
// tinySf3 encodes the same sine to Ogg Vorbis through libsndfile, whose virtual I/O callbacks
// write into a MemoryFile. withoutVersion renames the version chunk so that a reader can be tested
// without it.
constexpr int kRate = 44100;

// A growing file in memory for libsndfile to write the Ogg stream into.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

// Returns kRate samples, so one second at amplitude 0.5; at 440 Hz, sample i is
// 0.5·sin(2π·440·i/44100).
std::vector<float> secondOfSine(double hz)
{
    std::vector<float> sine(kRate);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5F
            * static_cast<float>(
                std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    return sine;
}

std::string oggVorbisSine(double hz)
{
    MemoryFile file;
    SF_VIRTUAL_IO io {};
    io.get_filelen = [](void* data) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* data) {
        auto* f = static_cast<MemoryFile*>(data);
        // The base is the start, the current position or the end, depending on whence; the new
        // position may lie past the end, and a later write grows the string to reach it.
        const sf_count_t base = whence == SEEK_SET ? 0
            : whence == SEEK_CUR                   ? f->position
                                                   : static_cast<sf_count_t>(f->bytes.size());
        f->position = base + offset;
        return f->position;
    };
    io.read = [](void* out, sf_count_t count, void* data) {
        auto* f = static_cast<MemoryFile*>(data);
        // Clamped at zero so that a position past the end makes read return 0 bytes.
        const sf_count_t available
            = std::max<sf_count_t>(0, static_cast<sf_count_t>(f->bytes.size()) - f->position);
        const sf_count_t n = std::min(count, available);
        std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
        f->position += n;
        return n;
    };
    io.write = [](const void* in, sf_count_t count, void* data) {
        auto* f = static_cast<MemoryFile*>(data);
        // Writing beyond the end resizes the string first, and any gap before the position is
        // filled with zero bytes.
        const auto end = static_cast<std::size_t>(f->position + count);
        if (f->bytes.size() < end)
            f->bytes.resize(end);
        std::memcpy(f->bytes.data() + f->position, in, static_cast<std::size_t>(count));
        f->position += count;
        return count;
    };
    io.tell = [](void* data) { return static_cast<MemoryFile*>(data)->position; };

    SF_INFO info {};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    // The MemoryFile is the user data that every callback above casts back to.
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!out)
        throw std::runtime_error(
            std::string("libsndfile cannot write Ogg Vorbis: ") + sf_strerror(nullptr));
    const std::vector<float> sine = secondOfSine(hz);
    sf_writef_float(out, sine.data(), static_cast<sf_count_t>(sine.size()));
    // The stream is closed before its bytes are returned, so libsndfile has finished writing it.
    sf_close(out);
    return file.bytes;
}

// Little-endian pieces of RIFF chunks.
struct Bytes {
    std::string data;
    Bytes& u8(unsigned value)
    {
        data += static_cast<char>(value & 0xFF);
        return *this;
    }
    // Low byte first: 0x1234 becomes 0x34, 0x12.
    Bytes& u16(unsigned value) { return u8(value).u8(value >> 8); }
    Bytes& u32(std::uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
    Bytes& name(const char* text, std::size_t size)
    {
        // Pads the name with NULs to exactly size bytes, or cuts it if it is longer.
        std::string field(text);
        field.resize(size, '\0');
        data += field;
        return *this;
    }
    Bytes& raw(const std::string& bytes)
    {
        data += bytes;
        return *this;
    }
};

std::string chunk(const char* id, const std::string& body)
{
    Bytes b;
    b.data = std::string(id, 4);
    b.u32(static_cast<std::uint32_t>(body.size())).raw(body);
    // A body of odd length gets one pad byte, while the size field still counts only the body.
    if (body.size() % 2)
        b.u8(0);
    return b.data;
}

std::string list(const char* type, const std::string& chunks)
{
    return chunk("LIST", std::string(type, 4) + chunks);
}

// One preset playing one looped sample over the whole keyboard. `start` and
// `end` place the sample in the sample data: frames for plain samples, bytes
// of the stream for compressed ones, whose loop is in decoded frames all the same.
std::string soundFont(unsigned version, const std::string& sampleData, std::uint32_t start,
    std::uint32_t end, unsigned sampleType, int rootNote, TinyPreset preset)
{
    const std::string info = chunk("ifil", Bytes().u16(version).u16(1).data)
        + chunk("isng", std::string("EMU8000\0", 8))
        + chunk("INAM", std::string("Tiny sine\0", 10));

    // Generator numbers for the instrument, the sample modes and the sample ID.
    enum { kInstrument = 41, kSampleModes = 54, kSampleId = 53 };
    Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    phdr.name("Sine", 20)
        .u16(static_cast<unsigned>(preset.program))
        .u16(static_cast<unsigned>(preset.bank))
        .u16(0)
        .u32(0)
        .u32(0)
        .u32(0);
    // End records: the preset's bag index of 1 closes the one bag of the "Sine" preset.
    phdr.name("EOP", 20).u16(0).u16(0).u16(1).u32(0).u32(0).u32(0);
    // Two bags: the preset's, at generator 0, and the end bag, at generator 1, after the one pgen
    // entry.
    pbag.u16(0).u16(0).u16(1).u16(0);
    pmod.u16(0).u16(0).u16(0).u16(0).u16(0);
    pgen.u16(kInstrument).u16(0).u16(0).u16(0);
    inst.name("Sine", 20).u16(0);
    inst.name("EOI", 20).u16(1);
    // The end bag starts at generator 2 because the instrument's bag holds two generators.
    ibag.u16(0).u16(0).u16(2).u16(0);
    imod.u16(0).u16(0).u16(0).u16(0).u16(0);
    // Sample mode 1 loops; sample ID 0 is the one sample header; the four zeros end the list.
    igen.u16(kSampleModes).u16(1).u16(kSampleId).u16(0).u16(0).u16(0); // looped, then the sample
    // Loop from frame 1000 to kRate − 1000 = 43100, at a rate of kRate, with root key rootNote and
    // no pitch correction or link.
    shdr.name("Sine", 20)
        .u32(start)
        .u32(end)
        .u32(1000)
        .u32(kRate - 1000)
        .u32(kRate)
        .u8(static_cast<unsigned>(rootNote))
        .u8(0)
        .u16(0)
        .u16(sampleType);
    shdr.name("EOS", 20).u32(0).u32(0).u32(0).u32(0).u32(0).u8(0).u8(0).u16(0).u16(0);

    const std::string pdta = chunk("phdr", phdr.data) + chunk("pbag", pbag.data)
        + chunk("pmod", pmod.data) + chunk("pgen", pgen.data) + chunk("inst", inst.data)
        + chunk("ibag", ibag.data) + chunk("imod", imod.data) + chunk("igen", igen.data)
        + chunk("shdr", shdr.data);
    const std::string body = "sfbk" + list("INFO", info) + list("sdta", chunk("smpl", sampleData))
        + list("pdta", pdta);
    return chunk("RIFF", body);
}

} // namespace

std::string tinySf2(double hz, int rootNote, TinyPreset preset)
{
    Bytes samples;
    for (const float value : secondOfSine(hz))
        samples.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)));
    // Zeros after the sample, as the format asks.
    samples.raw(std::string(2 * 46, '\0'));
    constexpr unsigned kMono = 1;
    return soundFont(2, samples.data, 0, kRate, kMono, rootNote, preset);
}

std::string tinySf3(double hz, int rootNote)
{
    const std::string ogg = oggVorbisSine(hz);
    constexpr unsigned kMonoVorbis = 1 | 0x10;
    // For the compressed sample, start and end are byte offsets into the Ogg stream, and 46 zero
    // bytes follow it; the preset is bank 0, program 0.
    return soundFont(3, ogg + std::string(46, '\0'), 0, static_cast<std::uint32_t>(ogg.size()),
        kMonoVorbis, rootNote, {});
}

std::string withoutVersion(std::string soundFont)
{
    // The first "ifil" is the first chunk in INFO. The new id has the same length, so every size
    // stays valid. With no "ifil", find returns npos and replace throws std::out_of_range.
    soundFont.replace(soundFont.find("ifil"), 4, "ICMT");
    return soundFont;
}

} // namespace fretlark::test
