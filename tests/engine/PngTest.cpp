/*
 * Checks the PNG reader from the bottom up: first the CRC and the row filters on fixed vectors,
 * then whole files. Apart from the load test, which writes a file to disk, the files stay in
 * memory: PngTestFile assembles the chunks, storedZlib wraps the raw rows, and decode() hands the
 * bytes to decodePng and gathers result, image and message in one Decoded. Successful cases
 * compare RGBA bytes, four per pixel whatever the source format. Failing cases compare the exact
 * error text and require an empty image.
 */
#include "PngTestFiles.h"

#include "engine/png/Png.h"
#include "engine/png/PngCrc.h"
#include "engine/png/PngFilter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
    bool ok;
    Image image;
    std::string error;
};

// The Image starts out fresh on each call, so what a test sees in it comes from this decode alone.
// The error text is kept next to the result so that a failed assertion can print it.
Decoded decode(const Bytes& file, int alphaMode = 0) {
    Decoded d;
    d.ok = decodePng(file.data(), file.size(), d.image, alphaMode, &d.error);
    return d;
}

// Filter type 0 in front of each row of `pixels`.
Bytes unfilteredRows(const Bytes& pixels, size_t rowBytes) {
    Bytes rows;
    // The size of `pixels` must be a whole multiple of rowBytes: a shorter last row would make the
    // insert read past the end. Two RGB rows of one pixel, {1,2,3,4,5,6} with rowBytes 3, become
    // {0,1,2,3,0,4,5,6}.
    for (size_t pos = 0; pos < pixels.size(); pos += rowBytes) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels.begin() + pos, pixels.begin() + pos + rowBytes);
    }
    return rows;
}

// The height follows from the data: 27 bytes at width 9 give 27 / 3 / 9 = 1 row. The width must
// not be zero, and the data must fill whole rows.
Bytes rgbFile(uint32_t width, const Bytes& rgb) {
    return PngTestFile()
        .header(width, static_cast<uint32_t>(rgb.size() / 3 / width), 2)
        .chunk("IDAT", storedZlib(unfilteredRows(rgb, width * 3)))
        .end()
        .bytes();
}

TEST(PngCrcTest, MatchesTheStandardCheckValues) {
    // The literal adds a terminating zero, so the array has ten bytes; the length 9 below keeps
    // that zero out of the checksum.
    const uint8_t digits[] = "123456789";
    EXPECT_EQ(pngCrc(digits, 9), 0xCBF43926u);
    // Passing an earlier result as the third argument continues the checksum: "1234" and then
    // "56789" must equal one pass over the nine digits.
    EXPECT_EQ(pngCrc(digits + 4, 5, pngCrc(digits, 4)), 0xCBF43926u);
    const uint8_t iend[] = "IEND";
    EXPECT_EQ(pngCrc(iend, 4), 0xAE426082u);
}

TEST(PngFilterTest, EachFilterRestoresTheRow) {
    // Three-byte pixels; expected rows from an independent implementation.
    // The Paeth row takes its predictor from the left, above and upper-left.
    const Bytes previous = {154, 1, 173, 33, 158, 181, 156, 246, 161, 94, 246, 241};
    const Bytes filtered = {90, 29, 131, 11, 183, 206, 9, 214, 187, 192, 4, 231};
    // Indexed by filter type. Byte 3, the first with a left neighbour, shows the arithmetic modulo
    // 256: Sub gives 11 + 90 = 101, Up 11 + 33 = 44, Average 11 + (167 + 33) / 2 = 111. Paeth has
    // left 244, above 33 and upper-left 154; the estimate 244 + 33 - 154 = 123 is nearest to 154,
    // so the result is 165.
    const Bytes expected[] = {
        filtered,
        {90, 29, 131, 101, 212, 81, 110, 170, 12, 46, 174, 243},
        {244, 30, 48, 44, 85, 131, 165, 204, 92, 30, 250, 216},
        {167, 29, 217, 111, 20, 149, 142, 91, 86, 54, 172, 138},
        {244, 30, 48, 165, 85, 254, 174, 116, 185, 30, 120, 216},
        {244, 30, 48, 165, 85, 254, 174, 116, 185, 30, 120, 216}, // above 4: Paeth
    };
    for (int filter = 0; filter <= 5; ++filter) {
        Bytes row(filtered.size());
        // The last argument is the pixel size in bytes, the distance back to the left neighbour.
        // The first three bytes of a row have none, and it counts as zero there.
        unfilterRow(filter, filtered.data(), row.data(), previous.data(), row.size(), 3);
        EXPECT_EQ(row, expected[filter]) << "filter " << filter;
    }
}

TEST(PngTest, AlphaModesOfRgbPixels) {
    // The values sit on the edges of the modes: (3,3,3) against (4,3,3) for near-black, and
    // (253,2,254) against (252,0,255) for near-magenta.
    const Bytes rgb = {0,   0,   0, 3,   3,   3,   4,   3,   3,  255, 0,  255, 253, 2,
                       254, 252, 0, 255, 200, 200, 200, 128, 64, 32,  10, 10,  10};
    const int pixels = 9;
    // One row per mode, one column per pixel of `rgb`. Mode 1 clears the alpha up to (3,3,3) but
    // not at (4,3,3); mode 7 clears it for (255,0,255) and (253,2,254) but not for (252,0,255).
    // Modes 3 to 5 give one constant alpha.
    const int alpha[8][pixels] = {
        {255, 255, 255, 255, 255, 255, 255, 255, 255},
        {0, 0, 255, 255, 255, 255, 255, 255, 255},
        {0, 0, 0, 51, 52, 49, 255, 45, 0},
        {128, 128, 128, 128, 128, 128, 128, 128, 128},
        {70, 70, 70, 70, 70, 70, 70, 70, 70},
        {150, 150, 150, 150, 150, 150, 150, 150, 150},
        {255, 255, 255, 255, 255, 255, 255, 255, 255},
        {255, 255, 255, 0, 0, 255, 255, 255, 255},
    };
    for (int mode = 0; mode < 8; ++mode) {
        Decoded d = decode(rgbFile(pixels, rgb), mode);
        ASSERT_TRUE(d.ok) << d.error;
        // The flag stays false in each mode, even where the mode writes an alpha below 255; the
        // RGBA file in the next test sets it.
        EXPECT_FALSE(d.image.hasAlpha);
        for (int i = 0; i < pixels; ++i) {
            EXPECT_EQ(d.image.pixels[i * 4 + 3], alpha[mode][i])
                << "mode " << mode << " pixel " << i;
            // Mode 7 blanks the colour of its transparent pixels as well. Modes 1 and 2 leave the
            // colour alone: (3,3,3) in mode 1 has alpha 0 but still reads 3, 3, 3.
            const bool keyed = mode == 7 && alpha[mode][i] == 0;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(d.image.pixels[i * 4 + c], keyed ? 0 : rgb[i * 3 + c]);
        }
    }
}

TEST(PngTest, PalettesAndGreyBecomeOpaqueRgba) {
    // Index 2 is past the two palette entries and reads as black.
    Decoded palette = decode(PngTestFile()
                                 .header(3, 1, 3)
                                 .chunk("PLTE", {10, 20, 30, 40, 50, 60})
                                 .chunk("IDAT", storedZlib({0, 1, 0, 2}))
                                 .end()
                                 .bytes());
    ASSERT_TRUE(palette.ok) << palette.error;
    EXPECT_EQ(palette.image.pixels, (Bytes{40, 50, 60, 255, 10, 20, 30, 255, 0, 0, 0, 255}));

    // Each grey sample is copied into red, green and blue, and the image is marked as grey.
    Decoded grey =
        decode(PngTestFile().header(2, 1, 0).chunk("IDAT", storedZlib({0, 7, 200})).end().bytes());
    ASSERT_TRUE(grey.ok) << grey.error;
    EXPECT_TRUE(grey.image.grey);
    EXPECT_EQ(grey.image.pixels, (Bytes{7, 7, 7, 255, 200, 200, 200, 255}));

    // Mode 1 would make an RGB pixel this dark transparent, so the surviving 4 shows that alpha
    // stored in the file wins over the mode.
    Decoded rgba = decode(
        PngTestFile().header(1, 1, 6).chunk("IDAT", storedZlib({0, 1, 2, 3, 4})).end().bytes(), 1);
    ASSERT_TRUE(rgba.ok) << rgba.error;
    EXPECT_TRUE(rgba.image.hasAlpha);
    EXPECT_EQ(rgba.image.pixels, (Bytes{1, 2, 3, 4}));
}

TEST(PngTest, ChunksAroundTheImageData) {
    const Bytes stream = storedZlib({0, 1, 2, 3, 0, 4, 5, 6});
    // The stream has 19 bytes: 2 of zlib header, 5 of block header, 8 of rows and 4 of checksum.
    // Cutting at 9 splits it inside the first row, so the reader has to join the image data chunks
    // before inflating.
    const Bytes first(stream.begin(), stream.begin() + 9);
    const Bytes second(stream.begin() + 9, stream.end());
    // An image data chunk failing its CRC is left out; unknown chunks, an
    // oversized palette and anything after IEND are skipped.
    Decoded d = decode(PngTestFile()
                           .header(1, 2, 2)
                           .chunk("tEXt", Bytes(2 << 20, 'x'))
                           .chunk("IDAT", first)
                           .chunk("IDAT", {0xDE, 0xAD}, false)
                           .chunk("PLTE", Bytes(771, 9))
                           .chunk("prVD", {1, 2, 3})
                           .chunk("IDAT", second)
                           .end()
                           .chunk("IDAT", {0xDE, 0xAD})
                           .bytes());
    ASSERT_TRUE(d.ok) << d.error;
    // The palette's 771 bytes would be 257 entries, one more than a PNG palette may hold.
    EXPECT_EQ(d.image.pixels, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));

    // A real image data chunk with a bad CRC leaves the stream short.
    Decoded broken = decode(PngTestFile()
                                .header(1, 2, 2)
                                .chunk("IDAT", first)
                                .chunk("IDAT", second, false)
                                .end()
                                .bytes());
    // Without the second chunk just two of the eight row bytes remain, and a partial image counts
    // as a failure.
    EXPECT_FALSE(broken.ok);
}

TEST(PngTest, HostileOrUnsupportedFilesFailCleanly) {
    // One filter byte and three samples, which fits a 1 x 1 RGB image exactly. Other headers
    // around the same payload thus test the header or a mismatch with the data.
    const Bytes oneRgbPixel = storedZlib({0, 1, 2, 3});
    auto withHeader = [&](uint32_t width, uint32_t height, int colourType, int bitDepth = 8,
                          int interlace = 0) {
        return PngTestFile()
            .header(width, height, colourType, bitDepth, interlace)
            .chunk("IDAT", oneRgbPixel)
            .end()
            .bytes();
    };
    Bytes truncatedFile = withHeader(1, 1, 2);
    // The last 20 bytes are the 12 of IEND plus the checksum and CRC that close the IDAT chunk, so
    // the cut leaves that chunk incomplete.
    truncatedFile.resize(truncatedFile.size() - 20);
    Bytes badHeaderCrc =
        PngTestFile().header(1, 1, 2, 8, 0, false).chunk("IDAT", oneRgbPixel).bytes();
    Bytes tooMuchData =
        PngTestFile().header(1, 1, 2).chunk("IDAT", storedZlib({0, 1, 2, 3, 4})).end().bytes();
    Bytes noImageData = PngTestFile().header(1, 1, 2).end().bytes();
    // Both sides are at the accepted limit, so the size check lets them through. The pixels would
    // need 1 GiB, while the image data is 15 bytes long.
    Bytes hugeAndTiny = withHeader(16384, 16384, 6);
    Bytes paletteMissing = withHeader(1, 1, 3);
    Bytes secondChunkFirst = PngTestFile().chunk("IDAT", oneRgbPixel).bytes();
    Bytes lyingChunkLength = withHeader(1, 1, 2);
    // Offset 33 is the 8-byte signature plus the 25-byte IHDR chunk. The length 15 turns into
    // 0x7F00000F, far beyond the end of the file.
    lyingChunkLength[33] = 0x7F; // the IDAT length's high byte

    // The error strings are compared in full, so a message reworded in the reader has to be
    // changed here too.
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        {"empty file", {}, "not a PNG file (no header chunk)"},
        {"image data first", secondChunkFirst, "not a PNG file (no header chunk)"},
        {"header CRC", badHeaderCrc, "header CRC mismatch"},
        {"zero width", withHeader(0, 1, 2), "empty image"},
        {"too wide", withHeader(16385, 1, 2), "image larger than 16384 pixels on a side"},
        {"too tall", withHeader(1, 0x7FFFFFFF, 2), "image larger than 16384 pixels on a side"},
        {"16-bit", withHeader(1, 1, 2, 16), "only 8-bit samples are supported"},
        {"4-bit palette", withHeader(1, 1, 3, 4), "only 8-bit samples are supported"},
        {"grey with alpha", withHeader(1, 1, 4), "unsupported colour type"},
        {"interlaced", withHeader(1, 1, 2, 8, 1), "interlaced images are not supported"},
        {"palette image without PLTE", paletteMissing, "palette image without a palette"},
        {"no IDAT", noImageData, "no image data"},
        {"truncated file", truncatedFile, "no image data"},
        {"chunk length past the end", lyingChunkLength, "no image data"},
        {"too little data for the size", hugeAndTiny, "image data too short for the image size"},
        {"stream short of the image", withHeader(2, 1, 2), "image data ends early"},
        {"more data than the image", tooMuchData, "more data than the image needs"},
    };
    for (Case& c : cases) {
        Decoded d = decode(c.file);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_EQ(d.error, c.error) << c.what;
        EXPECT_TRUE(d.image.pixels.empty()) << c.what;
        EXPECT_EQ(d.image.width, 0) << c.what;
    }
}

TEST(PngTest, LoadsFromAFile) {
    TempDir dir;
    const Bytes file = rgbFile(1, {9, 8, 7});
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before loadPng opens it. Binary mode keeps the line-end bytes of the signature
    // unchanged.
    std::ofstream("one.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    Image image;
    std::string error;
    ASSERT_TRUE(loadPng("one.png", image, 0, &error)) << error;
    EXPECT_EQ(image.pixels, (Bytes{9, 8, 7, 255}));
    // `image` still holds the pixel of the first load; the failed one must clear it and not leave
    // old data behind.
    EXPECT_FALSE(loadPng("missing.png", image, 0, &error));
    EXPECT_EQ(error, "cannot open the file");
    EXPECT_TRUE(image.pixels.empty());
}

} // namespace
