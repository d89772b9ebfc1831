# What the MSI and the zip share: the three programs, the license, the
# readme and the simulator's demo programming, and time stamps that follow
# SOURCE_DATE_EPOCH.

# Both scripts take -DVERSION, -DPROGRAMS (the folder of the programs) and
# -DOUTPUT; the two paths are made absolute, and source_dir is the clone's.
foreach(input VERSION PROGRAMS OUTPUT)
    if(NOT ${input})
        get_filename_component(script ${CMAKE_SCRIPT_MODE_FILE} NAME)
        message(FATAL_ERROR "${script}: -D${input}=... is missing")
    endif()
endforeach()
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
get_filename_component(PROGRAMS ${PROGRAMS} ABSOLUTE)

# KESTRIX_BUILD_TIME: SOURCE_DATE_EPOCH as "YYYY-MM-DD hh:mm:ss" in UTC, or
# the time now when it is not set.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(kestrix_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    string(TIMESTAMP kestrix_epoch "%s" UTC)
endif()
execute_process(COMMAND date -u -d @${kestrix_epoch} "+%Y-%m-%d %H:%M:%S"
    OUTPUT_VARIABLE KESTRIX_BUILD_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Makes FOLDER afresh with the programs from PROGRAMS, COPYING, README.txt
# and demo-memory.txt.
function(kestrix_stage_windows_files folder programs)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    foreach(program Kestrix.exe kestrix-cli.exe kestrix-sim.exe)
        if(NOT EXISTS ${programs}/${program})
            message(FATAL_ERROR "${programs}/${program} is missing: build it with make windows")
        endif()
        file(COPY ${programs}/${program} DESTINATION ${folder})
    endforeach()
    file(COPY ${source_dir}/COPYING ${CMAKE_CURRENT_LIST_DIR}/README.txt
        ${source_dir}/sim/demo-memory.txt DESTINATION ${folder})
endfunction()

# Gives every file and folder under FOLDER the build's time.
function(kestrix_stamp_files folder)
    execute_process(COMMAND find ${folder} -exec touch -h -d @${kestrix_epoch} {} +
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()
