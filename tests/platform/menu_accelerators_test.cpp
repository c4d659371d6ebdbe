// Virtual-key codes map to the GDK key values of a US keyboard.

#include "platform/menu_accelerators.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

namespace platform {
namespace {

TEST(MenuAccelerators, MapsVirtualKeysToKeyValues) {
    const struct {
        std::uint16_t vk;
        bool shift;
        unsigned keyval;
    } cases[] = {
        {'A', false, GDK_KEY_a},          {'Z', true, GDK_KEY_z},
        {'0', false, GDK_KEY_0},          {'1', true, GDK_KEY_exclam},
        {112, false, GDK_KEY_F1},         {135, true, GDK_KEY_F24},
        {33, true, GDK_KEY_Page_Up},      {34, false, GDK_KEY_Page_Down},
        {46, false, GDK_KEY_Delete},      {107, false, GDK_KEY_KP_Add},
        {186, false, GDK_KEY_semicolon},  {186, true, GDK_KEY_colon},
        {187, false, GDK_KEY_equal},      {187, true, GDK_KEY_plus},
        {219, false, GDK_KEY_bracketleft}, {221, true, GDK_KEY_braceright},
        {220, false, GDK_KEY_backslash},  {222, true, GDK_KEY_quotedbl},
        {0, false, 0},                    {255, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gdk_keyval_for_virtual_key(c.vk, c.shift), c.keyval) << c.vk << " " << c.shift;
}

TEST(MenuAccelerators, EmptyTableIsNull) {
    EXPECT_EQ(AcceleratorTable::create({}, nullptr), nullptr);
    EXPECT_EQ(AcceleratorTable::create({{255, true, false, false, 1000}}, nullptr), nullptr);
}

}  // namespace
}  // namespace platform
