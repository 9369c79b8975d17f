#include "platform/TextureLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace platform {
namespace {
// Sizes are rounded up to a step so a shape animated in size does not
// rasterise a new texture every frame.
int Quantise(int pixels) {
    const int step = pixels <= 64 ? 8 : pixels <= 256 ? 16 : 64;
    return std::max(step, (pixels + step - 1) / step * step);
}
}  // namespace

TextureLibrary::TextureLibrary(Renderer& renderer, std::string artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

bool TextureLibrary::Exists(const std::string& name) const {
    return std::filesystem::exists(artDir_ + "/" + name + ".svg");
}

TextureId TextureLibrary::Get(const std::string& name, int width, int height) {
    if (name.empty() || width <= 0 || height <= 0 || missing_.count(name)) return 0;
    if (auto it = textures_.find(std::make_tuple(name, width, height)); it != textures_.end())
        return it->second;
    const int w = Quantise(width), h = Quantise(height);
    const auto bucketKey = std::make_tuple(name, w, h);
    auto bucket = buckets_.find(bucketKey);
    if (bucket != buckets_.end() && bucket->second.width >= width && bucket->second.height >= height)
        return bucket->second.id;
    // The first of its step is made exactly; a larger one after it gets the
    // step's largest size, which serves every size in the step from then on.
    const bool first = bucket == buckets_.end();
    const int makeW = first ? width : w, makeH = first ? height : h;
    auto text = svgText_.find(name);
    if (text == svgText_.end()) {
        std::ifstream in(artDir_ + "/" + name + ".svg", std::ios::binary);
        if (!in) {
            Log::Warn("art file {}/{}.svg is missing", artDir_, name);
            missing_.insert(name);
            return 0;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = svgText_.emplace(name, ss.str()).first;
    }
    const TextureId id = renderer_.LoadSvg(text->second, makeW, makeH);
    if (id == 0) {
        missing_.insert(name);
        return 0;
    }
    textures_[std::make_tuple(name, makeW, makeH)] = id;
    buckets_[bucketKey] = {id, makeW, makeH};
    return id;
}

}  // namespace platform
