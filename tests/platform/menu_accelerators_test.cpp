// Virtual-key codes map to the GDK key values of a US keyboard.

#include "platform/menu_accelerators.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

namespace platform {
namespace {

TEST(MenuAccelerators, MapsVirtualKeysToKeyValues) {
    const struct {
        std::uint16_t vk;
        unsigned keyval;
    } cases[] = {
        {'A', GDK_KEY_a},           {'Z', GDK_KEY_z},           {'0', GDK_KEY_0},
        {112, GDK_KEY_F1},          {135, GDK_KEY_F24},         {33, GDK_KEY_Page_Up},
        {34, GDK_KEY_Page_Down},    {46, GDK_KEY_Delete},       {107, GDK_KEY_KP_Add},
        {186, GDK_KEY_semicolon},   {187, GDK_KEY_equal},       {219, GDK_KEY_bracketleft},
        {220, GDK_KEY_backslash},   {222, GDK_KEY_apostrophe},  {0, 0},
        {255, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(gdk_keyval_for_virtual_key(c.vk), c.keyval) << c.vk;
}

TEST(MenuAccelerators, EmptyTableIsNull) {
    EXPECT_EQ(AcceleratorTable::create({}, nullptr), nullptr);
    EXPECT_EQ(AcceleratorTable::create({{255, true, false, false, 1000}}, nullptr), nullptr);
}

}  // namespace
}  // namespace platform
