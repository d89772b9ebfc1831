# Builds the portable zip of Kestrix for Windows:
#   cmake -DVERSION=3.1.0 -DPROGRAMS=build/windows -DOUTPUT=Kestrix-3.1.0-windows-x64.zip \
#         -P packaging/windows/zip.cmake
# One folder, Kestrix-VERSION, with the three programs, README.txt, COPYING
# and the simulator's demo-memory.txt. The same programs give the same
# bytes: the entries are sorted, stamped with SOURCE_DATE_EPOCH (in UTC) and
# carry no extra attributes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)

set(stage ${OUTPUT}.stage)
set(top Kestrix-${VERSION})
file(REMOVE_RECURSE ${stage})
kestrix_stage_windows_files(${stage}/${top} ${PROGRAMS})
kestrix_stamp_files(${stage})
file(REMOVE ${OUTPUT} ${OUTPUT}.part)
execute_process(
    COMMAND find ${top} -print
    COMMAND sort
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D -@ ${OUTPUT}.part
    WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUTPUT}.part ${OUTPUT})
file(REMOVE_RECURSE ${stage})
message(STATUS "Built ${OUTPUT}")
