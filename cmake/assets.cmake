# The programs look beside themselves: in assets/ for what is authored, then in built-assets/ for
# what the build makes.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets SYMBOLIC)

find_file(GAME_FONT NAMES LeagueSpartan-ExtraBold.otf LeagueSpartan-ExtraBold.ttf REQUIRED
          PATHS /usr/share/fonts/opentype/league-spartan /usr/share/fonts/truetype/league-spartan)
configure_file(${GAME_FONT} ${PROJECT_BINARY_DIR}/built-assets/Fonts/Main.otf COPYONLY)
