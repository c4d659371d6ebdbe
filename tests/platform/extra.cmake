# Tests that need a display run once more under Xvfb with a fixed theme and scale.
add_test(NAME platform_gui_menus
         COMMAND xvfb-run -a -s "-screen 0 1920x1080x24"
                 $<TARGET_FILE:platform_tests> --gtest_filter=PopupMenuGui.*:MenuAcceleratorsGui.*)
set_tests_properties(platform_gui_menus PROPERTIES
  LABELS "platform;gui"
  TIMEOUT 60
  ENVIRONMENT "GDK_BACKEND=x11;GTK_THEME=Adwaita;GDK_SCALE=1;NO_AT_BRIDGE=1;GSETTINGS_BACKEND=memory")
