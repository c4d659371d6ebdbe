# Grid and preference numbers are read and written without the user's locale: re-run the
# resource tests under a locale whose decimal separator is a comma.
add_test(NAME idml_resources_under_german_locale
         COMMAND idml_tests --gtest_filter=GridPreferences*:GridData*:GridAuthoring*:CjkGrid*:BaselineFrameGrid*:UiColours*)
set_tests_properties(idml_resources_under_german_locale PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "idml")
