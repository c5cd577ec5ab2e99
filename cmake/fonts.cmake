# The three display fonts are fetched by scripts/setup.sh (they are not committed) and bundled into
# the program as Qt resources under :/fonts/.
set(FERROVANE_FONT_FILES Barlow-Medium.ttf Barlow-SemiBold.ttf ChakraPetch-SemiBold.ttf)

function(ferrovane_add_fonts target)
  set(files "")
  foreach(f IN LISTS FERROVANE_FONT_FILES)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/assets/fonts/${f}")
      message(FATAL_ERROR "assets/fonts/${f} is missing: run scripts/setup.sh first")
    endif()
    list(APPEND files "${CMAKE_SOURCE_DIR}/assets/fonts/${f}")
  endforeach()
  qt_add_resources(${target} ferrovane_fonts PREFIX "/fonts" BASE "${CMAKE_SOURCE_DIR}/assets/fonts"
    FILES ${files})
endfunction()
