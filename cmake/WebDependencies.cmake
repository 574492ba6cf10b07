# The browser build's libraries (emscripten): the same target names as the desktop's, made from
# what scripts/web prepared in VORRIN_WEB_DEPS (Bullet, SQLite and Dear ImGui compiled for wasm, and
# a folder of links to the header-only libraries of the Debian packages).
if(NOT VORRIN_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs -DVORRIN_WEB_DEPS=<folder>: build it with ./scripts/web")
endif()
set(web_include "${VORRIN_WEB_DEPS}/include")

function(vorrin_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(W "" "" "INCLUDE;LINK;DEFINE" ${ARGN})
  if(W_INCLUDE)
    set_property(TARGET ${name} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${W_INCLUDE})
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDE})
  endif()
  if(W_LINK)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${W_LINK})
  endif()
  if(W_DEFINE)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${W_DEFINE})
  endif()
endfunction()

# What the browser's C++ library lacks, on every target's include path (web/compat/README.md).
add_compile_options(-isystem "${CMAKE_SOURCE_DIR}/web/compat" "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/vorrin_web_compat.h"
                    -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

vorrin_web_interface(glm::glm INCLUDE "${web_include}")
vorrin_web_interface(fmt::fmt INCLUDE "${web_include}" DEFINE FMT_HEADER_ONLY)
vorrin_web_interface(nlohmann_json::nlohmann_json INCLUDE "${web_include}")
vorrin_web_interface(CLI11::CLI11 INCLUDE "${web_include}")
vorrin_web_interface(PkgConfig::STB INCLUDE "${web_include}" LINK "${VORRIN_WEB_DEPS}/lib/libstb.a")
vorrin_web_interface(SQLite::SQLite3 INCLUDE "${web_include}/sqlite3" LINK "${VORRIN_WEB_DEPS}/lib/libsqlite3.a")
vorrin_web_interface(vorrin_bullet INCLUDE "${web_include}/bullet" LINK "${VORRIN_WEB_DEPS}/lib/libbullet.a")
vorrin_web_interface(PkgConfig::IMGUI INCLUDE "${web_include}/imgui" "${web_include}/imgui/backends"
                     LINK "${VORRIN_WEB_DEPS}/lib/libimgui.a")
set(TWEENY_INCLUDE_DIR "${web_include}")
set(IMGUI_INCLUDEDIR "${web_include}/imgui")
