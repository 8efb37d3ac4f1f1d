# The program folder as the web build packs it (FROM: the assembled folder, TO: a
# fresh copy). Only what the game reads: the fonts its asset project names and the
# renderer's default, no level sources, no programs; plus the marker that keeps
# the level editor's saves out of the program folder, which lives in the page
# and is gone on the next load.
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}"
  PATTERN "*.so" EXCLUDE PATTERN "*.txt" EXCLUDE PATTERN "*.tga" EXCLUDE PATTERN "*.log" EXCLUDE
  PATTERN "gloamrun*" EXCLUDE PATTERN "fonts" EXCLUDE)
file(READ "${FROM}/Vesk.AssetProject" project)
string(REGEX MATCHALL "fonts/[A-Za-z0-9_-]+\\.ttf" fonts "${project}")
list(APPEND fonts fonts/DejaVuSansMono.ttf)
list(REMOVE_DUPLICATES fonts)
foreach(font ${fonts})
  if(EXISTS "${FROM}/${font}")
    file(COPY "${FROM}/${font}" DESTINATION "${TO}/fonts")
  endif()
endforeach()
file(WRITE "${TO}/packaged" "")
