#pragma once
// SVG documents made into pixels: checked for a size of their own, cut into
// strips for the workers, rasterised and looked at for transparency. Nothing
// here touches the renderer, so all of it runs on any thread.
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

// A whole <svg> start tag with a width and height, or a view box, above zero:
// what the rasteriser needs to read a document (it skips what it does not
// know).
bool HasOwnSize(const std::string& svg);

// A large picture is made in horizontal strips side by side: each strip is
// the same document with its view box cut to the strip's rows, so the pixels
// come out as from one pass (to a rounding step). Only for a document drawn
// at its own aspect ratio; none when it cannot be done this way.
struct Strip {
    std::string svg;
    int top, rows;
};
std::vector<Strip> StripsOf(const std::string& svg, int width, int height);

// The picture at exactly width x height; null (with SDL's error set) when it
// cannot be made.
SDL_Surface* RasteriseWhole(const std::string& svgText, int width, int height);

// Whether no pixel lets what is below show through.
bool AllOpaque(SDL_Surface* s);

}  // namespace platform
