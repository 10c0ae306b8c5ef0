// An image in memory that the renderer uploads on first use: RGBA8 sprites from PNG files (an
// asset kind loaded by Resources), and white images of one coverage byte per pixel made in code,
// such as a font atlas (a quarter of the memory, here and on the GPU). A file's image keeps the
// file's bytes: a run that draws nothing may leave it encoded until its pixels are asked for, and
// once the GPU holds its copy its pixels are freed until asked for again.
// Rows are stored top row first, as image files store them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/Asset.h"

namespace engine {

class Log;

class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";
    static constexpr const char* kTypeName = "Texture";

    int width() const { return _width; }
    int height() const { return _height; }
    // True for a white image stored as one alpha byte per pixel (SetAlpha).
    bool alphaOnly() const { return _alphaOnly; }
    // width × height × 4 bytes (RGBA), or one byte each when alphaOnly; top row first; empty for
    // an empty texture.
    // An image kept encoded is decoded here (empty if it does not decode).
    const std::vector<uint8_t>& pixels() const;
    // No pixels to draw; this does not decode.
    bool empty() const { return _width == 0 || _height == 0 || (_decoded && _pixels.empty()); }
    // Frees the pixels of a file's image (they decode again from its bytes when next asked for);
    // an image made in code keeps its pixels.
    void ReleasePixels() const;
    // Changes each time the pixels change, so the renderer knows to upload again.
    int revision() const { return _revision; }
    // Smooth (linear) sampling; off gives hard pixels.
    bool smooth = true;

    // Takes width × height × 4 bytes; false (and no change) when the sizes disagree.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // One coverage byte per pixel: white with that alpha (glyph atlases), kept one byte a pixel.
    bool SetAlpha(int width, int height, const uint8_t* alpha);
    // Decodes a PNG (or any image stb_image reads) held in memory; false after logging why.
    bool DecodeImage(const uint8_t* data, size_t size, Log& log);

    // RGBA of the pixel at column x, row y counted from the top; zero outside.
    glm::u8vec4 PixelAt(int x, int y) const;
    // Texture coordinates (min, max) of a rectangle given in pixels from the top-left, in the
    // convention of UiQuad: (0, 0) is the image's bottom-left.
    void UvOfPixelRect(int x0, int y0, int x1, int y1, glm::vec2& uvMin, glm::vec2& uvMax) const;

    // Resources loader for .png files; nullptr (after logging why) when the file cannot be read.
    static std::unique_ptr<Object> LoadFile(const std::filesystem::path& file, Log& log);
    // The same, but the image is only checked (its kind and size) and stays encoded until its
    // pixels are first asked for.
    static std::unique_ptr<Object> LoadFileEncoded(const std::filesystem::path& file, Log& log);

private:
    int _width = 0;
    int _height = 0;
    mutable std::vector<uint8_t> _pixels;
    mutable std::vector<uint8_t> _encoded;  // a file's bytes; empty for an image made in code
    mutable bool _decoded = true;           // _pixels holds the image
    Log* _log = nullptr;                    // for a fault found when decoding late
    bool _alphaOnly = false;
    int _revision = 0;
};

// Writes RGBA8 rows (top row first) as a PNG file; false after logging why.
bool WritePng(const std::filesystem::path& file, int width, int height, const uint8_t* rgba, Log& log);

}  // namespace engine
