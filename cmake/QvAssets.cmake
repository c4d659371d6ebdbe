# Copies assets/ to <build>/share/quorvel, the folder every built executable finds through
# platform::asset_dir() (<exe>/../share/quorvel). Libraries whose code reads assets depend on
# qv_assets, so building any of their tests refreshes the copy.
add_custom_target(qv_assets ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/quorvel
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets
          ${CMAKE_BINARY_DIR}/share/quorvel
  COMMENT "Copying assets to share/quorvel"
  VERBATIM)
