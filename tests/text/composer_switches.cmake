# The composer's switches are read once per process: run their tests once more with every switch
# set the other way (direct shaping and the piecewise fit off, "yes" not switching the memo check
# on, verification on whatever the value).
add_test(NAME text_composer_switches_set
         COMMAND text_tests --gtest_filter=ComposerSwitches.*:SpacingValues.*:FitTests.*:PieceWidths.*:RunHooks.*)
set_tests_properties(text_composer_switches_set PROPERTIES
                     ENVIRONMENT "OVRA_DIRECT_SHAPING=0;OVRA_FIT_PIECES=0;OVRA_COMPOSE_PIECEWISE=0x;OVRA_FIT_VERIFY=0;OVRA_COMPOSE_VERIFY=;OVRA_PREPARED_VERIFY=1;OVRA_PARA_MEMO_VERIFY=yes;OVRA_COMPOSE_PROFILE=1;OVRA_SHAPE_VERIFY=0"
                     LABELS "text")
# The area composer with memoised and prepared paragraphs composed again and compared.
add_test(NAME text_area_composer_verified
         COMMAND text_tests --gtest_filter=AreaComposer.*:AreaComposerFeatures.*)
set_tests_properties(text_area_composer_verified PROPERTIES
                     ENVIRONMENT "OVRA_PREPARED_VERIFY=1;OVRA_PARA_MEMO_VERIFY=1"
                     LABELS "text")
