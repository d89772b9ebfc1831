# The serial port over POSIX termios, the user's folders, the mapping of port
# numbers to device paths, the connection sequence that wakes the device, the hex trace of the
# bytes on the line (a Qt logging category, off by default), and the recorder
# of a transfer's bytes with its hex and ASCII dump.
add_library(kestrix_link STATIC
    ${CMAKE_CURRENT_LIST_DIR}/device_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/serial_port.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_folders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wire_dump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wire_recorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wire_trace.cpp)
target_include_directories(kestrix_link PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrix_link PUBLIC kestrix_table PRIVATE Qt6::Core kestrix_warnings)
