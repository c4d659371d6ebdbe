# Number text must not follow the user's locale: re-run the number and part-text tests under a
# locale whose decimal separator is a comma.
add_test(NAME idml_new_document_under_german_locale
         COMMAND idml_tests --gtest_filter=NewDocument*)
set_tests_properties(idml_new_document_under_german_locale PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "idml")
# The part sync's diagnostic oracle compares every incremental copy with the live tree: run the
# sync tests again with it switched on (they expect it to stay silent).
add_test(NAME idml_part_sync_oracle COMMAND idml_tests --gtest_filter=PartContainerSync.*)
set_tests_properties(idml_part_sync_oracle PROPERTIES
                     ENVIRONMENT "OVRA_PART_SYNC_ORACLE=1" LABELS "idml")
# Preview index numbers (Ppi) are written and read without the user's locale.
add_test(NAME idml_preview_entry_under_german_locale
         COMMAND idml_tests --gtest_filter=PreviewEntry.*)
set_tests_properties(idml_preview_entry_under_german_locale PROPERTIES
                     ENVIRONMENT "LC_ALL=de_DE.UTF-8" LABELS "idml")
