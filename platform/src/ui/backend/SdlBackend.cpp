/*
 * Shows the device screen in an SDL desktop window and turns the desktop's mouse, keyboard and
 * window events into the window system's input. create starts the video subsystem, fits the window
 * to the display, makes a renderer (falling back to software) and, through resize, a streaming
 * texture of screen size that present fills from the cairo surface on every call. pump drains
 * SDL's queue into pushInput; the renderer's logical size maps mouse coordinates to screen pixels.
 * resize and screenOfWindow work together so the window's own turn on rotation reports back the
 * exact screen size. Sound is opened only on the first beep.
 */
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <unistd.h>
#include <vector>

#include "../WindowSystem.h"
#include "Backend.h"
#include "platform/text/Utf.h"
#include "platform/ui/Messages.h"

namespace zavro::ui::detail {
namespace {

// Deleters that let unique_ptr release the SDL objects; the destructor resets them texture first,
// then renderer, then window.
struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const noexcept { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const noexcept { SDL_DestroyRenderer(r); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const noexcept { SDL_DestroyTexture(t); }
};

// Maps SDL key codes to the platform's virtual keys; the switch covers the named keys and the
// ranges below cover the rest.
std::uint32_t virtualKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return vk::Back;
        case SDLK_TAB:
            return vk::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return vk::Return;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return vk::Menu;
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_SPACE:
            return vk::Space;
        case SDLK_PAGEUP:
            return vk::Prior;
        case SDLK_PAGEDOWN:
            return vk::Next;
        case SDLK_END:
            return vk::End;
        case SDLK_HOME:
            return vk::Home;
        case SDLK_LEFT:
            return vk::Left;
        case SDLK_UP:
            return vk::Up;
        case SDLK_RIGHT:
            return vk::Right;
        case SDLK_DOWN:
            return vk::Down;
        case SDLK_INSERT:
            return vk::Insert;
        case SDLK_DELETE:
            return vk::Delete;
        default:
            break;
    }
    // Letters map to their capital: SDLK_c gives 'C', since SDL's letter codes are consecutive
    // like the capitals.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint32_t>('0' + (key - SDLK_0));
    // F1 to F12 are consecutive in SDL and are added as an offset to vk::F1, so F3 gives vk::F1 +
    // 2.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::F1 + static_cast<std::uint32_t>(key - SDLK_F1);
    // Zero marks an unmapped key; pump drops such keys entirely.
    return 0;
}

// Sample rate, tone frequency, length in milliseconds and amplitude of the signed 16-bit beep
// samples.
constexpr int kBeepRate = 22050;
constexpr int kBeepHz = 880;
constexpr int kBeepMs = 120;
constexpr std::int16_t kBeepLevel = 3000;

// When the X display goes away, Xlib ends the process through exit(); the exit handlers would
// then ask the dead display to destroy the window and wait for its answer forever, spinning. A
// program whose display is gone ends at once instead (there is nothing left to show or ask).
int endWithTheDisplay(void*) {
    ::_exit(1);
}

// Acts only under the x11 driver; every other driver keeps its default handling.
void endAtOnceWhenTheDisplayGoes() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    // The library is loaded already (by the video driver); this only finds it.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // Without Xlib already loaded there is no handler to install, and nothing changes.
    if (xlib == nullptr)
        return;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    // The setter is looked up by name at run time, so the backend does not link against Xlib; a
    // missing symbol leaves the default handler.
    if (auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set(&endWithTheDisplay);
}

// A desktop window that shows the device screen scaled to fit, with mouse and touch as the pen.
// F9 turns the screen between portrait and landscape; resizing the window resizes the screen at
// the same scale, so a larger window shows more of the device.
class SdlBackend final : public Backend {
public:
    // Any failure returns NotSupported; the partly built backend is destroyed by its unique_ptr on
    // the way out.
    static Result<std::unique_ptr<Backend>> create(Size size) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return Failure{err::NotSupported};
        endAtOnceWhenTheDisplayGoes();
        auto backend = std::make_unique<SdlBackend>();
        SDL_Rect usable{0, 0, size.cx, size.cy};
        SDL_GetDisplayUsableBounds(0, &usable);
        // The window scale never exceeds 1.0 and leaves margins on the display. Example: a 480x640
        // screen on a display 600 high gives 600*0.9/640 = 0.84375 and a 405x540 window.
        const double scale = std::min({1.0, usable.w * 0.95 / size.cx, usable.h * 0.9 / size.cy});
        backend->m_window.reset(
            SDL_CreateWindow("Zavro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(size.cx * scale), static_cast<int>(size.cy * scale),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!backend->m_window)
            return Failure{err::NotSupported};
        backend->m_scale = scale;
        // The default renderer is tried first, then the software renderer; a window without either
        // cannot show anything.
        backend->m_renderer.reset(SDL_CreateRenderer(backend->m_window.get(), -1, 0));
        if (!backend->m_renderer)
            backend->m_renderer.reset(
                SDL_CreateRenderer(backend->m_window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!backend->m_renderer)
            return Failure{err::NotSupported};
        // Set before resize creates the texture, because SDL reads the scale-quality hint when a
        // texture is made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The logical size makes SDL scale the screen into the window and report mouse positions
        // in screen pixels.
        SDL_RenderSetLogicalSize(backend->m_renderer.get(), size.cx, size.cy);
        // Creates the texture; the window already has the screen's orientation, so no turn happens
        // here.
        backend->resize(size);
        // Without text input started, SDL sends no SDL_TEXTINPUT events and typed characters would
        // never arrive.
        SDL_StartTextInput();
        return std::unique_ptr<Backend>(std::move(backend));
    }

    // Audio is closed first; the SDL objects are reset explicitly so they are gone before their
    // subsystems are shut down in this body.
    ~SdlBackend() override {
        if (m_audio != 0) {
            SDL_CloseAudioDevice(m_audio);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        m_texture.reset();
        m_renderer.reset();
        m_window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The dirty rectangle is ignored: the whole surface is uploaded each time, row by row at the
    // surface's stride.
    void present(cairo_surface_t* screen, const Rect&) override {
        SDL_UpdateTexture(m_texture.get(), nullptr, cairo_image_surface_get_data(screen),
                          cairo_image_surface_get_stride(screen));
        SDL_RenderClear(m_renderer.get());
        SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr);
        SDL_RenderPresent(m_renderer.get());
    }

    void setTitle(const std::string& utf8) override {
        SDL_SetWindowTitle(m_window.get(), utf8.c_str());
    }

    // A short, quiet tone; a desktop without sound stays silent.
    void beep() override {
        // Only one attempt is made; if the device cannot open, the subsystem is shut again and
        // later beeps return silently.
        if (!m_audioTried) {
            m_audioTried = true;
            SDL_AudioSpec wanted{};
            wanted.freq = kBeepRate;
            wanted.format = AUDIO_S16SYS;
            wanted.channels = 1;
            wanted.samples = 512;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                m_audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
                if (m_audio == 0)
                    SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        if (m_audio == 0)
            return;
        // 22050*120/1000 = 2646 samples; 22050/880 = 25 in integer division, halved to 12, so the
        // square wave flips every 12 samples.
        constexpr int kSamples = kBeepRate * kBeepMs / 1000;
        constexpr int kHalfWave = kBeepRate / kBeepHz / 2;
        std::vector<std::int16_t> tone(kSamples);
        for (int i = 0; i < kSamples; ++i)
            tone[static_cast<std::size_t>(i)] = (i / kHalfWave) % 2 ? kBeepLevel : -kBeepLevel;
        // Clearing any tone still queued keeps rapid beeps from piling up behind one another.
        SDL_ClearQueuedAudio(m_audio);
        SDL_QueueAudio(m_audio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(tone[0])));
        // Audio devices open paused; this starts playback of the queued tone.
        SDL_PauseAudioDevice(m_audio, 0);
    }

    void raise() override {
        // Restored first so a minimized window can come to the front.
        SDL_RestoreWindow(m_window.get());
        SDL_RaiseWindow(m_window.get());
    }

    // Drains every pending event. Cases that break push one event at the loop's end; cases that
    // continue either push their own events or push nothing.
    void pump() override {
        SDL_Event event;
        auto& s = system();
        while (SDL_PollEvent(&event)) {
            InputEvent input;
            switch (event.type) {
                case SDL_QUIT:
                    input.kind = InputEvent::Kind::Quit;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // The desktop's secondary button asks for a context menu, as a held pen does.
                    if (event.button.button == SDL_BUTTON_RIGHT &&
                        event.type == SDL_MOUSEBUTTONDOWN) {
                        input.kind = InputEvent::Kind::ContextClick;
                        input.point = {event.button.x, event.button.y};
                        break;
                    }
                    // Middle and other buttons are ignored, and so is the right button's release.
                    if (event.button.button != SDL_BUTTON_LEFT)
                        continue;
                    input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PenDown
                                                                   : InputEvent::Kind::PenUp;
                    input.point = {event.button.x, event.button.y};
                    break;
                case SDL_MOUSEWHEEL: {
                    int x = 0;
                    int y = 0;
                    // Wheel events carry no position, so the pointer's window position is read and
                    // mapped to screen pixels.
                    SDL_GetMouseState(&x, &y);
                    float logicalX = 0;
                    float logicalY = 0;
                    SDL_RenderWindowToLogical(m_renderer.get(), x, y, &logicalX, &logicalY);
                    // Flipped wheels report the opposite sign; negating makes positive always mean
                    // away from the user.
                    const int turn = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                         ? -event.wheel.y
                                         : event.wheel.y;
                    // Horizontal-only scrolling leaves a vertical turn of zero and is dropped.
                    if (turn == 0)
                        continue;
                    input.kind = InputEvent::Kind::Wheel;
                    input.point = {static_cast<int>(logicalX), static_cast<int>(logicalY)};
                    // A negative turn wraps into the unsigned key; reading it back as a signed int
                    // gives the turn again.
                    input.key = static_cast<std::uint32_t>(turn);
                    break;
                }
                case SDL_MOUSEMOTION:
                    input.kind = InputEvent::Kind::PenMove;
                    input.point = {event.motion.x, event.motion.y};
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // F9 is the rotation key: its press becomes Rotate, and its release is
                    // swallowed so no key event reaches windows.
                    if (event.key.keysym.sym == SDLK_F9) {
                        if (event.type == SDL_KEYDOWN)
                            s.pushInput({InputEvent::Kind::Rotate, {}, 0, 0});
                        continue;
                    }
                    input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown
                                                           : InputEvent::Kind::KeyUp;
                    input.key = virtualKeyOf(event.key.keysym.sym);
                    // An unmapped key produces neither a key event nor a character.
                    if (input.key == 0)
                        continue;
                    // The key event is pushed before the character it may produce, so windows see
                    // KeyDown first.
                    s.pushInput(input);
                    // Keys that make characters of their own on the platform.
                    if (event.type == SDL_KEYDOWN) {
                        const bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
                        char16_t c = 0;
                        // These keys carry their own virtual-key code as the character. Control
                        // with a letter gives the control code: Ctrl+C gives 'C'-'A'+1 = 3.
                        if (input.key == vk::Back || input.key == vk::Tab ||
                            input.key == vk::Return || input.key == vk::Escape)
                            c = static_cast<char16_t>(input.key);
                        else if (control && input.key >= 'A' && input.key <= 'Z')
                            c = static_cast<char16_t>(input.key - 'A' + 1);
                        if (c)
                            s.pushInput({InputEvent::Kind::Char, {}, 0, c});
                    }
                    continue;
                }
                case SDL_TEXTINPUT: {
                    // Each UTF-16 unit is pushed as its own Char, so a character outside the basic
                    // plane arrives as two surrogate events.
                    const WString text = utf16Of(event.text.text);
                    for (const char16_t c : text)
                        s.pushInput({InputEvent::Kind::Char, {}, 0, c});
                    continue;
                }
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                        s.markScreenDirty({0, 0, s.screenSize().cx, s.screenSize().cy});
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // The window's new size in points is turned into a screen size that
                        // travels in the Resize event's point.
                        const Size window{event.window.data1, event.window.data2};
                        input.kind = InputEvent::Kind::Resize;
                        const Size screen = screenOfWindow(window);
                        input.point = {screen.cx, screen.cy};
                        break;
                    }
                    continue;
                default:
                    continue;
            }
            s.pushInput(input);
        }
    }

    [[nodiscard]] bool needsPolling() const noexcept override { return true; }

    // The texture is rebuilt at the new screen size, freeing the old one through reset.
    void resize(Size size) override {
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, size.cx, size.cy));
        SDL_RenderSetLogicalSize(m_renderer.get(), size.cx, size.cy);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_window.get(), &width, &height);
        // When the window's orientation differs from the screen's, the window is turned. Example:
        // a 405x540 window and a 640x480 screen give a 540x405 window and a record of that pair.
        if ((width > height) != (size.cx > size.cy)) {
            SDL_SetWindowSize(m_window.get(), height, width);
            // The window's own change of size that follows names this screen exactly.
            m_turnedWindow = Size{height, width};
            m_turnedScreen = size;
        }
    }

private:
    static WString utf16Of(const char* utf8) { return text::fromUtf8(utf8); }

    // The screen a window of this size shows at the window's scale.
    [[nodiscard]] Size screenOfWindow(Size window) const {
        if (m_turnedWindow && *m_turnedWindow == window)
            return m_turnedScreen;
        return {static_cast<int>(std::lround(window.cx / m_scale)),
                static_cast<int>(std::lround(window.cy / m_scale))};
    }

    // Fixed at creation, so enlarging the window enlarges the screen rather than the picture.
    double m_scale = 1.0;  // window points per screen pixel
    // The window size set by the last turn; whenever the window reports that size, m_turnedScreen
    // is the screen it stands for.
    std::optional<Size> m_turnedWindow;
    Size m_turnedScreen;

    std::unique_ptr<SDL_Window, SdlWindowDeleter> m_window;
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> m_renderer;
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> m_texture;
    // Zero means no audio device is open.
    SDL_AudioDeviceID m_audio = 0;
    bool m_audioTried = false;
};

}  // namespace

// Creates the SDL backend for a screen of the given size, or fails with NotSupported.
Result<std::unique_ptr<Backend>> makeSdlBackend(Size size) {
    return SdlBackend::create(size);
}

}  // namespace zavro::ui::detail
