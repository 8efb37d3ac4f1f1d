# Fills the program folder: the game's files from content/ and the DejaVu
# TrueType fonts from the system. A machine without the fonts still builds; the
# game then logs the missing fonts and draws with the renderer's default font.
if(EXISTS "${CONTENT}")
  file(COPY "${CONTENT}/" DESTINATION "${TO}")
endif()
file(MAKE_DIRECTORY "${TO}/fonts")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf
             DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
  if(EXISTS "${FONTS}/${font}")
    file(COPY "${FONTS}/${font}" DESTINATION "${TO}/fonts")
  endif()
endforeach()
