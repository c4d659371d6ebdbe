# The part sync's diagnostic oracle compares every incremental copy with the live tree: run the
# sync tests again with it switched on (they expect it to stay silent).
add_test(NAME idml_part_sync_oracle COMMAND idml_tests --gtest_filter=PartContainerSync.*)
set_tests_properties(idml_part_sync_oracle PROPERTIES
                     ENVIRONMENT "OVRA_PART_SYNC_ORACLE=1" LABELS "idml")
