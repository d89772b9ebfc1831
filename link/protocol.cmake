# The record formats of the device link as pure code over byte streams: the
# download parser, the upload encoder, storing a download into the table, and
# the in-memory byte streams that tests and the fuzzer read from. Plain C++, no Qt.
# Paths are taken from this file's folder so that the fuzzer's own build can
# include it too.
add_library(kestrix_protocol STATIC
    ${CMAKE_CURRENT_LIST_DIR}/download_parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/download_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/expected_after_send.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_download.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/upload_records.cpp)
target_include_directories(kestrix_protocol PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrix_protocol PUBLIC kestrix_table PRIVATE kestrix_warnings)
