# The argument grammar and exit codes are tested on the built executable.
add_dependencies(app_tests quorvel)
target_compile_definitions(app_tests PRIVATE QUORVEL_BINARY="$<TARGET_FILE:quorvel>")
