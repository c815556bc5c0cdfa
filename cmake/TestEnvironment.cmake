# The font configuration every test runs under (FONTCONFIG_FILE): the system's, with a cache
# folder of the build tree named before the system's own. fontconfig writes each cache it has to
# make, of a font folder whose cache is missing or out of date, into the first cache folder it
# may write: for a test run as root that would be /var/cache/fontconfig, whose changed time
# throws away every user's kept font choices. The system's caches are still read where valid.
set(GLYPHSTRIP_TEST_FONTCONFIG_FILE ${PROJECT_BINARY_DIR}/tests/fonts.conf)

function(glyphstrip_xml_text out_var text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

glyphstrip_xml_text(test_font_cache "${PROJECT_BINARY_DIR}/tests/fontconfig-cache")
glyphstrip_xml_text(system_font_configuration "${FONTCONFIG_CONFDIR}/fonts.conf")
file(CONFIGURE OUTPUT ${GLYPHSTRIP_TEST_FONTCONFIG_FILE} @ONLY CONTENT [[
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>@test_font_cache@</cachedir>
  <include ignore_missing="no">@system_font_configuration@</include>
</fontconfig>
]])

# Every test's environment: the font configuration above, and a cache folder of the build tree
# for what the programs keep there (their font choices), so that a test run leaves the user's own
# cache alone: a run under the user's would write choices made under the configuration above
# into it, and the user's next start would find them stale.
set(GLYPHSTRIP_TEST_ENVIRONMENT
    FONTCONFIG_FILE=${GLYPHSTRIP_TEST_FONTCONFIG_FILE}
    XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/tests/cache)
