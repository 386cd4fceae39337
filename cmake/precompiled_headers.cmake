# Precompiled headers for every target of the build, included by the top CMakeLists.txt after all
# folders have made their targets, so a new folder's library or test gets them without a line of
# its own.
#
# Much of a translation unit's time here went into Qt's and GoogleTest's headers (100 000 to
# 190 000 lines each). Two headers are precompiled once and reused (REUSE_FROM) by every target:
#  - the program's: Qt Core, Gui and Widgets and the standard library, made by korvex_pch, a
#    library of nothing else (reuse makes a target depend on the one that made the header, so it
#    must sit below korvex_db);
#  - the tests': the same plus GoogleTest, GoogleMock and Qt Test, made by korvex_testsupport.
# Reuse needs the same compiler flags in maker and user: every product target builds with the
# build type's flags, every test target with the tests' own (tests/CMakeLists.txt). A user may
# define more macros than the maker (QT_PRINTSUPPORT_LIB, KORVEX_SOURCE_DIR) as long as these
# headers do not look at them; GCC checks that itself (-Winvalid-pch, an error in CI).
#
# Only headers from outside the project, in angle brackets: the generated header then holds no
# path of this checkout, so a compiler cache can serve a second checkout too.
#
# Lists are kept short on purpose: GCC reads the whole precompiled file into every translation
# unit, so each header must be used by many of them to pay (a 270 MB file costs about a second
# even for an empty source).

set(KORVEX_PCH_PROGRAM
    <algorithm> <functional> <map> <memory> <optional> <string> <vector>
    <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList>
    <QVariant>
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView>
    <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPushButton> <QShowEvent> <QTableView>
    <QTableWidget> <QToolButton> <QVBoxLayout> <QWidget>)

set(KORVEX_PCH_TESTS ${KORVEX_PCH_PROGRAM}
    <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy> <QTemporaryDir>)

option(KORVEX_PCH "Precompile the common headers" ON)

function(korvex_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        korvex_collect_targets(${sub} sub_targets)
        list(APPEND targets ${sub_targets})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(korvex_precompile_headers)
    if(NOT KORVEX_PCH)
        return()
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/korvex_pch.cpp
        "// Only here so that the library which makes the program's precompiled header has a source.\n")
    add_library(korvex_pch STATIC ${PROJECT_BINARY_DIR}/korvex_pch.cpp)
    # GCC takes a precompiled header only where every macro of its command line is defined
    # alike, so the maker defines no more than the smallest user does (Qt Core's): it takes the
    # headers of Gui and Widgets by their folders, not by linking them.
    target_link_libraries(korvex_pch PRIVATE Qt6::Core)
    target_include_directories(korvex_pch PRIVATE
        $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(korvex_pch PRIVATE ${KORVEX_PCH_PROGRAM})
    if(TARGET korvex_testsupport)
        target_precompile_headers(korvex_testsupport PRIVATE ${KORVEX_PCH_TESTS})
    endif()

    korvex_collect_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$"
                OR target STREQUAL "korvex_pch" OR target STREQUAL "korvex_testsupport")
            continue()
        endif()
        # An empty program that only has to link would spend longer reading the header than
        # compiling itself.
        if(target MATCHES "^layer_check_")
            continue()
        endif()
        if(target MATCHES "^tests_")
            target_precompile_headers(${target} REUSE_FROM korvex_testsupport)
        else()
            target_precompile_headers(${target} REUSE_FROM korvex_pch)
        endif()
    endforeach()
endfunction()
