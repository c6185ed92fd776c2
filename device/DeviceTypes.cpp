/*
 * Answers size and layout questions about pixel formats, vertex formats and primitives, from the
 * arguments alone and with no shared state. fvfLayout does the main work: it walks the format bits
 * with a running offset, taking the texture set count from fvfTextureSets, and fvfStride returns
 * the end of that same walk.
 */
#include "device/DeviceTypes.h"

int bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A4R4G4B4:
        return 2;
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8:
        return 4;
    default:
        return 0;
    }
}

// Each field present takes the current offset and then advances it, so the order of these blocks
// is the memory order of the vertex. Xyz with Normal and Tex1 puts the normal at 12, the
// coordinates at 24 and the stride at 32.
FvfLayout fvfLayout(uint32_t fvf) {
    FvfLayout layout;
    int offset = 0;
    switch (fvf & Fvf::PositionMask) {
    case Fvf::Xyz:
        layout.position = offset;
        layout.positionFloats = 3;
        offset += 12;
        break;
    case Fvf::XyzRhw:
        layout.position = offset;
        layout.positionFloats = 4;
        offset += 16;
        break;
    case Fvf::Xyzb1:
    case Fvf::Xyzb2:
    case Fvf::Xyzb3:
    case Fvf::Xyzb4:
    case Fvf::Xyzb5: {
        layout.position = offset;
        layout.positionFloats = 3;
        offset += 12;
        // The position codes step by two, so Xyzb3 (0x00A) gives (10 - 6) / 2 + 1 = 3 betas. With
        // LastBetaUbyte4 that leaves two weights at 12 and the indices at 20.
        int betas = static_cast<int>(((fvf & Fvf::PositionMask) - Fvf::Xyzb1) / 2 + 1);
        bool lastIsIndices = (fvf & Fvf::LastBetaUbyte4) != 0;
        layout.blendWeights = offset;
        layout.blendWeightCount = lastIsIndices ? betas - 1 : betas;
        offset += 4 * layout.blendWeightCount;
        if (lastIsIndices) {
            layout.blendIndices = offset;
            offset += 4;
        }
        break;
    }
    default:
        // A fresh layout drops the other bits too, so stride 0 marks the format as unusable.
        return FvfLayout{};
    }
    if (fvf & Fvf::Normal) {
        layout.normal = offset;
        offset += 12;
    }
    if (fvf & Fvf::Diffuse) {
        layout.diffuse = offset;
        offset += 4;
    }
    if (fvf & Fvf::Specular) {
        layout.specular = offset;
        offset += 4;
    }
    layout.texCoordCount = fvfTextureSets(fvf);
    for (int set = 0; set < layout.texCoordCount; ++set) {
        layout.texCoords[set] = offset;
        offset += 8;
    }
    layout.stride = offset;
    return layout;
}

int fvfStride(uint32_t fvf) {
    return fvfLayout(fvf).stride;
}

int fvfTextureSets(uint32_t fvf) {
    int sets = static_cast<int>((fvf & Fvf::TexCountMask) >> Fvf::TexCountShift);
    // The four-bit field can say up to 15, but FvfLayout::texCoords holds eight offsets; the cap
    // keeps fvfLayout's loop inside it.
    return sets > 8 ? 8 : sets;
}

int declTypeSize(DeclType type) {
    switch (type) {
    case DeclType::Float1:
    case DeclType::Color:
    case DeclType::UByte4:
        return 4;
    case DeclType::Float2:
        return 8;
    case DeclType::Float3:
        return 12;
    case DeclType::Float4:
    default:
        return 16;
    }
}

int primitiveVertexCount(PrimitiveType type, int count) {
    // Without this, a strip or fan of no primitives would still answer 2 vertices.
    if (count <= 0)
        return 0;
    switch (type) {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return 2 * count;
    case PrimitiveType::LineStrip:
        return count + 1;
    case PrimitiveType::TriangleList:
        return 3 * count;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return count + 2;
    }
    return 0;
}
