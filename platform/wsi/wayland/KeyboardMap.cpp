#include "wsi/wayland/KeyboardMap.h"

#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace wsi {

namespace {

// Evdev key codes are the keymap's minus this offset, as in every X keymap.
constexpr std::uint32_t EvdevOffset = 8;

// The keymap text in a descriptor, mapped for reading while this lives.
class MappedKeymap {
public:
    MappedKeymap(int descriptor, std::uint32_t size) : size_(size) {
        // The compositor may share one mapping with every client, so it is mapped private.
        void* text =
            size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
        text_ = text == MAP_FAILED ? nullptr : static_cast<const char*>(text);
    }
    ~MappedKeymap() {
        if (text_)
            munmap(const_cast<char*>(text_), size_);
    }
    MappedKeymap(const MappedKeymap&) = delete;
    MappedKeymap& operator=(const MappedKeymap&) = delete;

    const char* Text() const { return text_; }
    // The text's length up to its terminating NUL, which a sender may have left out.
    std::size_t Length() const { return text_ ? strnlen(text_, size_) : 0; }

private:
    const char* text_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace

KeyboardMap::KeyboardMap()
    // The compositor sends whole keymaps, so nothing is ever looked up on disk.
    : context_(xkb_context_new(
          xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES))) {
    if (!context_)
        throw std::runtime_error("cannot start xkbcommon");
}

void KeyboardMap::Load(int descriptor, std::uint32_t size) {
    state_.reset();
    keymap_.reset();
    {
        const MappedKeymap text(descriptor, size);
        if (text.Text())
            keymap_.reset(xkb_keymap_new_from_buffer(context_.get(), text.Text(), text.Length(),
                                                     XKB_KEYMAP_FORMAT_TEXT_V1,
                                                     XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    close(descriptor);
    if (keymap_)
        state_.reset(xkb_state_new(keymap_.get()));
}

void KeyboardMap::UpdateModifiers(std::uint32_t depressed, std::uint32_t latched,
                                  std::uint32_t locked, std::uint32_t group) {
    modifiers_ = depressed | latched | locked;
    if (state_)
        xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
}

KeyDetail KeyboardMap::DetailOf(std::uint32_t keyCode, std::uint32_t time) const {
    const std::uint32_t code = keyCode + EvdevOffset;
    const std::uint32_t symbol = state_ ? xkb_state_key_get_one_sym(state_.get(), code) : 0;
    return {symbol, code, modifiers_, time};
}

Key KeyboardMap::KeyOf(std::uint32_t keyCode) const {
    if (!state_)
        return Key::Other;
    switch (xkb_state_key_get_one_sym(state_.get(), keyCode + EvdevOffset)) {
    case XKB_KEY_space:
        return Key::Space;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return Key::Return;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: // Tab with Shift held
        return Key::Tab;
    case XKB_KEY_Escape:
        return Key::Escape;
    default:
        return Key::Other;
    }
}

std::uint16_t KeyboardMap::ModifierFlags() const {
    if (!state_)
        return 0;
    const auto active = [&](const char* name) {
        return xkb_state_mod_name_is_active(state_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    std::uint16_t flags = 0;
    if (active(XKB_MOD_NAME_SHIFT))
        flags |= ShiftKey;
    if (active(XKB_MOD_NAME_CTRL))
        flags |= CtrlKey;
    if (active(XKB_MOD_NAME_ALT))
        flags |= AltKey;
    return flags;
}

} // namespace wsi
