# Dimensions and JSON numbers are written for files: a German decimal comma must not reach them.
add_test(NAME io_numbers_de_DE COMMAND io_tests --gtest_filter=PageSvg.FormatDimension:RasterPage.*)
set_tests_properties(io_numbers_de_DE PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "io")
