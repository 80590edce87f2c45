# Included from game/CMakeLists.txt: the protected preferences store on its own,
# so tests and tools can use it without the rest of the game.
add_library(vornix_prefs STATIC ${CMAKE_CURRENT_LIST_DIR}/SecurityPlayerPrefs.cpp)
target_link_libraries(vornix_prefs
  PUBLIC vornix_options vornix_crypto vornix_store vornix_culture vornix_text nlohmann_json::nlohmann_json)
