# Value and style parsing must not follow the process locale: the same tables under a locale
# whose decimal separator is a comma.
add_test(NAME render_values_de_DE
         COMMAND render_tests --gtest_filter=ParseColor.*:ParseNumbers.*:ParseLength.*:ParsePaint.*:CascadeStyle.*:Shapes/PixelOracle.DirectDrawing*)
set_tests_properties(render_values_de_DE PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8"
                     LABELS "render")
