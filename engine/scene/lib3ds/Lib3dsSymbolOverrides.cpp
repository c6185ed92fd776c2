#include "engine/scene/lib3ds/Lib3dsSymbolOverrides.h"

#include <lib3ds/chunk.h>
#include <lib3ds/io.h>
#include <lib3ds/node.h>

#include <cstdint>

// These definitions take the place of lib3ds 1.3's own (the dynamic linker
// prefers the program's). Its chunk stepping keeps a 128-byte indentation
// string for debug output that grows on every read that fails half-way and
// aborts the process once full, and it steps by a chunk's size even when that
// size is zero, which loops forever. Its node insertion builds the keyframer
// hierarchy from the file's parent ids and recurses without end when a node
// names itself (or a cycle) as parent; the engine only walks the node list,
// so nodes are kept flat, prepended here and put back in file order after
// the read.
extern "C" {

void lib3ds_file_insert_node(Lib3dsFile* file, Lib3dsNode* node) {
    node->parent = nullptr;
    node->next = file->nodes;
    file->nodes = node;
}

Lib3dsBool lib3ds_chunk_read_start(Lib3dsChunk* c, Lib3dsWord chunk, Lib3dsIo* io) {
    if (!lib3ds_chunk_read(c, io))
        return LIB3DS_FALSE;
    return chunk == 0 || c->chunk == chunk;
}

Lib3dsWord lib3ds_chunk_read_next(Lib3dsChunk* c, Lib3dsIo* io) {
    if (c->cur >= c->end)
        return 0;
    lib3ds_io_seek(io, static_cast<long>(c->cur), LIB3DS_SEEK_SET);
    Lib3dsWord chunk = lib3ds_io_read_word(io);
    Lib3dsDword size = lib3ds_io_read_dword(io);
    uint64_t next = uint64_t(c->cur) + size;
    if (size < 6 || next > 0xFFFFFFFFu) {
        c->cur = c->end;
        return 0;
    }
    c->cur = static_cast<Lib3dsDword>(next);
    return chunk;
}

void lib3ds_chunk_read_end(Lib3dsChunk* c, Lib3dsIo* io) {
    lib3ds_io_seek(io, static_cast<long>(c->end), LIB3DS_SEEK_SET);
}

} // extern "C"

void putNodesInFileOrder(Lib3dsFile& file) {
    Lib3dsNode* reversed = nullptr;
    while (Lib3dsNode* node = file.nodes) {
        file.nodes = node->next;
        node->next = reversed;
        reversed = node;
    }
    file.nodes = reversed;
}
