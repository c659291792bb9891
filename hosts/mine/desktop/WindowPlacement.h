// Where the window stood and how large it was, kept between runs as one line of text
// ("X Y WIDTH HEIGHT FULLSCREEN", window units), so that the next start opens it there again.
#pragma once
#include <optional>
#include <string>

namespace minehost {

struct WindowPlacement {
    int x = 0, y = 0;           // top left on the desktop
    int width = 0, height = 0;  // the window's size out of full screen
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

std::string formatPlacement(const WindowPlacement& placement);
// Null for a text that is not a placement a window can take (a damaged or hostile value).
std::optional<WindowPlacement> parsePlacement(const std::string& text);

}  // namespace minehost
