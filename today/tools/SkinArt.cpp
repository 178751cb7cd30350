// Draws the pictures of the panel's own skins with Cairo: skin-art <skins folder>. Each skin
// folder holds its skin.ini (written by hand); this adds the pictures beside it, for the
// low-resolution folder ("Default") and the high-resolution one ("DefaultVGA", twice the size),
// whose skin.ini is the first one with every length doubled.

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// A colour as three Cairo channels, each from 0 to 1.
struct Rgb {
    double r, g, b;
};

// The colours of one skin; drawSkin passes it unchanged to every painter, so the light and dark
// skins differ only in this.
struct Palette {
    Rgb tile;          // the element's tile
    double tileAlpha;  // how much of the screen shows through it
    Rgb tileEdge;
    Rgb ink;     // outlines of the pictures
    Rgb accent;  // fills
    Rgb low;     // a nearly empty battery
    Rgb track;   // the empty half of the level indicator
};

// The fields follow Palette's order: tile, tileAlpha, tileEdge, ink, accent, low, track.
constexpr Palette kLight{{1, 1, 1},          0.72,
                         {0.62, 0.70, 0.82}, {0.20, 0.27, 0.38},
                         {0.16, 0.62, 0.36}, {0.85, 0.25, 0.20},
                         {0.80, 0.84, 0.90}};
constexpr Palette kDark{{0.10, 0.12, 0.16}, 0.90,
                        {0.30, 0.36, 0.46}, {0.86, 0.90, 0.96},
                        {0.30, 0.78, 0.95}, {0.98, 0.45, 0.35},
                        {0.26, 0.30, 0.38}};

// Element tiles, in low-resolution pixels.
constexpr int kTileWidth = 110;
// Battery and storage tiles share this height; the settings tile uses it with its own narrower
// width.
constexpr int kTileHeight = 36;
constexpr int kShortcutWidth = 54;
constexpr int kShortcutHeight = 48;
constexpr int kSettingsWidth = 30;

using Painter = std::function<void(cairo_t*, double scale, int frame)>;

// Alpha defaults to 1, so only the tile body in tile() and the storage fill are drawn translucent.
void setColor(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The four quarter arcs run clockwise from the top right corner, and closing the path joins them
// with straight edges; r must not exceed half of w or h.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The outline is inset by half a scaled pixel so that the stroke of width s stays inside the
// frame; at s = 2 and w = 110 the path starts at 1,1 and measures 218 wide, with corner radius 10.
void tile(cairo_t* cr, const Palette& p, double s, double w, double h) {
    roundedRect(cr, 0.5 * s, 0.5 * s, w * s - s, h * s - s, 5 * s);
    setColor(cr, p.tile, p.tileAlpha);
    // The fill keeps the path so that the same outline can then be stroked in the edge colour.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s);
    setColor(cr, p.tileEdge);
    cairo_stroke(cr);
}

// Writes a strip of `frames` frames of w x h (low-resolution pixels) at the scale.
void writeStrip(const std::filesystem::path& file, int frames, int w, int h, double s,
                const Painter& paint) {
    // Frames sit side by side horizontally, each fw device pixels wide; the width is truncated to
    // an integer.
    const int fw = static_cast<int>(w * s);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw * frames, static_cast<int>(h * s));
    cairo_t* cr = cairo_create(surface);
    for (int frame = 0; frame < frames; ++frame) {
        // Saving and restoring around each frame undoes the frame's shift and any source or line
        // width its painter set.
        cairo_save(cr);
        cairo_translate(cr, frame * fw, 0);
        paint(cr, s, frame);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The surface is written after the context is destroyed and is then freed; write errors are
    // not checked.
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

// A battery of `frames` levels; frame 0 empty, the last full.
Painter battery(const Palette& p, bool charge, bool backup) {
    // The palette is captured by value, so the painter stays valid after drawSkin's arguments are
    // gone.
    return [p, charge, backup](cairo_t* cr, double s, int frame) {
        tile(cr, p, s, kTileWidth, kTileHeight);
        // A backup battery is a flatter body (10 instead of 13 high) set 2 pixels lower; the small
        // rectangle after it is the terminal nub on the right.
        const double x = 7 * s, y = (backup ? 9 : 7) * s, w = 24 * s, h = (backup ? 10 : 13) * s;
        roundedRect(cr, x, y, w, h, 2 * s);
        cairo_rectangle(cr, x + w, y + h / 2 - 2.5 * s, 2.5 * s, 5 * s);
        setColor(cr, p.ink);
        cairo_set_line_width(cr, 1.5 * s);
        cairo_stroke(cr);
        // The inner width is split into four steps; at s = 1 the inner width is 20, so frame 2
        // fills 10 and frame 4 fills all 20, which is why the strips have 5 frames.
        const double fill = (w - 4 * s) * frame / 4.0;
        if (fill > 0) {
            cairo_rectangle(cr, x + 2 * s, y + 2 * s, fill, h - 4 * s);
            // Frame 1 is the only filled frame drawn in the low colour, because frame 0 has no
            // fill.
            setColor(cr, frame <= 1 ? p.low : p.accent);
            cairo_fill(cr);
        }
        // The lightning bolt starts 2 pixels above the body and ends 2 below it, so it overlaps
        // the outline, and it is always yellow whatever the palette.
        if (charge) {
            cairo_move_to(cr, x + 13 * s, y - 2 * s);
            cairo_line_to(cr, x + 8 * s, y + h / 2 + 1 * s);
            cairo_line_to(cr, x + 12 * s, y + h / 2 + 1 * s);
            cairo_line_to(cr, x + 10 * s, y + h + 2 * s);
            cairo_line_to(cr, x + 16 * s, y + h / 2 - 1 * s);
            cairo_line_to(cr, x + 12 * s, y + h / 2 - 1 * s);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1.0, 0.8, 0.1);
            cairo_fill_preserve(cr);
            setColor(cr, p.ink);
            cairo_set_line_width(cr, 0.8 * s);
            cairo_stroke(cr);
        }
    };
}

// A storage picture: kind 0 memory chip, 1 device, 2 SD card, 3 CF card, 4 built-in disk.
Painter storage(const Palette& p, int kind) {
    return [p, kind](cairo_t* cr, double s, int) {
        tile(cr, p, s, kTileWidth, kTileHeight);
        setColor(cr, p.ink);
        cairo_set_line_width(cr, 1.5 * s);
        // Each case only builds a path; the shared stroke and translucent fill after the switch
        // paint it.
        switch (kind) {
            case 0:
                cairo_rectangle(cr, 11 * s, 6 * s, 16 * s, 16 * s);
                for (int i = 0; i < 4; ++i) {
                    // At s = 1 the pins fall at y 11, 15, 19 and 23, each running 4 pixels out
                    // from both sides of the chip.
                    const double at = (8.5 + 4 * i) * s + 2.5 * s;
                    cairo_move_to(cr, 7 * s, at);
                    cairo_line_to(cr, 11 * s, at);
                    cairo_move_to(cr, 27 * s, at);
                    cairo_line_to(cr, 31 * s, at);
                }
                break;
            case 1:
                roundedRect(cr, 11 * s, 4 * s, 16 * s, 21 * s, 2 * s);
                cairo_rectangle(cr, 13.5 * s, 7 * s, 11 * s, 12 * s);
                break;
            case 2:
                cairo_move_to(cr, 11 * s, 5 * s);
                cairo_line_to(cr, 23 * s, 5 * s);
                cairo_line_to(cr, 27 * s, 9 * s);
                cairo_line_to(cr, 27 * s, 25 * s);
                cairo_line_to(cr, 11 * s, 25 * s);
                cairo_close_path(cr);
                break;
            case 3:
                cairo_rectangle(cr, 9 * s, 7 * s, 20 * s, 16 * s);
                cairo_rectangle(cr, 12 * s, 7 * s, 14 * s, 3 * s);
                break;
            // Every kind above 3 draws the disk; the outer ring is stroked here so that only the
            // small hub remains for the shared fill.
            default:
                cairo_arc(cr, 19 * s, 15 * s, 9 * s, 0, 2 * M_PI);
                cairo_stroke(cr);
                cairo_arc(cr, 19 * s, 15 * s, 2.5 * s, 0, 2 * M_PI);
                break;
        }
        // Stroke lines and pins have no area, so the accent fill only shows inside closed shapes.
        cairo_stroke_preserve(cr);
        setColor(cr, p.accent, 0.35);
        cairo_fill(cr);
    };
}

Painter settings(const Palette& p) {
    return [p](cairo_t* cr, double s, int) {
        tile(cr, p, s, kSettingsWidth, kTileHeight);
        // The gear is centred in the 30-pixel settings tile, 18 pixels down from its top.
        const double cx = 15 * s, cy = 18 * s;
        setColor(cr, p.ink);
        // There are eight teeth 45 degrees apart. Each rectangle spans radii 5 to 10 before
        // rotation, so it reaches 3 pixels beyond the hub of radius 7.
        for (int tooth = 0; tooth < 8; ++tooth) {
            const double a = tooth * M_PI / 4;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -1.8 * s, -10 * s, 3.6 * s, 5 * s);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_arc(cr, cx, cy, 7 * s, 0, 2 * M_PI);
        cairo_fill(cr);
        // The centre hole takes the opaque tile colour, not the translucent tile, so it is not
        // see-through.
        setColor(cr, p.tile);
        cairo_arc(cr, cx, cy, 3 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    };
}

// The shortcut's tile: the file type's icon is drawn on it by the panel.
Painter shortcut(const Palette& p) {
    // The tile is drawn at 54 by 48, taller than the other elements.
    return [p](cairo_t* cr, double s, int) { tile(cr, p, s, kShortcutWidth, kShortcutHeight); };
}

// The level indicator: opaque colour (its shape comes from the mask written beside it), full
// half on the left, empty half on the right.
void writeIndicator(const std::filesystem::path& folder, const Palette& p, double s) {
    // Each half is 32 by 5 at s = 1, so both images are 64 by 5; at s = 2 they are 128 by 10.
    const int w = static_cast<int>(32 * s), h = static_cast<int>(5 * s);
    // The first pass writes the colours; the second writes a white-on-black shape in RGB24 with no
    // alpha channel.
    for (bool mask : {false, true}) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (int half = 0; half < 2; ++half) {
            // A corner radius of half the height makes each half's ends semicircular.
            if (mask) {
                cairo_set_source_rgb(cr, 1, 1, 1);
                roundedRect(cr, half * w, 0, w, h, h / 2.0);
                cairo_fill(cr);
            } else {
                setColor(cr, half == 0 ? p.accent : p.track);
                cairo_rectangle(cr, half * w, 0, w, h);
                cairo_fill(cr);
            }
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface,
                                   (folder / (mask ? "LevelAlpha.png" : "Level.png")).c_str());
        cairo_surface_destroy(surface);
    }
}

// The file names written here are the set of pictures a skin folder gets; the high-resolution call
// passes s = 2 so every pixel length doubles.
void drawSkin(const std::filesystem::path& folder, const Palette& p, double s) {
    std::filesystem::create_directories(folder);
    writeStrip(folder / "BatteryMain.png", 5, kTileWidth, kTileHeight, s, battery(p, false, false));
    writeStrip(folder / "BatteryMainCharge.png", 5, kTileWidth, kTileHeight, s,
               battery(p, true, false));
    writeStrip(folder / "BatteryBackup.png", 5, kTileWidth, kTileHeight, s,
               battery(p, false, true));
    writeStrip(folder / "BatteryBackupCharge.png", 5, kTileWidth, kTileHeight, s,
               battery(p, true, true));
    // The order matches storage()'s kind numbers 0 to 4.
    const char* storages[] = {"ProgramMemory", "StorageMain", "StorageSD", "StorageCF",
                              "StorageBuiltIn"};
    for (int kind = 0; kind < 5; ++kind)
        writeStrip(folder / (std::string(storages[kind]) + ".png"), 1, kTileWidth, kTileHeight, s,
                   storage(p, kind));
    writeStrip(folder / "Settings.png", 1, kSettingsWidth, kTileHeight, s, settings(p));
    writeStrip(folder / "Shortcut.png", 1, kShortcutWidth, kShortcutHeight, s, shortcut(p));
    writeIndicator(folder, p, s);
}

// Whether a skin.ini key holds lengths: positions, rectangles, sizes and spacings.
bool holdsLengths(std::string_view key) {
    // Matching requires the key to be strictly longer than the prefix, so a bare "Margin" or
    // "Padding" key is left unchanged while "MarginLeft" is doubled.
    const auto longer = [&](std::string_view prefix) {
        return key.size() > prefix.size() && key.starts_with(prefix);
    };
    return longer("ItemPadding") || longer("Margin") || longer("Padding") || longer("FileIcon") ||
           key.ends_with("FontSize") || key == "StatusRect" || key == "LabelRect" ||
           key == "IconPos" || key == "IndicatorPos";
}

// Every number of a value doubled; negative numbers (markers, not lengths) kept.
std::string doubledNumbers(std::string_view values) {
    std::string doubled;
    std::size_t at = 0;
    while (at < values.size()) {
        // A '-' starts a number only when digits follow it; otherwise the branch below copies it
        // as a plain character.
        const bool negative = values[at] == '-';
        std::size_t digits = at + (negative ? 1 : 0);
        std::size_t end = digits;
        while (end < values.size() && values[end] >= '0' && values[end] <= '9')
            ++end;
        // Separators such as commas and spaces, and any other character, are copied one at a time.
        if (end == digits) {
            doubled += values[at++];
            continue;
        }
        const int n = std::stoi(std::string(values.substr(at, end - at)));
        // For example "4,-1, 10" becomes "8,-1, 20".
        doubled += std::to_string(n < 0 ? n : n * 2);
        at = end;
    }
    return doubled;
}

// The high-resolution skin.ini: every number of a position, rectangle, size or spacing doubled.
void writeDoubledIni(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The file is read whole in binary so that its CRLF line ends arrive unchanged.
    std::ifstream in(from, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // Only CRLF counts as a line end. A last line without one still gets CRLF appended to the
        // output.
        std::size_t end = text.find("\r\n", start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        // Only the text after the first '=' is rewritten; lines with no '=' and keys that hold no
        // lengths are copied as they are.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && holdsLengths(std::string_view(line).substr(0, equals)))
            line = line.substr(0, equals + 1) +
                   doubledNumbers(std::string_view(line).substr(equals + 1));
        out += line + "\r\n";
        // Skipping the two end bytes past the text's end stops the loop.
        start = end + 2;
    }
    // The output is written in binary so the CRLF ends are not converted.
    std::ofstream(to, std::ios::binary) << out;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count prints the usage and exits with 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: skin-art <skins source folder> <skins folder>\n");
        return 2;
    }
    const std::filesystem::path source = argv[1], target = argv[2];
    // Each skin gets a low-resolution folder named as listed and a high-resolution folder with
    // "VGA" appended.
    const struct {
        const char* name;
        const Palette* palette;
    } skins[] = {{"Default", &kLight}, {"Dark", &kDark}};
    for (const auto& skin : skins) {
        const std::filesystem::path low = target / skin.name;
        const std::filesystem::path high = target / (std::string(skin.name) + "VGA");
        drawSkin(low, *skin.palette, 1);
        drawSkin(high, *skin.palette, 2);
        // The hand-written skin.ini goes unchanged to the low-resolution folder; the throwing
        // copy_file overload raises an exception if the source is missing.
        std::filesystem::copy_file(source / skin.name / "skin.ini", low / "skin.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        // The high-resolution skin.ini is built from the same source, not from the copy.
        writeDoubledIni(source / skin.name / "skin.ini", high / "skin.ini");
    }
    return 0;
}
