# kestrix_add_library(<name> SOURCES <file>... [POSIX <file>...] [WINDOWS <file>...]
#                     [PUBLIC <target>...] [PRIVATE <target>...]
#                     [WINDOWS_LIBRARIES <library>...])
#
# Declares one static library of ours, such as a layer of the program: the
# sources in the calling folder, with the files of the platform it is built
# for (POSIX: the *_posix and *_linux files; WINDOWS: the *_win32 files, which
# link the system libraries of WINDOWS_LIBRARIES). The folder is the
# library's include folder, so that only the targets that link the library
# can include its headers: an include of a layer that a target does not link
# fails to build.
function(kestrix_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;POSIX;WINDOWS;PUBLIC;PRIVATE;WINDOWS_LIBRARIES")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "kestrix_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(WIN32)
        set(platform_sources ${ARG_WINDOWS})
    else()
        set(platform_sources ${ARG_POSIX})
    endif()
    add_library(${name} STATIC ${ARG_SOURCES} ${platform_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} kestrix_warnings)
    if(WIN32)
        target_link_libraries(${name} PRIVATE ${ARG_WINDOWS_LIBRARIES})
    endif()
endfunction()
