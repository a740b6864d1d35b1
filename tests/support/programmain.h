#pragma once

#include <QApplication>
#include <QtTest>

#include "app/programsetup.h"

// The main() of a test of the window's look: the application set up as the program's main() sets it up (its scaling,
// meta-types, request layer and interface font), which changes every table's paint.
#define DASHBOARD_PROGRAM_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        programsetup::beforeApplication();                                                                             \
        QApplication app(argc, argv);                                                                                  \
        programsetup::afterApplication();                                                                              \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
