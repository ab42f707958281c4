#pragma once

// Part of every test source's precompiled header: QTEST_MAIN, QTEST_GUILESS_MAIN and
// QTEST_APPLESS_MAIN enter the test class in the program's TestRunner table instead of
// defining main(). A test file is written as any Qt Test file. The entry's names carry the
// class's, so that the files of a program can be compiled together (unity batches).
#include "TestRunner.h"

#include <QtTest>

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    static int vardeloRunTest_##TestObject(int argc, char* argv[])                                 \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] static const bool vardeloTestAdded_##TestObject =                             \
        TestRunner::add(__FILE__, vardeloRunTest_##TestObject);
