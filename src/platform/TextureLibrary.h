#pragma once
// The art on disk: SVG files in the art folder, rasterised once per size at
// which they are shown and kept for the life of the library.
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/Backend.h"

namespace platform {

class TextureLibrary {
  public:
    TextureLibrary(Renderer& renderer, std::string artDir);
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // The texture of `name` (file name without ".svg") at about width x height
    // canvas pixels; 0 (and one warning) when the file is missing or unreadable.
    // The first size asked for in each step of sizes is made exactly (most
    // pictures are only ever shown at one size, and a picture the size it is
    // drawn at is copied without scaling); other sizes in the step borrow it,
    // or the step's largest size once one of them is larger, so a picture
    // animated in size makes a few textures rather than one per frame.
    TextureId Get(const std::string& name, int width, int height);
    bool Exists(const std::string& name) const;
    const std::string& ArtDir() const { return artDir_; }

  private:
    Renderer& renderer_;
    std::string artDir_;
    std::map<std::string, std::string> svgText_;
    std::map<std::tuple<std::string, int, int>, TextureId> textures_;  // by the exact size made
    // By the size rounded up to a step: what a size in that step borrows.
    struct Bucket {
        TextureId id;
        int width, height;
    };
    std::map<std::tuple<std::string, int, int>, Bucket> buckets_;
    std::set<std::string> missing_;
};

}  // namespace platform
