# The Debian package: `cpack` in the build directory writes glyphstrip_<version>_<arch>.deb.
# Shared-library dependencies come from dpkg-shlibdeps; the fonts are named here, because the
# program finds them at run time through fontconfig and no linker sees them. The packaging lives
# in the project's own tree, so it is a native package: its version has no Debian revision and
# its changelog is changelog.gz.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphstrip)
set(CPACK_PACKAGE_VENDOR "The glyphstrip developers")
set(CPACK_PACKAGE_CONTACT "The glyphstrip developers <developers@glyphstrip.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop program showing text as a strip of coloured glyphs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://glyphstrip.org/)
# Debian's form: lines of at most 80 columns, which CPack indents by one space.
set(CPACK_PACKAGE_DESCRIPTION
    "glyphstrip shows a fixed line of CJK and kana text as a strip of glyphs, each
measured and drawn on its own in its own size and colour; the colours change
five times a second, and the glyph under the pointer is outlined.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libwayland-client and xkbcommon are loaded only once the Wayland backend is chosen, so
# dpkg-shlibdeps cannot see them either. They stay dependencies: without them a Wayland desktop
# could show the program only through XWayland. The versions are the first with every function
# the backend uses.
# fontconfig likewise is loaded only once a question about fonts reaches it, which a start
# that draws from the kept font choices never asks; every other start needs it.
# The text needs one font with all of its Chinese characters, simplified and traditional, and
# its kana: each of these draws all 17 glyphs. Noto Sans CJK, the first, is the one apt
# installs where none of the others is there already.
set(GLYPHSTRIP_CJK_FONTS fonts-noto-cjk fonts-wqy-microhei fonts-wqy-zenhei fonts-droid-fallback
    fonts-arphic-uming fonts-arphic-ukai)
list(JOIN GLYPHSTRIP_CJK_FONTS " | " GLYPHSTRIP_CJK_FONT)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS "libwayland-client0 (>= 1.20.0)"
    "libxkbcommon0 (>= 0.5.0)" "libfontconfig1 (>= 2.11.91)" "${GLYPHSTRIP_CJK_FONT}")
# libsystemd is loaded at run time for the accessibility bus and libwayland-cursor for the
# pointer's picture on Wayland, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, libsystemd0, libwayland-cursor0")
# Two builds of one source give the same package: cpack reads the time every member carries
# when it runs (SourceDateEpoch.cmake), and archives the package's three members again once it
# is written, so that neither the umask nor the user leaves a mark (DeterministicArchive.cmake).
set(CPACK_GLYPHSTRIP_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/CPackProjectConfig.cmake)
set(CPACK_GLYPHSTRIP_AR ${CMAKE_AR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/DeterministicArchive.cmake)
# `cpack --config CPackSourceConfig.cmake` packs the source tree as scripts/dist.sh packs the
# commit, under glyphstrip-<version>/: without git's own files, the build tree, or what builds
# and editors leave beside the sources (the patterns of .gitignore).
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION})
string(REGEX REPLACE "([][.+*?^$()|\\])" "\\\\\\1" source_pattern "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([][.+*?^$()|\\])" "\\\\\\1" binary_pattern "${PROJECT_BINARY_DIR}")
set(source_ignored "^${source_pattern}/\\.git(/|$)" "^${source_pattern}/build[^/]*/"
    "^${source_pattern}/out/" "^${binary_pattern}/" "/\\.cache/" "/__pycache__/" "\\.pyc$"
    "\\.swp$" "/compile_commands\\.json$")
# cpack reads the patterns back as CMake code, where a backslash escapes: each is doubled.
string(REPLACE "\\" "\\\\" CPACK_SOURCE_IGNORE_FILES "${source_ignored}")
include(CPack)
