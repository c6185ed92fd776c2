/*
 * Walks the chunks of a 3DS image held in memory and rewrites, in place, the 16-bit words that
 * would send lib3ds outside its point or face lists. ChunkBytes supplies bounds-checked access and
 * the chunk stepping. MeshGuard descends from the top chunk through mesh data and named objects to
 * triangle objects, and there checks material groups before faces. Mending changes values but not
 * the length of the data, so offsets found earlier in a pass stay usable. guard3dsMeshes repeats
 * whole passes over the same bytes until one changes nothing.
 */
#include "engine/scene/lib3ds/Scene3dsGuard.h"

#include <lib3ds/chunk.h>

namespace {

// Two bytes of id and four of size; the size counts these six bytes too.
constexpr uint64_t kChunkHeader = 6;
constexpr uint64_t kLargestOffset = 0xFFFFFFFFu;

// Little-endian access that reads zeros outside the bytes, as the reader
// that feeds lib3ds does.
class ChunkBytes {
  public:
    explicit ChunkBytes(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    uint32_t byte(uint64_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    uint32_t word(uint64_t at) const { return byte(at) | byte(at + 1) << 8; }
    uint32_t dword(uint64_t at) const { return word(at) | word(at + 2) << 16; }
    // A word straddling the end keeps only its first byte, as it is read.
    void setWord(uint64_t at, uint32_t value) {
        // Writing the value already there does not count as a change, or the passes in
        // guard3dsMeshes might not come to rest.
        if (word(at) == value)
            return;
        if (inside(at))
            bytes_[at] = value & 0xFF;
        if (inside(at + 1))
            bytes_[at + 1] = value >> 8 & 0xFF;
        changed = true;
    }
    bool changed = false;
    bool inside(uint64_t at) const { return at < bytes_.size(); }

    // Visits the chunks from first up to end the way lib3ds steps through
    // them: each chunk's size leads to the next, a size below the header
    // ends the walk.
    template <class Visit> void forEachChunk(uint64_t first, uint64_t end, Visit visit) {
        // Offsets are 64-bit, so adding a 32-bit size cannot wrap, and each step advances by at
        // least 6, so the walk ends. The size is read before visit runs: bytes rewritten by the
        // visit do not alter this step. A chunk's end is passed on unclipped, even when it lies
        // beyond its parent's.
        for (uint64_t at = first; at < end && at <= kLargestOffset;) {
            uint32_t size = dword(at + 2);
            if (size < kChunkHeader)
                return;
            visit(word(at), at, at + size);
            at += size;
        }
    }

    // Offset just past a NUL-terminated name of at most 64 bytes; 0 when
    // lib3ds would refuse it.
    uint64_t afterName(uint64_t at) const {
        // A name "Box" at offset 20 has its NUL at 23 and gives 24. A real result is at least at +
        // 1, so 0 is free to mean refusal.
        for (uint64_t i = 0; i < 64; ++i) {
            if (!inside(at + i))
                return 0;
            if (bytes_[at + i] == 0)
                return at + i + 1;
        }
        return 0;
    }

  private:
    std::vector<uint8_t>& bytes_;
};

// One pass over one image. It holds references only, so the bytes and the problem list must
// outlive it.
class MeshGuard {
  public:
    MeshGuard(ChunkBytes& bytes, std::vector<std::string>& problems)
        : bytes_(bytes), problems_(problems) {}

    void file() {
        uint32_t topSize = bytes_.dword(2);
        if (topSize < kChunkHeader)
            return;
        // The mesh data may itself be the top chunk, or sit as a child in one of three wrapping
        // chunks.
        switch (bytes_.word(0)) {
        case LIB3DS_MDATA:
            mdata(0, topSize);
            break;
        case LIB3DS_M3DMAGIC:
        case LIB3DS_MLIBMAGIC:
        case LIB3DS_CMAGIC:
            bytes_.forEachChunk(kChunkHeader, topSize, [&](uint32_t id, uint64_t at, uint64_t end) {
                if (id == LIB3DS_MDATA)
                    mdata(at, end);
            });
            break;
        default:
            break;
        }
    }

  private:
    void mdata(uint64_t at, uint64_t end) {
        bytes_.forEachChunk(at + kChunkHeader, end,
                            [&](uint32_t id, uint64_t child, uint64_t childEnd) {
                                if (id == LIB3DS_NAMED_OBJECT)
                                    namedObject(child, childEnd);
                            });
    }

    void namedObject(uint64_t at, uint64_t end) {
        // The child chunks begin right after the name, so without a valid name there is no place
        // to start from.
        uint64_t first = bytes_.afterName(at + kChunkHeader);
        if (first == 0)
            return;
        objectName_.clear();
        for (uint64_t i = at + kChunkHeader; i + 1 < first; ++i)
            objectName_ += static_cast<char>(bytes_.byte(i));
        bytes_.forEachChunk(first, end, [&](uint32_t id, uint64_t child, uint64_t childEnd) {
            if (id == LIB3DS_N_TRI_OBJECT)
                triangleObject(child, childEnd);
        });
    }

    void triangleObject(uint64_t at, uint64_t end) {
        // The point count is gathered over all children before any face is judged, because a face
        // list may come ahead of the points. With several point lists the last count holds.
        uint32_t points = 0;
        std::vector<uint64_t> faceArrays;
        bytes_.forEachChunk(at + kChunkHeader, end, [&](uint32_t id, uint64_t child, uint64_t) {
            if (id == LIB3DS_POINT_ARRAY)
                points = bytes_.word(child + kChunkHeader);
            else if (id == LIB3DS_FACE_ARRAY)
                faceArrays.push_back(child);
        });
        if (faceArrays.empty())
            return;
        // Without points there is not even a point 0 to collapse onto, so a face list that has
        // faces gets the hidden id. The next pass then no longer collects it.
        if (points == 0) {
            for (uint64_t faceArray : faceArrays)
                if (bytes_.word(faceArray + kChunkHeader) != 0) {
                    bytes_.setWord(faceArray, kHiddenChunk);
                    report("faces without points were left out");
                }
            return;
        }
        for (uint64_t faceArray : faceArrays)
            materialGroups(faceArray);
        // Only the last face list survives the read; its faces meet the last
        // point list.
        collapseBadFaces(faceArrays.back(), points);
    }

    void collapseBadFaces(uint64_t faceArray, uint32_t points) {
        uint32_t faces = bytes_.word(faceArray + kChunkHeader);
        int collapsed = 0;
        for (uint32_t f = 0; f < faces; ++f) {
            // A face record takes 8 bytes: three point indices and a fourth word that is left
            // alone. For a list at 100, face 2 starts at 100 + 6 + 2 + 16 = 124, with indices at
            // 124, 126 and 128.
            uint64_t face = faceArray + kChunkHeader + 2 + 8 * uint64_t(f);
            if (bytes_.word(face) < points && bytes_.word(face + 2) < points &&
                bytes_.word(face + 4) < points)
                continue;
            // The face is flattened, not removed, so the face numbers used by material groups stay
            // right. Index 0 is valid here because points is above zero.
            for (int k = 0; k < 3; ++k)
                bytes_.setWord(face + 2 * k, 0);
            ++collapsed;
        }
        if (collapsed > 0)
            report(std::to_string(collapsed) +
                   " faces with a point index out of range were left out");
    }

    void materialGroups(uint64_t faceArray) {
        uint32_t faces = bytes_.word(faceArray + kChunkHeader);
        if (faces == 0)
            return; // lib3ds reads no groups then
        // Groups follow the last face record: a list at 100 with 10 faces has them from 100 + 6 +
        // 2 + 80 = 188.
        uint64_t first = faceArray + kChunkHeader + 2 + 8 * uint64_t(faces);
        uint64_t end = faceArray + bytes_.dword(faceArray + 2);
        bytes_.forEachChunk(first, end, [&](uint32_t id, uint64_t child, uint64_t) {
            if (id == LIB3DS_MSH_MAT_GROUP)
                materialGroup(child, faces);
        });
    }

    void materialGroup(uint64_t at, uint32_t faces) {
        uint64_t countAt = bytes_.afterName(at + kChunkHeader);
        if (countAt == 0)
            return;
        uint32_t count = bytes_.word(countAt);
        bool haveGood = false;
        uint32_t good = 0;
        int bad = 0;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t index = bytes_.word(countAt + 2 + 2 * uint64_t(i));
            // The first valid entry becomes the filler for the bad ones. With 4 faces, the entries
            // 7, 2, 9 give good = 2 and bad = 2, and end up as 2, 2, 2; the stored count need not
            // change.
            if (index < faces && !haveGood) {
                haveGood = true;
                good = index;
            }
            bad += index >= faces;
        }
        if (bad == 0)
            return;
        if (!haveGood) {
            bytes_.setWord(at, kHiddenChunk);
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                uint64_t entry = countAt + 2 + 2 * uint64_t(i);
                if (bytes_.word(entry) >= faces)
                    bytes_.setWord(entry, good);
            }
        }
        report(std::to_string(bad) + " material entries naming missing faces were left out");
    }

    void report(const std::string& what) {
        problems_.push_back("3DS object \"" + objectName_ + "\": " + what);
    }

    ChunkBytes& bytes_;
    std::vector<std::string>& problems_;
    std::string objectName_;
};

} // namespace

bool guard3dsMeshes(std::vector<uint8_t>& bytes, std::vector<std::string>& problems) {
    // A face list that runs past its chunk reads the bytes of the chunks
    // after it, which a later mend may change again: mend until a pass
    // finds nothing. Only the first pass reports; later ones follow it up.
    constexpr int kMaxPasses = 16;
    std::vector<std::string> followUps;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // A fresh ChunkBytes starts with changed false but refers to the same vector, so earlier
        // mends carry over.
        ChunkBytes chunks(bytes);
        MeshGuard(chunks, pass == 0 ? problems : followUps).file();
        if (!chunks.changed)
            return true;
    }
    // Reached when all sixteen passes changed something. Even if the last one mended everything,
    // no pass has confirmed it.
    problems.push_back("3DS data too damaged to mend");
    return false;
}
