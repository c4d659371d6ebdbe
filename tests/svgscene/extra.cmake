# Number reading and writing must not follow the process locale: re-run those tests under a
# locale whose decimal separator is a comma.
add_test(NAME svgscene_numbers_de_DE
         COMMAND svgscene_tests
                 --gtest_filter=FormatNumber.*:ScanNumber.*:ScanDecimal.*:Parse*:PathText.*:PathCommands.*:SvgSource*:NodeLookup.AttrNumber*:FrameSync.*:Bake*:StrokeScaling*:ShapePath*:TextBox*)
set_tests_properties(svgscene_numbers_de_DE PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8"
                     LABELS "svgscene")
# Guide coordinates and stroke widths are read from attribute text: the same under a comma locale.
add_test(NAME svgscene_guides_de_DE
         COMMAND svgscene_tests --gtest_filter=Guides.*:HitGeometry.*)
set_tests_properties(svgscene_guides_de_DE PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8"
                     LABELS "svgscene")
