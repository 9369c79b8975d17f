#pragma once
// Reads a screenshot back and says what a person would first check: that it
// is a picture of the whole canvas, and how many colours a coarse grid of its
// pixels holds (one colour: a blank frame).
#include <SDL.h>
#include <SDL_image.h>

#include <optional>
#include <set>
#include <string>

struct CanvasPicture {
    int width = 0, height = 0;
    size_t colours = 0;  // distinct colours on a grid every `step` pixels

    static std::optional<CanvasPicture> Load(const std::string& png, int step) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return std::nullopt;
        SDL_Surface* image = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!image) return std::nullopt;
        CanvasPicture picture{image->w, image->h, 0};
        std::set<uint32_t> seen;
        const auto* pixels = static_cast<const uint32_t*>(image->pixels);
        for (int y = 0; y < image->h; y += step) {
            for (int x = 0; x < image->w; x += step) seen.insert(pixels[y * (image->pitch / 4) + x]);
        }
        SDL_FreeSurface(image);
        picture.colours = seen.size();
        return picture;
    }
};
