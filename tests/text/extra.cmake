# Without a hyphen-patterns folder in the asset folder no hyphenator is installed: run the
# installation test once more with the asset folder pointed at a folder that has none.
add_test(NAME text_hyphenation_without_patterns
         COMMAND text_tests --gtest_filter=HyphenationInstall.*:LineBreaks.InstallsIntoTheComposer)
set_tests_properties(text_hyphenation_without_patterns PROPERTIES
                     ENVIRONMENT "QV_ASSET_DIR=${CMAKE_CURRENT_SOURCE_DIR}/text" LABELS "text")
