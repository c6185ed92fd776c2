// Decodes pictures written by ImageMagick (libpng and zlib underneath) at
// every compression level and strategy, with no filter and with the adaptive
// choice, which picks all five filters on the rows made here.
#include "engine/png/Inflate.h"
#include "engine/png/Png.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Source {
    const char* name;
    int colourType;
    int channels;        // of the raw picture handed to ImageMagick
    const char* rawType; // ImageMagick's name for that raw layout
    const char* options; // makes ImageMagick keep the colour type
};

// The name also becomes the suffix of the test's name. The palette picture is handed over as plain
// RGB, and its option has the encoder build the palette.
const Source kSources[] = {
    {"Grey", 0, 1, "gray", "-define png:color-type=0"},
    {"Rgb", 2, 3, "rgb", "-define png:color-type=2"},
    {"Palette", 3, 3, "rgb", "-define png:color-type=3"},
    {"Rgba", 6, 4, "rgba", "-define png:color-type=6"},
};

// PNG's Paeth predictor: picks whichever of left, above and upper left lies nearest to a + b - c,
// with ties going to a, then b. For a = 10, b = 20, c = 10 the estimate is 20, so b is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Rows that each filter predicts well, in turn, plus noisy rows: an encoder
// choosing filters by the smallest residue uses all of them. Every other
// pixel of the Paeth rows is noise, or the predictor would only copy the
// row above.
Bytes filterFriendlyRows(int width, int height, int channels) {
    uint32_t seed = 12345;
    auto random = [&seed] {
        // Unsigned arithmetic wraps by definition, and the fixed seed makes each run produce the
        // same pixels.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>(seed >> 16 & 0xFF);
    };
    // The values 255 and 254 stand for -1 and -2 modulo 256, so a row of these is already a small
    // residue without a filter.
    const int small[] = {0, 1, 2, 255, 254};
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    Bytes pixels(rowBytes * height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels.data() + y * rowBytes;
        // Neighbours outside the picture count as 0, as they do in PNG filtering.
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            // The left neighbour is the same channel of the previous pixel, so it lies channels
            // bytes back, not one.
            const bool hasLeft = i >= static_cast<size_t>(channels);
            const int a = hasLeft ? row[i - channels] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && hasLeft ? above[i - channels] : 0;
            int v;
            // The rows run in cycles of six: small values for no filter, copies of the left for
            // Sub, copies of the row above for Up, pure noise, Paeth predictions, and averages.
            // The noise row comes right before the Paeth row, which gives that row varied
            // neighbours above.
            switch (y % 6) {
            case 0:
                v = small[random() % 5];
                break;
            case 1:
                v = hasLeft ? a : random();
                break;
            case 2:
                v = b;
                break;
            case 3:
                v = random();
                break;
            case 4:
                // The division comes first, so whole pixels alternate between prediction and
                // noise, not single bytes.
                v = i / channels % 2 == 0 ? paeth(a, b, c) : random();
                break;
            default:
                v = (a + b) / 2;
            }
            row[i] = static_cast<uint8_t>(v);
        }
    }
    return pixels;
}

// The raw picture for ImageMagick and the RGBA pixels the reader must return.
void makePicture(const Source& source, int width, int height, Bytes& raw, Bytes& rgba) {
    // A palette picture takes one value per pixel, although its raw form has three bytes, so it is
    // generated with a single channel.
    const Bytes values =
        filterFriendlyRows(width, height, source.colourType == 3 ? 1 : source.channels);
    raw.clear();
    rgba.clear();
    // The step is made inside the switch, because each pixel uses up one, three or four values
    // depending on the colour type.
    for (size_t i = 0; i < values.size();) {
        uint8_t pixel[4] = {0, 0, 0, 255};
        switch (source.colourType) {
        case 0:
            raw.push_back(values[i]);
            pixel[0] = pixel[1] = pixel[2] = values[i++];
            break;
        case 3: {
            // One colour per value; ImageMagick refuses a palette of exactly 256.
            const uint8_t v = static_cast<uint8_t>(values[i++] * 250 / 255);
            // The scaling keeps v between 0 and 250, giving at most 251 colours. Red alone tells
            // them apart; the other channels follow from v, with v * 7 wrapping to a byte, as for
            // 100, where 700 becomes 188.
            pixel[0] = v;
            pixel[1] = static_cast<uint8_t>(255 - v);
            pixel[2] = static_cast<uint8_t>(v * 7);
            raw.insert(raw.end(), pixel, pixel + 3);
            break;
        }
        default:
            // With three channels the loop stops before alpha, which keeps its starting value of
            // 255.
            for (int c = 0; c < source.channels; ++c)
                pixel[c] = values[i++];
            raw.insert(raw.end(), pixel, pixel + source.channels);
        }
        rgba.insert(rgba.end(), pixel, pixel + 4);
    }
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty result, which the size check in the test then
    // reports.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The filter types of every row, read back from the file's image data.
std::set<int> filterTypes(const Bytes& file, int width, int height, int bytesPerPixel) {
    Bytes stream;
    // Skips the eight-byte signature and then walks the chunks, each made of a four-byte length, a
    // four-byte type, the data and a four-byte checksum: 12 bytes plus the data. The data of the
    // IDAT chunks is joined, because one compressed stream may be split over several.
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const size_t length = static_cast<size_t>(file[pos]) << 24 | file[pos + 1] << 16 |
                              file[pos + 2] << 8 | file[pos + 3];
        if (std::string(file.begin() + pos + 4, file.begin() + pos + 8) == "IDAT")
            stream.insert(stream.end(), file.begin() + pos + 8, file.begin() + pos + 8 + length);
        pos += 12 + length;
    }
    // One more byte than the pixels need, for the filter type that starts each row.
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel + 1;
    Bytes rows(rowBytes * height);
    // The first two bytes are the zlib header, which inflateRaw doesn't expect. The checksum
    // behind the final block needs no trimming, since decoding stops at that block.
    inflateRaw(stream.data() + 2, stream.size() - 2, rows.data(), rows.size());
    std::set<int> types;
    for (int y = 0; y < height; ++y)
        types.insert(rows[y * rowBytes]);
    return types;
}

class PngCorpusTest : public testing::TestWithParam<Source> {};

TEST_P(PngCorpusTest, DecodesLikeTheEncodersInput) {
    const Source& source = GetParam();
    TempDir dir;
    struct Size {
        int width, height;
    };
    for (Size size : {Size{37, 30}, Size{301, 203}}) {
        Bytes raw, expected;
        makePicture(source, size.width, size.height, raw, expected);
        // The temporary stream is closed at the end of this statement, so the data is on disk
        // before the encoder is started.
        std::ofstream("source.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(raw.data()),
                   static_cast<std::streamsize>(raw.size()));

        // Every setting below applies to the -write that follows it.
        // compression-filter 5 is the adaptive choice, 1 writes no filter.
        std::vector<std::string> files;
        std::string command = "convert -size " + std::to_string(size.width) + "x" +
                              std::to_string(size.height) + " -depth 8 " + source.rawType +
                              ":source.raw " + source.options + " -define png:bit-depth=8";
        // Adds one output to a single command line, so a single encoder run writes the whole set.
        // Settings stay in force until replaced, so the order of the calls matters.
        auto write = [&](const std::string& settings, const std::string& file) {
            command += " " + settings + " -write " + file;
            files.push_back(file);
        };
        for (int level = 0; level <= 9; ++level) {
            const std::string levelSetting =
                "-define png:compression-level=" + std::to_string(level);
            write(levelSetting + " -define png:compression-filter=5",
                  "adaptive" + std::to_string(level) + ".png");
            // Names no level of its own: it uses the one set by the call just before it.
            write("-define png:compression-filter=1", "none" + std::to_string(level) + ".png");
        }
        const char* strategies[] = {"filtered", "huffman", "rle", "fixed"};
        // The strategy numbers start at 1, hence the shift when indexing the names.
        for (int strategy = 1; strategy <= 4; ++strategy)
            write("-define png:compression-level=6 -define png:compression-filter=5 "
                  "-define png:compression-strategy=" +
                      std::to_string(strategy),
                  std::string(strategies[strategy - 1]) + ".png");
        // The null output discards the picture that remains after the last write, and error
        // messages are sent to standard output.
        command += " null: 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        std::set<int> filtersSeen;
        for (const std::string& name : files) {
            SCOPED_TRACE(name + " " + std::to_string(size.width));
            const Bytes file = readFile(name);
            // The signature, the IHDR chunk's length and type, and its 13 data bytes take 29
            // bytes, so offsets 24, 25 and 28 can be read below. They confirm that the encoder
            // kept the requested format; otherwise the test would cover a different one than its
            // name says.
            ASSERT_GT(file.size(), 29u);
            ASSERT_EQ(file[24], 8) << "bit depth";
            ASSERT_EQ(file[25], source.colourType) << "colour type";
            ASSERT_EQ(file[28], 0) << "interlace";
            Image image;
            std::string error;
            ASSERT_TRUE(decodePng(file.data(), file.size(), image, 0, &error)) << error;
            ASSERT_EQ(image.width, size.width);
            ASSERT_EQ(image.height, size.height);
            EXPECT_EQ(image.hasAlpha, source.colourType == 6);
            // Comparing inside EXPECT_TRUE keeps pixel values out of the failure message.
            EXPECT_TRUE(image.pixels == expected);
            // A palette file stores one index byte per pixel, not the three bytes of the raw
            // input.
            const std::set<int> filters = filterTypes(file, size.width, size.height,
                                                      source.colourType == 3 ? 1 : source.channels);
            filtersSeen.insert(filters.begin(), filters.end());
        }
        // All five filters are required only for RGB and RGBA, and across all files of one size
        // together, because a single file need not use each of them.
        if (source.colourType == 2 || source.colourType == 6) {
            EXPECT_EQ(filtersSeen, (std::set<int>{0, 1, 2, 3, 4}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, PngCorpusTest, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<Source>& info) {
                             // The suffix may contain only letters, digits and underscores, so the
                             // names in kSources must keep to those and be unique.
                             return info.param.name;
                         });

} // namespace
