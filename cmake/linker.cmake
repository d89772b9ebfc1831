# Links with LLVM's lld where the compiler can use it (KESTRIX_LLD=ON, which
# make test and the build matrix ask for). The sanitized test programs carry
# Qt and their debug information into every link; GNU ld takes more than
# twice as long as lld to link them. Off by default, so that a user's or a
# distribution's build links with the toolchain's own linker.
option(KESTRIX_LLD "Link with lld where the compiler can use it" OFF)
if(KESTRIX_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld KESTRIX_COMPILER_TAKES_LLD)
    if(KESTRIX_COMPILER_TAKES_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
