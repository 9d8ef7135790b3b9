#pragma once

#include <QApplication>
#include <QTest>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define ZEVO_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEVO_LEAK_CHECKS 1
#endif
#endif

#ifdef ZEVO_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

// Qt 5.15's offscreen platform never frees the screen it creates when the
// application starts, so the leak checker ignores what that set-up
// allocates; everything a test allocates afterwards is still checked.
inline std::unique_ptr<QApplication> createTestApplication(int& argc, char** argv)
{
#ifdef ZEVO_LEAK_CHECKS
    __lsan::ScopedDisabler platformSetUp;
#endif
    auto app = std::make_unique<QApplication>(argc, argv);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    return app;
}

// QTEST_MAIN for tests that need widgets or a screen.
#define ZEVO_GUI_TEST_MAIN(TestObject)                                                                               \
    int main(int argc, char** argv)                                                                                  \
    {                                                                                                                \
        const auto app = createTestApplication(argc, argv);                                                          \
        TestObject test;                                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                                      \
    }
