#include "Backend.h"

namespace zavro::ui::detail {
namespace {

// Renders into memory only: the screen surface is all there is, and input comes from the test
// driver.
class HeadlessBackend final : public Backend {
public:
    void present(cairo_surface_t*, const Rect&) override {}
    void pump() override {}
    [[nodiscard]] bool needsPolling() const noexcept override { return false; }
    void resize(Size) override {}
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace zavro::ui::detail
