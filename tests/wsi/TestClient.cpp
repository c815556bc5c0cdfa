/*
 * Keeps one blocking xcb connection to the server under test and turns each question into a
 * request followed by a wait for its reply. Text and Cardinals both read through Property, which
 * looks the name up through Atom. The input methods send their request and then call Sync, so the
 * server has acted on it by the time they return. Readers whose reply fails return an empty or
 * zero value instead of throwing.
 */
#include "wsi/TestClient.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands out replies allocated with malloc, so they are released with free; a null reply makes
// an empty pointer that callers test.
template <typename T>
Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

} // namespace

TestClient::TestClient(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
    // xcb_connect returns a connection object even on failure, so the error state must be asked
    // for before the setup data is read.
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("the test cannot connect to " + display);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

TestClient::~TestClient() {
    xcb_disconnect(connection_);
}

// The atom is created if the server does not know it yet, so a lookup with a misspelt name still
// succeeds.
xcb_atom_t TestClient::Atom(const std::string& name) {
    const auto reply = Take(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint8_t> TestClient::Property(xcb_window_t window, const std::string& name,
                                               xcb_atom_t* type) {
    // The length counts 32-bit units, so up to 4 MiB is read. When the reply fails, `*type` keeps
    // the caller's value.
    const auto reply = Take(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
        nullptr));
    if (!reply)
        return {};
    if (type != nullptr)
        *type = reply->type;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const int bytes = xcb_get_property_value_length(reply.get());
    return {data, data + bytes};
}

std::vector<std::uint32_t> TestClient::Cardinals(xcb_window_t window, const std::string& name) {
    // Assumes a property of format 32. Bytes past the last whole group of four are dropped: 10
    // bytes give 2 values.
    const std::vector<std::uint8_t> bytes = Property(window, name);
    std::vector<std::uint32_t> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

std::string TestClient::Text(xcb_window_t window, const std::string& name) {
    const std::vector<std::uint8_t> bytes = Property(window, name);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint32_t> TestClient::Pixels(xcb_window_t window, int x, int y, int width,
                                              int height) {
    const auto reply = Take(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(x),
                      std::int16_t(y), std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr));
    if (!reply)
        return {};
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    const int bytesPerPixel = reply->depth > 16 ? 4 : 2;
    // Rows may be padded, so the stride comes from the reply's length and not from the width.
    const int stride = length / height;
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Cleared first because a 2-byte pixel fills only part of the value.
            std::uint32_t value = 0;
            std::memcpy(&value, data + row * stride + column * bytesPerPixel,
                        std::size_t(bytesPerPixel));
            pixels.push_back(value);
        }
    }
    return pixels;
}

std::pair<int, int> TestClient::Position(xcb_window_t window) {
    const auto reply = Take(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    return reply ? std::pair<int, int>{reply->dst_x, reply->dst_y} : std::pair<int, int>{};
}

// The symbol table is fetched anew on each call, so a changed keyboard mapping is taken into
// account. The first keycode carrying the keysym is used.
void TestClient::Key(std::uint32_t keysym, bool press) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_test_fake_input(connection_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

void TestClient::Button(int button, bool press) {
    xcb_test_fake_input(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                        std::uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

void TestClient::MoveTo(xcb_window_t window, int x, int y) {
    xcb_warp_pointer(connection_, XCB_NONE, window, 0, 0, 0, 0, std::int16_t(x), std::int16_t(y));
    Sync();
}

// The server handles a client's requests in order, so a reply to this one proves that the earlier
// ones on this connection were carried out.
void TestClient::Sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}
