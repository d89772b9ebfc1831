# Precompiled Qt headers for the window and the tests (KESTRIX_PCH=OFF builds
# without them). Parsing Qt's headers takes most of the compile of a window
# source or a test, and every test is a source of its own: the window's
# library precompiles the headers it uses, and the tests share two precompiled
# headers, one with Qt Test and Qt Core and one with Qt Widgets as well.
#
# A precompiled header serves only compiles with the same defines and flags as
# its own. The flags are the build's, the same for every target; the Qt
# modules a target links define QT_<MODULE>_LIB, so a test takes the header of
# the modules it links, and a test that links another set (Qt Gui without the
# window) parses the headers itself.
option(KESTRIX_PCH "Precompile the Qt headers of the window and the tests" ON)

set(KESTRIX_PCH_QT_CORE
    <QByteArray> <QDir> <QElapsedTimer> <QFile> <QObject> <QProcess> <QRegularExpression>
    <QString> <QStringList> <QTemporaryDir> <QTimer>)
set(KESTRIX_PCH_QT_WIDGETS
    <QApplication> <QCheckBox> <QKeyEvent> <QLabel> <QLineEdit> <QMessageBox> <QPushButton>
    <QStatusBar> <QWidget>)

# The window's library: Qt Core and Qt Widgets.
function(kestrix_precompile_window_headers target)
    if(KESTRIX_PCH)
        target_precompile_headers(${target} PRIVATE ${KESTRIX_PCH_QT_CORE} ${KESTRIX_PCH_QT_WIDGETS})
    endif()
endfunction()

# The tests' two headers, each precompiled once by a target of its own.
function(kestrix_add_test_headers)
    if(NOT KESTRIX_PCH)
        return()
    endif()
    # A target compiles its precompiled header beside a source of its own.
    set(source ${CMAKE_CURRENT_BINARY_DIR}/test_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled with the tests' precompiled headers.\n")
    add_library(kestrix_test_headers OBJECT ${source})
    target_link_libraries(kestrix_test_headers PRIVATE Qt6::Test kestrix_warnings)
    target_precompile_headers(kestrix_test_headers PRIVATE ${KESTRIX_PCH_QT_CORE} <QTest>)
    add_library(kestrix_window_test_headers OBJECT ${source})
    target_link_libraries(kestrix_window_test_headers PRIVATE Qt6::Test Qt6::Widgets kestrix_warnings)
    target_precompile_headers(kestrix_window_test_headers
        PRIVATE ${KESTRIX_PCH_QT_CORE} ${KESTRIX_PCH_QT_WIDGETS} <QTest>)
    # Built for the tests that use them, not for a build of the window alone.
    foreach(headers kestrix_test_headers kestrix_window_test_headers)
        set_target_properties(${headers} PROPERTIES EXCLUDE_FROM_ALL ON)
    endforeach()
endfunction()

# A test (or a benchmark built like one) takes the tests' header that matches
# the Qt modules it links: with Qt Widgets when it links the window.
function(kestrix_use_test_headers target)
    if(NOT KESTRIX_PCH)
        return()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(libraries MATCHES "kestrix_window")
        set(headers kestrix_window_test_headers)
    elseif(NOT libraries MATCHES "Qt6::Gui")
        set(headers kestrix_test_headers)
    else()
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${headers})
    # Each test includes its own moc output, which leaves the file that AUTOMOC
    # compiles for the target empty; loading the precompiled header into it
    # would cost seconds for nothing.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
