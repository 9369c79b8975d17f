#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/Log.h"
#include "platform/WindowFit.h"
#include "platform/sdl/SdlSystem.h"

namespace platform {

SdlWindow::SdlWindow(std::shared_ptr<SdlSystem> system) : system_(std::move(system)) {
#ifndef __EMSCRIPTEN__
    // A page's canvas is fitted by the page, not moved about by the game.
    if (OnScreen()) KeepOnScreen();
#endif
    // Making the renderer can hide and show the new window again; that is no
    // pause, and the game starts out shown.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

bool SdlWindow::OnScreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void SdlWindow::KeepOnScreen() {
    SDL_Window* window = system_->Window();
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    WindowFrame frame;  // stays 0 where the window manager does not tell
    SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right);
    WindowPlace place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    int minWidth = 0, minHeight = 0;
    SDL_GetWindowMinimumSize(window, &minWidth, &minHeight);
    const WindowPlace fitted =
        FitOnScreen(place, {usable.x, usable.y, usable.w, usable.h}, frame, minWidth, minHeight);
    if (fitted.width != place.width || fitted.height != place.height) {
        SDL_SetWindowSize(window, fitted.width, fitted.height);
    }
    if (fitted.x != place.x || fitted.y != place.y) SDL_SetWindowPosition(window, fitted.x, fitted.y);
}

void SdlWindow::Visibility(bool shown, std::vector<InputEvent>& out) {
    if (shown == !paused_) return;  // the same state again: SDL repeats itself across event kinds
    paused_ = !shown;
    out.push_back({shown ? InputEvent::Kind::Resume : InputEvent::Kind::Pause, {}});
}

std::vector<InputEvent> SdlWindow::PollEvents() {
    std::vector<InputEvent> out;
    bool quit = false;
    const Letterbox box = system_->CurrentLetterbox();
    auto fromMouse = [&](int x, int y) {
        return box.ToCanvas(system_->PointsToPixels({static_cast<float>(x), static_cast<float>(y)}));
    };
    auto fromFinger = [&](float x, float y) { return box.ToCanvas(system_->NormalisedToPixels({x, y})); };
    using Kind = InputEvent::Kind;

    SDL_Event e;
    // A pause ends the poll: the game must save before SDL is asked for more,
    // since on phones the next poll can block until the app comes back.
    const auto paused = [&] { return !out.empty() && out.back().kind == Kind::Pause; };
    while (!paused() && SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        quit = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Visibility(false, out);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        system_->RequestRedraw();
                        Visibility(true, out);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The renderer skips frames that did not change; this
                        // one must reach the uncovered window.
                        system_->RequestRedraw();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The renderer copies only what changed into a window
                        // that keeps its picture; a resized one may not.
                        system_->RequestRedraw();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                Visibility(false, out);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Visibility(true, out);
                break;
            case SDL_KEYDOWN:
                // Held down, it erases on like in any text field.
                if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
                    out.push_back({Kind::Erase, {}});
                    break;
                }
                if (e.key.repeat) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                    e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                    out.push_back({Kind::Back, {}});
                else if (e.key.keysym.scancode == SDL_SCANCODE_F11)
                    out.push_back({Kind::ToggleFullscreen, {}});
                else if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z &&
                         !(e.key.keysym.mod & KMOD_CTRL))
                    out.push_back({Kind::Key, {}, 0, {}, static_cast<char>(e.key.keysym.sym)});
                break;
            // What a key makes in the keyboard's layout (a digit is a digit
            // on any keyboard, shifted or not).
            case SDL_TEXTINPUT:
                out.push_back({Kind::Text, {}, 0, e.text.text});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                const float turned =
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
                if (turned != 0)
                    out.push_back({Kind::Wheel, fromMouse(e.wheel.mouseX, e.wheel.mouseY), turned});
                break;
            }
            // Touch screens also send mouse events made up from the touches
            // (and mice can be made to send touches): each is taken once, from
            // its real source.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (pointer_ != Pointer::None) break;
                pointer_ = Pointer::Mouse;
                out.push_back({Kind::PointerDown, fromMouse(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || pointer_ != Pointer::Mouse) break;
                out.push_back({Kind::PointerMove, fromMouse(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (pointer_ != Pointer::Mouse) break;
                pointer_ = Pointer::None;
                out.push_back({Kind::PointerUp, fromMouse(e.button.x, e.button.y)});
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || pointer_ != Pointer::None) break;
                pointer_ = Pointer::Finger;
                finger_ = e.tfinger.fingerId;
                out.push_back({Kind::PointerDown, fromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERMOTION:
                if (pointer_ != Pointer::Finger || e.tfinger.fingerId != finger_) break;
                out.push_back({Kind::PointerMove, fromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERUP:
                if (pointer_ != Pointer::Finger || e.tfinger.fingerId != finger_) break;
                pointer_ = Pointer::None;
                out.push_back({Kind::PointerUp, fromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_RENDER_TARGETS_RESET:
                system_->RequestRedraw();  // the canvas lost its picture
                break;
            case SDL_RENDER_DEVICE_RESET:
                Log::Warn("the graphics device was reset; pictures may be missing until restart");
                system_->RequestRedraw();
                break;
            default:
                break;
        }
    }
    // Closing the window sends two events; the game needs one Quit.
    if (quitWatch_.Take()) quit = true;
    if (quit) out.push_back({Kind::Quit, {}});
    return out;
}

void SdlWindow::WaitFrame(double seconds) {
    if (!(seconds > 0)) return;
    // A plain sleep: input waits in SDL's queue for the next frame (at most
    // one frame later). Waiting on the queue instead would end the wait at
    // every mouse motion and run a frame for each, and where the video driver
    // cannot wait for events SDL polls the queue every millisecond.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Frames as often as the display shows them (where it says how often);
// with vsync the present itself then waits for the display.
double SdlWindow::FramePeriod() const {
    constexpr int LOWEST = 30, HIGHEST = 240;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(system_->Window());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= LOWEST &&
        mode.refresh_rate <= HIGHEST)
        return 1.0 / mode.refresh_rate;
    return Window::FramePeriod();
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(system_->Window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

bool SdlWindow::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warn("cannot open {}: {}", url, SDL_GetError());
    return false;
}

std::optional<WindowPlace> SdlWindow::Place() const {
    if (fullscreen_ || !OnScreen()) return std::nullopt;
    WindowPlace place;
    SDL_GetWindowPosition(system_->Window(), &place.x, &place.y);
    SDL_GetWindowSize(system_->Window(), &place.width, &place.height);
    return place;
}

}  // namespace platform
