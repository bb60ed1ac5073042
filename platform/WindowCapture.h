// Pictures of a window as the screen shows it, and PNG files of them (Windows only): for the
// dialog driver's screenshots and for tests that look at what a dialog drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora::platform {

struct WindowImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // rows top-down, each pixel 0xAARRGGBB with A = 0xFF

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The whole window, frame included (an HWND). Throws std::runtime_error when it cannot be read.
WindowImage captureWindow(void *window);

// Writes the picture as a PNG file (path in the ANSI code page, written safely). Throws
// std::runtime_error saying why it failed.
void savePng(const WindowImage &image, const std::string &path);

} // namespace lumora::platform
