#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

// A second client of a test's X server: it looks at what the backend put on the server and acts
// as a person (XTEST input) or a window manager (client messages, focus) would.
class TestClient {
public:
    explicit TestClient(const std::string& display);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    xcb_atom_t Atom(const std::string& name);

    // A property's value as bytes (empty when it is not set) and its type.
    std::vector<std::uint8_t> Property(xcb_window_t window, const std::string& name,
                                       xcb_atom_t* type = nullptr);
    std::vector<std::uint32_t> Cardinals(xcb_window_t window, const std::string& name);
    std::string Text(xcb_window_t window, const std::string& name);
    // The window's pixels in the server's format, one value a pixel, row by row.
    std::vector<std::uint32_t> Pixels(xcb_window_t window, int x, int y, int width, int height);
    // Where the window's top-left corner is on the root window.
    std::pair<int, int> Position(xcb_window_t window);

    // Input through XTEST, as if from the keyboard and the mouse.
    void Key(std::uint32_t keysym, bool press);
    void Button(int button, bool press);
    void MoveTo(xcb_window_t window, int x, int y);
    void Sync();

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};
