# The game's sounds are synthesised by tools/synth at build time and land under
# the resource folder's Sounds/. The list must match `vornix-synth --list`.
set(VORNIX_SOUND_NAMES
  button.wav
  stop.wav
  stop.2.wav
  stop.3.wav
  stop.4.wav
  win.wav
  credit.wav
  reel_0.wav
  reel_1.wav
  reel_2.wav)

set(VORNIX_SOUND_FILES)
foreach(name IN LISTS VORNIX_SOUND_NAMES)
  list(APPEND VORNIX_SOUND_FILES ${VORNIX_RESOURCE_DIR}/Sounds/${name})
endforeach()

add_custom_command(
  OUTPUT ${VORNIX_SOUND_FILES}
  COMMAND $<TARGET_FILE:vornix-synth> ${VORNIX_RESOURCE_DIR}/Sounds
  DEPENDS vornix-synth
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(vornix_sounds ALL DEPENDS ${VORNIX_SOUND_FILES})
