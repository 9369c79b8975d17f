/*
 * Turns renderer calls into entries of a draw list and answers size questions by arithmetic,
 * without making a pixel. Loading a picture stores only its size, and EndFrame closes the list
 * that BeginFrame opened, after which FindText can search it.
 */
#include "platform/headless/HeadlessRenderer.h"

#include "platform/Log.h"

namespace platform {

TextureId HeadlessRenderer::LoadSvg(const std::string& svgText, int width, int height) {
    // The same documents the SDL backend refuses are refused here, so a broken
    // picture shows up in headless runs too.
    if (svgText.find("<svg") == std::string::npos) {
        Log::Warn("picture is not an SVG document ({} bytes)", svgText.size());
        return 0;
    }
    if (width < 1 || height < 1) {
        Log::Warn("picture size {}x{} is empty", width, height);
        return 0;
    }
    textureSizes_.push_back({static_cast<float>(width), static_cast<float>(height)});
    // The id is the count after the push, so the first texture gets 1 and 0 remains free to mean
    // failure.
    return static_cast<TextureId>(textureSizes_.size());
}

Vec2 HeadlessRenderer::TextureSize(TextureId texture) const {
    if (texture < 1 || texture > TextureCount()) return {};
    return textureSizes_[texture - 1];
}

void HeadlessRenderer::BeginFrame(Color clear) {
    calls_.Begin(clear);
}

void HeadlessRenderer::DrawTexture(TextureId texture, Rect dst, float rotationDegrees, Color tint) {
    calls_.DrawTexture(texture, dst, rotationDegrees, tint);
}

void HeadlessRenderer::FillRect(Rect rect, Color color) {
    calls_.FillRect(rect, color);
}

void HeadlessRenderer::FillRoundedRect(Rect rect, float radius, Color color) {
    calls_.FillRoundedRect(rect, radius, color);
}

void HeadlessRenderer::FillCircle(Vec2 centre, float radius, Color color) {
    calls_.FillCircle(centre, radius, color);
}

// The measured size is stored with the call, so a recorded text carries its extent as well as its
// position.
void HeadlessRenderer::DrawText(const std::string& utf8, Vec2 at, const TextStyle& style, Color color) {
    calls_.DrawText(utf8, at, MeasureText(utf8, style), style, color);
}

// Three plain characters at size 20 measure 3 * 20 * 0.55 = 33 wide and 20 high. A two-byte letter
// such as C3 A9 counts once, because A9 has the top bits 10. Line breaks count as ordinary
// characters.
Vec2 HeadlessRenderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    int codePoints = 0;
    for (unsigned char c : utf8) codePoints += (c & 0xC0) != 0x80;  // continuation bytes add nothing
    return {codePoints * style.size * (style.bold ? BOLD_GLYPH_WIDTH : GLYPH_WIDTH), style.size};
}

void HeadlessRenderer::EndFrame() {
    calls_.End();
    ++frames_;
}

// The pointer refers into the recorded frame, so use it before drawing further frames.
const DrawCall* HeadlessRenderer::FindText(std::string_view text) const {
    for (const DrawCall& call : calls_.Last())
        if (call.kind == DrawCall::Kind::Text && call.text == text) return &call;
    return nullptr;
}

// There are no pixels to write, so callers always get a failure.
bool HeadlessRenderer::SavePng(const std::string&) {
    return false;
}

}  // namespace platform
