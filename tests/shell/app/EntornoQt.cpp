// One QApplication for the whole test binary, on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class EntornoQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A platform already chosen in the environment is kept; only an unset or empty variable
        // falls back to offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because QApplication keeps referring to them for its whole
        // life, so they must outlive the object made below.
        static int argc = 1;
        static char nombre[] = "test_app";
        static char *argv[] = {nombre, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication *app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment *const entorno = ::testing::AddGlobalTestEnvironment(new EntornoQt);
} // namespace
