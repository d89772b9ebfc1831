# Compiles through ccache where it is installed (KESTRIX_CCACHE=OFF turns it
# off), so that a second build folder or a fresh clone takes the objects that
# an earlier build compiled. Included by the main build and by the fuzzer's;
# a launcher given on the command line (CMAKE_CXX_COMPILER_LAUNCHER) wins.
#
# The cache is the user's own (ccache's defaults and configuration); only
# what makes a compile hit across folders is set here, for our compiles alone:
# - paths under the clone's folder are hashed relative to the folder of the
#   compile (base_dir), so that two clones with the same layout compile the
#   same command lines;
# - the debug information names the clone's folder ".", not its path, as
#   ccache otherwise hashes the folder of every compile made with -g;
# - a precompiled header is taken from the cache when the header's defines and
#   the __DATE__ and __TIME__ in it would be the same (pch_defines,
#   time_macros), which ccache asks for before it caches a compile that uses one;
#   Clang leaves the time of its making out of a precompiled header, which
#   ccache would otherwise see as changed in every build.
option(KESTRIX_CCACHE "Compile through ccache where it is installed" ON)
find_program(KESTRIX_CCACHE_PROGRAM ccache)
if(KESTRIX_CCACHE AND KESTRIX_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    get_filename_component(kestrix_clone_folder ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${kestrix_clone_folder}
        CCACHE_SLOPPINESS=pch_defines,time_macros ${KESTRIX_CCACHE_PROGRAM})
    add_compile_options(-fdebug-prefix-map=${kestrix_clone_folder}=.)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()
