# Helpers for the per-subsystem libraries.

# Logic library: QtCore only, never widgets. Only core links Qt SQL, and
# privately, so everything else reaches the database through core::Database.
# Every logic library is listed for the layer check (tests/layers), which
# fails when one of them compiles against QtWidgets.
function(tillora_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  tillora_device_library(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY TILLORA_LOGIC_LIBRARIES ${name})
endfunction()

# The device implementations: like a logic library, but free to draw and
# print (Qt Gui, Print Support). Logic reaches devices only through
# tillora_device_interfaces.
function(tillora_device_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tillora_common Qt6::Core ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE <QtCore/QtCore>)
endfunction()

# Screens library: widgets on top of its subsystem's logic.
function(tillora_screens_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tillora_common Qt6::Widgets ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE <QtCore/QtCore> <QtWidgets/QtWidgets>)
endfunction()

# A Qt Test executable registered with CTest. Tests run offscreen and against
# the private test server that scripts/test starts.
function(tillora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tillora_common tillora_test_support Qt6::Test ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM tillora_test_pch)
  add_test(NAME ${name} COMMAND ${name})
  # A test that starts the whole till must not print on the developer's
  # printer or write to a real serial port: documents go to PDF files in the
  # build tree, and the pole display to a device that does not exist.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TILLORA_SCHEMA=${CMAKE_SOURCE_DIR}/schema/retaildbstructure.sql;TILLORA_PRINT_TO_PDF=${CMAKE_BINARY_DIR}/testprints;TILLORA_POLE_DEVICE=${CMAKE_BINARY_DIR}/no-pole-display"
    TIMEOUT 300)
endfunction()
