# The argument grammar and exit codes are tested on the built executable.
add_dependencies(app_tests quorvel)
target_compile_definitions(app_tests PRIVATE QUORVEL_BINARY="$<TARGET_FILE:quorvel>")
# The golden page images and the list of pages they hold.
target_compile_definitions(app_tests PRIVATE QV_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/app/goldens")
