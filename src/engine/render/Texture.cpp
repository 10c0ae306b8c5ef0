/*
 * Moves images between encoded file bytes, pixel rows in memory and PNG files. A texture loaded
 * from a file can hold two forms: _encoded, from which its pixels can be made again, and _pixels,
 * which ReleasePixels drops and pixels() rebuilds. SetPixels and SetAlpha replace the image, so
 * they discard the file bytes and raise the revision; dropping and rebuilding leaves the revision
 * alone, since the image stays the same. Code that reads _pixels directly has to call pixels()
 * first.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <fstream>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, Log& log) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream opens at its end, so its position is the file's size; -1 covers both a failed
    // open and a failed tellg. An empty file passes with no bytes and is left to the caller to
    // refuse.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        log.Error("Texture : cannot open " + file.string());
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        log.Error("Texture : cannot read " + file.string());
        return false;
    }
    return true;
}

// RGBA8 rows of an image file held in memory; false after logging why.
bool DecodeRgba(const uint8_t* data, size_t size, Log& log, int& width, int& height, std::vector<uint8_t>& rgba) {
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below takes width × height × 4 bytes.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!decoded) {
        log.Error(std::string("Texture : cannot decode image: ") + stbi_failure_reason());
        return false;
    }
    rgba.assign(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(decoded);
    return true;
}

}  // namespace

const std::vector<uint8_t>& Texture::pixels() const {
    if (_decoded) return _pixels;
    _decoded = true;
    int width = 0, height = 0;
    // The size must still match the one found at load, because width() and height() have been
    // answering with it since.
    if (!DecodeRgba(_encoded.data(), _encoded.size(), *_log, width, height, _pixels) || width != _width ||
        height != _height) {
        _log->Error("Texture : cannot decode " + path());
        // With no file bytes left, ReleasePixels returns early and _decoded stays true, so later
        // calls get the empty pixels without another attempt.
        _pixels.clear();
        _encoded.clear();  // said once
    }
    return _pixels;
}

void Texture::ReleasePixels() const {
    if (_encoded.empty() || !_decoded) return;
    // clear() would keep the capacity; swapping with a temporary gives the memory back at once.
    std::vector<uint8_t>().swap(_pixels);
    _decoded = false;
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Negative sizes are refused before the casts, which would turn them into huge values.
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    _encoded.clear();
    _decoded = true;
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _alphaOnly = false;
    ++_revision;
    return true;
}

bool Texture::SetAlpha(int width, int height, const uint8_t* alpha) {
    if (width < 0 || height < 0 || (!alpha && width * height > 0)) return false;
    _width = width;
    _height = height;
    _encoded.clear();
    _decoded = true;
    _pixels.assign(alpha, alpha + static_cast<size_t>(width) * static_cast<size_t>(height));
    _alphaOnly = true;
    ++_revision;
    return true;
}

bool Texture::DecodeImage(const uint8_t* data, size_t size, Log& log) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    return DecodeRgba(data, size, log, w, h, rgba) && SetPixels(w, h, std::move(rgba));
}

glm::u8vec4 Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height || pixels().empty()) return glm::u8vec4(0);
    // In an image 4 wide, x 1 and y 2 give index 9: byte 9 of an alpha image, bytes 36 to 39 of an
    // RGBA one.
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    if (_alphaOnly) return {255, 255, 255, _pixels[at]};
    const uint8_t* p = &_pixels[at * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::UvOfPixelRect(int x0, int y0, int x1, int y1, glm::vec2& uvMin, glm::vec2& uvMax) const {
    glm::vec2 size{std::max(_width, 1), std::max(_height, 1)};
    // Rows count down and v counts up, so the rectangle's lower edge y1 gives the minimum: rows 0
    // to 10 of a 50-high image span v 0.8 to 1.
    uvMin = {static_cast<float>(x0) / size.x, 1.0f - static_cast<float>(y1) / size.y};
    uvMax = {static_cast<float>(x1) / size.x, 1.0f - static_cast<float>(y0) / size.y};
}

std::unique_ptr<Object> Texture::LoadFile(const std::filesystem::path& file, Log& log) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, log)) return nullptr;
    auto texture = std::make_unique<Texture>();
    if (!texture->DecodeImage(bytes.data(), bytes.size(), log)) {
        log.Error("Texture : cannot load " + file.string());
        return nullptr;
    }
    // Set after DecodeImage, because SetPixels inside it clears _encoded.
    texture->_encoded = std::move(bytes);
    texture->_log = &log;
    return texture;
}

std::unique_ptr<Object> Texture::LoadFileEncoded(const std::filesystem::path& file, Log& log) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, log)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // Only the image's header is examined, so damage further in shows when pixels() first decodes.
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        log.Error(std::string("Texture : cannot decode image: ") +
                  (bytes.empty() ? "empty file" : stbi_failure_reason()));
        log.Error("Texture : cannot load " + file.string());
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->_width = w;
    texture->_height = h;
    texture->_encoded = std::move(bytes);
    texture->_decoded = false;
    // The log must outlive the texture, which reports late decoding faults through it.
    texture->_log = &log;
    ++texture->_revision;  // as if decoded now: the pixels it will give are this revision's
    return texture;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const uint8_t* rgba, Log& log) {
    if (width <= 0 || height <= 0 || !rgba) {
        log.Error("Texture : nothing to write to " + file.string());
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba, width * 4)) {
        log.Error("Texture : cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
