# The two transfers over the real port: connection, records, the plan and
# checks of a send, the words for what they report, and the wording of a port
# that would not open.
add_library(kestrix_transfers STATIC
    ${CMAKE_CURRENT_LIST_DIR}/load_transfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_failure_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/outcome_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/send_plan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/send_transfer.cpp)
target_include_directories(kestrix_transfers PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrix_transfers PUBLIC kestrix_link kestrix_protocol PRIVATE kestrix_warnings)
