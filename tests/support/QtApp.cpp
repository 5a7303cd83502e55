// One QApplication for the whole test binary, on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Creates the test binary's QApplication before the first test and deletes it after the last.
class EntornoQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The offscreen platform is only a default; a platform set in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because QApplication keeps using argc and argv for as long as it lives.
        static int argc = 1;
        static char nombre[] = "vendaro_test";
        static char *argv[] = {nombre, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

// Registered during static initialisation; gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment *const entorno = ::testing::AddGlobalTestEnvironment(new EntornoQt);
} // namespace
