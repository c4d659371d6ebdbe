# The number reading and writing of JSON and of the formatter must not follow the process
# locale: run those tests again under a locale whose decimal separator is a comma.
add_test(NAME foundation_numbers_de_DE
         COMMAND foundation_tests --gtest_filter=JsonValue.*:StringFormat.*:AnyValue.*:JsonBridge.*)
set_tests_properties(foundation_numbers_de_DE PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "foundation")
