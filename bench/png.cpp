// Decode throughput of the game's PNG reader against libpng (with zlib), on
// pictures of 256x256 to 2048x2048 written here with libpng's defaults: noisy
// photographic RGB and RGBA, flat drawings in RGB and palette form.
#include "engine/png/Png.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The size counts the decoded picture at four bytes a pixel, whatever the file's own colour type,
// so the rates of RGB, RGBA and palette files compare directly. A picture of side 256 counts
// 262144 bytes.
struct Picture {
    std::string name;
    Bytes png;
    size_t rgbaBytes;
};

// Mixes the bits by shifts and wrapping unsigned multiplications, with no state, so every run
// builds the same pictures. Zero maps to zero, which gives shape 0 in flatIndices a fixed place in
// the top left corner.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Smooth value noise summed over octaves, with per-pixel grain on top: about
// as compressible as a photograph.
Bytes photographic(int size, int channels) {
    // Gives a grid point a value of 0 to 255 that depends on its coordinates, octave and channel
    // alone. Neighbouring cells therefore agree on the corners they share, and the noise has no
    // seams.
    auto lattice = [](int x, int y, int octave, int channel) {
        return static_cast<float>(
            hash(static_cast<uint32_t>(x * 73856093 ^ y * 19349663 ^ octave * 83492791 ^
                                       channel * 2654435761u)) &
            0xFF);
    };
    Bytes pixels(static_cast<size_t>(size) * size * channels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < channels; ++c) {
                // The weights run 0.5, 0.25 down to 0.03125 and add up to 0.96875, so the sum
                // stays at or below about 247. The later factor 1.03 stretches that to about 254.
                float value = 0, weight = 0.5f;
                for (int octave = 0; octave < 5; ++octave, weight *= 0.5f) {
                    // Each octave halves the cell: for a side of 256 the cells measure 128, 64,
                    // 32, 16 and 8 pixels.
                    const float cell = static_cast<float>(size >> (octave + 1));
                    const float fx = x / cell, fy = y / cell;
                    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                    const float tx = fx - ix, ty = fy - iy;
                    // Bilinear blend: along x on the cell's upper and lower edge, then along y
                    // between the two results.
                    const float top =
                        lattice(ix, iy, octave, c) * (1 - tx) + lattice(ix + 1, iy, octave, c) * tx;
                    const float bottom = lattice(ix, iy + 1, octave, c) * (1 - tx) +
                                         lattice(ix + 1, iy + 1, octave, c) * tx;
                    value += weight * (top * (1 - ty) + bottom * ty);
                }
                // The remainder 0 to 8 becomes a grain of -4 to 4. It is cast to int before the
                // subtraction, because an unsigned 0 - 4 would wrap to a huge number. The factor 4
                // leaves room for four channels, so each channel of each pixel hashes a number of
                // its own.
                const int grain =
                    static_cast<int>(hash(static_cast<uint32_t>((y * size + x) * 4 + c)) % 9) - 4;
                // Grain can push the value below 0 or above 255, so it is clamped first:
                // converting a float outside the range of uint8_t is undefined.
                pixels[(static_cast<size_t>(y) * size + x) * channels + c] =
                    static_cast<uint8_t>(std::fmin(255.f, std::fmax(0.f, value * 1.03f + grain)));
            }
    return pixels;
}

// Few colours in large areas: bands, rectangles and discs, as GUI pictures are.
// Returns palette indices (0..15); `colours` maps them to RGB.
Bytes flatIndices(int size) {
    Bytes indices(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Four horizontal bands take indices 0 to 3. With a side of 256, row 100 gives 400 /
            // 256 = 1.
            int index = y * 4 / size;
            for (int shape = 0; shape < 12; ++shape) {
                const uint32_t h = hash(static_cast<uint32_t>(shape));
                // One hash supplies centre and radius from different shifts. For a side of 256 the
                // radius lies between 16 and 79. Odd shapes are discs, even ones rectangles half
                // as high as wide. Centres are remainders by the side, so a larger picture is not
                // a scaled copy of a smaller one.
                const int cx = static_cast<int>(h % size), cy = static_cast<int>((h >> 8) % size);
                const int r = static_cast<int>((h >> 16) % (size / 4)) + size / 16;
                const bool inside = shape % 2 ? (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r
                                              : std::abs(x - cx) < r && std::abs(y - cy) < r / 2;
                // Shapes take indices 4 to 15, and a later shape covers an earlier one.
                if (inside)
                    index = 4 + shape;
            }
            indices[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(index);
        }
    return indices;
}

// Rows 0 to 3 colour the bands and rows 4 to 15 the shapes of flatIndices, so a change in the
// number of either must be matched here and in the 16 entries encode writes.
const uint8_t kColours[16][3] = {{20, 30, 90},  {30, 50, 120},  {40, 70, 150},   {50, 90, 180},
                                 {200, 40, 40}, {240, 200, 60}, {250, 250, 250}, {0, 0, 0},
                                 {90, 180, 70}, {180, 90, 200}, {30, 160, 160},  {120, 120, 120},
                                 {255, 128, 0}, {128, 0, 64},   {60, 60, 30},    {220, 220, 180}};

// libpng calls this repeatedly with successive pieces of the file; the pointer it hands back is
// the vector encode registered.
void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Takes tightly packed rows of 8-bit samples. A palette of 16 entries must come with the palette
// colour type and stays null for the others.
Bytes encode(const Bytes& pixels, int size, int colourType, const uint8_t (*palette)[3] = nullptr) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. A picture that cannot be written leaves nothing
    // to measure, so the program stops.
    if (setjmp(png_jmpbuf(png)))
        std::abort();
    png_set_write_fn(png, &file, appendToBytes, nullptr);
    png_set_IHDR(png, info, size, size, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (palette) {
        png_color entries[16];
        for (int i = 0; i < 16; ++i)
            entries[i] = {palette[i][0], palette[i][1], palette[i][2]};
        png_set_PLTE(png, info, entries, 16);
    }
    png_write_info(png, info);
    // Derived from the data, so one function serves every pixel size: at a side of 256 a row has
    // 768 bytes in RGB, 1024 in RGBA and 256 as indices.
    const size_t rowBytes = pixels.size() / size;
    for (int y = 0; y < size; ++y)
        png_write_row(png, const_cast<uint8_t*>(pixels.data() + y * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Built once, at the first call, which the benchmarks make before their timed loops. The order is
// what the benchmark arguments index: four kinds per size, so 6 is flat-rgb-512.
const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = [] {
        std::vector<Picture> list;
        for (int size : {256, 512, 1024, 2048}) {
            const std::string side = std::to_string(size);
            const Bytes indices = flatIndices(size);
            // Both flat files come from the same indices, so they show the same picture in two
            // encodings.
            Bytes flatRgb;
            for (uint8_t index : indices)
                flatRgb.insert(flatRgb.end(), kColours[index], kColours[index] + 3);
            const size_t rgbaBytes = static_cast<size_t>(size) * size * 4;
            list.push_back({"photo-rgb-" + side,
                            encode(photographic(size, 3), size, PNG_COLOR_TYPE_RGB), rgbaBytes});
            list.push_back({"photo-rgba-" + side,
                            encode(photographic(size, 4), size, PNG_COLOR_TYPE_RGBA), rgbaBytes});
            list.push_back(
                {"flat-rgb-" + side, encode(flatRgb, size, PNG_COLOR_TYPE_RGB), rgbaBytes});
            list.push_back({"flat-palette-" + side,
                            encode(indices, size, PNG_COLOR_TYPE_PALETTE, kColours), rgbaBytes});
        }
        return list;
    }();
    return all;
}

// Borrows the file, which must outlive the decoding; pos is the next unread byte.
struct MemoryReader {
    const Bytes* file;
    size_t pos;
};

// libpng expects exactly the length it asked for. On a short file png_error does not return but
// jumps to the setjmp in decodeWithLibpng, so the copy is not reached.
void readFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->pos + length > reader->file->size())
        png_error(png, "read past the end");
    std::memcpy(data, reader->file->data() + reader->pos, length);
    reader->pos += length;
}

// libpng the usual way, asked for the same RGBA the game's reader gives.
bool decodeWithLibpng(const Bytes& file, Bytes& rgba) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // Every later libpng error lands here, and rgba may by then be resized or partly filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    MemoryReader reader{&file, 0};
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Palette entries expand to RGB, grey becomes RGB, and pictures without alpha get an opaque
    // 0xFF after each pixel. These requests must precede png_read_update_info; with 8-bit files
    // they yield the four bytes a pixel that the row pointers assume.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // The row pointers point into rgba, so they are set only after its resize, which may move the
    // storage.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Compares both decoders byte for byte outside the timing. A failure of either counts as a
// disagreement too, and SkipWithError keeps the timed loop from running.
void reportDifference(benchmark::State& state, const Picture& picture) {
    Image ours;
    Bytes theirs;
    if (!decodePng(picture.png.data(), picture.png.size(), ours, 0) ||
        !decodeWithLibpng(picture.png, theirs) || ours.pixels != theirs)
        state.SkipWithError(("decoders disagree on " + picture.name).c_str());
}

void BM_DezzaroPng(benchmark::State& state) {
    const Picture& picture = pictures()[state.range(0)];
    state.SetLabel(picture.name);
    reportDifference(state, picture);
    // A fresh Image each time keeps the allocation of the output in the measurement, as BM_Libpng
    // does with its vector.
    for (auto _ : state) {
        Image image;
        decodePng(picture.png.data(), picture.png.size(), image, 0);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.rgbaBytes));
}

void BM_Libpng(benchmark::State& state) {
    const Picture& picture = pictures()[state.range(0)];
    state.SetLabel(picture.name);
    for (auto _ : state) {
        Bytes rgba;
        decodeWithLibpng(picture.png, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.rgbaBytes));
}

// The whole mixed set in one go: the ratio of these two is the headline figure.
template <class Decode> void decodeAll(benchmark::State& state, Decode decode) {
    // The sum is 89128960 bytes, about three quarters of it from the 2048 pictures, so they weigh
    // most in the mixed rate. This loop also builds the pictures before timing starts.
    size_t bytes = 0;
    for (const Picture& picture : pictures())
        bytes += picture.rgbaBytes;
    for (auto _ : state)
        for (const Picture& picture : pictures())
            decode(picture);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_MixedDezzaroPng(benchmark::State& state) {
    decodeAll(state, [](const Picture& picture) {
        Image image;
        decodePng(picture.png.data(), picture.png.size(), image, 0);
        benchmark::DoNotOptimize(image.pixels.data());
    });
}

void BM_MixedLibpng(benchmark::State& state) {
    decodeAll(state, [](const Picture& picture) {
        Bytes rgba;
        decodeWithLibpng(picture.png, rgba);
        benchmark::DoNotOptimize(rgba.data());
    });
}

} // namespace

// Both ends are included, matching the sixteen entries of pictures(), which is indexed unchecked.
// A change in sizes or kinds needs both ranges changed.
BENCHMARK(BM_DezzaroPng)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libpng)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedDezzaroPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedLibpng)->Unit(benchmark::kMillisecond);
