# The serial ports there are and the Com numbers bound to them: discovery
# (sysfs and /dev on Linux, the DOS device names on Windows), USB identities,
# the bindings in the ports folder, resolving a number when its port opens,
# the programs that hold a port, and what an open failure's message says
# about them. Plain C++, no Qt.
add_library(kestrix_ports STATIC
    ${CMAKE_CURRENT_LIST_DIR}/adapter_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_failure_findings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_bindings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_discovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_resolution.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usb_identity.cpp)
if(WIN32)
    target_sources(kestrix_ports PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/port_discovery_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/port_holders_win32.cpp)
else()
    target_sources(kestrix_ports PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/port_discovery_linux.cpp
        ${CMAKE_CURRENT_LIST_DIR}/port_holders_linux.cpp)
endif()
target_include_directories(kestrix_ports PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrix_ports PUBLIC kestrix_transfers PRIVATE kestrix_warnings)
