# Number text must not follow the user's locale: re-run the number and part-text tests under a
# locale whose decimal separator is a comma.
add_test(NAME idml_new_document_under_german_locale
         COMMAND idml_tests --gtest_filter=NewDocument*)
set_tests_properties(idml_new_document_under_german_locale PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "idml")
