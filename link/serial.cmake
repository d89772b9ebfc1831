# The serial port over POSIX termios, the mapping of port numbers to device
# paths, and the connection sequence that wakes the device.
add_library(kestrix_link STATIC
    ${CMAKE_CURRENT_LIST_DIR}/device_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/serial_port.cpp)
target_include_directories(kestrix_link PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrix_link PUBLIC kestrix_table PRIVATE kestrix_warnings)
