# The number reading and writing of JSON and of the formatter must not follow the process
# locale (nor may the settings file): run those tests again under a locale whose decimal
# separator is a comma.
add_test(NAME foundation_numbers_de_DE
         COMMAND foundation_tests --gtest_filter=JsonValue.*:StringFormat.*:AnyValue.*:JsonBridge.*:Settings.*)
set_tests_properties(foundation_numbers_de_DE PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "foundation")

# Ruler labels are numbers written for display: they must not follow a German decimal comma.
add_test(NAME foundation_ruler_labels_de COMMAND foundation_tests --gtest_filter=Ruler.LabelsPerKind)
set_tests_properties(foundation_ruler_labels_de PROPERTIES
  LABELS "foundation" ENVIRONMENT "LC_ALL=de_DE.UTF-8")
