// Sets the environment every test binary needs before main() runs, keeping
// what the caller already set: Qt without a display, the checkout's folder
// (for db/), and the embedded engine's configuration folder.
#include <QByteArray>
#include <QtGlobal>

namespace {

void defaultEnv(const char *name, const char *value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, QByteArray(value));
}

const bool applied = [] {
    defaultEnv("QT_QPA_PLATFORM", "offscreen");
    defaultEnv("VENDARO_SOURCE_DIR", VENDARO_SOURCE_DIR);
    defaultEnv("FIREBIRD", VENDARO_FB_ROOT);
    return true;
}();

} // namespace
