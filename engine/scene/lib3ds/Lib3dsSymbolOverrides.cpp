#include "engine/scene/lib3ds/Lib3dsSymbolOverrides.h"

#include <lib3ds/camera.h>
#include <lib3ds/chunk.h>
#include <lib3ds/io.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstdint>
#include <dlfcn.h>

namespace {

// The library's own read of an object, found behind our definition of it;
// the object is freed when the read fails.
template <class Object>
Lib3dsBool readOrFree(const char* symbol, Object* object, Lib3dsIo* io, void (*release)(Object*)) {
    using Read = Lib3dsBool (*)(Object*, Lib3dsIo*);
    static const Read libraryRead = reinterpret_cast<Read>(dlsym(RTLD_NEXT, symbol));
    if (libraryRead && libraryRead(object, io))
        return LIB3DS_TRUE;
    release(object);
    return LIB3DS_FALSE;
}

} // namespace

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

// lib3ds allocates a mesh, a camera, a light, a material or a keyframer node,
// reads it, and links it into the file only when the read succeeds: one whose
// chunk fails half-way was never freed. lib3ds gives up on the file after
// such a failure without touching the object again, so it is freed here.
Lib3dsBool lib3ds_mesh_read(Lib3dsMesh* mesh, Lib3dsIo* io) {
    return readOrFree("lib3ds_mesh_read", mesh, io, lib3ds_mesh_free);
}

Lib3dsBool lib3ds_camera_read(Lib3dsCamera* camera, Lib3dsIo* io) {
    return readOrFree("lib3ds_camera_read", camera, io, lib3ds_camera_free);
}

Lib3dsBool lib3ds_light_read(Lib3dsLight* light, Lib3dsIo* io) {
    return readOrFree("lib3ds_light_read", light, io, lib3ds_light_free);
}

Lib3dsBool lib3ds_material_read(Lib3dsMaterial* material, Lib3dsIo* io) {
    return readOrFree("lib3ds_material_read", material, io, lib3ds_material_free);
}

Lib3dsBool lib3ds_node_read(Lib3dsNode* node, Lib3dsFile* file, Lib3dsIo* io) {
    using Read = Lib3dsBool (*)(Lib3dsNode*, Lib3dsFile*, Lib3dsIo*);
    static const Read libraryRead = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "lib3ds_node_read"));
    if (libraryRead && libraryRead(node, file, io))
        return LIB3DS_TRUE;
    lib3ds_node_free(node);
    return LIB3DS_FALSE;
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
