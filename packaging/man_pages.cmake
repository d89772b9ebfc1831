# A man page for each program, made by help2man from the program's own --help
# and --version, with the sections that --help does not tell (files,
# environment, see also) from docs/man/PROGRAM.h2m. Nothing is written twice:
# a change of an option shows in --help and in the man page alike.
find_program(KESTRIX_HELP2MAN help2man REQUIRED)
set(KESTRIX_MAN_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/man)
set(KESTRIX_MAN_PAGES)
# The pages carry the version's release date, not the day they were made, so
# that the same sources give the same pages.
execute_process(COMMAND date -u -d ${KESTRIX_RELEASE_DATE} +%s
    OUTPUT_VARIABLE KESTRIX_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# kestrix_add_man_page(PROGRAM [COMMANDS command...]): the page of PROGRAM;
# with COMMANDS, each command's own --help goes into it too.
function(kestrix_add_man_page program)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "COMMANDS")
    set(include ${PROJECT_SOURCE_DIR}/docs/man/${program}.h2m)
    set(includes --include=${include})
    set(page ${KESTRIX_MAN_FOLDER}/${program}.1)
    set(commandHelp)
    if(ARG_COMMANDS)
        set(commandInclude ${KESTRIX_MAN_FOLDER}/${program}-commands.h2m)
        # A list would become separate arguments on the way: commas instead.
        string(REPLACE ";" "," commands "${ARG_COMMANDS}")
        list(APPEND includes --include=${commandInclude})
        set(commandHelp
            COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                    -DCOMMANDS=${commands} -DOUTPUT=${commandInclude}
                    -P ${CMAKE_CURRENT_SOURCE_DIR}/command_help.cmake)
    endif()
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRIX_MAN_FOLDER}
        ${commandHelp}
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KESTRIX_RELEASE_EPOCH}
                ${KESTRIX_HELP2MAN} --no-info --section=1 ${includes}
                --output=${page} $<TARGET_FILE:${program}>
        COMMAND gzip -9nf ${page}
        DEPENDS ${program} ${include} ${CMAKE_CURRENT_SOURCE_DIR}/command_help.cmake
        COMMENT "Making the man page of ${program}"
        VERBATIM)
    set(KESTRIX_MAN_PAGES ${KESTRIX_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()

kestrix_add_man_page(kestrix)
kestrix_add_man_page(kestrix-cli COMMANDS load send verify diff ports "ports bind" "ports unbind"
    history report)
kestrix_add_man_page(kestrix-sim)
add_custom_target(kestrix_man_pages ALL DEPENDS ${KESTRIX_MAN_PAGES})
install(FILES ${KESTRIX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
