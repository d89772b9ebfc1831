# The serial line: its interface, the serial port of this platform (termios or
# Win32), the stop signals that end its transfer early, the user's folders,
# the mapping of port numbers to device paths, the connection sequence that
# wakes the device, and the recorder of a transfer's bytes with its hex and
# ASCII dump. Plain C++, no Qt.
add_library(kestrix_link STATIC
    ${CMAKE_CURRENT_LIST_DIR}/device_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wire_dump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wire_recorder.cpp)
if(WIN32)
    target_sources(kestrix_link PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/serial_port_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/stop_signals_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/user_folders_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/wide_text_win32.cpp)
    # The known folders come from the shell; their GUIDs from uuid.
    target_link_libraries(kestrix_link PRIVATE shell32 ole32 uuid)
else()
    target_sources(kestrix_link PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/serial_port_posix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/stop_signals_posix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/user_folders_posix.cpp)
endif()
target_include_directories(kestrix_link PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrix_link PUBLIC kestrix_table PRIVATE kestrix_warnings)
