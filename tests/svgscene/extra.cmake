# Numbers in attribute text are read and written the same under a locale with a decimal comma.
add_test(NAME svgscene_numbers_de_DE
         COMMAND svgscene_tests --gtest_filter=NodeLookup.AttrNumber*:FrameSync.*)
set_tests_properties(svgscene_numbers_de_DE PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "svgscene")
