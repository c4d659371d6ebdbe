# Ruler labels are numbers written for display: they must not follow a German decimal comma.
add_test(NAME foundation_ruler_labels_de COMMAND foundation_tests --gtest_filter=Ruler.LabelsPerKind)
set_tests_properties(foundation_ruler_labels_de PROPERTIES
  LABELS "foundation" ENVIRONMENT "LC_ALL=de_DE.UTF-8")
