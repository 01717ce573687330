/*
 * Finds a picture's size and format from its leading bytes without decoding any pixels.
 * readImageHeaderFile() reads a bounded prefix of the file and passes it to readImageHeader(),
 * which picks the PNG or JPEG parser by signature. A result is either an ImageHeader or a string
 * with the reason for failure. be32() and be16() do no bounds checks, so the parsers compare sizes
 * before calling them.
 */
#include "host/engine/image_header.h"

#include <array>
#include <fstream>
#include <algorithm>

namespace host {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// JPEG headers can carry large metadata blocks before the frame header.
constexpr std::size_t kMaxHeaderBytes = 1 << 20;

// Each char goes through uint8_t first, since a signed char of 0x89 would otherwise spread its
// sign bit over the higher bytes.
std::uint32_t be32(std::string_view b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t be16(std::string_view b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint32_t(std::uint8_t(b[at + 1]));
}

ImageHeaderResult readPng(std::string_view b)
{
    // signature, then the IHDR chunk: length, "IHDR", width, height
    if (b.size() < 24) {
        return std::string("PNG header cut short");
    }
    if (b.substr(12, 4) != "IHDR") {
        return std::string("PNG without an IHDR chunk first");
    }
    // 8 signature bytes, 4 of length and 4 of chunk type put the width at 16 and the height at 20.
    const std::uint32_t w = be32(b, 16);
    const std::uint32_t h = be32(b, 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        return std::string("PNG with an impossible size");
    }
    return ImageHeader{Size(w, h), "png"};
}

bool isStartOfFrame(std::uint8_t marker)
{
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC)
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

ImageHeaderResult readJpeg(std::string_view b)
{
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (std::uint8_t(b[at]) != 0xFF) {
            return std::string("JPEG segment without a marker");
        }
        const std::uint8_t marker = std::uint8_t(b[at + 1]);
        if (marker == 0xFF) { // fill byte
            // Moves one byte only, so the second FF can itself introduce the marker, as in FF FF
            // C0.
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::string("JPEG without a frame header before its data");
        }
        const std::uint32_t len = be16(b, at + 2);
        if (len < 2) {
            return std::string("JPEG segment with a bad length");
        }
        if (isStartOfFrame(marker)) {
            // Marker, length and one precision byte come before the height at 5 and the width at
            // 7, which makes 9 bytes.
            if (at + 9 > b.size()) {
                break;
            }
            const std::uint32_t h = be16(b, at + 5);
            const std::uint32_t w = be16(b, at + 7);
            if (w == 0 || h == 0) {
                return std::string("JPEG with an impossible size");
            }
            return ImageHeader{Size(w, h), "jpeg"};
        }
        // The length leaves out the marker: a segment at 2 with length 16 is followed by one at
        // 20.
        at += 2 + len;
    }
    return std::string("JPEG header cut short");
}

} // namespace

ImageHeaderResult readImageHeader(std::string_view b)
{
    if (b.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin(),
                   [](unsigned char s, char c) { return s == static_cast<unsigned char>(c); })) {
        return readPng(b);
    }
    if (b.size() >= 3 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8 && std::uint8_t(b[2]) == 0xFF) {
        return readJpeg(b);
    }
    return std::string("neither a PNG nor a JPEG picture");
}

ImageHeaderResult readImageHeaderFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::string("cannot be opened");
    }
    // A PNG tells its size in the first 24 bytes; only a JPEG needs more, up to its frame header.
    std::string bytes(64, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than 64 bytes sets the stream's fail state, and then there is nothing more to
    // fetch.
    if (in && bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8) {
        const std::size_t have = bytes.size();
        bytes.resize(kMaxHeaderBytes);
        in.read(bytes.data() + have, static_cast<std::streamsize>(kMaxHeaderBytes - have));
        // Cut to what was read, so the padding zeros are not parsed as picture data.
        bytes.resize(have + static_cast<std::size_t>(in.gcount()));
    }
    return readImageHeader(bytes);
}

} // namespace host
