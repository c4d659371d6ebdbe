# Numbers read from and written into story attributes must not follow the process locale:
# re-run those tests under a locale whose decimal separator is a comma.
add_test(NAME text_numbers_de_DE
         COMMAND text_tests
                 --gtest_filter=StoryNumbers.*:AttrCascade.*:ResolvedTextAttrs.*:OpenTypeFeatures.*:CjkListAttrs.*)
set_tests_properties(text_numbers_de_DE PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8"
                     LABELS "text")
