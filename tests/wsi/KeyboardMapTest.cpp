/*
 * Runs KeyboardMap on real keymaps that xkbcommon compiles and checks which Key an evdev code
 * gives and which flags a modifier mask gives. LayoutKeymap produces the text, KeymapDescriptor
 * puts it in a memory file, and Load passes the descriptor and its size to the map. Mask compiles
 * the same text again, so its bits stand where the keymap under test has them.
 */
#include "wsi/wayland/KeyboardMap.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace wsi {
namespace {

// A descriptor holding `text` and its terminating NUL, as a compositor sends a keymap.
int KeymapDescriptor(const std::string& text) {
    const int descriptor = memfd_create("keymap", MFD_CLOEXEC);
    // The write leaves the file offset at the end, so the text can be mapped, but a plain read
    // would have to seek back first.
    EXPECT_EQ(write(descriptor, text.c_str(), text.size() + 1), ssize_t(text.size() + 1));
    return descriptor;
}

// The text of the keymap of a layout, as a compositor compiles it from the system's rules.
std::string LayoutKeymap(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    // Copied before the free: xkbcommon hands over an allocated string that the caller must
    // release.
    std::string result = text;
    free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return result;
}

// The size counts the terminating NUL: a text of 3 characters is announced as 4 bytes.
void Load(KeyboardMap& map, const std::string& text) {
    map.Load(KeymapDescriptor(text), std::uint32_t(text.size() + 1));
}

// The modifier mask of one modifier of the layout's keymap.
std::uint32_t Mask(const std::string& text, const char* modifier) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // An xkb modifier index is a bit position: index 0 gives mask 1, index 2 gives mask 4. The
    // modifier must exist in the keymap, as XKB_MOD_INVALID is no usable shift count.
    const std::uint32_t mask = 1u << xkb_keymap_mod_get_index(keymap, modifier);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return mask;
}

TEST(KeyboardMapTest, KeysThatThePlatformNamesAreFoundInTheCompositorsKeymap) {
    KeyboardMap map;
    Load(map, LayoutKeymap("us"));
    const struct {
        std::uint32_t Code;
        Key Expected;
    } cases[] = {
        {KEY_SPACE, Key::Space}, {KEY_ENTER, Key::Return}, {KEY_KPENTER, Key::Return},
        {KEY_TAB, Key::Tab},     {KEY_ESC, Key::Escape},   {KEY_A, Key::Other},
    };
    // The codes are evdev codes as the kernel headers define them, without the 8 that xkb keycodes
    // add.
    for (const auto& c : cases) {
        EXPECT_EQ(map.KeyOf(c.Code), c.Expected) << c.Code;
    }
}

TEST(KeyboardMapTest, ModifiersFollowTheCompositorsStateAndShiftTabIsStillTab) {
    const std::string text = LayoutKeymap("us");
    KeyboardMap map;
    Load(map, text);
    EXPECT_EQ(map.ModifierFlags(), 0);
    const std::uint32_t all = Mask(text, XKB_MOD_NAME_SHIFT) | Mask(text, XKB_MOD_NAME_CTRL) |
                              Mask(text, XKB_MOD_NAME_ALT);
    map.UpdateModifiers(all, 0, 0, 0);
    EXPECT_EQ(map.ModifierFlags(), ShiftKey | CtrlKey | AltKey);
    // Each update replaces the whole state: this mask has only the Shift bit, so Ctrl and Alt from
    // the update before must be gone.
    map.UpdateModifiers(Mask(text, XKB_MOD_NAME_SHIFT), 0, 0, 0);
    EXPECT_EQ(map.ModifierFlags(), ShiftKey);
    // With Shift held, the usual layouts turn Tab into another keysym, ISO_Left_Tab, which must
    // still count as Tab.
    EXPECT_EQ(map.KeyOf(KEY_TAB), Key::Tab);
}

TEST(KeyboardMapTest, EachNewKeymapReplacesTheLastAndAnUnreadableOneLeavesNoKeys) {
    KeyboardMap map;
    for (const char* layout : {"us", "de", "us"}) {
        Load(map, LayoutKeymap(layout));
        EXPECT_EQ(map.KeyOf(KEY_SPACE), Key::Space) << layout;
    }
    // A valid keymap is loaded at this point, so a map that merely ignored the broken text would
    // still find Space.
    Load(map, "xkb_keymap { this is no keymap");
    EXPECT_EQ(map.KeyOf(KEY_SPACE), Key::Other);
    EXPECT_EQ(map.ModifierFlags(), 0);
    map.Load(KeymapDescriptor(""), 0);
    EXPECT_EQ(map.KeyOf(KEY_SPACE), Key::Other);
    // A failed load must not be final: the next good keymap works again.
    Load(map, LayoutKeymap("us"));
    EXPECT_EQ(map.KeyOf(KEY_ESC), Key::Escape);
}

} // namespace
} // namespace wsi
