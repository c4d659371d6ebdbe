# The projection's well-formedness is checked with expat, an XML reader independent of ours.
find_package(EXPAT REQUIRED)
target_link_libraries(projection_tests PRIVATE EXPAT::EXPAT)
# Number and transform texts must not follow the user's locale.
add_test(NAME projection_numbers_under_german_locale
         COMMAND projection_tests --gtest_filter=ProjectionNumbers.*:ProjectorGolden.*:TextStyling.*:Line*:StoryText.*)
set_tests_properties(projection_numbers_under_german_locale PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "projection")
