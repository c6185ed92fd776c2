/*
 * Reads a 3DS image through lib3ds from memory. read3dsFromFile loads the whole file and hands it
 * to read3dsFromMemory, which mends the bytes, serves them through MemoryStream's static callbacks
 * and restores the node order after a successful read.
 */
#include "engine/scene/lib3ds/Scene3dsReader.h"

#include "engine/scene/lib3ds/Lib3dsSymbolOverrides.h"
#include "engine/scene/lib3ds/Scene3dsGuard.h"

#include <lib3ds/io.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The bytes lib3ds reads. Reads past the end give zeros and mark the error,
// and a read budget a few times the size stops any loop that keeps reading
// the same bytes.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    long position = 0;
    size_t budget = 0;
    bool failed = false;

    static Lib3dsBool error(void* self) { return static_cast<MemoryStream*>(self)->failed; }

    static long seek(void* self, long offset, Lib3dsIoSeek origin) {
        auto* s = static_cast<MemoryStream*>(self);
        long base = origin == LIB3DS_SEEK_SET   ? 0
                    : origin == LIB3DS_SEEK_CUR ? s->position
                                                : long(s->bytes.size());
        // Seeking beyond the end is accepted, and only a read there fails. From the end of 100
        // bytes, offset -10 gives 90, while -101 is refused.
        if (offset < -base) {
            s->failed = true;
            return -1;
        }
        s->position = base + offset;
        return 0;
    }

    static long tell(void* self) { return static_cast<MemoryStream*>(self)->position; }

    static size_t read(void* self, void* buffer, size_t size) {
        auto* s = static_cast<MemoryStream*>(self);
        std::memset(buffer, 0, size);
        size_t available = 0;
        if (s->budget >= size && size_t(s->position) < s->bytes.size())
            available = std::min(size, s->bytes.size() - size_t(s->position));
        // The requested size is charged, not the delivered one, so reads past the end use up the
        // budget too. A request above the remainder empties it, and later non-empty reads fail.
        s->budget -= std::min(s->budget, size);
        if (available > 0)
            std::memcpy(buffer, s->bytes.data() + s->position, available);
        // The position advances by the full request even on a short read, as if the zeros had been
        // in the data.
        s->position += static_cast<long>(size);
        if (available < size)
            s->failed = true;
        return available;
    }

    static size_t write(void*, const void*, size_t) { return 0; }
};

} // namespace

Lib3dsFilePtr read3dsFromMemory(std::vector<uint8_t> bytes, std::vector<std::string>& problems) {
    if (!guard3dsMeshes(bytes, problems))
        return nullptr;
    MemoryStream stream;
    // Taken before the move below empties bytes; 1000 bytes give a budget of 73536.
    stream.budget = 8 * bytes.size() + 65536;
    stream.bytes = std::move(bytes);
    Lib3dsIo* io = lib3ds_io_new(&stream, MemoryStream::error, MemoryStream::seek,
                                 MemoryStream::tell, MemoryStream::read, MemoryStream::write);
    if (!io)
        return nullptr;
    Lib3dsFilePtr file(lib3ds_file_new());
    // The result is kept so that io is freed on success and failure alike.
    bool read = file && lib3ds_file_read(file.get(), io);
    lib3ds_io_free(io);
    if (!read) {
        problems.push_back("lib3ds could not read the 3DS data");
        return nullptr;
    }
    putNodesInFileOrder(*file);
    return file;
}

Lib3dsFilePtr read3dsFromFile(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back("cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return read3dsFromMemory(std::move(bytes), problems);
}
