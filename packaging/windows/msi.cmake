# Builds the Windows installer of Kestrix with wixl and msibuild (Debian's
# wixl and msitools):
#   cmake -DVERSION=3.1.0 -DPROGRAMS=build/windows -DOUTPUT=Kestrix-3.1.0-x64.msi \
#         -P packaging/windows/msi.cmake
# PROGRAMS holds Kestrix.exe, kestrix-cli.exe and kestrix-sim.exe. The same
# programs and version give the same bytes: the product and package codes
# follow from the version and the files, every time stamp is
# SOURCE_DATE_EPOCH's (the build's time when it is not set), and wixl, which
# stamps its database with the clock, runs under faketime.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)

# Fixed for ever: IT departments key their deployment rules on it.
set(KESTRIX_MSI_UPGRADE_CODE E308CB16-2059-417D-BC9A-6895EFC6FB66)
set(KESTRIX_MSI_VERSION ${VERSION})

set(stage ${OUTPUT}.stage)
kestrix_stage_windows_files(${stage} ${PROGRAMS})
file(COPY ${source_dir}/resources/kestrix.ico DESTINATION ${stage})
file(GLOB help_pages RELATIVE ${source_dir}/resources/help ${source_dir}/resources/help/*)
list(SORT help_pages)
file(COPY ${source_dir}/resources/help DESTINATION ${stage})
set(KESTRIX_MSI_HELP_FILES "")
foreach(page IN LISTS help_pages)
    string(MAKE_C_IDENTIFIER "help_${page}" file_id)
    string(APPEND KESTRIX_MSI_HELP_FILES
        "              <File Id=\"${file_id}\" Source=\"help/${page}\"/>\n")
endforeach()
kestrix_stamp_files(${stage})

# The product code changes with the version (a major upgrade); the package
# code with the version and the bytes of every file shipped.
string(UUID KESTRIX_MSI_PRODUCT_CODE NAMESPACE ${KESTRIX_MSI_UPGRADE_CODE}
    NAME "product ${VERSION}" TYPE SHA1 UPPER)
file(GLOB_RECURSE shipped_files ${stage}/*)
list(SORT shipped_files)
set(shipped_hashes "")
foreach(shipped IN LISTS shipped_files)
    file(SHA256 ${shipped} shipped_hash)
    string(APPEND shipped_hashes "${shipped_hash}")
endforeach()
string(UUID package_code NAMESPACE ${KESTRIX_MSI_UPGRADE_CODE}
    NAME "package ${VERSION} ${shipped_hashes}" TYPE SHA1 UPPER)

configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrix.wxs.in ${stage}/kestrix.wxs @ONLY)

# Appends the install folder to the system's PATH on install and takes it
# off again on uninstall, for the AddToPath feature's component: wixl has no
# Environment element, so the table (Environment.idt) and its actions are
# added to the database afterwards.
set(environment_actions
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)")
file(COPY ${CMAKE_CURRENT_LIST_DIR}/Environment.idt DESTINATION ${stage})

function(kestrix_run_at_build_time)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            faketime -f "@${KESTRIX_BUILD_TIME}" ${ARGN}
        WORKING_DIRECTORY ${stage} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "msi.cmake: '${ARGN}' failed (${status})")
    endif()
endfunction()

file(REMOVE ${OUTPUT}.part)
kestrix_run_at_build_time(wixl --arch x64 --output ${OUTPUT}.part kestrix.wxs)
kestrix_run_at_build_time(msibuild ${OUTPUT}.part -i Environment.idt)
foreach(statement IN LISTS environment_actions)
    kestrix_run_at_build_time(msibuild ${OUTPUT}.part -q ${statement})
endforeach()
kestrix_run_at_build_time(msibuild ${OUTPUT}.part
    -s "Kestrix ${VERSION}" "The Kestrix developers" "x64\;1033" "{${package_code}}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
file(REMOVE_RECURSE ${stage})
message(STATUS "Built ${OUTPUT}")
